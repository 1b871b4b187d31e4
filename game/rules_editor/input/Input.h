// The rules editor's input: the step event (tree wheel, double-press countdown, typing into a
// field, form wheel, pick-list hover), the left press, the right press that closes tabs and opens
// the tree menu, the left release that drops a held definition, and user event 1 (the tree menu).
//
// What a press on a form row does is one table keyed by the row's field code (FieldCodeOf): its
// class, the forms whose press handles it, a cycle's wrap and restart per form, a picker's count
// and a reference's kind.
//
//   const input::FieldCode* c = input::FieldCodeOf(31);   // the weapon form's arc type
//   c->wrap[ruled::kWeapon]                                // 3: 0, 1, 2, then 0 again
#pragma once

#include <cstdint>

#include "rules_editor/Ruled.h"

namespace input {

enum class FieldClass : uint8_t { Number, Switch, Text, CustomText, Picker, Reference, Cycle };

inline constexpr uint8_t kAllForms = 0x3f;
inline constexpr uint8_t FormBit(int32_t kind) {
    return static_cast<uint8_t>(1u << kind);
}

struct FieldCode {
    int32_t code;
    FieldClass cls;
    uint8_t forms;            // the kinds whose press (and, for references, release) handles it
    int8_t wrap[6];           // cycles: the value that restarts, per kind (0: not handled there)
    int8_t restart[6];        // cycles: what it restarts at
    wq::InstanceVar count;    // pickers: the variable holding the item count
    int32_t referenceKind;    // references: the kind of definition the row takes
    uint8_t hoverResetForms;  // pickers: kinds whose press makes the next hovered cell count as new
};

// The row of a field code, or null for a code no form acts on.
const FieldCode* FieldCodeOf(int32_t code);
// True when a press on a row of this code does something in the form of `kind`.
bool Handles(const FieldCode& code, int32_t kind);

// Screen regions, from view 0's top-left corner.
inline constexpr double kTreeLeft = 336, kTreeRight = 640, kTreeTop = 136, kTreeBottom = 998;
inline constexpr double kLineHeight = 24;
inline constexpr double kFormLeft = 904, kFormRight = 1200, kFormTop = 136, kRowHeight = 32;
inline constexpr int32_t kRowsShown = 27;
inline constexpr double kTabLeft = 328, kTabWidth = 128, kTabTop = 92, kTabBottom = 128;
inline constexpr double kPanelX = 1264, kPanelY = 304, kCell = 64;
inline constexpr int32_t kPanelColumns = 5;

// The pointer from view 0's corner.
double PointerX(wq::Scope& s);
double PointerY(wq::Scope& s);
// obj_console's visible is 0.
bool ConsoleClosed(wq::Scope& s);
// The editor's own visible is 1.
bool Shown(wq::Scope& s);
// The column of entry of the active tab when it names an open tab, else 0.
int32_t ActiveColumn(wq::Scope& s);

// Pick-list cell k's rectangle holds the view point (x, y) (every side strict).
bool InCell(int32_t k, double x, double y);
// Form row `row` (shown from rule_start_a) holds the view Y.
bool InRow(wq::Scope& s, int32_t row, double y);

// Ends every typing mode and closes the pick list; the typed text is dropped.
void EndEntry(wq::Scope& s);

// Closes open tab `tab`: its file written, its column of entry removed, the tab lists and the
// active tab brought up to date. False (the tab stays) when the file could not be written.
bool CloseTab(wq::Scope& s, int32_t tab);

}  // namespace input
