// The string form: its two rows and the text box that grows with its wrapped text, alone and in the
// whole draw event (a reviewed dump and picture of a new definition); the headings of the string
// copy against the others; and the weapon form's rows as the draw event shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/rules_editor/forms/FormFixture.h"
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/files/Files.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

constexpr int32_t kTextLine = 3567;  // the text box case's first line

// The string form alone, its lists holding the rows given.
class StringWidgetTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Set(iv::active_tab_type, forms::kString);
        StringRows({{"Name", 5}, {"String", 48}});
    }
    void StringRows(std::initializer_list<FormRow> rows) {
        std::vector<Value> labels, types;
        for (const FormRow& r : rows) {
            labels.emplace_back(r.label);
            types.emplace_back(r.type);
        }
        FillList(iv::r_warhead_string, labels);
        FillList(iv::r_warhead_type, types);
    }
    void Draw() { DrawSidebar(forms::kStringForm); }
    double TestHeight() { return Real(ruled, iv::test_height); }
    // The text box's bottom edge, relative to the view.
    double BoxBottom() const { return Named("draw_rectangle").back()->args[3] - vy; }
};

TEST_F(StringWidgetTest, NameAndTextOfANewDefinition) {
    Call(fn::draw_set_font, {9});  // "M" 18 high: one line keeps the one-line box
    SetEntry(0, "New String3");
    SetEntry(1, files::kNewStringText);
    Draw();
    EXPECT_EQ(TestHeight(), 0);
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @3112",
                              "rect 936 138 1200 166 fill c16777215 @3242",
                              "text 1068 152 \"New String3\" c0 h1 v1 @3245",
                              "text 656 184 \"String\" c16777215 h0 v1 @3112",
                              "rect 936 170 1200 198 fill c16777215 @3580",
                              "sprite spr_reference 0 920 184 c16777215 @3582",
                              "textext 1068 176 s16 w256 \"Enter String Here\" c0 h1 v0 @3585",
                          }));
}

// The box grows by the wrapped height beyond 18: nothing for an empty text or one line of a font
// whose "M" is 18 high, then 16 more for every further line, whether the text breaks at "#" or wraps
// at 256; a taller font grows even one line. A number shows as `string` writes it.
TEST_F(StringWidgetTest, TextBoxGrowsWithTheWrappedHeight) {
    constexpr int32_t kM18 = 9, kM38 = 11;  // fonts whose "M" is 18 and 38 high
    const std::string wide(65, 'W');        // 1105 wide: five lines at 256
    struct Row {
        int32_t font;
        Value value;
        double height;
        std::string shown;
    };
    const Row rows[] = {
        {kM18, "", 0, ""},
        {kM18, "Short", 0, "Short"},
        {kM18, 5, 0, "5"},
        {kM18, "a#b", 16, "a#b"},
        {kM18, "a#b#c", 32, "a#b#c"},
        {kM18, "a#b#c#d", 48, "a#b#c#d"},
        {kM18, wide.c_str(), 64, wide},
        {kM38, "Short", 20, "Short"},
        {kM38, "", 0, ""},
    };
    for (const Row& r : rows) {
        Call(fn::draw_set_font, {r.font});
        SetEntry(1, r.value);
        Set(iv::test_height, 999);  // rewritten by every frame
        Draw();
        EXPECT_EQ(TestHeight(), r.height) << r.shown;
        EXPECT_EQ(FormDump("rect 936 170"),
                  (Dump{"rect 936 170 1200 " + std::to_string(198 + static_cast<int>(r.height)) +
                        " fill c16777215 @3580"}))
            << r.shown;
        EXPECT_EQ(FormDump("textext"),
                  (Dump{"textext 1068 176 s16 w256 \"" + r.shown + "\" c0 h1 v0 @3585"}));
    }
}

// The box follows its row's place (d = 32 (i - rule_start_a)); the rows keep their 32-pixel places
// whatever the box does.
TEST_F(StringWidgetTest, TheBoxFollowsItsRow) {
    Call(fn::draw_set_font, {9});
    StringRows({{"Spare", 30}, {"Spare", 30}, {"String", 48}, {"Name", 5}});
    SetEntry(2, "a#b#c");
    SetEntry(3, "x");
    for (const int32_t start : {0, 1, 2}) {
        Set(iv::rule_start_a, start);
        Draw();
        const int32_t d = 64 - 32 * start;
        EXPECT_EQ(FormDump("rect"), (Dump{
                                        "rect 936 " + std::to_string(138 + d) + " 1200 " +
                                            std::to_string(198 + d) + " fill c16777215 @3580",
                                        "rect 936 " + std::to_string(170 + d) + " 1200 " +
                                            std::to_string(198 + d) + " fill c16777215 @3242",
                                    }))
            << start;
    }
}

TEST_F(StringWidgetTest, NoOpenTabLeavesTheValueUnreadAndTheBoxOneLine) {
    Var(ruled, iv::entry) = 0;  // reading it would report: it is not an array
    Set(iv::active_tab_int, -1);
    Set(iv::test_height, 40);
    const size_t before = errors.size();
    Draw();
    EXPECT_EQ(errors.size(), before) << errors.back();
    EXPECT_EQ(TestHeight(), 0);
    EXPECT_EQ(BoxBottom(), 198);
    EXPECT_EQ(Texts(), Dump{});
    EXPECT_TRUE(Named("draw_text_ext").empty());
    EXPECT_EQ(GR_Text_GetVAlign(), 1);  // middle again
}

// A name runs past the box on one line; the text wraps at 256 and starts 6 below the box's top.
TEST_F(StringWidgetTest, OnlyTheTextWraps) {
    Call(fn::draw_set_font, {9});
    const std::string name(40, 'N');
    ASSERT_GT(Call(fn::string_width, {name.c_str()}).Real(), 264);
    SetEntry(0, name.c_str());
    SetEntry(1, name.c_str());
    Draw();
    EXPECT_EQ(FormDump("text 1068"), (Dump{"text 1068 152 \"" + name + "\" c0 h1 v1 @3245"}));
    EXPECT_EQ(FormDump("textext"), (Dump{"textext 1068 176 s16 w256 \"" + name + "\" c0 h1 v0 @3585"}));
    EXPECT_GT(TestHeight(), 0);
}

// Type codes truncate toward zero; the string copy's markers and category names are its own.
TEST_F(StringWidgetTest, TheCopyOfTheWidgetSetDrawsItsOwnMarkersAndNames) {
    Names(iv::l_units, {"Tank"});
    StringRows({{"a", 48.9}, {"b", 5.9}, {"c", 4}, {"d", 4}, {"e", 2}, {"f", 0}, {"g", 23}, {"h", -1}});
    SetEntry(0, "");
    SetEntry(1, "Barracks");
    SetEntry(2, 3);
    SetEntry(3, 4);
    SetEntry(4, 1);
    SetEntry(5, 7);
    Draw();
    EXPECT_EQ(TextsByRow(8),
              (std::vector<std::string>{"", "Barracks", "Vehicle/Navi", "", "Tank", "7", "", ""}));
    Dump sprites = FormDump("sprite");
    EXPECT_EQ(sprites, (Dump{
                           "sprite spr_reference 0 920 152 c16777215 @3582",
                           "sprite spr_reference 0 920 216 c16777215 @3205",
                           "sprite spr_reference 0 920 248 c16777215 @3205",
                           "sprite spr_reference 0 920 280 c16777215 @3172",
                           "sprite spr_int_mod 0 920 312 c16777215 @3127",
                       }));
}

TEST_F(StringWidgetTest, AnEntryThatIsNotAnArrayReportsAtTheTextRead) {
    const ErrorHandlers kept = Error_GetHandlers();
    Reports().clear();
    Error_SetHandlers({KeepReport, [](int) {}, nullptr});
    StringRows({{"String", 48}});
    Var(ruled, iv::entry) = 0;
    Draw();
    Error_SetHandlers(kept);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().front(),
              "trying to index variable that is not an array @" + std::to_string(kTextLine + 4));
}

TEST(StringFormSpecTest, CasesFollowEachOtherOnTheirStatedLines) {
    const forms::FormSpec& form = forms::kStringForm;
    for (const auto& [code, line] : {std::pair{0, 3123}, {8, 3335}, {9, 3348}, {10, 3366}, {48, kTextLine}}) {
        const forms::CaseSpec* c = forms::FindCase(form, code);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->line, line);
    }
    for (size_t k = 0; k < form.cases.size(); ++k) {
        EXPECT_FALSE(form.cases[k].derived) << form.cases[k].code;
        if (k == 0) continue;
        const int32_t gap = form.cases[k].line - forms::CaseEnd(form.cases[k - 1]);
        EXPECT_EQ(gap, form.cases[k].code == 10 ? 5 : 4) << form.cases[k].code;
    }
    EXPECT_EQ(form.lines.loop, 3103);
    EXPECT_EQ(form.lines.window, 3106);
    EXPECT_EQ(form.lines.dispatch, 3118);
    EXPECT_EQ(forms::FormFor(forms::kString).data, &form);
}

// The whole draw event over the field table of user event 0.
class StringFormTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kString);
        SetEntry(0, "New String1");
        SetEntry(1, files::kNewStringText);
    }
};

// The draw state the string form leaves, caught as the form returns inside the whole event.
struct LeftState {
    float alpha = -1;
    uint32_t colour = 1;
};
LeftState g_left;
void DrawStringAndKeepState(Scope& s, const forms::FormSpec& data, forms::DrawLocals& locals) {
    forms::DrawForm(s, data, locals);
    g_left = {GR_Draw_GetAlpha(), GR_Draw_GetColour() & 0xFFFFFFu};
}

// Before its rows the form sets black at 0.5, the two label cells having left the shading parity at
// 0: with both rows scrolled off, that is what it leaves.
TEST_F(StringFormTest, BothRowsScrolledOffLeaveBlackAtAHalf) {
    const forms::FormSlot kept =
        forms::ReplaceForm(forms::kString, {&forms::kStringForm, DrawStringAndKeepState});
    Set(iv::rule_start_a, 2);
    g_left = {};
    DrawRules();
    EXPECT_EQ(g_left.alpha, match_test::Kept(0.5));
    EXPECT_EQ(g_left.colour, 0u);
    forms::ReplaceForm(forms::kString, kept);
}

TEST_F(StringFormTest, NewDefinitionDumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormString_golden.dump");
    // The two shaded cells, then the two rows.
    EXPECT_EQ(FormDump("rect 648").size(), 2u);
}

TEST_F(StringFormTest, NewDefinitionPictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormString_golden.png");
}

// A heading row draws its title 8 pixels lower in the string form than in the other forms.
TEST_F(StringFormTest, HeadingsSitLowerInTheStringForm) {
    FillList(iv::r_warhead_string, {"Section"});
    FillList(iv::r_warhead_type, {20});
    DrawRules();
    EXPECT_EQ(FormDump("text 680"), (Dump{"text 680 168 \"Section\" c16777215 h0 v1 @3537"}));

    OpenTab(forms::kSidebar);
    FillList(iv::r_sidebar_string, {"Section"});
    FillList(iv::r_sidebar_type, {20});
    DrawRules();
    EXPECT_EQ(FormDump("text 680"), (Dump{"text 680 160 \"Section\" c16777215 h0 v1 @936"}));
}

// The weapon form as the draw event shows it, over user event 0's table: where its rows stand when
// scrolled and the references its shared codes show. It needs the weapon form's data, registered
// from its own file.
class WeaponSlotsTest : public RulesDrawTest {
protected:
    void SetUp() override {
        RulesDrawTest::SetUp();
        if (!forms::FormFor(forms::kWeapon).data) GTEST_SKIP() << "no weapon form registered";
        OpenTab(forms::kWeapon);
    }
};

TEST_F(WeaponSlotsTest, RowsStandInTheirSlots) {
    Set(iv::rule_start_a, 10);
    SetEntry(21, 2);  // "First Effect", row 21: slot 11
    DrawRules();
    Dump row;
    for (const std::string& line : FormDump())
        if (line.find(" 490 ") != std::string::npos || line.find(" 504 ") != std::string::npos)
            row.push_back(line);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].rfind("text 656 504 \"First Effect\"", 0), 0u) << row[0];
    EXPECT_EQ(row[1].rfind("rect 936 490 1200 518 fill", 0), 0u) << row[1];
    EXPECT_EQ(row[2].rfind("sprite spr_reference 0 920 504", 0), 0u) << row[2];
    EXPECT_EQ(row[3].rfind("text 1068 504 \"Fireball\" c0", 0), 0u) << row[3];

    Set(iv::rule_start_a, 3);
    DrawRules();
    EXPECT_EQ(FormDump("text 656 184").size(), 1u);  // "Damage", row 4, in slot 1
    EXPECT_EQ(FormDump("rect 936 170 1200 198").size(), 1u);
}

TEST_F(WeaponSlotsTest, ReferencesNameThePositionInTheirLists) {
    FillList(iv::l_warheads, {"Blurb", "Face", "Third String"});
    FillList(iv::l_projectiles, {"Patrol", "Guard", "Third Script"});
    FillList(iv::r_weapon_string, {"Description", "Script"});
    FillList(iv::r_weapon_type, {10, 19});
    SetEntry(0, 3);
    SetEntry(1, 3);
    DrawRules();
    const Dump texts = FormDump("text 1068");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("text 1068 152 \"Third String\"", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("text 1068 184 \"Third Script\"", 0), 0u) << texts[1];
}

// A type list shorter than the label list reads undefined for the missing types: code 0, a number.
TEST_F(StringWidgetTest, AMissingTypeDrawsANumber) {
    FillList(iv::r_warhead_string, {"Name", "Extra"});
    FillList(iv::r_warhead_type, {5});
    SetEntry(0, "Blurb");
    SetEntry(1, 7);
    Draw();
    EXPECT_EQ(FormDump("sprite"), (Dump{"sprite spr_int_mod 0 920 184 c16777215 @3127"}));
    EXPECT_EQ(Texts(), (Dump{"Blurb", "7"}));
}

// After its last row, or with no row at all, the form leaves its case on its own line.
TEST_F(StringWidgetTest, TheFormLeavesItsCaseOnItsLine) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty) StringRows({});
        Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
        forms::DrawLocals parity;
        forms::DrawForm(s, forms::kStringForm, parity);
        EXPECT_EQ(s.CurrentLine(), 3601);
    }
}

// A row drawn after a grown text box paints its own label, box and text over the box's lower part;
// in the form's own table the text row is the last, so its box and text are the last drawn.
TEST_F(StringWidgetTest, ARowAfterAGrownBoxPaintsOverItAndTheTextRowIsLast) {
    Call(fn::draw_set_font, {9});  // "M" 18 high: three lines grow the box by 32
    StringRows({{"String", 48}, {"Name", 5}});
    SetEntry(0, "a#b#c");
    SetEntry(1, "x");
    Draw();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"String\" c16777215 h0 v1 @3112",
                              "rect 936 138 1200 198 fill c16777215 @3580",
                              "sprite spr_reference 0 920 152 c16777215 @3582",
                              "textext 1068 144 s16 w256 \"a#b#c\" c0 h1 v0 @3585",
                              "text 656 184 \"Name\" c16777215 h0 v1 @3112",
                              "rect 936 170 1200 198 fill c16777215 @3242",
                              "text 1068 184 \"x\" c0 h1 v1 @3245",
                          }));

    StringRows({{"Name", 5}, {"String", 48}});
    SetEntry(0, "x");
    SetEntry(1, "a#b#c");
    Draw();
    EXPECT_EQ(FormDump(), (Dump{
                              "text 656 152 \"Name\" c16777215 h0 v1 @3112",
                              "rect 936 138 1200 166 fill c16777215 @3242",
                              "text 1068 152 \"x\" c0 h1 v1 @3245",
                              "text 656 184 \"String\" c16777215 h0 v1 @3112",
                              "rect 936 170 1200 230 fill c16777215 @3580",
                              "sprite spr_reference 0 920 184 c16777215 @3582",
                              "textext 1068 176 s16 w256 \"a#b#c\" c0 h1 v0 @3585",
                          }));
}

}  // namespace
}  // namespace rules_test
