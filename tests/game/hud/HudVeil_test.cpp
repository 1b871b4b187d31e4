// The HUD's editor palette readouts (view 0, while the map editor runs) and the black veil the
// match fades in from (every view, while fade_in is not 0).
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Frame.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";

class HudVeilTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Watch({"draw_set_colour", "draw_set_halign", "draw_set_valign"});
        PlaceViewZero(4000, 2000);
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }
    // The records of the statements between `first` and `last`.
    std::vector<const HudPrim*> Between(int32_t first, int32_t last) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim& p : prims)
            if (EventLine(p) >= first && EventLine(p) <= last) out.push_back(&p);
        return out;
    }
    CInstance* Editor(const char* tile, const char* unit) {
        CInstance* editor = AddEditor();
        Var(editor, iv::tile_string) = tile;
        Var(editor, iv::unit_string) = unit;
        return editor;
    }
};

TEST_F(HudVeilTest, TheEditorReadoutsDrawBoxesArrowsAndCentredCaptionsEvenOnceTheMatchIsDecided) {
    const char* const longName = "A tile set whose name is far wider than its box";
    Editor("Grass", longName);
    Var(Controller(), iv::my_state) = 1;
    DrawHud(0);

    const std::vector<const HudPrim*> drawn = Between(816, 830);
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(drawn[0]->name, "draw_set_colour");
    EXPECT_EQ(drawn[0]->args, (std::vector<double>{16777215}));
    const std::vector<double> boxes[] = {{4002, 2066, 4206, 2094, 0}, {5714, 2066, 5918, 2094, 0}};
    const double arrows[][2] = {{4192, 2080}, {5904, 2080}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const HudPrim& box = *drawn[1 + i];
        EXPECT_EQ(box.name, "draw_rectangle");
        EXPECT_EQ(box.args, boxes[i]);
        EXPECT_EQ(box.Rgb(), 16777215u);
        EXPECT_EQ(box.Alpha(), 255u);
        const HudPrim& arrow = *drawn[3 + i];
        EXPECT_EQ(arrow.name, "sprite");
        EXPECT_EQ(arrow.sprite, spr::spr_darrow);
        EXPECT_EQ(arrow.frame, 0);
        EXPECT_EQ(arrow.args[0], arrows[i][0]);
        EXPECT_EQ(arrow.args[1], arrows[i][1]);
    }
    EXPECT_EQ(drawn[5]->name, "draw_set_colour");
    EXPECT_EQ(drawn[5]->args, (std::vector<double>{0}));
    EXPECT_EQ(drawn[6]->name, "draw_set_halign");
    EXPECT_EQ(drawn[7]->name, "draw_set_valign");
    const HudPrim& text = *drawn[8];
    EXPECT_EQ(text.name, "draw_text");
    EXPECT_EQ(text.text, "Grass");
    EXPECT_EQ(text.args[0], 4102);
    EXPECT_EQ(text.args[1], 2080);
    EXPECT_EQ(text.Rgb(), 0u);
    EXPECT_EQ(text.halign, 1);
    EXPECT_EQ(text.valign, 1);
    EXPECT_EQ(text.font, font::font_test_1);

    // The right caption, whole however long.
    const HudPrim& right = *drawn[9];
    EXPECT_EQ(right.name, "draw_text");
    EXPECT_EQ(right.text, longName);
    EXPECT_EQ(right.args[0], 5814);
    EXPECT_EQ(right.args[1], 2080);
}

TEST_F(HudVeilTest, WithoutTheEditorOrOutsideViewZeroTheReadoutsDrawAndSetNothing) {
    // No editor: not a statement of the section records anything, setters included.
    DrawHud(0);
    EXPECT_TRUE(Between(816, 830).empty());

    Editor("Grass", "Base");
    for (int32_t view : {1, 2}) {
        SCOPED_TRACE(view);
        prims.clear();
        DrawHud(view);
        EXPECT_TRUE(Between(816, 830).empty());
    }
    prims.clear();
    DrawHud(0);
    EXPECT_EQ(Between(816, 830).size(), 10u);
}

TEST_F(HudVeilTest, TheVeilCoversTheThreeViewAreasAtFadeInPercent) {
    Slot(Controller(), bv::view_xview, 1) = 11000;
    Slot(Controller(), bv::view_yview, 1) = 40;
    const struct {
        double fadeIn;
        double alpha;
    } cases[] = {{100, 1}, {50, 0.5}, {0.5, 0.005}, {150, 1}, {-5, 0}};
    for (const auto& c : cases) {
        for (int32_t view : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "fade_in " << c.fadeIn << ", view " << view);
            Var(Controller(), iv::fade_in) = c.fadeIn;
            prims.clear();
            DrawHud(view);
            const std::vector<const HudPrim*> drawn = Between(836, 847);
            ASSERT_EQ(drawn.size(), 4u);
            EXPECT_EQ(drawn[0]->name, "draw_set_colour");
            EXPECT_EQ(drawn[0]->args, (std::vector<double>{0}));
            // View 0's rectangle stays on view 0's corner in every call; view 1's is the only use
            // of view 1's corner.
            const std::vector<double> rects[] = {
                {4000, 2000, 5920, 3080, 0}, {0, 0, 256, 256, 0}, {11000, 40, 11256, 1120, 0}};
            for (int i = 0; i < 3; ++i) {
                const HudPrim& r = *drawn[1 + i];
                EXPECT_EQ(r.name, "draw_rectangle");
                EXPECT_EQ(r.args, rects[i]);
                EXPECT_EQ(r.Rgb(), 0u);
                EXPECT_EQ(r.Alpha(), AlphaByte(c.alpha));
            }
        }
    }
}

TEST_F(HudVeilTest, AFadeInOfZeroOrWithinTheEpsilonOfZeroLeavesColourAndAlphaAlone) {
    for (double fadeIn : {0.0, 5e-11, -5e-11}) {
        SCOPED_TRACE(fadeIn);
        Var(Controller(), iv::fade_in) = fadeIn;
        // Called as the event calls it, after a colour and alpha of someone else's.
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.25f);
        const float before = GR_Draw_GetAlpha();
        prims.clear();
        {
            Scope s(kEvent, Controller(), Controller());
            hud::HudCtx h(s);
            hud::PassFadeIn(h);
        }
        EXPECT_TRUE(prims.empty());
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
        EXPECT_EQ(GR_Draw_GetAlpha(), before);
    }
    // A veil that draws leaves black at its alpha for the bar after it.
    GR_Draw_SetAlpha(0.4f);
    const float veil = GR_Draw_GetAlpha();
    GR_Draw_SetAlpha(1);
    Var(Controller(), iv::fade_in) = 40;
    {
        Scope s(kEvent, Controller(), Controller());
        hud::HudCtx h(s);
        hud::PassFadeIn(h);
    }
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u);
    EXPECT_EQ(GR_Draw_GetAlpha(), veil);
}

}  // namespace
}  // namespace match_test
