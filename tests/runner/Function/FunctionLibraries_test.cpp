// The registration walk: its trace lines, which rows each kind of game gets, and the ids (a row's
// place in the walk is the id compiled code holds).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

class Libraries : public ::testing::Test {
protected:
    void TearDown() override {
        Function_Clear();
        GameVersion2 = false;
        GameData_Generation = 800;
    }
    // Registers everything for a game of that kind; answers the trace text.
    static std::string Register(bool version2, int32_t generation) {
        Function_Clear();
        GameVersion2 = version2;
        GameData_Generation = generation;
        RecordingConsole trace;
        tagIConsole* saved = TraceConsole;
        TraceConsole = &trace;
        Function_RegisterLibraries();
        TraceConsole = saved;
        return trace.out;
    }
    static int IdOf(const char* name) {
        int id = -1;
        return Function_Find(name, &id) ? id : -1;
    }
    // FNV-1a over every row's name, argument count and flag, in id order.
    static uint64_t TableHash() {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < Function_Count(); ++i) {
            const BuiltinFunctionEntry* e = Function_Entry(i);
            char line[128];
            snprintf(line, sizeof line, "%s %d %d\n", e->name, e->argumentCount, e->flag);
            for (const char* c = line; *c; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return h;
    }
};

TEST_F(Libraries, TheTraceNamesEveryLibraryInOrder) {
    EXPECT_EQ(Register(false, 800),
              "InitWQLFunctions\nHighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D.."
              "Particle..Misc..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..Quexo..Fini\n");
}

// The ids as they were given out before the rows became tables. Any change here renumbers the
// built-ins of every compiled game.
TEST_F(Libraries, TheIdsOfEveryKindOfGameStayPinned) {
    struct Case {
        bool version2;
        int32_t generation;
        int count;
        uint64_t hash;
    } cases[] = {
        {false, 800, 1007, 9891517176813788050ull},
        {true, 800, 992, 3336417531208875466ull},
        {false, 700, 1006, 15552573686174433574ull},
        {true, 700, 991, 5518509121203691366ull},
    };
    for (const Case& c : cases) {
        Register(c.version2, c.generation);
        SCOPED_TRACE(testing::Message() << "version2 " << c.version2 << ", generation " << c.generation);
        EXPECT_EQ(Function_Count(), c.count);
        EXPECT_EQ(TableHash(), c.hash);
        // The cameras first, then the libraries in the order of the trace.
        EXPECT_EQ(IdOf("camera_create"), 0);
        EXPECT_EQ(IdOf("move_snap"), 47);
        // The containment tests end "Game..", the type checks open "Math..", the dates are "Misc..".
        EXPECT_EQ(IdOf("is_real"), IdOf("rectangle_in_circle") + 1);
        EXPECT_EQ(IdOf("point_distance"), IdOf("string_format") + 1);
        EXPECT_EQ(IdOf("date_second_span") + 1, IdOf("ds_set_precision"));
        // The action library is "Action.."; the dialog, splash and highscore rows follow the input
        // rows in "Interaction.."; the clipboard and priority rows open "Misc..".
        EXPECT_EQ(IdOf("surface_copy_part") + 1, IdOf("action_path_old"));
        EXPECT_EQ(IdOf("mouse_wait") + 1, IdOf("keyboard_set_map"));
        EXPECT_EQ(IdOf("F_GPIO_Set_Function") + 1, IdOf("splash_set_caption"));
        EXPECT_EQ(IdOf("get_directory_alt") + 1, IdOf("set_program_priority"));
        EXPECT_EQ(IdOf("window_device") + 1, IdOf("date_current_datetime"));
        EXPECT_STREQ(Function_Entry(Function_Count() - 1)->name, "vertex_format_delete");
    }
}

TEST_F(Libraries, VersionedRowsFollowTheHeader) {
    struct Case {
        const char* name;
        int v1At800, v2At800, v1At700;  // argument count, or -1 when absent
    } cases[] = {
        {"joystick_pov", 1, -1, 1},
        {"object_get_depth", 1, -1, 1},
        {"room_get_camera", -1, 2, -1},
        {"sprite_add", 6, 6, 8},
        {"sprite_save_strip", 2, 2, -1},
        {"sprite_add_alpha", -1, -1, 6},
        {"background_add_alpha", -1, -1, 2},
        {"keyboard_wait", 0, 0, 0},
    };
    const struct {
        bool version2;
        int32_t generation;
        int Case::*count;
    } games[] = {{false, 800, &Case::v1At800}, {true, 800, &Case::v2At800}, {false, 700, &Case::v1At700}};
    for (const auto& game : games) {
        Register(game.version2, game.generation);
        for (const Case& c : cases) {
            const int id = IdOf(c.name);
            const int expected = c.*game.count;
            SCOPED_TRACE(testing::Message() << c.name << ", version2 " << game.version2 << ", generation "
                                            << game.generation);
            if (expected < 0) {
                EXPECT_EQ(id, -1);
                continue;
            }
            ASSERT_GE(id, 0);
            EXPECT_EQ(Function_Entry(id)->argumentCount, expected);
        }
    }
}

TEST_F(Libraries, ARowAppliesToTheGamesItsDataNames) {
    const BuiltinDataVersion v1Old{false, false}, v1New{false, true}, v2Old{true, false}, v2New{true, true};
    struct Case {
        BuiltinData data;
        bool v1Old, v1New, v2Old, v2New;
    } cases[] = {
        {BuiltinData::All, true, true, true, true},
        {BuiltinData::Version1, true, true, false, false},
        {BuiltinData::Version2, false, false, true, true},
        {BuiltinData::Before800, true, false, true, false},
        {BuiltinData::From800, false, true, false, true},
    };
    for (const Case& c : cases) {
        const BuiltinRow row{"x", nullptr, 0, 0, c.data};
        SCOPED_TRACE(static_cast<int>(c.data));
        EXPECT_EQ(Builtin_RowApplies(row, v1Old), c.v1Old);
        EXPECT_EQ(Builtin_RowApplies(row, v1New), c.v1New);
        EXPECT_EQ(Builtin_RowApplies(row, v2Old), c.v2Old);
        EXPECT_EQ(Builtin_RowApplies(row, v2New), c.v2New);
    }
}

}  // namespace
