// The direct entries of the runtime (Files/Function/Function_Direct.h) as compiled code calls them:
// native numbers in, native numbers out, no table, no argument checks. Min, Max and Choose take
// their values in a braced list, as Scope::Call does, and answer a fresh Value:
//
//   double dir = wq::PointDirection(s.Self(bv::x).Real(), s.Self(bv::y).Real(), tx, ty);
//   s.Self(bv::x) += wq::LengthDirX(4, dir);
//   wq::Value pick = wq::Choose({"north", "south", s.Self(iv::heading)});
//
// Each answers exactly what the built-in of the same name answers through the table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Files/Function/Function_Direct.h"
#include "kit/Kit_Scope.h"
#include "kit/Kit_Value.h"

namespace wq {

inline double Random(double x) {
    return random_direct(x);
}
inline int64_t IRandomRange(int32_t a, int32_t b) {
    return irandom_range_direct(a, b);
}
inline double Abs(double x) {
    return abs_direct(x);
}
// Directions and lengths take floats, as the runtime's routines compute in floats.
inline double PointDirection(double x1, double y1, double x2, double y2) {
    return point_direction_direct(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                  static_cast<float>(y2));
}
inline double LengthDirX(double length, double direction) {
    return lengthdir_x_direct(static_cast<float>(length), static_cast<float>(direction));
}
inline double LengthDirY(double length, double direction) {
    return lengthdir_y_direct(static_cast<float>(length), static_cast<float>(direction));
}

// Interaction and the action library.
inline bool KeyboardCheckDirect(int32_t key) {
    return keyboard_check_direct_direct(key) != 0;
}
inline void ActionSetRelative(bool relative) {
    action_set_relative_direct(relative);
}
inline void ActionSetAlarm(CInstance* self, int32_t steps, int32_t alarm) {
    action_set_alarm_direct(self, steps, alarm);
}
inline void ActionKillObject(CInstance* self) {
    action_kill_object_direct(self);
}
inline void ActionNextRoom() {
    action_next_room_direct();
}

namespace direct {
using ListEntry = ScriptValue* (*)(ScriptValue* result, int32_t count, ScriptValue** values);
inline Value OverList(ListEntry entry, std::initializer_list<CallArg> args) {
    constexpr size_t kInline = 16;
    ScriptValue* inlineValues[kInline];
    std::vector<ScriptValue*> many;
    ScriptValue** values = inlineValues;
    if (args.size() > kInline) {
        many.resize(args.size());
        values = many.data();
    }
    int32_t count = 0;
    for (const CallArg& a : args)
        values[count++] = a.Raw();
    Value result;
    entry(result.Raw(), count, values);
    return result;
}
}  // namespace direct

// The value with the smallest (largest) number, the first on ties, kind and all; the real 0 for
// none.
inline Value Min(std::initializer_list<CallArg> args) {
    return direct::OverList(min_direct, args);
}
inline Value Max(std::initializer_list<CallArg> args) {
    return direct::OverList(max_direct, args);
}
// One of the values at random (one draw); the real 0 for none.
inline Value Choose(std::initializer_list<CallArg> args) {
    return direct::OverList(choose_direct, args);
}

}  // namespace wq
