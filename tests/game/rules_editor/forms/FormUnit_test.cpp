// The unit definition form: a new definition over the field table user event 0 fills, its own
// choices, the scrolling window, the preamble, the statements' trace lines, injected rows for the
// codes no unit row carries, and a reviewed dump and picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"

using namespace wq;

namespace rules_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kLastStart = 126;  // 153 rows less the 27 of the window

// Row numbers of the unit form's field table.
constexpr int32_t kUnitArt = 3, kArmour = 8, kDeath1 = 10, kLocomotive = 17, kWeapon1 = 25, kWeapon2 = 26,
                  kTurretType = 48, kAuraType = 73, kVoice1 = 107, kIdleLoop = 122, kMoveLoop = 123,
                  kIdleParticle = 127, kDeploys = 147, kCameo = 152;

class UnitFormTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        OpenTab(forms::kUnit);
    }

    // The form alone, as the draw event runs it after the shading: 27 cells leave the stripe
    // toggle at 1.
    void DrawUnit(double toggle = 1) {
        prims.clear();
        locals = {};
        locals.toggle = toggle;
        draw_set_valign_direct(1);
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawForm(s, forms::kUnitForm, locals);
    }
    // The unit form's lists hold these rows instead of the field table's.
    void UnitRows(std::initializer_list<FormRow> rows) {
        std::vector<Value> labels, types;
        for (const FormRow& r : rows) {
            labels.emplace_back(r.label);
            types.emplace_back(r.type);
        }
        FillList(iv::r_unit_string, labels);
        FillList(iv::r_unit_type, types);
    }
    // The black value text of form row `row`, drawn with the window scrolled to show it.
    std::string TextOf(int32_t row) {
        const int32_t start = std::min(row, kLastStart);
        Set(iv::rule_start_a, start);
        DrawUnit();
        return TextsByRow(27)[static_cast<size_t>(row - start)];
    }
    // The black value texts of every row of the form that shows one, by row.
    std::map<int32_t, std::string> ValueTexts() {
        std::map<int32_t, std::string> out;
        for (int32_t start = 0; start <= kLastStart; start = std::min(start + 27, kLastStart)) {
            Set(iv::rule_start_a, start);
            DrawUnit();
            const std::vector<std::string> texts = TextsByRow(27);
            for (size_t k = 0; k < texts.size(); ++k)
                if (!texts[k].empty()) out[start + static_cast<int32_t>(k)] = texts[k];
            if (start == kLastStart) break;
        }
        return out;
    }
    // The labels drawn in the label column, top to bottom, with their y relative to the view.
    std::vector<std::pair<double, std::string>> Labels() const {
        std::vector<std::pair<double, std::string>> out;
        for (const match_test::HudPrim& p : prims)
            if (p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow" &&
                p.args[0] - vx == 656)
                out.emplace_back(p.args[1] - vy, p.text);
        return out;
    }
    // The names of the markers drawn, in order.
    std::vector<std::string> Markers() const {
        std::vector<std::string> out;
        for (const std::string& line : FormDump("sprite"))
            out.push_back(line.substr(7, line.find(' ', 7) - 7));
        return out;
    }
    static int32_t LineOf(int32_t code) { return forms::FindCase(forms::kUnitForm, code)->line; }
};

TEST_F(UnitFormTest, NewDefinitionShowsItsDefaults) {
    const std::map<int32_t, std::string> texts = ValueTexts();
    // What each widget of the field table shows for 0; references, pickers below 0 and structure
    // rows show nothing.
    const std::map<int32_t, std::string> byType = {
        {0, "0"},
        {1, "False"},
        {5, "Def"},
        {6, "None"},
        {7, "Ground"},
        {11, "Turret: Unset"},
        {14, "Sound: Unset"},
        {15, "Art: Unset"},
        {28, "None (Disappears)"},
        {40, "None"},
        {41, "None"},
        {52, "None"},
    };
    std::map<int32_t, std::string> expected;
    for (int32_t row = 0; row < forms::RowCount(forms::kUnit); ++row)
        if (auto t = byType.find(forms::Row(forms::kUnit, row)->type); t != byType.end())
            expected[row] = t->second;
    EXPECT_EQ(texts, expected);

    EXPECT_EQ(texts.at(kUnitArt), "Art: Unset");
    EXPECT_EQ(texts.at(kArmour), "None");
    for (int32_t row = kDeath1; row < kDeath1 + 4; ++row)
        EXPECT_EQ(texts.at(row), "None (Disappears)") << row;
    EXPECT_EQ(texts.at(kLocomotive), "Ground");
    EXPECT_EQ(texts.at(kTurretType), "Turret: Unset");
    EXPECT_EQ(texts.at(kAuraType), "None");
    for (int32_t row = kVoice1; row < kVoice1 + 15; ++row)
        EXPECT_EQ(texts.at(row), "Sound: Unset") << row;
    for (int32_t row : {kIdleLoop, kMoveLoop, kIdleParticle, kIdleParticle + 1, kIdleParticle + 2})
        EXPECT_EQ(texts.at(row), "None") << row;
    for (int32_t row : {kWeapon1, kWeapon2, kDeploys, kCameo})
        EXPECT_EQ(texts.count(row), 0u) << row;
    size_t zeros = 0, falses = 0;
    for (const auto& [row, text] : texts) {
        zeros += text == "0";
        falses += text == "False";
    }
    EXPECT_EQ(zeros, 37u);
    EXPECT_EQ(falses, 41u);
}

TEST_F(UnitFormTest, ChoicesAndPickersShowTheTruncatedValuesName) {
    struct Choice {
        int32_t row;
        Value value;
        const char* text;  // "" for none
    };
    const Choice cases[] = {
        {kDeath1, 14, "Huge Explosion"},
        {kDeath1 + 1, 15, ""},
        {kDeath1 + 2, -1, ""},
        {kDeath1 + 3, "13", "Medium Explosion"},
        {kAuraType, 8, "Modify Stealth"},
        {kAuraType, 9, ""},
        {kAuraType, 2.9, "Modify Speed"},
        {kIdleParticle, 9, "Helicopter Dust"},
        {kIdleParticle + 1, 10, ""},
        {kIdleParticle + 2, kNaN, ""},
        {kMoveLoop, 4, "Whispers"},
        {kIdleLoop, 5, ""},
        {kDeath1, -0.5, "None (Disappears)"},
        {kAuraType, -0.5, "None"},
        {kIdleParticle, -0.5, "None"},
        {kIdleLoop, -0.5, "None"},
        {kArmour, 4, "Concrete"},
        {kLocomotive, 3.6, "Unbound"},
        {kVoice1 + 3, 12, "Sound: 12"},
        {kUnitArt, 20, "Art: 20"},
        {kUnitArt, -1, ""},
        {kTurretType, 2.5, "Turret: 2.50"},
        {kDeath1, 2.7, "Vaporizes (Electric)"},
        {kDeath1 + 1, "6", "Explodes (Metal)"},
        {kDeath1 + 2, Value(), "None (Disappears)"},
        {kDeath1 + 3, 1e10, ""},
        {kAuraType, "3", "Modify ROF"},
        {kIdleParticle, "3", "Heavy Dust"},
        {kIdleLoop, "3", "Drone"},
        {kAuraType, 3.9, "Modify ROF"},
        {kAuraType, 2147483648.0, ""},
        {kIdleParticle + 1, 6.9, "Smoke"},
        {kMoveLoop, 2.7, "Helicopter"},
        {kIdleParticle + 2, "x", "None"},
        {kArmour, "2", "Flak"},
        {kLocomotive, "1", "Water"},
        {kLocomotive, -0.5, "Ground"},
    };
    for (const Choice& c : cases) {
        SetEntry(c.row, c.value);
        EXPECT_EQ(TextOf(c.row), c.text) << c.row << " " << c.value.Real();
    }
}

TEST_F(UnitFormTest, ReferencesShowTheNameAtValueMinusOne) {
    Names(iv::l_units, {"Tank", "Jeep"});
    Names(iv::l_weapons, {"Cannon", "Laser"});
    Names(iv::l_warheads, {"Blurb", "Face"});
    SetEntry(kWeapon1, 2);
    SetEntry(kWeapon2, 3);  // past the list
    SetEntry(kDeploys, 1);
    SetEntry(kCameo, 2);
    EXPECT_EQ(TextOf(kWeapon1), "Laser");
    EXPECT_EQ(TextOf(kWeapon2), "undefined");
    EXPECT_EQ(TextOf(kDeploys), "Tank");
    EXPECT_EQ(TextOf(kCameo), "Face");
    SetEntry(kCameo, 1e-11);  // within the epsilon of 0
    EXPECT_EQ(TextOf(kCameo), "");
}

TEST_F(UnitFormTest, WindowShowsTwentySevenRowsFromTheScrollPosition) {
    Set(iv::rule_start_a, 126);
    DrawUnit();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), (std::pair<double, std::string>{152, ""}));  // the rule under "Particles"
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Cameo"}));
    EXPECT_EQ(FormDump("line").front(), "line 648 152 1200 152 c16777215 @" + std::to_string(LineOf(21) + 6));

    Set(iv::rule_start_a, 5);
    DrawUnit();
    EXPECT_EQ(Labels()[5], (std::pair<double, std::string>{312, "Death Type 1"}));
    const Dump rects = FormDump("rect");
    EXPECT_NE(std::find(rects.begin(), rects.end(),
                        "rect 936 298 1200 326 fill c16777215 @" + std::to_string(LineOf(28) + 2)),
              rects.end());

    Set(iv::rule_start_a, 47);
    DrawUnit();
    labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Type of Aura Ability"}));
    EXPECT_EQ(FormDump("rect").back(),
              "rect 936 970 1200 998 fill c16777215 @" + std::to_string(LineOf(40) + 2));
    EXPECT_EQ(Texts().back(), "None");

    Set(iv::rule_start_a, 46);
    DrawUnit();
    labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Has Aura Ability"}));
}

// The codes no unit row carries, on rows of the test's own; markers by widget.
TEST_F(UnitFormTest, InjectedCodesDrawTheirWidgetsWithTheUnitFormsMarkers) {
    Names(iv::l_particles, {"Reds"});
    Names(iv::l_projectiles, {"Patrol"});
    struct Injected {
        double type;
        Value value;
        const char* text;
        const char* marker;  // "" for none
    };
    const Injected cases[] = {
        {3, 0, "Icon: Unset", "spr_reference"},
        {3, 7, "Icon: 7", "spr_reference"},
        {4, 0, "Main Structure", "spr_reference"},
        {4, 4.5, "Custom", "spr_reference"},
        {4, 5, "", "spr_reference"},
        {8, 2.5, "2.50", "spr_int_mod"},
        {12, 0, "Aura: Unset", "spr_reference"},
        {13, 1, "Reds", "spr_reference"},
        {16, 3, "Art: 3", "spr_reference"},
        {17, 0, "Art: Unset", "spr_reference"},
        {18, -1, "", "spr_reference"},
        {19, 1, "Patrol", "spr_reference"},
        {0, 7, "7", "spr_int_mod"},
        {5, "Jeep", "Jeep", ""},
        {2, 0, "", "spr_reference"},
        {1, 1, "True", "spr_binary"},
        {0.5, 3, "3", "spr_int_mod"},  // codes are truncated
        {-0.5, 4, "4", "spr_int_mod"},
        {30, 1, "", ""},  // no case: the label only
        {53, 1, "", ""},
        {-1, 1, "", ""},
        {2.7, -1, "undefined", "spr_reference"},  // a unit reference: position -2 of l_units
        {23, 1, "", ""},
        {4, "3", "Vehicle/Navi", "spr_reference"},
    };
    std::vector<Value> labels, types;
    std::vector<std::string> texts, markers;
    for (size_t k = 0; k < std::size(cases); ++k) {
        labels.emplace_back("row");
        types.emplace_back(cases[k].type);
        SetEntry(static_cast<int32_t>(k), cases[k].value);
        texts.emplace_back(cases[k].text);
        if (*cases[k].marker) markers.emplace_back(cases[k].marker);
    }
    labels.emplace_back("past the types");  // its code reads as undefined: a number field
    SetEntry(static_cast<int32_t>(std::size(cases)), 9);
    texts.emplace_back("9");
    markers.emplace_back("spr_int_mod");
    FillList(iv::r_unit_string, labels);
    FillList(iv::r_unit_type, types);
    DrawUnit();
    EXPECT_EQ(TextsByRow(labels.size()), texts);
    EXPECT_EQ(Markers(), markers);
}

TEST_F(UnitFormTest, PreambleSetsBlackAndTheStripeAlphaThenInvertsTheToggle) {
    Set(iv::rule_start_a, 200);  // no row in the window: the preamble's state stays
    struct Stripe {
        double toggle;
        double alpha;
        double after;
    };
    for (const Stripe& t :
         {Stripe{1, 0.25, 0}, Stripe{0, 0.5, 1}, Stripe{0.3, 0.7, 1}, Stripe{0.7, 0.7, 0}}) {
        Call(fn::draw_set_colour, {16777215});
        DrawSetAlpha(0.7);
        DrawUnit(t.toggle);
        EXPECT_TRUE(prims.empty());
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u) << t.toggle;
        EXPECT_EQ(GR_Draw_GetAlpha(), match_test::Kept(t.alpha)) << t.toggle;
        EXPECT_EQ(locals.toggle, t.after) << t.toggle;
        EXPECT_EQ(locals.row, 154) << t.toggle;  // one past the 153 rows: the outer loop's step
    }

    UnitRows({});  // nothing to draw: colour, alpha and toggle stay
    Call(fn::draw_set_colour, {255});
    DrawSetAlpha(0.7);
    DrawUnit(1);
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
    EXPECT_EQ(GR_Draw_GetAlpha(), match_test::Kept(0.7));
    EXPECT_EQ(locals.toggle, 1);
    EXPECT_EQ(locals.row, 0);
}

TEST_F(UnitFormTest, RowLoopStatementsRunOnTheirLines) {
    Watch({"ds_list_size", "ds_list_find_value", "draw_set_colour", "draw_set_alpha"});
    UnitRows({{"Hit Points", 0}});
    SetEntry(0, 250);
    DrawUnit();
    EXPECT_EQ(EventLines("ds_list_size"), (std::vector<int32_t>{1386, 1406, 1406}));
    EXPECT_EQ(EventLines("ds_list_find_value"), (std::vector<int32_t>{1415, 1421}));
    // The preamble's 0.25 (toggle 1), then the two glow texts' faint and full alphas.
    EXPECT_EQ(EventLines("draw_set_alpha"), (std::vector<int32_t>{1399, 1415, 1415, 1433, 1433}));
    EXPECT_EQ(EventLines("draw_set_colour"), (std::vector<int32_t>{1394, 1415, 1426, 1433}));
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Hit Points\" c16777215 h0 v1 @1415",
                              "rect 936 138 1200 166 fill c16777215 @1428",
                              "sprite spr_int_mod 0 920 152 c16777215 @1430",
                              "text 1068 152 \"250\" c0 h1 v1 @1433",
                          }));
}

TEST_F(UnitFormTest, FlagAndIconCaptionStatementsRunOnTheirLines) {
    Watch({"draw_set_colour"});
    UnitRows({{"Selectable", 1}, {"Can Move", 1}, {"Icon", 3}, {"Icon", 3}});
    SetEntry(0, 1);
    SetEntry(3, 5);
    DrawUnit();
    EXPECT_EQ(EventLines("draw_set_colour"), (std::vector<int32_t>{1394, 1415, 1439, 1453, 1415, 1439, 1459,
                                                                   1415, 1488, 1495, 1415, 1488, 1498}));
    EXPECT_EQ(EventLines("draw_rectangle"), (std::vector<int32_t>{1441, 1441, 1490, 1490}));
    EXPECT_EQ(EventLines("draw_sprite"), (std::vector<int32_t>{1443, 1443, 1492, 1492}));
    EXPECT_EQ(Texts(), (Dump{"True", "False", "Icon: Unset", "Icon: 5"}));
}

// The name row has no marker statement; the particle and looping sound choices keep their own
// spacing.
TEST_F(UnitFormTest, NameParticleAndLoopSoundStatementsRunOnTheirLines) {
    UnitRows({{"Name", 5}, {"Idle Particle", 41}, {"Move Loop SFX", 52}});
    SetEntry(1, 9);
    SetEntry(2, 4);
    DrawUnit();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @1415",
                              "rect 936 138 1200 166 fill c16777215 @1551",
                              "text 1068 152 \"Def\" c0 h1 v1 @1554",
                              "text 656 184 \"Idle Particle\" c16777215 h0 v1 @1415",
                              "rect 936 170 1200 198 fill c16777215 @2066",
                              "sprite spr_reference 0 920 184 c16777215 @2069",
                              "text 1068 184 \"Helicopter Dust\" c0 h1 v1 @2130",
                              "text 656 216 \"Move Loop SFX\" c16777215 h0 v1 @1415",
                              "rect 936 202 1200 230 fill c16777215 @2146",
                              "sprite spr_reference 0 920 216 c16777215 @2148",
                              "text 1068 216 \"Whispers\" c0 h1 v1 @2179",
                          }));
    UnitRows({{"Name", 5}});
    Set(iv::active_tab_int, -1);  // no tab: the box only
    DrawUnit();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @1415",
                              "rect 936 138 1200 166 fill c16777215 @1551",
                          }));
}

TEST_F(UnitFormTest, ReportsKeepTheRuntimeMessageAtTheStatementsLine) {
    const ErrorHandlers kept = Error_GetHandlers();
    Reports().clear();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    UnitRows({{"Selectable", 1}});
    Set(iv::active_tab_int, 300);  // beyond every row of entry
    DrawUnit();
    Set(iv::active_tab_int, 1);
    Set(iv::rule_start_a, "3");
    const size_t first = Reports().size();
    DrawUnit();
    Error_SetHandlers(kept);
    ASSERT_GT(first, 0u);
    ASSERT_GT(Reports().size(), first);
    const std::string& read = Reports().front();
    EXPECT_EQ(read.rfind("second index out of bounds request 0,300 ", 0), 0u) << read;
    EXPECT_EQ(read.substr(read.size() - 5), "@1443") << read;
    EXPECT_EQ(Reports()[first], "unable to add a number to string @1409");
}

// The sidebar form's unit and weapon property pickers: any code that truncates to 45 or 46, their
// statements on their lines, and a missing tab column reported at the read of the value.
class SidebarPickerTest : public FormTest {};

TEST_F(SidebarPickerTest, PropertyPickersRunOnTheirLines) {
    Rows({{"a", 30}, {"Unit Property", 45.5}, {"Weapon Property", 46.5}});
    SetEntry(2, 16);
    Set(iv::rule_start_a, 1);
    DrawSidebar();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Unit Property\" c16777215 h0 v1 @505",
                              "rect 936 138 1200 166 fill c16777215 @1024",
                              "sprite spr_int_mod 0 920 152 c16777215 @1026",
                              "text 1068 152 \"Unit Art\" c0 h1 v1 @1033",
                              "text 656 184 \"Weapon Property\" c16777215 h0 v1 @505",
                              "rect 936 170 1200 198 fill c16777215 @1255",
                              "sprite spr_int_mod 0 920 184 c16777215 @1257",
                              "text 1068 184 \"Sound ID\" c0 h1 v1 @1360",
                          }));
    EXPECT_EQ(forms::CaseEnd(*forms::FindCase(forms::kSidebarForm, 45)), 1249);
    EXPECT_EQ(forms::CaseEnd(*forms::FindCase(forms::kSidebarForm, 46)), 1366);

    const ErrorHandlers kept = Error_GetHandlers();
    Reports().clear();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    Set(iv::active_tab_int, 300);
    DrawSidebar();
    Error_SetHandlers(kept);
    std::vector<std::string> lines;
    for (const std::string& r : Reports())
        if (r.rfind("second index out of bounds", 0) == 0) lines.push_back(r.substr(r.rfind('@')));
    EXPECT_EQ(lines, (std::vector<std::string>{"@1028", "@1259"}));
}

TEST(UnitFormSpecTest, CasesEndOnTheirLastStatement) {
    struct Ends {
        int32_t code, first, end;
    };
    // The first and last lines of the unit form's cases where they are known.
    for (const Ends& e : {Ends{0, 1426, 1435}, Ends{1, 1439, 1467}, Ends{2, 1471, 1484}, Ends{3, 1488, 1500},
                          Ends{4, 1504, 1545}, Ends{5, 1549, 1556}, Ends{6, 1560, 1601}, Ends{7, 1605, 1640},
                          Ends{9, 1657, 1670}, Ends{10, 1675, 1688}, Ends{11, 1692, 1704},
                          Ends{41, 2062, 2136}, Ends{52, 2142, 2185}}) {
        const forms::CaseSpec* c = forms::FindCase(forms::kUnitForm, e.code);
        ASSERT_NE(c, nullptr) << e.code;
        EXPECT_EQ(c->line, e.first) << e.code;
        EXPECT_FALSE(c->derived) << e.code;
        EXPECT_EQ(forms::CaseEnd(*c), e.end) << e.code;
    }
    for (int32_t code : {14, 15})
        EXPECT_FALSE(forms::FindCase(forms::kUnitForm, code)->derived) << code;
    // Every other case's line is worked out; the cases follow each other four lines apart but where
    // the form's lines say otherwise, and the last ends before the statement after the rows.
    const auto cases = forms::kUnitForm.cases;
    const std::map<int32_t, int32_t> gaps = {{10, 5}, {40, 16}, {52, 6}};
    for (size_t k = 1; k < cases.size(); ++k) {
        const int32_t gap = cases[k].line - forms::CaseEnd(cases[k - 1]);
        EXPECT_EQ(gap, gaps.count(cases[k].code) ? gaps.at(cases[k].code) : 4) << cases[k].code;
    }
    std::vector<int32_t> derived;
    for (const forms::CaseSpec& c : cases)
        if (c.derived) derived.push_back(c.code);
    EXPECT_EQ(derived, (std::vector<int32_t>{8, 12, 13, 16, 17, 18, 19, 20, 21, 22, 28, 40}));
    EXPECT_LT(forms::CaseEnd(cases.back()), forms::kUnitForm.lines.end);
    EXPECT_EQ(forms::FormFor(forms::kUnit).data, &forms::kUnitForm);
}

// The whole draw event with a new unit definition open.
class UnitFormGoldenTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kUnit);
    }
};

TEST_F(UnitFormGoldenTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormUnit_golden.dump");
}

TEST_F(UnitFormGoldenTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormUnit_golden.png");
}

// A flag's word follows its value truncated toward zero: 1 "True", 0 "False", nothing otherwise. The
// marker is given the same truncated value as its frame (NaN and values past 32 bits give the lowest
// 32-bit number), which draw_sprite wraps or, below 0, replaces by the editor's own image_index.
TEST_F(UnitFormTest, FlagWordsFollowTheTruncatedValue) {
    struct Flag {
        Value value;
        const char* text;  // "" for none
        int32_t frame;
    };
    const Flag cases[] = {
        {1, "True", 1},
        {1.5, "True", 1},
        {1.9, "True", 1},
        {"1", "True", 1},
        {0, "False", 0},
        {0.5, "False", 0},
        {-0.5, "False", 0},
        {Value(), "False", 0},
        {"0", "False", 0},
        {"x", "False", 0},
        {0.99999999999, "False", 0},
        {2, "", 2},
        {-1, "", -1},
        {7, "", 7},
        {3, "", 3},
        {4294967296.0, "", std::numeric_limits<int32_t>::min()},
        {kNaN, "", std::numeric_limits<int32_t>::min()},
    };
    std::vector<Value> labels, types;
    std::vector<std::string> texts, frames;
    for (size_t k = 0; k < std::size(cases); ++k) {
        labels.emplace_back("Selectable");
        types.emplace_back(1);
        SetEntry(static_cast<int32_t>(k), cases[k].value);
        texts.emplace_back(cases[k].text);
        frames.push_back("sprite spr_binary " + std::to_string(cases[k].frame) + " 920 " +
                         std::to_string(152 + 32 * k));
    }
    FillList(iv::r_unit_string, labels);
    FillList(iv::r_unit_type, types);
    DrawUnit();
    EXPECT_EQ(TextsByRow(labels.size()), texts);
    std::vector<std::string> drawn;
    for (const std::string& line : FormDump("sprite"))
        drawn.push_back(line.substr(0, line.find(" c")));
    EXPECT_EQ(drawn, frames);
}

// The word of a flag is a glow text under its own statement: four black copies at alpha 0.2, two
// pixels off diagonally, then the word at alpha 1, each on the glow's line; the case ends at 1467.
TEST_F(UnitFormTest, FlagWordsAreGlowTextsOnTheirStatementsLines) {
    PlaceView(200, 100);
    UnitRows({{"Selectable", 1}, {"Can Move", 1}});
    SetEntry(0, 1);
    SetEntry(1, 0);
    DrawSetAlpha(0.5);
    DrawUnit();
    struct Pass {
        double x, y;
        uint32_t alpha;
        int32_t glowLine, eventLine;
        std::string text;
        bool operator==(const Pass&) const = default;
    };
    std::vector<Pass> passes;
    for (const match_test::HudPrim* p : Named("draw_text"))
        if (p->top.name == "wql_Script_draw_text_glow" && p->Rgb() == 0)
            passes.push_back(
                {p->args[0] - vx, p->args[1] - vy, p->Alpha(), p->top.line, p->next.line, p->text});
    struct Word {
        double y;
        int32_t line;
        const char* text;
    };
    std::vector<Pass> expected;
    for (const Word& w : {Word{152, 1453, "True"}, Word{184, 1459, "False"}}) {
        expected.push_back({1066, w.y - 2, 51, 8, w.line, w.text});
        expected.push_back({1070, w.y - 2, 51, 9, w.line, w.text});
        expected.push_back({1066, w.y + 2, 51, 10, w.line, w.text});
        expected.push_back({1070, w.y + 2, 51, 11, w.line, w.text});
        expected.push_back({1068, w.y, 255, 15, w.line, w.text});
    }
    EXPECT_EQ(passes, expected);
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u);
    EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
    const forms::CaseSpec* flag = forms::FindCase(forms::kUnitForm, 1);
    EXPECT_EQ(flag->line, 1439);
    EXPECT_EQ(forms::CaseEnd(*flag), 1467);
}

// Which rows the window shows for a scroll position: 27 from rule_start_a, fewer near the end, none
// at or past the row count, and a window starting above row 0 leaves its first slots empty.
TEST_F(UnitFormTest, WindowAtOrPastTheRowCountDrawsNoRow) {
    struct Window {
        double start;
        size_t rows;
        double firstY;
        int32_t firstRow;
    };
    for (const Window& w :
         {Window{0, 27, 152, 0}, Window{126, 27, 152, 126}, Window{140, 13, 152, 140},
          Window{152, 1, 152, 152}, Window{153, 0, 0, 0}, Window{160, 0, 0, 0}, Window{-3, 24, 248, 0}}) {
        Set(iv::rule_start_a, w.start);
        DrawUnit();
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), w.rows) << w.start;
        if (w.rows == 0) {
            EXPECT_TRUE(prims.empty()) << w.start;
            continue;
        }
        EXPECT_EQ(labels.front(),
                  (std::pair<double, std::string>{w.firstY, forms::Row(forms::kUnit, w.firstRow)->label}))
            << w.start;
        EXPECT_EQ(labels.back().first, 152 + 32 * (static_cast<double>(w.firstRow) + w.rows - 1 - w.start))
            << w.start;
    }
}

// Rows of the field table scrolled to the top of the window, each with a value of the test's own:
// what the row's slot shows beside its label (trace lines left out).
TEST_F(UnitFormTest, RealRowsShowTheirBoxMarkerAndValue) {
    constexpr int32_t kName = 0, kHitPoints = 4, kSelectable = 5;
    Names(iv::l_units, {"Tank", "Jeep", "Mech"});
    const std::string box = "rect 936 138 1200 166 fill c16777215",
                      number = "sprite spr_int_mod 0 920 152 c16777215",
                      ref = "sprite spr_reference 0 920 152 c16777215";
    const auto flag = [](int frame) {
        return "sprite spr_binary " + std::to_string(frame) + " 920 152 c16777215";
    };
    const auto text = [](const std::string& t) { return "text 1068 152 \"" + t + "\" c0 h1 v1"; };
    struct Case {
        int32_t row;
        Value value;
        Dump slot;
    };
    const Case cases[] = {
        {kHitPoints, 250, {box, number, text("250")}},
        {kHitPoints, 2.5, {box, number, text("2.50")}},
        {kHitPoints, "abc", {box, number, text("abc")}},
        {kHitPoints, 1e-11, {box, number, text("0.00")}},
        {kArmour, 4, {box, ref, text("Concrete")}},
        {kArmour, 5, {box, ref}},
        {kArmour, "3", {box, ref, text("Steel")}},
        {kDeath1, "5", {box, ref, text("Explodes (Blood)")}},
        {kDeath1 + 1, 13.9, {box, ref, text("Medium Explosion")}},
        {kLocomotive, 4, {box, ref}},
        {kTurretType, 2.5, {box, ref, text("Turret: 2.50")}},
        {kTurretType, -2, {box, ref}},
        {kVoice1, "7", {box, ref, text("Sound: 7")}},
        {kVoice1, "abc", {box, ref, text("Sound: Unset")}},
        {kUnitArt, 2e-10, {box, ref, text("Art: 0.00")}},
        {kName, 12, {box, text("12")}},
        {kName, 2.5, {box, text("2.50")}},
        {kSelectable, 1.9, {box, flag(1), text("True")}},
        {kSelectable, -0.5, {box, flag(0), text("False")}},
        {kSelectable, 2, {box, flag(0)}},
        {kSelectable, 3, {box, flag(1)}},
        {kSelectable, "1", {box, flag(1), text("True")}},
        {kDeploys, 2.7, {box, ref, text("Jeep")}},
        {kDeploys, 0.5, {box, ref, text("Tank")}},
        {kDeploys, kNaN, {box, ref, text("Tank")}},
        {kDeploys, -1, {box, ref, text("undefined")}},
        {kDeploys, 4, {box, ref, text("undefined")}},
        {kDeploys, 5e-11, {box, ref}},
        {kIdleParticle + 1, 6.7, {box, ref, text("Smoke")}},
        {kIdleParticle + 2, "7", {box, ref, text("Smoke and Fire")}},
        {kAuraType, 100, {box, ref}},
    };
    ASSERT_EQ(Call(fn::sprite_get_number, {spr::spr_binary}).Real(), 2);
    for (const Case& c : cases) {
        SetEntry(c.row, c.value);
        Set(iv::rule_start_a, c.row);
        DrawUnit();
        Dump slot;
        for (const std::string& line : FormDump())
            if (line.rfind("text 656 ", 0) != 0 &&
                (line.find(" 138 ") != std::string::npos || line.find(" 152 ") != std::string::npos))
                slot.push_back(ShownFrame(line.substr(0, line.rfind(" @"))));
        EXPECT_EQ(slot, c.slot) << c.row << " " << c.value.Real();
        SetEntry(c.row, 0);
    }
}

TEST_F(UnitFormTest, WindowEdgesAroundTheTurretTypeAndTheMovementSection) {
    Set(iv::rule_start_a, 22);
    DrawUnit();
    EXPECT_EQ(Labels().back(), (std::pair<double, std::string>{984, "Type of Turret"}));
    EXPECT_EQ(FormDump("rect").back(),
              "rect 936 970 1200 998 fill c16777215 @" + std::to_string(LineOf(11) + 2));
    EXPECT_EQ(Texts().back(), "Turret: Unset");

    Set(iv::rule_start_a, 21);
    DrawUnit();
    EXPECT_EQ(Labels().back(), (std::pair<double, std::string>{984, "Has a Turret"}));
    EXPECT_EQ(Texts().back(), "False");

    // The section's closing spacer (row 14) lies above the window: the heading's band is the first.
    Set(iv::rule_start_a, 15);
    DrawUnit();
    EXPECT_EQ(Labels().front(), (std::pair<double, std::string>{152, "Movement"}));
    const Dump rects = FormDump("rect");
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[0], "rect 648 136 904 168 fill c0 @" + std::to_string(LineOf(20) + 2));
    EXPECT_EQ(rects[1], "rect 648 168 904 200 fill c0 @" + std::to_string(LineOf(21) + 2));
    EXPECT_EQ(FormDump("text")[1],
              "text 680 160 \"Movement\" c16777215 h0 v1 @" + std::to_string(LineOf(20) + 8));

    Set(iv::rule_start_a, 14);
    DrawUnit();
    EXPECT_EQ(FormDump("rect").front(), "rect 648 136 904 168 fill c0 @" + std::to_string(LineOf(22) + 2));
}

// What a missing tab column of entry leaves: the prims drawn before each report.
const std::vector<match_test::HudPrim>* g_recorded = nullptr;
std::vector<std::pair<int32_t, size_t>>& ReadReports() {
    static std::vector<std::pair<int32_t, size_t>> reports;
    return reports;
}

// Each case starts on its own line and reports a tab column missing from entry at the statement that
// reads the value, after its box and marker and before any value text.
TEST_F(UnitFormTest, EachCaseStartsOnItsLineAndReportsAMissingColumnAtItsRead) {
    struct Case {
        int32_t code, first, read;
        size_t drawn;  // label, box and marker (the name has none)
    };
    const Case cases[] = {
        {0, 1426, 1433, 3},  {2, 1471, 1477, 3},  {3, 1488, 1494, 3},
        {5, 1549, 1554, 2},  {9, 1657, 1663, 3},  {10, 1675, 1681, 3},
        {11, 1692, 1698, 3}, {14, 1741, 1747, 3}, {15, 1757, 1763, 3},
    };
    const ErrorHandlers kept = Error_GetHandlers();
    g_recorded = &prims;
    Error_SetHandlers({[](const char* text, bool) {
                           const int32_t line = DrawEventLine();
                           if (std::string(text).rfind("second index out of bounds", 0) == 0)
                               ReadReports().emplace_back(line, g_recorded->size());
                       },
                       [](int) {}, nullptr});
    Watch({"draw_set_colour"});
    for (const Case& c : cases) {
        UnitRows({{"row", static_cast<double>(c.code)}});
        Set(iv::active_tab_int, 1);
        DrawUnit();
        const std::vector<int32_t> colours = EventLines("draw_set_colour");
        EXPECT_EQ(colours.size() > 2 ? colours[2] : -1, c.first)
            << c.code;  // after the preamble's and the label's

        Set(iv::active_tab_int, 300);
        ReadReports().clear();
        DrawUnit();
        if (ReadReports().empty()) {
            ADD_FAILURE() << "no report for code " << c.code;
            continue;
        }
        EXPECT_EQ(ReadReports()[0].first, c.read) << c.code;  // a caption's second test reads again
        size_t drawn = 0;
        for (size_t k = 0; k < ReadReports()[0].second; ++k) {
            const match_test::HudPrim& p = prims[k];
            EXPECT_FALSE(p.name == "draw_text" && p.Rgb() == 0) << c.code << " " << p.text;
            drawn += p.name == "draw_rectangle" || p.name == "draw_sprite" ||
                     (p.name == "draw_text" && p.Alpha() == 255);
        }
        EXPECT_EQ(drawn, c.drawn) << c.code;
    }
    // A reference held as a text that reads as a number passes the test for 0; its subtraction of 1
    // fails at the text's statement.
    Set(iv::active_tab_int, 1);
    UnitRows({{"Deployes into...", 2}});
    SetEntry(0, "3");
    const size_t before = Reports().size();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    DrawUnit();
    Error_SetHandlers(kept);
    g_recorded = nullptr;
    ASSERT_GT(Reports().size(), before);
    EXPECT_EQ(Reports()[before].substr(Reports()[before].rfind('@')), "@1480") << Reports()[before];
}

// The glow's faint copies of "False" on the form's first row, then the word itself, each on the
// glow script's own line while the event stays on the flag's "False" statement.
TEST_F(UnitFormTest, FalseGlowsWithFourFaintBlackCopiesFirst) {
    UnitRows({{"Selectable", 1}});
    SetEntry(0, 0);
    DrawUnit();
    std::vector<std::vector<double>> copies;
    for (const match_test::HudPrim& p : prims)
        if (p.name == "draw_text" && p.text == "False")
            copies.push_back({p.args[0], p.args[1], static_cast<double>(p.Alpha()),
                              static_cast<double>(p.Rgb()), static_cast<double>(p.top.line),
                              static_cast<double>(p.next.line)});
    EXPECT_EQ(copies, (std::vector<std::vector<double>>{{1066, 150, 51, 0, 8, 1459},
                                                        {1070, 150, 51, 0, 9, 1459},
                                                        {1066, 154, 51, 0, 10, 1459},
                                                        {1070, 154, 51, 0, 11, 1459},
                                                        {1068, 152, 255, 0, 15, 1459}}));
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u);
    EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f);
}

}  // namespace
}  // namespace rules_test
