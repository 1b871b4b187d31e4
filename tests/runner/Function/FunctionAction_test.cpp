// The action library through the function table: the relative flag, motion, alarms, sprites,
// questions, lives, the particle actions on a recording layer, and creation with motion.
#include <set>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Value.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Variable/Variable_Builtin.h"
#include "runner/IO/BuiltinCall.h"
#include "runner/Run/Run_TestSupport.h"

namespace {

using testsupport::Val;
using world::MakeObject;
using world::MakeRoom;

// Records every particle call as one line; creations count up from 0.
class RecordingParticles : public ActionParticleLayer {
public:
    std::vector<std::string> calls;
    int32_t next = 0;

    void Log(const std::string& line) { calls.push_back(line); }
    static std::string N(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    int32_t SystemCreate() override {
        Log("system_create " + std::to_string(next));
        return next++;
    }
    void SystemDestroy(int32_t s) override { Log("system_destroy " + std::to_string(s)); }
    void SystemClear(int32_t s) override { Log("system_clear " + std::to_string(s)); }
    void SystemDepth(int32_t s, double d) override { Log("system_depth " + std::to_string(s) + " " + N(d)); }
    void ParticlesClear(int32_t s) override { Log("particles_clear " + std::to_string(s)); }
    int32_t TypeCreate() override {
        Log("type_create " + std::to_string(next));
        return next++;
    }
    void TypeShape(int32_t t, int32_t shape) override { Log("type_shape " + std::to_string(t) + " " + std::to_string(shape)); }
    void TypeSprite(int32_t t, int32_t s, bool, bool, bool) override {
        Log("type_sprite " + std::to_string(t) + " " + std::to_string(s));
    }
    void TypeSize(int32_t t, double a, double b, double c, double) override {
        Log("type_size " + std::to_string(t) + " " + N(a) + " " + N(b) + " " + N(c));
    }
    void TypeColour2(int32_t t, int32_t, int32_t) override { Log("type_colour2 " + std::to_string(t)); }
    void TypeColourMix(int32_t t, int32_t, int32_t) override { Log("type_colour_mix " + std::to_string(t)); }
    void TypeAlpha2(int32_t t, double, double) override { Log("type_alpha2 " + std::to_string(t)); }
    void TypeLife(int32_t t, int32_t a, int32_t b) override {
        Log("type_life " + std::to_string(t) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void TypeSpeed(int32_t t, double, double, double inc, double) override {
        Log("type_speed " + std::to_string(t) + " " + N(inc));
    }
    void TypeDirection(int32_t t, double, double, double, double) override { Log("type_direction " + std::to_string(t)); }
    void TypeGravity(int32_t t, double, double) override { Log("type_gravity " + std::to_string(t)); }
    void TypeStep(int32_t t, int32_t n, int32_t s) override {
        Log("type_step " + std::to_string(t) + " " + std::to_string(n) + " " + std::to_string(s));
    }
    void TypeDeath(int32_t t, int32_t n, int32_t s) override {
        Log("type_death " + std::to_string(t) + " " + std::to_string(n) + " " + std::to_string(s));
    }
    int32_t EmitterCreate(int32_t s) override {
        Log("emitter_create " + std::to_string(s) + " -> " + std::to_string(next));
        return next++;
    }
    void EmitterDestroy(int32_t s, int32_t e) override {
        Log("emitter_destroy " + std::to_string(s) + " " + std::to_string(e));
    }
    void EmitterRegion(int32_t s, int32_t e, double xmin, double, double, double, int32_t, int32_t) override {
        Log("emitter_region " + std::to_string(s) + " " + std::to_string(e) + " " + N(xmin));
    }
    void EmitterBurst(int32_t s, int32_t e, int32_t t, int32_t n) override {
        Log("burst " + std::to_string(s) + " " + std::to_string(e) + " " + std::to_string(t) + " " + std::to_string(n));
    }
    void EmitterStream(int32_t s, int32_t e, int32_t t, int32_t n) override {
        Log("stream " + std::to_string(s) + " " + std::to_string(e) + " " + std::to_string(t) + " " + std::to_string(n));
    }
    void Effect(int32_t kind, double x, double y, int32_t, int32_t, bool below) override {
        Log("effect " + std::to_string(kind) + " " + N(x) + " " + N(y) + (below ? " below" : " above"));
    }
};

class Actions : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        // Object 0 counts its Other 6 (no more lives) and Other 9 (no more health); object 1
        // logs its speed and direction in its Create event.
        game.objects = {MakeObject("player", -1, {{EVENT_OTHER, 6, {0}}, {EVENT_OTHER, 9, {1}}}),
                        MakeObject("shot", -1, {{EVENT_CREATE, 0, {2}}})};
        game.rooms = {MakeRoom("rm", {{100, 50, 0, 100001}})};
        Record(0, "no lives");
        Record(1, "no health");
        world::Handlers()[2] = [](CInstance* self, CInstance*) {
            Log().push_back("shot created at " + std::to_string(static_cast<int>(self->x)) + " speed " +
                            std::to_string(static_cast<int>(self->speed)) + " direction " +
                            std::to_string(static_cast<int>(self->direction)));
        };
        StartGame();
        Function_RegisterLibraries();
        self = Instance_FindById(100001);
        ASSERT_NE(self, nullptr);
        ActionParticles_Set(&particles);
        Random_SetSeed(7);
    }
    Val Call(const char* name, const std::vector<Val>& args = {}) { return CallBuiltin(name, args, self); }

    CInstance* self = nullptr;
    RecordingParticles particles;
};

TEST_F(Actions, MoveTakesANineCharacterPadAndStopsOnTheMiddle) {
    self->SetSpeed(5);
    Call("action_move", {"000000000", 3});
    EXPECT_EQ(self->speed, 5) << "no direction chosen: nothing changes";
    Call("action_move", {"000010000", 3});
    EXPECT_EQ(self->speed, 0);
    EXPECT_EQ(self->direction, 0);
    EXPECT_EQ(TakeReport(), "");
    Call("action_move", {"00010000", 3});
    EXPECT_NE(TakeReport().find("Wrong argument to action_move()."), std::string::npos);
    Call("action_move", {"000001000", 3});
    EXPECT_EQ(self->direction, 0);
    EXPECT_EQ(self->speed, 3);
    Call("action_move", {"010000000", 3});
    EXPECT_EQ(self->direction, 270);
}

TEST_F(Actions, TheRelativeFlagAddsToAlarmsThatAreSet) {
    Call("action_set_relative", {1});
    EXPECT_TRUE(ArgumentRelative);
    self->SetAlarm(5, 5);
    Call("action_set_alarm", {10, 5});
    EXPECT_EQ(self->GetAlarm(5), 15);
    Call("action_set_alarm", {10, 0});
    EXPECT_EQ(self->GetAlarm(0), 10) << "an alarm at -1 is only set";
    action_set_relative_direct(false);
    action_set_alarm_direct(self, 4, 5);
    EXPECT_EQ(self->GetAlarm(5), 4);
    // Relative positions offset by self.
    Call("action_set_relative", {1});
    Call("action_move_to", {5, -5});
    EXPECT_EQ(self->x, 105);
    EXPECT_EQ(self->y, 45);
}

TEST_F(Actions, SpriteTransformMirrorsBothScales) {
    Call("action_sprite_transform", {2, 2, 0, 3});
    EXPECT_EQ(self->image_xscale, -2);
    EXPECT_EQ(self->image_yscale, -2);
    Call("action_sprite_transform", {3, 4, 90, 1});
    EXPECT_EQ(self->image_xscale, -3);
    EXPECT_EQ(self->image_yscale, 4);
    EXPECT_EQ(self->image_angle, 90);
}

TEST_F(Actions, QuestionsAnswerOneOrZero) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
        const char* report;
    } cases[] = {
        {"action_if_dice", {1}, 1, ""},
        {"action_if_dice", {0.5}, 1, ""},
        {"action_if_variable", {"abc", "abd", 1}, 1, ""},
        {"action_if_variable", {"abc", "abc", 0}, 1, ""},
        {"action_if_variable", {3, 2, 2}, 1, ""},
        {"action_if_variable", {3, 2, 3}, 0, ""},
        {"action_if_variable", {"abc", 3, 0}, 0, "Cannot compare arguments."},
        {"action_if_aligned", {50, 25}, 1, ""},
        {"action_if_aligned", {30, 0}, 0, ""},
        {"action_if_number", {1, 0, 0}, 1, ""},
        {"action_if_number", {0, 1, 0}, 1, ""},
        {"action_if_next_room", {}, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.name, c.args).real(), c.expected) << c.name;
        const std::string report = TakeReport();
        if (*c.report) {
            EXPECT_NE(report.find(c.report), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(report, "") << c.name;
        }
    }
}

TEST_F(Actions, LosingTheLastLifeOrHealthRunsItsEventOnce) {
    Lives = 1;
    Call("action_set_life", {0});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"no lives 100001"}));
    Call("action_set_life", {0});
    EXPECT_TRUE(TakeLog().empty()) << "already at 0";
    Call("action_set_relative", {1});
    Call("action_set_life", {3});
    EXPECT_EQ(Lives, 3);
    Health = 10;
    Call("action_set_health", {-10});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"no health 100001"}));
    Score = 5;
    Call("action_set_score", {10});
    EXPECT_EQ(Score, 15);
    EXPECT_EQ(Call("action_if_score", {15, 0}).real(), 1);
}

TEST_F(Actions, CreationWithMotionMovesTheInstanceBeforeItsCreateEvent) {
    Call("action_create_object_motion", {1, 10, 0, 4, 90});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shot created at 10 speed 4 direction 90"}));
    Call("action_set_relative", {1});
    Call("action_create_object", {1, 10, 0});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shot created at 110 speed 0 direction 0"}));
    Call("action_create_object", {7, 0, 0});
    EXPECT_NE(TakeReport().find("Creating instance for non-existing object: 7"), std::string::npos);
    Call("action_create_object_random", {-1, 8, 9, 10, 0, 0});
    EXPECT_EQ(TakeReport(), "") << "four missing objects: nothing, silently";
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Actions, ParticleActionsKeepTheirSlotsAndNeedAnEmitterFirst) {
    Call("action_partsyst_create", {-5});
    EXPECT_EQ(particles.calls, (std::vector<std::string>{"system_create 0", "system_clear 0", "system_depth 0 -5"}));
    particles.calls.clear();
    Call("action_partemit_burst", {2, 0, 10});
    EXPECT_NE(TakeReport().find("The particle emitter must first be created."), std::string::npos);
    EXPECT_TRUE(particles.calls.empty());

    Call("action_parttype_create", {0, 1, 3, 0.5, 1, 0.1});
    Call("action_partemit_create", {2, 0, 10, 20, 30, 40});
    Call("action_partemit_burst", {2, 0, 10});
    EXPECT_EQ(particles.calls, (std::vector<std::string>{"type_create 1", "type_shape 1 1", "type_sprite 1 3",
                                                         "type_size 1 0.5 1 0.1", "emitter_create 0 -> 2",
                                                         "emitter_region 0 2 10", "burst 0 2 1 10"}));
    particles.calls.clear();
    Call("action_partemit_destroy", {2});
    Call("action_partemit_stream", {2, 0, 1});
    EXPECT_NE(TakeReport().find("The particle emitter must first be created."), std::string::npos);
    Call("action_partemit_create", {2, 0, 0, 0, 0, 0});
    Call("action_parttype_secondary", {0, 5, 2, 0, 1});
    EXPECT_EQ(particles.calls,
              (std::vector<std::string>{"emitter_destroy 0 2", "emitter_create 0 -> 3", "emitter_region 0 3 0",
                                        "type_step 1 2 -1", "type_death 1 1 1"}));
    particles.calls.clear();
    Call("action_partsyst_destroy");
    EXPECT_EQ(ActionParticles.system, -1);
    Call("action_set_relative", {1});
    Call("action_effect", {3, 1, 2, 0, 0, 1});
    EXPECT_EQ(particles.calls, (std::vector<std::string>{"system_destroy 0", "effect 3 101 52 below"}));
}

uint8_t g_glyphs[105 * 4];  // the built-in font: every glyph 10 x 16

TEST_F(Actions, HighscoreActionsUseTheTableAndTheMiddleOfTheRoom) {
    for (int i = 0; i < 105; ++i) {
        uint8_t* row = g_glyphs + 4 * i;
        row[0] = static_cast<uint8_t>((i % 16) * 16);
        row[1] = static_cast<uint8_t>((i / 16) * 16);
        row[2] = 10;
        row[3] = 16;
    }
    Font_SetBuiltinGlyphs(g_glyphs);
    RecordingDraw draw;
    Draw_Set(&draw);
    Call("action_highscore_show", std::vector<Val>(11, Val(0)));
    std::set<int> rows, columns;
    const std::vector<DrawVertex> v = draw.AllVertices();
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
        rows.insert(static_cast<int>(v[i].y + 0.5f));
        columns.insert(static_cast<int>(v[i].x + 0.5f));
    }
    // A 640 x 480 room: the box (220, 140, 420, 340), a row every 20 pixels.
    EXPECT_EQ(*rows.begin(), 140);
    EXPECT_EQ(*rows.rbegin(), 320);
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(*columns.begin(), 220);
    EXPECT_EQ(*columns.rbegin(), 410) << "the score \"0\" ends at 420";
    Draw_Set(nullptr);

    Highscore_Add("x", 5);
    Call("action_highscore_clear");
    EXPECT_EQ(Highscore_GetValue(1), 0);
    EXPECT_EQ(std::string(Highscore_GetName(1)), "<nobody>");
}

TEST_F(Actions, IfCopiesItsArgumentAndTimelinesFollowTheirFlags) {
    EXPECT_EQ(Call("action_if", {"text"}).text(), "text");
    Call("action_timeline_set", {0, 2, 1, 1});
    EXPECT_EQ(self->timeline_index, 0);
    EXPECT_EQ(self->timeline_position, 2);
    EXPECT_FALSE(self->timeline_running);
    EXPECT_TRUE(self->timeline_loop);
    Call("action_timeline_start");
    EXPECT_TRUE(self->timeline_running);
    Call("action_timeline_stop");
    EXPECT_FALSE(self->timeline_running);
    EXPECT_EQ(self->timeline_position, 0);
}

}  // namespace
