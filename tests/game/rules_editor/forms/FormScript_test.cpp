// The script form: its widgets on rows of the test's own, and the form over the field table user
// event 0 fills, in the whole draw event: a new script row by row, the scrolling window, the group
// rows, the help rows, and a reviewed dump and picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

constexpr int32_t kWhite = 16777215;

const forms::FormSpec& ScriptForm() {
    const forms::FormSpec* data = forms::FormFor(forms::kScript).data;
    EXPECT_NE(data, nullptr);
    return *data;
}

struct ScriptCase {
    double type;
    Value value;
    const char* text;  // "" for none
};

// The script form's widgets on rows of the test's own, drawn on their own in the event's frame.
class ScriptWidgetTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        OpenTab(forms::kScript);
    }
    void ScriptRows(std::initializer_list<FormRow> rows) {
        std::vector<Value> labels, types;
        for (const FormRow& r : rows) {
            labels.emplace_back(r.label);
            types.emplace_back(r.type);
        }
        FillList(iv::r_projectile_string, labels);
        FillList(iv::r_projectile_type, types);
    }
    // One row per case (at most 27), each with its value; the black text each row drew.
    std::vector<std::string> Run(const std::vector<ScriptCase>& cases) {
        std::vector<Value> labels, types;
        for (size_t i = 0; i < cases.size(); ++i) {
            labels.emplace_back("row");
            types.emplace_back(cases[i].type);
            SetEntry(static_cast<int32_t>(i), cases[i].value);
        }
        FillList(iv::r_projectile_string, labels);
        FillList(iv::r_projectile_type, types);
        errors.clear();
        DrawSidebar(ScriptForm());
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        return TextsByRow(cases.size());
    }
    static std::vector<std::string> Expected(const std::vector<ScriptCase>& cases) {
        std::vector<std::string> out;
        for (const ScriptCase& c : cases)
            out.emplace_back(c.text);
        return out;
    }
    // The report of drawing one row of `type` while the open column lies beyond entry.
    std::string ReadReport(double type) {
        const ErrorHandlers kept = Error_GetHandlers();
        Reports().clear();
        Error_SetHandlers({KeepReport, [](int) {}, nullptr});
        ScriptRows({{"row", type}});
        Set(iv::active_tab_int, 300);
        DrawSidebar(ScriptForm());
        Set(iv::active_tab_int, 1);
        Error_SetHandlers(kept);
        return Reports().empty() ? "" : Reports().front();
    }
    // The event's line when the case of `code` has drawn row 0 holding `value`.
    int32_t EndLine(int32_t code, const Value& value) {
        SetEntry(0, value);
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawCase(s, ScriptForm(), *forms::FindCase(ScriptForm(), code), 0);
        return s.CurrentLine();
    }
};

// Every command by its truncated code, a text by its leading number; outside 0 to 15 nothing.
TEST_F(ScriptWidgetTest, ActionsNameTheirCommands) {
    const std::vector<ScriptCase> cases = {
        {24, 0, "None"},
        {24, 1.9, "Move to waypoint ID"},
        {24, 2, "Attack Unit ID"},
        {24, "3", "Attack Closest Unit"},
        {24, 3.9, "Attack Closest Unit"},
        {24, 4, "Attack Closest Structure"},
        {24, 5, "Attack Closest Defence"},
        {24, 6, "Attack Closest Infantry"},
        {24, 7, "Attack Closest Vehicle"},
        {24, 8, "Suicide"},
        {24, 9, "Follow Unit ID"},
        {24, 10, "Enable Trigger ID"},
        {24, 11, "Disable Trigger ID"},
        {24, "12", "Teleport to waypoint"},
        {24, 13, "Execute Script"},
        {24, 14, "If Trigger ID is enabled"},
        {24, 15, "Jump to script line"},
        {24, 15.9, "Jump to script line"},
        {24, -0.5, "None"},
        {24, "abc", "None"},
        {24, Value(), "None"},
        {24, 16, ""},
        {24, -1, ""},
        {24, 4294967298.0, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    // The marker is frame 0 of spr_int_mod whatever the value.
    for (const match_test::HudPrim* p : Named("draw_sprite"))
        EXPECT_EQ(p->args, (std::vector<double>{spr::spr_int_mod, 0, 920, p->args[3]}));
}

TEST_F(ScriptWidgetTest, ActionOutsideTheCommandsLeavesBoxAndMarkerInWhite) {
    for (double v : {16.0, -1.0}) {
        SCOPED_TRACE(v);
        ScriptRows({{"Action", 24}});
        SetEntry(0, v);
        DrawSidebar(ScriptForm());
        EXPECT_EQ(FormDump(), (Dump{
                                  "text 656 152 \"Action\" c16777215 h0 v1 @3638",
                                  "rect 936 138 1200 166 fill c16777215 @4095",
                                  "sprite spr_int_mod 0 920 152 c16777215 @4097",
                              }));
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, static_cast<uint32_t>(kWhite));
    }
}

// The other widgets the form's switch carries, as this form draws them.
TEST_F(ScriptWidgetTest, SharedWidgetsAsThisFormDrawsThem) {
    Names(iv::l_units, {"Tank", "Jeep"});
    Names(iv::l_weapons, {"Cannon"});
    Names(iv::l_warheads, {"Blurb"});
    Names(iv::l_particles, {"Reds"});
    Names(iv::l_projectiles, {"Patrol"});
    const std::vector<ScriptCase> cases = {
        {4, 0, "Main Structure"},
        {4, 2.9, "Infantry"},
        {4, -0.5, "Main Structure"},
        {4, "3", "Vehicle/Navi"},
        {4, 4, ""},
        {3, 0.001, "Icon: 0.00"},
        {3, 5e-11, "Icon: Unset"},
        {3, -1, ""},
        {2.7, 2, "Jeep"},
        {2, 0, ""},
        {6, 2.9, "Flak"},
        {6, 5, ""},
        {7, 2.9, "Ground & Water"},
        {7, 4, ""},
        {8, 12, "12"},
        {0, 2.5, "2.50"},
        {1, 1, "True"},
        {1, 0, "False"},
        {9, 1, "Cannon"},
        {10, 1, "Blurb"},
        {13, 1, "Reds"},
        {19, 2, "undefined"},
        {11, 0, "Turret: Unset"},
        {14, 31, "Sound: 31"},
        {17, 12, "Art: 12"},
        {23, 1, ""},
        {25, 1, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
    // Category, armour, locomotion and the references draw spr_reference; numbers spr_int_mod.
    std::vector<int32_t> sprites;
    for (const match_test::HudPrim* p : Named("draw_sprite"))
        sprites.push_back(static_cast<int32_t>(p->args[0]));
    const int32_t ref = spr::spr_reference, mod = spr::spr_int_mod, bin = spr::spr_binary;
    EXPECT_EQ(sprites, (std::vector<int32_t>{ref, ref, ref, ref, ref, ref, ref, ref, ref, ref, ref, ref, ref,
                                             ref, mod, mod, bin, bin, ref, ref, ref, ref, ref, ref, ref}));
}

TEST_F(ScriptWidgetTest, NameHasNoMarkerAndWaitsForATab) {
    ScriptRows({{"Name", 5}, {"Value", 0}});
    SetEntry(0, "Patrol");
    SetEntry(1, 7);
    DrawSidebar(ScriptForm());
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @3638",
                              "rect 936 138 1200 166 fill c16777215 @3768",
                              "text 1068 152 \"Patrol\" c0 h1 v1 @3771",
                              "text 656 184 \"Value\" c16777215 h0 v1 @3638",
                              "rect 936 170 1200 198 fill c16777215 @3651",
                              "sprite spr_int_mod 0 920 184 c16777215 @3653",
                              "text 1068 184 \"7\" c0 h1 v1 @3656",
                          }));
    Set(iv::active_tab_int, -1 + 1e-11);
    DrawSidebar(ScriptForm());
    EXPECT_EQ(Texts(), Dump{});
    EXPECT_EQ(EndLine(5, "Patrol"), 3773);
}

// The unit reference and the category run on their own lines; a read outside entry is reported at
// the statement that reads.
TEST_F(ScriptWidgetTest, ReferenceAndCategoryStatementsRunOnTheirLines) {
    Names(iv::l_units, {"Tank"});
    Watch({"draw_set_colour"});
    ScriptRows({{"Unit", 2}, {"Category", 4}, {"Category", 4}, {"Category", 4}, {"Category", 4}});
    SetEntry(0, 1);
    for (int32_t row = 1; row <= 4; ++row)
        SetEntry(row, row - 1);
    DrawSidebar(ScriptForm());
    EXPECT_EQ(EventLines("draw_rectangle"), (std::vector<int32_t>{3696, 3729, 3729, 3729, 3729}));
    EXPECT_EQ(EventLines("draw_sprite"), (std::vector<int32_t>{3698, 3731, 3731, 3731, 3731}));
    const Dump texts = FormDump("text 1068");
    EXPECT_EQ(texts, (Dump{
                         "text 1068 152 \"Tank\" c0 h1 v1 @3703",
                         "text 1068 184 \"Main Structure\" c0 h1 v1 @3738",
                         "text 1068 216 \"Defence Structure\" c0 h1 v1 @3744",
                         "text 1068 248 \"Infantry\" c0 h1 v1 @3750",
                         "text 1068 280 \"Vehicle/Navi\" c0 h1 v1 @3756",
                     }));
    const std::vector<int32_t> colours = EventLines("draw_set_colour");
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 3694), 1);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 3727), 4);

    EXPECT_EQ(EndLine(2, 1), 3707);
    EXPECT_EQ(EndLine(2, 0), 3707);
    EXPECT_EQ(EndLine(4, 2), 3762);
    EXPECT_EQ(EndLine(4, 7), 3762);

    const std::string unit = ReadReport(2), category = ReadReport(4);
    EXPECT_EQ(unit.substr(unit.size() - 5), "@3700") << unit;
    EXPECT_EQ(category.substr(category.size() - 5), "@3733") << category;
}

// Before its rows the form sets white and an alpha by the shading parity, then flips the parity;
// with no row in the window that state is what it leaves.
TEST_F(ScriptWidgetTest, PreambleAlphaFollowsTheShadingParityAndFlipsIt) {
    Set(iv::rule_start_a, 200);
    for (double toggle : {0.0, 1.0}) {
        SCOPED_TRACE(toggle);
        forms::DrawLocals parity;
        parity.toggle = toggle;
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawForm(s, ScriptForm(), parity);
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, static_cast<uint32_t>(kWhite));
        EXPECT_EQ(GR_Draw_GetAlpha(), match_test::Kept(toggle == 0 ? 0.5 : 0.25));
        EXPECT_EQ(parity.toggle, 1 - toggle);
    }
}

TEST(ScriptFormSpecTest, CasesFollowEachOtherFromTheSwitch) {
    const forms::FormSpec& form = ScriptForm();
    EXPECT_EQ(form.kind, forms::kScript);
    // Every code from 0 to 22 and 24, in that order.
    std::vector<int32_t> codes;
    for (const forms::CaseSpec& c : form.cases)
        codes.push_back(c.code);
    std::vector<int32_t> expected;
    for (int32_t code = 0; code <= 22; ++code)
        expected.push_back(code);
    expected.push_back(24);
    EXPECT_EQ(codes, expected);
    // The measured cases, first and last line.
    struct Ends {
        int32_t code, first, end;
    };
    for (const Ends& e :
         {Ends{2, 3694, 3707}, Ends{4, 3727, 3762}, Ends{5, 3766, 3773}, Ends{9, 3874, 3887},
          Ends{15, 3974, 3986}, Ends{17, 4006, 4018}, Ends{18, 4022, 4034}, Ends{20, 4055, 4067}}) {
        const forms::CaseSpec* c = forms::FindCase(form, e.code);
        ASSERT_NE(c, nullptr) << e.code;
        EXPECT_EQ(c->line, e.first) << e.code;
        EXPECT_FALSE(c->derived) << e.code;
        EXPECT_EQ(forms::CaseEnd(*c), e.end) << e.code;
    }
    // The first case five lines after the switch, then four lines between cases but one spare
    // after the weapon reference.
    EXPECT_EQ(form.cases[0].line - form.lines.dispatch, 5);
    for (size_t k = 1; k < form.cases.size(); ++k) {
        const int32_t gap = form.cases[k].line - forms::CaseEnd(form.cases[k - 1]);
        EXPECT_EQ(gap, form.cases[k].code == 10 ? 5 : 4) << form.cases[k].code;
    }
}

// The form over the field table, in the whole draw event.
class ScriptFormTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kScript);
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
    // The black value texts of every row of the form, by row, over the scroll positions that bring
    // every row into the window.
    std::map<int32_t, std::string> ValueTexts() {
        std::map<int32_t, std::string> out;
        for (int32_t start : {0, 27, 54, 74}) {
            Set(iv::rule_start_a, start);
            DrawRules();
            for (const match_test::HudPrim& p : prims)
                if (p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow" &&
                    p.Rgb() == 0 && p.args[0] - vx == 1068)
                    out[start + static_cast<int32_t>((p.args[1] - vy - 152) / 32)] = p.text;
        }
        return out;
    }
};

TEST_F(ScriptFormTest, NewScriptShowsNoneAndZeroOnEveryLine) {
    std::map<int32_t, std::string> expected = {{0, "Def"}};
    for (int32_t n = 1; n <= 20; ++n) {
        expected[5 * n - 1] = "None";
        expected[5 * n] = "0";
    }
    EXPECT_EQ(ValueTexts(), expected);
}

TEST_F(ScriptFormTest, WindowShowsTwentySevenRowsFromTheScrollPosition) {
    DrawRules();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels[0], (std::pair<double, std::string>{152, "Name"}));
    EXPECT_EQ(labels[2], (std::pair<double, std::string>{216, "Script 1"}));
    EXPECT_EQ(labels[25], (std::pair<double, std::string>{952, "Value"}));  // line 5 complete
    EXPECT_EQ(labels[26], (std::pair<double, std::string>{984, ""}));       // line 6's spacer
    EXPECT_EQ(FormDump("rect 648").back(), "rect 648 968 904 1000 fill c0 @4085");

    Set(iv::rule_start_a, 74);
    DrawRules();
    labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), (std::pair<double, std::string>{152, "Action"}));  // line 15
    EXPECT_EQ(labels[3], (std::pair<double, std::string>{248, "Script 16"}));
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Value"}));  // line 20, row 100
    EXPECT_EQ(FormDump("text 1068").back(), "text 1068 984 \"0\" c0 h1 v1 @3656");
}

// Each group: a black spacer cell, the heading on a black cell 8 below the centre line, a black
// cell under a white rule across the row.
TEST_F(ScriptFormTest, GroupsStandOnBlackCells) {
    std::map<int32_t, Dump> rows;  // what each structure row drew, by row
    int32_t last = -1;
    for (int32_t start : {0, 27, 54, 74}) {
        Set(iv::rule_start_a, start);
        DrawRules();
        const Dump all = FormDump();
        for (const std::string& l : all) {
            const int32_t line = std::stoi(l.substr(l.rfind('@') + 1));
            if (line < 4055 || line > 4089) continue;
            // Every structure row's drawing begins with its black cell: the row from its top edge.
            if (l.rfind("rect 648 ", 0) == 0) {
                last = start + (std::stoi(l.substr(9)) - 136) / 32;
                rows[last] = {l};
                continue;
            }
            ASSERT_NE(last, -1) << l;
            rows[last].push_back(l);
        }
    }
    // The y of a row's top edge, as its black cell drew it, plus d.
    auto y = [&](int32_t row, int d) { return std::to_string(std::stoi(rows[row][0].substr(9)) + d); };
    for (int32_t n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const int32_t first = 5 * n - 4;
        for (int32_t row = first; row < first + 3; ++row)
            ASSERT_EQ(rows.count(row), 1u) << row;
        EXPECT_EQ(rows[first], (Dump{"rect 648 " + y(first, 0) + " 904 " + y(first, 32) + " fill c0 @4085"}));
        EXPECT_EQ(rows[first + 1],
                  (Dump{"rect 648 " + y(first + 1, 0) + " 904 " + y(first + 1, 32) + " fill c0 @4057",
                        "text 680 " + y(first + 1, 24) + " \"Script " + std::to_string(n) +
                            "\" c16777215 h0 v1 @4063"}));
        EXPECT_EQ(rows[first + 2],
                  (Dump{"rect 648 " + y(first + 2, 0) + " 904 " + y(first + 2, 32) + " fill c0 @4073",
                        "line 648 " + y(first + 2, 16) + " 1200 " + y(first + 2, 16) + " c16777215 @4077"}));
    }
}

TEST_F(ScriptFormTest, HelpOnlyForTheFirstFiveRows) {
    const char* const help[] = {
        "The name of this Projectile",
        "The speed of this projectile ( Ignored if the associated weapon has the bullet flag enabled )",
        "What is the art of this Projectile",
        "Does this projectile produce a particle? ( produced every frame )",
        "Does this projectile arch?",
    };
    for (int32_t slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        Pointer(700, 152 + 32 * slot);
        DrawRules();
        std::vector<std::string> texts;
        for (const match_test::HudPrim* p : Named("draw_text_ext"))
            if (p->Alpha() == 255) texts.push_back(p->text);
        if (slot < 5)
            EXPECT_EQ(texts, std::vector<std::string>{help[slot]});
        else
            EXPECT_TRUE(texts.empty());
    }
    Set(iv::rule_start_a, 2);  // row 4 in slot 2, row 5 in slot 3
    Pointer(700, 152 + 32 * 2);
    DrawRules();
    EXPECT_EQ(Named("draw_text_ext").back()->text, help[4]);
    Pointer(700, 152 + 32 * 3);
    DrawRules();
    EXPECT_TRUE(Named("draw_text_ext").empty());
}

TEST_F(ScriptFormTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormScript_golden.dump");
}

TEST_F(ScriptFormTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormScript_golden.png");
}

// A table of exactly 27 rows fits the window at rule_start_a 0: every row shows, the last in slot
// 26; of 28 rows the last is left out.
TEST_F(ScriptWidgetTest, ATableOfTwentySevenRowsShowsEveryRow) {
    for (const int32_t n : {26, 27, 28}) {
        SCOPED_TRACE(n);
        std::vector<Value> labels, types;
        for (int32_t i = 0; i < n; ++i) {
            labels.emplace_back(("r" + std::to_string(i)).c_str());
            types.emplace_back(0);
        }
        FillList(iv::r_projectile_string, labels);
        FillList(iv::r_projectile_type, types);
        DrawSidebar(ScriptForm());
        const Dump shown = FormDump("text 656");
        ASSERT_EQ(shown.size(), static_cast<size_t>(std::min(n, 27)));
        const int32_t last = std::min(n, 27) - 1;
        EXPECT_EQ(shown.back(), "text 656 " + std::to_string(152 + 32 * last) + " \"r" +
                                    std::to_string(last) + "\" c16777215 h0 v1 @3638");
        EXPECT_EQ(FormDump("rect 936").size(), shown.size());
    }
    // A negative scroll position leaves the top places empty: row 0 in place 2.
    Set(iv::rule_start_a, -2);
    DrawSidebar(ScriptForm());
    const Dump shown = FormDump("text 656");
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown.front(), "text 656 216 \"r0\" c16777215 h0 v1 @3638");
}

// Only a kind of 0 to 5 after truncation draws a form: -1 (no tab) and 6 draw none, 4.9 the
// script form.
TEST_F(ScriptFormTest, OnlyKindsZeroToFiveDrawAForm) {
    struct Case {
        double kind;
        size_t labels;
    };
    for (const Case c : {Case{-1, 0}, Case{6, 0}, Case{4.9, 27}, Case{4, 27}}) {
        SCOPED_TRACE(c.kind);
        Set(iv::active_tab_type, c.kind);
        DrawRules();
        EXPECT_EQ(Labels().size(), c.labels);
        EXPECT_EQ(FormDump("rect 936").size(), c.labels == 0 ? 0u : 11u);  // "Name", five actions and values
    }
}

}  // namespace
}  // namespace rules_test
