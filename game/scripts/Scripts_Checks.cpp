// The library's general scripts: assert, log, type_of and noop, the number checks that the argument
// checks use, and the text composition of messages (string_text, string_join).
#include <cmath>

#include "scripts/Scripts_Library.h"

using namespace wq;
using wq::lib::CheckArguments;
using wq::lib::Holds;
using wq::lib::Truth;
using wq::lib::Want;

// A failed assertion shows its box and marks the game to end; the caller goes on.
WQ_SCRIPT(wql_Script_assert) {
    s.Line(2);
    if (s.ArgCount() < 1 || s.ArgCount() > 2) {
        s.Line(3);
        s.Call(fn::show_message, {"ASSERTION ERROR: Wrong assertion argument count."});
        s.Line(4);
        s.Call(fn::game_end);
        return;
    }
    s.Line(7);
    if (Ne(s.Arg(0).Real(), 0.0)) return;
    s.Line(9);
    if (s.ArgCount() == 1) {
        s.Line(10);
        s.Call(fn::show_message, {"Assertion failed!"});
    } else {
        s.Line(12);
        Value text = "ASSERTION ERROR: ";
        Value message = s.Arg(1);
        if (Holds(s, fn::is_string, message)) text = text + message;
        s.Call(fn::show_message, {text});
    }
    s.Line(14);
    s.Call(fn::game_end);
}

WQ_SCRIPT(wql_Script_log) {
    s.Line(2);
    Value line = 0;
    for (int i = 0; i < s.ArgCount(); ++i)
        line.Set(i, s.Arg(i));
    s.Line(4);
    s.Call(fn::show_debug_message, {s.Script(wql_Script_string_text, {line})});
}

WQ_SCRIPT(wql_Script_type_of) {
    struct KindName {
        Builtin predicate;
        const char* name;
    };
    static const KindName kKinds[] = {
        {fn::is_array, "array"}, {fn::is_bool, "bool"},     {fn::is_int32, "int32"},
        {fn::is_int64, "int64"}, {fn::is_matrix, "matrix"}, {fn::is_ptr, "ptr"},
        {fn::is_real, "real"},   {fn::is_string, "string"}, {fn::is_undefined, "undefined"},
        {fn::is_vec3, "vec3"},   {fn::is_vec4, "vec4"},
    };
    s.Line(2);
    Value value = s.Arg(0);
    for (const KindName& k : kKinds)
        if (Holds(s, k.predicate, value)) return s.Return(k.name);
    s.Line(3);
    return s.Return("unknown");
}

// No statements and no frame of its own.
void wql_Script_noop(CInstance*, CInstance*, ScriptValue*, int, ScriptValue**) {}
static const EntryRegistration wql_Script_noop_registration{"wql_Script_noop", wql_Script_noop};

// ---- Number checks ----

namespace {
// The check both range scripts share; its message names neither.
void CheckRangeArguments(ScriptScope& s, const Value& number, const Value& minimum, const Value& maximum) {
    CheckArguments(
        s,
        {{4, Want::Real, {number, minimum, maximum}, "`number`, `minimum`, and `maximum` must be numbers."}});
}
}  // namespace

WQ_SCRIPT(wql_Script_real_within) {
    s.Line(2);
    Value number = s.Arg(0), minimum = s.Arg(1), maximum = s.Arg(2);
    CheckRangeArguments(s, number, minimum, maximum);
    s.Line(5);
    return s.Return(Truth(Le(minimum, number) && Le(number, maximum)));
}

WQ_SCRIPT(wql_Script_real_within_exlusive) {
    s.Line(2);
    Value number = s.Arg(0), minimum = s.Arg(1), maximum = s.Arg(2);
    CheckRangeArguments(s, number, minimum, maximum);
    s.Line(5);
    return s.Return(Truth(Lt(minimum, number) && Lt(number, maximum)));
}

WQ_SCRIPT(wql_Script_real_is_integer) {
    Value number = s.Arg(0);
    CheckArguments(s, {{2, Want::Real, {number}, "real_is_integer(...): `number` must be number."}});
    s.Line(3);
    return s.Return(Truth(Eq(std::fmod(number.Real(), 1.0), 0.0)));
}

WQ_SCRIPT(wql_Script_real_is_natural) {
    Value number = s.Arg(0);
    CheckArguments(s, {{2, Want::Real, {number}, "real_is_natural(...): `number` must be number."}});
    s.Line(3);
    bool integer = s.Script(wql_Script_real_is_integer, {number}).Truth();
    return s.Return(Truth(integer && Ge(number.Real(), 0.0)));
}

// ---- Text composition ----

WQ_SCRIPT(wql_Script_string_text) {
    s.Line(2);
    Value text = "";
    for (int i = 0; i < s.ArgCount(); ++i) {
        s.Line(4);
        Value part = s.Arg(i);
        if (Holds(s, fn::is_string, part)) {
            s.Line(5);
            text = text + part;
        } else if (Holds(s, fn::is_array, part) && Eq(s.Call(fn::array_height_2d, {part}), 1)) {
            s.Line(7);
            text = text + "[" + s.Script(wql_Script_string_join, {part, ", "}) + "]";
        } else {
            s.Line(9);
            text = text + s.Call(fn::string, {part});
        }
    }
    s.Line(11);
    return s.Return(text);
}

WQ_SCRIPT(wql_Script_string_join) {
    s.Line(2);
    Value array = s.Arg(0), joiner = s.Arg(1);
    CheckArguments(s, {{4, Want::Array1D, {array}, "string_join(...): `array` must be 1D array."}});
    bool textJoiner =
        CheckArguments(s, {{5, Want::String, {joiner}, "string_join(...): `joiner` must be string."}});
    // A joiner that is no string joins as its text form.
    if (!textJoiner) joiner = s.Call(fn::string, {joiner});
    s.Line(6);
    Value text = "";
    int32_t n = s.Call(fn::array_length_1d, {array}).Int();
    for (int32_t i = 0; i < n; ++i) {
        s.Line(8);
        text = text + s.Call(fn::string, {s.Call(fn::array_get, {array, i})});
        if (i != n - 1) text = text + joiner;
    }
    s.Line(10);
    return s.Return(text);
}
