// Small helpers shared by the game's library scripts: the built-in predicates as C++ truths, and the
// argument check that every library script makes through the `assert` script.
#pragma once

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

// The library's argument check: `assert`(condition, message). A failed check shows its box and
// marks the game to end; the checking script runs on.
inline void Check(const Scope& s, bool condition, const Value& message) {
    s.Script(wql_Script_assert, {Truth(condition), message});
}

}  // namespace wq::lib
