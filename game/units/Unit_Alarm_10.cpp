// test_u alarm 10, run once one step after creation: the unit's tag (u_id) made unique among the
// live units, its properties copied from its kind's record in the ruleset's compiled production
// file, then the set-up (Unit_SetUp.cpp), the registration with the match (Unit_Register.cpp) and
// the superweapon entry (Unit_Superweapon.cpp), in this order. A unit whose kind has no record is
// destroyed and the event ends there.
#include "units/Unit_Alarm_10.h"

#include "common/Common_Files.h"
#include "common/Common_Grid.h"

using namespace wq;

namespace {

// Where each property sits on a record's data line (after the kind id); the positions between
// are read and dropped.
struct RecordField {
    int32_t position;
    InstanceVar var;
};
constexpr RecordField kRecord[] = {
    {3, iv::c_c_art},
    {4, iv::hp},
    {5, iv::selectable},
    {6, iv::targetable},
    {7, iv::sight},
    {8, iv::armourtype},
    {9, iv::armour},
    {10, iv::deathtype1},
    {11, iv::deathtype2},
    {12, iv::deathtype3},
    {13, iv::deathtype4},
    {17, iv::locomotive},
    {18, iv::speed_normal},
    {19, iv::rot},
    {20, iv::canmove},
    {21, iv::speed_damage},
    {25, iv::weapon_1_id},
    {26, iv::weapon_2_id},
    {27, iv::range},
    {28, iv::minrange},
    {29, iv::canattack},
    {30, iv::candefend},
    {31, iv::rof},
    {32, iv::burst},
    {33, iv::ag},
    {34, iv::aa},
    {35, iv::ammo},
    {36, iv::reloadrate},
    {37, iv::turntoattack},
    {38, iv::canattackmove},
    {39, iv::burstrof},
    {40, iv::attack_offset_x},
    {41, iv::attack_offset_y},
    {42, iv::attack_offset_z},
    {43, iv::attack_offset_d},
    {47, iv::hasturret},
    {48, iv::turrettype},
    {49, iv::turretrot},
    {50, iv::turret_offset_x},
    {51, iv::turret_offset_y},
    {52, iv::turret_offset_z},
    {53, iv::turret_spin},
    {54, iv::turret_spin_rot},
    {58, iv::canfly},
    {59, iv::flyheight},
    {60, iv::gain_factor},
    {61, iv::always_fly},
    {62, iv::speed_flying},
    {63, iv::float_},
    {64, iv::floatheight},
    {65, iv::floatbob},
    {66, iv::air_acc},
    {67, iv::air_dec},
    {68, iv::air_stop},
    {72, iv::hasaura},
    {73, iv::auraeffect},
    {74, iv::auraradius},
    {75, iv::aura_tick},
    {76, iv::aurafactor},
    {77, iv::loseauraonlowhp},
    {78, iv::aura_effect_self},
    {79, iv::aura_effect_side},
    {80, iv::aura_effect_allies},
    {81, iv::aura_effect_enemy},
    {82, iv::aura_effect_invert},
    {86, iv::harvester},
    {87, iv::harvester_tank_max},
    {91, iv::isproducer},
    {92, iv::conyard},
    {93, iv::warfac},
    {94, iv::barracks},
    {95, iv::airfield},
    {96, iv::refinery},
    {100, iv::dock},
    {101, iv::docktoreload},
    {102, iv::spawnx},
    {103, iv::spawny},
    {107, iv::s_select_1},
    {108, iv::s_select_2},
    {109, iv::s_select_3},
    {110, iv::s_create_1},
    {111, iv::s_create_2},
    {112, iv::s_create_3},
    {113, iv::s_move_1},
    {114, iv::s_move_2},
    {115, iv::s_move_3},
    {116, iv::s_attack_1},
    {117, iv::s_attack_2},
    {118, iv::s_attack_3},
    {119, iv::s_death_1},
    {120, iv::s_death_2},
    {121, iv::s_death_3},
    {122, iv::idle_sfx},
    {123, iv::move_sfx},
    {127, iv::idle_particle},
    {128, iv::move_particle},
    {129, iv::damage_particle},
    {133, iv::reqpower},
    {134, iv::stealable},
    {135, iv::repairable},
    {136, iv::repair_rate},
    {140, iv::immortal},
    {144, iv::regen},
    {151, iv::superweapon_enable},
    {152, iv::superweapon_cameo},
};
constexpr int32_t kRecordLength = 152;

// Clears the running unit's uni when another active unit holds its u_id.
void ScanForClash(Scope& s) {
    for (With unit(s, obj::test_u); unit.Next();)
        if (Eq(s.Self(iv::u_id), s.Other(iv::u_id)) && !Eq(s.Self(bv::id), s.Other(bv::id)))
            s.Other(iv::uni) = 0;
}

}  // namespace

namespace units {

void AssignUnitId(Scope& s) {
    if (Eq(s.Self(iv::generate_u_id), 1)) {
        do {
            s.Self(iv::u_id) = Global(gv::un_id_1).Get();
            Global(gv::un_id_1) = Global(gv::un_id_1) + 1;
            s.Self(iv::uni) = 1;
            ScanForClash(s);
        } while (!Eq(s.Self(iv::uni), 1));
    }
    if (Eq(s.Self(iv::generate_u_id), 0)) {
        while (Eq(s.Self(iv::uni), 0)) {
            s.Self(iv::uni) = 1;
            ScanForClash(s);
            if (Eq(s.Self(iv::uni), 0)) s.Self(iv::u_id) = s.Self(iv::u_id) + 1;
        }
    }
}

bool ReadUnitRecord(Scope& s) {
    bool found = false;
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    // A file that did not open is at its end: the search finds nothing and reads nothing.
    while (file.IsOpen()) {
        file.Readln();
        file.Readln();
        s.Self(iv::o_name) = file.ReadString();
        file.Readln();
        Value key = file.ReadReal();
        const bool match = Eq(key, s.Self(iv::c_c_id));
        if (match) {
            const RecordField* field = kRecord;
            for (int32_t position = 1; position <= kRecordLength; ++position) {
                Value value = file.ReadReal();
                if (field != std::end(kRecord) && field->position == position) {
                    s.Self(field->var) = value;
                    ++field;
                }
            }
            found = true;
        }
        if (file.Eof() || match) break;
    }
    return found;
}

}  // namespace units

WQ_EVENT(wql_Object_test_u_Alarm_10) {
    using namespace units;
    s.Line(1);
    AssignUnitId(s);
    s.Line(2);
    if (!ReadUnitRecord(s)) {
        // No record for this kind: the unit goes, and is never registered with the match.
        s.Call(fn::instance_destroy);
        return;
    }
    s.Line(3);
    s.UserEvent(12);  // the side's upgrades for the kind
    s.Line(4);
    DeriveProperties(s);
    s.Line(5);
    ApplyArtPreset(s);
    s.Line(6);
    ChooseMovement(s);
    s.Line(7);
    s.UserEvent(13);  // the cell update
    s.Line(8);
    s.UserEvent(11);  // a path to the destination
    s.Line(9);
    MarkOccupancy(s);
    s.Line(10);
    AddToProcessList(s);
    s.Line(11);
    s.Self(iv::o_side) = s.Self(iv::side).Get();
    s.Line(12);
    ClaimFirstBuildings(s);
    s.Line(13);
    ChooseTurret(s);
    s.Line(14);
    s.Self(iv::tickcheck) = s.Self(iv::tickcheck) - 1;
    s.Line(15);
    StampBuildZone(s);
    s.Line(16);
    if (Lt(s.Self(iv::c_w), 1)) s.Self(iv::c_w) = 1;
    if (Lt(s.Self(iv::c_h), 1)) s.Self(iv::c_h) = 1;
    s.Line(17);
    AddRefinery(s);
    s.Line(18);
    StampShroud(s);
    s.Line(19);
    if (Gt(s.Self(iv::script_number), 0)) s.UserEvent(15);  // the unit's script
    s.Line(20);
    s.Self(iv::script_start) = 1;
    s.Self(iv::iamready) = 1;
    s.Line(21);
    if (std::optional<Value> shroud = common::Find(Of(obj::sidebar, iv::draw_shroud));
        shroud && Eq(*shroud, 0)) {
        s.Self(bv::visible) = 1;
        s.Self(iv::fogged) = 0;
    }
    s.Line(22);
    if (Eq(s.Self(iv::prebuild), 1)) s.Self(iv::c_calc_angle) = s.Self(iv::str_normal_loop_start).Get();
    s.Line(23);
    PlaceMinimapMarkers(s);
    s.Line(24);
    PlayPlacementSound(s);
    s.Line(25);
    CheckSideInPlay(s);
    s.Line(26);
    AddToLocalUnits(s);
    s.Line(27);
    s.UserEvent(13);
    s.Line(28);
    TintFromLight(s);
    s.Line(29);
    ReportToComputerPlayers(s);
    s.Line(30);
    s.Self(iv::my_bound_x1) = common::OrZero(Of(obj::ingame_sys, iv::bound_x1));
    s.Self(iv::my_bound_x2) = common::OrZero(Of(obj::ingame_sys, iv::bound_x2));
    s.Self(iv::my_bound_y1) = common::OrZero(Of(obj::ingame_sys, iv::bound_y1));
    s.Self(iv::my_bound_y2) = common::OrZero(Of(obj::ingame_sys, iv::bound_y2));
    s.Line(31);
    CollectResources(s);
    s.Line(32);
    ClaimPrimary(s);
    s.Line(33);
    if (!Eq(s.Self(iv::rend_x), 0) && !Eq(s.Self(iv::rend_y), 0)) {
        s.Self(iv::exec_x) = s.Self(iv::rend_x).Get();
        s.Self(iv::exec_y) = s.Self(iv::rend_y).Get();
        s.Self(iv::recalculate) = 1;
        s.Self(iv::air_dest) = 1;
        s.Self(iv::path_point_i) = 0;
    }
    s.Line(34);
    EnterSuperweapon(s);
    s.Line(35);
    StartIdleSound(s);
}
