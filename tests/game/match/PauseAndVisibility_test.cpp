// The controller's user events 15 (the pause freeze) and 14 (the visibility reset of editor mode).
#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class PauseFreeze : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        RecordCalls({"audio_pause_sound", "audio_resume_sound"});
    }
    void Raise(double paused) {
        Var(ctrl, iv::paused) = paused;
        Perform(ctrl, EVENT_OTHER, 25);
    }
    CInstance* Unit(double x, int side, double sound) {
        UnitSetup u;
        u.x = x;
        u.y = 640;
        u.side = side;
        CInstance* unit = Place(u);
        Var(unit, iv::my_snd) = sound;
        return unit;
    }
    CInstance* ctrl = nullptr;
};

TEST_F(PauseFreeze, RaisedTwiceItFreezesOnce) {
    Unit(640, 1, 0);
    Unit(704, 2, 0);
    Raise(1);
    EXPECT_EQ(IdsOf(obj::test_f).size(), 2u);
    EXPECT_TRUE(IdsOf(obj::test_u).empty());
    Raise(1);
    EXPECT_EQ(IdsOf(obj::test_f).size(), 2u);  // no active unit the second time: no more copies
}

TEST_F(PauseFreeze, TheSwitchIsTruncated) {
    struct Case {
        double paused;
        size_t copies, units;  // afterwards, starting frozen
    };
    for (const Case& c : {Case{2, 2, 0}, Case{-1, 2, 0}, Case{0.5, 0, 2}, Case{1.9, 2, 0}}) {
        SCOPED_TRACE(c.paused);
        Raise(0);  // no copies, every unit active
        for (int32_t id : IdsOf(obj::test_u))
            Instance_Destroy(Instance_FindById(id));
        ASSERT_TRUE(IdsOf(obj::test_f).empty());
        Unit(640, 1, 0);
        Unit(704, 2, 0);
        Raise(1);
        ASSERT_EQ(IdsOf(obj::test_f).size(), 2u);
        Raise(c.paused);
        EXPECT_EQ(IdsOf(obj::test_f).size(), c.copies);
        EXPECT_EQ(IdsOf(obj::test_u).size(), c.units);
    }
}

TEST_F(PauseFreeze, StillCopiesCarryTheUnitAndThawingEndsThemAndResumesTheSounds) {
    CInstance* quiet = Unit(640, 1, 0);
    CInstance* loud = Unit(704, 3, 17);
    Var(loud, iv::u_id) = 42;
    Var(loud, iv::selected) = 1;
    Var(loud, iv::height) = 30;
    Var(loud, iv::floatbob) = 4;
    Var(loud, iv::c_w) = 2;
    const int32_t quietId = quiet->id, loudId = loud->id;
    Raise(1);
    EXPECT_EQ(CallsOf("audio_pause_sound"), std::vector<std::string>{"17"});
    std::vector<int32_t> copies = IdsOf(obj::test_f);
    ASSERT_EQ(copies.size(), 2u);
    CInstance* loudCopy = nullptr;
    for (int32_t id : copies)
        if (Real(Instance_FindById(id), iv::u_id) == 42) loudCopy = Instance_FindById(id);
    ASSERT_NE(loudCopy, nullptr);
    EXPECT_EQ(Real(loudCopy, iv::side), 3);
    EXPECT_EQ(Real(loudCopy, iv::selected), 1);
    EXPECT_EQ(Real(loudCopy, iv::c_w), 2);
    EXPECT_EQ(Real(loudCopy, iv::height), 26);  // without the bob
    EXPECT_EQ(loudCopy->x, 704);

    Raise(0);
    EXPECT_TRUE(IdsOf(obj::test_f).empty());
    EXPECT_EQ(IdsOf(obj::test_u), (std::vector<int32_t>{quietId, loudId}));
    EXPECT_EQ(CallsOf("audio_resume_sound"), std::vector<std::string>{"17"});
}

class VisibilityReset : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        sidebar = Instance_FindById(IdsOf(obj::sidebar).front());
        Var(sidebar, iv::draw_shroud) = 1;
        gridHandle = Instance_FindById(IdsOf(obj::grid_handle).front());
        Var(gridHandle, iv::grid) = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32});
        RecordCalls({"tile_set_blend", "tile_set_visible", "mp_grid_clear_cell", "audio_stop_sound"});
    }
    int32_t NewTile() { return Call(fn::tile_add, {bg::default_grass, 0, 0, 64, 32, 0, 0, 500}).Int(); }
    void Raise() { Perform(ctrl, EVENT_OTHER, 24); }
    int32_t Grid(InstanceVar v) { return Var(ctrl, v).Int(); }
    CInstance* ctrl = nullptr;
    CInstance* sidebar = nullptr;
    CInstance* gridHandle = nullptr;
};

const InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                               iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};
const InstanceVar kColours[] = {iv::col_grid_0, iv::col_grid_1, iv::col_grid_2,
                                iv::col_grid_3, iv::col_grid_4, iv::col_grid_5,
                                iv::col_grid_6, iv::col_grid_7, iv::col_grid_8};

TEST_F(VisibilityReset, TheElevationSaysHowManyLayersAreRecoloured) {
    // Cell (10, 20) has a tile on every layer, each with its own stored colour.
    int32_t tiles[9];
    for (int k = 0; k < 9; ++k) {
        tiles[k] = NewTile();
        GridSet(Grid(kLayers[k]), 10, 20, tiles[k]);
        GridSet(Grid(kColours[k]), 10, 20, 1000 + k);
    }
    struct Case {
        double elevation;
        int highest;  // the highest layer re-coloured
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2.5, 3}, Case{8, 8}, Case{12, 8}, Case{1e12, 8}}) {
        SCOPED_TRACE(c.elevation);
        calls.clear();
        GridSet(Grid(iv::ds_grid), 10, 20, c.elevation);
        Raise();
        std::vector<std::string> want;
        for (int k = 0; k <= c.highest; ++k)
            want.push_back(std::to_string(tiles[k]) + " " + std::to_string(1000 + k));
        EXPECT_EQ(CallsOf("tile_set_blend"), want);
    }
}

TEST_F(VisibilityReset, TheFogPassClearsTheGridsOnlyUnderTheShroud) {
    struct Case {
        double shroud;
        double fogAfter, revealAfter;
        size_t blends;
    };
    for (const Case& c : {Case{0, 1, 1, 0}, Case{2, 1, 1, 0}, Case{1, 0, 0, 1}}) {
        SCOPED_TRACE(c.shroud);
        calls.clear();
        Var(sidebar, iv::draw_shroud) = c.shroud;
        GridSet(Grid(iv::fog_grid), 379, 379, 1);
        GridSet(Grid(iv::reveal_grid), 0, 379, 1);
        GridSet(Grid(iv::layer_0), 5, 5, NewTile());
        // The working lists of the hidden tiles and blocked path cells.
        const int32_t hidden = NewTile();
        Call(fn::tile_set_visible, {hidden, 0});
        Call(fn::ds_list_add, {Var(ctrl, iv::cliff_hide), hidden});
        Call(fn::ds_list_add, {Var(ctrl, iv::c_a), 7});
        Call(fn::ds_list_add, {Var(ctrl, iv::c_b), 9});
        calls.clear();
        Raise();
        EXPECT_EQ(GridGet(Grid(iv::fog_grid), 379, 379).Real(), c.fogAfter);
        EXPECT_EQ(GridGet(Grid(iv::reveal_grid), 0, 379).Real(), c.revealAfter);
        EXPECT_EQ(CallsOf("tile_set_blend").size(), c.blends);
        // Worked off and emptied either way.
        EXPECT_EQ(CallsOf("tile_set_visible"), std::vector<std::string>{std::to_string(hidden) + " 1"});
        EXPECT_EQ(CallsOf("mp_grid_clear_cell"),
                  std::vector<std::string>{std::to_string(Var(gridHandle, iv::grid).Int()) + " 7 9"});
        EXPECT_TRUE(Numbers(Var(ctrl, iv::cliff_hide)).empty());
        EXPECT_TRUE(Numbers(Var(ctrl, iv::c_a)).empty());
        EXPECT_TRUE(Numbers(Var(ctrl, iv::c_b)).empty());
        GridSet(Grid(iv::layer_0), 5, 5, -1);
    }
}

TEST_F(VisibilityReset, AStaleTileIsSkipped) {
    const int32_t kept = NewTile(), gone = NewTile();
    Call(fn::tile_delete, {gone});
    for (int32_t t : {gone, kept})
        Call(fn::ds_list_add, {Var(ctrl, iv::cliff_hide), t});
    calls.clear();
    Raise();
    EXPECT_EQ(CallsOf("tile_set_visible"), std::vector<std::string>{std::to_string(kept) + " 1"});
    EXPECT_TRUE(Numbers(Var(ctrl, iv::cliff_hide)).empty());
}

TEST_F(VisibilityReset, ThePlayingSoundtrackStops) {
    CInstance* audio = Instance_FindById(IdsOf(obj::audio_engine).front());
    // Nothing plays: nothing is stopped.
    Var(audio, iv::track_playing).Set(0, 3);
    Raise();
    EXPECT_TRUE(CallsOf("audio_stop_sound").empty());
    const Value voice = Call(fn::audio_play_sound, {snd::click_1, 1, 1});
    ASSERT_TRUE(Call(fn::audio_is_playing, {voice}).Truth());
    Var(audio, iv::track_playing).Set(0, voice);
    Raise();
    EXPECT_EQ(CallsOf("audio_stop_sound"), std::vector<std::string>{std::to_string(voice.Int())});
    EXPECT_FALSE(Call(fn::audio_is_playing, {voice}).Truth());
}

}  // namespace
}  // namespace match_test
