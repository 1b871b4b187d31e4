// What a shot shows, plays and shakes at its launch and at its impact (Combat_ProjEffects.h).
//
// Blast radii come from the ruleset: a radius is taken as its whole part and at most 32 cells, so
// the force disks (radius R, R - 1, ... 1) always end, and the walk that hands the force to the
// trees and clears it again covers that radius plus one cell on every side.
#include "combat/Combat_ProjEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace combat {
namespace {

constexpr double kWhite = 16777215;
constexpr int32_t kGridCells = 380;
constexpr double kMaxBlastRadius = 32;
constexpr double kMaxSwing = 24;

double R(const Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}
double X(const Scope& s) {
    return s.Self(bv::x).Real();
}
double Y(const Scope& s) {
    return s.Self(bv::y).Real();
}

int32_t MapCell(double v) {
    return static_cast<int32_t>(std::trunc(v / 32));
}

// queue_sound(kind, sound, volume, iso_x(x, y), iso_y(x, y), falloff) at the projectile's point.
void QueueSound(Scope& s, int32_t kind, int32_t sound, double volume, double falloff) {
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    s.Script(wql_Script_queue_sound, {kind, sound, volume, common::IsoX(x, y), common::IsoY(x, y), falloff});
}

// ---- Force on the trees ----

// Force disks of the radii R, R - 1, ... 1 around the cell point (x / 32, y / 32), then the walk
// over the square of half-width `reach` + 1: every tree near the view takes its cell's force as
// swing (capped at 24), and every walked cell's force goes back to 0.
void Blast(Scope& s, double radius, double reach, const Value& power) {
    std::optional<Value> force = common::Find(Of(obj::ingame_sys, iv::force_grid_0));
    std::optional<Value> trees = common::Find(Of(obj::ingame_sys, iv::tree_grid_0));
    if (!force || !trees) return;
    const double cx = X(s) / 32, cy = Y(s) / 32;
    for (double r = std::min(std::floor(radius), kMaxBlastRadius); r >= 1; r -= 1)
        s.Call(fn::ds_grid_add_disk, {*force, cx, cy, r, power});
    const double half = std::min(reach, kMaxBlastRadius) + 1;
    if (!(half >= 1)) return;  // NaN
    const double left = s.Self(bv::view_xview, 0).Real(), top = s.Self(bv::view_yview, 0).Real();
    const int32_t forceGrid = force->Int(), treeGrid = trees->Int();
    // The walk keeps the centre's fraction; whole-cell steps from one end to the other, so it
    // ends whatever the coordinates.
    const int32_t steps = static_cast<int32_t>(std::floor(2 * half + 1e-10)) + 1;
    double i = cx - half;
    for (int32_t a = 0; a < steps && Le(i, cx + half); ++a, i += 1) {
        double j = cy - half;
        for (int32_t b = 0; b < steps && Le(j, cy + half); ++b, j += 1) {
            if (Lt(i, 0) || Ge(i, kGridCells) || Lt(j, 0) || Ge(j, kGridCells)) continue;
            const int32_t column = static_cast<int32_t>(std::trunc(i)),
                          row = static_cast<int32_t>(std::trunc(j));
            const Value tree = GridGet(treeGrid, column, row);
            if (!Eq(tree, -4) && InstanceExists(s, tree.Int())) {
                const double isx = Of(tree, iv::isx).Real(), isy = Of(tree, iv::isy).Real();
                if (Gt(isx, left - 128) && Lt(isx, left + 2048) && Gt(isy, top - 128) &&
                    Lt(isy, top + 1208)) {
                    TargetCell swing = Of(tree, iv::rot_speed);
                    swing = swing.Get() + GridGet(forceGrid, column, row);
                    if (Gt(swing.Get(), kMaxSwing)) swing = kMaxSwing;
                }
            }
            GridSet(forceGrid, column, row, 0);
        }
    }
}

// ---- Particles ----

// The muzzle puff: effect 1 is fainter, turned at random and slower to fade than effects 2 and 3.
void MuzzlePuff(Scope& s, bool first) {
    common::Particle p;
    p.col = kWhite;
    p.x = s.Self(bv::x).Get();
    p.y = s.Self(bv::y).Get();
    p.sprite = spr::spr_puff;
    p.frame = Choose({0, 1});
    p.frame_var = 0;
    p.scale_x = p.scale_y = 3;
    p.scale_x_var = p.scale_y_var = 0.05;
    p.bounce = 1;
    p.rot = first ? Value(Random(359)) : Value(0);
    p.rot_var = 1;
    p.alpha = first ? 0.4 : 0.7;
    p.alpha_var = first ? -0.002 : -0.005;
    p.height = s.Self(iv::my_height).Get();
    p.x_speed = Random(0.02) - 0.01;
    p.y_speed = Random(0.02) - 0.01;
    p.z_speed = 0;
    p.g_speed = 0;
    p.time = 300;
    common::AppendParticle(s, p);
}

void MuzzleFlash(Scope& s) {
    const Value x = s.Self(bv::x), y = s.Self(bv::y), h = s.Self(iv::my_height);
    common::AppendParticle(
        s, {kWhite, x, y, spr::spr_ex_test, 0, 1, 1, 1, 0.05, 0.05, 1, 0, 0, 1, 0, h, 0, 0, 0, 0, 8});
}

// Warhead 2: a spark thrown up to 16 units out at a random angle, at the target's height.
void Spark(Scope& s, const Value& targetHeight) {
    const double angle = Random(359);
    const double length = Random(16);
    const common::Particle p{
        kWhite,
        X(s) + LengthDirX(length, angle),
        Y(s) + LengthDirY(length, angle),
        spr::spr_bullet_spark,
        Choose({0, 1, 2, 3}),
        0,
        Random(1) + 1,
        Random(1) + 1,
        0,
        0,
        0,
        0,
        0,
        1,
        -0.1 - Random(0.2),
        targetHeight + Random(8),
        0,
        0,
        0,
        0,
        10,
    };
    common::AppendParticle(s, p);
}

// Warhead 3: a red spark that falls and bounces.
void RedSpark(Scope& s) {
    const common::Particle p{
        kWhite,
        X(s) - 8 + Random(16),
        Y(s) - 8 + Random(16),
        spr::spr_redspark,
        1,
        0,
        6,
        6,
        0,
        0,
        1,
        0,
        0,
        1,
        -0.03,
        R(s, iv::my_height) + Random(2),
        Random(4) - 2,
        Random(4) - 2,
        0,
        0.2,
        350,
    };
    common::AppendParticle(s, p);
}

// Warhead 6: one flash.
void Flash(Scope& s) {
    const common::Particle p{
        kWhite,
        X(s) - 2 + Random(4),
        Y(s) - 2 + Random(4),
        spr::exp_six,
        0,
        0.5,
        2,
        2,
        0,
        0,
        0,
        Random(359),
        0,
        1,
        0,
        R(s, iv::my_height) + Random(2),
        0,
        0,
        0,
        0,
        25,
    };
    common::AppendParticle(s, p);
}

// Explosions on rings around the impact: angles from 0 below 360 by `turn`, distances from 0 to
// `reach` by `step`, angle outer.
void Rings(Scope& s, double turn, double step, double reach) {
    const double x = X(s), y = Y(s);
    for (double a = 0; Lt(a, 360); a += turn)
        for (double d = 0; Le(d, reach); d += step)
            InstanceCreate(x + LengthDirX(d, a), y + LengthDirY(d, a), obj::warhead_main);
}

}  // namespace

bool InSight(double x, double y) {
    std::optional<Value> fog = common::Find(Of(obj::ingame_sys, iv::fog_grid));
    return fog && Eq(GridGet(fog->Int(), MapCell(x), MapCell(y)), 1);
}

// ---- Launch ----

void FiringSound(Scope& s) {
    static const int32_t kSounds[] = {snd::rlaunch,   snd::pew2,        snd::zap1,        snd::rlaunch2,
                                      snd::cannon_1,  snd::rifle_new_1, snd::rifle_new_2, snd::rifle_new_3,
                                      snd::new_zap_1, snd::new_zap_2};
    if (!InSight(X(s), Y(s))) return;
    const int32_t n = s.Self(iv::sound_fire).Int();
    if (n < 1 || n > static_cast<int32_t>(std::size(kSounds))) return;
    QueueSound(s, 2, kSounds[n - 1], 0.5, 1024);
}

void MuzzleParticles(Scope& s) {
    if (!InSight(X(s), Y(s))) return;
    CosmeticRandom cosmetic;
    switch (s.Self(iv::start_effect).Int()) {
        case 1:
            MuzzlePuff(s, true);
            break;
        case 2:
        case 3:
            MuzzlePuff(s, false);
            MuzzleFlash(s);
            break;
        default:
            break;
    }
}

void FiringBlast(Scope& s) {
    if (!Gt(s.Self(iv::pre_rad), 0)) return;
    Blast(s, R(s, iv::pre_rad), R(s, iv::pre_rad_orig), s.Self(iv::pre_blast_power));
}

void StartLoopSound(Scope& s) {
    if (!Eq(s.Self(iv::hit_c), 0) || !Eq(s.Self(iv::dontdoit), 0)) return;
    if (s.Self(iv::loop_sfx_id).Int() == 1)
        s.Self(iv::snd_loop) = s.Call(fn::audio_play_sound, {snd::missile_loop_1, 5, 1});
    if (Eq(s.Self(iv::snd_loop), 0)) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const double d = s.Call(fn::point_distance,
                            {s.Self(bv::view_xview, 0).Real() + 960, s.Self(bv::view_yview, 0).Real() + 540,
                             common::IsoX(x, y),
                             common::IsoY(x, y).Real() - (R(s, iv::height_temp_apply) - R(s, iv::calc_dir))})
                         .Real();
    const double gain = ((1920 - d) / 1920) * common::OrZero(Of(obj::obj_console, iv::s_weapon)).Real() *
                        common::OrZero(Of(obj::obj_console, iv::s_master)).Real();
    s.Call(fn::audio_sound_gain, {s.Self(iv::snd_loop), gain, 0});
}

// ---- Impact ----

void WarheadEffect(Scope& s) {
    CosmeticRandom cosmetic;
    switch (s.Self(iv::warhead).Int()) {
        case 1: {
            const int32_t e = InstanceCreate(X(s), Y(s), obj::warhead_main);
            for (With with(s, e); with.Next();)
                s.Self(iv::z_height) = s.Other(iv::height_temp_apply).Real() - s.Other(iv::calc_dir).Real() -
                                       common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
            break;
        }
        case 2: {
            const int32_t target = s.Self(iv::target_id).Int();
            if (!InstanceExists(s, target)) break;
            for (int k = 0; k < 8; ++k)
                Spark(s, Of(target, iv::height).Get());
            break;
        }
        case 3:
            for (int k = 0; k < 32; ++k)
                RedSpark(s);
            break;
        case 4:
            Rings(s, 16, 16, 256);
            break;
        case 5:
            Rings(s, 60, 30, 60);
            break;
        case 6:
            Flash(s);
            break;
        default:
            break;
    }
}

void NearExplosionSound(Scope& s) {
    switch (s.Self(iv::warhead_soundid).Int()) {
        case 1:
            QueueSound(s, 3, snd::ex_1, 0.5, 1024);
            break;
        case 2:
            QueueSound(s, 3, snd::ex_2, 0.8, 1024);
            break;
        case 3:
            QueueSound(s, 3, snd::explosion_big_1, 0.8, 1024);
            break;
        default:
            break;
    }
}

void DistantExplosionSound(Scope& s) {
    if (!Gt(s.Self(iv::warhead_soundid), 0)) return;
    Value sound;
    {
        CosmeticRandom cosmetic;
        sound = Choose({snd::exp_dis_1, snd::exp_dis_2, snd::exp_dis_3, snd::exp_dis_4, snd::exp_dis_5,
                        snd::exp_dis_6, snd::exp_dis_7, snd::exp_dis_8, snd::exp_dis_9, snd::exp_dis_10,
                        snd::exp_dis_11});
    }
    QueueSound(s, 3, sound.Int(), 1, 1920);
}

void TreeBlast(Scope& s) {
    if (!Eq(common::OrZero(Of(obj::obj_console, iv::g_tree)), 3) || !Gt(s.Self(iv::rad), 0)) return;
    Blast(s, R(s, iv::rad), R(s, iv::rad_orig), s.Self(iv::blast_power));
}

void CameraShake(Scope& s) {
    if (!InstanceExists(s, obj::obj_scroll)) return;
    Of(obj::obj_scroll, iv::xshakebase) =
        common::OrZero(Of(obj::obj_scroll, iv::xshakebase)) + s.Self(iv::shake_x);
    Of(obj::obj_scroll, iv::yshakebase) =
        common::OrZero(Of(obj::obj_scroll, iv::yshakebase)) + s.Self(iv::shake_y);
}

void Crater(Scope& s) {
    bool allowed = true;
    const int32_t target = s.Self(iv::target_id).Int();
    if (InstanceExists(s, target) && Eq(Of(target, iv::str).Get(), 1)) allowed = false;
    const Value warhead = s.Self(iv::warhead);
    if (!(Eq(warhead, 1) || Eq(warhead, 5) || Eq(warhead, 6)) || !allowed) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value isx = common::IsoX(x, y), isy = common::IsoY(x, y);
    if (Gt(s.Script(wql_Script_ds_cords, {isx, isy}), 0)) s.Self(iv::c_depth) = 64;
    // The map's light under the crater: the light grids' cell plus the base colour, at most 255.
    const int32_t column = (s.Call(fn::floor, {x}) / 32).Int(), row = (s.Call(fn::floor, {y}) / 32).Int();
    auto tint = [&](InstanceVar grid, InstanceVar base) {
        return common::LightTint(GridGet(common::OrZero(Of(obj::grid_light, grid)).Int(), column, row),
                                 common::OrZero(Of(obj::obj_console, base)));
    };
    const Value r = tint(iv::grid_red, iv::base_rgb_red), g = tint(iv::grid_green, iv::base_rgb_green),
                b = tint(iv::grid_blue, iv::base_rgb_blue);
    Value left;
    {
        CosmeticRandom cosmetic;
        left = Choose({0, 64, 128});
    }
    s.Self(iv::tile3) = s.Call(fn::tile_add, {bg::tileset_crater, left, 1, 64, 30, isx - 32, isy - 15,
                                              s.Self(iv::set_depth) - (isy - s.Self(iv::c_depth))});
    s.Call(fn::tile_set_blend, {s.Self(iv::tile3), s.Call(fn::make_colour_rgb, {r, g, b})});
    if (std::optional<Value> craters = common::Find(Of(obj::ingame_sys, iv::crater_list)))
        s.Call(fn::ds_list_add, {*craters, s.Self(iv::tile3)});
}

}  // namespace combat
