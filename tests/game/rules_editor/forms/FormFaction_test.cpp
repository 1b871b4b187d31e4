// The faction form: its field table in the whole draw event (a new, all-zero faction, with a
// reviewed dump and picture), the cell of every code its switch handles on rows of the test's own,
// its three choice lists, and the lines its cases run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/forms/Form_Faction.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

bool BlackText(const match_test::HudPrim& p) {
    return p.name == "draw_text" && p.top.name == "wql_Script_draw_text_glow" && p.Alpha() == 255 &&
           p.Rgb() == 0;
}

// ---- The field table in the whole draw event ----

class FactionFormTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kFaction);
    }
    // The black value texts by row (the form is never scrolled).
    std::map<int32_t, std::string> ValueTexts() const {
        std::map<int32_t, std::string> out;
        for (const match_test::HudPrim& p : prims)
            if (BlackText(p) && p.args[0] - vx == 1068)
                out[static_cast<int32_t>((p.args[1] - vy - 152) / 32)] = p.text;
        return out;
    }
};

TEST_F(FactionFormTest, NewFactionShowsItsDefaults) {
    PlaceView(256, 128);
    DrawRules();
    EXPECT_EQ(ValueTexts(),
              (std::map<int32_t, std::string>{
                  {0, "Def"}, {4, "0"}, {9, "Random"}, {10, "Random"}, {11, "False"}, {15, "None"}}));
    // Sixteen labels, the last on vy + 632; below it only the label cells' shading.
    std::vector<double> labels;
    for (const match_test::HudPrim& p : prims) {
        if (p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow" &&
            p.args[0] - vx == 656)
            labels.push_back(p.args[1] - vy);
        const size_t at = p.name == "draw_sprite" ? 2 : 0;  // a sprite's point follows its index and frame
        if (p.args.size() < at + 2) continue;
        const bool formColumn = p.args[at] - vx >= 648 && p.args[at] - vx <= 1200;
        if (formColumn && p.args[at + 1] - vy > 648) {
            EXPECT_TRUE(p.name == "draw_rectangle" && p.Rgb() == 8421504) << p.name << " " << p.text;
        }
    }
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.back(), 632);
}

TEST_F(FactionFormTest, SectionsStandOnBlackCellsUnderTheirRules) {
    DrawRules();
    const Dump dump = FormDump();
    const std::pair<int32_t, std::string> kSections[] = {{2, "Credits"}, {7, "UI"}, {13, "Soundtrack"}};
    for (const auto& [row, title] : kSections) {
        const int32_t top = 136 + 32 * row;
        const std::string cell =
            "rect 648 " + std::to_string(top) + " 904 " + std::to_string(top + 32) + " fill c0 @4670";
        const auto at = std::find(dump.begin(), dump.end(), cell);
        ASSERT_NE(at, dump.end()) << title;
        EXPECT_EQ(at[1], "text 680 " + std::to_string(top + 24) + " \"" + title + "\" c16777215 h0 v1 @4676");
        EXPECT_EQ(at[2].rfind("text 656 " + std::to_string(top + 48) + " \"\"", 0), 0u)
            << "a rule row follows";
    }
    EXPECT_EQ(FormDump("line 664"),
              (Dump{"line 664 248 1200 248 c16777215 @4690", "line 664 408 1200 408 c16777215 @4690",
                    "line 664 600 1200 600 c16777215 @4690"}));
}

TEST_F(FactionFormTest, HoveredRowShowsTheFactionsHelp) {
    Pointer(700, 632);
    DrawRules();
    const Dump help = FormDump("textext");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_NE(help.front().find("\"Which soundtrack plays when a client begins a game with this faction?\""),
              std::string::npos)
        << help.front();
}

TEST_F(FactionFormTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormFaction_golden.dump");
}

TEST_F(FactionFormTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormFaction_golden.png");
}

// ---- Cells on rows of the test's own ----

struct CellCase {
    double type;
    Value value;
    const char* text;  // "" for none
};

class FactionCellTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        OpenTab(forms::kFaction);
    }
    // The faction form's lists hold these rows instead of the field table's.
    void FactionRows(std::initializer_list<FormRow> rows) {
        std::vector<Value> labels, types;
        for (const FormRow& r : rows) {
            labels.emplace_back(r.label);
            types.emplace_back(r.type);
        }
        FillList(iv::r_particle_string, labels);
        FillList(iv::r_particle_type, types);
    }
    // One row per case (at most 27), each with its value; the black text each row drew.
    std::vector<std::string> Run(const std::vector<CellCase>& cases) {
        std::vector<Value> labels, types;
        for (size_t i = 0; i < cases.size(); ++i) {
            labels.emplace_back("row");
            types.emplace_back(cases[i].type);
            SetEntry(static_cast<int32_t>(i), cases[i].value);
        }
        FillList(iv::r_particle_string, labels);
        FillList(iv::r_particle_type, types);
        Draw();
        return TextsByRow(cases.size());
    }
    static std::vector<std::string> Expected(const std::vector<CellCase>& cases) {
        std::vector<std::string> out;
        for (const CellCase& c : cases)
            out.emplace_back(c.text);
        return out;
    }
    void Draw() { DrawSidebar(forms::kFactionForm); }
    // The sprite drawn left of each row's box, "" where none was.
    std::vector<std::string> Icons(size_t rows) const {
        std::vector<std::string> out(rows);
        for (const match_test::HudPrim& p : prims)
            if (p.name == "draw_sprite")
                out[static_cast<size_t>((p.args[3] - vy - 152) / 32)] =
                    IconName(static_cast<int32_t>(p.args[0]));
        return out;
    }
    static std::string IconName(int32_t sprite) {
        if (sprite == spr::spr_int_mod) return "int";
        if (sprite == spr::spr_binary) return "binary";
        if (sprite == spr::spr_reference) return "reference";
        return "?";
    }
    // The dump without the trace lines.
    Dump Unlined() const {
        Dump out;
        for (const std::string& line : FormDump())
            out.push_back(line.substr(0, line.rfind(" @")));
        return out;
    }
};

TEST_F(FactionCellTest, ChoicesNameTheTruncatedPosition) {
    const std::vector<CellCase> cases = {
        {25, 0, "Random"},
        {25, 4, "Old Computer"},
        {25, 5, ""},
        {25, 2.9, "Holographic"},
        {25, -0.5, "Random"},
        {25, -1, ""},
        {26, 0, "Random"},
        {26, 5, "Rovuviv"},
        {26, 6, ""},
        {26, -0.5, "Random"},
        {27, 0, "None"},
        {27, 1, "Random"},
        {27, 4, "ZEV"},
        {27, 5, "VAZ"},
        {27, 7, "Lumbrey"},
        {27, 8, ""},
        {27, -0.5, "None"},
        {27, -1, ""},
        {27, "2", "Ostrun"},
        {27, 4294967298.0, ""},
        {26, 3, "ZID"},
        {27, "3", "Pelmark"},
        {25, 1 - 1e-11, "Random"},
        {25, std::nan(""), ""},
        {26, HUGE_VAL, ""},
        {27, 2147483648.0, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

// The switch keeps a case for every code from 0 to 22 and for 25 to 27, with the faction's icons.
TEST_F(FactionCellTest, EveryCodeOfTheSwitchDrawsItsCell) {
    Names(iv::l_units, {"Tank"});
    Names(iv::l_weapons, {"Cannon"});
    Names(iv::l_warheads, {"Blurb"});
    Names(iv::l_particles, {"Reds"});
    Names(iv::l_projectiles, {"Patrol"});
    std::vector<CellCase> cases;
    const char* texts[] = {"1",      "True",      "Tank",    "Icon: 1",     "Defence Structure",
                           "1",      "Wood",      "Water",   "1",           "Cannon",
                           "Blurb",  "Turret: 1", "Aura: 1", "Reds",        "Sound: 1",
                           "Art: 1", "Art: 1",    "Art: 1",  "Art: 1",      "Patrol",
                           "",       "",          "",        "Rough Steel", "Brindel 1",
                           "Random"};
    const int32_t codes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25, 26, 27};
    for (size_t k = 0; k < std::size(codes); ++k)
        cases.push_back({static_cast<double>(codes[k]), 1, texts[k]});
    EXPECT_EQ(Run(cases), Expected(cases));
    const std::vector<std::string> icons = {
        "int",       "binary",    "reference", "reference", "reference", "",          "reference",
        "reference", "int",       "reference", "reference", "reference", "reference", "reference",
        "reference", "reference", "reference", "reference", "reference", "reference", "",
        "",          "",          "reference", "reference", "reference"};
    EXPECT_EQ(Icons(cases.size()), icons);
}

TEST_F(FactionCellTest, CategoryListHasNoUnsetEntry) {
    const std::vector<CellCase> cases = {
        {4, 0, "Main Structure"},
        {4, 3, "Vehicle/Navi"},
        {4, 4, ""},
        {4, 2.9, "Infantry"},
        {4, -1, ""},
        {6, 4, "Concrete"},
        {6, 5, ""},
        {7, 2, "Ground & Water"},
        {7, 4, ""},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

TEST_F(FactionCellTest, CodesWithoutACaseShowTheLabelOnly) {
    FactionRows({{"a", 23}, {"b", 24}, {"c", 28}, {"d", -1}, {"Credit", -0.5}});
    Draw();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"a\" c16777215 h0 v1 @4253",
                              "text 656 184 \"b\" c16777215 h0 v1 @4253",
                              "text 656 216 \"c\" c16777215 h0 v1 @4253",
                              "text 656 248 \"d\" c16777215 h0 v1 @4253",
                              "text 656 280 \"Credit\" c16777215 h0 v1 @4253",
                              "rect 936 266 1200 294 fill c16777215 @4264",
                              "sprite spr_int_mod 0 920 280 c16777215 @4266",
                              "text 1068 280 \"0\" c0 h1 v1 @4269",
                          }));
}

TEST_F(FactionCellTest, StartingCreditShowsItsNumberWhileATabIsOpen) {
    const std::vector<CellCase> cases = {{0, 5000, "5000"}, {0, 2.5, "2.50"}, {0, "12a", "12a"}, {5, 3, "3"}};
    EXPECT_EQ(Run(cases), Expected(cases));

    FactionRows({{"Name", 5}, {"Starting Credit", 0}, {"Spare", 8}});
    Set(iv::active_tab_int, -1);
    Draw();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @4253",
                              "rect 936 138 1200 166 fill c16777215 @4381",
                              "text 656 184 \"Starting Credit\" c16777215 h0 v1 @4253",
                              "rect 936 170 1200 198 fill c16777215 @4264",
                              "sprite spr_int_mod 0 920 184 c16777215 @4266",
                              "text 656 216 \"Spare\" c16777215 h0 v1 @4253",
                              "rect 936 202 1200 230 fill c16777215 @4476",
                              "sprite spr_int_mod 0 920 216 c16777215 @4478",
                          }));
}

TEST_F(FactionCellTest, CodeEightDrawsTheCellOfCodeZero) {
    SetEntry(0, 1500);
    FactionRows({{"Starting Credit", 0}});
    Draw();
    const Dump zero = Unlined();
    FactionRows({{"Starting Credit", 8}});
    Draw();
    EXPECT_EQ(Unlined(), zero);
    EXPECT_EQ(FormDump("text 1068"), (Dump{"text 1068 152 \"1500\" c0 h1 v1 @4481"}));
}

// ---- Lines ----

TEST_F(FactionCellTest, CasesRunOnTheirLines) {
    Names(iv::l_units, {"Tank"});
    FactionRows({{"Name", 5},
                 {"Starting Structure", 2},
                 {"Shroud", 1},
                 {"Shroud", 1},
                 {"Move", 7},
                 {"Move", 7},
                 {"Move", 7},
                 {"Move", 7}});
    SetEntry(0, "Reds");
    SetEntry(1, 1);
    SetEntry(2, 1);
    SetEntry(3, 0);
    for (int32_t v = 0; v < 4; ++v)
        SetEntry(4 + v, v);
    Draw();
    const Dump dump = FormDump();
    auto has = [&](const std::string& line) {
        return std::find(dump.begin(), dump.end(), line) != dump.end();
    };
    // The name cell has no icon statement: its text comes two lines after the box.
    EXPECT_TRUE(has("rect 936 138 1200 166 fill c16777215 @4381"));
    EXPECT_TRUE(has("text 1068 152 \"Reds\" c0 h1 v1 @4384"));
    // The unit reference, then the flag's two words.
    EXPECT_TRUE(has("rect 936 170 1200 198 fill c16777215 @4309"));
    EXPECT_TRUE(has("sprite spr_reference 0 920 184 c16777215 @4311"));
    EXPECT_TRUE(has("text 1068 184 \"Tank\" c0 h1 v1 @4316"));
    EXPECT_TRUE(has("rect 936 202 1200 230 fill c16777215 @4277"));
    EXPECT_TRUE(has("sprite spr_binary 1 920 216 c16777215 @4279"));
    EXPECT_TRUE(has("text 1068 216 \"True\" c0 h1 v1 @4289"));
    EXPECT_TRUE(has("text 1068 248 \"False\" c0 h1 v1 @4295"));
    // The locomotion names, six lines apart.
    Dump names;
    for (const std::string& line : FormDump("text 1068"))
        if (line.find("Ground") != std::string::npos || line.find("Water") != std::string::npos ||
            line.find("Unbound") != std::string::npos)
            names.push_back(line);
    EXPECT_EQ(names, (Dump{
                         "text 1068 280 \"Ground\" c0 h1 v1 @4446",
                         "text 1068 312 \"Water\" c0 h1 v1 @4452",
                         "text 1068 344 \"Ground & Water\" c0 h1 v1 @4458",
                         "text 1068 376 \"Unbound\" c0 h1 v1 @4464",
                     }));
}

// The flag reads its value for the icon, the locomotion case after its icon, and the weapon
// reference at its test: a read outside entry is reported at that statement.
TEST_F(FactionCellTest, ReadsOutsideEntryAreReportedAtTheirStatement) {
    const ErrorHandlers kept = Error_GetHandlers();
    Reports().clear();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    FactionRows({{"Shroud", 1}, {"Move", 7}, {"Weapon", 9}});
    Set(iv::active_tab_int, 300);
    Draw();
    Error_SetHandlers(kept);
    std::vector<std::string> lines;
    for (const std::string& report : Reports()) {
        EXPECT_EQ(report.rfind("second index out of bounds request ", 0), 0u) << report;
        lines.push_back(report.substr(report.rfind('@')));
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "@4279");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "@4441"), lines.end());
    EXPECT_EQ(lines.back(), "@4493");
}

TEST(FactionSpecTest, CasesEndOnTheirLastStatement) {
    struct Ends {
        int32_t code, first, end;
    };
    // The measured cases.
    for (const Ends& e :
         {Ends{1, 4275, 4303}, Ends{2, 4307, 4320}, Ends{7, 4435, 4470}, Ends{9, 4487, 4500}}) {
        const forms::CaseSpec* c = forms::FindCase(forms::kFactionForm, e.code);
        ASSERT_NE(c, nullptr) << e.code;
        EXPECT_EQ(c->line, e.first) << e.code;
        EXPECT_FALSE(c->derived) << e.code;
        EXPECT_EQ(forms::CaseEnd(*c), e.end) << e.code;
    }
    // Each case starts four lines after the one before it ends (one spare line before 11), and the
    // last ends before the form leaves the switch at 4873.
    const auto cases = forms::kFactionForm.cases;
    for (size_t k = 1; k < cases.size(); ++k) {
        const int32_t gap = cases[k].line - forms::CaseEnd(cases[k - 1]);
        EXPECT_EQ(gap, cases[k].code == 11 ? 5 : 4) << cases[k].code;
    }
    EXPECT_LT(forms::CaseEnd(cases.back()), 4873);
    for (int32_t code : {23, 24, 28, -1})
        EXPECT_EQ(forms::FindCase(forms::kFactionForm, code), nullptr) << code;
    EXPECT_EQ(forms::FormFor(forms::kFaction).data, &forms::kFactionForm);
}

// The faction form's cells as one table: its sixteen rows in place, code 8 as code 0, each choice
// and enumeration at 0, a unit reference from the list's first name to its last, and every
// soundtrack title.
TEST_F(FactionCellTest, CellsAsOneTable) {
    Draw();  // the field table as user event 0 fills it
    const Dump labels = FormDump("text 656");
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.back(), "text 656 632 \"Soundtrack\" c16777215 h0 v1 @4253");
    EXPECT_EQ(FormDump("rect 936").back(), "rect 936 618 1200 646 fill c16777215 @4804");

    Names(iv::l_units, {"Tank", "Jeep", "Rifleman"});
    const std::vector<CellCase> cases = {
        {0, 1500, "1500"},    {8, 1500, "1500"},  {4, 0, "Main Structure"}, {6, 0, "None"},
        {7, 0, "Ground"},     {25, 0, "Random"},  {26, 0, "Random"},        {27, 0, "None"},
        {2, 1, "Tank"},       {2, 3, "Rifleman"}, {2, 4, "undefined"},      {27, 1, "Random"},
        {27, 2, "Ostrun"},    {27, 3, "Pelmark"}, {27, 4, "ZEV"},           {27, 5, "VAZ"},
        {27, 6, "Carvost 2"}, {27, 7, "Lumbrey"},
    };
    EXPECT_EQ(Run(cases), Expected(cases));
}

// The rows' parts split at each row's label, in row order.
std::vector<Dump> ByRow(const Dump& dump) {
    std::vector<Dump> rows;
    for (const std::string& line : dump) {
        if (line.rfind("text 656 ", 0) == 0) rows.emplace_back();
        if (!rows.empty()) rows.back().push_back(line);
    }
    return rows;
}

// A dump line dy lower (rect and line: both corners; text: its point; sprite: its point).
std::string Lowered(const std::string& line, int32_t dy) {
    std::vector<std::string> words;
    for (size_t at = 0, next; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
        next = line.find(' ', at);
        words.push_back(line.substr(at, next == std::string::npos ? next : next - at));
    }
    auto move = [&](size_t i) { words[i] = std::to_string(std::stoi(words[i]) + dy); };
    if (words[0] == "rect" || words[0] == "line") {
        move(2);
        move(4);
    } else if (words[0] == "text") {
        move(2);
    } else if (words[0] == "sprite") {
        move(4);
    }
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// Scrolled by k rows, row i draws on the line of row i - k: its label, box, marker and text, for
// every value code of the field table (5, 0, 2, 25, 26, 1, 27) and its structure rows alike, on
// the same statements. The rows above the window draw nothing.
TEST_F(FactionCellTest, ScrolledRowsMoveUpTogether) {
    Names(iv::l_units, {"Tank"});
    SetEntry(0, "Reds");
    for (int32_t row : {4, 5, 9, 10, 11, 15})
        SetEntry(row, 1);
    Draw();
    const std::vector<Dump> top = ByRow(FormDump());
    ASSERT_EQ(top.size(), 16u);
    for (int32_t k : {1, 4, 15}) {
        SCOPED_TRACE(k);
        Set(iv::rule_start_a, k);
        Draw();
        const std::vector<Dump> scrolled = ByRow(FormDump());
        ASSERT_EQ(scrolled.size(), static_cast<size_t>(16 - k));
        for (size_t j = 0; j < scrolled.size(); ++j) {
            Dump expected;
            for (const std::string& line : top[j + static_cast<size_t>(k)])
                expected.push_back(Lowered(line, -32 * k));
            EXPECT_EQ(scrolled[j], expected) << "row " << j + static_cast<size_t>(k);
        }
    }
}

// A row past the end of the code list reads no code, which counts as 0: a number cell.
TEST_F(FactionCellTest, ARowPastTheCodeListIsANumberCell) {
    FillList(iv::r_particle_string, {"Name", "Extra"});
    FillList(iv::r_particle_type, {5});
    SetEntry(1, 250);
    Draw();
    EXPECT_EQ(FormDump("text 1068"),
              (Dump{"text 1068 152 \"Def\" c0 h1 v1 @4384", "text 1068 184 \"250\" c0 h1 v1 @4269"}));
    EXPECT_EQ(FormDump("sprite"), (Dump{"sprite spr_int_mod 0 920 184 c16777215 @4266"}));
}

// The case leaves the switch on its own line after the last row, and with no rows at all.
TEST_F(FactionCellTest, TheFormLeavesItsCaseOnItsLine) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty) FactionRows({});
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawLocals parity;
        forms::DrawForm(s, forms::kFactionForm, parity);
        EXPECT_EQ(s.CurrentLine(), 4873);
    }
}

}  // namespace
}  // namespace rules_test
