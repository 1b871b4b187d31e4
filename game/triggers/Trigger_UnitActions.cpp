// The action scripts on units and triggers: spawn at a waypoint (1), destroy (2), hit points (3),
// a ruleset property (4), owner (5), unit script (6), trigger on or off (9), destroy a category of
// a side (15) and flash (28). Self is the firing trigger; targets are found by tag, every match is
// acted on.
#include <algorithm>

#include "triggers/Trigger_Common.h"

using namespace wq;
using triggers::Whole;

namespace {

// One action row spawns at most this many units, whatever amount a map gives.
constexpr int32_t kMaxSpawn = 64;

// Property codes 1 to 86 of the change-property action, in code order.
// clang-format off
const InstanceVar kProperties[] = {
    iv::c_c_art,         iv::hpmax,           iv::selectable,      iv::sight,           iv::armourtype,
    iv::armour,          iv::deathtype,       iv::locomotive,      iv::speed_normal,    iv::rot,
    iv::canmove,         iv::speed_damage,    iv::weapon_id_1,     iv::weapon_id_2,     iv::range,
    iv::minrange,        iv::canattack,       iv::candefend,       iv::rof,             iv::burst,
    iv::ag,              iv::aa,              iv::ammo,            iv::reloadrate,      iv::turntoattack,
    iv::canattackmove,   iv::burstrof,        iv::attack_offset_x, iv::attack_offset_y, iv::attack_offset_z,
    iv::attack_offset_d, iv::hasturret,       iv::turrettype,      iv::turretrot,       iv::turret_offset_z,
    iv::canfly,          iv::flyheight,       iv::speed_flying,    iv::float_,          iv::floatheight,
    iv::floatbob,        iv::hasaura,         iv::auraeffect,      iv::auraradius,      iv::loseauraonlowhp,
    iv::harvester,       iv::harvester_tank_max, iv::isproducer,   iv::conyard,         iv::warfac,
    iv::barracks,        iv::airfield,        iv::refinery,        iv::dock,            iv::docktoreload,
    iv::spawnx,          iv::spawny,          iv::s_select_1,      iv::s_select_2,      iv::s_select_3,
    iv::s_create_1,      iv::s_create_2,      iv::s_create_3,      iv::s_move_1,        iv::s_move_2,
    iv::s_move_3,        iv::s_attack_1,      iv::s_attack_2,      iv::s_attack_3,      iv::s_death_1,
    iv::s_death_2,       iv::s_death_3,       iv::idle_particle,   iv::move_particle,   iv::damage_particle,
    iv::reqpower,        iv::stealable,       iv::repairable,      iv::repair_rate,     iv::immortal,
    iv::canstealth,      iv::candisguise,     iv::sensor,          iv::regen,           iv::engineer_repairable,
    iv::medic_repairable};
// clang-format on
static_assert(sizeof kProperties / sizeof kProperties[0] == 86);

// The new unit (self) as the row's arguments set it up before its own set-up one step later.
void SetUpSpawn(ScriptScope& s) {
    s.Self(iv::c_c_id) = s.Arg(0);
    s.Self(iv::side) = s.Arg(1);
    s.Self(iv::set_health) = s.Arg(2);
    s.Self(iv::script_number) = s.Arg(4);
    s.Self(iv::prebuild) = 1;
    if (Gt(s.Arg(7), 0)) {
        s.Self(iv::generate_u_id) = 0;
        s.Self(iv::u_id) = s.Arg(7);
    }
    switch (Whole(s.Arg(6))) {
        case 1:
        case 2:
            s.Self(iv::str) = 1;
            s.Self(iv::vehicle) = 0;
            break;
        case 3:
            s.Self(iv::str) = 0;
            s.Self(iv::vehicle) = 0;
            break;
        case 4:
            s.Self(iv::str) = 0;
            s.Self(iv::vehicle) = 1;
            break;
        default:
            break;
    }
    // The local player's sidebar gains what the new type unlocks.
    if (Eq(s.Self(iv::side), Global(gv::iam)))
        for (With with(s, obj::sidebar); with.Next();) {
            s.Self(iv::receive_id) = s.Other(iv::c_c_id).Get();
            s.UserEvent(0);
        }
}

}  // namespace

// Kind 1: Amount units of type ID for Side at the centre of the waypoint's cell (or where this
// trigger last spawned), tagged From ID when it is above 0, each handed to that side's computer
// player.
WQ_SCRIPT(wql_Script_exec_create) {
    s.Line(1);
    s.Self(iv::inst) = 0;
    s.Line(2);
    const Value waypoint = s.Arg(5);
    for (With with(s, obj::waypoint); with.Next();)
        if (Eq(s.Self(iv::u_id), waypoint)) {
            const Value x = s.Self(bv::x), y = s.Self(bv::y);
            s.Other(iv::get_x_w) = s.Script(wql_Script_grid_iso_x, {x, y});
            s.Other(iv::get_y_w) = s.Script(wql_Script_grid_iso_y, {x, y});
        }
    s.Line(3);
    const int32_t amount = std::min(Whole(s.Arg(3)), kMaxSpawn);
    for (int32_t k = 0; k < amount; ++k) {
        s.Line(4);
        s.Self(iv::inst) =
            s.Call(fn::instance_create, {s.Self(iv::get_x_w), s.Self(iv::get_y_w), obj::test_u});
        s.Line(5);
        for (With with(s, s.Self(iv::inst).Get()); with.Next();)
            SetUpSpawn(s);
        s.Line(20);
        const Value side = s.Arg(1);
        for (With with(s, obj::ai); with.Next();)
            if (Eq(s.Self(iv::slot), side)) {
                s.Self(iv::inst_create) = s.Other(iv::inst).Get();
                s.UserEvent(2);
            }
    }
}

// Kind 2: every unit with the tag goes, without its death effects.
WQ_SCRIPT(wql_Script_exec_destroy) {
    s.Line(1);
    const Value tag = s.Arg(0);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) {
            s.Self(iv::deathboom) = 1;
            s.Call(fn::instance_destroy);
        }
}

// Kind 3: hit points as a share of the maximum, neither rounded nor clamped.
WQ_SCRIPT(wql_Script_exec_sethp) {
    s.Line(1);
    const Value tag = s.Arg(0), share = s.Arg(1) / 100;
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) s.Self(iv::hp) = share * s.Self(iv::hpmax);
}

// Kind 4: one ruleset property by code 1 to 86; nothing that depends on it is recomputed.
WQ_SCRIPT(wql_Script_exec_changeproperty) {
    s.Line(1);
    const Value tag = s.Arg(0), value = s.Arg(2);
    const int32_t code = Whole(s.Arg(1));
    if (code < 1 || code > 86) return;
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) s.Self(kProperties[code - 1]) = value;
}

// Kind 5: the owner, and nothing else.
WQ_SCRIPT(wql_Script_exec_changeownership) {
    s.Line(1);
    const Value tag = s.Arg(0), side = s.Arg(1);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) s.Self(iv::side) = side;
}

// Kind 6: the unit script by number, loaded by the unit's user event 15; the script then runs.
WQ_SCRIPT(wql_Script_exec_changescript) {
    s.Line(1);
    const Value tag = s.Arg(0), script = s.Call(fn::real, {s.Arg(1)});
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::u_id), tag)) continue;
        s.Self(iv::script_number) = script;
        if (Gt(s.Self(iv::script_number), 0)) s.UserEvent(15);
        s.Self(iv::script_start) = 1;
    }
}

// Kind 9: State 1 suspends every trigger with the tag, 0 makes it live; its flags stay.
WQ_SCRIPT(wql_Script_exec_modtrigger) {
    s.Line(1);
    const Value tag = s.Arg(0);
    const int32_t state = Whole(s.Arg(1));
    if (state != 0 && state != 1) return;
    for (With with(s, obj::trigger); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) s.Self(iv::dis_ingame) = state;
}

// Kind 15: every unit of the side in the category, with its death effects.
WQ_SCRIPT(wql_Script_exec_destroy_type) {
    s.Line(1);
    const Value side = s.Arg(0);
    const int32_t type = Whole(s.Arg(1));
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::side), side) && triggers::OfCategory(s, type)) s.Call(fn::instance_destroy);
}

// Kind 28: the unit blinks white for Length steps.
WQ_SCRIPT(wql_Script_exec_flash) {
    s.Line(1);
    const Value tag = s.Arg(0), length = s.Arg(1);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag)) s.Self(iv::flash_me) = length;
}
