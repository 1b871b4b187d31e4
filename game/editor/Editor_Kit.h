// The map editor's kit: what every event of editor_ui, its palettes and its placed objects share.
//
//   if (editor::InputGuard(s)) ...                          // the editor input guard, in order
//   if (editor::Passes(s, editor::kInputGuardUnlocked)) ...  // ... and lock 0
//   using K = editor::CheckKind;                            // a dialog's own guard:
//   if (editor::Passes(s, {{K::RulesExist}, {K::ConsoleHidden}, {K::DialogOpen, iv::saverule},
//                          {K::NoEscMenu}, {K::RulesHidden}})) ...
//   if (editor::PointerIn(s, {320, 888, 1600, 1016}, editor::Edges::Strict)) ...  // view 0
//   s.Self(iv::view_setting).Set(k, editor::Toggled(s.Self(iv::view_setting).At(k)));
//   editor::CellIndex c = editor::CellAt(s, x, y);          // column and row of a room point
//   wq::Value h = editor::CellLevel(s, x, y);               // its height level (ds_cords)
//   editor::Send(s, 102, {Global(gv::iam), mx, my});        // 1, 102, then the fields, as u32
//
// Guards read the editor's own variables (the dialog flags, lock) on self when self is the editor,
// else on the first editor_ui instance (0 without one); every test is the game's comparison with
// its epsilon, so a flag of 1e-11 counts as 0 and one of 1e-9 or -1 does not.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace editor {

// ---- Guards ----

// One test of a guard. The dialog flags and lock are the editor's; the rest are other objects'.
enum class CheckKind : uint8_t {
    NoEscMenu,        // no esc_menu instance exists
    RulesHidden,      // obj_ruled.visible is 0 (0 without an instance)
    NoPropertyPanel,  // no unit_ed_prop instance exists
    DialogsClosed,    // saveas, open, saverule, openrule, open_mapprop all 0, in that order
    ConsoleHidden,    // obj_console.visible is 0
    Unlocked,         // the editor's lock is 0
    EditorExists,     // an editor_ui instance exists
    RulesExist,       // an obj_ruled instance exists
    DialogOpen,       // the editor's flag `flag` is 1
};
struct Check {
    CheckKind kind;
    wq::InstanceVar flag{nullptr};  // DialogOpen only
};

// The editor input guard: no Escape menu, rules editor, property panel, dialog or console open.
inline constexpr Check kInputGuard[] = {{CheckKind::NoEscMenu},
                                        {CheckKind::RulesHidden},
                                        {CheckKind::NoPropertyPanel},
                                        {CheckKind::DialogsClosed},
                                        {CheckKind::ConsoleHidden}};
// The same, and the input lock released.
inline constexpr Check kInputGuardUnlocked[] = {{CheckKind::NoEscMenu},       {CheckKind::RulesHidden},
                                                {CheckKind::NoPropertyPanel}, {CheckKind::DialogsClosed},
                                                {CheckKind::ConsoleHidden},   {CheckKind::Unlocked}};
// The guard without the dialog flags (typing into an open dialog's fields).
inline constexpr Check kReducedGuard[] = {{CheckKind::NoEscMenu},
                                          {CheckKind::RulesHidden},
                                          {CheckKind::NoPropertyPanel},
                                          {CheckKind::ConsoleHidden}};

// True when every check holds, tested in the order given; the first that fails ends the test and
// the later ones are not read. With firstLine above 0 the trace line is firstLine + k while check
// k runs (a guard spread over the lines of the source that it stands for).
bool Passes(wq::Scope& s, std::span<const Check> checks, int32_t firstLine = 0);
inline bool Passes(wq::Scope& s, std::initializer_list<Check> checks, int32_t firstLine = 0) {
    return Passes(s, std::span<const Check>(checks.begin(), checks.size()), firstLine);
}
inline bool InputGuard(wq::Scope& s, int32_t firstLine = 0) {
    return Passes(s, kInputGuard, firstLine);
}

// The editor's variable: self's when self is an editor_ui instance, else the first editor's (0
// when there is none).
wq::Value EditorVar(wq::Scope& s, wq::InstanceVar var);
bool SelfIsEditor(const wq::Scope& s);

// ---- The pointer against rectangles of a view ----

// Strict: a point on an edge is outside. Inclusive: a point on an edge is inside.
enum class Edges : uint8_t { Strict, Inclusive };
// A rectangle in pixels from the view's top-left corner.
struct ViewRect {
    double left, top, right, bottom;
};

// The room point (x, y) against the rectangle placed at view `view`'s origin (view_xview,
// view_yview read afresh), compared as x > vx + left, x < vx + right, y > vy + top, y < vy + bottom
// (>= and <= when inclusive), in that order, under the game's epsilon.
bool PointIn(wq::Scope& s, double x, double y, const ViewRect& rect, Edges edges, int32_t view = 0);
// The same for the pointer (mouse_x, mouse_y).
bool PointerIn(wq::Scope& s, const ViewRect& rect, Edges edges, int32_t view = 0);
// The pointer in the view's pixels: mouse_x - view_xview, mouse_y - view_yview.
double PointerViewX(wq::Scope& s, int32_t view = 0);
double PointerViewY(wq::Scope& s, int32_t view = 0);

// ---- The 0.5 toggle ----

// The logical negation of an on/off value: 1 when it is 0.5 or less (NaN included), else 0.
wq::Value Toggled(const wq::Value& v);

// ---- Map cells of room points ----

// A cell of the 380 x 380 map grids: column (first index) and row (second index).
struct CellIndex {
    int32_t column, row;
    bool operator==(const CellIndex&) const = default;
};
// The cell under the room point: grid_iso_x / 32 and grid_iso_y / 32, each truncated toward zero
// (cell -1 becomes 0, -2 becomes -1, as the grid reads take it).
CellIndex CellAt(wq::Scope& s, const wq::Value& x, const wq::Value& y);
// The height level of the cell under the room point (ds_cords): 0 for ground; the value of cell
// [0, 0] off the grid; the real 0 when the controller's grid is not a live grid.
wq::Value CellLevel(wq::Scope& s, const wq::Value& x, const wq::Value& y);
// The room point at the centre of cell (column, row) on the ground.
inline double CellCentreX(int32_t column, int32_t row) {
    return 5888.0 + 32.0 * (column - row);
}
inline double CellCentreY(int32_t column, int32_t row) {
    return 16.0 * (column + row) - 1952.0;
}

// ---- The editor's clipboard grids ----

// The terrain clipboard (p_ grids) and its flip scratch (t_ grids), 21 grids of 128 x 128 cells
// each, in the order the editor makes and frees them: left_grid_0 to 8, top_grid_0 to 8,
// back_grid_0, height_grid_0, do_grid_0.
inline constexpr int32_t kClipboardCells = 128;
inline constexpr int32_t kClipboardFamily = 21;
extern const wq::InstanceVar kClipboardGrids[kClipboardFamily];
extern const wq::InstanceVar kScratchGrids[kClipboardFamily];

// ---- Messages of the editor ----

// One editor message through every client_main: seek its buffer to 0, write 1 (a client), the id
// and each field as u32, and send buffer_tell bytes over its socket. Nothing without a client; the
// send's result is not looked at.
void Send(wq::Scope& s, int32_t id, std::initializer_list<wq::Value> fields);

// The same for a message whose length is known only when it is sent (a pasted trigger's rows).
void SendFields(wq::Scope& s, int32_t id, std::span<const wq::Value> fields);

}  // namespace editor
