// unit_ed_prop: the property panel of a placed unit, waypoint, trigger, light or soundscape, and
// the two picker buttons (event_ed_s, action_ed_s) that add condition and action rows to a trigger.
// The panel edits the object in `child` in place, except a light, whose values it holds until
// Accept. Its events are spread over four files: lifecycle and the row operations
// (PropEdit_Panel.cpp), mouse and keys (PropEdit_Input.cpp), drawing (PropEdit_Draw.cpp) and the
// pickers (PropEdit_Pickers.cpp); this header is what they share.
//
// Every position is an offset from view 0's corner, read afresh at every use; hit boxes are open
// (a point on an edge is outside) unless said otherwise.
#pragma once

#include <cstdint>

#include "editor/Editor_Kit.h"
#include "propedit/PropEdit_Catalogue.h"

namespace propedit {

// win_type: the form the panel shows.
enum Kind : int32_t { kUnit = 0, kWaypoint = 1, kTrigger = 2, kLight = 3, kSoundscape = 5 };

// The rows a trigger's table holds per list: the trigger makes its parameter tables 128 x 128.
inline constexpr int32_t kTableSize = 128;
// Values kept per row: a condition's NOT flag and nine parameters, or ten action parameters.
inline constexpr int32_t kRowValues = 10;
inline constexpr int32_t kVisibleRows = 18;

// One of the trigger's two lists with the panel's variables for it. A condition keeps its NOT
// flag in element [0, k] and parameter p in [p + 1, k]; an action keeps parameter p in [p, k].
struct Column {
    wq::InstanceVar types;      // the trigger's list of row types
    wq::InstanceVar table;      // the trigger's two-index parameter array
    wq::InstanceVar select;     // the panel's selected row, -1 none
    wq::InstanceVar subSelect;  // the panel's selected parameter, -1 none
    wq::InstanceVar display;    // the selected row's type
    wq::InstanceVar labels;     // the panel's list of the selected row's labels
    wq::InstanceVar subInput;   // 1 while a parameter is typed
    wq::InstanceVar start;      // the first visible row
    int32_t firstParameter;     // 1 for conditions, 0 for actions
    bool action;
    const RowType* TypeOf(const wq::Value& type) const {
        return action ? ActionType(type) : ConditionType(type);
    }
};
extern const Column kConditions;
extern const Column kActions;

// The panel's horizontal offset of a column: 0 for conditions, xspace for actions.
double ColumnOffset(wq::Scope& s, const Column& c);

// A number of self equal to k within the epsilon.
inline bool Is(wq::Scope& s, wq::InstanceVar var, double k) {
    return wq::Eq(s.Self(var).Real(), k);
}
// obj_console.visible is 0.
bool ConsoleHidden(wq::Scope& s);
// The pointer in the open box (left, top)-(right, bottom) of view 0.
inline bool Over(wq::Scope& s, double left, double top, double right, double bottom) {
    return editor::PointerIn(s, {left, top, right, bottom}, editor::Edges::Strict);
}

// ---- The edited trigger's lists, through child ----
wq::Value Child(wq::Scope& s);
int32_t RowCount(wq::Scope& s, const Column& c);
wq::Value TypeAt(wq::Scope& s, const Column& c, const wq::Value& position);
// The selected row when it is one of the rows (0 .. count - 1), else -1.
int32_t SelectedRow(wq::Scope& s, const Column& c);
// The labels of `type` into the column's label list: cleared, then the type's labels in order
// (none for a type outside the catalogue).
void LoadLabels(wq::Scope& s, const Column& c, const wq::Value& type);
// Selects the trigger's last row with parameter 0 and loads its labels (a picker's new row).
void SelectLastRow(wq::Scope& s, const Column& c);

// Closes the panel: the editor takes input again one step later.
void Close(wq::Scope& s);

}  // namespace propedit
