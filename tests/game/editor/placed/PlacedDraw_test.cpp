// The placed objects' editor drawing: the view flags, the view rectangle, the outline and white
// highlight, the waypoint's label, the trigger raised by its ground, and the state left behind.
#include <sstream>

#include "game/editor/placed/PlacedFixture.h"

using namespace wq;

namespace placed_test {
namespace {

constexpr int kC = 150, kR = 150;

class PlacedDrawTest : public PlacedTest {
protected:
    void StartDrawing() {
        StartPlaced();
        Global(gv::drawcell) = 1;
        Var(Console(), iv::g_outline) = 1;
        RecordCalls({"draw_sprite", "draw_sprite_ext", "draw_text", "d3d_set_fog", "draw_set_colour"});
    }
    // The object's draw event alone, what it called kept.
    void DrawOf(CInstance* i) {
        calls.clear();
        Perform(i, EVENT_DRAW, 0);
    }
    size_t Sprites() const { return CallsOf("draw_sprite").size() + CallsOf("draw_sprite_ext").size(); }
    // The view placed so that the object stands `dx` right of its left edge, 300 below its top.
    void ViewLeftOf(CInstance* i, double dx) { SetViewOrigin(Real(i, bv::x) - dx, Real(i, bv::y) - 300); }
};

TEST_F(PlacedDrawTest, ViewFoliageHidesFoliageAndSoundscapes) {
    StartDrawing();
    CInstance* f = MakeAt(obj::debris, kC, kR);
    CInstance* s = MakeAt(obj::soundscape, kC + 2, kR);
    ViewLeftOf(f, 500);
    for (CInstance* i : {f, s}) {
        DrawOf(i);
        EXPECT_EQ(Sprites(), 3u);  // the black pair and the sprite
    }
    Var(editor, iv::view_setting).Set(11, 0);  // "View Debris" changes nothing
    DrawOf(f);
    EXPECT_EQ(Sprites(), 3u);
    Var(editor, iv::view_setting).Set(12, 0);
    for (CInstance* i : {f, s}) {
        DrawOf(i);
        EXPECT_EQ(Sprites(), 0u);
        EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{});
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rotation of every foliage copy: the shared sway at tree detail 1, upright at 0, its own at 2.
TEST_F(PlacedDrawTest, FoliageRotationFollowsTheTreeDetail) {
    StartDrawing();
    CInstance* f = MakeAt(obj::debris, kC, kR);
    ViewLeftOf(f, 500);
    Var(f, iv::rot) = 1.5;
    Of(obj::ingame_sys, iv::glob_xrot) = 7;
    const struct {
        double detail;
        std::string rotation;
    } cases[] = {{1, "7"}, {0, "0"}, {2, "1.5"}};
    for (const auto& c : cases) {
        Var(Console(), iv::g_tree) = c.detail;
        DrawOf(f);
        const auto copies = CallsOf("draw_sprite_ext");
        ASSERT_EQ(copies.size(), 3u);
        for (const std::string& call : copies) {
            std::istringstream words(call);
            std::string w;
            for (int k = 0; k < 7; ++k)
                words >> w;
            EXPECT_EQ(w, c.rotation) << c.detail << ": " << call;
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedDrawTest, OutlineHighlightAndTheViewsEdge) {
    StartDrawing();
    CInstance* w = MakeAt(obj::waypoint, kC, kR);
    Var(w, iv::u_id) = 12;
    // Inside the view, unselected: eight black copies, the icon, then the label in black.
    ViewLeftOf(w, 500);
    DrawOf(w);
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), 8u);
    EXPECT_EQ(CallsOf("draw_sprite").size(), 1u);
    const double x = Real(w, bv::x), y = Real(w, bv::y);
    EXPECT_EQ(CallsOf("draw_text"), std::vector<std::string>{testing::PrintToString(x + 16) + " " +
                                                             testing::PrintToString(y - 41) + " 12"});
    EXPECT_EQ(calls.back().substr(0, 9), "draw_text");
    // Selected with outlines off: the white ring inside fog, and fog off again.
    Var(Console(), iv::g_outline) = 0;
    Var(w, iv::selected) = 1;
    DrawOf(w);
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), 8u);
    ASSERT_EQ(CallsOf("d3d_set_fog").size(), 2u);
    EXPECT_EQ(CallsOf("d3d_set_fog")[1].substr(0, 2), "0 ");
    EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{"0"});
    // On the view's left edge: off screen, no outline, the icon and label still drawn.
    ViewLeftOf(w, 0);
    DrawOf(w);
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), 0u);
    EXPECT_EQ(CallsOf("draw_sprite").size(), 1u);
    EXPECT_EQ(CallsOf("draw_text").size(), 1u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedDrawTest, TriggerIsRaisedByItsGroundAndItsTagIsNot) {
    StartDrawing();
    CInstance* t = MakeAt(obj::trigger, kC, kR);
    Var(t, iv::height) = 128;
    Var(t, iv::u_id) = 4;
    ViewLeftOf(t, 500);
    DrawOf(t);
    const double x = Real(t, bv::x), y = Real(t, bv::y);
    ASSERT_EQ(CallsOf("draw_sprite").size(), 1u);
    EXPECT_EQ(CallsOf("draw_sprite")[0], testing::PrintToString(Real(t, bv::sprite_index)) + " 0 " +
                                             testing::PrintToString(x) + " " +
                                             testing::PrintToString(y - 128));
    EXPECT_EQ(CallsOf("draw_text"), std::vector<std::string>{testing::PrintToString(x + 16) + " " +
                                                             testing::PrintToString(y - 41) + " 4"});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace placed_test
