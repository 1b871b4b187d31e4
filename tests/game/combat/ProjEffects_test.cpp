// The weapon effects of a shot: at the launch the fire sound, the muzzle particles, the firing
// blast on the trees and the flight loop's volume; at the impact the particles and explosions of
// each warhead kind, the near and distant explosion sounds, the tree blast, the camera shake and
// the crater tile.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "common/Common_Iso.h"
#include "game/combat/CombatFixture.h"

using namespace wq;

namespace match_test {
namespace {

enum Field {
    kCol,
    kX,
    kY,
    kSprite,
    kFrame,
    kFrameVar,
    kScaleX,
    kScaleY,
    kScaleXVar,
    kScaleYVar,
    kBounce,
    kRot,
    kRotVar,
    kAlpha,
    kAlphaVar,
    kHeight,
    kXSpeed,
    kYSpeed,
    kZSpeed,
    kGSpeed,
    kTime,
};

class ProjEffectsTest : public CombatTest {
protected:
    // The particles appended since `from`, each as its 21 values.
    static std::vector<std::vector<double>> ParticlesFrom(size_t from) {
        std::vector<std::vector<double>> out;
        std::vector<std::vector<double>> lists;
        for (InstanceVar v : kParticleLists)
            lists.push_back(ListOf(obj::ingame_sys, v));
        for (size_t k = from; k < lists[0].size(); ++k) {
            std::vector<double> p;
            for (const std::vector<double>& l : lists)
                p.push_back(k < l.size() ? l[k] : -1e300);
            out.push_back(p);
        }
        return out;
    }
    // The explosions made since the ids given.
    static std::vector<CInstance*> NewExplosions(const std::vector<int32_t>& before) {
        std::set<int32_t> old(before.begin(), before.end());
        std::vector<CInstance*> out;
        for (int32_t id : IdsOf(obj::warhead_main))
            if (!old.count(id)) out.push_back(Instance_FindById(id));
        return out;
    }
    // The impact of a shot standing at (x, y) with the fields given, fired at `target`.
    void Impact(double x, double y, const Fields& fields, double target = -4) {
        CInstance* p = Flying(x, y, x, y, fields, target);
        Destroy(p);
    }
    // Each sound request of the queue's lists as {sound, volume, x, y, falloff}.
    static std::vector<std::vector<double>> Requests(InstanceVar list, InstanceVar volume, InstanceVar x,
                                                     InstanceVar y, InstanceVar falloff) {
        std::vector<std::vector<double>> out;
        std::vector<double> l = ListOf(obj::audio_engine, list), v = ListOf(obj::audio_engine, volume),
                            xs = ListOf(obj::audio_engine, x), ys = ListOf(obj::audio_engine, y),
                            f = ListOf(obj::audio_engine, falloff);
        for (size_t k = 0; k < l.size(); ++k)
            out.push_back({l[k], v.at(k), xs.at(k), ys.at(k), f.at(k)});
        return out;
    }
    static std::vector<std::vector<double>> WarheadRequests() {
        return Requests(iv::warhead_list, iv::warhead_volume, iv::warhead_x, iv::warhead_y,
                        iv::warhead_falloff);
    }
    static double IsoX(double x, double y) { return common::IsoX(Value(x), Value(y)).Real(); }
    static double IsoY(double x, double y) { return common::IsoY(Value(x), Value(y)).Real(); }
    static double Distance(double x1, double y1, double x2, double y2) {
        return std::hypot(x2 - x1, y2 - y1);
    }
};

// ---- Launch ----

TEST_F(ProjEffectsTest, LaunchFireSoundAndMuzzleParticles) {
    // The fire sound by its number: 10.5 is 10; 0 and 11 are silent.
    struct SoundCase {
        double number;
        int32_t sound;  // -1: none
    } sounds[] = {{0, -1}, {11, -1}, {10.5, snd::new_zap_2}, {1, snd::rlaunch}, {6, snd::rifle_new_1}};
    for (const SoundCase& c : sounds) {
        WriteWeapons({{"Gun", {{6, 32}, {33, c.number}}}});
        ClearSoundQueues();
        Launch(Shot(300, 200, 600, 200));
        std::vector<std::vector<double>> requests =
            Requests(iv::weaponfire_list, iv::weaponfire_volume, iv::weaponfire_x, iv::weaponfire_y,
                     iv::weaponfire_falloff);
        if (c.sound < 0) {
            EXPECT_TRUE(requests.empty()) << c.number;
        } else {
            ASSERT_EQ(requests.size(), 1u) << c.number;
            EXPECT_EQ(requests[0],
                      (std::vector<double>{double(c.sound), 0.5, IsoX(300, 200), IsoY(300, 200), 1024}))
                << c.number;
        }
    }

    // Muzzle particles by the first effect: 3 is 2, 4 and 0 nothing. The same cosmetic seed gives
    // the same particles.
    struct EffectCase {
        double effect;
        size_t count;
    } effects[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 0}};
    std::vector<std::vector<double>> two;
    for (const EffectCase& c : effects) {
        WriteWeapons({{"Gun", {{6, 32}, {22, c.effect}}}});
        Random_SetStreamSeed(RandomStream::Cosmetic, 77);
        const size_t from = Particles();
        EXPECT_TRUE(LeavesSimulationAlone([&] { Launch(Shot(300, 200, 600, 200)); }));
        std::vector<std::vector<double>> made = ParticlesFrom(from);
        ASSERT_EQ(made.size(), c.count) << c.effect;
        for (const std::vector<double>& p : made)
            ASSERT_EQ(p.size(), 21u);
        if (c.effect == 1) {
            const std::vector<double>& p = made[0];
            EXPECT_EQ(std::vector<double>(p.begin(), p.begin() + kFrame),
                      (std::vector<double>{16777215, 300, 200, double(spr::spr_puff)}));
            EXPECT_TRUE(p[kFrame] == 0 || p[kFrame] == 1);
            EXPECT_EQ(std::vector<double>(p.begin() + kFrameVar, p.begin() + kRot),
                      (std::vector<double>{0, 3, 3, 0.05, 0.05, 1}));
            EXPECT_TRUE(p[kRot] >= 0 && p[kRot] < 359);
            EXPECT_EQ(std::vector<double>(p.begin() + kRotVar, p.begin() + kXSpeed),
                      (std::vector<double>{1, 0.4, -0.002, 50}));
            EXPECT_TRUE(p[kXSpeed] >= -0.01 && p[kXSpeed] < 0.01 && p[kYSpeed] >= -0.01 && p[kYSpeed] < 0.01);
            EXPECT_EQ(std::vector<double>(p.begin() + kZSpeed, p.end()), (std::vector<double>{0, 0, 300}));
        }
        if (c.effect == 2) {
            two = made;
            EXPECT_EQ(made[0][kRot], 0);
            EXPECT_EQ(made[0][kAlpha], 0.7);
            EXPECT_EQ(made[0][kAlphaVar], -0.005);
            EXPECT_EQ(made[0][kTime], 300);
            EXPECT_EQ(made[1], (std::vector<double>{16777215, 300,  200, double(spr::spr_ex_test),
                                                    0,        1,    1,   1,
                                                    0.05,     0.05, 1,   0,
                                                    0,        1,    0,   50,
                                                    0,        0,    0,   0,
                                                    8}));
        }
        if (c.effect == 3) {
            EXPECT_EQ(made, two);
        }
    }

    // Out of sight: no fire sound and no particles.
    SeeAll(false);
    WriteWeapons({{"Gun", {{6, 32}, {22, 2}, {33, 2}}}});
    ClearSoundQueues();
    const size_t from = Particles();
    Launch(Shot(300, 200, 600, 200));
    EXPECT_TRUE(FireSounds().empty());
    EXPECT_EQ(Particles(), from);
    EXPECT_EQ(ListLengths(), std::vector<size_t>(21, Particles()));
}

TEST_F(ProjEffectsTest, FiringBlastAndFlightLoop) {
    // pre_rad 2, power 3 from the cell point (30, 30): 6 within one cell, 3 within two, nothing
    // beyond; still trees take it as swing, capped at 24 (also where no force arrived).
    struct TreeCase {
        int column, row;
        double swing, expected;
    } trees[] = {
        {30, 30, 0, 6}, {30, 29, 0, 6},   {31, 31, 0, 3},   {30, 28, 0, 3},
        {32, 32, 0, 0}, {27, 30, 30, 24}, {29, 30, 20, 24},
    };
    for (bool seen : {true, false}) {
        SeeAll(seen);  // the blast does not depend on sight
        std::vector<CInstance*> made;
        for (const TreeCase& t : trees)
            made.push_back(Tree(t.column, t.row, t.swing));
        WriteWeapons({{"Gun", {{6, 32}, {38, 2}, {39, 3}}}});
        Launch(Shot(960, 960, 1600, 960));
        for (size_t k = 0; k < made.size(); ++k)
            EXPECT_EQ(Real(made[k], iv::rot_speed), trees[k].expected)
                << trees[k].column << "," << trees[k].row;
        EXPECT_TRUE(ForceCleared());
        for (const TreeCase& t : trees)
            GridSet(Slot(Controller(), iv::tree_grid_0).Int(), t.column, t.row, -4);
    }

    // A radius of 1.5 lays the disk of radius 1 and ends; a huge one is capped and ends too.
    SeeAll(true);
    for (double radius : {1.5, 1e9}) {
        CInstance* centre = Tree(40, 40, 0);
        CInstance* diagonal = Tree(41, 41, 0);
        WriteWeapons({{"Gun", {{6, 32}, {38, radius}, {39, 1}}}});
        Launch(Shot(1280, 1280, 1600, 1280));
        EXPECT_EQ(Real(centre, iv::rot_speed), radius == 1.5 ? 1 : 24) << radius;
        EXPECT_EQ(Real(diagonal, iv::rot_speed), radius == 1.5 ? 0 : 24) << radius;
        EXPECT_TRUE(ForceCleared()) << radius;
        GridSet(Slot(Controller(), iv::tree_grid_0).Int(), 40, 40, -4);
        GridSet(Slot(Controller(), iv::tree_grid_0).Int(), 41, 41, -4);
    }

    // The flight loop, out of sight too: 960 px from the view's centre with both volumes 1 it plays
    // at half gain.
    SeeAll(false);
    RecordCalls({"audio_play_sound", "audio_sound_gain"});
    Slot(Console(), iv::s_weapon) = 1;
    Slot(Console(), iv::s_master) = 1;
    WriteWeapons({{"Gun", {{6, 32}, {55, 1}}}, {"Quiet", {{6, 32}, {55, 2}}}});
    CInstance* p = Shot(320, 320, 600, 320);
    Slot(p, bv::view_xview, 0) = IsoX(320, 320) - 960 - 960;
    Slot(p, bv::view_yview, 0) = IsoY(320, 320) - 50 - 540;  // the shot drawn 50 px up
    Launch(p);
    ASSERT_EQ(CallsOf("audio_play_sound"),
              std::vector<std::string>{std::to_string(snd::missile_loop_1) + " 5 1"});
    ASSERT_EQ(CallsOf("audio_sound_gain").size(), 1u);
    double sound = 0, gain = -1, time = -1;
    ASSERT_EQ(std::sscanf(CallsOf("audio_sound_gain")[0].c_str(), "%lf %lf %lf", &sound, &gain, &time), 3);
    EXPECT_EQ(sound, Real(p, iv::snd_loop));
    EXPECT_NEAR(gain, 0.5, 1e-6);
    EXPECT_EQ(time, 0);
    // Another loop number plays nothing; a shot that already hit plays nothing.
    calls.clear();
    Launch(Shot(320, 320, 600, 320, -4, 2));
    CInstance* hit = Shot(320, 320, 600, 320);
    Set(hit, {{iv::hit_c, 1}});
    Launch(hit);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
}

// ---- Impact ----

TEST_F(ProjEffectsTest, ImpactParticlesAndExplosionsByWarhead) {
    CInstance* target = Target(3000, 3000, {{iv::height, 12}}, 2);
    Of(obj::ingame_sys, iv::game_height_offset) = 64;

    // 4: 391 explosions on 23 rays of 17 points, 23 of them on the point, the farthest 256 away.
    // Every draw is cosmetic: the simulation generator goes on as if nothing happened.
    std::vector<int32_t> before = IdsOf(obj::warhead_main);
    EXPECT_TRUE(LeavesSimulationAlone([&] { Impact(2000, 2000, {{iv::warhead, 4}}); }));
    std::vector<CInstance*> made = NewExplosions(before);
    ASSERT_EQ(made.size(), 391u);
    size_t centre = 0;
    double farthest = 0;
    for (CInstance* e : made) {
        const double d = Distance(2000, 2000, X(e), Y(e));
        centre += d == 0;
        farthest = std::max(farthest, d);
    }
    EXPECT_EQ(centre, 23u);
    EXPECT_NEAR(farthest, 256, 1e-3);

    // 5: 18 explosions, angles 0 to 300 by 60, distances 0, 30 and 60, angle outer.
    before = IdsOf(obj::warhead_main);
    Impact(4000, 2000, {{iv::warhead, 5}});
    made = NewExplosions(before);
    ASSERT_EQ(made.size(), 18u);
    for (size_t k = 0; k < made.size(); ++k) {
        const double a = 60.0 * (k / 3), d = 30.0 * (k % 3);
        EXPECT_NEAR(X(made[k]), 4000 + d * std::cos(a * M_PI / 180), 1e-3) << k;
        EXPECT_NEAR(Y(made[k]), 2000 - d * std::sin(a * M_PI / 180), 1e-3) << k;
    }

    // 1: one explosion on the point at the shot's drawn height less the map's offset.
    before = IdsOf(obj::warhead_main);
    Impact(5000, 2000, {{iv::warhead, 1}, {iv::height_temp_apply, 100}, {iv::calc_dir, -20}});
    made = NewExplosions(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(X(made[0]), 5000);
    EXPECT_EQ(Real(made[0], iv::z_height), 56);

    // The particle kinds, and kinds that make nothing.
    struct Case {
        double warhead;
        bool targetAlive;
        size_t particles;
    } cases[] = {{2, true, 8}, {2, false, 0}, {3, true, 32}, {6, true, 1},
                 {7, true, 0}, {-1, true, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        before = IdsOf(obj::warhead_main);
        const size_t from = Particles();
        Impact(3000, 3000, {{iv::warhead, c.warhead}, {iv::my_height, 40}},
               c.targetAlive ? target->id : 999999);
        EXPECT_TRUE(NewExplosions(before).empty()) << c.warhead;
        std::vector<std::vector<double>> made = ParticlesFrom(from);
        ASSERT_EQ(made.size(), c.particles) << c.warhead;
        for (const std::vector<double>& p : made) {
            ASSERT_EQ(p.size(), 21u);
            if (c.warhead == 2) {
                EXPECT_EQ(p[kSprite], double(spr::spr_bullet_spark));
                EXPECT_LT(Distance(3000, 3000, p[kX], p[kY]), 16.001);
                EXPECT_TRUE(p[kHeight] >= 12 && p[kHeight] < 20);
                EXPECT_TRUE(p[kAlphaVar] <= -0.1 && p[kAlphaVar] > -0.3);
                EXPECT_EQ(p[kTime], 10);
            }
            if (c.warhead == 3) {
                EXPECT_EQ(p[kSprite], double(spr::spr_redspark));
                EXPECT_TRUE(std::abs(p[kX] - 3000) <= 8 && std::abs(p[kY] - 3000) <= 8);
                EXPECT_TRUE(p[kHeight] >= 40 && p[kHeight] < 42);
                EXPECT_EQ(p[kGSpeed], 0.2);
                EXPECT_EQ(p[kTime], 350);
            }
            if (c.warhead == 6) {
                EXPECT_EQ(p[kSprite], double(spr::exp_six));
                EXPECT_EQ(p[kFrameVar], 0.5);
                EXPECT_EQ(p[kScaleX], 2);
                EXPECT_EQ(p[kTime], 25);
            }
        }
    }
    EXPECT_EQ(ListLengths(), std::vector<size_t>(21, Particles()));
}

TEST_F(ProjEffectsTest, ImpactSounds) {
    struct Case {
        double sound;
        bool seen;
        int32_t near;  // -1 none
        double volume;
        bool distant;
    } cases[] = {
        {2, true, snd::ex_2, 0.8, true},
        {1, true, snd::ex_1, 0.5, true},
        {3.7, true, snd::explosion_big_1, 0.8, true},
        {5, true, -1, 0, true},
        {0, true, -1, 0, false},
        {3, false, -1, 0, true},
    };
    for (const Case& c : cases) {
        SeeAll(c.seen);
        ClearSoundQueues();
        const size_t from = Particles();
        const size_t explosions = IdsOf(obj::warhead_main).size();
        Impact(1000, 1200, {{iv::warhead_soundid, c.sound}, {iv::warhead, c.seen ? 0 : 5}});
        std::vector<std::vector<double>> requests = WarheadRequests();
        ASSERT_EQ(requests.size(), size_t(c.near >= 0) + size_t(c.distant)) << c.sound;
        const double x = IsoX(1000, 1200), y = IsoY(1000, 1200);
        if (c.near >= 0) {
            EXPECT_EQ(requests.front(), (std::vector<double>{double(c.near), c.volume, x, y, 1024}))
                << c.sound;
        }
        if (c.distant) {
            const std::vector<double>& d = requests.back();
            EXPECT_TRUE(d[0] >= double(snd::exp_dis_1) && d[0] <= double(snd::exp_dis_11)) << c.sound;
            EXPECT_EQ(std::vector<double>(d.begin() + 1, d.end()), (std::vector<double>{1, x, y, 1920}))
                << c.sound;
        }
        // In the fog the warhead shows nothing.
        if (!c.seen) {
            EXPECT_EQ(Particles(), from);
            EXPECT_EQ(IdsOf(obj::warhead_main).size(), explosions);
        }
    }
}

TEST_F(ProjEffectsTest, TreeBlastShakeAndCraters) {
    Slot(Console(), iv::g_tree) = 3;
    const Fields blast = {{iv::rad, 3}, {iv::rad_orig, 3}, {iv::blast_power, 2}};
    // rad 3, power 2: 6 / 4 / 2 at 0 / 2 / 3 cells, nothing at 3.5; swing capped at 24, also in a
    // walked cell the cone missed; a tree far right of the view gets nothing.
    struct Case {
        double x, y;  // the impact
        int column, row;
        double swing, expected;
        bool offScreen;
    } cases[] = {
        {960, 960, 30, 30, 0, 6, false},   {960, 960, 30, 32, 0, 4, false},
        {960, 960, 33, 30, 0, 2, false},   {960, 976, 30, 34, 0, 0, false},
        {960, 960, 30, 30, 20, 24, false}, {960, 960, 30, 34, 30, 24, false},
        {960, 960, 30, 30, 0, 0.0, true},
    };
    for (const Case& c : cases) {
        CInstance* tree = Tree(c.column, c.row, c.swing);
        if (c.offScreen) Slot(tree, iv::isx) = Slot(tree, bv::view_xview, 0).Real() + 2049;
        Impact(c.x, c.y, blast);
        EXPECT_EQ(Real(tree, iv::rot_speed), c.expected) << c.column << "," << c.row << " " << c.swing;
        EXPECT_TRUE(ForceCleared());
        GridSet(Slot(Controller(), iv::tree_grid_0).Int(), c.column, c.row, -4);
    }
    // The walk skips the cells off the grid.
    Impact(10, 12150, blast);
    EXPECT_TRUE(ForceCleared());

    // No blast with another tree setting or radius 0, the shake all the same; shake_x 3 adds to the
    // horizontal amplitude only.
    for (const auto& [setting, radius] : {std::pair{2.0, 3.0}, std::pair{3.0, 0.0}}) {
        Slot(Console(), iv::g_tree) = setting;
        CInstance* tree = Tree(30, 30, 0);
        Of(obj::obj_scroll, iv::xshakebase) = 1;
        Of(obj::obj_scroll, iv::yshakebase) = 1;
        Impact(960, 960, {{iv::rad, radius}, {iv::rad_orig, radius}, {iv::blast_power, 2}, {iv::shake_x, 3}});
        EXPECT_EQ(Real(tree, iv::rot_speed), 0) << setting << " " << radius;
        EXPECT_EQ(Of(obj::obj_scroll, iv::xshakebase).Real(), 4);
        EXPECT_EQ(Of(obj::obj_scroll, iv::yshakebase).Real(), 1);
        GridSet(Slot(Controller(), iv::tree_grid_0).Int(), 30, 30, -4);
    }

    // Craters: warheads 1, 5 and 6 unless a living structure was the target; also with rid 1.
    RecordCalls({"tile_add", "tile_set_blend"});
    CInstance* structure = Target(2000, 2000, {{iv::str, 1}}, 2);
    CInstance* tank = Target(2100, 2000, {}, 2);
    // The light under the craters' cell: red 250 + 50 is capped at 255, green 10 + 20, blue 0.
    const int column = 1000 / 32, row = 1100 / 32;
    GridSet(Of(obj::grid_light, iv::grid_red).Int(), column, row, 250);
    GridSet(Of(obj::grid_light, iv::grid_green).Int(), column, row, 10);
    GridSet(Of(obj::grid_light, iv::grid_blue).Int(), column, row, 0);
    Slot(Console(), iv::base_rgb_red) = 50;
    Slot(Console(), iv::base_rgb_green) = 20;
    Slot(Console(), iv::base_rgb_blue) = 0;
    struct CraterCase {
        double warhead;
        CInstance* target;
        bool crater;
    } craters[] = {{1, tank, true},  {5, nullptr, true}, {6, tank, true}, {1, structure, false},
                   {2, tank, false}, {3, tank, false},   {4, tank, false}};
    for (const CraterCase& c : craters) {
        calls.clear();
        const size_t laid = ListOf(obj::ingame_sys, iv::crater_list).size();
        Impact(1000, 1100, {{iv::warhead, c.warhead}, {iv::rid, 1}}, c.target ? c.target->id : -4);
        ASSERT_EQ(ListOf(obj::ingame_sys, iv::crater_list).size(), laid + (c.crater ? 1 : 0)) << c.warhead;
        if (!c.crater) continue;
        std::vector<std::string> adds = CallsOf("tile_add");
        ASSERT_EQ(adds.size(), 1u);
        double args[8];
        ASSERT_EQ(std::sscanf(adds[0].c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &args[0], &args[1],
                              &args[2], &args[3], &args[4], &args[5], &args[6], &args[7]),
                  8);
        const double isx = IsoX(1000, 1100), isy = IsoY(1000, 1100);
        EXPECT_EQ(args[0], double(bg::tileset_crater));
        EXPECT_TRUE(args[1] == 0 || args[1] == 64 || args[1] == 128);
        EXPECT_EQ(std::vector<double>(args + 2, args + 8),
                  (std::vector<double>{1, 64, 30, isx - 32, isy - 15, -48 - isy}));
        const double tile = ListOf(obj::ingame_sys, iv::crater_list).back();
        char blend[64];
        std::snprintf(blend, sizeof blend, "%.10g %d", tile, 255 + 256 * 30);
        EXPECT_EQ(CallsOf("tile_set_blend"), std::vector<std::string>{blend});
    }
    // On raised ground the crater sorts 64 higher.
    Call(fn::ds_grid_set, {Var(Controller(), iv::ds_grid).Get(), column, row, 1});
    calls.clear();
    Impact(1000, 1100, {{iv::warhead, 1}, {iv::rid, 1}});
    ASSERT_EQ(CallsOf("tile_add").size(), 1u);
    double depth = 0;
    ASSERT_EQ(std::sscanf(CallsOf("tile_add")[0].c_str(), "%*f %*f %*f %*f %*f %*f %*f %lf", &depth), 1);
    EXPECT_EQ(depth, 16 - IsoY(1000, 1100));
}

}  // namespace
}  // namespace match_test
