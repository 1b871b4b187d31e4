// The rules editor end to end: an editor made by its own create event (which fills the field tables
// through user event 0), shown as the editor menu's "Edit Rules" shows it, a new definition of each
// kind made by the tree's folder menu (user event 2), and the whole draw event. Each kind's drawing
// has a reviewed dump and picture; its form part is the one the kind's own form tests review; the
// tree, the tab strip and the help agree with the open tab; and a seeded run over scroll positions,
// pointers, pickers and drags draws without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/Ruled.h"

using namespace wq;

namespace rules_test {
namespace {

struct KindCase {
    int32_t kind;
    const char* created;   // the name the folder menu gives the first new definition
    const char* reviewed;  // the kind's own reviewed dump (its definition opened by the fixture)
    const char* reviewedName;
    const char* file;  // this test's reviewed dump and picture, without extension
};

constexpr KindCase kCases[] = {
    {forms::kSidebar, "New Sidebar0", "FormSidebar_golden.dump", "Def", "RulesEndToEnd_Sidebar"},
    {forms::kUnit, "New Unit0", "FormUnit_golden.dump", "Def", "RulesEndToEnd_Unit"},
    {forms::kWeapon, "New Weapon0", "FormWeapon_golden.dump", "Def", "RulesEndToEnd_Weapon"},
    {forms::kString, "New String0", "FormString_golden.dump", "New String1", "RulesEndToEnd_String"},
    {forms::kScript, "New Script0", "FormScript_golden.dump", "Def", "RulesEndToEnd_Script"},
    {forms::kFaction, "New Faction0", "FormFaction_golden.dump", "Def", "RulesEndToEnd_Faction"},
};

// The trace line a dump line ends with.
int32_t LineOf(const std::string& line) {
    return std::stoi(line.substr(line.rfind(" @") + 2));
}

// The form's part of a dump: from the label-cell shading to the end of the form, before the help.
Dump FormPart(const Dump& dump) {
    Dump out;
    for (const std::string& line : dump)
        if (LineOf(line) >= 132 && LineOf(line) < 4883) out.push_back(line);
    return out;
}

// Every quoted `from` (a whole text) as `to`.
Dump Renamed(Dump dump, const std::string& from, const std::string& to) {
    for (std::string& line : dump)
        for (size_t at; (at = line.find('"' + from + '"')) != std::string::npos;)
            line.replace(at, from.size() + 2, '"' + to + '"');
    return dump;
}

class RulesEndToEndTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        // A fresh editor: the fixture's own is removed, its state set directly is not used.
        for (int32_t id : IdsOf(obj::obj_ruled))
            Instance_Destroy(Instance_FindById(id));
        ruled = Make(obj::obj_ruled);
        ASSERT_NE(ruled, nullptr);
        SetVisible(true);
    }
    // A new definition of `kind`, as the tree's folder menu makes it: listed, written, opened.
    void Create(int32_t kind) {
        Set(iv::side_select_type, 0);
        Set(iv::side_select_index_r, kind);
        Perform(ruled, EVENT_OTHER, 12);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

class RulesEndToEndKind : public RulesEndToEndTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        RulesEndToEndTest::SetUp();
        Create(GetParam().kind);
    }
};

TEST_P(RulesEndToEndKind, NewDefinitionDrawsItsReviewedDump) {
    const KindCase& k = GetParam();
    EXPECT_EQ(Real(ruled, iv::active_tab_type), k.kind);
    EXPECT_EQ(Texts(Var(ruled, iv::tab_list).Get()), (std::vector<std::string>{k.created}));
    DrawRules();
    ExpectReviewedDump(std::string(k.file) + ".dump");
    // The form drawn is the one its own tests review, but for the definition's name.
    const Dump reviewed = ReviewedDump(k.reviewed);
    ASSERT_FALSE(reviewed.empty()) << k.reviewed;
    EXPECT_EQ(FormPart(FormDump()), Renamed(FormPart(reviewed), k.reviewedName, k.created));
}

TEST_P(RulesEndToEndKind, NewDefinitionPictureMatchesTheReviewedOne) {
    ExpectReviewedImage(std::string(GetParam().file) + ".png");
}

// The tree shows the new definition under its own folder, expanded; the tab strip holds its one
// tab, framed as the open one; the pointer over a row shows that kind's help for that row.
TEST_P(RulesEndToEndKind, TreeTabsAndHelpFollowTheOpenTab) {
    const KindCase& k = GetParam();
    DrawRules();
    Dump tree;
    for (const std::string& line : FormDump("text"))
        if (LineOf(line) == 43 || LineOf(line) == 51) tree.push_back(line.substr(0, line.find(" c")));
    Dump expected;
    for (int32_t kind = 0, y = 140; kind < forms::kKindCount; ++kind, y += 24) {
        const std::string caption = ruled::kKinds[kind].caption;
        if (kind != k.kind) {
            expected.push_back("text 340 " + std::to_string(y) + " \"   " + caption + " ( empty ) \"");
            continue;
        }
        expected.push_back("text 340 " + std::to_string(y) + " \"-  " + caption + "\"");
        y += 24;
        expected.push_back("text 356 " + std::to_string(y) + " \"|- 1: " + k.created + "\"");
    }
    EXPECT_EQ(tree, expected);

    Dump tabs;
    for (const std::string& line : FormDump())
        if (LineOf(line) >= 104 && LineOf(line) <= 112) tabs.push_back(line.substr(0, line.rfind(" @")));
    EXPECT_EQ(tabs, (Dump{"rect 328 92 456 128 fill c0 a0.4", "rect 328 92 456 128 outline c16777215",
                          "text 392 108 \"" + std::string(k.created) + "\" c16777215 h1 v1"}));

    // Row 0 and the last row that is on screen and has help.
    const std::vector<std::string> help = Texts(Var(ruled, forms::Table(k.kind).helps).Get());
    const int32_t rows = static_cast<int32_t>(Texts(Var(ruled, forms::Table(k.kind).labels).Get()).size());
    const int32_t last = std::min({rows, static_cast<int32_t>(help.size()), 27}) - 1;
    for (int32_t row : {0, last}) {
        SCOPED_TRACE(row);
        Pointer(700, 152 + 32 * row);
        DrawRules();
        const Dump shown = FormDump("textext 1224 136");  // the help, beside the string form's text box
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(
            shown.front().rfind("textext 1224 136 s16 w368 \"" + help[static_cast<size_t>(row)] + "\"", 0),
            0u)
            << shown.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RulesEndToEndKind, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             const std::string file = info.param.file;
                             return file.substr(file.find('_') + 1);
                         });

// All six kinds open in one editor; a seeded run of the whole draw event over the open tab, the
// scroll position within the form, the pointer, the picker (as a press opens it, with a framed cell
// or none), a drag and the editor shown or hidden. No state of these raises an error.
TEST_F(RulesEndToEndTest, SeededDrawsOfRandomStatesRaiseNoError) {
    for (const KindCase& k : kCases)
        Create(k.kind);
    ASSERT_EQ(Texts(Var(ruled, iv::tab_list).Get()).size(), 6u);
    struct Picker {
        int32_t type, count;
    };
    constexpr Picker kPickers[] = {{-1, 0}, {3, 8}, {11, 8}, {12, 3}, {14, 46}, {15, 21}};
    std::mt19937 random(107);
    auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int32_t draw = 0; draw < 300; ++draw) {
        SCOPED_TRACE(draw);
        const int32_t tab = pick(0, 5);
        const int32_t kind =
            static_cast<int32_t>(Numbers(Var(ruled, iv::tab_type).Get())[static_cast<size_t>(tab)]);
        Set(iv::active_tab, tab);
        Set(iv::active_tab_int, tab + 1);
        Set(iv::active_tab_type, kind);
        const int32_t rows = static_cast<int32_t>(Texts(Var(ruled, forms::Table(kind).labels).Get()).size());
        Set(iv::rule_start_a, pick(0, std::max(0, rows - 27)));
        const Picker& picker = kPickers[pick(0, 5)];
        Set(iv::panel_type, picker.type);
        std::vector<Value> cells;
        for (int32_t v = 0; v < picker.count; ++v)
            cells.emplace_back(v);
        FillList(iv::panel_list, cells);
        Set(iv::select_panel, pick(-1, picker.count));
        const bool held = pick(0, 1) == 1;
        Set(iv::hold_uid, held ? pick(1, 6) : -1);
        Set(iv::hold_string, held ? kCases[pick(0, 5)].created : "");
        Set(iv::hold_x, pick(0, 1919));
        Set(iv::hold_y, pick(0, 1079));
        SetVisible(pick(0, 3) != 0);
        PlaceView(pick(0, 2) * 64, pick(0, 2) * 32);
        Pointer(vx + pick(0, 1919), vy + pick(0, 1079));
        DrawRules();
        EXPECT_LE(FormDump("textext 1224 136").size(), 1u);  // at most one row's help
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace rules_test
