// The form renderer's widgets and row loop, on sidebar forms of the test's own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/FormFixture.h"

using namespace wq;

namespace rules_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ValueCase {
    double type;
    Value value;
    const char* text;  // "" for none
};

class FormWidgetTest : public FormTest {
protected:
    // One row per case (at most 27), each with its value; the black text each row drew.
    std::vector<std::string> Run(const std::vector<ValueCase>& cases) {
        std::vector<Value> labels, types;
        for (size_t i = 0; i < cases.size(); ++i) {
            labels.emplace_back("row");
            types.emplace_back(cases[i].type);
            SetEntry(static_cast<int32_t>(i), cases[i].value);
        }
        FillList(iv::r_sidebar_string, labels);
        FillList(iv::r_sidebar_type, types);
        DrawSidebar();
        return TextsByRow(cases.size());
    }
    static std::vector<std::string> Expected(const std::vector<ValueCase>& cases) {
        std::vector<std::string> out;
        for (const ValueCase& c : cases)
            out.emplace_back(c.text);
        return out;
    }
    // The frames of the markers drawn, in order.
    std::vector<int32_t> Frames() const {
        std::vector<int32_t> out;
        for (const match_test::HudPrim& p : prims)
            if (p.name == "draw_sprite") out.push_back(static_cast<int32_t>(p.args[1]));
        return out;
    }
};

TEST_F(FormWidgetTest, FlagShowsTrueOrFalseByTheTruncatedValueAndItsFrame) {
    const std::vector<ValueCase> cases = {
        {1, 1, "True"},    {1, 0, "False"},       {1, 2, ""},
        {1, 0.7, "False"}, {1, Value(), "False"}, {1, "1", "True"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    EXPECT_EQ(Frames(), (std::vector<int32_t>{1, 0, 2, 0, 0, 1}));  // the sprite wraps 2 to frame 0
}

TEST_F(FormWidgetTest, FlagWaitsForAnOpenTab) {
    Rows({{"Enabled", 1}});
    Set(iv::active_tab_int, 0);  // a column, not -1
    Var(ruled, iv::entry).Set(0, 0, 1);
    DrawSidebar();
    EXPECT_EQ(Texts(), (Dump{"True"}));
    Set(iv::active_tab_int, -1 + 1e-11);  // counts as -1: no word; the marker reads column 0
    DrawSidebar();
    EXPECT_EQ(Texts(), Dump{});
    EXPECT_EQ(Frames(), (std::vector<int32_t>{1}));
}

TEST_F(FormWidgetTest, PropertyPickersNameTheTruncatedPosition) {
    const std::vector<ValueCase> cases = {
        {45, 0, "Unit Art"},
        {45, 35, "Regenerates HP"},
        {45, 36, ""},
        {45, -0.5, "Unit Art"},
        {45, -1, ""},
        {45, 2.9, "Hit Points"},
        {44, 2.9, "Build Limit"},
        {44, 3, "Icon"},
        {44, 4, ""},
        {46, 0, "Damage"},
        {46, 16, "Sound ID"},
        {46, 17, ""},
        {46, 4294967298.0, ""},
        {46, "3", "% Wood"},
        {46, kNaN, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

TEST_F(FormWidgetTest, ChoicesNameTheirPositions) {
    const std::vector<ValueCase> cases = {
        {4, 0, "Category Unset"},
        {4, 3.9, "Infantry"},
        {4, 4, "Vehicle/Navi"},
        {4, 5, ""},
        {4, Value(), "Category Unset"},
        {6, "3", "Steel"},
        {6, 4, "Concrete"},
        {6, -1, ""},
        {7, 0, "Ground"},
        {7, 3.6, "Unbound"},
        {7, 4, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

TEST_F(FormWidgetTest, ReferencesShowTheNameAtValueMinusOne) {
    Names(iv::l_units, {"Tank", "Jeep", "Bike"});
    Names(iv::l_sidebar, {"Barracks"});
    Names(iv::l_weapons, {"Cannon"});
    Names(iv::l_warheads, {"Blurb"});
    Names(iv::l_particles, {"Reds"});
    Names(iv::l_projectiles, {"Patrol"});
    const std::vector<ValueCase> cases = {
        {2, 1, "Tank"},         {2, 3, "Bike"},  {2, 4, "undefined"}, {2, -1, "undefined"},
        {2, -0.5, "undefined"}, {2, 0, ""},      {2, 1e-10, ""},      {2, 2e-10, "Tank"},
        {2, 2.7, "Jeep"},       {2, "0", ""},    {43, 1, "Barracks"}, {9, 1, "Cannon"},
        {10, 1, "Blurb"},       {13, 1, "Reds"}, {19, 1, "Patrol"},   {13, 2, "undefined"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

TEST_F(FormWidgetTest, PickerCaptionsTestZeroAndAboveZeroApart) {
    const std::vector<ValueCase> cases = {
        {3, 5e-11, "Icon: Unset"},
        {3, 2e-10, "Icon: 0.00"},
        {3, 7, "Icon: 7"},
        {3, -1, ""},
        {3, 2.5, "Icon: 2.50"},
        {3, "0012", "Icon: 0012"},
        {3, "abc", "Icon: Unset"},
        {11, 0, "Turret: Unset"},
        {12, 2, "Aura: 2"},
        {14, 31, "Sound: 31"},
        {15, 0, "Art: Unset"},
        {18, 12, "Art: 12"},
        {12, Value(), "Aura: Unset"},
        {12, kNaN, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

TEST_F(FormWidgetTest, NumbersAndNamesShowTheirTextWhileATabIsOpen) {
    const std::vector<ValueCase> cases = {
        {0, 7, "7"},   {0, 2.5, "2.50"},          {8, "a b", "a b"}, {5, "Barracks", "Barracks"},
        {5, 12, "12"}, {0, Value(), "undefined"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    Set(iv::active_tab_int, -1);
    DrawSidebar();
    EXPECT_EQ(Texts(), Dump{});
}

TEST_F(FormWidgetTest, TypeCodesAreTruncatedAndUnknownCodesShowTheLabelOnly) {
    Names(iv::l_units, {"Tank"});
    Rows({{"Build ID", 2.7}, {"Spare", 30}, {"Negative", -1}, {"Beyond", 47}});
    SetEntry(0, 1);
    DrawSidebar();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Build ID\" c16777215 h0 v1 @505",
                              "rect 936 138 1200 166 fill c16777215 @561",
                              "sprite spr_drag 0 920 152 c16777215 @563",
                              "text 1068 152 \"Tank\" c0 h1 v1 @568",
                              "text 656 184 \"Spare\" c16777215 h0 v1 @505",
                              "text 656 216 \"Negative\" c16777215 h0 v1 @505",
                              "text 656 248 \"Beyond\" c16777215 h0 v1 @505",
                          }));
}

TEST_F(FormWidgetTest, StructureRowsCoverTheLabelCell) {
    Rows({{"Build", 20}, {"", 21}, {"", 22}, {"Enabled", 1}});
    DrawSidebar();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Build\" c16777215 h0 v1 @505",
                              "rect 648 136 904 168 fill c0 @930",
                              "text 680 160 \"Build\" c16777215 h0 v1 @936",
                              "text 656 184 \"\" c16777215 h0 v1 @505",
                              "rect 648 168 904 200 fill c0 @946",
                              "line 648 184 1200 184 c16777215 @950",
                              "text 656 216 \"\" c16777215 h0 v1 @505",
                              "rect 648 200 904 232 fill c0 @958",
                              "text 656 248 \"Enabled\" c16777215 h0 v1 @505",
                              "rect 936 234 1200 262 fill c16777215 @529",
                              "sprite spr_binary 0 920 248 c16777215 @531",
                              "text 1068 248 \"False\" c0 h1 v1 @547",
                          }));
}

TEST_F(FormWidgetTest, GlowDrawsFourFaintCopiesThenTheTextAndLeavesBlack) {
    Rows({{"Enabled", 1}});
    SetEntry(0, 1);
    DrawSidebar();
    std::vector<std::vector<double>> copies;
    for (const match_test::HudPrim& p : prims)
        if (p.name == "draw_text" && p.text == "True")
            copies.push_back(
                {p.args[0], p.args[1], static_cast<double>(p.Alpha()), static_cast<double>(p.Rgb())});
    EXPECT_EQ(copies, (std::vector<std::vector<double>>{{1066, 150, 51, 0},
                                                        {1070, 150, 51, 0},
                                                        {1066, 154, 51, 0},
                                                        {1070, 154, 51, 0},
                                                        {1068, 152, 255, 0}}));
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u);
    EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
}

TEST_F(FormWidgetTest, RowsFollowTheViewAndTheScrollPosition) {
    PlaceView(512, 256);
    Rows({{"a", 30}, {"b", 30}, {"c", 30}, {"d", 30}, {"e", 30}, {"Enabled", 1}});
    Set(iv::rule_start_a, 3);
    DrawSidebar();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"d\" c16777215 h0 v1 @505",
                              "text 656 184 \"e\" c16777215 h0 v1 @505",
                              "text 656 216 \"Enabled\" c16777215 h0 v1 @505",
                              "rect 936 202 1200 230 fill c16777215 @529",
                              "sprite spr_binary 0 920 216 c16777215 @531",
                              "text 1068 216 \"False\" c0 h1 v1 @547",
                          }));
    const match_test::HudPrim* box = Named("draw_rectangle").front();
    EXPECT_EQ(box->args, (std::vector<double>{1448, 458, 1712, 486, 0}));
    EXPECT_EQ(prims.back().args[0], 1580);
    EXPECT_EQ(prims.back().args[1], 472);
}

// The flag's statements carry their lines; a read outside entry and a text scroll position are
// reported at the statement that makes them.
TEST_F(FormWidgetTest, FlagStatementsRunOnTheirLines) {
    Watch({"draw_set_colour"});
    Rows({{"Enabled", 1}, {"Invert", 1}});
    SetEntry(0, 1);
    DrawSidebar();
    const forms::LoopLines& l = forms::kSidebarForm.lines;
    EXPECT_EQ(EventLines("draw_set_colour"),
              (std::vector<int32_t>{l.colour, l.label, 527, 541, l.label, 527, 547}));
    EXPECT_EQ(EventLines("draw_rectangle"), (std::vector<int32_t>{529, 529}));
    EXPECT_EQ(EventLines("draw_sprite"), (std::vector<int32_t>{531, 531}));
}

TEST_F(FormWidgetTest, ReportsKeepTheRuntimeMessageAtTheStatementsLine) {
    const ErrorHandlers kept = Error_GetHandlers();
    Reports().clear();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    Rows({{"Enabled", 1}});
    Set(iv::active_tab_int, 300);  // beyond every row of entry
    DrawSidebar();
    Set(iv::active_tab_int, 1);
    Set(iv::rule_start_a, "3");
    const size_t first = Reports().size();
    DrawSidebar();
    Error_SetHandlers(kept);
    ASSERT_GT(Reports().size(), first);
    const std::string& read = Reports().front();
    EXPECT_EQ(read.rfind("second index out of bounds request 0,300 ", 0), 0u) << read;
    EXPECT_EQ(read.substr(read.size() - 4), "@531") << read;
    EXPECT_EQ(Reports()[first],
              "unable to add a number to string @" + std::to_string(forms::kSidebarForm.lines.window));
}

// A form that does not scroll, with the string form's two widgets: a name without a marker and the
// text box that grows with its wrapped text.
TEST_F(FormWidgetTest, FixedFormsIgnoreTheScrollAndTheTextBoxGrowsWithItsText) {
    static constexpr forms::CaseSpec kCases[] = {
        {.code = 5, .widget = forms::Widget::Name, .waitsForTab = true, .line = 100},
        {.code = 48,
         .widget = forms::Widget::MultiLine,
         .marker = spr::spr_reference,
         .waitsForTab = true,
         .line = 120},
    };
    const forms::FormSpec form = {.kind = forms::kString,
                                  .labels = iv::r_warhead_string,
                                  .types = iv::r_warhead_type,
                                  .cases = kCases,
                                  .scrolls = false,
                                  .lines = {.label = 90}};
    SetEntry(0, "Blurb");
    SetEntry(1, "Enter String Here");
    Set(iv::rule_start_a, 5);      // not read
    Call(fn::draw_set_font, {8});  // a font whose line has a height
    DrawSidebar(form);
    const double height = Call(fn::string_height_ext, {"Enter String Here", 16, 256}).Real();
    ASSERT_GT(height, 0);
    const double grown = std::max(0.0, height - 18);  // the growth beyond the one-line box
    EXPECT_EQ(Real(ruled, iv::test_height), grown);
    const std::string bottom = std::to_string(static_cast<int>(198 + grown));
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @90",
                              "rect 936 138 1200 166 fill c16777215 @102",
                              "text 1068 152 \"Blurb\" c0 h1 v1 @107",
                              "text 656 184 \"String\" c16777215 h0 v1 @90",
                              "rect 936 170 1200 " + bottom + " fill c16777215 @133",
                              "sprite spr_reference 0 920 184 c16777215 @135",
                              "textext 1068 176 s16 w256 \"Enter String Here\" c0 h1 v0 @138",
                          }));

    SetEntry(1, "");
    DrawSidebar(form);
    EXPECT_EQ(Real(ruled, iv::test_height), 0);
    EXPECT_EQ(Named("draw_rectangle").back()->args[3], 198);
}

TEST(FormSpecTest, CasesEndOnTheirLastStatement) {
    struct Ends {
        int32_t code, first, end;
    };
    // The first and last lines of the sidebar form's cases where they are known.
    for (const Ends& e : {Ends{1, 527, 555}, Ends{2, 559, 572}, Ends{4, 592, 633}, Ends{7, 695, 730},
                          Ends{8, 734, 743}, Ends{9, 747, 760}, Ends{12, 798, 810}, Ends{13, 814, 827},
                          Ends{14, 831, 843}, Ends{15, 847, 859}, Ends{17, 879, 891}, Ends{20, 928, 940},
                          Ends{44, 983, 1018}, Ends{45, 1022, 1249}, Ends{46, 1253, 1366}}) {
        const forms::CaseSpec* c = forms::FindCase(forms::kSidebarForm, e.code);
        ASSERT_NE(c, nullptr) << e.code;
        EXPECT_EQ(c->line, e.first) << e.code;
        EXPECT_FALSE(c->derived) << e.code;
        EXPECT_EQ(forms::CaseEnd(*c), e.end) << e.code;
    }
    // Each case starts four lines after the one before it ends (one spare line before 11).
    const auto cases = forms::kSidebarForm.cases;
    for (size_t k = 1; k < cases.size(); ++k) {
        const int32_t gap = cases[k].line - forms::CaseEnd(cases[k - 1]);
        EXPECT_EQ(gap, cases[k].code == 11 ? 5 : 4) << cases[k].code;
    }
}

}  // namespace
}  // namespace rules_test
