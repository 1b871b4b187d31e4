// Flash, frames, the death check and reload; then depth, the speed from damage and repair.
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::DepthSpeedAndRepair;
using units::step::FlashDeathAndReload;

namespace match_test {
namespace {

using StepUpkeepTest = UnitStepTest;

std::vector<double> Trace(CInstance* u, void (*phase)(Scope&), InstanceVar v, int steps) {
    std::vector<double> values;
    for (int i = 0; i < steps; ++i) {
        Scope s("unit_step_test", u, u);
        phase(s);
        values.push_back(Slot(u, v).Real());
    }
    return values;
}

TEST_F(StepUpkeepTest, AFlashAlternatesAndEndsDark) {
    CInstance* four = Unit(0, 0, {{iv::flash_me, 4}});
    EXPECT_EQ(Trace(four, FlashDeathAndReload, iv::flash_alt, 5), (std::vector<double>{1, 0, 1, 0, 0}));
    CInstance* one = Unit(0, 0, {{iv::flash_me, 1}});
    EXPECT_EQ(Trace(one, FlashDeathAndReload, iv::flash_alt, 1), (std::vector<double>{0}));
}

TEST_F(StepUpkeepTest, FramesFromTheAnglesAndAStructuresLoop) {
    CInstance* structure =
        Unit(0, 0, {{iv::str, 1}, {iv::str_normal_loop_start, 2}, {iv::str_normal_loop_end, 5}, {iv::c_calc_angle, 2}});
    EXPECT_EQ(Trace(structure, FlashDeathAndReload, iv::c_calc_angle, 6), (std::vector<double>{3, 4, 2, 3, 4, 2}));

    CInstance* vehicle = Unit(0, 0, {{iv::vehicle, 1}, {iv::current_angle, 125}, {iv::t_current_angle, 33}});
    RunPhase(vehicle, FlashDeathAndReload);
    EXPECT_DOUBLE_EQ(Real(vehicle, iv::c_calc_angle), 12.5);  // not rounded
    EXPECT_DOUBLE_EQ(Real(vehicle, iv::t_calc_angle), 3.3);
}

TEST_F(StepUpkeepTest, ASpentUnitIsDestroyedAndTheKillBooked) {
    RecordCalls({"instance_destroy"});
    const Value kills = Of(obj::ingame_sys, iv::destroyed_list);
    const double before = Call(fn::ds_list_find_value, {kills, 3}).Real();
    // Not set up yet: it stands.
    CInstance* early = Unit(0, 0, {{iv::hp, 0}, {iv::preset, 0}, {iv::hit_side, 3}});
    RunPhase(early, FlashDeathAndReload);
    EXPECT_TRUE(Alive(early->id));

    CInstance* u = Unit(0, 0, {{iv::hp, 0}, {iv::preset, 1}, {iv::hit_side, 3}, {iv::c_w, 3}, {iv::voice_timer, 0}});
    const int32_t id = u->id;
    const double tick = Real(u, iv::tickcheck);
    StepEvent(u);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(CallsOf("instance_destroy").size(), 1u);
    EXPECT_EQ(Call(fn::ds_list_find_value, {kills, 3}).Real(), before + 1);
    // The rest of the step still ran for it.
    EXPECT_EQ(Real(u, iv::voice_timer), -1);
    EXPECT_EQ(Real(u, iv::tar_x), 32);
    EXPECT_EQ(Real(u, iv::tickcheck), tick + 1);
}

TEST_F(StepUpkeepTest, OneShotComesBackEveryReloadrateSteps) {
    CInstance* u = Unit(0, 0, {{iv::reloadrate, 30}, {iv::reloadrate_max, 30}, {iv::ammo, 3}, {iv::ammo_max, 0}});
    std::vector<int> refills;
    for (int step = 1; step <= 120; ++step) {
        const double before = Real(u, iv::ammo_max);
        RunPhase(u, FlashDeathAndReload);
        if (Real(u, iv::ammo_max) > before) refills.push_back(step);
    }
    EXPECT_EQ(refills, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(Real(u, iv::ammo_max), 3);
}

TEST_F(StepUpkeepTest, TheSpannerSwingsAndTheCooldownsFall) {
    CInstance* u = Unit(0, 0, {{iv::click_prime_cooldown, 1}, {iv::strike_tick, 2}});
    std::vector<double> rot = Trace(u, FlashDeathAndReload, iv::spanner_rot, 91);
    EXPECT_EQ(rot[44], 45);
    EXPECT_EQ(rot[89], 0);
    EXPECT_EQ(rot[90], 1);
    EXPECT_EQ(Real(u, iv::click_prime_cooldown), 0);
    EXPECT_EQ(Real(u, iv::strike_tick), 0);
    EXPECT_EQ(Real(u, iv::voice_timer), 60 - 91);
}

TEST_F(StepUpkeepTest, RepairReachesTheMaximumAndSpeaks) {
    RecordCalls({"script_exists", "script_execute"});
    // The voice request: line 26 of the match's voice set, once the voice script has code.
    const std::string script = std::to_string(scr::scr_vo_line);
    std::vector<std::string> voice = {"script_exists " + script};
    if (Call(fn::script_exists, {scr::scr_vo_line}).Truth()) voice.push_back("script_execute " + script + " 0 26");
    calls.clear();

    CInstance* u = Unit(0, 0, {{iv::hp, 90}, {iv::hpmax, 100}, {iv::repair_rate, 15}, {iv::isrepairing, 1}});
    RunPhase(u, DepthSpeedAndRepair);
    EXPECT_EQ(Real(u, iv::hp), 105);  // not bounded
    EXPECT_EQ(Real(u, iv::isrepairing), 0);
    EXPECT_EQ(calls, voice);

    // No repair rate: never completes, never speaks.
    calls.clear();
    CInstance* stuck = Unit(0, 0, {{iv::hp, 50}, {iv::repair_rate, 0}, {iv::isrepairing, 1}});
    RunPhase(stuck, DepthSpeedAndRepair, 3);
    EXPECT_EQ(Real(stuck, iv::isrepairing), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StepUpkeepTest, TheSpeedFollowsTheHealth) {
    struct Case {
        double flying, hp, hpmax, flyingSpeed, damageSpeed;
        double speed;
    } cases[] = {
        {0, 25, 100, 0, 2, 2},     // exactly 25 %: damaged
        {0, 25.4, 100, 0, 2, 2},   // rounds to 25: damaged
        {0, 25.6, 100, 0, 2, 6},   // rounds to 26: healthy
        {0, 10, 100, 0, 0, 6},     // damaged without a speed of its own
        {1, 80, 100, 9, 2, 9},     // a healthy aircraft flies at its flying speed
        {1, 80, 100, 0, 2, 6},     // or at the normal one without it
        {1, 20, 100, 9, 2, 2},
        {0, 0, 0, 0, 2, 6},        // no maximum: undamaged
        {2, 10, 100, 9, 2, 4},     // another flying value: left alone
    };
    for (const Case& c : cases) {
        CInstance* u = Unit(0, 0,
                            {{iv::flying, c.flying},
                             {iv::hp, c.hp},
                             {iv::hpmax, c.hpmax},
                             {iv::speed_normal, 6},
                             {iv::speed_flying, c.flyingSpeed},
                             {iv::speed_damage, c.damageSpeed},
                             {iv::speed_1, 4}});
        RunPhase(u, DepthSpeedAndRepair);
        EXPECT_EQ(Real(u, iv::speed_1), c.speed) << "flying " << c.flying << " hp " << c.hp << "/" << c.hpmax;
    }
}

TEST_F(StepUpkeepTest, DepthFromTheBasePointAndTheHeight) {
    struct Case {
        double heightOffset, offsetGame;
    } cases[] = {{0, 0}, {1, 64}};
    for (const Case& c : cases) {
        Of(obj::ingame_sys, iv::game_height_offset) = c.heightOffset;
        CInstance* u = Unit(100, 200, {{iv::tar_x, 16}, {iv::tar_y, 32}, {iv::height, 5}});
        RunPhase(u, DepthSpeedAndRepair);
        const double isoY = ((-1952 + (100 - 16) / 2.0) + (200 - 32) / 2.0) - 16;
        EXPECT_EQ(Slot(u, bv::depth).Real(), -(isoY + 72) - c.offsetGame - 5) << "offset " << c.heightOffset;
        EXPECT_EQ(Real(u, iv::offset_game), c.offsetGame);
    }
}

TEST_F(StepUpkeepTest, TurretFrameSelectionAndTick) {
    CInstance* u = Unit(0, 0,
                        {{iv::hasturret, 1},
                         {iv::t_calc_angle, 12},
                         {iv::selectable, 0},
                         {iv::selected, 1},
                         {iv::tickcheck, 7}});
    RunPhase(u, DepthSpeedAndRepair);
    EXPECT_EQ(Real(u, iv::real_turret_rot), 12);
    EXPECT_EQ(Real(u, iv::selected), 0);
    EXPECT_EQ(Real(u, iv::tickcheck), 8);
    Set(u, {{iv::turret_spin, 1}, {iv::turret_spin_rot, 5}});
    RunPhase(u, DepthSpeedAndRepair, 2);
    EXPECT_EQ(Real(u, iv::real_turret_rot), 22);
}

}  // namespace
}  // namespace match_test
