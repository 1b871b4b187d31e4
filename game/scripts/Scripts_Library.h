// Small helpers shared by the game's library scripts: the built-in predicates as C++ truths, and the
// argument checks that every library script makes through the `assert` script.
#pragma once

#include <functional>
#include <initializer_list>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace wq::lib {

// A built-in predicate of one value (is_array, is_real ...), greater than 0.5.
inline bool Holds(const Scope& s, Builtin predicate, const Value& v) {
    return s.Call(predicate, {v}).Truth();
}

// A truth as the script language holds it: the real 1 or 0.
inline Value Truth(bool b) {
    return Value(b ? 1 : 0);
}

// The library's check: `assert`(condition, message). A failed check shows its box and marks the
// game to end; the checking script runs on.
inline void Check(const Scope& s, bool condition, const Value& message) {
    s.Script(wql_Script_assert, {Truth(condition), message});
}

// ---- The argument checks ----
//
// A script's checks of its arguments, written as a table of rungs and run in order by
// CheckArguments. Each rung sets its line, tests its values (stopping at the first that fails) and
// hands assert the truth and its message, passed or not, as the scripts did:
//
//   CheckArguments(s, {
//       {2, Want::CountWithin, 1, 2, "array_init"},
//       {4, Want::Natural, {length}, "array_init(...): `length` must be natural number."},
//   });
//
// What each rung asks, and the calls that ask it (the scripts' own calls, so the trace shows them):
enum class Want {
    // The argument count within [low, high] (the script real_within). The message names the
    // script: string_text("<name>(...): Incorrect argument count. Expected: <low> or <high>, got ",
    // count, ".").
    CountWithin,
    // The same test and text without the full stop, joined with the built-in string:
    // "<name>(...): Incorrect argument count. Expected: <low> or <high>, got " + string(count).
    CountWithinJoined,
    // At least one argument (no call).
    SomeArguments,
    Array,             // is_array
    String,            // is_string
    Real,              // is_real
    Natural,           // the script real_is_natural
    NaturalAboveZero,  // the script real_is_natural, then greater than 0
    // is_array, then the built-in array_height_2d is 1.
    Array1D,
    // is_array, then the script array_height is 1.
    Array1DByScript,
    // The script array_height is 1 (the value is known to be an array).
    OneRowByScript,
    // is_real, then a whole number of at least 0 (tested here, no script).
    WholeFromZero,
    // is_real, then at least -1 and a whole number (tested here, no script).
    WholeFromMinusOne,
};

struct ArgCheck {
    // A test of values: each must be `want`.
    ArgCheck(int32_t line, Want want, std::initializer_list<std::reference_wrapper<const Value>> values,
             const char* message)
        : line(line), want(want), values(values), message(message) {}
    // A test of the argument count: `script` is the checking script's name.
    ArgCheck(int32_t line, Want want, int32_t low, int32_t high, const char* script)
        : line(line), want(want), message(script), low(low), high(high) {}

    int32_t line;  // the statement's line, set before the test
    Want want;
    std::initializer_list<std::reference_wrapper<const Value>> values;
    const char* message;        // the script's name for a count
    int32_t low = 0, high = 0;  // the counts allowed
};

// Runs the rungs in order; true when every one held. Write the rungs inside the call, as above: a
// rung holds its list of values only until the end of the statement that makes it.
bool CheckArguments(ScriptScope& s, std::initializer_list<ArgCheck> rungs);

}  // namespace wq::lib
