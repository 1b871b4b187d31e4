// The weapon form: its choice tables and the weapon copy's own widgets on rows of the test's own,
// the preamble by the shading parity, trace lines, and the 55 rows user event 0 fills inside the
// whole draw event with a reviewed dump and picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/forms/Forms_Dispatch.h"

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

    // Values that name nothing still draw the box and the marker; a switch's frame is its value,
    // which the two-frame sprite wraps (2 shows frame 0).
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const std::vector<ValueCase> more = {
        {1, 2, ""},
        {1, 0, "False"},
        {1, 0.9, "False"},
        {1, 1, "True"},
        {23, 7, ""},
        {23, nan, ""},
        {23, inf, ""},
        {23, -inf, ""},
        {23, -1.5, ""},
        {30, nan, ""},
        {47, -1, ""},
        {50, inf, ""},
        {31, nan, ""},
        {31, -1, ""},
        {51, -1, ""},
        {1, -0.7, "False"},
        {1, 1.9, "True"},
        {1, -1, ""},
        {29, 6, ""},
        {23, 2.9, "Laser"},
        {29, 2.9, "Fireball"},
        {30, 2.9, "Bullet Spark"},
        {31, -0.5, "0 - 180"},
        {32, 1, "Tank Shell Firing 1"},
        {32, -0.5, "None"},
        {50, -0.5, "None"},
        {6, 5, ""},
    };
    EXPECT_EQ(Run(more), Expected(more));
    EXPECT_EQ(FormDump("rect").size(), more.size());
    EXPECT_EQ(FormDump("sprite").size(), more.size());
    EXPECT_EQ(FormDump("sprite").front(), "sprite spr_binary 2 920 152 c16777215 @2262");
    EXPECT_EQ(Call(fn::sprite_get_number, {spr::spr_binary}).Real(), 2);

    // A text counts by the number it begins with; a position beyond 32 bits names nothing.
    const std::vector<ValueCase> texts = {
        {4, "3", "Vehicle/Navi"},
        {6, "3", "Steel"},
        {7, "3", "Unbound"},
        {29, "3", "Fireball + Shockwave"},
        {30, "3", "Plasma Splat"},
        {50, "3", "Small Flash"},
        {4, "", "Main Structure"},
        {30, "x", "None"},
        {30, Value(), "None"},
        {4, 1e10, ""},
        {23, 1e10, ""},
        {32, 1e10, ""},
        {1, "1", "True"},
        {31, 0.999999, "0 - 180"},
        {31, "2", "180 - 270"},
        {23, 4294967298.0, ""},
        {30, -2147483648.0, ""},
        {32, "5", "Cannon 1"},
        {23, "3", "Smoke Trail"},
        {6, 1.9, "Wood"},
        {7, 1.9, "Water"},
        {51, 1.9, "Large Missile SFX"},
        {47, 1.9, "Explosion 1"},
    };
    EXPECT_EQ(Run(texts), Expected(texts));
}

// References name the entry at value - 1 ("undefined" outside the list); art rows show "Art: Unset"
// for a value within the epsilon of 0 (a text is read by the number it begins with), the stored value
// above it, and nothing below it.
TEST_F(WeaponRowsTest, ReferenceAndArtRowsReadTheirValues) {
    Names(iv::l_particles, {"Spark", "Smoke"});
    Names(iv::l_projectiles, {"Patrol", "Ammo"});
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const std::vector<ValueCase> cases = {
        {13, -1, "undefined"},
        {13, 2, "Smoke"},
        {13, 3, "undefined"},
        {19, 2.7, "Ammo"},
        {19, 1.5, "Patrol"},
        {19, 1e-11, ""},
        {19, nan, "Patrol"},
        {19, inf, "Patrol"},
        {15, "", "Art: Unset"},
        {16, "abc", "Art: Unset"},
        {17, "7", "Art: 7"},
        {18, "7.5", "Art: 7.5"},
        {17, Value(), "Art: Unset"},
        {17, 1e-9, "Art: 0.00"},
        {18, 1e-10, "Art: Unset"},
        {16, -1e-11, "Art: Unset"},
        {17, -3, ""},
        {17, nan, ""},
        {18, 2.5, "Art: 2.50"},
        {15, 3, "Art: 3"},
        {3, 0, "Icon: Unset"},
        {12, 4, "Aura: 4"},
        {3, 2e-10, "Icon: 0.00"},
        {3, "3x", "Icon: 3x"},
        {14, 5e-11, "Sound: Unset"},
        {19, -2, "undefined"},
        {19, 1.9, "Patrol"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    EXPECT_EQ(FormDump("rect").size(), cases.size());
    EXPECT_EQ(FormDump("sprite").size(), cases.size());

    // Only the code chooses the list.
    Names(iv::l_units, {"Tank", "Jeep"});
    Names(iv::l_weapons, {"Rifle", "Cannon"});
    Names(iv::l_warheads, {"Intro"});
    const std::vector<ValueCase> lists = {
        {9, 2, "Cannon"},    {2, 2, "Jeep"}, {10, 1, "Intro"}, {10, 2, "undefined"},
        {2, 3, "undefined"}, {9, 1e-11, ""}, {2, 0.5, "Tank"}, {9, -1, "undefined"},
    };
    EXPECT_EQ(Run(lists), Expected(lists));
}

// An art row of code 18 draws what one of code 17 draws, statement for statement, its case 16 lines
// on.
TEST_F(WeaponRowsTest, ArtCode18DrawsAsCode17) {
    auto shifted = [](Dump dump, int32_t by) {
        for (std::string& line : dump) {
            const size_t at = line.rfind('@');
            const int32_t n = std::stoi(line.substr(at + 1));
            if (n >= 2618) line = line.substr(0, at + 1) + std::to_string(n - by);  // the loop's lines stay
        }
        return dump;
    };
    for (const Value& v : {Value(0), Value(5), Value(2.5), Value("7.5"), Value(-3), Value()}) {
        SetEntry(0, v);
        WeaponRows({{"Art", 17}});
        DrawSidebar(forms::kWeaponForm);
        const Dump art17 = FormDump();
        WeaponRows({{"Art", 18}});
        DrawSidebar(forms::kWeaponForm);
        EXPECT_EQ(shifted(FormDump(), 16), art17);
    }
}

// Row i sits on window slot k = i - rule_start_a: its label, box, marker and text all move together,
// the box from 138 + 32k to 166 + 32k and the rest on 152 + 32k.
TEST_F(WeaponRowsTest, RowsSitOnTheirWindowSlot) {
    std::vector<Value> labels, types;
    for (int32_t row = 0; row < 55; ++row) {
        labels.emplace_back(("r" + std::to_string(row)).c_str());
        types.emplace_back(17);
    }
    FillList(iv::r_weapon_string, labels);
    FillList(iv::r_weapon_type, types);
    struct Case {
        double start;
        int32_t row, top, bottom, middle;
    };
    for (const Case& c :
         {Case{1, 3, 202, 230, 216}, Case{5, 7, 202, 230, 216}, Case{2, 3, 170, 198, 184},
          Case{3, 10, 362, 390, 376}, Case{5, 19, 586, 614, 600}, Case{28, 54, 970, 998, 984}}) {
        Set(iv::rule_start_a, c.start);
        SetEntry(c.row, 5);
        DrawSidebar(forms::kWeaponForm);
        const std::string top = " " + std::to_string(c.top) + " ", mid = " " + std::to_string(c.middle) + " ";
        Dump slot;
        for (const std::string& line : FormDump())
            if (line.find(top) != std::string::npos || line.find(mid) != std::string::npos)
                slot.push_back(line);
        const std::string label = "r" + std::to_string(c.row);
        EXPECT_EQ(slot,
                  (Dump{
                      "text 656 " + std::to_string(c.middle) + " \"" + label + "\" c16777215 h0 v1 @2236",
                      "rect 936 " + std::to_string(c.top) + " 1200 " + std::to_string(c.bottom) +
                          " fill c16777215 @2604",
                      "sprite spr_reference 0 920 " + std::to_string(c.middle) + " c16777215 @2606",
                      "text 1068 " + std::to_string(c.middle) + " \"Art: 5\" c0 h1 v1 @2612",
                  }))
            << c.start;
        SetEntry(c.row, 0);
    }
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
    WeaponRows({{"", 22}, {"Basic", 20}, {"", 21}, {"Trail", 23}});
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
                              "text 656 248 \"Trail\" c16777215 h0 v1 @2236",
                              "rect 936 234 1200 262 fill c16777215 @2691",
                              "sprite spr_reference 0 920 248 c16777215 @2693",
                              "text 1068 248 \"None\" c0 h1 v1 @2700",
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
                           const int32_t line = DrawEventLine();
                           ReportLines().push_back(line);
                       },
                       [](int) {}, nullptr});
    Set(iv::active_tab_int, 300);  // beyond every column of entry
    // The statement that reads the value: a flag's marker, a number's text, the others' first test.
    const std::pair<double, int32_t> reads[] = {{1, 2262},  {30, 2791}, {0, 2252},  {5, 2367},  {2, 2296},
                                                {3, 2313},  {23, 2695}, {29, 2752}, {31, 2848}, {32, 2881},
                                                {47, 2968}, {50, 3007}, {51, 3046}, {15, 2576}, {19, 2640}};
    for (const auto& [code, line] : reads) {
        WeaponRows({{"row", code}});
        ReportLines().clear();
        DrawSidebar(forms::kWeaponForm);
        const forms::CaseSpec* c = forms::FindCase(forms::kWeaponForm, static_cast<int32_t>(code));
        ASSERT_NE(c, nullptr);
        ASSERT_FALSE(ReportLines().empty()) << code;
        EXPECT_EQ(ReportLines().front(), line) << code;
        EXPECT_LE(ReportLines().front(), forms::CaseEnd(*c)) << code;
    }
    // A reference held as a text that reads as a number passes the test for 0, then its subtraction
    // of 1 fails at the text's statement.
    Set(iv::active_tab_int, 1);
    WeaponRows({{"row", 9}});
    SetEntry(0, "2");
    ReportLines().clear();
    DrawSidebar(forms::kWeaponForm);
    ASSERT_FALSE(ReportLines().empty());
    EXPECT_EQ(ReportLines().front(), 2479);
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

// The draw state the weapon form leaves, caught as the form returns inside the whole event.
struct LeftState {
    float alpha = -1;
    uint32_t colour = 1;
};
LeftState g_left;
void DrawWeaponAndKeepState(Scope& s, const forms::FormSpec& data, forms::DrawLocals& locals) {
    forms::DrawForm(s, data, locals);
    g_left = {GR_Draw_GetAlpha(), GR_Draw_GetColour() & 0xFFFFFFu};
}

// A window past the last row draws no row; the 27 label cells leave the parity at 1, so the form
// leaves black at 0.25 for the sections after it.
TEST_F(WeaponFormTest, WindowPastTheLastRowLeavesBlackAtAQuarter) {
    const forms::FormSlot kept =
        forms::ReplaceForm(forms::kWeapon, {&forms::kWeaponForm, DrawWeaponAndKeepState});
    for (double start : {55.0, 60.0}) {
        Set(iv::rule_start_a, start);
        g_left = {};
        DrawRules();
        EXPECT_TRUE(Labels().empty()) << start;
        EXPECT_EQ(g_left.alpha, match_test::Kept(0.25)) << start;
        EXPECT_EQ(g_left.colour, 0u) << start;
    }
    forms::ReplaceForm(forms::kWeapon, kept);
}

// The 55 real rows at several scroll positions: each row's band, box, marker, title and text on its
// window slot, as a new weapon shows them.
TEST_F(WeaponFormTest, RealRowsStandOnTheirWindowSlots) {
    struct Case {
        double start;
        std::vector<const char*> lines;  // each the start of a dump line
    };
    const Case cases[] = {
        {0,
         {"rect 648 168 904 200 fill c0", "rect 648 200 904 232 fill c0", "text 680 224 \"Basic\" c16777215",
          "line 664 248 1200 248", "rect 936 682 1200 710 fill", "text 1068 696 \"None\"",
          "rect 936 714 1200 742 fill", "rect 936 746 1200 774 fill", "text 1068 760 \"None\"",
          "text 1068 984 \"0 - 180\""}},
        {2, {"rect 648 296 904 328 fill c0", "text 680 320 \"Armour\" c16777215", "line 664 344 1200 344"}},
        {3,
         {"rect 936 362 1200 390 fill", "sprite spr_int_mod 0 920 376", "rect 648 264 904 296 fill c0",
          "text 680 288 \"Armour\"", "rect 936 906 1200 934 fill", "sprite spr_binary 0 920 920",
          "text 1068 920 \"False\""}},
        {4, {"rect 936 330 1200 358 fill", "sprite spr_int_mod 0 920 344"}},
        {5,
         {"rect 936 522 1200 550 fill", "rect 936 586 1200 614 fill", "rect 936 842 1200 870 fill",
          "sprite spr_binary 0 920 856", "text 1068 856 \"False\""}},
        {6, {"rect 936 970 1200 998 fill", "text 1068 984 \"None\"", "rect 936 778 1200 806 fill"}},
        {10, {"rect 936 842 1200 870 fill", "sprite spr_reference 0 920 856", "text 1068 856 \"None\""}},
        {20,
         {"rect 936 298 1200 326 fill c16777215 @2247", "sprite spr_int_mod 0 920 312 c16777215 @2249",
          "text 1068 312 \"0\" c0 h1 v1 @2252"}},  // row 25, "Arc Height"
        {20, {"rect 936 330 1200 358 fill", "sprite spr_reference 0 920 344", "text 1068 344 \"0 - 180\""}},
        {10, {"rect 648 296 904 328 fill c0", "text 680 320 \"FX\" c16777215"}},
    };
    for (const Case& c : cases) {
        Set(iv::rule_start_a, c.start);
        DrawRules();
        const Dump all = FormDump();
        for (const char* want : c.lines) {
            const bool found = std::any_of(all.begin(), all.end(),
                                           [&](const std::string& line) { return line.rfind(want, 0) == 0; });
            EXPECT_TRUE(found) << "rule_start_a " << c.start << ": " << want;
        }
    }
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

// With no definition held (hold_uid -1) the drag label is not drawn, whatever the other hold
// variables and the pointer say: the whole event draws as with nothing ever held.
TEST_F(WeaponFormTest, NothingHeldDrawsNoDragLabel) {
    Pointer(700, 600);
    DrawRules();
    const Dump idle = FormDump();
    struct Case {
        Value text, x, y;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
         {Case{"Jeep", 0, 0}, Case{"", 700, 600}, Case{7, nan, nan}, Case{"Tank", -5000, 9000}}) {
        Set(iv::hold_uid, -1);
        Set(iv::hold_string, c.text);
        Set(iv::hold_x, c.x);
        Set(iv::hold_y, c.y);
        DrawRules();
        EXPECT_EQ(FormDump(), idle) << c.text.Real();
    }
}

TEST_F(WeaponFormTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormWeapon_golden.dump");
}

TEST_F(WeaponFormTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormWeapon_golden.png");
}

// Code 0 is the first name of every choice: "None" but for the arc type's "0 - 180". Texts count by
// their leading number, halves and fractions toward zero, and a value past 32 bits names nothing.
TEST_F(WeaponRowsTest, CodeZeroAndTextsNameTheirChoice) {
    const std::vector<ValueCase> cases = {
        {29, 0, "None"},
        {30, 0, "None"},
        {32, 0, "None"},
        {47, 0, "None"},
        {50, 0, "None"},
        {51, 0, "None"},
        {31, 0, "0 - 180"},
        {23, 0, "None"},
        {31, "1", "90 - 180"},
        {31, "2 deg", "180 - 270"},
        {31, "deg", "0 - 180"},
        {31, 2.99, "180 - 270"},
        {31, 2147483648.0, ""},
        {31, 1.5, "90 - 180"},
        {23, "2", "Laser"},
        {23, 3.9, "Smoke Trail"},
        {29, 0.7, "None"},
        {30, 4, "Huge Explosion 1"},
        {32, "3", "Electric Zap 1"},
        {47, "2", "Explosion 2"},
        {50, "2", "Medium Flash"},
        {51, "3", ""},
        {32, 4, "Rocket Launch 1"},
        {47, 0.9, "None"},
        {50, 1.7, "Large Flash"},
        {51, 0.9, "None"},
        {51, Value(), "None"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

// The field table's "Bullet" flag scrolled to the top of the window: the marker's frame and the word
// both follow the value truncated toward zero; a frame past 1 wraps round the two frames.
TEST_F(WeaponRowsTest, BulletShowsTheFrameAndWordOfItsTruncatedValue) {
    constexpr int32_t kBullet = 27;
    struct Case {
        Value value;
        int32_t frame;
        const char* word;  // "" for none
    };
    const Case cases[] = {{1, 1, "True"}, {0, 0, "False"}, {1.9, 1, "True"}, {-0.5, 0, "False"},
                          {2, 0, ""},     {3, 1, ""},      {"1", 1, "True"}, {"x", 0, "False"}};
    ASSERT_EQ(Call(fn::sprite_get_number, {spr::spr_binary}).Real(), 2);
    Set(iv::rule_start_a, kBullet);
    for (const Case& c : cases) {
        SetEntry(kBullet, c.value);
        DrawSidebar(forms::kWeaponForm);
        Dump expected = {"text 656 152 \"Bullet\" c16777215 h0 v1 @2236",
                         "rect 936 138 1200 166 fill c16777215 @2260",
                         "sprite spr_binary " + std::to_string(c.frame) + " 920 152 c16777215 @2262"};
        if (*c.word)
            expected.push_back("text 1068 152 \"" + std::string(c.word) + "\" c0 h1 v1 @" +
                               (c.frame == 1 ? "2272" : "2278"));
        Dump slot;
        for (const std::string& line : FormDump())
            if (line.find(" 138 ") != std::string::npos || line.find(" 152 ") != std::string::npos)
                slot.push_back(ShownFrame(line));
        EXPECT_EQ(slot, expected) << c.value.Real();
    }
}

}  // namespace
}  // namespace rules_test
