// test_u's destroy event: the release of the unit's lists and cells, the death effects and the
// bookkeeping of the match.
#include <algorithm>

#include "common/Common_Iso.h"
#include "game/units/step/StepFixture.h"

using namespace wq;

namespace match_test {
namespace {

class DestroyTest : public UnitStepTest {
protected:
    void SetUp() override {
        UnitStepTest::SetUp();
        Global(gv::iam) = 1;
    }
    static void Destroy(CInstance* u) {
        Scope s("destroy_test", u, u);
        s.Call(fn::instance_destroy);
    }
    // A unit seen to die in play, hit last by `weapon`.
    CInstance* Victim(double x, double y, double weapon, const Fields& fields = {}, double side = 2) {
        CInstance* u = Unit(x, y, {{iv::typerec, weapon}, {iv::flyheight, 10}}, side);
        Slot(u, bv::visible) = 1;
        Set(u, fields);
        return u;
    }
    static size_t Particles() { return Numbers(Of(obj::ingame_sys, iv::part_col)).size(); }
    static std::vector<double> Tail(InstanceVar list, size_t from) {
        std::vector<double> all = Numbers(Of(obj::ingame_sys, list));
        return std::vector<double>(all.begin() + std::min(from, all.size()), all.end());
    }
};

// ---- Release ----

TEST_F(DestroyTest, AGroundUnitFreesItsStartCellFootprintAndDestination) {
    const Value grid = Of(obj::grid_handle, iv::grid);
    RecordCalls({"mp_grid_clear_cell"});
    CInstance* u = Unit(100, 200, {{iv::c_w, 2}, {iv::c_h, 3}, {iv::mygrid, grid.Real()}, {iv::dir_x, 300},
                                   {iv::dir_y, 40}, {iv::dir_predict_x, 7}, {iv::dir_predict_y, 8}});
    const std::string g = "mp_grid_clear_cell " + std::to_string(grid.Int()) + " ";
    Destroy(u);
    EXPECT_EQ(calls, (std::vector<std::string>{g + "7 8", g + "3 6", g + "3 5", g + "3 4", g + "2 6", g + "2 5", g + "2 4",
                                               g + "9 1"}));

    calls.clear();
    Destroy(Unit(100, 200, {{iv::flying, 1}, {iv::mygrid, grid.Real()}}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DestroyTest, TheUnitReleasesItsListsAndLeavesTheProcessListOnce) {
    CInstance* u = Unit(100, 100, {{iv::u_id, 77}});
    const Value process = Of(obj::ingame_sys, iv::process_list);
    Call(fn::ds_list_add, {process, u->id});
    const Value scriptList = Var(u, iv::script_type);
    Destroy(u);
    std::vector<double> left = Numbers(process);
    EXPECT_EQ(std::count(left.begin(), left.end(), double(u->id)), 1);
    EXPECT_EQ(Numbers(Of(obj::ingame_sys, iv::list_destroyed)).back(), 77);
    for (InstanceVar v : {iv::res_list, iv::aura_angle, iv::targets, iv::refi, iv::script_type, iv::script_value, iv::lookup})
        EXPECT_EQ(Real(u, v), -1);
    EXPECT_FALSE(Call(fn::ds_exists, {scriptList, 2}).Truth());  // 2: a list
}

TEST_F(DestroyTest, ALocalStructureWithdrawsItsBuildZone) {
    const Value build = Of(obj::grid_handle, iv::build_grid);
    auto lowered = [&] {
        int n = 0;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                n += Call(fn::ds_grid_get, {build, i, j}).Real() < 0;
        return n;
    };
    Destroy(Unit(336, 336, {{iv::str, 1}, {iv::sight, 2}}, 2));  // another side's
    Destroy(Unit(336, 336, {{iv::str, 0}, {iv::sight, 2}}, 1));  // not a structure
    EXPECT_EQ(lowered(), 0);
    Destroy(Unit(336, 336, {{iv::str, 1}, {iv::sight, 2}}, 1));
    EXPECT_EQ(lowered(), 13);
    EXPECT_EQ(Call(fn::ds_grid_get, {build, 10, 12}).Real(), -1);
    EXPECT_EQ(Call(fn::ds_grid_get, {build, 11, 12}).Real(), 0);
}

// ---- Death effects ----

TEST_F(DestroyTest, MetalAndBloodThrowSixteenPiecesThenSixtyFourDrops) {
    const size_t from = Particles();
    Destroy(Victim(300, 300, 1, {{iv::deathtype2, 8.9}, {iv::deathtype1, 2}}));
    std::vector<double> sprites = Tail(iv::part_sprite, from), lift = Tail(iv::part_z_speed, from);
    ASSERT_EQ(sprites.size(), 80u);
    for (size_t k = 0; k < 80; ++k) {
        EXPECT_EQ(sprites[k], k < 16 ? spr::spr_metalfly : spr::spr_spark) << k;
        if (k >= 16) {
            EXPECT_EQ(lift[k], 0);
        }
    }
    EXPECT_TRUE(std::any_of(lift.begin(), lift.begin() + 16, [](double z) { return z > 0; }));
    // Every list grew alike.
    for (InstanceVar v : {iv::part_x, iv::part_frame, iv::part_scale_y, iv::part_rot_var, iv::part_height, iv::part_time})
        EXPECT_EQ(Tail(v, from).size(), 80u);

    // Weapon type 0 throws the pieces without lift.
    const size_t plain = Particles();
    Destroy(Victim(300, 300, 0, {{iv::deathtype1, 6}}));
    std::vector<double> flat = Tail(iv::part_z_speed, plain);
    EXPECT_EQ(flat, std::vector<double>(16, 0));
}

TEST_F(DestroyTest, AMediumExplosionBlowsUpTheFootprintShakesAndSounds) {
    StandInScripts();
    CInstance* scroll = Instance_FindById(IdsOf(obj::obj_scroll).front());
    Var(scroll, iv::xshakebase) = 0;
    Var(scroll, iv::yshakebase) = 0;
    CInstance* u = Victim(300, 300, 1, {{iv::deathtype2, 13}, {iv::c_w, 2}, {iv::c_h, 3}, {iv::floatbob, 3}});
    Destroy(u);
    std::vector<int32_t> blasts = IdsOf(obj::warhead_main);
    ASSERT_EQ(blasts.size(), 12u);
    std::vector<std::pair<double, double>> points;
    for (int32_t id : blasts) {
        CInstance* b = Instance_FindById(id);
        points.emplace_back(Slot(b, bv::x).Real(), Slot(b, bv::y).Real());
        EXPECT_EQ(Real(b, iv::z_height), 13);
    }
    std::sort(points.begin(), points.end());
    const std::vector<std::pair<double, double>> expected = {
        {252, 232}, {252, 232}, {252, 264}, {252, 264}, {252, 296}, {252, 296},
        {284, 232}, {284, 232}, {284, 264}, {284, 264}, {284, 296}, {284, 296}};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(Var(u, iv::inst).Int(), *std::max_element(blasts.begin(), blasts.end()));  // the last made
    EXPECT_EQ(Real(scroll, iv::xshakebase), 10);
    EXPECT_EQ(Real(scroll, iv::yshakebase), 5);
    const double ix = common::IsoX(300, 300).Real(), iy = common::IsoY(300, 300).Real();
    EXPECT_NE(std::find(scriptCalls.begin(), scriptCalls.end(),
                        ScriptCall{scr::queue_sound, {3, 98, 1, ix, iy, 1024}}),
              scriptCalls.end());

    // Weapon type 0: no shake.
    Destroy(Victim(300, 300, 0, {{iv::deathtype1, 13}}));
    EXPECT_EQ(Real(scroll, iv::xshakebase), 10);
    EXPECT_EQ(IdsOf(obj::warhead_main).size(), 14u);
}

TEST_F(DestroyTest, NoEffectForEmptyVariantsOrAnUnseenDeath) {
    const size_t particles = Particles();
    struct Case {
        double weapon, variant;
        Fields fields;
    } cases[] = {
        {1, 0, {}}, {1, 1, {}}, {1, 14, {}}, {1, -1, {}},
        {4, 2, {}},                       // no weapon type 4
        {2, 2, {{iv::deathboom, 1}}},     // removed by a script
        {2, 2, {{iv::deathtype2, 2}, {iv::deathtype3, 0}}},  // only deathtype3 counts for type 2
    };
    for (const Case& c : cases) {
        CInstance* u = Victim(300, 300, c.weapon, {{iv::deathtype2, c.variant}, {iv::deathtype3, c.variant}});
        Set(u, c.fields);
        Destroy(u);
    }
    CInstance* hidden = Victim(300, 300, 1, {{iv::deathtype2, 2}});
    Slot(hidden, bv::visible) = 0;
    Destroy(hidden);
    EXPECT_EQ(Particles(), particles);
    EXPECT_TRUE(IdsOf(obj::warhead_main).empty());
}

// ---- Bookkeeping ----

TEST_F(DestroyTest, LossLinesAreForTheLocalPlayersUnitsOnly) {
    StandInScripts();
    Destroy(Victim(300, 300, 0, {{iv::str, 0}}, 1));
    Destroy(Victim(300, 300, 0, {{iv::str, 1}}, 1));
    Destroy(Victim(300, 300, 0, {{iv::str, 2}}, 1));
    Destroy(Victim(300, 300, 0, {{iv::str, 0}}, 2));
    Destroy(Victim(300, 300, 0, {{iv::str, 0}, {iv::deathboom, 1}}, 1));
    std::vector<double> lines;
    for (const ScriptCall& c : scriptCalls)
        if (c.script == scr::scr_vo_line) lines.push_back(c.args.at(1));
    EXPECT_EQ(lines, (std::vector<double>{35, 36}));
}

TEST_F(DestroyTest, ALocalUnitMarksEachFootprintCellOnTheMinimap) {
    CInstance* ctrl = Controller();
    Set(ctrl, {{iv::bound_x1, 5000}, {iv::bound_x2, 7048}, {iv::bound_y1, -2000}, {iv::bound_y2, 48}});
    const size_t from = Numbers(Of(obj::ingame_sys, iv::poi_x)).size();
    Destroy(Victim(300, 300, 0, {{iv::c_w, 2}, {iv::c_h, 3}}, 1));
    Destroy(Victim(300, 300, 0, {{iv::c_w, 2}}, 2));  // an enemy: none
    std::vector<double> xs = Tail(iv::poi_x, from), ys = Tail(iv::poi_y, from);
    ASSERT_EQ(xs.size(), 6u);
    size_t k = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j, ++k) {
            const double px = 300 - 32 * i, py = 300 - 32 * j;
            EXPECT_DOUBLE_EQ(xs[k], (common::IsoX(px, py).Real() - 5000) / 2048 * 256);
            EXPECT_DOUBLE_EQ(ys[k], (common::IsoY(px, py).Real() + 2000) / 2048 * 256);
        }
    EXPECT_EQ(Tail(iv::poi_frame, from), std::vector<double>(6, 0));
    EXPECT_EQ(Tail(iv::poi_col, from), std::vector<double>(6, 255));

    // No span: no points.
    Set(ctrl, {{iv::bound_x2, 5000}});
    Destroy(Victim(300, 300, 0, {}, 1));
    EXPECT_EQ(Tail(iv::poi_x, from).size(), 6u);
}

TEST_F(DestroyTest, ThePrimaryWarFactoryPassesToTheSmallestTag) {
    const Value primaries = Of(obj::sidebar, iv::primaries);
    CInstance* dying = Unit(100, 100, {{iv::warfac, 1}, {iv::u_id, 30}}, 3);
    Unit(200, 100, {{iv::warfac, 1}, {iv::u_id, 17}}, 3);
    Unit(300, 100, {{iv::warfac, 1}, {iv::u_id, 9}}, 3);
    Unit(400, 100, {{iv::warfac, 1}, {iv::u_id, 4}}, 2);       // another side
    Unit(500, 100, {{iv::barracks, 1}, {iv::u_id, 2}}, 3);     // another kind
    Call(fn::ds_grid_set, {primaries, 2, 3, 30});
    Call(fn::ds_grid_set, {primaries, 1, 3, 55});  // not this unit's: kept
    Destroy(dying);
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 2, 3}).Real(), 9);
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 1, 3}).Real(), 55);

    CInstance* last = Unit(100, 100, {{iv::conyard, 1}, {iv::u_id, 31}}, 4);
    Call(fn::ds_grid_set, {primaries, 0, 4, 31});
    Destroy(last);
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 0, 4}).Real(), 0);
}

TEST_F(DestroyTest, TheMatchListsAndCountsForgetTheUnit) {
    CInstance* ctrl = Controller();
    CInstance* u = Unit(100, 100, {{iv::superweapon_enable, 1}}, 1);
    const double id = u->id;
    auto add = [&](InstanceVar list, std::vector<double> values) {
        for (double v : values)
            Call(fn::ds_list_add, {Var(ctrl, list), v});
    };
    const size_t refineries = Numbers(Var(ctrl, iv::refinery_id)).size();
    add(iv::refinery_id, {id, 5, id});
    add(iv::refinery_x, {1, 2, 3});
    add(iv::refinery_y, {1, 2, 3});
    add(iv::refinery_side, {1, 2, 3});
    for (InstanceVar v : {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::alpha_line, iv::dest_colour, iv::superweapon_list,
                          iv::superweapon_cameo, iv::superweapon_ico, iv::x_flash_alpha, iv::superweapon_selected,
                          iv::my_unit_list})
        if (Unset(ctrl, v)) Var(ctrl, v) = Call(fn::ds_list_create);
    add(iv::inst_line_list, {id, 8, id});
    add(iv::dest_colour, {100, 200, 300});
    for (InstanceVar v : {iv::dest_x, iv::dest_y, iv::alpha_line})
        add(v, {1, 2, 3});
    add(iv::superweapon_list, {6, id});
    for (InstanceVar v : {iv::superweapon_cameo, iv::superweapon_ico, iv::x_flash_alpha, iv::superweapon_selected})
        add(v, {60, 61});
    add(iv::my_unit_list, {id});
    const double losses = Call(fn::ds_list_find_value, {Var(ctrl, iv::loss_list), 1}).Real();

    Destroy(u);
    std::vector<double> refinery = Numbers(Var(ctrl, iv::refinery_id));
    EXPECT_EQ(std::vector<double>(refinery.begin() + refineries, refinery.end()), (std::vector<double>{5}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::inst_line_list)), (std::vector<double>{8, id}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::dest_colour)), (std::vector<double>{200, 300}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::superweapon_list)), (std::vector<double>{6}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::superweapon_ico)), (std::vector<double>{60}));
    EXPECT_TRUE(Numbers(Var(ctrl, iv::my_unit_list)).empty());
    EXPECT_EQ(Call(fn::ds_list_find_value, {Var(ctrl, iv::loss_list), 1}).Real(), losses + 1);
}

TEST_F(DestroyTest, TheDeathVoicePlaysUpToTheRightEdgeOfTheView) {
    struct Case {
        double beyond;
        double voice;
    } cases[] = {{0, 3}, {1, 0}};
    for (const Case& c : cases) {
        CInstance* u = Victim(320, 320, 0, {{iv::voice_type, 0}});
        Slot(u, bv::view_xview, 0) = common::IsoX(320, 320) - 1920 - c.beyond;
        Slot(u, bv::view_yview, 0) = common::IsoY(320, 320) - 500;
        Destroy(u);
        EXPECT_EQ(Real(u, iv::voice_type), c.voice) << c.beyond;
    }
}

}  // namespace
}  // namespace match_test
