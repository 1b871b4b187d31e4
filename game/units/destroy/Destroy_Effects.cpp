// The death effects of the destroy event: bursts of sparks, red sparks and metal pieces into the
// controller's particle lists (variants 2 to 12, 9 to 12 along the killing shot), or the footprint
// explosion with its shake and sound (variant 13). Weapon type 0 throws its metal and plasma lower
// and does not shake the view.
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "units/Unit_Calls.h"
#include "units/destroy/Destroy_Stages.h"

using namespace wq;

namespace units::destroy {

namespace {

enum class Spread { Small, Wide, Directed };  // random(2) - 1, random(4) - 2, the shot's direction

// One particle recipe; the letters are the recipes of the variant table.
struct Recipe {
    double offset;      // the position spreads over offset * 2 around the unit
    int32_t sprite;
    int32_t frame;      // -1: choose(0, 1)
    bool piece;         // metal pieces: random scale, rotation and spin
    double bounce, alpha, heightSpread;
    Spread spread;
    double lift;        // part_z_speed random(lift); 0: none
};

constexpr double kWhite = 16777215;
constexpr Recipe A{7, spr::spr_spark, -1, false, 1, 60, 28, Spread::Small, 0};
constexpr Recipe B{8, spr::spr_redspark, 0, false, 1, 150, 32, Spread::Small, 0};
constexpr Recipe C{8, spr::spr_redspark, 1, false, 1, 150, 32, Spread::Small, 0};
constexpr Recipe D{8, spr::spr_spark, 2, false, 0, 150, 32, Spread::Wide, 0};
constexpr Recipe E{8, spr::spr_metalfly, 0, true, 1, 60, 32, Spread::Wide, 4};
constexpr Recipe F{8, spr::spr_redspark, 1, false, 1, 150, 32, Spread::Small, 4};
constexpr Recipe G{8, spr::spr_spark, 2, false, 0, 150, 32, Spread::Directed, 0};
constexpr Recipe H{8, spr::spr_metalfly, 0, true, 1, 60, 32, Spread::Directed, 4};
constexpr Recipe I{8, spr::spr_redspark, 1, false, 1, 150, 32, Spread::Directed, 4};
constexpr Recipe J{8, spr::spr_metalfly, 0, true, 1, 60, 32, Spread::Wide, 0};
constexpr Recipe K{8, spr::spr_redspark, 1, false, 1, 150, 32, Spread::Small, 2};

double Speed(Spread spread, double directed) {
    switch (spread) {
        case Spread::Small:
            return Random(2) - 1;
        case Spread::Wide:
            return Random(4) - 2;
        case Spread::Directed:
            break;
    }
    return directed;
}

// n particles of the recipe; each value is drawn in the order of the entry's fields.
void Burst(Scope& s, int n, const Recipe& r) {
    if (!InstanceExists(s, obj::ingame_sys)) return;
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    const double h = s.Self(iv::flyheight).Real() + common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
    const double angle = s.Self(iv::damage_angle).Real();
    const double dx = LengthDirX(4, angle), dy = LengthDirY(4, angle);
    for (int k = 0; k < n; ++k) {
        const common::Particle p{
            kWhite,
            x - r.offset + Random(r.offset * 2),
            y - r.offset + Random(r.offset * 2),
            r.sprite,
            r.frame < 0 ? Choose({0, 1}) : Value(r.frame),
            0,
            r.piece ? Random(1) + 0.5 : 1,
            r.piece ? Random(1) + 0.5 : 1,
            0,
            0,
            r.bounce,
            r.piece ? Random(359) : 0,
            r.piece ? Random(5) : 0,
            r.alpha,
            -1 - Random(1),
            h + Random(r.heightSpread),
            Speed(r.spread, dx),
            Speed(r.spread, dy),
            r.lift > 0 ? Random(r.lift) : 0,
            0.1,
            300,
        };
        common::AppendParticle(s, p);
    }
}

// Two explosions on every footprint cell, the shake (not for weapon type 0) and the blast's sound.
void FootprintExplosion(Scope& s, int32_t weaponType) {
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    for (const common::CellOffset& c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h)))
        for (int twice = 0; twice < 2; ++twice) {
            s.Self(iv::inst) = s.Call(fn::instance_create, {x - 32 * c.i - 16, y - 32 * c.j - 4, obj::warhead_main});
            for (With with(s, s.Self(iv::inst).Get()); with.Next();)
                s.Self(iv::z_height) = s.Other(iv::flyheight).Get() + s.Other(iv::floatbob).Get();
        }
    if (weaponType != 0 && InstanceExists(s, obj::obj_scroll)) {
        Of(obj::obj_scroll, iv::xshakebase) = common::OrZero(Of(obj::obj_scroll, iv::xshakebase)) + 10;
        Of(obj::obj_scroll, iv::yshakebase) = common::OrZero(Of(obj::obj_scroll, iv::yshakebase)) + 5;
    }
    units::QueueSound(s, 3, snd::ex_1, 1, common::IsoX(x, y), common::IsoY(x, y), 1024);
}

}  // namespace

void EmitDeathVariant(Scope& s, int32_t weaponType, const Value& variant) {
    const bool plain = weaponType == 0;
    switch (s.Call(fn::real, {variant}).Int()) {
        case 2:
            Burst(s, 64, A);
            break;
        case 3:
            Burst(s, 64, B);
            break;
        case 4:
            Burst(s, 32, C);
            break;
        case 5:
            Burst(s, 32, D);
            break;
        case 6:
            Burst(s, 16, plain ? J : E);
            break;
        case 7:
            Burst(s, 64, plain ? K : F);
            break;
        case 8:
            Burst(s, 16, plain ? J : E);
            Burst(s, 64, D);
            break;
        case 9:
            Burst(s, 64, G);
            break;
        case 10:
            Burst(s, 16, H);
            break;
        case 11:
            Burst(s, 64, I);
            break;
        case 12:
            Burst(s, 16, H);
            Burst(s, 64, G);
            break;
        case 13:
            FootprintExplosion(s, weaponType);
            break;
        default:  // 0, 1, 14 and anything else: nothing
            break;
    }
}

}  // namespace units::destroy
