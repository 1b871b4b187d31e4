// What the trigger's events and its condition and action scripts share: whole numbers from row
// values, a row parameter read that never leaves the table, and the tests on side numbers.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace triggers {

// The value as a number truncated toward zero; 0 for NaN, and clamped to the int32 range so that
// a huge number from a map stays a huge number.
int32_t Whole(const wq::Value& v);

// Parameter p of row r of a parameter table (table_x_event, table_x_action): element [p, r], or 0
// when the table never held it.
wq::Value Parameter(wq::Scope& s, wq::InstanceVar table, int32_t p, int32_t r);

// A side number, a computer player or a property within the match's tables.
inline bool SideInRange(int32_t side) {
    return side >= 0 && side <= 8;
}

// The unit (self) is of category code `type`: 1 and 2 structures, 3 infantry, 4 vehicles; other
// codes match no unit.
bool OfCategory(wq::Scope& s, int32_t type);

// The controller's grid (or list) held by `v`, or nothing when there is no controller.
std::optional<wq::Value> ControllerData(wq::InstanceVar v);

// The debug printing of the console is on (print_debug equals 1; 0 without a console).
bool Debugging();

// console_print in green.
void DebugLine(wq::Scope& s, const wq::Value& text);

}  // namespace triggers
