// editor_ui's draw event, step 6: the bounds band, the cliff cursor, the backdrops, the status line
// and the brush panel with the cliff strip and the unit controls.
#include <gtest/gtest.h>

#include <string>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Main.h"
#include "game/editor/draw/EditorDrawFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using EditorDrawPanels = EditorDrawTest;

TEST_F(EditorDrawPanels, BoundsBandCliffCursorThenBackdropsOverThem) {
    Of(obj::ingame_sys, iv::bound_x1) = 900;
    Of(obj::ingame_sys, iv::bound_y1) = 800;
    Of(obj::ingame_sys, iv::bound_x2) = 100;
    Of(obj::ingame_sys, iv::bound_y2) = 200;
    Set(iv::select_type, 2);
    Set(iv::cliff_select_x, 4);
    Set(iv::cliff_s_side, 2.7);
    Set(iv::mouse_xx_z, 300);
    Set(iv::mouse_yy_z, 500);
    Set(iv::mouse_c_z, 64);
    PlaceView(1000, 2000);
    DrawEditor();
    const Dump want{
        "draw_rectangle 900 800 100 200 1 c255 a0.75",
        "draw_rectangle 899 799 101 201 1 c255 a0.75",
        "draw_rectangle 901 801 99 199 1 c255 a0.75",
        "draw_rectangle 898 798 102 202 1 c255 a0.75",
        "draw_rectangle 902 802 98 198 1 c255 a0.75",
        "draw_sprite_ext 12 2 300 436 1 1 0 16777215 0.5 c16777215 a1",
        "draw_rectangle 1000 2000 2920 2032 0 c0 a0.8",
        "draw_rectangle 1000 3048 2920 3080 0 c0 a0.8",
        "draw_rectangle 1000 2064 1208 2952 0 c0 a0.8",
        "draw_rectangle 2712 2064 2920 2952 0 c0 a0.8",
    };
    const Dump all = Lines();
    ASSERT_GE(all.size(), 10u);
    EXPECT_EQ(Dump(all.begin(), all.begin() + 10), want);
    EXPECT_EQ(drawn[10].font, font::font_test_1);

    // No band unless View Boundaries is exactly on; no cursor without a picked piece.
    for (double setting : {0.5, 2.0, 0.0}) {
        Var(editor, iv::view_setting).Set(10, setting);
        Set(iv::cliff_select_x, -1);
        DrawEditor();
        EXPECT_EQ(Lines().front(), "draw_rectangle 1000 2000 2920 2032 0 c0 a0.8") << setting;
    }
}

class EditorDrawStatus : public EditorDrawTest {
protected:
    std::string Status() {
        DrawEditor();
        for (const std::string& l : Lines("glow"))
            if (l.find("View x/y") != std::string::npos) return l;
        return "";
    }
};

TEST_F(EditorDrawStatus, OneLineOfPositionsCountsCreditsAndFrameRate) {
    PlaceView(5000, 12.5);
    PointAt(20, 30);
    Set(iv::mouse_xx_z, EditorTest::CellX(-1, 7));
    Set(iv::mouse_yy_z, EditorTest::CellY(-1, 7));
    for (int i = 0; i < 3; ++i)
        Make(obj::resource, 100 + i, 100);
    Make(obj::waypoint);
    Make(obj::waypoint);
    Instance_Destroy(Instance_FindById(IdsOf(obj::waypoint).back()));  // gone this step
    Of(obj::ingame_sys, iv::resource_worth) = 2.5;
    FrameTimes.fps = 59;
    FpsReal = 59.6f;
    EXPECT_EQ(
        Status(),
        "glow 5008 1076.5 \"View x/y: 5000/12.50    |    Mouse x/y: 20/30    |    Grid Mouse x/y: -1/7   "
        "|   Pre-Unit Total: 0   |   Waypoint Total: 1    |   Light Total: 0   |   Trigger Total: 0  |   "
        "Total Resources (in credits): 7.50   |   FPS: 59/60\" c16777215 a1 h0 v1");
    FpsReal = 60.5f;  // half to even
    Of(obj::ingame_sys, iv::resource_worth) = 2;
    const std::string line = Status();
    EXPECT_NE(line.find("(in credits): 6   |   FPS: 59/60\""), std::string::npos) << line;
}

class EditorDrawPanel : public EditorDrawTest {
protected:
    // The strip's piece frames (white outlines 128 high), view 0 at (100, 200).
    Dump PieceFrames() const {
        Dump out;
        for (const std::string& l : Lines("draw_rectangle"))
            if (l.find(" 1088 ") != std::string::npos && l.find(" 1216 1 ") != std::string::npos)
                out.push_back(l);
        return out;
    }
};

TEST_F(EditorDrawPanel, CliffStripShowsTwelvePiecesAndFramesThePickedOne) {
    PlaceView(100, 200);
    Set(iv::cliff_mode, 1);
    Set(iv::cliff_select_y, 96);
    Set(iv::cliff_select_x, 11);
    DrawEditor();
    const Dump parts = Lines("draw_sprite_part");
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_EQ(parts.front(), "draw_sprite_part 13 0 0 96 64 96 500 1104 c0 a1");
    EXPECT_EQ(parts.back(), "draw_sprite_part 13 0 704 96 64 96 1556 1104 c16777215 a1");
    EXPECT_EQ(Lines("draw_rectangle 420 1088"), Dump{"draw_rectangle 420 1088 1700 1216 0 c0 a0.8"});
    EXPECT_EQ(PieceFrames(), Dump{"draw_rectangle 1548 1088 1628 1216 1 c16777215 a1"});
    for (double pick : {12.0, 2.5, -1.0}) {
        Set(iv::cliff_select_x, pick);
        DrawEditor();
        EXPECT_EQ(PieceFrames(), Dump{}) << pick;
    }
    Set(iv::cliff_mode, 0);
    DrawEditor();
    EXPECT_EQ(Lines("draw_sprite_part"), Dump{});
    EXPECT_EQ(Lines("draw_rectangle 420 1088"), Dump{});
}

TEST_F(EditorDrawPanel, BrushSettingsAndUnitControls) {
    Set(iv::send_w, 8);
    Set(iv::send_h, 2.5);
    Set(iv::cliff_paintheight, 0);
    Set(iv::cliff_append, 1.9);
    Set(iv::send_once, 0);
    Set(iv::u_side, 3);
    Set(iv::u_script, 12);
    DrawEditor();
    EXPECT_EQ(Lines("draw_sprite 8"),
              (Dump{"draw_sprite 8 1 184 866 c16777215 a1", "draw_sprite 8 0 184 904 c16777215 a1"}));
    EXPECT_EQ(Lines("draw_text 144"),
              (Dump{"draw_text 144 756 8 c0 a1 h1 v1", "draw_text 144 792 2.5 c0 a1 h1 v1",
                    "draw_text 144 828 0 c0 a1 h1 v1"}));
    EXPECT_EQ(Lines("draw_text 1856"),
              (Dump{"draw_text 1856 932 3 c0 a1 h1 v1", "draw_text 1856 896 12 c0 a1 h1 v1"}));
    for (double page : {0.0, 5.0, 4.5}) {
        Set(iv::list_type, page);
        DrawEditor();
        EXPECT_EQ(Lines("draw_text 1718"), Dump{}) << page;
        EXPECT_EQ(Lines("draw_sprite 9 0"), Dump{}) << page;
    }
    for (double page : {1.0, 4.0}) {
        Set(iv::list_type, page);
        DrawEditor();
        EXPECT_EQ(Lines("draw_text 1718").size(), 2u) << page;
    }
}

}  // namespace
}  // namespace editor_test
