#include "triggers/Trigger_Common.h"

#include <cmath>

#include "common/Common_Grid.h"

using namespace wq;

namespace triggers {

int32_t Whole(const Value& v) {
    const double d = std::trunc(v.Real());
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

Value Parameter(Scope& s, InstanceVar table, int32_t p, int32_t r) {
    const Value array = s.Self(table);
    if (p < 0 || r < 0 || !array.Is(ValueKind::Array)) return 0;
    if (s.Call(fn::array_height_2d, {array}).Real() <= p) return 0;
    if (s.Call(fn::array_length_2d, {array, p}).Real() <= r) return 0;
    return array.At(p, r);
}

bool OfCategory(Scope& s, int32_t type) {
    switch (type) {
        case 1:
        case 2:
            return Eq(s.Self(iv::str), 1);
        case 3:
            return Eq(s.Self(iv::str), 0) && Eq(s.Self(iv::vehicle), 0);
        case 4:
            return Eq(s.Self(iv::str), 0) && Eq(s.Self(iv::vehicle), 1);
        default:
            return false;
    }
}

std::optional<Value> ControllerData(InstanceVar v) {
    return common::Find(Of(obj::ingame_sys, v));
}

bool Debugging() {
    return Eq(common::OrZero(Of(obj::obj_console, iv::print_debug)), 1);
}

void DebugLine(Scope& s, const Value& text) {
    s.Script(wql_Script_console_print, {32768, text});
}

}  // namespace triggers
