// The unit buttons: the icon fit, the frame and name checks, the pick, the drawing and the
// placement request, relayed back to create the placed unit.
#include <vector>

#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "game/editor/palettes/PalettesFixture.h"

using namespace wq;

namespace palettes_test {
namespace {

int32_t SpriteOfSize(int32_t width, int32_t height) {
    const int32_t index = Sprite_CreateEmpty();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
    Sprite_Get(index)->LoadFromPixels(pixels.data(), width, height, 1, false, false, false, 0, 0, true);
    return index;
}

class UnitsTest : public PalettesTest {
protected:
    // A unit button as the palette builder leaves it, then its two alarms.
    CInstance* NewUnit(double column, double row, int32_t sprite = spr::tank_2_i,
                       const char* label = "Tank") {
        CInstance* u = Make(obj::unit_s);
        Var(u, iv::xxx) = column;
        Var(u, iv::yyy) = row;
        Var(u, iv::label) = label;
        Var(u, iv::c_id) = 4;
        Slot(u, bv::sprite_index) = sprite;
        Perform(u, EVENT_ALARM, 0);
        Perform(u, EVENT_ALARM, 1);
        return u;
    }
    void Press() { ForAll(obj::unit_s, EVENT_MOUSE, 53); }
};

TEST_F(UnitsTest, PicturesAreFittedIntoTheCellOnTheStepAfterCreation) {
    StartPalettes();
    struct Case {
        int32_t width, height;
        double scale, yoffset;
    };
    for (const Case& c : {Case{40, 40, 0.99, 0.25},
                          {64, 39, 0.99, 0.25},
                          {90, 90, 0.71, 7.25},
                          {119, 67, 0.53, 11.75},
                          {256, 274, 0.23, 19.25},
                          {100, 30, 1, 0},
                          {32, 32, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CInstance* u = Make(obj::unit_s);
        Slot(u, bv::sprite_index) = SpriteOfSize(c.width, c.height);
        Var(u, iv::label) = "x";
        EXPECT_EQ(Slot(u, bv::visible).Real(), 0);
        Perform(u, EVENT_ALARM, 0);
        EXPECT_EQ(Slot(u, bv::visible).Real(), 1);
        EXPECT_NEAR(Slot(u, bv::image_xscale).Real(), c.scale, 1e-5);
        EXPECT_NEAR(Slot(u, bv::image_yscale).Real(), c.scale, 1e-5);
        EXPECT_DOUBLE_EQ(Real(u, iv::yoffset), c.yoffset);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UnitsTest, TheLastFrameIsDrawnAndANamelessButtonGoes) {
    StartPalettes();
    CInstance* tank = NewUnit(0, 0, spr::tank_2_i);  // 36 frames
    EXPECT_EQ(Real(tank, iv::sprite_r), 35);
    EXPECT_EQ(Slot(tank, bv::alarm, 1).Real(), 15);
    CInstance* nameless = NewUnit(1, 0, spr::tank_2_i, "");
    EXPECT_FALSE(Alive(nameless->id));
    // Built from the ruleset: art outside 1 to 20 shows the empty sprite (its class stays the one
    // before), which is not scaled.
    WriteProduction({match_test::Record("Yard", {{3, 1}}), match_test::Record("Odd", {{3, 25}})});
    DestroyAll(obj::unit_s);
    Perform(editor, EVENT_OTHER, 11);
    const std::vector<int32_t> built = IdsOf(obj::unit_s);
    ASSERT_EQ(built.size(), 2u);
    CInstance* odd = nullptr;
    for (int32_t id : built)
        if (std::string(Var(Instance_FindById(id), iv::label).Get().Text()) == "Odd")
            odd = Instance_FindById(id);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(Slot(odd, bv::sprite_index).Real(), spr::spr_empty);
    Perform(odd, EVENT_ALARM, 0);
    EXPECT_EQ(Slot(odd, bv::image_xscale).Real(), 1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UnitsTest, ThePickIsStrictTheHoverInclusiveAndSomeToolsKeepTheirPick) {
    StartPalettes();
    CInstance* a = NewUnit(0, 0);  // cell x 1712..1776, y 96..128
    CInstance* deb = NewButton(obj::deb_s, 0, 3);
    CInstance* sound = NewButton(obj::soundscape_s, 1, 3);
    CInstance* light = NewButton(obj::light_s, 2, 3);
    for (CInstance* b : {deb, sound, light})
        Var(b, iv::selected) = 1;
    RecordCalls({"draw_rectangle"});
    At(1712, 110);  // the left border
    Perform(a, EVENT_DRAW, 0);
    EXPECT_EQ(Real(a, iv::hover), 1);
    EXPECT_EQ(SoundCount(snd::drag_win_create), 1u);
    Press();
    EXPECT_FALSE(Picked(a));
    At(1740, 110);
    Press();
    EXPECT_TRUE(Picked(a));
    EXPECT_EQ(SoundCount(snd::c_1), 1u);
    EXPECT_EQ(Ed(iv::unit_selected), 1);
    EXPECT_TRUE(Picked(deb));
    EXPECT_TRUE(Picked(sound));
    EXPECT_FALSE(Picked(light));
    // A right press anywhere drops it.
    At(100, 100);
    ForAll(obj::unit_s, EVENT_MOUSE, 54);
    EXPECT_FALSE(Picked(a));
    EXPECT_EQ(Ed(iv::unit_selected), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UnitsTest, TheNameStripShowsOnlyLettersAndDigits) {
    StartPalettes();
    RecordCalls({"draw_text"});
    struct Case {
        const char* label;
        const char* shown;
    };
    for (const Case& c : {Case{"-- !", ""}, {"A-1 b", "A1b"}, {"", ""}}) {
        SCOPED_TRACE(c.label);
        DestroyAll(obj::unit_s);
        CInstance* u = Make(obj::unit_s);
        Var(u, iv::label) = c.label;
        Slot(u, bv::sprite_index) = spr::tank_2_i;
        calls.clear();
        Perform(u, EVENT_DRAW, 0);
        ASSERT_EQ(CallsOf("draw_text").size(), 1u);
        EXPECT_EQ(CallsOf("draw_text").front(), testing::PrintToString(ViewX() + 1744) + " " +
                                                    testing::PrintToString(ViewY() + 140) + " " + c.shown);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UnitsTest, APlacementSendsMessage103AndTheRelayMakesOnePlacedUnit) {
    StartPalettes();
    Global(gv::iam) = 2;
    CInstance* u = NewUnit(0, 0);
    Var(editor, iv::u_side) = 3;
    Var(editor, iv::u_script) = 5;
    At(1740, 110);
    Press();
    ASSERT_TRUE(packets.empty());
    const double x = CellX(150, 150), y = CellY(150, 150);
    EditorCursor(x, y);
    At(100, 500);
    Press();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 36u);
    EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 103, 2, static_cast<uint32_t>(x),
                                                       static_cast<uint32_t>(y), 4, 1, 3, 5}));
    EXPECT_EQ(SoundCount(snd::sfx_placebuilding), 1u);
    packets.push_back(packets[0]);  // the same request twice
    RelayPackets();
    const std::vector<int32_t> placed = IdsOf(obj::unit_ed_placehold);
    ASSERT_EQ(placed.size(), 1u);
    CInstance* p = Instance_FindById(placed[0]);
    EXPECT_EQ(Slot(p, bv::x).Real(), x);
    EXPECT_EQ(Real(p, iv::c_id), 4);
    EXPECT_EQ(Real(p, iv::set_side), 3);
    EXPECT_TRUE(Picked(u));
    // With the placed unit standing there, the button's picture overlaps it: no request.
    Press();
    EXPECT_TRUE(packets.empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UnitsTest, DialogsAndMissingClientsStopTheRequestButNotThePick) {
    StartPalettes();
    CInstance* u = NewUnit(0, 0);
    EditorCursor(CellX(150, 150), CellY(150, 150));
    Var(editor, iv::saveas) = 1;
    At(1740, 110);
    Press();
    EXPECT_TRUE(Picked(u));
    At(100, 500);
    Press();
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(SoundCount(snd::sfx_placebuilding), 0u);
    Var(editor, iv::saveas) = 0;
    Var(editor, iv::list_type) = 3;
    DestroyAll(obj::client_main);
    Press();
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(SoundCount(snd::ui_unitready), 1u);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace palettes_test
