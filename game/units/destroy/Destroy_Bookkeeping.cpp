// The last stage of the destroy event: the dying unit leaves the controller's refinery, order-line,
// unit and superweapon lists, marks its footprint on the minimap and names its loss to the local
// player, hands on the primary building of its kind, counts as a loss for its side and for its
// computer player, says its death line when it died in view, and stops its own sound.
#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "units/Unit_Calls.h"
#include "units/destroy/Destroy_Stages.h"

using namespace wq;

namespace units::destroy {

namespace {

constexpr int32_t kUnitLost = 35, kStructureLost = 36, kRed = 255, kDeathVoice = 3;

// The controller's list, or nothing without a controller.
std::optional<Value> List(InstanceVar v) {
    return common::Find(Of(obj::ingame_sys, v));
}

bool IsLocal(const Scope& s) {
    return Eq(s.Self(iv::side).Get(), Global(gv::iam).Get());
}

bool Playing() {
    return Eq(common::OrZero(Of(obj::ingame_sys, iv::editing)), 0);
}

// Deletes position `at` from every list of a family.
void DeleteAt(Scope& s, std::initializer_list<InstanceVar> family, const Value& at) {
    for (InstanceVar v : family)
        if (std::optional<Value> list = List(v)) s.Call(fn::ds_list_delete, {*list, at});
}

void LeaveRefineries(Scope& s) {
    std::optional<Value> xs = List(iv::refinery_x), ids = List(iv::refinery_id);
    if (!xs || !ids) return;
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {*xs})); ++i)
        if (Eq(s.Call(fn::ds_list_find_value, {*ids, i}), s.Self(bv::id).Get())) {
            DeleteAt(s, {iv::refinery_x, iv::refinery_y, iv::refinery_id, iv::refinery_side}, i);
            --i;  // the entry that moved into place i is examined next
        }
}

// Only the unit's first order line; later ones fade out by themselves.
void LeaveOrderLines(Scope& s) {
    std::optional<Value> xs = List(iv::dest_x), owners = List(iv::inst_line_list);
    if (!xs || !owners) return;
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {*xs})); ++i)
        if (Eq(s.Self(bv::id).Get(), s.Call(fn::ds_list_find_value, {*owners, i}))) {
            DeleteAt(s, {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::alpha_line, iv::dest_colour}, i);
            break;
        }
}

void LossLine(Scope& s) {
    if (!IsLocal(s) || !Eq(s.Self(iv::deathboom), 0) || !Playing()) return;
    const Value voice = common::OrZero(Of(obj::ingame_sys, iv::vo_type));
    if (Eq(s.Self(iv::str), 0)) units::VoiceLine(s, voice, kUnitLost);
    if (Eq(s.Self(iv::str), 1)) units::VoiceLine(s, voice, kStructureLost);
}

// One red minimap point per footprint cell, columns outer; a map without a bounds span has no
// minimap scale, and its points are left out.
void MarkMinimap(Scope& s) {
    if (!IsLocal(s) || !Eq(s.Self(iv::deathboom), 0) || !InstanceExists(s, obj::ingame_sys)) return;
    std::optional<Value> px = List(iv::poi_x), py = List(iv::poi_y), frames = List(iv::poi_frame), cols = List(iv::poi_col);
    if (!px || !py || !frames || !cols) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    for (const common::CellOffset& c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h))) {
        const Value cx = x - 32 * c.i, cy = y - 32 * c.j;
        const Value x1 = Of(obj::ingame_sys, iv::bound_x1).Get(), x2 = Of(obj::ingame_sys, iv::bound_x2).Get();
        const Value y1 = Of(obj::ingame_sys, iv::bound_y1).Get(), y2 = Of(obj::ingame_sys, iv::bound_y2).Get();
        if (Eq(x2 - x1, 0) || Eq(y2 - y1, 0)) continue;
        s.Call(fn::ds_list_add, {*px, (common::IsoX(cx, cy) - x1) / (x2 - x1) * 256});
        s.Call(fn::ds_list_add, {*py, (common::IsoY(cx, cy) - y1) / (y2 - y1) * 256});
        s.Call(fn::ds_list_add, {*frames, 0});
        s.Call(fn::ds_list_add, {*cols, kRed});
    }
}

void Put(Scope& s, InstanceVar v, double d) {
    s.Self(v) = Value(d);
}

// Each primary building the unit was passes to the building of the same kind and side with the
// smallest u_id, or to none.
void HandOnPrimaries(Scope& s) {
    Put(s, iv::cap_check, -1);
    std::optional<Value> primaries = common::Find(Of(obj::sidebar, iv::primaries));
    const bool haveLookup = !Eq(s.Self(iv::lookup).Get(), -1);
    for (int32_t i = 0; i <= 2; ++i) {
        Put(s, iv::cap_check, i);
        if (!primaries || !haveLookup) continue;
        const Value side = s.Self(iv::side);
        if (!Eq(s.Call(fn::ds_grid_get, {*primaries, i, side}), s.Self(iv::u_id).Get())) continue;
        s.Call(fn::ds_grid_set, {*primaries, i, side, 0});
        for (With with(s, obj::test_u); with.Next();) {
            if (!Ne(s.Self(bv::id).Get(), s.Other(bv::id).Get()) || !Eq(s.Self(iv::side).Get(), s.Other(iv::side).Get()))
                continue;
            static const InstanceVar kKinds[] = {iv::conyard, iv::barracks, iv::warfac};
            const int32_t kind = s.Other(iv::cap_check).Int();
            if (kind >= 0 && kind <= 2 && Eq(s.Self(kKinds[kind]), 1))
                s.Call(fn::ds_list_add, {s.Other(iv::lookup), s.Self(iv::u_id)});
        }
        const Value lookup = s.Self(iv::lookup);
        if (!s.Call(fn::ds_list_empty, {lookup}).Truth()) {
            s.Call(fn::ds_list_sort, {lookup, 1});
            s.Call(fn::ds_grid_set, {*primaries, i, side, s.Call(fn::ds_list_find_value, {lookup, 0})});
            s.Call(fn::ds_list_clear, {lookup});
        }
    }
    if (haveLookup) {
        s.Call(fn::ds_list_destroy, {s.Self(iv::lookup)});
        s.Self(iv::lookup) = -1;
    }
}

void CountForComputerPlayer(Scope& s) {
    if (!InstanceExists(s, obj::ai)) return;
    static const struct {
        InstanceVar flag, count;
    } kCounts[] = {{iv::conyard, iv::num_conyard},     {iv::barracks, iv::num_barracks},
                   {iv::warfac, iv::num_warfac},       {iv::refinery, iv::num_refinery},
                   {iv::harvester, iv::num_harvester}, {iv::isdefence, iv::num_str_defence}};
    for (With with(s, obj::ai); with.Next();) {
        if (!Eq(s.Self(iv::slot).Get(), s.Other(iv::side).Get())) continue;
        for (const auto& c : kCounts)
            if (Eq(s.Other(c.flag), 1)) s.Self(c.count) = common::OrZero(s.Self(c.count)) - 1;
        std::optional<Value> mine = common::Find(Of(s.self->id, iv::my_list));
        if (!mine) continue;
        const Value k = s.Call(fn::ds_list_find_index, {*mine, s.Other(bv::id)});
        if (!Eq(k, -1)) s.Call(fn::ds_list_delete, {*mine, k});
    }
}

void DeathVoice(Scope& s) {
    if (!Eq(s.Self(iv::deathboom), 0) || !Eq(s.Self(bv::visible).Get(), 1)) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    if (!Eq(s.Script(wql_Script_scr_boundary, {common::IsoX(x, y), common::IsoY(x, y), vx, vy, vx + 1920, vy + 1080}), 1))
        return;
    s.Self(iv::voice_type) = kDeathVoice;
    s.UserEvent(14);
}

}  // namespace

void Bookkeeping(Scope& s) {
    s.Line(9);
    LeaveRefineries(s);
    s.Line(10);
    LeaveOrderLines(s);
    s.Line(11);
    LossLine(s);
    s.Line(12);
    MarkMinimap(s);
    s.Line(13);
    HandOnPrimaries(s);
    s.Line(14);
    if (IsLocal(s))
        if (std::optional<Value> mine = List(iv::my_unit_list))
            s.Call(fn::ds_list_delete, {*mine, s.Call(fn::ds_list_find_index, {*mine, s.Self(bv::id)})});
    s.Line(15);
    if (Playing())
        if (std::optional<Value> losses = List(iv::loss_list)) {
            const Value side = s.Self(iv::side);
            s.Call(fn::ds_list_set_post, {*losses, side, s.Call(fn::ds_list_find_value, {*losses, side}) + 1});
        }
    s.Line(16);
    CountForComputerPlayer(s);
    s.Line(17);
    if (Eq(s.Self(iv::superweapon_enable), 1))
        if (std::optional<Value> list = List(iv::superweapon_list)) {
            const Value k = s.Call(fn::ds_list_find_index, {*list, s.Self(bv::id)});
            DeleteAt(s, {iv::superweapon_list, iv::superweapon_cameo, iv::superweapon_ico, iv::x_flash_alpha,
                         iv::superweapon_selected},
                     k);
        }
    s.Line(18);
    DeathVoice(s);
    s.Line(19);
    if (Gt(s.Self(iv::my_snd), 0)) s.Call(fn::audio_stop_sound, {s.Self(iv::my_snd)});
}

}  // namespace units::destroy
