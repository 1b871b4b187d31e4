// test_u input: the double click that makes a selected conyard, barracks or war factory its side's
// primary building (message 800), and the keys that act on selected units: T selects every unit of
// the same kind, R and F ask the server to switch repairing or to sell (message 430), Delete
// removes the unit while the delete cheat is on. Every unit runs the event and decides for itself.
#include <cmath>

#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Packet.h"
#include "units/Unit_Calls.h"

using namespace wq;

namespace {

constexpr int32_t kPrimaryBuilding = 800, kAbility = 430;

// A value a u32 field can carry as it is: a whole number from 0 to 2^32 - 1.
bool U32Field(const Value& v) {
    if (v.Kind() != ValueKind::Real && v.Kind() != ValueKind::Int32 && v.Kind() != ValueKind::Int64) return false;
    const double d = v.Real();
    return std::isfinite(d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d);
}

// The console is shown: the letter keys belong to it.
bool ConsoleShown() {
    return !Eq(common::OrZero(Of(obj::obj_console, bv::visible)), 0);
}

// Message 800 with the first building kind the unit is (1 conyard, 2 barracks, 3 war factory).
void SendPrimary(Scope& s) {
    int32_t kind = 0;
    if (Eq(s.Self(iv::conyard), 1))
        kind = 1;
    else if (Eq(s.Self(iv::barracks), 1))
        kind = 2;
    else if (Eq(s.Self(iv::warfac), 1))
        kind = 3;
    if (kind == 0) return;
    const Value side = Global(gv::iam), unit = s.Self(iv::u_id);
    if (!U32Field(side) || !U32Field(unit)) return;
    common::SendU32Packet(s, {1, kPrimaryBuilding, side, kind, unit});
}

// R and F: the announcer line, then the request, for a selected unit of the local side that may.
void AskForAbility(Scope& s, InstanceVar allowed, int32_t line, int32_t ability) {
    s.Line(1);
    if (!Eq(s.Self(iv::selected), 1) || ConsoleShown() || !Eq(s.Self(allowed), 1) ||
        !Eq(s.Self(iv::side), Global(gv::iam)))
        return;
    s.Line(3);
    units::VoiceLine(s, common::OrZero(Of(obj::ingame_sys, iv::vo_type)), line);
    s.Line(4);
    common::SendU32Packet(s, {1, kAbility, Global(gv::iam), s.Self(iv::u_id), ability});
}

}  // namespace

// The global left-button release: a second release within the window over a footprint cell of the
// one selected unit.
WQ_EVENT(wql_Object_test_u_Mouse_56) {
    s.Line(1);
    s.Self(iv::test_select_uid) = 1;
    bool found = false;
    s.Line(2);
    if (Gt(s.Self(iv::click_prime_cooldown), 0) && Eq(s.Self(iv::selected), 1)) {
        // Both bounds are read again at every test, as the loop is written.
        for (int32_t i = 0; !found && Lt(Value(i), s.Self(iv::c_w) - 1); ++i)
            for (int32_t j = 0; !found && Lt(Value(j), s.Self(iv::c_h) - 1); ++j) {
                s.Line(5);
                const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
                const Value px = common::GridIsoX(mx, my);
                const Value py = common::GridIsoY(mx, my) - common::OrZero(Of(obj::ingame_sys, iv::game_height_offset));
                const Value d = s.Call(fn::point_distance, {s.Self(bv::x) - 32 * i, s.Self(bv::y) - 32 * j, px, py});
                if (!Lt(d, 64)) continue;
                found = true;
                s.Line(8);
                const int32_t me = s.Self(bv::id).Int();
                for (With with(s, obj::test_u); with.Next();)
                    if (s.Self(bv::id).Int() != me && Eq(s.Self(iv::selected), 1)) s.Other(iv::test_select_uid) = 0;
                s.Line(12);
                if (Eq(s.Self(iv::test_select_uid), 1)) SendPrimary(s);
            }
    }
    s.Line(20);
    s.Self(iv::click_prime_cooldown) = 20;
}

// Delete: the unit goes at once while the delete cheat is on; nothing is sent.
WQ_EVENT(wql_Object_test_u_KeyPress_46) {
    s.Line(1);
    if (Eq(s.Self(iv::selected), 1) && Eq(common::OrZero(Of(obj::ingame_sys, iv::cheat_del)), 1))
        s.Call(fn::instance_destroy);
}

// F: sell.
WQ_EVENT(wql_Object_test_u_KeyPress_70) {
    AskForAbility(s, iv::stealable, 27, 1);
}

// R: switch repairing.
WQ_EVENT(wql_Object_test_u_KeyPress_82) {
    AskForAbility(s, iv::repairable, 25, 0);
}

// T: every unit of this kind of the local side is selected and asked for its select voice.
WQ_EVENT(wql_Object_test_u_KeyPress_84) {
    s.Line(1);
    if (!Eq(s.Self(iv::selected), 1) || ConsoleShown()) return;
    s.Line(2);
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::c_c_id), s.Other(iv::c_c_id)) || !Eq(s.Self(iv::side), Global(gv::iam))) continue;
        s.Line(4);
        s.Self(iv::selected) = 1;
        s.Self(iv::voice_type) = 0;
        s.UserEvent(14);
    }
}
