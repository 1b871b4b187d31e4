// Weapon fire control, the projectile launch and the rate-of-fire countdown.
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::LaunchProjectile;
using units::step::RateOfFire;
using units::step::WeaponFireControl;

namespace match_test {
namespace {

class StepWeaponsTest : public UnitStepTest {
protected:
    // A gunner of side 1 at (100, 100) aiming with its body (no turret, no need to turn), one
    // weapon, range 300, unlimited ammunition, and a ground target of side 2 at (100 + distance,
    // 100).
    CInstance* Gunner(double distance, const Fields& more = {}) {
        target_ = Unit(100 + distance, 100, {}, 2);
        CInstance* u = Unit(100, 100,
                            {{iv::weapon_1_id, 1},
                             {iv::canattack, 1},
                             {iv::canattackmove, 1},
                             {iv::ag, 1},
                             {iv::range, 300},
                             {iv::burst, 1},
                             {iv::rof, 10},
                             {iv::target, static_cast<double>(target_->id)}});
        Set(u, more);
        return u;
    }
    // Phases 6 and 7 of one step.
    static void Fire(CInstance* u) {
        RunPhase(u, WeaponFireControl);
        RunPhase(u, RateOfFire);
    }
    static std::vector<int32_t> Projectiles() { return IdsOf(obj::obj_proj); }
    CInstance* target_ = nullptr;
};

TEST_F(StepWeaponsTest, ABurstOfThreeThenTheReload) {
    CInstance* u = Gunner(100, {{iv::burst, 3}, {iv::burstrof, 5}, {iv::rof, 60}});
    // A step without a target fills the burst; then the target comes, with rof_i 0.
    const double target = Real(u, iv::target);
    Set(u, {{iv::target, -4}});
    Fire(u);
    Set(u, {{iv::target, target}});
    std::vector<int> shots;
    for (int step = 0; step < 80; ++step) {
        const size_t before = Projectiles().size();
        Fire(u);
        if (Projectiles().size() > before) shots.push_back(step);
    }
    // The next burst starts 64 steps after the third shot and keeps its own rhythm.
    EXPECT_EQ(shots, (std::vector<int>{0, 5, 10, 74, 79}));
}

TEST_F(StepWeaponsTest, RangeMinrangeAndAmmunition) {
    struct Case {
        const char* what;
        double distance;
        Fields fields;
        size_t shots;
        double ammoLeft;
    } cases[] = {
        {"exactly minrange fires", 100, {{iv::minrange, 100}}, 1, 0},
        {"inside minrange holds", 99, {{iv::minrange, 100}}, 0, 0},
        {"exactly range holds", 300, {}, 0, 0},
        {"ammo 0 is unlimited", 100, {{iv::ammo, 0}, {iv::ammo_max, 0}}, 1, 0},
        {"a full magazine loses one", 100, {{iv::ammo, 5}, {iv::ammo_max, 3}}, 1, 2},
        {"an empty magazine holds", 100, {{iv::ammo, 5}, {iv::ammo_max, 0}}, 0, 0},
        {"both weapons: two projectiles, one shot", 100,
         {{iv::weapon_2_id, 4}, {iv::ammo, 5}, {iv::ammo_max, 3}}, 2, 2},
        {"only weapon 2", 100, {{iv::weapon_1_id, 0}, {iv::weapon_2_id, 4}}, 1, 0},
        {"canattack 0", 100, {{iv::canattack, 0}}, 0, 0},
        {"standing fire only, on the move", 100, {{iv::canattackmove, 0}, {iv::dir_x, 140}}, 0, 0},
        {"standing fire only, standing", 100, {{iv::canattackmove, 0}}, 1, 0},
        {"a flying target needs aa", 100, {}, 0, 0},
    };
    for (Case& c : cases) {
        CInstance* u = Gunner(c.distance, c.fields);
        if (std::string(c.what) == "a flying target needs aa") Set(target_, {{iv::flying, 1}});
        const size_t before = Projectiles().size();
        RunPhase(u, WeaponFireControl);
        EXPECT_EQ(Projectiles().size() - before, c.shots) << c.what;
        EXPECT_EQ(Real(u, iv::ammo_max), c.ammoLeft) << c.what;
        // Fired or not, the burst slot is used up and the reload begins.
        EXPECT_EQ(Real(u, iv::rof_i), 10) << c.what;
        SetXY(target_, 9000, 9000);
    }
}

TEST_F(StepWeaponsTest, AimDecidesWhoMayFire) {
    struct Case {
        double hasturret, turretAngle, turntoattack, bodyAngle;
        size_t shots;
    } cases[] = {
        {1, 0, 0, 90, 1},    // the turret is on the target: the body does not matter
        {1, 90, 1, 0, 0},    // the turret is 90 degrees off (turns 10 this step): holds
        {0, 90, 1, 0, 1},    // no turret, must face: the body is on the target
        {0, 0, 1, 90, 0},    // no turret, must face: the body is off
        {0, 90, 0, 90, 1},   // neither: fires anyway
    };
    for (const Case& c : cases) {
        CInstance* u = Gunner(100,
                              {{iv::hasturret, c.hasturret},
                               {iv::t_current_angle, c.turretAngle},
                               {iv::turretrot, 10},
                               {iv::turntoattack, c.turntoattack},
                               {iv::current_angle, c.bodyAngle},
                               {iv::target_angle, 0},
                               {iv::exec_x, 200}});
        const size_t before = Projectiles().size();
        RunPhase(u, WeaponFireControl);
        EXPECT_EQ(Projectiles().size() - before, c.shots)
            << "hasturret " << c.hasturret << " turret " << c.turretAngle << " turntoattack " << c.turntoattack
            << " body " << c.bodyAngle;
        SetXY(target_, 9000, 9000);
    }
}

TEST_F(StepWeaponsTest, TheTurretTurnsAtItsRateAndAStandingUnitFacesItsTarget) {
    CInstance* u = Gunner(100, {{iv::t_current_angle, 350}, {iv::turretrot, 10}, {iv::turntoattack, 1},
                                {iv::exec_x, 100}, {iv::exec_y, 100}, {iv::target_angle, 33}});
    Set(target_, {{iv::tar_x, 0}, {iv::tar_y, -100}});  // base point (200, 200): 315 degrees
    RunPhase(u, WeaponFireControl);
    EXPECT_EQ(Real(u, iv::t_x), 200);
    EXPECT_EQ(Real(u, iv::t_y), 200);
    EXPECT_NEAR(Real(u, iv::t_target_angle), 315, 1e-4);
    EXPECT_EQ(Real(u, iv::t_current_angle), 340);  // 350 turned 10 towards it
    EXPECT_EQ(Real(u, iv::target_angle), Real(u, iv::t_target_angle));
}

TEST_F(StepWeaponsTest, WithoutATargetTheBurstStartsFullAndTheTurretLooksAhead) {
    CInstance* u = Unit(100, 100, {{iv::target, -4}, {iv::burst, 3}, {iv::burst_i, 1}, {iv::burst_rof_i, 4},
                                   {iv::exec_x, 100}, {iv::exec_y, 0}});
    RunPhase(u, WeaponFireControl);
    EXPECT_EQ(Real(u, iv::burst_i), 3);
    EXPECT_EQ(Real(u, iv::burst_rof_i), 0);
    EXPECT_EQ(Real(u, iv::t_target_angle), 90);
}

TEST_F(StepWeaponsTest, AnAttackOrderKeepsItsDistance) {
    RecordCalls({"event_perform"});
    // Too close: the back-off point is the cell centre minrange + 32 px from the target's base
    // point, on the unit's side, and the unit still fires at exactly minrange.
    CInstance* u = Gunner(100, {{iv::attack_order, 1}, {iv::chase, 0}, {iv::minrange, 100}});
    RunPhase(u, WeaponFireControl);
    EXPECT_EQ(Real(u, iv::chase), 1);
    EXPECT_EQ(Real(u, iv::exec_x), 80);  // floor((200 - 132) / 32) * 32 + 16
    EXPECT_EQ(Real(u, iv::exec_y), 112);
    EXPECT_EQ(Projectiles().size(), 1u);
    EXPECT_EQ(CallsOf("event_perform").size(), 1u);

    // Out of reach at its move point: follows the target to where it is heading.
    CInstance* far = Gunner(300, {{iv::attack_order, 1}, {iv::exec_x, 100}, {iv::exec_y, 100}});
    Set(target_, {{iv::dir_x, 640}, {iv::dir_y, 96}});
    RunPhase(far, WeaponFireControl);
    EXPECT_EQ(Real(far, iv::exec_x), 640);
    EXPECT_EQ(Real(far, iv::exec_y), 96);
}

class StepLaunchTest : public StepWeaponsTest {
protected:
    // A unit at (100, 100) aiming at (tx, ty), with the offsets given.
    CInstance* Launcher(double tx, double ty, const Fields& more = {}) {
        CInstance* u = Unit(100, 100,
                            {{iv::weapon_1_id, 3},
                             {iv::weapon_2_id, 8},
                             {iv::t_x, tx},
                             {iv::t_y, ty},
                             {iv::attack_offset_x, 7},
                             {iv::attack_offset_y, -3},
                             {iv::attack_offset_z, 6},
                             {iv::attack_offset_d, 20},
                             {iv::height, 10},
                             {iv::flyheight, 12},
                             {iv::floatbob, 1.5},
                             {iv::superweapon_enable, 1},
                             {iv::target, 77}});
        Set(u, more);
        return u;
    }
    CInstance* Launch(CInstance* u, int slot) {
        wq::Scope s("unit_step_test", u, u);
        LaunchProjectile(s, slot);
        return Instance_FindById(Projectiles().back());
    }
};

TEST_F(StepLaunchTest, TheProjectileStartsTowardsTheAimPoint) {
    struct Case {
        double tx, ty, offset;
        double x, y;
    } cases[] = {
        {300, 100, 20, 120, 100},  // east: offset_d further east, y unchanged
        {100, 300, 20, 100, 120},  // south: further down, x unchanged
        {300, 300, 0, 100, 100},   // offset 0: on the unit, whatever attack_offset_x / y hold
    };
    for (const Case& c : cases) {
        CInstance* p = Launch(Launcher(c.tx, c.ty, {{iv::attack_offset_d, c.offset}}), 1);
        EXPECT_EQ(X(p), c.x) << c.tx << "," << c.ty;
        EXPECT_EQ(Y(p), c.y) << c.tx << "," << c.ty;
    }
    // A diagonal aim: y's direction is taken from the moved x.
    CInstance* p = Launch(Launcher(200, 160), 1);
    // Instance positions are single precision.
    const double x = static_cast<float>(100 + LengthDirX(20, PointDirection(100, 100, 200, 160)));
    EXPECT_EQ(X(p), x);
    EXPECT_EQ(Y(p), static_cast<float>(100 + LengthDirY(20, PointDirection(x, 100, 200, 160))));
}

TEST_F(StepLaunchTest, EachSlotTellsItsProjectileItsOwnFields) {
    Of(obj::ingame_sys, iv::game_height_offset) = 64;
    CInstance* u = Launcher(300, 100);
    CInstance* one = Launch(u, 1);
    CInstance* two = Launch(u, 2);
    EXPECT_EQ(Real(one, iv::weapon_side), 1);
    EXPECT_EQ(Real(two, iv::weapon_side), 1);
    EXPECT_EQ(Real(one, iv::proj_owner), u->id);
    EXPECT_EQ(Real(two, iv::proj_owner), 0);
    EXPECT_EQ(Real(one, iv::super), 1);
    EXPECT_EQ(Real(two, iv::super), 0);
    EXPECT_EQ(Real(one, iv::weapon_id), 3);
    EXPECT_EQ(Real(two, iv::weapon_id), 8);
    for (CInstance* p : {one, two}) {
        EXPECT_EQ(Real(p, iv::target_x), 300);
        EXPECT_EQ(Real(p, iv::target_y), 100);
        EXPECT_EQ(Real(p, iv::target_id), 77);
        EXPECT_EQ(Real(p, iv::offset_x), 7);
        EXPECT_EQ(Real(p, iv::offset_d), 20);
        EXPECT_EQ(Real(p, iv::real_offset), 64);
    }
    EXPECT_EQ(Real(one, iv::my_height), 10 + 6 + 64);
    EXPECT_EQ(Real(one, iv::height), 10 + 6 + 64);
    EXPECT_EQ(Real(two, iv::my_height), 10 + 6 / 2);
    EXPECT_EQ(Real(two, iv::height) - Real(one, iv::height), 12 + 1.5);  // flyheight + floatbob
}

TEST_F(StepWeaponsTest, TheCountdownFlashesALocalSuperweaponOnlyOnExactlyZero) {
    Global(gv::iam) = 1;
    struct Case {
        double rof;
        double flash;
    } cases[] = {{2, 0.5}, {2.5, 0}};
    for (const Case& c : cases) {
        CInstance* u = Unit(0, 0, {{iv::superweapon_enable, 1}, {iv::rof_i, c.rof}, {iv::target, 9}});
        const Value list = Of(obj::ingame_sys, iv::superweapon_list), flashes = Of(obj::ingame_sys, iv::x_flash_alpha);
        Call(fn::ds_list_add, {list, u->id});
        Call(fn::ds_list_add, {flashes, 0});
        const int32_t index = Call(fn::ds_list_size, {list}).Int() - 1;
        RunPhase(u, RateOfFire, 4);
        EXPECT_LE(Real(u, iv::rof_i), 0) << "rof " << c.rof;  // ready either way
        EXPECT_EQ(Real(u, iv::target), -4);
        EXPECT_EQ(Call(fn::ds_list_find_value, {flashes, index}).Real(), c.flash) << "rof " << c.rof;
    }
    // Missing from the list: nothing is lit.
    CInstance* stray = Unit(0, 0, {{iv::superweapon_enable, 1}, {iv::rof_i, 1}});
    const std::vector<double> before = Numbers(Of(obj::ingame_sys, iv::x_flash_alpha));
    RunPhase(stray, RateOfFire);
    EXPECT_EQ(Real(stray, iv::rof_i), 0);
    EXPECT_EQ(Numbers(Of(obj::ingame_sys, iv::x_flash_alpha)), before);
}

TEST_F(StepWeaponsTest, TheCountdownRunsWhileFrozenButTheWeaponsDoNot) {
    // An aircraft keeps its freeze (only ground units clear it).
    CInstance* u = Gunner(100, {{iv::flying, 1}, {iv::height, 40}, {iv::canfly, 1}, {iv::freeze, 1}, {iv::rof_i, 5}});
    StepEvent(u);
    EXPECT_EQ(Real(u, iv::freeze), 1);
    EXPECT_EQ(Real(u, iv::rof_i), 4);
    EXPECT_TRUE(Projectiles().empty());
}

}  // namespace
}  // namespace match_test
