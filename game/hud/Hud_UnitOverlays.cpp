// The unit overlays (lines 604-804): one `with` over test_u while the local player's match is
// undecided. For each visible unit, in this order: the label state reset, the aura sweep, the
// repair spanner, the rally line, the hover marks, the "Primary" label, the own-unit icons with
// the selection bars, and the target flash. Every section is a function of its own; the marks
// stacked on a unit are one table.
//
// Marks on a unit are raised by its lift, real_offset + height + floatbob; the status marks use
// their own anchor, where floatbob moves them down instead of up.
#include <cmath>

#include "common/Common_Grid.h"
#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {
namespace {

// real_offset + height + floatbob, added in that order.
Value Lift(const Scope& s) {
    return s.Self(iv::real_offset) + s.Self(iv::height) + s.Self(iv::floatbob);
}

Value IsoX(const Scope& s, const Value& a, const Value& b) {
    return s.Script(wql_Script_iso_x, {a, b});
}
Value IsoY(const Scope& s, const Value& a, const Value& b) {
    return s.Script(wql_Script_iso_y, {a, b});
}

// The centre of the unit's footprint on the map plane.
Value CentreX(const Scope& s) {
    return s.Self(bv::x) - s.Self(iv::tar_x);
}
Value CentreY(const Scope& s) {
    return s.Self(bv::y) - s.Self(iv::tar_y);
}

bool Is(const Scope& s, InstanceVar var, int value) {
    return Eq(s.Self(var), value);
}
bool Mine(const Scope& s) {
    return Eq(s.Self(iv::side), Global(gv::iam));
}
// A production structure's kind flag, tested in this order (the first that holds decides).
bool Produces(const Scope& s) {
    return Is(s, iv::conyard, 1) || Is(s, iv::barracks, 1) || Is(s, iv::warfac, 1);
}

void Fog(const Scope& s, int on) {
    s.Call(fn::d3d_set_fog, {on, kWhite, 0, 0});
}

// ---- Lines 612-614: the label state starts over every frame ----
void ResetLabelState(Scope& s) {
    s.Line(612);
    s.Self(iv::cap) = -1;
    s.Line(614);
    s.Self(iv::draw_prime) = 0;
}

// ---- Lines 620-652: the aura sweep ----

// The ring's chords, at the current spoke's alpha: chord j joins the ring points at angles
// j * line_div and (j + 1) * line_div. The first pass only places the end point, so with a step of
// 12 the 30 chords run from 12 to 372 degrees and close the ring. te_x and te_y carry the end point
// (on the ground) from pass to pass. A step that is not positive would never end: no ring then.
void AuraRing(HudCtx& h) {
    Scope& s = h.s;
    if (!Gt(s.Self(iv::line_div), 0)) return;
    const auto ringX = [&s](const Value& angle) {
        return CentreX(s) + LengthDirX(s.Self(iv::auraradius).Real(), angle.Real());
    };
    const auto ringY = [&s](const Value& angle) {
        return CentreY(s) + LengthDirY(s.Self(iv::auraradius).Real(), angle.Real());
    };
    s.Line(634);
    for (h.ring_step = 0; Le(h.ring_step, 360 / s.Self(iv::line_div)); h.ring_step++) {
        const Value next = (h.ring_step + 1) * s.Self(iv::line_div);
        s.Line(636);
        s.Self(iv::te_x) = IsoX(s, ringX(next), ringY(next));
        s.Line(637);
        s.Self(iv::te_y) = IsoY(s, ringX(next), ringY(next));
        s.Line(639);
        if (Ne(h.ring_step, 0)) {
            const Value angle = h.ring_step * s.Self(iv::line_div);
            s.Line(641);
            s.Call(fn::draw_line,
                   {IsoX(s, ringX(angle), ringY(angle)), IsoY(s, ringX(angle), ringY(angle)) - Lift(s),
                    s.Self(iv::te_x), s.Self(iv::te_y) - Lift(s)});
        }
        s.Line(634);
    }
}

// A selected aura unit: each spoke of its six parallel lists as an 8 px line at its own alpha,
// each followed by the whole ring at that alpha. The alpha is opaque again afterwards, for every
// visible unit.
void AuraSweep(HudCtx& h) {
    Scope& s = h.s;
    s.Line(620);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(622);
    if (Is(s, iv::hasaura, 1) && Is(s, iv::selected, 1)) {
        const auto entry = [&s, &h](InstanceVar list) {
            return s.Call(fn::ds_list_find_value, {s.Self(list), h.spoke_index});
        };
        s.Line(626);
        for (h.spoke_index = 0; Lt(h.spoke_index, s.Call(fn::ds_list_size, {s.Self(iv::aura_angle)}));
             h.spoke_index++) {
            s.Line(628);
            DrawSetAlpha(entry(iv::aura_alpha).Real());
            s.Line(631);
            const Value xo = entry(iv::aura_xorigin), yo = entry(iv::aura_yorigin);
            const Value xr = entry(iv::aura_xreach), yr = entry(iv::aura_yreach);
            s.Call(fn::draw_line_width, {IsoX(s, xo, yo), IsoY(s, xo, yo) - Lift(s), IsoX(s, xr, yr),
                                         IsoY(s, xr, yr) - Lift(s), 8});
            AuraRing(h);
            s.Line(626);
        }
    }
    s.Line(652);
    DrawSetAlpha(1);
}

// ---- Lines 654-669: the repair spanner ----

// The outline copies, one pixel off diagonally, in drawing order.
struct Offset {
    int dx, dy;
};
constexpr Offset kSpannerOutline[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// A unit under repair: the spanner at isy - 32 raised by real_offset only; with the outline option
// on, four white fogged copies first, placed around the fully lifted point (the two differ by
// height + floatbob, as the game draws them).
void RepairSpanner(HudCtx& h) {
    Scope& s = h.s;
    s.Line(654);
    if (!Is(s, iv::isrepairing, 1)) return;
    s.Line(656);
    if (Eq(common::OrZero(Of(obj::obj_console, iv::g_outline)), 1)) {
        s.Line(658);
        Fog(s, 1);
        int32_t line = 660;
        for (const Offset& o : kSpannerOutline) {
            s.Line(line++);
            const Value y = s.Self(iv::isy) - 32 + o.dy - Lift(s);
            DrawSpriteExt(s, spr::spr_spanner, 0, (s.Self(iv::isx) + o.dx).Real(), y.Real(), 1, 1,
                          s.Self(iv::spanner_rot).Real(), kWhite, 1);
        }
        s.Line(665);
        Fog(s, 0);
    }
    s.Line(669);
    const Value y = s.Self(iv::isy) - 32 - s.Self(iv::real_offset);
    DrawSpriteExt(s, spr::spr_spanner, 0, s.Self(iv::isx).Real(), y.Real(), 1, 1,
                  s.Self(iv::spanner_rot).Real(), kWhite, 1);
}

// ---- Lines 673-682: the rally line ----

// A selected production structure of any side: a 2 px line on the ground from its footprint
// centre to its rally point, with a dot of radius 3 at each end.
void RallyLine(HudCtx& h) {
    Scope& s = h.s;
    s.Line(673);
    if (!(Is(s, iv::str, 1) && Produces(s) && Is(s, iv::selected, 1))) return;
    const Value rx = s.Self(iv::rally_x), ry = s.Self(iv::rally_y);
    s.Line(676);
    s.Call(fn::draw_line_width, {IsoX(s, CentreX(s), CentreY(s)), IsoY(s, CentreX(s), CentreY(s)),
                                 IsoX(s, rx, ry), IsoY(s, rx, ry), 2});
    s.Line(679);
    s.Call(fn::draw_circle, {IsoX(s, CentreX(s), CentreY(s)), IsoY(s, CentreX(s), CentreY(s)), 3, 0});
    s.Line(682);
    s.Call(fn::draw_circle, {IsoX(s, rx, ry), IsoY(s, rx, ry), 3, 0});
}

// ---- Lines 686-788: the status marks ----

// The mouse over the unit's footprint: the cell under the pointer moved down by real_offset +
// height (not floatbob), strictly inside the c_w x c_h cells that end at the unit's own cell. The
// space bar is read only when the pointer test fails.
bool Hovered(Scope& s) {
    s.Line(690);
    const Value my = s.Self(bv::mouse_y) + (s.Self(iv::real_offset) + s.Self(iv::height));
    const Value gx = s.Script(wql_Script_grid_iso_x, {s.Self(bv::mouse_x), my});
    const Value gy = s.Script(wql_Script_grid_iso_y, {s.Self(bv::mouse_x), my});
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const bool over = Gt(gx, (x - 16) - ((s.Self(iv::c_w) - 1) * 32)) && Lt(gx, x + 16) &&
                      Gt(gy, (y - 16) - ((s.Self(iv::c_h) - 1) * 32)) && Lt(gy, y + 16);
    return over || KeyboardCheckDirect(32);
}

// The three groups of marks, each behind its own gate.
enum class Block { Hover, Own, Selection };
// Where a mark's frame comes from.
enum class FrameOf { Group, Health, Load, Zero, One };

using Condition = bool (*)(const Scope&);

struct StatusMark {
    Block block;
    int32_t testLine, line;  // the row's test, then its drawing
    Condition when;
    int32_t sprite;
    FrameOf frame;
};

bool Always(const Scope&) {
    return true;
}
bool InGroup(const Scope& s) {
    return Ne(s.Self(iv::group), -1);
}
bool MyHarvester(const Scope& s) {
    return Is(s, iv::harvester, 1) && Mine(s);
}
bool HealthBoost(const Scope& s) {
    return Gt(s.Self(iv::hpmod), 0) || Is(s, iv::regen, 1);
}
bool Stealthy(const Scope& s) {
    return Gt(s.Self(iv::time_pu_stealth), 0) || Is(s, iv::canstealth, 1);
}
bool HealthDrain(const Scope& s) {
    return Gt(s.Self(iv::time_pu_health), 0) && Lt(s.Self(iv::hpmod), 0);
}
bool StealthDrain(const Scope& s) {
    return Gt(s.Self(iv::time_pu_stealth), 0) && Le(s.Self(iv::pu_stealth), 0);
}
bool SelectedMobile(const Scope& s) {
    return Is(s, iv::str, 0) && Is(s, iv::selected, 1);
}
bool SelectedStructure(const Scope& s) {
    return Is(s, iv::str, 1) && Is(s, iv::selected, 1);
}
bool MySelectedHarvester(const Scope& s) {
    return Is(s, iv::harvester, 1) && Is(s, iv::selected, 1) && Mine(s);
}

// Every mark shares one anchor; later rows draw over earlier ones where their art meets.
constexpr StatusMark kStatusMarks[] = {
    {Block::Hover, 696, 697, InGroup, spr::spr_groupnum, FrameOf::Group},
    {Block::Hover, 699, 699, Always, spr::unit_hp_sel_str, FrameOf::Health},
    {Block::Hover, 701, 705, MyHarvester, spr::spr_rec_bar, FrameOf::Load},
    {Block::Own, 758, 759, HealthBoost, spr::spr_powernum, FrameOf::One},
    {Block::Own, 761, 762, Stealthy, spr::spr_powernum, FrameOf::Zero},
    {Block::Own, 764, 765, HealthDrain, spr::spr_unpowernum, FrameOf::One},
    {Block::Own, 767, 768, StealthDrain, spr::spr_unpowernum, FrameOf::Zero},
    {Block::Own, 770, 771, InGroup, spr::spr_groupnum, FrameOf::Group},
    {Block::Selection, 775, 777, SelectedMobile, spr::unit_hp_sel, FrameOf::Health},
    {Block::Selection, 779, 781, SelectedStructure, spr::unit_hp_sel_str, FrameOf::Health},
    {Block::Selection, 783, 788, MySelectedHarvester, spr::spr_rec_bar, FrameOf::Load},
};

// Tenths of full health, rounded half to even; a maximum of 0 lights no cell.
int32_t HealthFrame(const Scope& s) {
    const Value tenths = s.Self(iv::hp) / s.Self(iv::hpmax) * 100 / 10;
    if (!std::isfinite(tenths.Real())) return 0;
    return s.Call(fn::round, {tenths}).Int();
}
// Whole tenths of the tank's room left (frame 10 is an empty tank); a tank of size 0 lights no
// cell either.
int32_t LoadFrame(const Scope& s) {
    const Value tenths = s.Self(iv::harvester_tank) / s.Self(iv::harvester_tank_max) * 100 / 10;
    if (!std::isfinite(tenths.Real())) return 10;
    return tenths.Int();
}

int32_t FrameFor(const Scope& s, FrameOf frame) {
    switch (frame) {
        case FrameOf::Group:
            return s.Self(iv::group).Int();
        case FrameOf::Health:
            return HealthFrame(s);
        case FrameOf::Load:
            return LoadFrame(s);
        case FrameOf::Zero:
            return 0;
        case FrameOf::One:
            return 1;
    }
    return 0;
}

// The rows of one block, each tested on its own, drawn at (isx, isy - 16 - height + floatbob -
// real_offset).
void DrawMarks(Scope& s, Block block) {
    for (const StatusMark& mark : kStatusMarks) {
        if (mark.block != block) continue;
        s.Line(mark.testLine);
        if (!mark.when(s)) continue;
        s.Line(mark.line);
        const int32_t frame = FrameFor(s, mark.frame);
        const Value y =
            s.Self(iv::isy) + ((-16 - s.Self(iv::height)) + s.Self(iv::floatbob)) - s.Self(iv::real_offset);
        DrawSprite(s, mark.sprite, frame, s.Self(iv::isx).Real(), y.Real());
    }
}

// Lines 686-705: any selectable unit under the pointer, or every one while space is held.
void HoverMarks(HudCtx& h) {
    Scope& s = h.s;
    s.Line(686);
    if (!Is(s, iv::selectable, 1)) return;
    s.Line(687);
    if (!Eq(s.Self(bv::visible), 1)) return;
    if (!Hovered(s)) return;
    DrawMarks(s, Block::Hover);
}

// ---- Lines 713-749: the "Primary" label ----

// The outlined label: four black copies on the diagonals, then the white text, above the unit's
// map position less its lift.
struct LabelCopy {
    int32_t line;
    int dx, dy;
};
constexpr LabelCopy kLabelOutline[] = {{737, -1, -23}, {739, -1, -25}, {741, 1, -23}, {743, 1, -25}};
constexpr LabelCopy kLabelText = {747, 0, -24};

void LabelCopyAt(Scope& s, const LabelCopy& copy) {
    s.Line(copy.line);
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    s.Call(fn::draw_text, {IsoX(s, x, y) + copy.dx, IsoY(s, x, y) + copy.dy - Lift(s), "Primary"});
}

// A selected production structure of the local player: its kind picks the column of the
// sidebar's primaries grid (the last flag that holds wins), its side the row; the label shows when
// the cell holds the unit's u_id. Centre and black are set whenever the lookup ran. Without a
// sidebar there is no grid to ask, and no label.
void PrimaryLabel(HudCtx& h) {
    Scope& s = h.s;
    s.Line(713);
    if (!Is(s, iv::selected, 1)) return;
    s.Line(714);
    if (!Mine(s)) return;
    s.Line(715);
    if (!Produces(s)) return;
    s.Line(718);
    if (Is(s, iv::conyard, 1)) {
        s.Line(719);
        s.Self(iv::cap) = 0;
    }
    s.Line(721);
    if (Is(s, iv::barracks, 1)) {
        s.Line(722);
        s.Self(iv::cap) = 1;
    }
    s.Line(724);
    if (Is(s, iv::warfac, 1)) {
        s.Line(725);
        s.Self(iv::cap) = 2;
    }
    s.Line(727);
    if (const std::optional<Value> primaries = common::Find(Of(obj::sidebar, iv::primaries))) {
        const Value cell =
            s.Call(fn::ds_grid_get, {primaries->Int(), s.Self(iv::cap).Int(), s.Self(iv::side).Int()});
        if (Eq(cell, s.Self(iv::u_id))) {
            s.Line(728);
            s.Self(iv::draw_prime) = 1;
        }
    }
    s.Line(730);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(732);
    s.Call(fn::draw_set_colour, {0});
    s.Line(734);
    if (!Is(s, iv::draw_prime, 1)) return;
    for (const LabelCopy& copy : kLabelOutline)
        LabelCopyAt(s, copy);
    s.Line(745);
    s.Call(fn::draw_set_colour, {kWhite});
    LabelCopyAt(s, kLabelText);
    s.Line(749);
    s.Call(fn::draw_set_halign, {kAlignLeft});
}

// Lines 755-788: the local player's icons and group number, then the bars of selected units.
void OwnAndSelectionMarks(HudCtx& h) {
    Scope& s = h.s;
    s.Line(755);
    if (Mine(s)) DrawMarks(s, Block::Own);
    DrawMarks(s, Block::Selection);
}

// ---- Lines 792-804: the target flash ----

// In the blink's on phase, a white half-transparent silhouette of the body, then of the turret
// turret_offset_z higher; fog is on only around each.
void TargetFlash(HudCtx& h) {
    Scope& s = h.s;
    s.Line(792);
    if (!Is(s, iv::flash_alt, 1)) return;
    const auto silhouette = [&s](InstanceVar sprite, InstanceVar frame, const Value& y) {
        DrawSpriteExt(s, s.Self(sprite).Int(), s.Self(frame).Int(), s.Self(iv::isx).Real(), y.Real(), 1, 1, 0,
                      kWhite, 0.5);
    };
    s.Line(795);
    Fog(s, 1);
    s.Line(796);
    silhouette(iv::c_image, iv::c_calc_angle,
               s.Self(iv::isy) - s.Self(iv::height) + s.Self(iv::floatbob) - s.Self(iv::real_offset));
    s.Line(797);
    Fog(s, 0);
    s.Line(799);
    if (!Is(s, iv::hasturret, 1)) return;
    s.Line(802);
    Fog(s, 1);
    s.Line(803);
    silhouette(iv::turret_image, iv::real_turret_rot,
               s.Self(iv::isy) - s.Self(iv::height) + s.Self(iv::floatbob) - s.Self(iv::turret_offset_z) -
                   s.Self(iv::real_offset));
    s.Line(804);
    Fog(s, 0);
}

}  // namespace

// Newest unit first (the iterator's order), so older units' marks lie over newer ones'. A unit
// that is not visible gets nothing and keeps its label state.
void PassUnitOverlays(HudCtx& h) {
    Scope& s = h.s;
    s.Line(604);
    if (!Eq(Of(obj::ingame_sys, iv::my_state).Real(), 0.0)) return;
    s.Line(607);
    for (With unit(s, obj::test_u); unit.Next();) {
        s.Line(610);
        if (!Eq(s.Self(bv::visible), 1)) continue;
        ResetLabelState(s);
        AuraSweep(h);
        RepairSpanner(h);
        RallyLine(h);
        HoverMarks(h);
        PrimaryLabel(h);
        OwnAndSelectionMarks(h);
        TargetFlash(h);
        s.Line(607);
    }
}

}  // namespace hud
