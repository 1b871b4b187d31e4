// The tile buttons, the category lists and the cursor markers.
#include "editor/Editor_Kit.h"
#include "game/editor/palettes/PalettesFixture.h"

using namespace wq;

namespace palettes_test {
namespace {

class TilesTest : public PalettesTest {
protected:
    void Press() { ForAll(obj::tile_s, EVENT_MOUSE, 53); }
    void RightPress() { ForAll(obj::tile_s, EVENT_MOUSE, 54); }
    void Draw() { ForAll(obj::tile_s, EVENT_DRAW, 0); }
};

TEST_F(TilesTest, OnlyAPressStrictlyInsideATilePicks) {
    StartPalettes();
    CInstance* a = NewButton(obj::tile_s, 0, 0);  // x 0..64, y 96..128
    CInstance* b = NewButton(obj::tile_s, 1, 1);  // x 68..132, y 136..168
    Var(editor, iv::s_x) = 9;
    struct Case {
        double vx, vy;
        const char* what;
    };
    for (const Case& c : {Case{66, 110, "column gap"},
                          {30, 132, "row gap"},
                          {0, 110, "left edge"},
                          {64, 110, "right edge"},
                          {30, 96, "top edge"},
                          {100, 168, "bottom edge"}}) {
        SCOPED_TRACE(c.what);
        At(c.vx, c.vy);
        Press();
        EXPECT_FALSE(Picked(a));
        EXPECT_FALSE(Picked(b));
        EXPECT_EQ(Ed(iv::s_x), 9);
    }
    At(100, 150);
    Press();
    EXPECT_TRUE(Picked(b));
    EXPECT_FALSE(Picked(a));
    EXPECT_EQ(Ed(iv::s_x), 1);
    EXPECT_EQ(Ed(iv::s_y), 1);
    EXPECT_EQ(Ed(iv::tile_selected), 1);
    EXPECT_EQ(Ed(iv::cliff_select_x), -1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TilesTest, RepickIsSilentAndARightPressKeepsThePreviousPickSilent) {
    StartPalettes();
    CInstance* a = NewButton(obj::tile_s, 0, 0);
    CInstance* waypoint = NewButton(obj::waypoint_s, 0, 0);
    CInstance* soundscape = NewButton(obj::soundscape_s, 0, 1);
    Var(waypoint, iv::selected) = 1;
    Var(soundscape, iv::selected) = 1;
    At(30, 110);
    Press();
    EXPECT_EQ(SoundCount(snd::c_1), 1u);
    EXPECT_FALSE(Picked(waypoint));
    EXPECT_TRUE(Picked(soundscape));  // a tile pick leaves the soundscape tool alone
    Var(editor, iv::select_tool_x1) = 5;
    Var(editor, iv::select_tool_y2) = 7;
    Press();
    EXPECT_EQ(SoundCount(snd::c_1), 1u);
    EXPECT_EQ(Ed(iv::select_tool_x1), 0);
    EXPECT_EQ(Ed(iv::select_tool_y2), 0);
    // A right press far away unpicks; the next pick of the same tile is silent.
    At(900, 900);
    RightPress();
    EXPECT_FALSE(Picked(a));
    EXPECT_EQ(Ed(iv::tile_selected), 0);
    At(30, 110);
    Press();
    EXPECT_TRUE(Picked(a));
    EXPECT_EQ(SoundCount(snd::c_1), 1u);
    // After a left press elsewhere in between, the pick sounds again.
    RightPress();
    At(900, 900);
    Press();
    At(30, 110);
    Press();
    EXPECT_EQ(SoundCount(snd::c_1), 2u);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TilesTest, AnOpenListOrTheLockBlocksPressesAndHoverButNotTheRightPress) {
    StartPalettes();
    CInstance* a = NewButton(obj::tile_s, 0, 0);
    RecordCalls({"draw_rectangle"});
    At(30, 110);
    Make(obj::tile_ed_s, 5000, 5000);
    Press();
    Draw();
    EXPECT_FALSE(Picked(a));
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
    EXPECT_TRUE(UiSounds().empty());
    Var(a, iv::selected) = 1;
    RightPress();
    EXPECT_FALSE(Picked(a));
    DestroyAll(obj::tile_ed_s);
    Var(editor, iv::lock) = 1;
    Press();
    Draw();
    EXPECT_FALSE(Picked(a));
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TilesTest, HoverSoundsOncePerEntryAndNotOnAnEdge) {
    StartPalettes();
    CInstance* a = NewButton(obj::tile_s, 0, 0);
    CInstance* b = NewButton(obj::tile_s, 1, 0);
    for (auto [vx, vy] : {std::pair{30, 110}, {31, 110}, {100, 110}, {30, 110}})
        At(vx, vy), Draw();
    EXPECT_EQ(SoundCount(snd::drag_win_create), 3u);
    EXPECT_EQ(Real(a, iv::hover), 1);
    EXPECT_EQ(Real(b, iv::hover), 0);
    At(0, 110);  // a's edge: no outline, hover kept
    RecordCalls({"draw_rectangle"});
    Draw();
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
    EXPECT_EQ(Real(a, iv::hover), 1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TilesTest, TheSheetFollowsTheTileSetAndTwoSheetsHaveNoBackdrop) {
    StartPalettes();
    RecordCalls({"draw_sprite", "draw_sprite_part"});
    struct Case {
        int32_t background, sprite;
        bool backdrop;
    };
    for (const Case& c : {Case{bg::tileset_main_1, spr::spr_tileset_1, true},
                          {bg::tileset_main_5, spr::spr_tileset_5, false},
                          {bg::tileset_main_6, spr::spr_tileset_6, true},
                          {bg::tileset_main_11, spr::spr_tileset_11, false}}) {
        SCOPED_TRACE(c.sprite);
        DestroyAll(obj::tile_s);
        calls.clear();
        Var(editor, iv::tile_set) = c.background;
        CInstance* t = NewButton(obj::tile_s, 2, 3);
        EXPECT_EQ(Real(t, iv::tile_set), c.sprite);
        Draw();
        EXPECT_EQ(CallsOf("draw_sprite").size(), c.backdrop ? 1u : 0u);
        EXPECT_EQ(CallsOf("draw_sprite_part"),
                  std::vector<std::string>{testing::PrintToString(c.sprite) + " 0 128 96 64 32 " +
                                           testing::PrintToString(ViewX() + 136) + " " +
                                           testing::PrintToString(ViewY() + 216)});
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TilesTest, ButtonsKeepTheirScreenPlaceWhenTheViewScrolls) {
    StartPalettes();
    CInstance* a = NewButton(obj::tile_s, 0, 0);
    SetViewOrigin(ViewX() + 640, ViewY() + 320);
    At(30, 110);
    Press();
    EXPECT_TRUE(Picked(a));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// ---- Category lists ----

class ListsTest : public PalettesTest {
protected:
    // Opens a list as the editor does (user event 2 terrain, 3 objects) and clears its sound.
    void Open(int event) {
        Perform(editor, EVENT_OTHER, 10 + event);
        Of(obj::audio_engine, iv::ui_list) = CallByName("ds_list_create");
    }
    void Press(int32_t object) { ForAll(object, EVENT_MOUSE, 53); }
    // The pointer in the middle of the entry labelled `label`.
    void OnEntry(int32_t object, const std::string& label) {
        for (int32_t id : IdsOf(object)) {
            CInstance* e = Instance_FindById(id);
            if (Var(e, iv::string_get).Get().Text() == label)
                PointAt(Slot(e, bv::x).Real() + 100, Slot(e, bv::y).Real() + 16);
        }
    }
};

TEST_F(ListsTest, APressOnABorderChoosesNothingAndClosesTheList) {
    StartPalettes();
    Open(2);
    Var(editor, iv::tile_set) = bg::tileset_main_3;
    Slot(editor, bv::alarm, 0) = -1;
    At(2, 94 + 32 * 5 + 10);  // the left border of "Water"
    Press(obj::tile_ed_s);
    EXPECT_TRUE(IdsOf(obj::tile_ed_s).empty());
    EXPECT_EQ(Ed(iv::tile_set), bg::tileset_main_3);
    EXPECT_EQ(Slot(editor, bv::alarm, 0).Real(), 1);
    EXPECT_TRUE(UiSounds().empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ListsTest, TerrainChoicesSetTheTileSetAndTheCliffState) {
    StartPalettes();
    struct Case {
        const char* label;
        double tileSet, typeList, cliffMode, cliff, reserve;
    };
    Var(editor, iv::cliff_reserve) = 7;
    Var(editor, iv::cliff) = 3;
    for (const Case& c : {Case{"Cliffs", 13, 5, 1, 7, 7},
                          {"Water", 16, 6, 0, 0, 0},
                          {"Cliffs", 13, 5, 1, 0, 0},
                          {"Special", 21, 11, 0, 0, 0}}) {
        SCOPED_TRACE(c.label);
        Open(2);
        OnEntry(obj::tile_ed_s, c.label);
        Var(editor, iv::select_tool_x2) = 4;
        Press(obj::tile_ed_s);
        EXPECT_EQ(Ed(iv::tile_set), c.tileSet);
        EXPECT_EQ(Ed(iv::tile_type_list), c.typeList);
        EXPECT_EQ(Ed(iv::cliff_mode), c.cliffMode);
        EXPECT_EQ(Ed(iv::cliff), c.cliff);
        EXPECT_EQ(Ed(iv::cliff_reserve), c.reserve);
        EXPECT_EQ(Ed(iv::select_tool_x2), 0);
        EXPECT_EQ(std::string(Var(editor, iv::tile_string).Get().Text()), c.label);
        EXPECT_TRUE(IdsOf(obj::tile_ed_s).empty());
        EXPECT_EQ(UiSounds(), std::vector<double>{snd::c_2});
        EXPECT_EQ(IdsOf(obj::tile_s).size(), 48u);  // the editor rebuilt the tile buttons
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ListsTest, AnObjectChoiceReplacesEveryPaletteButton) {
    StartPalettes();
    CInstance* old = NewButton(obj::waypoint_s, 0, 0);
    const int32_t oldId = old->id;
    NewButton(obj::deb_s, 1, 0);
    Open(3);
    OnEntry(obj::unit_ed_s, "Light");
    Press(obj::unit_ed_s);
    EXPECT_EQ(Ed(iv::list_type), 8);
    EXPECT_EQ(std::string(Var(editor, iv::unit_string).Get().Text()), "Light");
    EXPECT_TRUE(IdsOf(obj::unit_ed_s).empty());
    EXPECT_TRUE(IdsOf(obj::deb_s).empty());
    EXPECT_FALSE(Alive(oldId));
    EXPECT_TRUE(IdsOf(obj::waypoint_s).empty());
    EXPECT_EQ(IdsOf(obj::light_s).size(), 1u);
    EXPECT_EQ(UiSounds(), std::vector<double>{snd::c_2});
    EXPECT_EQ(Slot(editor, bv::alarm, 0).Real(), 1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ListsTest, EntriesFollowTheViewAndHighlightWithoutTheirBorder) {
    StartPalettes();
    Open(3);
    const int32_t first = IdsOf(obj::unit_ed_s).front();
    CInstance* e = Instance_FindById(first);
    const double dx = Slot(e, bv::x).Real() - ViewX(), dy = Slot(e, bv::y).Real() - ViewY();
    SetViewOrigin(ViewX() + 300, ViewY() + 200);
    Perform(e, EVENT_STEP, 0);
    EXPECT_EQ(Slot(e, bv::x).Real() - ViewX(), dx);
    EXPECT_EQ(Slot(e, bv::y).Real() - ViewY(), dy);
    // On the border: the hover sound plays, the box stays black.
    RecordCalls({"draw_set_colour"});
    PointAt(Slot(e, bv::x).Real(), Slot(e, bv::y).Real() + 10);
    Perform(e, EVENT_DRAW, 0);
    EXPECT_EQ(Real(e, iv::hover), 1);
    EXPECT_EQ(SoundCount(snd::drag_win_create), 1u);
    EXPECT_EQ(CallsOf("draw_set_colour").front(), "0");
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// ---- Cursor markers ----

TEST_F(PalettesTest, ACursorMessageMovesTheSendersMarkersButNeverTheOwnSide) {
    StartPalettes();
    Global(gv::iam) = 1;
    CInstance* own = Make(obj::client_cursor_pos, 10, 10);
    CInstance* other1 = Make(obj::client_cursor_pos, 20, 20);
    CInstance* other2 = Make(obj::client_cursor_pos, 30, 30);
    EXPECT_EQ(Real(own, iv::side), 0);
    Var(own, iv::side) = 1;
    Var(other1, iv::side) = 2;
    Var(other2, iv::side) = 2;
    Scope s("test", editor, editor);
    ::editor::Send(s, 102, {1, 500, 600});
    ::editor::Send(s, 102, {2, 700, 800});
    RelayPackets();
    EXPECT_EQ(Slot(own, bv::x).Real(), 10);
    for (CInstance* m : {other1, other2}) {
        EXPECT_EQ(Slot(m, bv::x).Real(), 700);
        EXPECT_EQ(Slot(m, bv::y).Real(), 800);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace palettes_test
