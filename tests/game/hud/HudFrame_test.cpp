// The HUD's frame: which passes run in which view and in which order, the draw state every call
// leaves, where an error inside a pass is reported, and that a call hands back every value it makes.
#include <algorithm>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Code/Code_ValueCounts.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Frame.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";

// The pass whose lines hold `line` (the last one starting at or before it).
int32_t PassOf(int32_t line) {
    int32_t found = -1;
    for (size_t i = 0; i < std::size(hud::kPasses); ++i)
        if (hud::kPasses[i].firstLine <= line) found = static_cast<int32_t>(i);
    return found;
}

class HudFrameTest : public HudTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }
    // Every setter of the table recorded as well, so that the statements without a drawing show.
    void WatchSetters() { Watch({"draw_set_colour", "draw_set_halign", "draw_set_valign", "draw_set_font"}); }
};

TEST_F(HudFrameTest, ThePassTableFollowsTheEventsSections) {
    // The first source line of every section, from the frame's table and the late half's skeleton.
    const std::vector<int32_t> expected = {28,  86,  90,  113,  129,  133,  135,  137,  179,
                                           185, 406, 440, 445,  570,  574,  596,  604,  816,
                                           836, 855, 865, 1017, 1100, 1117, 1128, 1132, 1162};
    std::vector<int32_t> lines;
    for (const hud::Pass& p : hud::kPasses) {
        lines.push_back(p.firstLine);
        EXPECT_EQ(p.viewZeroOnly, p.firstLine >= 28 && p.firstLine <= 830) << p.firstLine;
        EXPECT_NE(p.run, nullptr) << p.firstLine;
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(HudFrameTest, AViewZeroCallRunsThePassesInTheTablesOrder) {
    WatchSetters();
    Var(Controller(), iv::my_state) = 0;
    GR_Draw_SetAlpha(0.3f);
    DrawHud(0);

    // Every statement recorded ran in its frame at a line that grows, pass after pass.
    std::vector<int32_t> lines, passes;
    for (const HudPrim& p : prims) {
        const int32_t line = EventLine(p);
        ASSERT_GE(line, 0) << p.name;
        lines.push_back(line);
        if (passes.empty() || passes.back() != PassOf(line)) passes.push_back(PassOf(line));
    }
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::adjacent_find(passes.begin(), passes.end(), std::greater_equal<>()) == passes.end());

    // The hand-overs between the sections, statement by statement (the alpha is set directly and
    // shows in the state the next statement finds).
    // Line 133 is the particle script's own colour statement.
    // Lines 1105 to 1113 are the message strip's colours, alignment and band.
    const std::vector<int32_t> handOvers = {88,  129, 133, 135,  181,  183,  440,  570,  572,  596,  598,
                                            602, 862, 863, 1105, 1109, 1111, 1113, 1164, 1166, 1168, 1207};
    EXPECT_EQ(lines, handOvers);
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims.front().Alpha(), 255u);  // line 86 came first
    EXPECT_EQ(prims.front().top.line, 88);
}

TEST_F(HudFrameTest, TheSideViewsDrawOnlyTheEveryViewPassesFromViewZerosCorner) {
    WatchSetters();
    PlaceViewZero(4000, 2000);
    Var(Controller(), iv::message_real) = 12.5;
    Var(Controller(), iv::message_target) = 12.5;  // settled: the strip eases in every call
    for (int32_t view : {1, 2}) {
        SCOPED_TRACE(view);
        prims.clear();
        GR_Draw_SetAlpha(0.3f);
        DrawHud(view);
        ASSERT_FALSE(prims.empty());
        for (const HudPrim& p : prims)
            EXPECT_GE(EventLine(p), 836) << p.name;  // nothing of lines 28 to 830

        // The edge of the message strip, across view 0 whatever view is drawn.
        const std::vector<const HudPrim*> lines = Named("draw_line");
        ASSERT_EQ(lines.size(), 1u);
        const HudPrim& edge = *lines[0];
        EXPECT_EQ(edge.args, (std::vector<double>{4000, 3067.5, 5920, 3067.5}));
        EXPECT_EQ(edge.Rgb(), 16777215u);
        EXPECT_EQ(edge.Alpha(), 255u);  // line 1162
        EXPECT_EQ(edge.top.name, kEvent);
        EXPECT_EQ(edge.top.line, 1166);
        EXPECT_FALSE(edge.fog);
    }
    // View 0 draws the same edge.
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(Named("draw_line").size(), 1u);
    EXPECT_EQ(Named("draw_line")[0]->args, (std::vector<double>{4000, 3067.5, 5920, 3067.5}));
}

TEST_F(HudFrameTest, EveryCallLeavesWhiteOpaqueCentredTextAndOnlyViewZeroSetsTheFont) {
    const struct {
        int32_t view;
        int32_t font;  // after the call
    } cases[] = {{0, font::font_test_1}, {1, font::headfont}, {2, font::headfont}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Whatever drew before: red, faint, right and bottom, the big font.
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.3f);
        GR_Text_SetHAlign(2);
        GR_Text_SetVAlign(2);
        GR_Text_SetFont(font::headfont);
        DrawHud(c.view);
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
        EXPECT_EQ(GR_Draw_GetAlphaByte(), 255u);
        EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
        EXPECT_EQ(GR_Text_GetHAlign(), 1);
        EXPECT_EQ(GR_Text_GetVAlign(), 1);
        EXPECT_EQ(GR_Text_GetFont(), c.font);
    }
}

std::string g_report;

TEST_F(HudFrameTest, AnErrorInsideAPassNamesTheEventAndTheStatementsLine) {
    // The strip's height unset: its easing script fails at its line 3, called from line 1103.
    Var(Controller(), iv::message_real).Raw()->kindWord = static_cast<uint32_t>(ValueKind::Unset);
    const ErrorHandlers kept = Error_GetHandlers();
    g_report.clear();
    Error_SetHandlers({[](const char* text, bool abort) {
                           if (g_report.empty())
                               g_report = Error_BuildReport(text, abort, Error_CurrentPlace());
                       },
                       [](int) {}, nullptr});
    {
        TraceFrameGuard outer("hud_test");
        TraceFrame* const before = TraceFrameHead;
        DrawHud(1);
        EXPECT_EQ(TraceFrameHead, before);
    }
    Error_SetHandlers(kept);
    EXPECT_NE(g_report.find("REAL argument is unset"), std::string::npos) << g_report;
    EXPECT_NE(g_report.find("called from - wql_Script_scr_inc (line 3)\n"
                            "called from - wql_Object_ingame_sys_Draw_0 (line 1103)\n"
                            "called from - hud_test (line 0)\n"),
              std::string::npos)
        << g_report;
}

TEST_F(HudFrameTest, AViewZeroCallOnAPopulatedMatchHandsBackEveryValueItMakes) {
    WatchSetters();
    PlaceViewZero(4000, 2000);
    AddUnit({.x = 320, .y = 320, .kind = 1, .side = 1});
    AddUnit({.x = 640, .y = 320, .kind = 1, .side = 2});
    AddProjectile(500, 500);
    AddEditor();
    CInstance* ctrl = Controller();
    Call(fn::ds_list_add, {Var(ctrl, iv::chat_player), 1});
    Call(fn::ds_list_add, {Var(ctrl, iv::chat_string), "hello"});
    Call(fn::ds_list_add, {Var(ctrl, iv::chat_life), 600});
    Var(ctrl, iv::my_state) = 2;  // the board's extra height is set too
    errors.clear();

    DrawHud(0);  // the first call may make what stays (glyph caches, lists a pass makes once)
    const ScriptRecordCounts before = ScriptValue_LiveRecords();
    DrawHud(0);
    const ScriptRecordCounts after = ScriptValue_LiveRecords();
    EXPECT_EQ(after.strings, before.strings);
    EXPECT_EQ(after.arrays, before.arrays);
    EXPECT_FALSE(prims.empty());
}

}  // namespace
}  // namespace match_test
