// The light: its defaults and place in the match's list, its rings in the light grids and their
// removal, the re-tint of a cell's layers by elevation, the relayed move, Ctrl+C and Insert.
#include "Files/Object/Object_Instance.h"
#include "game/editor/placed/PlacedFixture.h"

using namespace wq;

namespace placed_test {
namespace {

constexpr int kC = 150, kR = 150;

int32_t GridOf(int32_t object, InstanceVar v) {
    return Of(object, v).Get().Int();
}
double Red(int column, int row) {
    return GridGet(GridOf(obj::grid_light, iv::grid_red), column, row).Real();
}

TEST_F(PlacedTest, LightDefaultsAndItsPlaceInTheList) {
    StartPlaced();
    CInstance* l = MakeAt(obj::light, kC, kR, false);
    EXPECT_EQ(Real(l, iv::red) + Real(l, iv::green) + Real(l, iv::blue), 384);
    EXPECT_EQ(Real(l, iv::l_multi), 14);
    EXPECT_EQ(Real(l, iv::l_dropoff), 1);
    EXPECT_EQ(Real(l, bv::sprite_index), spr::spr_light);
    EXPECT_EQ(Real(l, iv::xx), CellX(kC, kR));  // where it stands before its first step
    // With "View Lights" off the gated step does nothing, but the marker's frame still turns.
    Var(editor, iv::view_setting).Set(6, 0);
    Var(l, iv::p_open) = 3;
    StepObject(l);
    EXPECT_EQ(Real(l, iv::p_open), 3);
    EXPECT_EQ(Real(l, iv::current_angle), 1);
    EXPECT_EQ(Real(l, bv::visible), 1);  // editor mode
    Var(editor, iv::view_setting).Set(6, 1);
    StepObject(l);
    EXPECT_EQ(Real(l, iv::p_open), 2);
    const Value list = Of(obj::ingame_sys, iv::light_list).Get();
    EXPECT_EQ(Numbers(list).back(), Real(l, bv::id));
    const size_t before = Numbers(list).size();
    Instance_Destroy(l);
    EXPECT_EQ(Numbers(list).size(), before - 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, LightRingsAddUpAndRemovalRestoresTheBase) {
    StartPlaced();
    for (InstanceVar v : {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue})
        Var(Console(), v) = 20;
    const double base = Red(kC, kR);
    CInstance* a = MakeAt(obj::light, kC, kR);
    UserEvent(a, 2);
    // The four cells around the light point gain 14 rings of 128; two cells out, 13.
    for (auto [c, r] : {std::pair{kC, kR}, {kC + 1, kR}, {kC, kR + 1}, {kC + 1, kR + 1}})
        EXPECT_EQ(Red(c, r) - base, 1792);
    EXPECT_EQ(Red(kC + 2, kR) - base, 1664);
    EXPECT_EQ(Red(kC + 15, kR) - base, 0);
    UserEvent(a, 2);
    EXPECT_EQ(Red(kC, kR) - base, 3584);

    // A second light overlapping; taking one out leaves the base in the whole disk.
    CInstance* b = MakeAt(obj::light, kC + 6, kR);
    UserEvent(b, 2);
    EXPECT_GT(Red(kC + 3, kR), 3000);
    UserEvent(a, 1);
    EXPECT_EQ(Red(kC + 3, kR), 20);
    EXPECT_EQ(Red(kC + 18, kR), base + 128 * 3);  // b's disk beyond a's keeps b's share
    const int32_t reveal = GridOf(obj::ingame_sys, iv::reveal_grid);
    EXPECT_EQ(CallByName("ds_grid_get_sum", {reveal, 0, 0, 379, 379}).Real(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rings come out as one disk add per ring would leave them, for any radius, step and colour.
TEST_F(PlacedTest, RingsEqualOneDiskAddPerRing) {
    StartPlaced();
    const int32_t red = GridOf(obj::grid_light, iv::grid_red);
    CallByName("ds_grid_set", {red, kC, kR, 0.1});
    const int32_t expect = CallByName("ds_grid_create", {380, 380}).Int();
    CallByName("ds_grid_copy", {expect, red});
    CInstance* l = MakeAt(obj::light, kC, kR);
    Var(l, iv::l_multi) = 7.5;
    Var(l, iv::l_dropoff) = 2.3;
    Var(l, iv::red) = 13.7;
    UserEvent(l, 2);
    for (double ring = 7.5; ring > 1e-9; ring -= 2.3)
        CallByName("ds_grid_add_disk", {expect, kC + 0.5, kR + 0.5, ring, 13.7});
    int differing = 0;
    for (int i = 0; i < 380; ++i)
        for (int j = 0; j < 380; ++j)
            differing += GridGet(red, i, j).Real() != GridGet(expect, i, j).Real();
    EXPECT_EQ(differing, 0);
    EXPECT_NE(Red(kC + 3, kR), Red(kC + 9, kR));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, RetintFollowsTheCellsElevation) {
    StartPlaced();
    for (InstanceVar v : {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue})
        Var(Console(), v) = 20;
    Var(Console(), iv::blend_multiplier) = 10;
    const InstanceVar layers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                                  iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};
    auto tint = [](double level) { return 20 + 10 * level; };
    auto colour = [&](double level) { return tint(level) + 256 * tint(level) + 65536 * tint(level); };
    for (const double elevation : {3.0, 10.0}) {
        // One real tile per layer on the light's cell, none elsewhere.
        std::vector<double> tiles;
        for (int k = 0; k < 9; ++k) {
            const int32_t grid = GridOf(obj::ingame_sys, layers[k]);
            CallByName("ds_grid_clear", {grid, -1});
            tiles.push_back(CallByName("tile_add", {0, 0, 0, 32, 32, 0, 0, 1000 + k}).Real());
            GridSet(grid, kC, kR, tiles.back());
        }
        SetLevel(kC, kR, elevation);
        CInstance* l = MakeAt(obj::light, kC, kR);
        RecordCalls({"tile_set_blend"});
        calls.clear();
        UserEvent(l, 1);
        auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
        std::vector<std::string> want = {text(tiles[0]) + " " + text(colour(elevation))};
        for (int k = 1; k <= std::min(8, static_cast<int>(elevation)); ++k)
            want.push_back(text(tiles[k]) + " " + text(colour(k)));
        EXPECT_EQ(CallsOf("tile_set_blend"), want) << elevation;
        Instance_Destroy(l);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, RelayedMoveKeysAndClipboard) {
    StartPlaced();
    Var(Console(), iv::autoupdatelights) = 0;
    CInstance* l = MakeAt(obj::light, kC, kR);
    UserEvent(l, 2);
    const double lit = Red(kC, kR);
    Var(l, iv::selected) = 1;
    Var(l, iv::move) = 1;
    CursorAtCell(kC + 20, kR);
    EditorCursor(CellX(kC + 20, kR), CellY(kC + 20, kR));
    StepObject(l);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0])[1], 132u);
    RelayPackets();
    EXPECT_EQ(Real(l, bv::x), CellX(kC + 20, kR));
    EXPECT_EQ(Red(kC, kR), lit);  // no re-tint with autoupdatelights 0

    // With automatic updates the relayed move takes the light out at its old place and adds it at
    // the new one.
    Var(Console(), iv::autoupdatelights) = 1;
    Var(Console(), iv::base_rgb_red) = 20;
    const double before60 = Red(kC + 60, kR);
    CursorAtCell(kC + 60, kR);
    EditorCursor(CellX(kC + 60, kR), CellY(kC + 60, kR));
    StepObject(l);
    RelayPackets();
    EXPECT_EQ(Real(l, bv::x), CellX(kC + 60, kR));
    EXPECT_EQ(Red(kC + 20, kR), 20);
    EXPECT_EQ(Red(kC + 60, kR) - before60, 1792);

    // Ctrl+C copies the five values; C alone copies nothing.
    Var(l, iv::red) = 11;
    Var(l, iv::l_dropoff) = 3;
    Var(l, iv::l_multi) = 9;
    Var(editor, iv::paste_type) = 1;
    Key(l, 67);
    EXPECT_EQ(Ed(iv::paste_type), 1);
    HoldKey(17);
    Input({});
    Key(l, 67);
    EXPECT_EQ(Ed(iv::paste_type), 0);
    EXPECT_EQ(Ed(iv::c_r), 11);
    EXPECT_EQ(Ed(iv::c_g), 128);
    EXPECT_EQ(Ed(iv::c_d), 3);
    EXPECT_EQ(Ed(iv::c_m), 9);

    // Insert twice adds every light twice, editor open or not.
    CInstance* m = MakeAt(obj::light, kC, kR + 40);
    const double before = Red(kC, kR + 40);
    DestroyAll(obj::editor_ui);
    ForAll(obj::light, EVENT_KEYPRESS, 45);
    ForAll(obj::light, EVENT_KEYPRESS, 45);
    EXPECT_EQ(Red(kC, kR + 40) - before, 2 * 1792);
    (void)m;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace placed_test
