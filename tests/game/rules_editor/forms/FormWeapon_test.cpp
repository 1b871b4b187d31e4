// The weapon form: its choice tables and the weapon copy's own widgets on rows of the test's own,
// the preamble by the shading parity, trace lines, and the 55 rows user event 0 fills inside the
// whole draw event with a reviewed dump and picture.
#include <gtest/gtest.h>

#include <map>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"

using namespace wq;

namespace rules_test {
namespace {

struct ValueCase {
    double type;
    Value value;
    const char* text;  // "" for none
};

// The weapon form drawn alone over rows of the test's own.
class WeaponRowsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        OpenTab(forms::kWeapon);
    }
    void WeaponRows(std::initializer_list<FormRow> rows) {
        std::vector<Value> labels, types;
        for (const FormRow& r : rows) {
            labels.emplace_back(r.label);
            types.emplace_back(r.type);
        }
        FillList(iv::r_weapon_string, labels);
        FillList(iv::r_weapon_type, types);
    }
    // One row per case (at most 27), each with its value; the black text each row drew.
    std::vector<std::string> Run(const std::vector<ValueCase>& cases) {
        std::vector<Value> labels, types;
        for (size_t i = 0; i < cases.size(); ++i) {
            labels.emplace_back("row");
            types.emplace_back(cases[i].type);
            SetEntry(static_cast<int32_t>(i), cases[i].value);
        }
        FillList(iv::r_weapon_string, labels);
        FillList(iv::r_weapon_type, types);
        DrawSidebar(forms::kWeaponForm);
        return TextsByRow(cases.size());
    }
    static std::vector<std::string> Expected(const std::vector<ValueCase>& cases) {
        std::vector<std::string> out;
        for (const ValueCase& c : cases)
            out.emplace_back(c.text);
        return out;
    }
    // The form alone with the shading parity at `toggle`; answers the parity it leaves.
    double DrawWithToggle(double toggle) {
        prims.clear();
        locals = {};
        locals.toggle = toggle;
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawForm(s, forms::kWeaponForm, locals);
        return locals.toggle;
    }
};

TEST_F(WeaponRowsTest, ChoicesNameTheTruncatedPosition) {
    const std::vector<ValueCase> cases = {
        {30, 6, "Small Explosion 1"},
        {30, 1, "Small Explosion"},
        {30, 7, ""},
        {32, 10, "Laser 2"},
        {32, 10.5, "Laser 2"},
        {32, 11, ""},
        {32, "9", "Electric Zap 2"},
        {31, 2, "180 - 270"},
        {31, 2.9, "180 - 270"},
        {31, 3, ""},
        {31, Value(), "0 - 180"},
        {50, 3, "Small Flash"},
        {50, 4, ""},
        {51, 1, "Large Missile SFX"},
        {51, 2, ""},
        {23, 6.9, "Nuclear Missile Trail"},
        {23, -0.5, "None"},
        {23, -1, ""},
        {29, 3.5, "Fireball + Shockwave"},
        {29, 4, ""},
        {47, 3.99, "Explosion 3"},
        {47, 4294967296.0, ""},
        {4, 0, "Main Structure"},
        {4, 3, "Vehicle/Navi"},
        {4, 4, ""},
        {6, 4.5, "Concrete"},
        {7, 2.2, "Ground & Water"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

// The shared codes in the weapon copy: references and pickers keep their sidebar behaviour, with the
// reference marker everywhere but on the numbers, the flags and the name, which has none.
TEST_F(WeaponRowsTest, SharedCodesDrawWithTheWeaponCopysMarkers) {
    Names(iv::l_units, {"Tank"});
    Names(iv::l_projectiles, {"Patrol"});
    const std::vector<ValueCase> cases = {
        {5, "Cannon", "Cannon"},
        {0, 150, "150"},
        {8, -3, "-3"},
        {1, 1, "True"},
        {2, 1, "Tank"},
        {19, 0.5, "Patrol"},
        {3, 0, "Icon: Unset"},
        {11, 7, "Turret: 7"},
        {14, 2.5, "Sound: 2.50"},
        {18, -1, ""},
        {9, 0, ""},
        {31, 0, "0 - 180"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    EXPECT_EQ(FormDump("sprite"), (Dump{
                                      "sprite spr_int_mod 0 920 184 c16777215 @2249",
                                      "sprite spr_int_mod 0 920 216 c16777215 @2461",
                                      "sprite spr_binary 1 920 248 c16777215 @2262",
                                      "sprite spr_reference 0 920 280 c16777215 @2294",
                                      "sprite spr_reference 0 920 312 c16777215 @2638",
                                      "sprite spr_reference 0 920 344 c16777215 @2311",
                                      "sprite spr_reference 0 920 376 c16777215 @2509",
                                      "sprite spr_reference 0 920 408 c16777215 @2558",
                                      "sprite spr_reference 0 920 440 c16777215 @2622",
                                      "sprite spr_reference 0 920 472 c16777215 @2474",
                                      "sprite spr_reference 0 920 504 c16777215 @2846",
                                  }));
}

TEST_F(WeaponRowsTest, UnknownCodesShowTheLabelOnlyAndCodesAreTruncated) {
    WeaponRows({{"a", 24}, {"b", 48}, {"c", 52}, {"d", -1}, {"e", 33}, {"Bullet", 1.7}, {"f", -0.5}});
    SetEntry(5, 1);
    SetEntry(6, 4);
    DrawSidebar(forms::kWeaponForm);
    EXPECT_EQ(Texts(), (Dump{"True", "4"}));
    EXPECT_EQ(FormDump("rect").size(), 2u);

    // A row past the end of the type list reads an undefined code: a number row.
    FillList(iv::r_weapon_string, {"Damage", "Speed"});
    FillList(iv::r_weapon_type, {22});
    SetEntry(1, 7);
    DrawSidebar(forms::kWeaponForm);
    EXPECT_EQ(Texts(), (Dump{"7"}));
    EXPECT_EQ(FormDump("sprite"), (Dump{"sprite spr_int_mod 0 920 184 c16777215 @2249"}));
}

TEST_F(WeaponRowsTest, StructureRowsCoverTheLabelCellAndTheRuleStartsAt664) {
    WeaponRows({{"", 22}, {"Basic", 20}, {"", 21}});
    DrawSidebar(forms::kWeaponForm);
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"\" c16777215 h0 v1 @2236",
                              "rect 648 136 904 168 fill c0 @2681",
                              "text 656 184 \"Basic\" c16777215 h0 v1 @2236",
                              "rect 648 168 904 200 fill c0 @2653",
                              "text 680 192 \"Basic\" c16777215 h0 v1 @2659",
                              "text 656 216 \"\" c16777215 h0 v1 @2236",
                              "rect 648 200 904 232 fill c0 @2669",
                              "line 664 216 1200 216 c16777215 @2673",
                          }));
}

// Black, then alpha 0.5 while the parity is 0 and 0.25 while it is 1, each tested with the epsilon;
// a parity that is neither sets no alpha. The parity flips either way.
TEST_F(WeaponRowsTest, PreambleAlphaFollowsTheShadingParity) {
    WeaponRows({{"a", 30}});
    Set(iv::rule_start_a, 5);  // no row in the window: the preamble's state stays
    struct Case {
        double toggle, alpha, left;
    };
    for (const Case& c : {Case{0, 0.5, 1}, Case{1, 0.25, 0}, Case{1 + 1e-11, 0.25, 0}, Case{0.4, 0.75, 1}}) {
        Call(fn::draw_set_alpha, {0.75});
        Call(fn::draw_set_colour, {255});
        EXPECT_EQ(DrawWithToggle(c.toggle), c.left) << c.toggle;
        EXPECT_EQ(GR_Draw_GetAlpha(), match_test::Kept(c.alpha)) << c.toggle;
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u) << c.toggle;
    }
    FillList(iv::r_weapon_string, {});  // an empty form sets nothing and keeps the parity
    Call(fn::draw_set_alpha, {0.75});
    Call(fn::draw_set_colour, {255});
    EXPECT_EQ(DrawWithToggle(1), 1);
    EXPECT_EQ(GR_Draw_GetAlpha(), match_test::Kept(0.75));
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
}

// Each fatal report with the draw event's line when it was raised.
std::vector<int32_t>& ReportLines() {
    static std::vector<int32_t> lines;
    return lines;
}

// A read outside entry is reported within the case of the row that made it: the case's first
// statement carries the measured line and the rest follow it.
TEST_F(WeaponRowsTest, ReadsAreReportedWithinTheirCasesLines) {
    const ErrorHandlers kept = Error_GetHandlers();
    Error_SetHandlers({[](const char*, bool) {
                           int32_t line = -1;
                           for (const TraceFrame* f = TraceFrameHead; f; f = f->previous)
                               if (f->name && std::string(f->name) == "wql_Object_obj_ruled_Draw_0")
                                   line = f->line;
                           ReportLines().push_back(line);
                       },
                       [](int) {}, nullptr});
    Set(iv::active_tab_int, 300);  // beyond every column of entry
    for (double code : {1, 30, 0, 5, 2, 3, 23, 29, 31, 32, 47, 50, 51}) {
        WeaponRows({{"row", code}});
        ReportLines().clear();
        DrawSidebar(forms::kWeaponForm);
        const forms::CaseSpec* c = forms::FindCase(forms::kWeaponForm, static_cast<int32_t>(code));
        ASSERT_NE(c, nullptr);
        ASSERT_FALSE(ReportLines().empty()) << code;
        EXPECT_GT(ReportLines().front(), c->line) << code;
        EXPECT_LE(ReportLines().front(), forms::CaseEnd(*c)) << code;
    }
    Error_SetHandlers(kept);
    EXPECT_EQ(forms::FindCase(forms::kWeaponForm, 1)->line, 2258);
    EXPECT_EQ(forms::FindCase(forms::kWeaponForm, 30)->line, 2785);
}

// Each name's statement has its own line; the arc type and the looping sound test from the last
// name down, so their first name comes last.
TEST_F(WeaponRowsTest, ChoiceNamesRunOnTheirOwnLines) {
    WeaponRows({{"a", 31}, {"b", 31}, {"c", 31}, {"d", 51}, {"e", 51}, {"f", 30}, {"g", 30}});
    for (int32_t row : {0, 1, 2})
        SetEntry(row, row);
    SetEntry(4, 1);
    SetEntry(6, 6);
    DrawSidebar(forms::kWeaponForm);
    Dump lines;
    for (const std::string& line : FormDump("text"))
        if (line.rfind("text 1068", 0) == 0) lines.push_back(line.substr(line.rfind('@')));
    EXPECT_EQ(lines, (Dump{"@2865", "@2859", "@2853", "@3057", "@3051", "@2796", "@2832"}));
}

// Every case ends before the next begins: a name table one entry too long, or a mistyped line,
// runs a case into its neighbour.
TEST(WeaponFormSpecTest, CasesFollowEachOtherWithoutOverlap) {
    const auto cases = forms::kWeaponForm.cases;
    ASSERT_EQ(cases.size(), 31u);
    EXPECT_EQ(cases.front().line, 2245);
    for (size_t k = 1; k < cases.size(); ++k) {
        EXPECT_LT(cases[k - 1].code, cases[k].code);
        EXPECT_LT(forms::CaseEnd(cases[k - 1]), cases[k].line) << cases[k].code;
    }
    EXPECT_LT(forms::CaseEnd(cases.back()), 3075);
    EXPECT_GT(forms::kWeaponForm.lines.dispatch, forms::kWeaponForm.lines.preamble);
    EXPECT_LT(forms::kWeaponForm.lines.dispatch, cases.front().line);
}

// The 55 rows of user event 0 in the whole draw event.
class WeaponFormTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kWeapon);
    }
    static bool Glow(const match_test::HudPrim& p) {
        return p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow";
    }
    // The labels drawn in the label column, top to bottom, with their y relative to the view.
    std::vector<std::pair<double, std::string>> Labels() const {
        std::vector<std::pair<double, std::string>> out;
        for (const match_test::HudPrim& p : prims)
            if (Glow(p) && p.args[0] - vx == 656) out.emplace_back(p.args[1] - vy, p.text);
        return out;
    }
    // The black value texts of every row, by row, from scroll positions that show them all.
    std::map<int32_t, std::string> ValueTexts() {
        std::map<int32_t, std::string> out;
        for (int32_t start : {0, 27, 28}) {
            Set(iv::rule_start_a, start);
            DrawRules();
            for (const match_test::HudPrim& p : prims)
                if (Glow(p) && p.Rgb() == 0 && p.args[0] - vx == 1068)
                    out[start + static_cast<int32_t>((p.args[1] - vy - 152) / 32)] = p.text;
        }
        return out;
    }
};

TEST_F(WeaponFormTest, NewDefinitionShowsItsDefaults) {
    std::map<int32_t, std::string> expected = {{0, "Def"}, {26, "0 - 180"}, {27, "False"}, {28, "False"}};
    for (int32_t row : {4, 5, 9, 10, 11, 12, 13, 20, 25, 37, 38, 39, 40, 44, 45, 49, 50})
        expected[row] = "0";
    for (int32_t row : {17, 18, 19, 21, 32, 33, 54})  // the choices from "Warhead" to "Looping SFX"
        expected[row] = "None";
    EXPECT_EQ(ValueTexts(), expected);
}

TEST_F(WeaponFormTest, WindowShowsTwentySevenRowsFromTheScrollPosition) {
    DrawRules();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), (std::pair<double, std::string>{152, "Name"}));
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Arc Type"}));

    Set(iv::rule_start_a, 28);
    DrawRules();
    labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), (std::pair<double, std::string>{152, "Guided"}));
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Looping SFX"}));
}

TEST_F(WeaponFormTest, ScrolledRowKeepsItsBoxMarkerAndTextTogether) {
    Set(iv::rule_start_a, 3);
    SetEntry(5, 12);  // "Speed"
    DrawRules();
    Dump row;
    for (const std::string& line : FormDump())
        if (line.find(" 202 ") != std::string::npos || line.find(" 216 ") != std::string::npos)
            row.push_back(line);
    EXPECT_EQ(row, (Dump{
                       "text 656 216 \"Speed\" c16777215 h0 v1 @2236",
                       "rect 936 202 1200 230 fill c16777215 @2247",
                       "sprite spr_int_mod 0 920 216 c16777215 @2249",
                       "text 1068 216 \"12\" c0 h1 v1 @2252",
                   }));
}

// The help list has 11 texts, entry i for row i: the help box after the form shows row 9's, and no
// help for the rows past the list.
TEST_F(WeaponFormTest, HelpOfTheRowUnderThePointerLiesOverTheForm) {
    Pointer(700, 152 + 32 * 9);
    DrawRules();
    const Dump all = FormDump();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(
        all.back().rfind("textext 1224 136 s16 w368 \"Does this weapon travel to its target instantly?\"", 0),
        0u)
        << all.back();
    Pointer(700, 152 + 32 * 17);  // "Warhead"
    DrawRules();
    EXPECT_EQ(FormDump("textext"), Dump{});
}

TEST_F(WeaponFormTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormWeapon_golden.dump");
}

TEST_F(WeaponFormTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormWeapon_golden.png");
}

}  // namespace
}  // namespace rules_test
