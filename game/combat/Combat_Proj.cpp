// obj_proj, one shot of a unit: Create sets every variable and arms alarm 0; Alarm 0 is the launch
// (weapon record, upgrades, launch point, beam or bolt, descent); Step flies it (trail, arrival,
// direct hit, ground strike, homing, loop volume); Destroy is the impact (effects, area damage,
// end of the loop sound); Draw only resets the alpha.
//
// Positions are on the flat map plane, heights in pixels above its zero level. Divisions that the
// record can make zero (a launch point on the aim point, a speed of 0 or less, a flight length of
// 0) are never made: the shot then has no descent, lays no trail and hits where it stands, so no
// position, height or volume ever becomes infinite or NaN.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "combat/Combat_ProjEffects.h"
#include "common/Common_Files.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace combat {
namespace {

double R(const Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}
double X(const Scope& s) {
    return s.Self(bv::x).Real();
}
double Y(const Scope& s) {
    return s.Self(bv::y).Real();
}
double PointDistance(const Scope& s, double x1, double y1, double x2, double y2) {
    return s.Call(fn::point_distance, {x1, y1, x2, y2}).Real();
}

// The grid of the controller, or nothing without a controller.
std::optional<int32_t> ControllerGrid(InstanceVar grid) {
    std::optional<Value> g = common::Find(Of(obj::ingame_sys, grid));
    if (!g) return std::nullopt;
    return g->Int();
}

// The map cell of a point, truncated toward zero.
int32_t MapCell(double v) {
    return static_cast<int32_t>(std::trunc(v / 32));
}

// ---- The weapon record ----

// The record's 54 values after its id, by position (2 to 55); positions not listed are the group
// headings, read and dropped.
struct RecordField {
    int32_t position;
    InstanceVar var;
};
const RecordField kRecord[] = {
    {5, iv::damage},          {6, iv::w_speed},         {10, iv::armour_1},        {11, iv::armour_2},
    {12, iv::armour_3},       {13, iv::armour_4},       {14, iv::armour_5},        {18, iv::warhead},
    {19, iv::proj_id},        {20, iv::se},             {21, iv::weapontype},      {22, iv::start_effect},
    {26, iv::arc},            {27, iv::arc_type},       {28, iv::bullet},          {29, iv::track},
    {33, iv::sound_fire},     {34, iv::warhead_soundid}, {38, iv::pre_rad},        {39, iv::pre_blast_power},
    {40, iv::rad},            {41, iv::blast_power},    {45, iv::dam_radius},      {46, iv::drop_radius},
    {50, iv::shake_x},        {51, iv::shake_y},        {55, iv::loop_sfx_id},
};
constexpr int32_t kLastPosition = 55;

// Reads the record of weapon_id from the active ruleset's compiled weapon file into the
// projectile. Every record passed over still sets o_name; no matching record leaves the fields as
// they are, and a file that did not open (or a ruleset name that is not one plain component) ends
// the search at once.
void ReadWeaponRecord(Scope& s) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "weapon_default"));
    while (file.IsOpen()) {
        file.Readln();
        file.Readln();
        s.Self(iv::o_name) = file.ReadString();
        file.Readln();
        Value id = file.ReadReal();
        const bool match = Eq(id, s.Self(iv::weapon_id));
        if (match) {
            const RecordField* field = std::begin(kRecord);
            for (int32_t position = 2; position <= kLastPosition; ++position) {
                Value value = file.ReadReal();
                if (field != std::end(kRecord) && field->position == position) {
                    s.Self(field->var) = value;
                    ++field;
                }
            }
        }
        if (file.Eof() || match) break;
    }
}

// ---- Weapon upgrades ----

// The fields an upgrade can change, by its property index.
const InstanceVar kUpgradable[] = {
    iv::damage,   iv::w_speed, iv::armour_1,   iv::armour_2,     iv::armour_3, iv::armour_4,
    iv::armour_5, iv::warhead, iv::proj_id,    iv::se,           iv::weapontype, iv::start_effect,
    iv::arc,      iv::arc_type, iv::bullet,    iv::track,        iv::sound_fire,
};

// The firing side's weapon upgrades of this weapon, in the sidebar's list order.
void ApplyUpgrades(Scope& s) {
    std::optional<Value> owners = common::Find(Of(obj::sidebar, iv::upgrade_owner_3));
    std::optional<Value> ids = common::Find(Of(obj::sidebar, iv::upgrade_id_3));
    std::optional<Value> properties = common::Find(Of(obj::sidebar, iv::upgrade_property_3));
    std::optional<Value> mods = common::Find(Of(obj::sidebar, iv::upgrade_mod_3));
    std::optional<Value> relatives = common::Find(Of(obj::sidebar, iv::upgrade_relative_3));
    std::optional<Value> inverts = common::Find(Of(obj::sidebar, iv::upgrade_invert_3));
    if (!owners || !ids || !properties || !mods || !relatives || !inverts) return;
    for (int32_t i = 0; Lt(i, s.Call(fn::ds_list_size, {*owners}).Real()); ++i) {
        if (!Eq(s.Self(iv::weapon_side), s.Call(fn::ds_list_find_value, {*owners, i})) ||
            !Eq(s.Self(iv::weapon_id), s.Call(fn::ds_list_find_value, {*ids, i})))
            continue;
        s.Self(iv::val2) = s.Call(fn::ds_list_find_value, {*mods, i});
        if (Eq(s.Call(fn::ds_list_find_value, {*inverts, i}), 1)) s.Self(iv::val2) = -R(s, iv::val2);
        const int32_t property = s.Call(fn::ds_list_find_value, {*properties, i}).Int();
        if (property < 0 || property >= static_cast<int32_t>(std::size(kUpgradable))) continue;
        const InstanceVar field = kUpgradable[property];
        const Value relative = s.Call(fn::ds_list_find_value, {*relatives, i});
        if (Eq(relative, 0)) s.Self(field) = s.Self(iv::val2).Get();
        if (Eq(relative, 1)) s.Self(field) = R(s, field) + R(s, iv::val2);
    }
}

// ---- Launch position, beam, bolt and descent ----

// A laser (se 2) or lightning (se 1) weapon shows its beam or bolt when the shot or its target is
// in sight; the bolt's walks draw from the cosmetic generator.
void SpecialEffect(Scope& s) {
    const int32_t target = s.Self(iv::target_id).Int();
    if (!InstanceExists(s, target)) return;
    if (!InSight(X(s), Y(s)) && !InSight(Of(target, bv::x).Real(), Of(target, bv::y).Real())) return;
    const int32_t kind = s.Self(iv::se).Int();
    if (kind != 1 && kind != 2) return;
    const double lift = R(s, iv::my_height) / 2;
    const double offset = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
    const double h = Of(target, kind == 2 ? iv::height : iv::flyheight).Real();
    const int32_t effect = InstanceCreate(X(s) - lift, Y(s) - lift, kind == 2 ? obj::obj_laser : obj::obj_lighting);
    Of(effect, iv::targetX) = R(s, iv::target_x) - h - offset;
    Of(effect, iv::targetY) = R(s, iv::target_y) - h - offset;
    if (kind == 1) {
        CosmeticRandom cosmetic;
        s.Script(wql_Script_lightning_split, {effect});
        s.Script(wql_Script_lightning_split, {effect});
    }
}

// The height lost per step, so that the shot comes down 4 pixels above its target's height when
// it reaches the aim point; level flight without a target, and none where the flight would take
// no steps or never end.
void Descent(Scope& s) {
    const int32_t target = s.Self(iv::target_id).Int();
    if (!InstanceExists(s, target)) return;
    const double d = PointDistance(s, X(s), Y(s), R(s, iv::target_x), R(s, iv::target_y));
    const double speed = R(s, iv::w_speed);
    if (!Gt(d, 0) || !Gt(speed, 0)) {
        s.Self(iv::height_calc) = 0;
        return;
    }
    const double offset = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
    s.Self(iv::height_calc) = (R(s, iv::my_height) - (Of(target, iv::height).Real() + 4 + offset)) / (d / speed);
}

// ---- Trail ----

// The particle of each trail kind 3 to 6. `frames` 2 or 3: the frame is drawn from 0..frames-1,
// else it is `frame`; `drift` > 0: each speed is drawn from -drift/2..drift/2, after the frame.
struct TrailLook {
    int32_t sprite;
    int frames;
    double frame, drift, scale, scaleVar, bounce, rotVar, alpha, alphaVar, gSpeed, time;
};
const TrailLook kTrailLooks[] = {
    {spr::spr_puff, 2, 0, 0.02, 1, 0.002, 1, 0.5, 0.5, -0.01, 0, 300},                    // 3
    {spr::spr_plasmaball, 0, 0, 0.02, 1, 0.002, 1, 0.5, 0.5, -0.01, 0, 2},               // 4
    {spr::spr_redspark, 0, 1, 0.8, 4, 0.02, 1, 0, 0.5, -0.05, 0.1, 150},                 // 5
    {spr::spr_large_proj_flashing, 3, 0, 0, 0.5, 0.01, 0, 0, 1, -0.005, 0, 3500},        // 6
};

// One trail particle at the cursor, by trail kind 3 to 6; the frame and drift draws are cosmetic.
void TrailParticle(Scope& s, int32_t kind, double height) {
    CosmeticRandom cosmetic;
    const TrailLook& look = kTrailLooks[kind >= 3 && kind <= 5 ? kind - 3 : 3];
    common::Particle p;
    p.col = 16777215;
    p.x = s.Self(iv::gx).Get();
    p.y = s.Self(iv::gy).Get();
    p.frame_var = 0;
    p.rot = 0;
    p.z_speed = 0;
    p.height = height;
    p.sprite = look.sprite;
    p.frame = look.frames == 2 ? Choose({0, 1}) : look.frames == 3 ? Choose({0, 1, 2}) : Value(look.frame);
    p.x_speed = look.drift > 0 ? Random(look.drift) - look.drift / 2 : 0;
    p.y_speed = look.drift > 0 ? Random(look.drift) - look.drift / 2 : 0;
    p.scale_x = p.scale_y = look.scale;
    p.scale_x_var = p.scale_y_var = look.scaleVar;
    p.bounce = look.bounce;
    p.rot_var = look.rotVar;
    p.alpha = look.alpha;
    p.alpha_var = look.alphaVar;
    p.g_speed = look.gSpeed;
    p.time = look.time;
    common::AppendParticle(s, p);
}

// Walks the trail cursor (gx, gy) to where the shot stood when the step began, one point every
// trail_length pixels, lowering the working height and taking the arc offset at each point; trail
// kinds 3 to 6 lay a particle there. A speed of 0 or less or a flight length of 0 lays nothing.
void TrailWalk(Scope& s) {
    const double speed = R(s, iv::w_speed), length = R(s, iv::int_distance);
    if (!Gt(speed, 0) || Eq(length, 0)) return;
    const double xp = s.Self(bv::xprevious).Real(), yp = s.Self(bv::yprevious).Real();
    const double step = R(s, iv::trail_length);
    double gx = R(s, iv::gx), gy = R(s, iv::gy);
    double left = PointDistance(s, gx, gy, xp, yp);
    while (Gt(left, 0)) {
        gx += LengthDirX(step, PointDirection(gx, gy, xp, yp));
        gy += LengthDirY(step, PointDirection(gx, gy, xp, yp));
        s.Self(iv::gx) = gx;
        s.Self(iv::gy) = gy;
        s.Self(iv::height_temp_apply) = R(s, iv::height_temp_apply) - R(s, iv::height_calc) / speed;
        const double now = PointDistance(s, gx, gy, xp, yp);
        // A cursor that no longer gets closer (coordinates too large for the float direction
        // arithmetic) snaps to the end too, so the walk always ends.
        if (Le(now, step) || !(now < left)) {
            gx = xp;
            gy = yp;
            s.Self(iv::gx) = gx;
            s.Self(iv::gy) = gy;
        }
        const double p = (length - PointDistance(s, gx, gy, R(s, iv::target_x), R(s, iv::target_y))) / length;
        const double arc = R(s, iv::arc);
        switch (s.Self(iv::arc_type).Int()) {
            case 0: s.Self(iv::calc_dir) = LengthDirY(arc, p * 180); break;
            case 1: s.Self(iv::calc_dir) = LengthDirY(arc, p * 90); break;
            case 2: s.Self(iv::calc_dir) = LengthDirY(arc, 180 + p * 90); break;
            default: break;
        }
        const int32_t kind = s.Self(iv::se).Int();
        if (kind >= 3 && kind <= 6) TrailParticle(s, kind, R(s, iv::height_temp_apply) - R(s, iv::calc_dir));
        left = PointDistance(s, gx, gy, xp, yp);
    }
}

// ---- Hits ----

// The hit of one unit (self) by the projectile (other) with the damage the projectile holds now:
// nothing for an immortal unit or, in god mode, the local player's; else the armour's share of
// the damage comes off its hit points and onto the firing side's score, and the unit records the
// hit. An armour type outside 0 to 4 deals nothing but still records.
void HitUnit(Scope& s) {
    if (!Eq(s.Self(iv::immortal), 0) || !Eq(s.Self(iv::pu_immortal), 0)) return;
    const Value god = common::OrZero(Of(obj::ingame_sys, iv::cheat_god));
    const bool spared = !(Eq(god, 0) || (Eq(god, 1) && !Eq(s.Self(iv::side), Global(gv::iam).Get())));
    if (spared) return;
    static const InstanceVar kShare[] = {iv::armour_1, iv::armour_2, iv::armour_3, iv::armour_4, iv::armour_5};
    const int32_t type = s.Self(iv::armourtype).Int();
    if (type >= 0 && type <= 4) {
        const double share = s.Other(kShare[type]).Real();
        const double amount =
            ((s.Other(iv::damage).Real() / 100) * share / 100) * (100 - (R(s, iv::armour) + R(s, iv::pu_defence)));
        s.Self(iv::hp) = R(s, iv::hp) - amount;
        if (std::optional<Value> scores = common::Find(Of(obj::ingame_sys, iv::score_list))) {
            const Value side = s.Other(iv::weapon_side).Get();
            s.Call(fn::ds_list_set, {*scores, side, s.Call(fn::ds_list_find_value, {*scores, side}) + amount});
        }
    }
    s.Self(iv::typerec) = s.Other(iv::weapontype).Get();
    s.Self(iv::damage_angle) = PointDirection(s.Other(bv::xprevious).Real(), s.Other(bv::yprevious).Real(),
                                              s.Other(bv::x).Real(), s.Other(bv::y).Real());
    s.Self(iv::hit_side) = s.Other(iv::weapon_side).Get();
    s.Self(iv::last_hit_id) = s.Other(iv::proj_owner).Get();
}

// The shot has arrived: its target, wherever it stands, takes the hit; then the projectile goes.
void DirectHit(Scope& s) {
    const Value target = s.Self(iv::target_id).Get();
    if (InstanceExists(s, target.Int())) {
        s.Self(iv::damage_give) = s.Self(iv::damage).Get();
        for (With unit(s, target.Int()); unit.Next();)
            HitUnit(s);
    }
    s.Call(fn::instance_destroy);
}

// Every unit closer than drop_radius: full damage closer than dam_radius, else the damage times
// distance / drop_radius. damage ends as the last unit's value; damage_give keeps the record's.
void AreaDamage(Scope& s) {
    s.Self(iv::damage_give) = s.Self(iv::damage).Get();
    if (Eq(s.Self(iv::drop_radius), 0) && Eq(s.Self(iv::dam_radius), 0)) return;
    for (With unit(s, obj::test_u); unit.Next();) {
        const double d = PointDistance(s, X(s), Y(s), s.Other(bv::x).Real(), s.Other(bv::y).Real());
        const double drop = s.Other(iv::drop_radius).Real();
        if (!Lt(d, drop)) continue;
        s.Other(iv::damage) = s.Other(iv::damage_give).Get();
        if (Lt(d, s.Other(iv::dam_radius).Real())) s.Other(iv::damage) = s.Other(iv::damage_give).Get();
        if (Ge(d, s.Other(iv::dam_radius).Real())) s.Other(iv::damage) = (d / drop) * s.Other(iv::damage).Real();
        HitUnit(s);
    }
}

}  // namespace
}  // namespace combat

using namespace combat;

WQ_EVENT(wql_Object_obj_proj_Create_0) {
    s.Line(1);
    s.Self(iv::real_offset) = Of(obj::ingame_sys, iv::game_height_offset).Get();
    s.Self(iv::trail_length) = 8;
    s.Self(iv::isx) = common::IsoX(s.Self(bv::x).Get(), s.Self(bv::y).Get());
    s.Self(iv::isy) = common::IsoY(s.Self(bv::x).Get(), s.Self(bv::y).Get());
    s.Self(iv::gx) = s.Self(bv::x).Get();
    s.Self(iv::gy) = s.Self(bv::y).Get();
    s.Self(iv::o_name) = "";
    s.Self(iv::set_depth) = -48;
    s.Line(2);
    for (InstanceVar v :
         {iv::dontdoit,       iv::val2,         iv::rid,          iv::warhead_soundid, iv::super,
          iv::loop_sfx_id,    iv::snd_loop,     iv::shake_x,      iv::shake_y,         iv::dam_radius,
          iv::drop_radius,    iv::do_now,       iv::proj_owner,   iv::noshake,         iv::rad,
          iv::rad_orig,       iv::blast_power,  iv::pre_rad,      iv::pre_rad_orig,    iv::pre_blast_power,
          iv::weapon_side,    iv::start_effect, iv::damage_give,  iv::calc_dir,        iv::arc_type,
          iv::proj_id,        iv::sound_fire,   iv::armour_1,     iv::armour_2,        iv::armour_3,
          iv::armour_4,       iv::armour_5,     iv::int_distance, iv::arc,             iv::weapontype,
          iv::height_temp_apply, iv::track,     iv::first,        iv::det_dir,         iv::heightprevious,
          iv::target_id,      iv::se,           iv::offset_x,     iv::offset_y,        iv::offset_d,
          iv::hit_c,          iv::height_calc,  iv::my_height,    iv::height,          iv::weapon_id,
          iv::damage,         iv::bullet,       iv::warhead,      iv::c_depth,         iv::target_x,
          iv::target_y})
        s.Self(v) = 0;
    s.Self(iv::w_speed) = 32;
    s.Line(3);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_obj_proj_Destroy_0) {
    s.Line(1);
    const bool shown = Eq(s.Self(iv::rid), 0);
    const bool seen = shown && InSight(X(s), Y(s));
    if (seen) WarheadEffect(s);
    s.Line(2);
    if (shown && InSight(X(s), Y(s))) NearExplosionSound(s);
    if (shown) DistantExplosionSound(s);
    s.Line(3);
    if (Eq(s.Self(iv::noshake), 0) && shown) {
        TreeBlast(s);
        CameraShake(s);
    }
    s.Line(4);
    AreaDamage(s);
    s.Line(5);
    if (!Eq(s.Self(iv::snd_loop), 0)) s.Call(fn::audio_stop_sound, {s.Self(iv::snd_loop)});
    s.Line(6);
    s.Self(iv::dontdoit) = 1;
    s.Line(7);
    Crater(s);
}

WQ_EVENT(wql_Object_obj_proj_Alarm_0) {  // the launch
    s.Line(1);
    s.Self(iv::do_now) = 1;
    s.Line(2);
    ReadWeaponRecord(s);
    s.Line(3);
    s.Self(iv::rad_orig) = s.Self(iv::rad).Get();
    s.Self(iv::pre_rad_orig) = s.Self(iv::pre_rad).Get();
    s.Line(4);
    s.Self(iv::val2) = 0;
    s.Line(5);
    s.Self(bv::x) = X(s) - R(s, iv::offset_x);
    s.Self(bv::y) = Y(s) - R(s, iv::offset_y);
    s.Line(6);
    ApplyUpgrades(s);
    s.Line(7);
    SpecialEffect(s);
    s.Line(8);
    Descent(s);
    s.Line(9);
    FiringSound(s);
    s.Line(10);
    MuzzleParticles(s);
    s.Line(11);
    s.Self(iv::height_temp_apply) = s.Self(iv::my_height).Get();
    s.Self(iv::int_distance) = PointDistance(s, X(s), Y(s), R(s, iv::target_x), R(s, iv::target_y));
    s.Line(12);
    FiringBlast(s);
    s.Line(13);
    StartLoopSound(s);
}

WQ_EVENT(wql_Object_obj_proj_Step_0) {  // the flight
    s.Line(1);
    s.Self(iv::isx) = common::IsoX(s.Self(bv::x).Get(), s.Self(bv::y).Get());
    s.Self(iv::isy) = common::IsoY(s.Self(bv::x).Get(), s.Self(bv::y).Get());
    s.Line(2);
    if (Eq(s.Self(iv::do_now), 1)) {
        s.Self(iv::heightprevious) = s.Self(iv::my_height).Get();
        s.Self(iv::my_height) = R(s, iv::my_height) - R(s, iv::height_calc);
        s.Self(iv::height_temp_apply) = s.Self(iv::my_height).Get();
        s.Line(3);
        const bool bullet = Eq(s.Self(iv::bullet), 1);
        if (((Eq(s.Self(iv::first), 1) && Eq(s.Self(iv::bullet), 0)) || bullet) && Ge(s.Self(iv::se), 3))
            TrailWalk(s);
        s.Line(4);
        s.Self(iv::gx) = s.Self(bv::x).Get();
        s.Self(iv::gy) = s.Self(bv::y).Get();
        s.Self(iv::det_dir) = PointDirection(s.Self(bv::xprevious).Real(), s.Self(bv::yprevious).Real(), X(s), Y(s));
        s.Line(5);
        // A speed of 0 or less would never arrive: the shot lands where its aim point is at once.
        const double speed = R(s, iv::w_speed);
        if (Lt(PointDistance(s, X(s), Y(s), R(s, iv::target_x), R(s, iv::target_y)), speed) || !Gt(speed, 0)) {
            s.Self(bv::x) = s.Self(iv::target_x).Get();
            s.Self(bv::y) = s.Self(iv::target_y).Get();
            s.Self(iv::hit_c) = 1;
            s.Self(bv::speed) = 0;
        }
        s.Line(6);
        if (Eq(s.Self(iv::hit_c), 1)) {
            DirectHit(s);
            return;
        }
        s.Line(7);
        const double h = R(s, iv::height_temp_apply) - R(s, iv::calc_dir);
        double ground = 0;
        if (std::optional<int32_t> grid = ControllerGrid(iv::ds_grid))
            ground = 64 * GridGet(*grid, MapCell(X(s)), MapCell(Y(s))).Real();
        if (Le(h, ground)) s.Call(fn::instance_destroy);
        s.Line(8);
        s.Self(iv::first) = 1;
        s.Line(9);
        const int32_t target = s.Self(iv::target_id).Int();
        if (Eq(s.Self(iv::track), 1) && InstanceExists(s, target)) {
            s.Self(iv::target_x) = Of(target, bv::x).Real() - Of(target, iv::tar_x).Real();
            s.Self(iv::target_y) = Of(target, bv::y).Real() - Of(target, iv::tar_y).Real();
            s.Call(fn::move_towards_point, {s.Self(iv::target_x), s.Self(iv::target_y), s.Self(iv::w_speed)});
        }
    }
    s.Line(10);
    if (!Eq(s.Self(iv::snd_loop), 0)) {
        const double d = PointDistance(
            s, s.Self(bv::view_xview, 0).Real() + 960, s.Self(bv::view_yview, 0).Real() + 540,
            common::IsoX(s.Self(bv::x).Get(), s.Self(bv::y).Get()).Real(),
            common::IsoY(s.Self(bv::x).Get(), s.Self(bv::y).Get()).Real() -
                (R(s, iv::height_temp_apply) - R(s, iv::calc_dir)));
        const double gain = ((1920 - d) / 1920) * common::OrZero(Of(obj::obj_console, iv::s_weapon)).Real() *
                            common::OrZero(Of(obj::obj_console, iv::s_master)).Real();
        s.Call(fn::audio_sound_gain, {s.Self(iv::snd_loop), gain, 0});
    }
    s.Line(11);
    if (Eq(s.Self(iv::bullet), 0))
        s.Call(fn::move_towards_point, {s.Self(iv::target_x), s.Self(iv::target_y), s.Self(iv::w_speed)});
    if (Eq(s.Self(iv::bullet), 1)) {
        s.Self(bv::x) = s.Self(iv::target_x).Get();
        s.Self(bv::y) = s.Self(iv::target_y).Get();
        s.Self(iv::hit_c) = 1;
    }
}

WQ_EVENT(wql_Object_obj_proj_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_alpha, {1});
}
