// What follows every form: the hovered row's help text, the picker panels and the drag label; and
// the form table the draw event picks the open kind's form from.
#include <algorithm>

#include "Files/Graphics/Graphics_Primitives.h"
#include "game/rules_editor/forms/RulesDrawFixture.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

using FormsHelpTest = RulesDrawTest;
using FormsPickerTest = RulesDrawTest;
using FormsDragLabelTest = RulesDrawTest;
using FormsDispatchTest = RulesDrawTest;

Dump HelpTexts(const Dump& dump) {
    Dump out;
    for (const std::string& l : dump)
        if (l.rfind("textext 1224 136 ", 0) == 0) out.push_back(l);
    return out;
}

// The lines of `dump` drawn at event lines from..to.
Dump AtLines(const Dump& dump, int from, int to) {
    Dump out;
    for (const std::string& l : dump) {
        const int line = std::stoi(l.substr(l.rfind('@') + 1));
        if (line >= from && line <= to) out.push_back(l);
    }
    return out;
}

// The centre line of form window slot k.
double SlotY(int k) {
    return 152 + 32 * k;
}

TEST_F(FormsHelpTest, HoveredRowShowsItsOwnHelpEntry) {
    OpenTab(forms::kUnit);
    Pointer(700, SlotY(3));
    DrawRules();
    EXPECT_EQ(HelpTexts(FormDump("textext")), (Dump{"textext 1224 136 s16 w368 \"The speed which this object "
                                                    "can move around the map at.\" c16777215 h0 "
                                                    "v0 @4936"}));
}

TEST_F(FormsHelpTest, NoHelpOutsideTheRowBandsOrTheWindow) {
    struct Case {
        const char* what;
        int32_t kind;
        double start, x, y;
        const char* text;  // null: none
    };
    const Case cases[] = {
        {"left edge", forms::kUnit, 0, 640, SlotY(0), nullptr},
        {"right edge", forms::kUnit, 0, 1200, SlotY(0), nullptr},
        {"just inside", forms::kUnit, 0, 1199, SlotY(0), "The name of this object."},
        {"row border", forms::kUnit, 0, 700, 168, nullptr},
        {"slot 27", forms::kUnit, 0, 700, SlotY(27), nullptr},
        {"slot 26", forms::kUnit, 0, 700, SlotY(26),
         "Can this object target and attack enemies that are in the air?"},
        {"scrolled", forms::kUnit, 5, 700, SlotY(0), "What type of armour does this object have."},
        {"above the window", forms::kUnit, 5, 700, 120, nullptr},
        {"sidebar row 23", forms::kSidebar, 10, 700, SlotY(13), "Is this modifier relative?"},
        {"sidebar row 24", forms::kSidebar, 10, 700, SlotY(14), nullptr},
        {"string row 1", forms::kString, 0, 700, SlotY(1), "The string itself"},
        {"border above row 2", forms::kUnit, 0, 700, 200, nullptr},
        {"a pixel below it", forms::kUnit, 0, 700, 201,
         "How many hit points can this object take before being destroyed."},
        {"scrolled border", forms::kUnit, 1, 700, 168, nullptr},
        {"a pixel below the scrolled border", forms::kUnit, 1, 700, 169,
         "How many hit points can this object take before being destroyed."},
        {"weapon border", forms::kWeapon, 0, 700, 264, nullptr},
        {"a pixel below the weapon border", forms::kWeapon, 0, 700, 265,
         "What percentage of the total damage will this weapon inflict upon a target with Wood armoud?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTab(c.kind);
        Set(iv::rule_start_a, c.start);
        Pointer(c.x, c.y);
        DrawRules();
        const Dump help = HelpTexts(FormDump("textext"));
        if (!c.text) {
            EXPECT_TRUE(help.empty()) << help.front();
        } else {
            ASSERT_EQ(help.size(), 1u);
            EXPECT_NE(help[0].find(std::string("\"") + c.text + "\""), std::string::npos) << help[0];
        }
    }
}

TEST_F(FormsHelpTest, EachKindReadsItsOwnListInItsOwnBlock) {
    const char* const first[] = {"The name of this entry that appears as text on the sidebar.",
                                 "The name of this object.",
                                 "The name of this Weapon",
                                 "The name of the string",
                                 "The name of this Projectile",
                                 "The name of this Faction"};
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        OpenTab(kind);
        Pointer(700, SlotY(0));
        DrawRules();
        std::vector<const match_test::HudPrim*> texts;
        for (const match_test::HudPrim* p : Named("draw_text_ext"))
            if (p->Alpha() == 255 && p->args[0] - vx == 1224) texts.push_back(p);  // not a form's own
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, first[kind]);
        const int32_t line = texts[0]->next.line;
        EXPECT_GE(line, 4895 + 29 * kind);
        EXPECT_LE(line, 4920 + 29 * kind);
    }
    // A kind is taken by its whole part; outside 0 to 5 there is no help.
    Set(iv::active_tab_type, 2.7);
    DrawRules();
    EXPECT_EQ(HelpTexts(FormDump("textext")).size(), 1u);
    for (double kind : {-1.0, 6.0}) {
        Set(iv::active_tab_type, kind);
        DrawRules();
        EXPECT_TRUE(HelpTexts(FormDump("textext")).empty()) << kind;
    }
}

// Entries 0 .. n-1 in panel_list.
std::vector<Value> Entries(int n) {
    std::vector<Value> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i);
    return out;
}

TEST_F(FormsPickerTest, GridOfFiveColumns) {
    Set(iv::panel_type, 3);
    FillList(iv::panel_list, Entries(7));
    DrawRules();
    EXPECT_EQ(FormDump("sprite"), (Dump{
                                      "sprite sm_blank 0 1264 304 c0 @5108",
                                      "sprite sm_infantry1 0 1328 304 c0 @5114",
                                      "sprite sm_infantry2 0 1392 304 c0 @5120",
                                      "sprite sm_tank1 0 1456 304 c0 @5126",
                                      "sprite sm_infantry3 0 1520 304 c0 @5132",
                                      "sprite sm_tank2 0 1264 368 c0 @5138",
                                      "sprite sm_infantry1 0 1328 368 c0 @5144",
                                  }));
    // Drawn unscaled, unrotated, white at alpha 1.
    const match_test::HudPrim* p = Named("draw_sprite_ext").front();
    EXPECT_EQ(std::vector<double>(p->args.begin() + 4, p->args.end()),
              (std::vector<double>{1, 1, 0, 16777215, 1}));
}

TEST_F(FormsPickerTest, SoundsFillTenRowsAndTheSelectionFrameKeepsTheColourBeforeIt) {
    Set(iv::panel_type, 14);
    FillList(iv::panel_list, Entries(46));
    Set(iv::select_panel, 7);
    OpenTab(forms::kUnit);
    Pointer(700, SlotY(1));  // a help text leaves the colour white
    DrawRules();
    const Dump sprites = AtLines(FormDump("sprite"), 5282, 5552);  // the panel's, not the form's markers
    ASSERT_EQ(sprites.size(), 46u);
    EXPECT_EQ(sprites.front(), "sprite spr_unset 0 1264 304 c16777215 @5282");
    EXPECT_EQ(sprites[1], "sprite spr_soundicon 0 1328 304 c16777215 @5288");
    EXPECT_EQ(sprites.back(), "sprite spr_soundicon 0 1264 880 c16777215 @5552");
    EXPECT_EQ(AtLines(FormDump("rect"), 5559, 5577),
              (Dump{"rect 1360 336 1424 400 outline c16777215 @5567",
                    "rect 1361 337 1423 399 outline c16777215 @5568",
                    "rect 1362 338 1422 398 outline c16777215 @5569"}));
}

TEST_F(FormsPickerTest, PicturesByValue) {
    struct Case {
        const char* what;
        double panelType;
        std::vector<Value> entries;
        Dump sprites;
    };
    const Case cases[] = {
        {"turret 8 repeats 7",
         11,
         {7, 8},
         {"sprite p_tur_7 0 1264 304 c0 @5234", "sprite p_tur_7 0 1328 304 c0 @5240"}},
        {"unit art",
         15,
         {5, 0, 20},
         {"sprite p_veh_2 0 1264 304 c0 @5630", "sprite spr_unset 0 1328 304 c0 @5600",
          "sprite p_veh_9 0 1392 304 c0 @5720"}},
        {"whole part", 3.7, {2.7}, {"sprite sm_infantry2 0 1264 304 c0 @5120"}},
        {"outside the table keeps its cell", 3, {8, -1, 1}, {"sprite sm_infantry1 0 1392 304 c0 @5114"}},
        {"sound 46", 14, {46}, {"sprite spr_soundicon 0 1264 304 c0 @5558"}},
        {"no picker of that number", 4, {0, 1}, {}},
        {"closed", -1, {0, 1}, {}},
        {"empty list", 3, {}, {}},
        {"icon panel 0 to 7",
         3,
         {0, 1, 2, 3, 4, 5, 6, 7},
         {"sprite sm_blank 0 1264 304 c0 @5108", "sprite sm_infantry1 0 1328 304 c0 @5114",
          "sprite sm_infantry2 0 1392 304 c0 @5120", "sprite sm_tank1 0 1456 304 c0 @5126",
          "sprite sm_infantry3 0 1520 304 c0 @5132", "sprite sm_tank2 0 1264 368 c0 @5138",
          "sprite sm_infantry1 0 1328 368 c0 @5144", "sprite sm_infantry2 0 1392 368 c0 @5150"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(iv::panel_type, c.panelType);
        FillList(iv::panel_list, c.entries);
        DrawRules();
        EXPECT_EQ(FormDump("sprite"), c.sprites);
    }
}

TEST_F(FormsPickerTest, FrameOnlyOnAnEntryThatExists) {
    Set(iv::panel_type, 11);
    FillList(iv::panel_list, Entries(8));
    for (double select : {-1.0, 8.0}) {
        Set(iv::select_panel, select);
        DrawRules();
        EXPECT_TRUE(AtLines(FormDump("rect"), 5241, 5259).empty()) << select;
    }
    Set(iv::select_panel, 6);
    DrawRules();
    EXPECT_EQ(AtLines(FormDump("rect"), 5241, 5259),
              (Dump{"rect 1296 336 1360 400 outline c0 @5249", "rect 1297 337 1359 399 outline c0 @5250",
                    "rect 1298 338 1358 398 outline c0 @5251"}));
    EXPECT_FLOAT_EQ(GR_Draw_GetAlpha(), 1.0f);
}

TEST_F(FormsDragLabelTest, ShownOnlyPastThirtyTwoPixels) {
    Set(iv::hold_uid, 2);
    Set(iv::hold_string, "Jeep");
    Set(iv::hold_x, 500);
    Set(iv::hold_y, 500);
    Pointer(532, 500);
    DrawRules();
    EXPECT_TRUE(AtLines(FormDump(), 5754, 5772).empty());

    Pointer(533, 500);
    DrawRules();
    const Dump all = FormDump();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(Dump(all.end() - 2, all.end()), (Dump{"rect 469 488 597 504 fill c16777215 a0.6 @5760",
                                                    "text 533 496 \"Jeep\" c0 h1 v1 @5766"}));

    Set(iv::hold_uid, -1);
    DrawRules();
    EXPECT_TRUE(AtLines(FormDump(), 5754, 5772).empty());
}

// A form of the test's own, put in the table for one kind.
struct Recorded {
    int calls = 0;
    double toggle = -1;
};
Recorded g_recorded;
void RecordForm(Scope& s, const forms::FormSpec&, forms::DrawLocals& locals) {
    ++g_recorded.calls;
    g_recorded.toggle = locals.toggle;
    s.Call(fn::draw_line, {0, 0, 1, 1});  // a mark of where in the event the form ran
}
const int kSpecMark = 0;

class FormsDispatchTableTest : public RulesDrawTest {
protected:
    void SetUp() override {
        RulesDrawTest::SetUp();
        g_recorded = {};
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
            kept_[kind] =
                forms::ReplaceForm(kind, {reinterpret_cast<const forms::FormSpec*>(&kSpecMark), RecordForm});
    }
    void TearDown() override {
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
            forms::ReplaceForm(kind, kept_[kind]);
        RulesDrawTest::TearDown();
    }
    forms::FormSlot kept_[forms::kKindCount];
};

TEST_F(FormsDispatchTableTest, OpenKindsFormRunsAfterTheShadingAndBeforeTheHelp) {
    OpenTab(forms::kWeapon);
    Pointer(700, SlotY(0));
    DrawRules();
    EXPECT_EQ(g_recorded.calls, 1);
    EXPECT_EQ(g_recorded.toggle, 1);  // 27 cells flipped it from 0
    const Dump all = FormDump();
    const auto mark = std::find(all.begin(), all.end(), "line 0 0 1 1 c8421504 a0.3 @141");
    ASSERT_NE(mark, all.end());
    EXPECT_NE(std::prev(mark)->find("c8421504"), std::string::npos);
    EXPECT_EQ(std::next(mark)->rfind("textext 1224 136", 0), 0u);

    g_recorded = {};
    Set(iv::active_tab_type, 3);  // the string form: 2 cells
    DrawRules();
    EXPECT_EQ(g_recorded.toggle, 0);
}

TEST_F(FormsDispatchTableTest, NoFormForOtherKindsOrAHiddenEditor) {
    OpenTab(forms::kUnit);
    for (double kind : {-1.0, 6.0, -1.5}) {
        g_recorded = {};
        Set(iv::active_tab_type, kind);
        DrawRules();
        EXPECT_EQ(g_recorded.calls, 0) << kind;
    }
    Set(iv::active_tab_type, 5.9);
    DrawRules();
    EXPECT_EQ(g_recorded.calls, 1);
    g_recorded = {};
    SetVisible(false);
    DrawRules();
    EXPECT_EQ(g_recorded.calls, 0);
}

TEST_F(FormsDispatchTest, UnregisteredKindsHaveNoForm) {
    EXPECT_EQ(forms::FormFor(-1).data, nullptr);
    EXPECT_EQ(forms::FormFor(6).data, nullptr);
}

}  // namespace
}  // namespace rules_test
