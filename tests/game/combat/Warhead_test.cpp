// The warhead explosion (warhead_main): the flash on the screen and its depth, the batches of puffs
// with their scales and tints, fading and removal with the ten lists kept parallel, the pause, the
// drawing, and the pool its lists come from and go back to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/Common_Iso.h"
#include "game/combat/CombatFixture.h"

using namespace wq;

namespace match_test {
namespace {

const InstanceVar kPuffLists[] = {iv::w_x, iv::w_y, iv::w_z,  iv::w_r,  iv::w_a,
                                  iv::w_h, iv::w_p, iv::w_cr, iv::w_cg, iv::w_cb};

class WarheadTest : public CombatTest {
protected:
    static std::vector<double> Puffs(CInstance* e, InstanceVar list) { return Numbers(Var(e, list).Get()); }
    static std::vector<size_t> Lengths(CInstance* e) {
        std::vector<size_t> out;
        for (InstanceVar v : kPuffLists)
            out.push_back(Puffs(e, v).size());
        return out;
    }
    static std::vector<std::vector<double>> Snapshot(CInstance* e) {
        std::vector<std::vector<double>> out;
        for (InstanceVar v : kPuffLists)
            out.push_back(Puffs(e, v));
        return out;
    }
    static std::set<double> ListIds(CInstance* e) {
        std::set<double> ids;
        for (InstanceVar v : kPuffLists)
            ids.insert(Real(e, v));
        return ids;
    }
    static void Pause(bool paused) { Of(obj::ingame_sys, iv::paused) = paused ? 1 : 0; }
    // A map point whose screen point lies at (dx, dy) from view 0's corner.
    static std::pair<double, double> OnScreen(double dx, double dy) {
        CInstance* ctrl = Controller();
        const double sx = Slot(ctrl, bv::view_xview, 0).Real() + dx,
                     sy = Slot(ctrl, bv::view_yview, 0).Real() + dy;
        return {common::GridIsoXNoRound(Value(sx), Value(sy)).Real(),
                common::GridIsoYNoRound(Value(sx), Value(sy)).Real()};
    }
};

TEST_F(WarheadTest, FlashDepthBatchesAndTints) {
    // Made outside any cosmetic scope (a dying unit's explosion), it still draws only cosmetic
    // numbers.
    EXPECT_TRUE(LeavesSimulationAlone([] {
        auto [x, y] = OnScreen(900, 500);
        CInstance* e = Make(obj::warhead_main, x, y);
        for (int k = 0; k < 5; ++k)
            Perform(e, EVENT_STEP, 0);
    }));

    // On the screen: the flash puff (scale 1.25, alpha 0.9 to 1, level 192), the next level 176 and
    // the depth; on a map with a height offset 64 nearer.
    for (double offset : {0.0, 32.0}) {
        Of(obj::ingame_sys, iv::game_height_offset) = offset;
        auto [x, y] = OnScreen(900, 500);
        CInstance* e = Make(obj::warhead_main, x, y);
        ASSERT_EQ(Lengths(e), std::vector<size_t>(10, 1));
        EXPECT_EQ(Puffs(e, iv::w_h), std::vector<double>{1.25});
        EXPECT_TRUE(Puffs(e, iv::w_a)[0] >= 0.9 && Puffs(e, iv::w_a)[0] < 1.0);
        EXPECT_EQ(Puffs(e, iv::w_cr), std::vector<double>{192});
        EXPECT_EQ(Puffs(e, iv::w_cb), std::vector<double>{192});
        EXPECT_EQ(Puffs(e, iv::w_x), std::vector<double>{x});
        EXPECT_EQ(Real(e, iv::y_d), 176);
        EXPECT_EQ(Real(e, iv::count), 0);
        const double isy = common::IsoY(Value(x), Value(y)).Real();
        EXPECT_EQ(Slot(e, bv::depth).Real(), -(isy + 72) - (offset > 0 ? 64 : 0) - 512) << offset;
        EXPECT_EQ(Real(e, iv::my_offset), offset);
    }
    Of(obj::ingame_sys, iv::game_height_offset) = 0;

    // Off the screen (the screen point is 2 below the one given, so 1078 is the bottom edge): no flash, depth
    // -999999; the steps still emit the full d_p_f x ceil(w_n / d_p_f) puffs, levels from 192 down by 32 to
    // 0.
    for (auto [dx, dy] : {std::pair{-300.0, 500.0}, std::pair{900.0, 1078.0}, std::pair{3000.0, 500.0}}) {
        auto [x, y] = OnScreen(dx, dy);
        CInstance* e = Make(obj::warhead_main, x, y);
        const int32_t id = e->id;
        EXPECT_EQ(Lengths(e), std::vector<size_t>(10, 0)) << dx << "," << dy;
        EXPECT_EQ(Slot(e, bv::depth).Real(), -999999);
        const double batch = std::trunc(Real(e, iv::d_p_f)), limit = Real(e, iv::w_n);
        std::vector<double> levels;
        for (int step = 0; step < 200 && Alive(id); ++step) {
            Perform(e, EVENT_STEP, 0);
            if (!Alive(id)) break;
            ASSERT_EQ(Lengths(e), std::vector<size_t>(10, Puffs(e, iv::w_x).size()));
            if (levels.empty()) levels = Puffs(e, iv::w_cr);  // the first batch, faded once
        }
        EXPECT_FALSE(Alive(id));
        EXPECT_EQ(Real(e, iv::count), batch * std::ceil(limit / batch));
        ASSERT_FALSE(levels.empty());
        // Level 192 has lost 5 of blue in its first step; red and green are as emitted.
        EXPECT_EQ(levels[0], 192);
        if (levels.size() > 1) {
            EXPECT_EQ(levels[1], 160);
        }
    }

    // d_p_f 4 and w_n just above 4: two batches, 8 puffs, the last three mirrored.
    auto [x, y] = OnScreen(-500, 500);
    CInstance* e = Make(obj::warhead_main, x, y);
    Set(e, {{iv::d_p_f, 4}, {iv::w_n, 4.0001}, {iv::w_s, 2}});
    Perform(e, EVENT_STEP, 0);
    Perform(e, EVENT_STEP, 0);
    Perform(e, EVENT_STEP, 0);
    EXPECT_EQ(Real(e, iv::count), 8);
    std::vector<double> scales = Puffs(e, iv::w_h);
    ASSERT_EQ(scales.size(), 8u);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(scales[k] < 0, k >= 5) << k << " " << scales[k];
    // The emitter climbed w_s per puff along its heading.
    std::vector<double> heights = Puffs(e, iv::w_z);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(heights[k], -2.0 * k);
}

TEST_F(WarheadTest, FadeRemovalPauseAndDraw) {
    // Two puffs that expire in the same step both go, and the ten lists stay parallel: each
    // remaining puff keeps its own values.
    auto [x, y] = OnScreen(-500, 500);
    CInstance* e = Make(obj::warhead_main, x, y);
    Set(e, {{iv::count, 100}, {iv::part_state, 3}});  // no more emission; fade 0.006
    const std::vector<double> alphas = {0.003, 0.5, 0.004, 0.006, 0.3};
    for (size_t k = 0; k < alphas.size(); ++k)
        for (size_t l = 0; l < std::size(kPuffLists); ++l)  // w_a is list 4, w_cb list 9
            Call(fn::ds_list_add,
                 {Var(e, kPuffLists[l]).Get(), l == 4 ? alphas[k] : (l == 9 ? 0.0 : 10.0 * k)});
    Perform(e, EVENT_STEP, 0);
    EXPECT_EQ(Lengths(e), std::vector<size_t>(10, 2));
    std::vector<double> left = Puffs(e, iv::w_a);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], 0.494, 1e-12);
    EXPECT_NEAR(left[1], 0.294, 1e-12);
    EXPECT_EQ(Puffs(e, iv::w_h), (std::vector<double>{10, 40}));
    // Blue at 0: red and green lose 5 a step.
    EXPECT_EQ(Puffs(e, iv::w_cr), (std::vector<double>{5, 35}));

    // The particle setting sets the fade: 0.026, 0.016, 0.011, 0.006, and 0.006 outside 0 to 3.
    for (auto [setting, fade] : {std::pair{0.0, 0.026}, std::pair{1.0, 0.016}, std::pair{2.0, 0.011},
                                 std::pair{3.0, 0.006}, std::pair{7.0, 0.006}}) {
        CInstance* f = Make(obj::warhead_main, x, y);
        Set(f, {{iv::count, 100}, {iv::part_state, setting}});
        for (size_t l = 0; l < std::size(kPuffLists); ++l)
            Call(fn::ds_list_add, {Var(f, kPuffLists[l]).Get(), l == 4 ? 0.5 : 100.0});
        Perform(f, EVENT_STEP, 0);
        EXPECT_NEAR(Puffs(f, iv::w_a)[0], 0.5 - fade, 1e-12) << setting;
        EXPECT_EQ(Puffs(f, iv::w_cb)[0], 95);
        EXPECT_EQ(Puffs(f, iv::w_cr)[0], 100);
    }

    // Paused: nothing is emitted, faded, moved or removed; the puffs stay drawn.
    auto [sx, sy] = OnScreen(900, 500);
    CInstance* g = Make(obj::warhead_main, sx, sy);
    const int32_t id = g->id;
    Perform(g, EVENT_STEP, 0);
    Pause(true);
    const std::vector<std::vector<double>> frozen = Snapshot(g);
    for (int k = 0; k < 50; ++k)
        Perform(g, EVENT_STEP, 0);
    EXPECT_EQ(Snapshot(g), frozen);
    ASSERT_TRUE(Alive(id));

    // Each puff drawn with part_1 at its screen point, raised by its height, the map offset and
    // z_height, in its tint and alpha, oldest first.
    RecordCalls({"draw_sprite_ext"});
    Set(g, {{iv::z_height, 7}, {iv::my_offset, 3}});
    calls.clear();
    Perform(g, EVENT_DRAW, 0);
    std::vector<std::string> draws = CallsOf("draw_sprite_ext");
    ASSERT_EQ(draws.size(), frozen[0].size());
    for (size_t k = 0; k < draws.size(); ++k) {
        double v[9];
        ASSERT_EQ(std::sscanf(draws[k].c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2],
                              &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]),
                  9);
        const double px = frozen[0][k], py = frozen[1][k], pz = frozen[2][k];
        EXPECT_EQ(v[0], double(spr::part_1));
        EXPECT_EQ(v[1], frozen[6][k]);
        EXPECT_NEAR(v[2], common::IsoX(Value(px), Value(py)).Real(), 1e-6);
        EXPECT_NEAR(v[3], common::IsoY(Value(px), Value(py)).Real() + pz - 3 - 7, 1e-6);
        EXPECT_NEAR(v[4], frozen[5][k], 1e-9);
        EXPECT_NEAR(v[6], frozen[3][k], 1e-6);
        const int32_t level = static_cast<int32_t>(frozen[7][k]);
        EXPECT_EQ(v[7], level + 256 * static_cast<int32_t>(frozen[8][k]) +
                            65536 * static_cast<int32_t>(frozen[9][k]));
        EXPECT_NEAR(v[8], frozen[4][k], 1e-9);
    }
    Pause(false);
}

TEST_F(WarheadTest, ListsComeFromThePoolAndGoBack) {
    auto [x, y] = OnScreen(900, 500);
    CInstance* a = Make(obj::warhead_main, x, y);
    const std::set<double> lists = ListIds(a);
    ASSERT_EQ(lists.size(), 10u);
    // Destroyed from outside before its puffs faded: its lists go back, emptied.
    {
        Scope kill("warhead_test", a, a);
        kill.Call(fn::instance_destroy);
    }
    for (double list : lists)
        EXPECT_TRUE(Call(fn::ds_list_empty, {list}).Truth());
    CInstance* b = Make(obj::warhead_main, x, y);
    EXPECT_EQ(ListIds(b), lists);
    EXPECT_EQ(Lengths(b), std::vector<size_t>(10, 1));  // the new flash only

    // A barrage that ends by itself leaves the list table where it was for the next one.
    std::vector<CInstance*> barrage;
    for (int k = 0; k < 40; ++k)
        barrage.push_back(Make(obj::warhead_main, x, y));
    std::set<double> used = lists;
    for (CInstance* e : barrage)
        for (double l : ListIds(e))
            used.insert(l);
    for (int step = 0; step < 400 && !IdsOf(obj::warhead_main).empty(); ++step)
        for (int32_t id : IdsOf(obj::warhead_main))
            Perform(Instance_FindById(id), EVENT_STEP, 0);
    ASSERT_TRUE(IdsOf(obj::warhead_main).empty());
    const double fresh = Call(fn::ds_list_create).Real();
    Call(fn::ds_list_destroy, {fresh});
    for (int k = 0; k < 40; ++k)
        for (double l : ListIds(Make(obj::warhead_main, x, y)))
            EXPECT_TRUE(used.count(l)) << l;
    EXPECT_LE(Call(fn::ds_list_create).Real(), fresh);
}

}  // namespace
}  // namespace match_test
