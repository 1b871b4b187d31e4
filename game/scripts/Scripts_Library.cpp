#include "scripts/Scripts_Library.h"

#include <cmath>
#include <string>

namespace wq::lib {

namespace {
bool Whole(double d) {
    return Eq(std::fmod(d, 1.0), 0.0);
}

bool Is(ScriptScope& s, Want want, const Value& v) {
    switch (want) {
        case Want::Array:
            return Holds(s, fn::is_array, v);
        case Want::String:
            return Holds(s, fn::is_string, v);
        case Want::Real:
            return Holds(s, fn::is_real, v);
        case Want::Natural:
            return s.Script(wql_Script_real_is_natural, {v}).Truth();
        case Want::NaturalAboveZero:
            return s.Script(wql_Script_real_is_natural, {v}).Truth() && Gt(v, 0);
        case Want::Array1D:
            return Holds(s, fn::is_array, v) && Eq(s.Call(fn::array_height_2d, {v}), 1);
        case Want::Array1DByScript:
            return Holds(s, fn::is_array, v) && Eq(s.Script(wql_Script_array_height, {v}), 1);
        case Want::OneRowByScript:
            return Eq(s.Script(wql_Script_array_height, {v}), 1);
        case Want::WholeFromZero:
            return Holds(s, fn::is_real, v) && Whole(v.Real()) && Ge(v.Real(), 0.0);
        case Want::WholeFromMinusOne:
            return Holds(s, fn::is_real, v) && Ge(v, -1) && Whole(v.Real());
        default:
            return false;  // the count rungs test no value
    }
}

std::string CountText(const ArgCheck& rung) {
    return std::string(rung.message) +
           "(...): Incorrect argument count. Expected: " + std::to_string(rung.low) + " or " +
           std::to_string(rung.high) + ", got ";
}

// The message first, then the test: assert's arguments are worked out last to first, as the
// library's compiled calls did.
bool RunRung(ScriptScope& s, const ArgCheck& rung) {
    s.Line(rung.line);
    Value message;
    bool held = true;
    switch (rung.want) {
        case Want::CountWithin:
            message = s.Script(wql_Script_string_text, {CountText(rung).c_str(), s.ArgCount(), "."});
            held = s.Script(wql_Script_real_within, {s.ArgCount(), rung.low, rung.high}).Truth();
            break;
        case Want::CountWithinJoined:
            message = Value(CountText(rung).c_str()) + s.Call(fn::string, {s.ArgCount()});
            held = s.Script(wql_Script_real_within, {s.ArgCount(), rung.low, rung.high}).Truth();
            break;
        case Want::SomeArguments:
            message = rung.message;
            held = s.ArgCount() > 0;
            break;
        default:
            message = rung.message;
            for (const Value& v : rung.values) {
                held = Is(s, rung.want, v);
                if (!held) break;
            }
            break;
    }
    Check(s, held, message);
    return held;
}
}  // namespace

bool CheckArguments(ScriptScope& s, std::initializer_list<ArgCheck> rungs) {
    bool all = true;
    for (const ArgCheck& rung : rungs)
        all = RunRung(s, rung) && all;
    return all;
}

}  // namespace wq::lib
