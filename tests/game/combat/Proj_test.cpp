// The projectile: its weapon record and upgrades at the launch, the launch point, beam, bolt and
// descent, the flight with its trail, the direct hit and the impact's area damage, and which of
// the weapon effects run at the launch and under each gate of the impact (the effects themselves:
// ProjEffects_test.cpp).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/Common_Iso.h"
#include "game/combat/CombatFixture.h"

using namespace wq;

namespace match_test {
namespace {

// The record's positions of the projectile's fields.
const std::vector<std::pair<int, InstanceVar>> kFields = {
    {5, iv::damage},       {6, iv::w_speed},          {10, iv::armour_1},
    {11, iv::armour_2},    {12, iv::armour_3},        {13, iv::armour_4},
    {14, iv::armour_5},    {18, iv::warhead},         {19, iv::proj_id},
    {20, iv::se},          {21, iv::weapontype},      {22, iv::start_effect},
    {26, iv::arc},         {27, iv::arc_type},        {28, iv::bullet},
    {29, iv::track},       {33, iv::sound_fire},      {34, iv::warhead_soundid},
    {38, iv::pre_rad},     {39, iv::pre_blast_power}, {40, iv::rad},
    {41, iv::blast_power}, {45, iv::dam_radius},      {46, iv::drop_radius},
    {50, iv::shake_x},     {51, iv::shake_y},         {55, iv::loop_sfx_id},
};

class ProjTest : public CombatTest {};

// ---- Weapon record ----

TEST_F(ProjTest, WeaponRecordSearch) {
    Weapon full{"Full", {}};
    for (int position = 2; position <= 55; ++position)
        full.values[position] = position * 1.5;
    WriteWeapons({full, {"First two", {{5, 11}}, 2}, {"Second two", {{5, 22}}, 2}, {"Three", {{5, 33}}, 3}});
    // Every field from its own position; the group headings are dropped.
    CInstance* p = Shot(100, 100, 400, 100);
    Launch(p);
    for (const auto& [position, var] : kFields)
        EXPECT_EQ(Real(p, var), position * 1.5) << position;
    EXPECT_STREQ(Var(p, iv::o_name).Get().Text(), "Full");
    EXPECT_EQ(Real(p, iv::rad_orig), 40 * 1.5);
    EXPECT_EQ(Real(p, iv::pre_rad_orig), 38 * 1.5);
    EXPECT_EQ(Real(p, iv::do_now), 1);

    struct Case {
        double weapon;
        double damage, speed;
        const char* name;
    } cases[] = {
        {2, 11, 0, "First two"},      // the first of two records with one id
        {3 + 1e-11, 33, 0, "Three"},  // within the epsilon
        {9, 0, 32, ""},               // no record: creation values, the name past the last record
    };
    for (const Case& c : cases) {
        CInstance* q = Shot(100, 100, 400, 100, -4, c.weapon);
        Launch(q);
        EXPECT_EQ(Real(q, iv::damage), c.damage) << c.weapon;
        EXPECT_EQ(Real(q, iv::w_speed), c.speed) << c.weapon;
        EXPECT_STREQ(Var(q, iv::o_name).Get().Text(), c.name) << c.weapon;
    }

    // A missing file, or a ruleset name that is not one plain folder, ends the search at once.
    for (const char* ruleset : {"absent", "../test", ".."}) {
        Slot(Console(), iv::ruleset) = ruleset;
        CInstance* q = Shot(100, 100, 400, 100);
        Launch(q);
        EXPECT_EQ(Real(q, iv::damage), 0) << ruleset;
        EXPECT_EQ(Real(q, iv::w_speed), 32) << ruleset;
        EXPECT_STREQ(Var(q, iv::o_name).Get().Text(), "") << ruleset;
    }
}

// ---- Upgrades ----

TEST_F(ProjTest, UpgradesApplyInListOrder) {
    WriteWeapons({{"Gun", {{5, 40}, {6, 16}, {33, 2}, {40, 3}, {38, 2}}}});
    struct Upgrade {
        double side, weapon, property, mod, relative, invert;
    };
    struct Case {
        const char* what;
        std::vector<Upgrade> upgrades;
        InstanceVar field;
        double expected, val2;
    } cases[] = {
        {"none", {}, iv::damage, 40, 0},
        {"add, add, set",
         {{1, 1, 0, 5, 1, 0}, {1, 1, 0, 5, 1, 0}, {1, 1, 0, 100, 0, 0}},
         iv::damage,
         100,
         100},
        {"add, add", {{1, 1, 0, 5, 1, 0}, {1, 1, 0, 5, 1, 0}}, iv::damage, 50, 5},
        {"inverted add", {{1, 1, 1, 3, 1, 1}}, iv::w_speed, 13, -3},
        {"inverted set", {{1, 1, 1, 3, 0, 1}}, iv::w_speed, -3, -3},
        {"16.7 is 16", {{1, 1, 16.7, 7, 0, 0}}, iv::sound_fire, 7, 7},
        {"-1 names nothing", {{1, 1, -1, 7, 0, 0}}, iv::damage, 40, 7},
        {"17 names nothing", {{1, 1, 17, 7, 1, 0}}, iv::sound_fire, 2, 7},
        {"another side", {{2, 1, 0, 100, 0, 0}}, iv::damage, 40, 0},
        {"another weapon", {{1, 2, 0, 100, 0, 0}}, iv::damage, 40, 0},
    };
    for (const Case& c : cases) {
        for (InstanceVar v : {iv::upgrade_owner_3, iv::upgrade_id_3, iv::upgrade_property_3,
                              iv::upgrade_mod_3, iv::upgrade_relative_3, iv::upgrade_invert_3})
            Call(fn::ds_list_clear, {Of(obj::sidebar, v).Get()});
        for (const Upgrade& u : c.upgrades)
            AddWeaponUpgrade(u.side, u.weapon, u.property, u.mod, u.relative, u.invert);
        CInstance* p = Shot(100, 100, 400, 100);
        Launch(p);
        EXPECT_EQ(Real(p, c.field), c.expected) << c.what;
        EXPECT_EQ(Real(p, iv::val2), c.val2) << c.what;
        // The blast radii's copies are the record's.
        EXPECT_EQ(Real(p, iv::rad_orig), 3) << c.what;
        EXPECT_EQ(Real(p, iv::pre_rad_orig), 2) << c.what;
    }
}

// ---- Launch ----

TEST_F(ProjTest, LaunchPointDescentAndEffects) {
    WriteWeapons({{"Gun", {{5, 40}, {6, 32}, {22, 1}, {33, 2}}}});
    CInstance* target = Target(420, 100, {{iv::height, 10}}, 2);
    // The creator moved the shot by its offsets after the Create; the launch takes them off.
    CInstance* p = Shot(100, 100, 420, 100, target->id);
    Set(p, {{iv::offset_x, -20}, {iv::offset_y, 0}});
    SetXY(p, 80, 100);
    const size_t particles = Particles();
    Launch(p);
    EXPECT_EQ(X(p), 100);
    EXPECT_EQ(Real(p, iv::int_distance), 320);
    EXPECT_EQ(Real(p, iv::height_temp_apply), 50);
    // (50 - (10 + 4)) over 320 / 32 steps.
    EXPECT_NEAR(Real(p, iv::height_calc), 3.6, 1e-12);
    // The fire sound and the muzzle puff, at the launch point.
    EXPECT_EQ(FireSounds(), std::vector<double>{snd::pew2});
    EXPECT_EQ(Particles(), particles + 1);
    EXPECT_EQ(ListOf(obj::ingame_sys, iv::part_x).back(), 100);

    // A launch point on the aim point, or no speed: no descent, nothing infinite.
    for (double speed : {32.0, 0.0}) {
        WriteWeapons({{"Gun", {{5, 40}, {6, speed}}}});
        CInstance* q = Shot(420, 100, 420, 100, target->id);
        Launch(q);
        EXPECT_EQ(Real(q, iv::height_calc), 0) << speed;
        WriteWeapons({{"Gun", {{5, 40}, {6, speed}}}});
        CInstance* r = Shot(100, 100, 420, 100, target->id);
        Launch(r);
        EXPECT_EQ(Real(r, iv::height_calc), speed ? 3.6 : 0) << speed;
    }
}

TEST_F(ProjTest, BeamAndBoltBySpecialEffect) {
    CInstance* target = Target(420, 100, {{iv::height, 10}, {iv::flyheight, 30}}, 2);
    enum Sight { None, All, TargetOnly };
    struct Case {
        double se;
        Sight sight;
        bool targetAlive;
        size_t lasers, bolts;
    } cases[] = {
        {2, All, true, 1, 0},  {2.9, All, true, 1, 0}, {1, All, true, 0, 1},
        {3, All, true, 0, 0},  {6, All, true, 0, 0},   {2, None, true, 0, 0},
        {2, All, false, 0, 0}, {1, All, false, 0, 0},  {2, TargetOnly, true, 1, 0},
    };
    for (const Case& c : cases) {
        WriteWeapons({{"Gun", {{5, 40}, {6, 32}, {20, c.se}}}});
        SeeAll(c.sight == All);
        if (c.sight == TargetOnly) GridSet(Slot(Controller(), iv::fog_grid).Int(), 420 / 32, 100 / 32, 1);
        const size_t lasers = IdsOf(obj::obj_laser).size(), bolts = IdsOf(obj::obj_lighting).size();
        CInstance* p = Shot(100, 100, 420, 100, c.targetAlive ? target->id : 999999);
        Launch(p);
        EXPECT_EQ(IdsOf(obj::obj_laser).size() - lasers, c.lasers) << c.se << " " << c.sight;
        EXPECT_EQ(IdsOf(obj::obj_lighting).size() - bolts, c.bolts) << c.se << " " << c.sight;
        if (c.lasers) {
            // From half the launch height above the launch point to the aim point lifted by the
            // target's height.
            CInstance* laser = Instance_FindById(IdsOf(obj::obj_laser).back());
            EXPECT_EQ(X(laser), 75);
            EXPECT_EQ(Y(laser), 75);
            EXPECT_EQ(Real(laser, iv::targetX), 410);
            EXPECT_EQ(Real(laser, iv::targetY), 90);
        }
        if (c.bolts) {
            // From (75, 75) to the aim point lifted by the target's flight height; two walks of
            // trunc(d) div 6 points each, two entries a point.
            CInstance* bolt = Instance_FindById(IdsOf(obj::obj_lighting).back());
            EXPECT_EQ(Real(bolt, iv::targetX), 390);
            EXPECT_EQ(Real(bolt, iv::targetY), 70);
            const int n = Call(fn::point_distance, {75, 75, 390, 70}).Int() / 6;
            EXPECT_EQ(Numbers(Var(bolt, iv::splits).Get()).size(), 4u * n);
        }
        // A target gone at launch: level flight.
        if (!c.targetAlive) {
            EXPECT_EQ(Real(p, iv::height_calc), 0);
        }
    }
}

// ---- Flight ----

TEST_F(ProjTest, BeforeTheLaunchItHeadsForTheAimPointAtThirtyTwo) {
    CInstance* p = Shot(100, 100, 500, 100);
    Set(p, {{iv::se, 3}, {iv::first, 1}});
    const size_t particles = Particles();
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(Fly(p));
        EXPECT_NEAR(X(p), 100 + 32 * step, 1e-4);
    }
    EXPECT_EQ(Particles(), particles);
    EXPECT_EQ(Real(p, iv::isx), common::IsoX(Value(100 + 64), Value(100)).Real());
}

TEST_F(ProjTest, ArrivalDirectHitAndGroundStrike) {
    // Warhead 1 leaves a crater, the impact's last step.
    WriteWeapons({{"Gun", {{5, 100}, {6, 32}, {10, 100}, {18, 1}}}});
    auto craters = [] { return ListOf(obj::ingame_sys, iv::crater_list).size(); };
    // A speed above the remaining distance: placed on the aim point and hit in the same step.
    CInstance* target = Target(120, 100, {}, 2);
    CInstance* p = Shot(100, 100, 120, 100, target->id);
    Launch(p);
    Set(p, {{iv::height_calc, 0}});
    size_t before = craters();
    EXPECT_FALSE(Fly(p));
    EXPECT_EQ(Real(target, iv::hp), 0);
    EXPECT_EQ(Score(1), 100);
    EXPECT_EQ(craters(), before + 1);

    // One that sinks to the ground short of its aim point: destroyed, no direct hit, the impact.
    CInstance* other = Target(900, 100, {}, 2);
    CInstance* q = Shot(100, 100, 900, 100, other->id);
    Launch(q);
    Set(q, {{iv::height_calc, 30}});
    before = craters();
    EXPECT_TRUE(Fly(q));   // 50 - 30 = 20 above the ground
    EXPECT_FALSE(Fly(q));  // -10
    EXPECT_EQ(Real(other, iv::hp), 100);
    EXPECT_EQ(craters(), before + 1);

    // No speed and the aim point under it: finite, and it hits at once.
    WriteWeapons({{"Gun", {{5, 100}, {6, 0}, {10, 100}, {20, 3}, {26, 40}}}});
    CInstance* still = Target(300, 300, {}, 2);
    CInstance* r = Shot(300, 300, 300, 300, still->id);
    const size_t particles = Particles();
    Launch(r);
    for (InstanceVar v : {iv::height_calc, iv::int_distance, iv::height_temp_apply, iv::my_height})
        EXPECT_TRUE(std::isfinite(Real(r, v)));
    Set(r, {{iv::first, 1}});
    EXPECT_FALSE(Fly(r));
    EXPECT_EQ(Real(still, iv::hp), 0);
    EXPECT_EQ(Particles(), particles);
}

TEST_F(ProjTest, HomingFollowsTheTargetAndKeepsTheLastAimPoint) {
    WriteWeapons({{"Gun", {{5, 10}, {6, 8}, {29, 1}}}});
    CInstance* target = Target(400, 100, {{iv::tar_x, 5}, {iv::tar_y, 10}}, 2);
    CInstance* p = Shot(100, 100, 400, 100, target->id);
    Launch(p);
    Set(p, {{iv::height_calc, 0}});
    ASSERT_TRUE(Fly(p));
    EXPECT_EQ(Real(p, iv::target_x), 395);
    EXPECT_EQ(Real(p, iv::target_y), 90);
    SetXY(target, 400, 300);
    ASSERT_TRUE(Fly(p));
    EXPECT_EQ(Real(p, iv::target_y), 290);
    // The target gone: the last aim point stays.
    {
        Scope gone("proj_test", target, target);
        gone.Call(fn::instance_destroy);
    }
    ASSERT_TRUE(Fly(p));
    EXPECT_EQ(Real(p, iv::target_x), 395);
    EXPECT_EQ(Real(p, iv::target_y), 290);
}

TEST_F(ProjTest, LoopSoundGainFallsWithScreenDistance) {
    RecordCalls({"audio_sound_gain"});
    // A bullet aimed at its own spot stays there before its launch.
    CInstance* p = Shot(320, 320, 320, 320);
    Set(p, {{iv::bullet, 1}, {iv::snd_loop, 7}, {iv::height_temp_apply, 40}, {iv::calc_dir, -10}});
    const double isx = common::IsoX(Value(320), Value(320)).Real(),
                 isy = common::IsoY(Value(320), Value(320)).Real();
    struct Case {
        double viewX;
        double gain;
    } cases[] = {
        {isx - 960, 0.5 * 0.8},  // the drawn shot (50 px up) mid-view
        {isx - 960 + 960, 0.5 * 0.8 / 2},
        {isx - 960 + 1920, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        Slot(p, bv::view_xview, 0) = c.viewX;
        Slot(p, bv::view_yview, 0) = isy - 50 - 540;
        ASSERT_TRUE(Fly(p));
        std::vector<std::string> gains = CallsOf("audio_sound_gain");
        ASSERT_EQ(gains.size(), 1u);
        double sound = 0, gain = -1, time = -1;
        ASSERT_EQ(std::sscanf(gains[0].c_str(), "%lf %lf %lf", &sound, &gain, &time), 3);
        EXPECT_EQ(sound, 7);
        EXPECT_NEAR(gain, c.gain, 1e-9) << c.viewX;
        EXPECT_EQ(time, 0);
    }
}

// ---- Trail ----

TEST_F(ProjTest, TrailWalkParticlesAndHeight) {
    // A cursor 3 px short of where the step began: one particle, exactly there.
    CInstance* p = Flying(200, 100, 600, 100,
                          {{iv::se, 3}, {iv::first, 1}, {iv::int_distance, 400}, {iv::height_calc, 8}});
    Set(p, {{iv::gx, 197}, {iv::gy, 100}});
    std::vector<size_t> before = ListLengths();
    ASSERT_TRUE(Fly(p));
    std::vector<size_t> after = ListLengths();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 1) << i;
    auto last = [](InstanceVar list) { return Numbers(Of(obj::ingame_sys, list).Get()).back(); };
    EXPECT_EQ(last(iv::part_x), 200);
    EXPECT_EQ(last(iv::part_y), 100);
    EXPECT_EQ(last(iv::part_sprite), spr::spr_puff);
    EXPECT_EQ(last(iv::part_time), 300);
    // 50 - 8 this step, then 8 / 32 for the one point.
    EXPECT_EQ(Real(p, iv::height_temp_apply), 41.75);
    EXPECT_EQ(last(iv::part_height), 41.75);

    // se 7: the cursor walks 40 px (four points) and lowers the height, but lays nothing.
    CInstance* q = Flying(200, 200, 600, 200,
                          {{iv::se, 7}, {iv::first, 1}, {iv::int_distance, 400}, {iv::height_calc, 8}});
    Set(q, {{iv::gx, 160}, {iv::gy, 200}});
    const size_t count = Particles();
    ASSERT_TRUE(Fly(q));
    EXPECT_EQ(Particles(), count);
    EXPECT_EQ(Real(q, iv::height_temp_apply), 42 - 4 * 0.25);

    // A bullet lays its first segment from the spawn point to the launch point; a plain shot lays
    // nothing in its first flight step.
    WriteWeapons({{"Bolt", {{5, 10}, {6, 32}, {20, 4}, {28, 1}}}, {"Shell", {{5, 10}, {6, 32}, {20, 4}}}});
    for (double weapon : {1.0, 2.0}) {
        CInstance* b = Shot(80, 300, 600, 300, -4, weapon);
        Set(b, {{iv::offset_x, -20}});
        Launch(b);  // to (100, 300)
        const size_t start = Particles();
        ASSERT_TRUE(Fly(b));
        std::vector<double> xs = Numbers(Of(obj::ingame_sys, iv::part_x).Get());
        xs.erase(xs.begin(), xs.begin() + static_cast<long>(start));
        EXPECT_EQ(xs, weapon == 1 ? (std::vector<double>{88, 100}) : std::vector<double>{}) << weapon;
    }
}

TEST_F(ProjTest, ArcOffsetByArcType) {
    // The cursor ends halfway: 100 px from the aim point of a 200 px flight.
    struct Case {
        double arc, type, expected;
    } cases[] = {
        {0, 0, 0},
        {0, 1, 0},
        {0, 2, 0},
        {40, 0, -40},
        {40, 1, -40 * std::sin(M_PI / 4)},
        {40, 2, 40 * std::sin(M_PI / 4)},
        {40, 3, 5},  // any other type keeps the value
    };
    for (const Case& c : cases) {
        CInstance* p = Flying(400, 100, 500, 100,
                              {{iv::se, 7},
                               {iv::first, 1},
                               {iv::int_distance, 200},
                               {iv::arc, c.arc},
                               {iv::arc_type, c.type},
                               {iv::calc_dir, 5}});
        Set(p, {{iv::gx, 396}, {iv::gy, 100}});
        ASSERT_TRUE(Fly(p));
        EXPECT_NEAR(Real(p, iv::calc_dir), c.expected, 1e-4) << c.arc << " " << c.type;
    }
}

// ---- Direct hit ----

TEST_F(ProjTest, DirectHitThroughArmour) {
    Global(gv::iam) = 3;
    struct Case {
        const char* what;
        double armourtype, armour, defence, side, god;
        double hp, score;
        bool recorded;
    } cases[] = {
        {"through armour", 0, 20, 10, 2, 0, 65, 35, true},
        {"wood", 1, 0, 0, 2, 0, 90, 10, true},
        {"armour and defence over 100 heal", 0, 100, 10, 2, 0, 105, -5, true},
        {"armour type 5: records only", 5, 0, 0, 2, 0, 100, 0, true},
        {"god mode spares the local side", 0, 0, 0, 3, 1, 100, 0, false},
        {"god mode hits the others", 0, 0, 0, 2, 1, 50, 50, true},
        {"an odd god value spares all", 0, 0, 0, 2, 2, 100, 0, false},
    };
    double y = 100;
    for (const Case& c : cases) {
        y += 500;
        Of(obj::ingame_sys, iv::cheat_god) = c.god;
        Call(fn::ds_list_set, {Slot(Controller(), iv::score_list).Get(), 1, 0});
        CInstance* u = Target(300, y,
                              {{iv::armourtype, c.armourtype},
                               {iv::armour, c.armour},
                               {iv::pu_defence, c.defence},
                               {iv::typerec, -1},
                               {iv::hit_side, -1},
                               {iv::last_hit_id, -1}},
                              c.side);
        CInstance* p = Flying(290, y, 300, y,
                              {{iv::damage, 100},
                               {iv::armour_1, 50},
                               {iv::armour_2, 10},
                               {iv::weapontype, 4},
                               {iv::proj_owner, 12345}},
                              u->id);
        Set(p, {{iv::hit_c, 1}});
        ASSERT_FALSE(Fly(p));
        EXPECT_DOUBLE_EQ(Real(u, iv::hp), c.hp) << c.what;
        EXPECT_DOUBLE_EQ(Score(1), c.score) << c.what;
        EXPECT_EQ(Real(u, iv::typerec), c.recorded ? 4 : -1) << c.what;
        EXPECT_EQ(Real(u, iv::hit_side), c.recorded ? 1 : -1) << c.what;
        EXPECT_EQ(Real(u, iv::last_hit_id), c.recorded ? 12345 : -1) << c.what;
    }
    Of(obj::ingame_sys, iv::cheat_god) = 0;
    // An immortal unit is untouched.
    CInstance* u = Target(300, 5000, {{iv::immortal, 1}, {iv::typerec, -1}}, 2);
    CInstance* p =
        Flying(290, 5000, 300, 5000, {{iv::damage, 100}, {iv::armour_1, 50}, {iv::hit_c, 1}}, u->id);
    ASSERT_FALSE(Fly(p));
    EXPECT_EQ(Real(u, iv::hp), 100);
    EXPECT_EQ(Real(u, iv::typerec), -1);
}

// ---- Impact ----

TEST_F(ProjTest, AreaDamageShareByDistance) {
    struct Case {
        double dam, drop, distance, share;
    } cases[] = {
        {100, 200, 99, 1},  {100, 200, 100, 0.5}, {100, 200, 150, 0.75},
        {0, 200, 100, 0.5}, {0, 200, 190, 0.95},  {0, 200, 200, 0},
        {300, 200, 150, 1}, {50, 0, 0, 0},        {0, 0, 0, 0},
    };
    double x = 0;
    for (const Case& c : cases) {
        x += 1000;
        CInstance* u = Target(x + c.distance, 700, {}, 2);
        CInstance* p = Flying(
            x, 700, x, 700,
            {{iv::damage, 100}, {iv::armour_1, 100}, {iv::dam_radius, c.dam}, {iv::drop_radius, c.drop}});
        Destroy(p);
        EXPECT_NEAR(Real(u, iv::hp), 100 - 100 * c.share, 1e-4)
            << c.dam << " " << c.drop << " " << c.distance;
        EXPECT_EQ(Real(p, iv::damage_give), 100);
        EXPECT_EQ(Real(p, iv::dontdoit), 1);
    }
}

TEST_F(ProjTest, ImpactHitsOwnUnitsAndTargetTwice) {
    WriteWeapons({{"Shell", {{5, 40}, {6, 32}, {10, 100}, {45, 100}, {46, 200}}}});
    CInstance* shooter = Target(500, 400, {}, 1);
    CInstance* target = Target(540, 400, {}, 2);
    CInstance* p = Shot(520, 400, 540, 400, target->id);
    Set(p, {{iv::proj_owner, static_cast<double>(shooter->id)}});
    Launch(p);
    ASSERT_FALSE(Fly(p));
    // The target: the direct hit and then the area damage, in one step; the shooter its own shot.
    EXPECT_EQ(Real(target, iv::hp), 20);
    EXPECT_EQ(Real(shooter, iv::hp), 60);
    EXPECT_EQ(Real(shooter, iv::last_hit_id), shooter->id);
    EXPECT_EQ(Score(1), 120);
}

TEST_F(ProjTest, ImpactEffectsByGate) {
    RecordCalls({"audio_stop_sound"});
    Slot(Console(), iv::g_tree) = 3;
    struct Case {
        double rid, noshake;
        bool seen;
        bool flash, near, distant, blast;  // the crater comes under every gate
    } cases[] = {
        {0, 0, true, true, true, true, true},
        {0, 0, false, false, false, true, true},
        {0, 1, true, true, true, true, false},
        {1, 1, true, false, false, false, false},
    };
    double x = 0;
    for (const Case& c : cases) {
        x += 1000;
        SeeAll(c.seen);
        CInstance* u = Target(x + 10, 900, {}, 2);
        CInstance* tree = Tree(static_cast<int>(x / 32), 900 / 32, 0.5);
        CInstance* p = Flying(x, 900, x, 900,
                              {{iv::damage, 100},
                               {iv::armour_1, 100},
                               {iv::dam_radius, 50},
                               {iv::drop_radius, 50},
                               {iv::rid, c.rid},
                               {iv::noshake, c.noshake},
                               {iv::snd_loop, 9},
                               {iv::warhead, 6},
                               {iv::warhead_soundid, 2},
                               {iv::rad, 1},
                               {iv::rad_orig, 1},
                               {iv::blast_power, 2},
                               {iv::shake_x, 1}},
                              u->id);
        calls.clear();
        ClearSoundQueues();
        const size_t particles = Particles(), craters = ListOf(obj::ingame_sys, iv::crater_list).size();
        const double shake = Of(obj::obj_scroll, iv::xshakebase).Real();
        Destroy(p);
        const std::string gate =
            std::to_string(c.rid) + " " + std::to_string(c.noshake) + " " + (c.seen ? "seen" : "fog");
        EXPECT_EQ(Particles(), particles + (c.flash ? 1 : 0)) << gate;
        std::vector<double> sounds = WarheadSounds();
        ASSERT_EQ(sounds.size(), size_t(c.near) + size_t(c.distant)) << gate;
        if (c.near) {
            EXPECT_EQ(sounds.front(), snd::ex_2) << gate;
        }
        if (c.distant) {
            EXPECT_TRUE(sounds.back() >= double(snd::exp_dis_1) && sounds.back() <= double(snd::exp_dis_11))
                << gate;
        }
        EXPECT_EQ(Real(tree, iv::rot_speed), c.blast ? 2.5 : 0.5) << gate;
        EXPECT_EQ(Of(obj::obj_scroll, iv::xshakebase).Real(), shake + (c.blast ? 1 : 0)) << gate;
        EXPECT_EQ(ListOf(obj::ingame_sys, iv::crater_list).size(), craters + 1) << gate;
        EXPECT_TRUE(ForceCleared()) << gate;
        // The damage with or without effects; the loop sound ends.
        EXPECT_EQ(Real(u, iv::hp), 0);
        EXPECT_EQ(CallsOf("audio_stop_sound"), std::vector<std::string>{"9"});
    }
}

}  // namespace
}  // namespace match_test
