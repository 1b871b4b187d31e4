// The HUD fixture's recording: a primitive from the table and a sprite from a direct entry, each
// with the draw state it was drawn under and the two innermost frames of the trace chain.
#include "game/hud/HudFixture.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Object/Object_Instance.h"

using namespace wq;

namespace match_test {
namespace {

class HudFixtureTest : public HudTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }
};

TEST_F(HudFixtureTest, RecordsTextAndDirectSpritesWithTheirStateAndFrames) {
    {
        Scope outer("hud_caller", Controller(), Controller());
        outer.Line(7);
        Scope s("hud_inner", Controller(), Controller());
        s.Line(3);
        s.Call(fn::draw_set_colour, {255});
        DrawSetAlpha(0.5);
        s.Call(fn::draw_set_font, {font::font_test_1});
        s.Call(fn::draw_set_halign, {2});
        s.Call(fn::d3d_set_fog, {1, 16777215, 0, 0});
        s.Line(4);
        s.Call(fn::draw_text, {100, 200, "Ready"});
        s.Call(fn::d3d_set_fog, {0, 16777215, 0, 0});
        s.Line(5);
        DrawSpriteExt(s, spr::spr_spanner, 0, 300, 400, 2, 1, 90, 65535, 0.25);
    }
    ASSERT_EQ(prims.size(), 2u);
    const HudPrim& text = prims[0];
    EXPECT_EQ(text.name, "draw_text");
    EXPECT_EQ(text.text, "Ready");
    EXPECT_EQ(text.args[0], 100);
    EXPECT_EQ(text.args[1], 200);
    EXPECT_EQ(text.Rgb(), 255u);
    EXPECT_EQ(text.Alpha(), 127u);
    EXPECT_EQ(text.font, font::font_test_1);
    EXPECT_EQ(text.halign, 2);
    EXPECT_TRUE(text.fog);
    EXPECT_EQ(text.fogColour, 0xFFFFFFFFu);
    EXPECT_EQ(text.top.name, "hud_inner");
    EXPECT_EQ(text.top.line, 4);
    EXPECT_EQ(text.next.name, "hud_caller");
    EXPECT_EQ(text.next.line, 7);

    const HudPrim& sprite = prims[1];
    EXPECT_EQ(sprite.name, "sprite");
    EXPECT_EQ(sprite.sprite, spr::spr_spanner);
    EXPECT_EQ(sprite.frame, 0);
    EXPECT_EQ(sprite.args, (std::vector<double>{300, 400, 2, 1, 90, 65535, 0.25}));
    EXPECT_FALSE(sprite.fog);
    EXPECT_EQ(sprite.top.line, 5);
}

TEST_F(HudFixtureTest, HoldsTheMatchesObjectsAndTheEditorOnRequest) {
    EXPECT_NE(Controller(), nullptr);
    EXPECT_FALSE(IdsOf(obj::obj_console).empty());
    EXPECT_FALSE(IdsOf(obj::obj_scroll).empty());
    EXPECT_FALSE(IdsOf(obj::sidebar).empty());
    EXPECT_TRUE(IdsOf(obj::editor_ui).empty());
    EXPECT_NE(AddEditor(), nullptr);
    EXPECT_EQ(IdsOf(obj::editor_ui).size(), 1u);
    EXPECT_NE(AddUnit({.x = 320, .y = 320, .kind = 1}), nullptr);
    EXPECT_NE(AddProjectile(100, 100), nullptr);
    EXPECT_EQ(IdsOf(obj::obj_proj).size(), 1u);
    Without(obj::obj_scroll);
    EXPECT_TRUE(IdsOf(obj::obj_scroll).empty());
    EXPECT_EQ(Of(obj::obj_scroll, iv::locked).Get().Kind(), ValueKind::Undefined);
}

}  // namespace
}  // namespace match_test
