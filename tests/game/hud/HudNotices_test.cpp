// The HUD's notice stack: boxed notices at the top right and captions at the left, one row of 128
// pixels per notice drawn, the box fading with the notice's life, the fonts each kind leaves, and
// the texts' reference counts.
#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_ValueCounts.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr double VX = 4000, VY = 2000;

class HudNoticesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlaceViewZero(VX, VY);
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    static void AddNotice(double kind, const char* text, double life = 50) {
        CInstance* ctrl = Controller();
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_type), kind});
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_string), text});
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_life), life});
    }

    // The records drawn by the notice pass (lines 137 to 173), setters included when watched.
    std::vector<const HudPrim*> NoticeRecords(const std::string& name) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim* p : Named(name))
            if (EventLine(*p) >= 137 && EventLine(*p) <= 173) out.push_back(p);
        return out;
    }
    // The y of the top of each box, less view 0's y.
    std::vector<double> BoxTops() const {
        std::vector<double> out;
        for (const HudPrim* p : NoticeRecords("draw_roundrect"))
            out.push_back(p->args[1] - VY);
        return out;
    }
    // The y of each caption's white text, less view 0's y.
    std::vector<double> CaptionYs() const {
        std::vector<double> out;
        for (const HudPrim* p : NoticeRecords("draw_text"))
            if (p->top.name == kEvent) out.push_back(p->args[1] - VY);
        return out;
    }
};

TEST_F(HudNoticesTest, ACaptionThenABoxedNotice) {
    GR_Text_SetFont(font::headfont);  // whatever an earlier drawing left
    AddNotice(1, "Caption", 3);
    AddNotice(0, "Boxed", 50);
    DrawHud(0);

    // The caption: the dark halo and its centre copy from the glow script, then the white text.
    const std::vector<const HudPrim*> texts = NoticeRecords("draw_text");
    ASSERT_EQ(texts.size(), 6u);
    const double halo[4][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(texts[k]->args[0], VX + 64 + halo[k][0]);
        EXPECT_EQ(texts[k]->args[1], VY + 512 + halo[k][1]);
        EXPECT_EQ(texts[k]->Rgb(), 0u);
        EXPECT_EQ(texts[k]->Alpha(), AlphaByte(0.2));
    }
    for (int k = 4; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(texts[k]->args[0], VX + 64);
        EXPECT_EQ(texts[k]->args[1], VY + 512);
        EXPECT_EQ(texts[k]->text, "Caption");
        EXPECT_EQ(texts[k]->Alpha(), 255u);
        EXPECT_EQ(texts[k]->font, font::headfont);
        EXPECT_EQ(texts[k]->halign, 0);
    }
    EXPECT_EQ(texts[4]->Rgb(), 0u);
    EXPECT_EQ(texts[4]->top.name, "wql_Script_draw_text_glow");
    EXPECT_EQ(texts[5]->Rgb(), 16777215u);
    EXPECT_EQ(texts[5]->top.name, kEvent);
    EXPECT_EQ(texts[5]->top.line, 167);

    // The box in row 1, opaque at life 50, black.
    const std::vector<const HudPrim*> boxes = NoticeRecords("draw_roundrect");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->args, (std::vector<double>{VX + 1172, VY + 136, VX + 1656, VY + 248, 0}));
    EXPECT_EQ(boxes[0]->Rgb(), 0u);
    EXPECT_EQ(boxes[0]->Alpha(), 255u);

    // Its text wrapped at 452 in a white glow, in the font the caption left.
    const std::vector<const HudPrim*> wrapped = NoticeRecords("draw_text_ext");
    ASSERT_EQ(wrapped.size(), 5u);
    for (const HudPrim* p : wrapped) {
        EXPECT_EQ(p->Rgb(), 16777215u);
        EXPECT_EQ(p->text, "Boxed");
        EXPECT_EQ(p->args[3], 16);
        EXPECT_EQ(p->args[4], 452);
        EXPECT_EQ(p->font, font::font_test_1);
    }
    EXPECT_EQ(wrapped[4]->args[0], VX + 1180);
    EXPECT_EQ(wrapped[4]->args[1], VY + 140);
    EXPECT_EQ(wrapped[4]->Alpha(), 255u);
    EXPECT_EQ(wrapped[0]->args[0], VX + 1178);
    EXPECT_EQ(wrapped[0]->args[1], VY + 138);
}

TEST_F(HudNoticesTest, ABoxedNoticeDrawsInTheCurrentFontAndOnlyACaptionSetsFonts) {
    Watch({"draw_set_font"});
    for (int32_t before : {font::headfont, font::font_test_1}) {
        SCOPED_TRACE(before);
        GR_Text_SetFont(before);
        AddNotice(0, "Boxed");
        prims.clear();
        DrawHud(0);
        EXPECT_TRUE(NoticeRecords("draw_set_font").empty());
        const std::vector<const HudPrim*> wrapped = NoticeRecords("draw_text_ext");
        ASSERT_EQ(wrapped.size(), 5u);
        EXPECT_EQ(wrapped[4]->font, before);
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_type)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_string)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_life)});
    }
    AddNotice(1, "Caption");
    prims.clear();
    DrawHud(0);
    const std::vector<const HudPrim*> fonts = NoticeRecords("draw_set_font");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0]->args, std::vector<double>{font::headfont});
    EXPECT_EQ(fonts[0]->top.line, 161);
    EXPECT_EQ(fonts[1]->args, std::vector<double>{font::font_test_1});
    EXPECT_EQ(fonts[1]->top.line, 169);
}

TEST_F(HudNoticesTest, NoticesTakeRowsInTheOrderTheyAreDrawn) {
    const struct {
        const char* what;
        std::vector<double> kinds;
        std::vector<double> boxTops, captionYs;
    } cases[] = {
        {"six boxes", {0, 0, 0, 0, 0, 0}, {8, 136, 264, 392, 520, 648}, {}},
        {"other kinds take no row", {2, 0, -1, 0, 1}, {8, 136}, {512 + 256}},
        {"the fraction of a kind is dropped", {1.9, 0, 0.7, -0.5, 3}, {136, 264, 392}, {512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (double kind : c.kinds)
            AddNotice(kind, "Text");
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(BoxTops(), c.boxTops);
        EXPECT_EQ(CaptionYs(), c.captionYs);
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_type)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_string)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_life)});
    }
    // The sixth box of six reaches 760.
    for (int k = 0; k < 6; ++k)
        AddNotice(0, "Text");
    prims.clear();
    DrawHud(0);
    const std::vector<const HudPrim*> boxes = NoticeRecords("draw_roundrect");
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[5]->args[3], VY + 760);
}

TEST_F(HudNoticesTest, TheBoxFadesWithTheNoticesLifeButItsTextDoesNot) {
    const struct { double life, alpha; } cases[] = {{25, 1}, {10, 1}, {5, 0.5}, {0.5, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        AddNotice(0, "Fading", c.life);
        prims.clear();
        DrawHud(0);
        const std::vector<const HudPrim*> boxes = NoticeRecords("draw_roundrect");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->Alpha(), AlphaByte(c.alpha));
        const std::vector<const HudPrim*> wrapped = NoticeRecords("draw_text_ext");
        ASSERT_EQ(wrapped.size(), 5u);
        EXPECT_EQ(wrapped[4]->Alpha(), 255u);
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_type)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_string)});
        Call(fn::ds_list_clear, {Var(Controller(), iv::ui_display_life)});
    }
}

TEST_F(HudNoticesTest, WithoutNoticesOnlyTheLeftAlignmentIsSet) {
    Watch({"draw_set_colour", "draw_set_halign", "draw_set_valign", "draw_set_font"});
    GR_Text_SetHAlign(2);
    DrawHud(0);
    std::vector<std::string> notices;
    for (const HudPrim& p : prims)
        if (EventLine(p) >= 135 && EventLine(p) <= 173)
            notices.push_back(p.name + " " + std::to_string(EventLine(p)));
    EXPECT_EQ(notices, std::vector<std::string>{"draw_set_halign 135"});
    ASSERT_FALSE(Named("draw_set_halign").empty());
    EXPECT_EQ(Named("draw_set_halign")[0]->args, std::vector<double>{0});
    EXPECT_EQ(Named("draw_set_halign")[0]->halign, 2);  // the state it found
}

TEST_F(HudNoticesTest, TheSideViewsDrawNoNoticesAndLeaveTheListsAlone) {
    AddNotice(0, "Boxed", 7);
    AddNotice(1, "Caption", 7);
    for (int32_t view : {1, 2}) {
        prims.clear();
        DrawHud(view);
        EXPECT_TRUE(NoticeRecords("draw_roundrect").empty());
        EXPECT_TRUE(Named("draw_text_ext").empty());
        for (const HudPrim* p : Named("draw_text"))
            EXPECT_NE(p->text, "Caption");
    }
    EXPECT_EQ(Texts(Var(Controller(), iv::ui_display_string)),
              (std::vector<std::string>{"Boxed", "Caption"}));
    EXPECT_EQ(Numbers(Var(Controller(), iv::ui_display_life)), (std::vector<double>{7, 7}));
}

TEST_F(HudNoticesTest, TheNoticeTextsKeepTheirReferenceCounts) {
    AddNotice(1, "Caption");
    AddNotice(0, "Boxed");
    AddNotice(0, "Another box with a longer text that wraps over more than one line of the box");
    DrawHud(0);  // the first call may make what stays (glyph caches)
    const ScriptRecordCounts before = ScriptValue_LiveRecords();
    for (int k = 0; k < 3; ++k)
        DrawHud(0);
    const ScriptRecordCounts after = ScriptValue_LiveRecords();
    EXPECT_EQ(after.strings, before.strings);
    EXPECT_EQ(after.arrays, before.arrays);
    EXPECT_EQ(Texts(Var(Controller(), iv::ui_display_string)),
              (std::vector<std::string>{
                  "Caption", "Boxed",
                  "Another box with a longer text that wraps over more than one line of the box"}));
}

}  // namespace
}  // namespace match_test
