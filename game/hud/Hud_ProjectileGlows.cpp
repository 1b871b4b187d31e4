// Projectile glows: over each projectile standing on a cell in sight, a stack of filled white
// discs at its point in the air, the smallest opaque and each larger one an eighth fainter, with a
// random part in every radius so that the glow flickers. Every call visits the projectiles; only
// view 0's call draws.
//
// The random parts come from the cosmetic generator: what a glow shows depends on this machine's
// fog and view, so a draw from the simulation generator would split a lockstep match.
#include "hud/Hud_Frame.h"
#include "kit/Kit_Random.h"

using namespace wq;

namespace hud {

namespace {

// One glow size, chosen by proj_id. Disc k (0 to lastDisc) has the radius
// base + random(range) + step * k and the alpha 1 - k / 8.
struct GlowKind {
    int32_t line;  // the kind's first statement; its disc loop is five lines on
    int lastDisc;
    int base;
    int range;
    int step;
};

constexpr GlowKind kGlowKind[3] = {
    {1034, 8, 12, 8, 2},
    {1054, 4, 6, 3, 2},
    {1074, 2, 2, 2, 1},
};

void DrawGlow(HudCtx& h, const GlowKind& kind) {
    Scope& s = h.s;
    s.Line(kind.line);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(kind.line + 2);
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    if (!Eq(GridGet(s.Other(iv::fog_grid).Int(), (x / 32).Int(), (y / 32).Int()), 1)) return;
    s.Line(kind.line + 5);
    for (h.loop_index = 0; Le(h.loop_index, kind.lastDisc); h.loop_index++) {
        s.Line(kind.line + 7);
        DrawSetAlpha((1 - h.loop_index / 8).Real());
        s.Line(kind.line + 9);
        const Value centreX = s.Script(wql_Script_iso_x, {s.Self(bv::x), s.Self(bv::y)});
        const Value centreY = s.Script(wql_Script_iso_y, {s.Self(bv::x), s.Self(bv::y)}) -
                              (s.Self(iv::height_temp_apply) - s.Self(iv::calc_dir));
        const Value radius = kind.base + Random(kind.range) + kind.step * h.loop_index;
        s.Call(fn::draw_circle, {centreX, centreY, radius, 0});
        s.Line(kind.line + 5);
    }
}

}  // namespace

void PassProjectileGlows(HudCtx& h) {
    Scope& s = h.s;
    CosmeticRandom cosmetic;
    s.Line(1017);
    for (With with(s, obj::obj_proj); with.Next();) {
        s.Line(1020);
        if (!Eq(s.Self(bv::view_current), 0)) continue;
        s.Line(1023);
        const int32_t kind = s.Self(iv::proj_id).Int();
        if (kind < 1 || kind > 3) continue;  // 0 and every other value: no glow
        DrawGlow(h, kGlowKind[kind - 1]);
    }
}

}  // namespace hud
