// Phase 16 of the unit's step: the idle, movement and damage effects, at most one emission every 8
// steps while the unit is visible. Effects are instances of the effect objects (only near the view)
// or entries of the controller's particle lists (wherever the unit is). The random draws come in a
// fixed order: the step's direction first, then each effect's in field order; the effects' own
// draws come from the cosmetic generator.
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "kit/Kit_Random.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

enum Kind : int32_t { kFloat = 1, kLightDust = 2, kHeavyDust = 3, kShortGhosts = 4, kLongGhosts = 5, kSparks = 8, kShore = 9 };
constexpr double kWhite = 16777215, kSparkSprite = spr::spr_spark, kPuffSprite = spr::spr_puff;
constexpr int kSparkCount = 16, kShoreCount = 8;

// The point's screen position within 128 pixels of a 1920 x 1080 view, edges included.
bool OnScreen(Scope& s, double px, double py) {
    const double vx = s.Self(bv::view_xview, 0).Real(), vy = s.Self(bv::view_yview, 0).Real();
    return s.Script(wql_Script_scr_boundary, {common::IsoX(px, py), common::IsoY(px, py), vx - 128, vy - 128, vx + 2048,
                                               vy + 1208})
        .Truth();
}

Value HeightOffset() {
    return common::OrZero(Of(obj::ingame_sys, iv::game_height_offset));
}

void Ghosts(Scope& s, int32_t object) {
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value yoffset = HeightOffset() + (s.Self(iv::height).Get() + s.Self(iv::floatbob).Get());
    const Value body = s.Call(fn::instance_create, {x, y, object});
    Of(body, iv::my_sprite) = s.Self(iv::c_image).Get();
    Of(body, iv::frame) = s.Self(iv::c_calc_angle).Get();
    Of(body, iv::yoffset) = yoffset;
    if (!Eq(Real(s, iv::hasturret), 1)) return;
    const Value turret = s.Call(fn::instance_create, {x, y, object});
    Of(turret, iv::offset) = s.Self(iv::turret_offset_z).Get();
    Of(turret, iv::my_sprite) = s.Self(iv::turret_image).Get();
    Of(turret, iv::frame) = s.Self(iv::t_calc_angle).Get();
    Of(turret, iv::yoffset) = yoffset;
}

void Sparks(Scope& s) {
    const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
    for (int k = 0; k < kSparkCount; ++k) {
        // Braced: the draws happen in field order.
        const common::Particle p{kWhite, bx - 8 + Random(16), by - 8 + Random(16), kSparkSprite, Choose({0, 1}), 0, 2, 2,
                                 0, 0, 1, 0, 0, 0.5, -0.01,
                                 Real(s, iv::height) + 8 + Random(8) + HeightOffset().Real(), 0, 0, -8 - Random(4), 0.3,
                                 Random(120) + 60};
        common::AppendParticle(s, p);
    }
}

// Floats on water (near the view) and dust puffs on land around the base point; the last direction
// drawn becomes the step's.
void Shore(Scope& s, double& dir) {
    const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
    std::optional<Value> water = common::Find(Of(obj::ingame_sys, iv::water_grid));
    for (int k = 0; k < kShoreCount; ++k) {
        dir = Random(359);
        const double distance = Random(48);
        const double px = bx + LengthDirX(distance, dir), py = by + LengthDirY(distance, dir);
        const bool wet = water && Eq(s.Call(fn::ds_grid_get, {*water, Floor(s, px) / 32, Floor(s, py) / 32}), 1);
        if (wet) {
            if (OnScreen(s, px, py)) s.Call(fn::instance_create, {px, py, obj::obj_float});
            continue;
        }
        const common::Particle p{kWhite, px, py, kPuffSprite, Choose({0, 1}), 0, 2, 2, 0.01, 0.01, 0, dir,
                                 Random(2) - 1, 0.04, -0.002, 0, Random(2) - 1, Random(2) - 1, 0, 0, 60};
        common::AppendParticle(s, p);
    }
}

void Emit(Scope& s, const Value& selector, bool idle, double& dir) {
    const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
    switch (selector.Int()) {
        case kFloat:
            if (OnScreen(s, bx, by)) s.Call(fn::instance_create, {bx, by, obj::obj_float});
            break;
        case kLightDust:
        case kHeavyDust:
            if (OnScreen(s, bx, by))
                s.Call(fn::instance_create, {bx + LengthDirX(8, dir), by + LengthDirY(8, dir),
                                             selector.Int() == kLightDust ? obj::obj_lightdust : obj::obj_heavydust});
            break;
        case kShortGhosts:
        case kLongGhosts:
            if (OnScreen(s, bx, by)) Ghosts(s, selector.Int() == kShortGhosts ? obj::obj_shortghost : obj::obj_longghost);
            break;
        case kSparks:
            Sparks(s);
            break;
        case kShore:
            if (idle) Shore(s, dir);
            break;
        default:  // 0, 6, 7 and anything else: nothing
            break;
    }
}

// At most a quarter of the hit points; no maximum counts as undamaged.
bool BadlyDamaged(const Scope& s) {
    const double hpmax = Real(s, iv::hpmax);
    if (!Gt(hpmax, 0)) return false;
    return Le(Real(s, iv::hp) / hpmax * 100, 25);
}

}  // namespace

void EffectParticles(Scope& s) {
    double dir = Random(359);
    if (Le(Real(s, iv::gfx_time), 0) && Eq(s.Self(bv::visible).Get(), 1)) {
        // Whether a unit is visible, and near the view, is this machine's own: what follows must not
        // move the generator the machines of a match share.
        CosmeticRandom cosmetic;
        Put(s, iv::gfx_time, 8);
        Emit(s, s.Self(iv::idle_particle), true, dir);
        if (Eq(Real(s, iv::iammoving), 1)) Emit(s, s.Self(iv::move_particle), false, dir);
        if (BadlyDamaged(s)) Emit(s, s.Self(iv::damage_particle), false, dir);
    }
    Put(s, iv::gfx_time, Real(s, iv::gfx_time) - 1);
}

}  // namespace units::step
