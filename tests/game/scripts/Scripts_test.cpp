#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "game/scripts/ScriptsFixture.h"

using namespace wq;
using scripts_test::CallsOf;
using scripts_test::Log;

namespace {
class Scripts : public scripts_test::ScriptsTest {};

// ---- Coordinates ----

TEST_F(Scripts, CoordinatesConvertBothWays) {
    struct Case {
        double x, y;    // room point
        double gx, gy;  // grid_iso_x, grid_iso_y
        double ux, uy;  // the noround forms
    };
    const Case cases[] = {
        {5888, -1968, 16, 16, 2, 2},
        {5888, -1970, 16, 16, 0, 0},
        {6000, 100, 2128, 2000, 2126, 2014},
        {5950, -1990, 16, -48, 11, -51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_x, {c.x, c.y}).Real(), c.gx);
        EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_y, {c.x, c.y}).Real(), c.gy);
        EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_x_noround, {c.x, c.y}).Real(), c.ux);
        EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_y_noround, {c.x, c.y}).Real(), c.uy);
    }
    EXPECT_EQ(Run(wql_Script_iso_x, {0, 0}).Real(), 5888);
    EXPECT_EQ(Run(wql_Script_iso_y, {0, 0}).Real(), -1968);
    EXPECT_EQ(Run(wql_Script_iso_x, {16, 16}).Real(), 5888);
    EXPECT_EQ(Run(wql_Script_iso_y, {16, 16}).Real(), -1952);

    // Into the room and back: the 2-unit shift exactly, and the snapped cell centre.
    for (double g : {0.0, 100.0, 1000.0, 5000.0}) {
        for (double h : {0.0, 48.0, 3000.0}) {
            Value rx = Run(wql_Script_iso_x, {g, h}), ry = Run(wql_Script_iso_y, {g, h});
            EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_x_noround, {rx, ry}).Real(), g + 2);
            EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_y_noround, {rx, ry}).Real(), h + 2);
            EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_x, {rx, ry}).Real(), std::floor((g + 2) / 32) * 32 + 16);
            EXPECT_DOUBLE_EQ(Run(wql_Script_grid_iso_y, {rx, ry}).Real(), std::floor((h + 2) / 32) * 32 + 16);
        }
    }
}

// ---- Glow text ----

TEST_F(Scripts, GlowTextDrawsFiveTextsHaloFirst) {
    Run(wql_Script_draw_text_glow, {100, 50, 255, 12.5});
    std::vector<std::string> calls;
    std::vector<int32_t> lines;
    for (const scripts_test::Recorded& r : Log()) {
        calls.push_back(r.call);
        lines.push_back(r.line);
        EXPECT_EQ(r.frame, "wql_Script_draw_text_glow");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"draw_set_colour 255", "draw_set_alpha 0.20",
                                               "draw_text 98 48 12.50", "draw_text 102 48 12.50",
                                               "draw_text 98 52 12.50", "draw_text 102 52 12.50",
                                               "draw_set_alpha 1", "draw_text 100 50 12.50"}));
    EXPECT_EQ(lines, (std::vector<int32_t>{4, 6, 8, 9, 10, 11, 13, 15}));
}

TEST_F(Scripts, TwoColourGlowEndsInTheTextColour) {
    Run(wql_Script_draw_text_glow_2_ext, {10, 20, 300, 0, 65535, "hi"});
    EXPECT_EQ(CallsOf("draw_set_colour"), (std::vector<std::string>{"0", "65535"}));
    EXPECT_EQ(CallsOf("draw_set_alpha"), (std::vector<std::string>{"0.20", "1"}));
    EXPECT_EQ(CallsOf("draw_text_ext"),
              (std::vector<std::string>{"8 18 hi 16 300", "12 18 hi 16 300", "8 22 hi 16 300",
                                        "12 22 hi 16 300", "10 20 hi 16 300"}));
    EXPECT_EQ(Log().back().call, "draw_text_ext 10 20 hi 16 300");
}

// ---- Assertions and checks ----

TEST_F(Scripts, AssertionsShowTheirBoxesAndTheCallerRunsOn) {
    struct Case {
        std::vector<Value> args;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {{1}, {}},
        {{-0.5, "m"}, {}},
        {{0}, {"Assertion failed!"}},
        {{Value::Bool(false), "bad"}, {"ASSERTION ERROR: bad"}},
        {{0, 7}, {"ASSERTION ERROR: "}},
        {{1e-11}, {"Assertion failed!"}},
        {{}, {"ASSERTION ERROR: Wrong assertion argument count."}},
        {{1, "m", "m"}, {"ASSERTION ERROR: Wrong assertion argument count."}},
    };
    for (const Case& c : cases) {
        Log().clear();
        std::vector<ScriptValue*> argv;
        for (const Value& a : c.args)
            argv.push_back(a.Raw());
        Value result;
        wql_Script_assert(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(CallsOf("show_message"), c.boxes) << c.boxes.size();
        EXPECT_EQ(CallsOf("game_end").size(), c.boxes.size());
    }

    // Two failed checks in one call: two boxes, in order, each under the checking script's frame;
    // the script still returns its answer.
    Log().clear();
    EXPECT_EQ(Run(wql_Script_real_is_natural, {"x"}).Real(), 1);  // "x" reads as 0
    ASSERT_EQ(CallsOf("show_message"),
              (std::vector<std::string>{"ASSERTION ERROR: real_is_natural(...): `number` must be number.",
                                        "ASSERTION ERROR: real_is_integer(...): `number` must be number."}));
    EXPECT_EQ(Log()[0].frame, "wql_Script_assert<wql_Script_real_is_natural");
    EXPECT_EQ(Log()[2].frame, "wql_Script_assert<wql_Script_real_is_integer<wql_Script_real_is_natural");

    Log().clear();
    Value row = Run(wql_Script_array_init, {2.5});
    EXPECT_EQ(
        CallsOf("show_message"),
        (std::vector<std::string>{"ASSERTION ERROR: array_init(...): `length` must be natural number."}));
    EXPECT_EQ(Show(row), "[0, 0]");

    Log().clear();
    Value none = Run(wql_Script_array_init, {1, 2, 3});
    EXPECT_EQ(CallsOf("show_message"),
              (std::vector<std::string>{
                  "ASSERTION ERROR: array_init(...): Incorrect argument count. Expected: 1 or 2, got 3."}));
    EXPECT_TRUE(none.Is(ValueKind::Undefined));

    Log().clear();
    Run(wql_Script_array_slice, {Row({"a", "b", "c", "d"}), 3, 5});
    ASSERT_FALSE(CallsOf("show_message").empty());
    EXPECT_EQ(CallsOf("show_message")[0],
              "ASSERTION ERROR: array_slice(...): Out of bounds: [3 .. 5], `array` is [0 .. 4].");
}

TEST_F(Scripts, NumberChecks) {
    struct Case {
        CompiledCodeRoutine script;
        std::vector<Value> args;
        double expected;
    };
    const double eps = 1e-10;
    const Case cases[] = {
        {wql_Script_real_within, {5, 5, 10}, 1},         {wql_Script_real_within_exlusive, {5, 5, 10}, 0},
        {wql_Script_real_within, {10, 5, 10}, 1},        {wql_Script_real_within_exlusive, {10, 5, 10}, 0},
        {wql_Script_real_within, {5, 10, 0}, 0},         {wql_Script_real_is_integer, {-3}, 1},
        {wql_Script_real_is_integer, {2.5}, 0},          {wql_Script_real_is_integer, {3 + eps / 10}, 1},
        {wql_Script_real_is_integer, {3 - eps / 10}, 0}, {wql_Script_real_is_natural, {0}, 1},
        {wql_Script_real_is_natural, {-1}, 0},           {wql_Script_real_is_natural, {-eps / 10}, 1},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue*> argv;
        for (const Value& a : c.args)
            argv.push_back(a.Raw());
        Value result;
        c.script(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(result.Real(), c.expected) << Show(c.args[0]);
    }
    EXPECT_TRUE(CallsOf("show_message").empty());
    Run(wql_Script_real_is_integer, {Value::Int32(3)});
    EXPECT_EQ(CallsOf("show_message"),
              (std::vector<std::string>{"ASSERTION ERROR: real_is_integer(...): `number` must be number."}));
}

TEST_F(Scripts, TextCompositionAndNames) {
    EXPECT_STREQ(Run(wql_Script_string_text, {}).Text(), "");
    EXPECT_STREQ(Run(wql_Script_string_text, {"a", "b", Row({1, "a", 2.5})}).Text(), "ab[1, a, 2.50]");
    EXPECT_STREQ(Run(wql_Script_string_join, {Row({"x"}), "-"}).Text(), "x");
    EXPECT_STREQ(Run(wql_Script_string_join, {Row({1, 2, 3}), ", "}).Text(), "1, 2, 3");
    Run(wql_Script_log, {"hp", 5});
    Run(wql_Script_log, {});
    EXPECT_EQ(CallsOf("show_debug_message"), (std::vector<std::string>{"[hp, 5]", "0"}));
    EXPECT_STREQ(Run(wql_Script_type_of, {Value()}).Text(), "undefined");
    EXPECT_STREQ(Run(wql_Script_type_of, {Row({1})}).Text(), "array");
    EXPECT_STREQ(Run(wql_Script_type_of, {Value::Int64(4)}).Text(), "int64");
    EXPECT_STREQ(Run(wql_Script_type_of, {"s"}).Text(), "string");
}

// ---- Arrays ----

TEST_F(Scripts, ArrayResults) {
    struct Case {
        CompiledCodeRoutine script;
        std::vector<Value> args;
        std::string expected;
    };
    const Value abcd = Row({"a", "b", "c", "d"});
    const Case cases[] = {
        {wql_Script_array_init, {3}, "[0, 0, 0]"},
        {wql_Script_array_init, {2, 3}, "[[0, 0, 0], [0, 0, 0]]"},
        {wql_Script_array_init, {0, 5}, "0"},
        {wql_Script_array_init, {2, 0}, "0"},
        {wql_Script_array_insert, {Row({1, 2, 3}), 1, 9}, "[1, 9, 2, 3]"},
        {wql_Script_array_insert, {Row({1, 2, 3}), 3, 9}, "[1, 2, 3, 9]"},
        {wql_Script_array_string, {"abc"}, "[a, b, c]"},
        {wql_Script_array_copy, {Rows({{"a", "b"}, {}, {"c"}})}, "[[a, b], [], [c]]"},
        {wql_Script_array_copy, {Rows({{"a"}, {}})}, "[a]"},
        {wql_Script_array_at, {Rows({{1, 2}, {3, 4}}), 32001}, "4"},
        {wql_Script_array_at, {Row({1, 2}), 0, 3}, "0"},
        {wql_Script_array_equal, {Row({1, 2}), Row({1, 2})}, "1"},
        {wql_Script_array_equal, {Row({1, 2}), Row({1, 2, 3})}, "0"},
        {wql_Script_array_equal, {Row({"1"}), Row({1})}, "0"},
        {wql_Script_array_find, {Row({"a", "b", "a", "a"}), "a"}, "0"},
        {wql_Script_array_find, {Row({"a", "b", "a", "a"}), "a", 3}, "3"},
        {wql_Script_array_find, {Row({"a", "b", "a", "a"}), "a", 4}, "-1"},
        {wql_Script_array_count, {Rows({{1, 2}, {1}}), 1}, "2"},
        {wql_Script_array_exists, {Rows({{1, 2}, {3}}), 3}, "1"},
        {wql_Script_array_create, {5, "a", 2.5}, "[5, a, 2.50]"},
        {wql_Script_array_slice, {abcd, 1, 3}, "[b, c]"},
        {wql_Script_array_slice, {abcd, 2, 2}, "0"},
        {wql_Script_array_sub, {Rows({{"a", "b"}, {"c", "d", "e"}}), 1}, "[c, d, e]"},
        {wql_Script_array_reverse, {Rows({{1, 2}, {3}})}, "[2, 1]"},
        {wql_Script_array_append, {Rows({{1}, {2, 3}}), 3, 4}, "[[1], [2, 3], [], [4]]"},
        {wql_Script_array_split, {"a,,b,", ","}, "[a, , b, ]"},
        {wql_Script_array_split, {12.5, "."}, "[12, 50]"},
        {wql_Script_array_split, {"", ","}, "[]"},
        {wql_Script_array_expand, {Row({1, Row({2, Row({3, 4})}), 5})}, "[1, 2, 3, 4, 5]"},
        {wql_Script_array_expand, {Row({1, Row({2, Row({3, 4})}), 5}), 1}, "[1, 2, [3, 4], 5]"},
        {wql_Script_array_expand, {Row({1, Row({2, Row({3, 4})}), 5}), 0}, "[1, [2, [3, 4]], 5]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> before;
        for (const Value& a : c.args)
            before.push_back(Show(a));
        std::vector<ScriptValue*> argv;
        for (const Value& a : c.args)
            argv.push_back(a.Raw());
        Value result;
        c.script(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(Show(result), c.expected) << before[0];
        // No script changes an argument.
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(Show(c.args[i]), before[i]);
    }
    EXPECT_TRUE(CallsOf("show_message").empty());
}

TEST_F(Scripts, NewArraysAreIndependentOfTheirSources) {
    Value source = Row({1, 2});
    Value appended = Run(wql_Script_array_append, {source, 3});
    Value copy = Run(wql_Script_array_copy, {source});
    copy.Set(0, 9);
    source.Set(1, 7);
    EXPECT_EQ(Show(source), "[1, 7]");
    EXPECT_EQ(Show(appended), "[1, 2, 3]");
    EXPECT_EQ(Show(copy), "[9, 2]");
}
}  // namespace

namespace {
// Each script's frame carries its own entry name: the built-ins it calls see it as the newest
// frame, and a runtime error inside it reports it.
TEST_F(Scripts, EveryScriptLinksItsOwnFrame) {
    struct Case {
        CompiledCodeRoutine script;
        const char* name;
        std::vector<Value> args;
    };
    const Value row = Row({1, 2});
    const Case cases[] = {
        {wql_Script_assert, "wql_Script_assert", {0}},
        {wql_Script_log, "wql_Script_log", {1}},
        {wql_Script_type_of, "wql_Script_type_of", {1}},
        {wql_Script_real_within, "wql_Script_real_within", {1, 0, 2}},
        {wql_Script_real_within_exlusive, "wql_Script_real_within_exlusive", {1, 0, 2}},
        {wql_Script_real_is_integer, "wql_Script_real_is_integer", {1}},
        {wql_Script_real_is_natural, "wql_Script_real_is_natural", {1}},
        {wql_Script_string_text, "wql_Script_string_text", {1}},
        {wql_Script_string_join, "wql_Script_string_join", {row, ","}},
        {wql_Script_array_init, "wql_Script_array_init", {1}},
        {wql_Script_array_length, "wql_Script_array_length", {row}},
        {wql_Script_array_height, "wql_Script_array_height", {row}},
        {wql_Script_array_insert, "wql_Script_array_insert", {row, 0, 5}},
        {wql_Script_array_string, "wql_Script_array_string", {"ab"}},
        {wql_Script_array_copy, "wql_Script_array_copy", {row}},
        {wql_Script_array_at, "wql_Script_array_at", {row, 1}},
        {wql_Script_array_equal, "wql_Script_array_equal", {row, row}},
        {wql_Script_array_find, "wql_Script_array_find", {row, 2}},
        {wql_Script_array_count, "wql_Script_array_count", {row, 2}},
        {wql_Script_array_exists, "wql_Script_array_exists", {row, 2}},
        {wql_Script_array_create, "wql_Script_array_create", {1}},
        {wql_Script_array_slice, "wql_Script_array_slice", {row, 0, 1}},
        {wql_Script_array_sub, "wql_Script_array_sub", {row, 0}},
        {wql_Script_array_reverse, "wql_Script_array_reverse", {row}},
        {wql_Script_array_append, "wql_Script_array_append", {row, 3}},
        {wql_Script_array_split, "wql_Script_array_split", {"a,b", ","}},
        {wql_Script_array_expand, "wql_Script_array_expand", {row}},
        {wql_Script_grid_iso_x, "wql_Script_grid_iso_x", {0, 0}},
        {wql_Script_grid_iso_y, "wql_Script_grid_iso_y", {0, 0}},
        {wql_Script_draw_text_glow, "wql_Script_draw_text_glow", {0, 0, 0, "t"}},
        {wql_Script_draw_text_glow_ext, "wql_Script_draw_text_glow_ext", {0, 0, 100, 0, "t"}},
        {wql_Script_draw_text_glow_2_ext, "wql_Script_draw_text_glow_2_ext", {0, 0, 100, 0, 0, "t"}},
    };
    for (const Case& c : cases) {
        scripts_test::FramesSeen().clear();
        std::vector<ScriptValue*> argv;
        for (const Value& a : c.args)
            argv.push_back(a.Raw());
        Value result;
        c.script(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
        bool linked = false;
        for (const std::string& chain : scripts_test::FramesSeen())
            linked = linked || chain.find(std::string("<") + c.name + "<") != std::string::npos;
        EXPECT_TRUE(linked) << c.name;
        EXPECT_EQ(FindRegisteredEntry(c.name), c.script) << c.name;
    }
    EXPECT_TRUE(CallsOf("show_message") == std::vector<std::string>{"Assertion failed!"});

    // Scripts of plain arithmetic: a runtime error inside reports their frame and line.
    struct Arithmetic {
        CompiledCodeRoutine script;
        const char* frame;
    };
    const Arithmetic arithmetic[] = {
        {wql_Script_iso_x, "wql_Script_iso_x (line 2)"},
        {wql_Script_iso_y, "wql_Script_iso_y (line 2)"},
        {wql_Script_grid_iso_x_noround, "wql_Script_grid_iso_x_noround (line 4)"},
        {wql_Script_grid_iso_y_noround, "wql_Script_grid_iso_y_noround (line 4)"},
    };
    for (const Arithmetic& a : arithmetic) {
        Log().clear();
        Run(a.script, {Row({1}), "x"});
        std::string errors;
        for (const scripts_test::Recorded& r : Log())
            errors += r.call + "\n" + r.frame + "\n";
        EXPECT_NE(errors.find(std::string(a.frame).substr(0, std::string(a.frame).find(' '))),
                  std::string::npos)
            << errors;
    }
}
}  // namespace

namespace {
TEST_F(Scripts, BoundariesAndEasing) {
    struct Case {
        CompiledCodeRoutine script;
        std::vector<Value> args;
        double expected;
    };
    const Case cases[] = {
        {wql_Script_scr_boundary, {10, 10, 10, 0, 20, 10}, 1},
        {wql_Script_scr_boundary_in, {10, 10, 10, 0, 20, 10}, 0},
        {wql_Script_scr_boundary_in, {15, 5, 10, 0, 20, 10}, 1},
        {wql_Script_scr_boundary, {5, 5, 10, 0, 20, 10}, 0},
        {wql_Script_scr_boundary, {15, 11, 10, 0, 20, 10}, 0},
        {wql_Script_scr_boundary, {15, 5, 20, 0, 10, 10}, 0},
        {wql_Script_scr_inc, {0, 100, 4, 1}, 25},
        {wql_Script_scr_inc, {99.5, 100, 4, 1}, 100},
        {wql_Script_scr_inc, {101, 100, 4, 1}, 100},
        {wql_Script_scr_inc, {50, 0, 2, 0}, 25},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue*> argv;
        for (const Value& a : c.args)
            argv.push_back(a.Raw());
        Value result;
        c.script(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(result.Real(), c.expected) << Show(c.args[0]) << ", " << Show(c.args[1]);
    }
}

TEST_F(Scripts, ListSwap) {
    auto make = [](std::initializer_list<Value> items) {
        CDS_List* list = new CDS_List();
        for (const Value& v : items)
            list->Add(v.Raw());
        return DsList_Register(list);
    };
    auto items = [](int32_t id) {
        std::vector<std::string> out;
        CDS_List* list = DsList_Get(id);
        for (int32_t i = 0; i < list->Size(); ++i)
            out.push_back(Show(Value::CopyOf(list->GetItem(i))));
        return out;
    };
    struct Case {
        std::initializer_list<Value> before;
        double first, second;
        std::vector<std::string> after;
        size_t boxes;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 0, 2, {"c", "b", "a"}, 0},
        {{"a", "b", "c"}, 1, 1, {"a", "b", "c"}, 0},
        {{"a", "b"}, 0, 5, {"undefined", "b"}, 0},
        {{"a", "b", "c"}, 1.5, 0, {"b", "a", "c"}, 1},
    };
    for (const Case& c : cases) {
        Log().clear();
        int32_t id = make(c.before);
        Run(wql_Script_ds_list_swap, {id, c.first, c.second});
        EXPECT_EQ(items(id), c.after);
        EXPECT_EQ(CallsOf("show_message").size(), c.boxes);
    }
}
}  // namespace
