// The letters on the objective markers: which number gives which label (one table for every
// case), how a label is drawn and which lines it shows, what a number without a label leaves, and
// that labels hand back every string they make.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Code/Code_ValueCounts.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Objectives.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr const char* kGlow = "wql_Script_draw_text_glow";
constexpr const char* kNone = nullptr;

std::vector<std::string> g_reports;

class HudObjectiveLettersTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ctrl = Controller();
        Var(ctrl, iv::my_state) = 0;
        for (InstanceVar list : {iv::obj_x, iv::obj_y, iv::obj_num, iv::obj_type})
            Call(fn::ds_list_clear, {Var(ctrl, list)});
        Watch({"draw_set_colour", "draw_set_alpha"});
    }
    void AddObjective(const Value& x, const Value& y, const Value& number) {
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_x), x});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_y), y});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_num), number});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_type), 0});
    }
    // What came before the markers: red, half transparent, centred text.
    static void SetRedHalf() {
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.5f);
        GR_Text_SetHAlign(1);
        GR_Text_SetVAlign(1);
    }
    // The marker pass alone, in the event's frame as the view-0 call runs it.
    void RunPass(Value* markerX = nullptr) {
        g_Frame.currentView = 0;
        Scope s(kEvent, ctrl, ctrl);
        hud::HudCtx h(s);
        hud::PassObjectiveMarkers(h);
        if (markerX) *markerX = h.objective_x;
    }

    CInstance* ctrl = nullptr;
};

// One row per number: the label it draws, or none.
TEST_F(HudObjectiveLettersTest, EachNumberDrawsItsLabelWithTheGlowOrNothing) {
    Value array;
    array.Set(0, Value(3));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr int kPastEnd = -12345;  // the objective's index lies past the end of obj_num
    const struct {
        const char* name;
        Value number;
        const char* label;
    } rows[] = {
        // Below the cases.
        {"-1", -1, kNone},
        {"-1.5", -1.5, kNone},
        {"-3.5", -3.5, kNone},
        {"-26", -26, kNone},
        {"string -5", "-5", kNone},
        // Above -1 and below 1: case 0, the empty label.
        {"-0.999", -0.999, ""},
        {"-0.9", -0.9, ""},
        {"-0.5", -0.5, ""},
        {"-0.0", -0.0, ""},
        {"0", 0, ""},
        {"0.5", 0.5, ""},
        {"0.9", 0.9, ""},
        {"0.99", 0.99, ""},
        {"string abc", "abc", ""},
        {"empty string", "", ""},
        {"undefined", Value(), ""},
        {"false", Value::Bool(false), ""},
        {"past the end", kPastEnd, ""},
        // Truncated toward zero.
        {"1", 1, "A"},
        {"1.5", 1.5, "A"},
        {"1.9", 1.9, "A"},
        {"1.999", 1.999, "A"},
        {"true", Value::Bool(true), "A"},
        {"2.7", 2.7, "B"},
        {"2.9999", 2.9999, "B"},
        {"string 2.9abc", "2.9abc", "B"},
        {"3.9", 3.9, "C"},
        {"string 3.7", "3.7", "C"},
        {"array [3]", array, "C"},
        {"4.999", 4.999, "D"},
        {"string 5", "5", "E"},
        {"6.7", 6.7, "F"},
        {"7.9", 7.9, "G"},
        {"string 7", "7", "G"},
        {"string 7abc", "7abc", "G"},
        {"8.5", 8.5, "H"},
        {"9.7", 9.7, "I"},
        {"10.9", 10.9, "J"},
        {"11", 11, "K"},
        {"string  12", " 12", "L"},
        {"12.9", 12.9, "L"},
        {"int32 13", Value::Int32(13), "M"},
        {"int64 13", Value::Int64(13), "M"},
        {"string 13", "13", "M"},
        {"14", 14, "N"},
        {"15.7", 15.7, "O"},
        {"16", 16, "P"},
        {"17.9", 17.9, "Q"},
        {"18", 18, "R"},
        {"19.9", 19.9, "S"},
        {"string 20abc", "20abc", "T"},
        {"21.7", 21.7, "U"},
        {"22.999", 22.999, "V"},
        {"23.999", 23.999, "W"},
        {"24.9", 24.9, "X"},
        {"25.99", 25.99, "Y"},
        {"26", 26, "Z"},
        {"26.5", 26.5, "Z"},
        {"26.99", 26.99, "Z"},
        {"int64 26", Value::Int64(26), "Z"},
        // Above the cases, and what has no 32-bit form: nothing wraps.
        {"27", 27, kNone},
        {"100", 100, kNone},
        {"1000", 1000, kNone},
        {"2^31", 2147483648.0, kNone},
        {"3e9", 3e9, kNone},
        {"-3e9", -3e9, kNone},
        {"1e10", 1e10, kNone},
        {"2^32 + 3", 4294967299.0, kNone},
        {"int64 2^32 + 1", Value::Int64(4294967297LL), kNone},
        {"NaN", nan, kNone},
        {"inf", inf, kNone},
        {"-inf", -inf, kNone},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Call(fn::ds_list_clear, {Var(ctrl, iv::obj_num)});
        if (r.number.Kind() != ValueKind::Real || r.number.Real() != kPastEnd)
            Call(fn::ds_list_add, {Var(ctrl, iv::obj_num), r.number});
        SetRedHalf();
        prims.clear();
        int32_t lineAfter = -1;
        {
            Scope s(kEvent, ctrl, ctrl);
            hud::HudCtx h(s);
            h.loop_index = 0;
            h.objective_x = 100.5;  // fractions are kept
            h.objective_y = 40.25;
            const TraceFrame* head = TraceFrameHead;
            hud::DrawObjectiveLabel(h);
            EXPECT_EQ(TraceFrameHead, head);  // the glow's frame is gone again
            lineAfter = s.CurrentLine();
            EXPECT_EQ(h.objective_x.Real(), 100.5);
            EXPECT_EQ(h.objective_y.Real(), 40.25);
        }

        if (r.label == kNone) {
            EXPECT_TRUE(prims.empty()) << prims.front().name;
            EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
            EXPECT_EQ(GR_Draw_GetAlphaByte(), 127u);  // 0.5 as the device holds it
            EXPECT_EQ(lineAfter, 233);
            continue;
        }
        int k = 0;
        while (hud::kObjectiveLabels[k] != std::string(r.label))
            ++k;
        // White, alpha 0.2, the four copies, alpha 1, the letter on its point.
        std::vector<std::string> names;
        for (const HudPrim& p : prims)
            names.push_back(p.name);
        ASSERT_EQ(names,
                  (std::vector<std::string>{"draw_set_colour", "draw_set_alpha", "draw_text", "draw_text",
                                            "draw_text", "draw_text", "draw_set_alpha", "draw_text"}));
        EXPECT_EQ(prims[0].args, (std::vector<double>{16777215}));
        EXPECT_EQ(prims[1].args, (std::vector<double>{0.2}));
        EXPECT_EQ(prims[6].args, (std::vector<double>{1}));
        const struct {
            size_t prim;
            double x, y;
            int32_t glowLine;
            uint32_t colour;
        } texts[] = {{2, 98.5, 38.25, 8, 0x33FFFFFF},
                     {3, 102.5, 38.25, 9, 0x33FFFFFF},
                     {4, 98.5, 42.25, 10, 0x33FFFFFF},
                     {5, 102.5, 42.25, 11, 0x33FFFFFF},
                     {7, 100.5, 40.25, 15, 0xFFFFFFFF}};
        for (const auto& t : texts) {
            const HudPrim& p = prims[t.prim];
            EXPECT_EQ(p.args[0], t.x);
            EXPECT_EQ(p.args[1], t.y);
            EXPECT_EQ(p.text, r.label);
            EXPECT_EQ(p.colour, t.colour) << std::hex << p.colour;
            EXPECT_EQ(p.top.name, kGlow);
            EXPECT_EQ(p.top.line, t.glowLine);
            EXPECT_EQ(p.next.name, kEvent);
            EXPECT_EQ(p.next.line, 238 + 6 * k);
        }
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
        EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
        EXPECT_EQ(lineAfter, 240 + 6 * k);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(HudObjectiveLettersTest, ANumberWithoutALabelLeavesColourAndAlphaAsTheyWereAndKeepsItsArrow) {
    // The first objective: the state from before the loop.
    AddObjective(500, 300, 27);
    SetRedHalf();
    RunPass();
    EXPECT_EQ(Named("sprite").size(), 1u);
    EXPECT_TRUE(Named("draw_text").empty());
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
    EXPECT_EQ(GR_Draw_GetAlphaByte(), 127u);  // 0.5 as the device holds it

    // A later one: what the label before it left.
    Call(fn::ds_list_insert, {Var(ctrl, iv::obj_x), 0, 700});
    Call(fn::ds_list_insert, {Var(ctrl, iv::obj_y), 0, 300});
    Call(fn::ds_list_insert, {Var(ctrl, iv::obj_num), 0, 3});
    Call(fn::ds_list_insert, {Var(ctrl, iv::obj_type), 0, 0});
    SetRedHalf();
    prims.clear();
    RunPass();
    EXPECT_EQ(Named("sprite").size(), 2u);
    EXPECT_EQ(Named("draw_text").size(), 5u);
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
    EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
}

TEST_F(HudObjectiveLettersTest, AnIntegerMarkerPositionStaysAnInteger) {
    // View 0 at (-64, 0): the objective (36, 540) lies on the aim point's row, 64 px short of 100.
    PlaceViewZero(-64, 0);
    AddObjective(Value::Int32(36), Value::Int32(540), 1);
    Value markerX;
    RunPass(&markerX);
    EXPECT_EQ(markerX.Kind(), ValueKind::Int32);
    EXPECT_EQ(markerX.Int(), 100);
    const std::vector<const HudPrim*> texts = Named("draw_text");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0]->args[0], 98);
    EXPECT_EQ(texts[1]->args[0], 102);
    EXPECT_EQ(texts[4]->args[0], 100);
    EXPECT_EQ(texts[4]->args[1], 540);
}

TEST_F(HudObjectiveLettersTest, AMarkerPositionThatIsNoNumberFailsInsideTheGlowBelowTheCasesLine) {
    const struct {
        const char* name;
        Value x, y;
        double number;
        const char* chain;
    } rows[] = {
        {"string x, C", "abc", 50, 3,
         "called from - wql_Script_draw_text_glow (line 8)\ncalled from - wql_Object_ingame_sys_Draw_0 (line "
         "256)\n"},
        {"undefined y, D", 100, Value(), 4,
         "called from - wql_Script_draw_text_glow (line 8)\ncalled from - wql_Object_ingame_sys_Draw_0 (line "
         "262)\n"},
        {"undefined x, Z", Value(), 50, 26,
         "called from - wql_Script_draw_text_glow (line 8)\ncalled from - wql_Object_ingame_sys_Draw_0 (line "
         "394)\n"},
    };
    const ErrorHandlers kept = Error_GetHandlers();
    Error_SetHandlers({[](const char* text, bool abort) {
                           g_reports.push_back(Error_BuildReport(text, abort, Error_CurrentPlace()));
                       },
                       [](int) {}, nullptr});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Call(fn::ds_list_clear, {Var(ctrl, iv::obj_num)});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_num), r.number});
        g_reports.clear();
        {
            Scope s(kEvent, ctrl, ctrl);
            hud::HudCtx h(s);
            h.loop_index = 0;
            h.objective_x = r.x;
            h.objective_y = r.y;
            hud::DrawObjectiveLabel(h);
        }
        ASSERT_FALSE(g_reports.empty());
        const std::string& report = g_reports[0];
        EXPECT_NE(report.find("invalid type for -="), std::string::npos) << report;
        EXPECT_NE(report.find(r.chain), std::string::npos) << report;
    }
    Error_SetHandlers(kept);
}

TEST_F(HudObjectiveLettersTest, AWholePassOfEveryNumberHandsBackEveryString) {
    for (int n = -1; n <= 26; ++n)
        AddObjective(100 + 60 * (n + 1), 200 + 20 * (n + 1), n);
    DrawHud(0);  // the first call may make glyph caches
    const ScriptRecordCounts before = ScriptValue_LiveRecords();
    prims.clear();
    DrawHud(0);
    const ScriptRecordCounts after = ScriptValue_LiveRecords();
    EXPECT_EQ(after.strings, before.strings);
    EXPECT_EQ(after.arrays, before.arrays);
    size_t letters = 0;
    for (const HudPrim& p : prims)
        letters += p.name == "draw_text" && p.top.name == kGlow && p.top.line == 15;
    EXPECT_EQ(letters, 27u);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace match_test
