#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Object/Object_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Variable/Variable.h"
#include "Files/Graphics/Texture_Table.h"
#include "WorldTestSupport.h"

namespace {
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

class Builtins : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.objects = {MakeObject("thing", -1, {{EVENT_OTHER, 6, {1}}, {EVENT_OTHER, 9, {2}}})};
        game.rooms = {MakeRoom("rm")};
        LoadGame();
        EnterRoomQuietly(0);
        // Sprite 0: 32 x 32 in 2 frames, its origin in the middle.
        Sprite_Init();
        world::AddSolidSprite(32, 32, 2, 16, 16, false);
        self = CurrentRoom->CreateInstance(100, 100, 0);
    }
    void TearDown() override {
        ScriptValue_Release(&value);
        WorldTest::TearDown();
        Sprite_Free();
        Texture_FreeAll();
    }

    // The variable read as the interpreter reads it.
    ScriptValue& Get(const char* name, int32_t index = ARRAY_INDEX_WHOLE) {
        ScriptValue_Release(&value);
        int32_t id = Variable_BuiltIn_Find(name);
        EXPECT_GE(id, 0) << name;
        EXPECT_TRUE(Variable_Get(self, id, index, &value)) << name;
        return value;
    }
    double Real(const char* name, int32_t index = ARRAY_INDEX_WHOLE) {
        ScriptValue& v = Get(name, index);
        EXPECT_TRUE(v.Is(ValueKind::Real)) << name;
        return v.real;
    }
    std::string Text(const char* name) {
        ScriptValue& v = Get(name);
        EXPECT_TRUE(v.Is(ValueKind::String)) << name;
        const char* text = ScriptValue_GetText(&v);
        return text ? text : "";
    }
    bool Set(const char* name, double d, int32_t index = ARRAY_INDEX_WHOLE) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return Variable_Set(self, Variable_BuiltIn_Find(name), index, &v);
    }
    bool SetText(const char* name, const char* text) {
        ScriptValue v;
        ScriptValue_MakeString(&v, text);
        bool ok = Variable_Set(self, Variable_BuiltIn_Find(name), ARRAY_INDEX_WHOLE, &v);
        ScriptValue_Release(&v);
        return ok;
    }

    CInstance* self = nullptr;
    ScriptValue value{};
};

TEST_F(Builtins, RowsTakeTheirIdsFromTheRegistrationOrder) {
    EXPECT_EQ(Variable_BuiltIn_Count(), 209);
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {{"x", 0},
                 {"alarm", 15},
                 {"async_load", 51},
                 {"phy_rotation", 53},
                 {"layer", 84},
                 {"argument_relative", 85},
                 {"argument0", 87},
                 {"argument15", 102},
                 {"room", 109},
                 {"background_colour", 134},
                 {"application_surface", 202},
                 {"os_type", 203},
                 {"browser_height", 208}};
    for (const Case& c : cases)
        EXPECT_EQ(Variable_BuiltIn_Find(c.name), c.id) << c.name;
    EXPECT_FALSE(Set("id", 5)) << "read-only";
    EXPECT_FALSE(Set("instance_count", 5));
}

TEST_F(Builtins, ScriptArgumentsReadAndWrite) {
    ScriptValue a, b;
    ScriptValue_MakeReal(&a, 10);
    ScriptValue_MakeString(&b, "two");
    ScriptValue* argv[] = {&a, &b};
    CurrentScriptArguments = {2, argv};
    EXPECT_EQ(Real("argument_count"), 2.0);
    EXPECT_EQ(Text("argument1"), "two");
    EXPECT_TRUE(Get("argument3").Is(ValueKind::Undefined));
    EXPECT_EQ(Real("argument", 0), 10.0);
    EXPECT_TRUE(Get("argument", 3).Is(ValueKind::Undefined));
    EXPECT_NE(TakeReport().find("illegal access of argument, argument is not provided to script"),
              std::string::npos);
    EXPECT_TRUE(Set("argument", 42, 20));
    EXPECT_EQ(a.real, 42.0) << "index 20 writes argument 0";
    EXPECT_TRUE(Set("argument5", 1)) << "a write past the arguments goes nowhere";
    CurrentScriptArguments = {};
    ScriptValue_Release(&b);
}

TEST_F(Builtins, RoomSpeedRefusesNonPositiveValues) {
    GameVersion2 = false;
    struct Case {
        double written;
        bool accepted;
        int32_t stored;
    } cases[] = {{29.9, true, 29}, {0.4, false, 29}, {0.7, false, 29}, {-3, false, 29}, {1.5, true, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Set("room_speed", c.written), c.accepted) << c.written;
        EXPECT_EQ(CurrentRoom->speed, c.stored) << c.written;
        std::string report = TakeReport();
        EXPECT_EQ(report.find("Trying to set the room speed to a value <= 0.") != std::string::npos,
                  !c.accepted)
            << c.written;
    }
}

TEST_F(Builtins, MovingThenReadingTheBoxSeesTheMove) {
    Set("sprite_index", 0);
    EXPECT_EQ(Real("bbox_right"), 115.0);
    Set("x", 200);
    EXPECT_EQ(Real("bbox_right"), 215.0);
    EXPECT_EQ(Real("bbox_left"), 184.0);
    Set("image_xscale", -2);
    EXPECT_EQ(Real("sprite_width"), -64.0);
    EXPECT_EQ(Real("image_number"), 2.0);
}

TEST_F(Builtins, InstanceIdsByPosition) {
    CInstance* second = CurrentRoom->CreateInstanceAtDepth(0, 0, 50, 0);
    EXPECT_EQ(Real("instance_count"), 2.0);
    EXPECT_EQ(Real("instance_id", 0), self->id);
    EXPECT_EQ(Real("instance_id", 1), second->id);
    EXPECT_EQ(Real("instance_id", 2), -4.0) << "instance_id[instance_count] is noone";
    EXPECT_EQ(Real("instance_id", -1), -4.0);
}

TEST_F(Builtins, LosingTheLastLifeOrHealthRunsItsEventOnce) {
    int noLives = 0, noHealth = 0;
    Handlers()[1] = [&](CInstance*, CInstance*) { ++noLives; };
    Handlers()[2] = [&](CInstance*, CInstance*) { ++noHealth; };
    Set("lives", 1);
    Set("lives", 0);
    Set("lives", -1);
    EXPECT_EQ(noLives, 1);
    EXPECT_EQ(Real("lives"), -1.0);
    Set("health", 0.5);
    EXPECT_EQ(noHealth, 0);
    Set("health", 0);
    EXPECT_EQ(noHealth, 1);
    EXPECT_EQ(Real("health"), 0.0);
}

TEST_F(Builtins, SettersConvertByTheirRule) {
    struct Case {
        const char* name;
        double written;
        double read;
    } cases[] = {
        {"solid", -1, 1},
        {"solid", 0.5, 0},
        {"solid", 0.6, 1},
        {"visible", 0.4, 0},
        {"timeline_running", -1, 0},
        {"timeline_running", 1, 1},
        {"score", 2.5, 2},
        {"score", 3.5, 4},
        {"alarm", 4.5, 4},
        {"direction", 370, 10},
        {"direction", -30, 330},
        {"path_position", 1.5, 1},
        {"path_positionprevious", -3, 0},
        {"image_blend", 0x123456, 0x123456},
        {"room_width", 99.5, 100},
        {"background_visible", -1, 0},
        {"background_visible", 0.5, 0},
        {"background_visible", 0.6, 1},
        {"gravity", 0.1, static_cast<float>(0.1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(c.name, c.written)) << c.name;
        EXPECT_EQ(Real(c.name), c.read) << c.name << " = " << c.written;
    }
    EXPECT_FLOAT_EQ(Real("hspeed"), 0.0f) << "speed 0: the direction alone moves nothing";
}

TEST_F(Builtins, SpeedWritesRecomputeOnlyOnChange) {
    Set("speed", 2);
    Set("direction", 370);
    EXPECT_FLOAT_EQ(Real("hspeed"), 2 * std::cos(10 * 3.1415927f / 180));
    self->direction = 45;  // out of step with the speeds on purpose
    Set("hspeed", self->hspeed);
    EXPECT_EQ(Real("direction"), 45.0) << "writing the same hspeed recomputes nothing";
    Set("vspeed", 0);
    EXPECT_EQ(Real("direction"), 0.0);
}

TEST_F(Builtins, ImageSingleStopsAndRestartsTheAnimation) {
    self->image_speed = 0.5f;
    self->image_index = 1.5f;
    EXPECT_EQ(Real("image_single"), -1.0);
    Set("image_single", 0);
    EXPECT_EQ(self->image_index, 0.0f);
    EXPECT_EQ(self->image_speed, 0.0f);
    EXPECT_EQ(Real("image_single"), 0.0);
    Set("image_single", -1);
    EXPECT_EQ(self->image_speed, 1.0f);
}

TEST_F(Builtins, RoomSlotsOutsideTheRangeAddressSlotZero) {
    Set("background_x", 12, 9);
    EXPECT_EQ(CurrentRoom->backgrounds[0].x, 12.0f);
    EXPECT_EQ(Real("background_x", 9), 12.0);
    Set("view_wport", 300.5, 3);
    EXPECT_EQ(CurrentRoom->views[3].wport, 300);
    EXPECT_EQ(Real("background_width", 0), 0.0) << "no such background";
}

TEST_F(Builtins, TextRows) {
    EXPECT_EQ(Text("caption_score"), "");
    EXPECT_EQ(Text("caption_health"), "Health: ");
    SetText("caption_lives", "Ships: ");
    EXPECT_EQ(Text("caption_lives"), "Ships: ");
    SetText("keyboard_lastchar", "abc");
    EXPECT_EQ(Text("keyboard_lastchar"), "a");
    SetText("room_caption", "Level 1");
    EXPECT_STREQ(CurrentRoom->caption, "Level 1");
    EXPECT_EQ(Text("game_display_name"), "game");
    Set("room_caption", 3);
    EXPECT_EQ(Text("room_caption"), "") << "a non-string clears the caption";
}

TEST_F(Builtins, TransitionKindIsAlwaysZero) {
    trace.out.clear();
    Set("transition_kind", 5);
    EXPECT_EQ(Real("transition_kind"), 0.0);
    EXPECT_NE(trace.out.find("BUG: Room transitions don't function well - setting to 0"), std::string::npos);
}

// Until room layers are built (Layer.h) a room has no layers: an instance put on one is on none.
TEST_F(Builtins, DepthSortsAgainAndWithoutLayersAnInstanceIsOnNone) {
    Set("depth", 7);
    EXPECT_EQ(self->depth, 7.0f);
    EXPECT_EQ(ObjectChangeList().size(), 0u);

    EXPECT_EQ(Real("layer"), -1.0);
    Set("layer", 2.9);
    EXPECT_EQ(self->layer, -1) << "no such layer: on none";
    EXPECT_EQ(Real("layer"), -1.0);
}

TEST_F(Builtins, WorkingDirectoryKeepsItsSeparator) {
    Variable_InitWorkingDirectory("/games/isofront/data.win");
    Variable_InitWorkingDirectory("/elsewhere/data.win");
    EXPECT_EQ(Text("working_directory"), "/games/isofront/");
    std::string program = Text("program_directory");
    EXPECT_FALSE(program.empty());
    EXPECT_NE(program.back(), '/');
}

}  // namespace
