// The selection rectangle of the map editor: the right press that opens its context menu or drops
// it, the release that orders its corners, the drag that moves its second corner, and block 10 of
// the left press: the paste press, the menu's commands (copy, cut, the two flips, delete) and the
// start of a new selection. None of it is sent: the stamp (user event 5) writes this editor's map.
#include <cmath>

#include "Files/DataStructures/DS_Grid.h"
#include "common/Common_Grid.h"
#include "common/Common_Levels.h"
#include "editor/Editor_Kit.h"
#include "editor/input/Input.h"

using namespace wq;

namespace input {

namespace {

constexpr int32_t kStamp = 5;
constexpr double kMenuBar = 32;  // a press or drag at view y 32 or above is on the menu bar
constexpr int32_t kModeCopy = 0, kModeCut = 1, kModeFlipH = 2, kModeFlipV = 3, kModeDelete = 4;

// Palette entries and placed objects whose selection stops the drag (soundscapes do not).
constexpr int32_t kDragBlockers[] = {obj::unit_ed_placehold,
                                     obj::waypoint,
                                     obj::trigger,
                                     obj::light,
                                     obj::resource,
                                     obj::debris,
                                     obj::tile_s,
                                     obj::unit_s,
                                     obj::waypoint_s,
                                     obj::trigger_s,
                                     obj::light_s,
                                     obj::resource_s,
                                     obj::deb_s,
                                     obj::eraser_s};

constexpr InstanceVar kCorners[] = {iv::select_tool_x1, iv::select_tool_x2, iv::select_tool_y1,
                                    iv::select_tool_y2};

// grid_iso_x / grid_iso_y of a room point: 32 n + 16 for the cell numbers n.
struct Grid {
    Value x, y;
};
Grid GridOf(Scope& s, const Value& x, const Value& y) {
    return {s.Script(wql_Script_grid_iso_x, {x, y}), s.Script(wql_Script_grid_iso_y, {x, y})};
}

double Var(Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}

bool CornersSet(Scope& s) {
    return Ne(Var(s, iv::select_tool_x1), 0) && Ne(Var(s, iv::select_tool_y1), 0) &&
           Ne(Var(s, iv::select_tool_x2), 0) && Ne(Var(s, iv::select_tool_y2), 0);
}

void ClearCorners(Scope& s) {
    for (InstanceVar v : kCorners)
        s.Self(v) = 0;
}

// The spans of the rectangle in cells: column and row number of the second corner less those of
// the first.
struct Spans {
    Value first_column, first_row, columns, rows;
};
Spans SpansOf(Scope& s) {
    const Grid a = GridOf(s, s.Self(iv::select_tool_x1), s.Self(iv::select_tool_y1));
    const Grid b = GridOf(s, s.Self(iv::select_tool_x2), s.Self(iv::select_tool_y2));
    const Value c1 = a.x / 32, r1 = a.y / 32;
    return {c1, r1, b.x / 32 - c1, b.y / 32 - r1};
}

int32_t Whole(double v) {
    return static_cast<int32_t>(std::trunc(v));
}

int32_t Handle(Scope& s, InstanceVar grid) {
    return s.Self(grid).Int();
}

// The flips: every cell (cx, cy) of the copied block to its mirrored place in the scratch grids,
// the scratch over the clipboard (cells outside the block become 0), the scratch cleared.
void Mirror(Scope& s, bool columns) {
    const Spans spans = SpansOf(s);
    const double w = spans.columns.Real(), h = spans.rows.Real();
    for (double cx = 0; Le(cx, w); cx += 1)
        for (double cy = 0; Le(cy, h); cy += 1) {
            const int32_t tx = Whole(columns ? w - cx : cx), ty = Whole(columns ? cy : h - cy);
            for (int32_t g = 0; g < editor::kClipboardFamily; ++g)
                GridSet(Handle(s, editor::kScratchGrids[g]), tx, ty,
                        GridGet(Handle(s, editor::kClipboardGrids[g]), Whole(cx), Whole(cy)));
        }
    for (int32_t g = 0; g < editor::kClipboardFamily; ++g)
        s.Call(fn::ds_grid_copy, {s.Self(editor::kClipboardGrids[g]), s.Self(editor::kScratchGrids[g])});
    for (int32_t g = 0; g < editor::kClipboardFamily; ++g)
        s.Call(fn::ds_grid_clear, {s.Self(editor::kScratchGrids[g]), 0});
}

// Flip horizontal, Flip Vertical and Delete, on the press that chose them: the clipboard reworked,
// stamped back over the selection, and the selection dropped.
void Transform(Scope& s) {
    const int32_t mode = s.Self(iv::select_mode).Int();
    if (mode == kModeFlipH || mode == kModeFlipV)
        Mirror(s, mode == kModeFlipH);
    else if (mode == kModeDelete)
        ClearClipboard(s);
    else
        return;
    s.UserEvent(kStamp);
    s.Self(iv::select_mode) = -1;
    ClearCorners(s);
}

// In "Copy" or "Cut" paste mode a press stamps the clipboard at the cursor; a cut then empties its
// source and ends paste mode.
void PastePress(Scope& s) {
    const double mode = Var(s, iv::select_mode);
    if (!(Eq(mode, kModeCopy) || Eq(mode, kModeCut)) || !Eq(Var(s, iv::select_options), 0) ||
        !Eq(Var(s, iv::send_once), 1))
        return;
    s.UserEvent(kStamp);
    if (!Eq(Var(s, iv::select_mode), kModeCut)) return;
    s.Self(iv::select_mode) = kModeDelete;
    ClearClipboard(s);
    s.UserEvent(kStamp);
    s.Self(iv::select_mode) = -1;
}

// A selection whose block would not fit the clipboard is refused before anything changes; only
// the menu closes.
bool TooLarge(Scope& s) {
    const Spans spans = SpansOf(s);
    return Ge(spans.columns.Real(), kClipboardSpan) || Ge(spans.rows.Real(), kClipboardSpan);
}

// The item under the mouse chosen from the open context menu.
void MenuCommand(Scope& s) {
    if (Eq(Var(s, iv::select_option_set), -1) || !Eq(Var(s, iv::select_options), 1)) return;
    s.Self(iv::select_options) = 0;
    if (TooLarge(s)) {
        s.Self(iv::select_option_set) = -1;
        s.Call(fn::show_debug_message, {kSelectionTooLarge});
        return;
    }
    s.Self(iv::preset_x1) = s.Self(iv::select_tool_x1).Get();
    s.Self(iv::preset_x2) = s.Self(iv::select_tool_x2).Get();
    s.Self(iv::preset_y1) = s.Self(iv::select_tool_y1).Get();
    s.Self(iv::preset_y2) = s.Self(iv::select_tool_y2).Get();
    s.Self(iv::select_mode) = s.Self(iv::select_option_set).Get();
    s.Self(iv::select_option_set) = -1;
    CopySelection(s);
    Transform(s);
}

// A press on the map with no command pending anchors a new selection at the cursor cell.
void SelectionStart(Scope& s) {
    if (!Gt(editor::PointerViewY(s), kMenuBar) || !Eq(Var(s, iv::select_mode), -1) ||
        !Eq(Var(s, iv::tile_selected), 0) || !Eq(Var(s, iv::cliff_select_x), -1))
        return;
    ClearCorners(s);
    s.Self(iv::select_options) = 0;
    s.Self(iv::select_tool_x1) = s.Self(iv::mouse_xx_z).Get();
    s.Self(iv::select_tool_y1) = s.Self(iv::mouse_yy_z).Get();
}

}  // namespace

void ClearClipboard(Scope& s) {
    for (InstanceVar grid : editor::kClipboardGrids)
        s.Call(fn::ds_grid_clear, {s.Self(grid), 0});
}

void CopySelection(Scope& s) {
    const Spans spans = SpansOf(s);
    s.Self(iv::paste_w) = spans.columns;
    s.Self(iv::paste_h) = spans.rows;
    ClearClipboard(s);

    auto map = [](InstanceVar grid) { return common::OrZero(Of(obj::ingame_sys, grid)).Int(); };
    int32_t mapColumns = 0, mapRows = 0;
    if (!DsGrid_Size(map(iv::ds_grid), &mapColumns, &mapRows)) return;
    const double c1 = spans.first_column.Real(), r1 = spans.first_row.Real();
    const double c2 = c1 + spans.columns.Real(), r2 = r1 + spans.rows.Real();
    for (double c = c1; Le(c, c2); c += 1)
        for (double r = r1; Le(r, r2); r += 1) {
            const int32_t column = Whole(c), row = Whole(r), cx = Whole(c - c1), cy = Whole(r - r1);
            // Cells off the map read nothing and stay 0; offsets past the clipboard are not kept.
            if (column < 0 || row < 0 || column >= mapColumns || row >= mapRows) continue;
            if (cx >= kClipboardSpan || cy >= kClipboardSpan) continue;
            for (int32_t level = 0; level < common::kTerrainLevels; ++level) {
                const Value tile = GridGet(map(common::kLayerLists[level]), column, row);
                if (!s.Call(fn::tile_exists, {tile}).Truth()) continue;
                GridSet(Handle(s, editor::kClipboardGrids[level]), cx, cy,
                        GridGet(map(common::kLeftGrids[level]), column, row));
                GridSet(Handle(s, editor::kClipboardGrids[9 + level]), cx, cy,
                        GridGet(map(common::kTopGrids[level]), column, row));
                if (level == 0) GridSet(Handle(s, editor::kClipboardGrids[20]), cx, cy, 1);
            }
            GridSet(Handle(s, editor::kClipboardGrids[19]), cx, cy, GridGet(map(iv::ds_grid), column, row));
            GridSet(Handle(s, editor::kClipboardGrids[18]), cx, cy,
                    GridGet(map(iv::back_grid_0), column, row));
        }
}

void SelectionPress(Scope& s) {
    PastePress(s);
    MenuCommand(s);
    SelectionStart(s);
}

void DragStep(Scope& s) {
    s.Self(iv::donot) = 0;
    if (!Gt(editor::PointerViewY(s), kMenuBar) || Eq(Var(s, iv::select_tool_x1), 0) ||
        Eq(Var(s, iv::select_tool_y1), 0) || !Eq(Var(s, iv::select_option_set), -1) ||
        !Eq(Var(s, iv::select_mode), -1) || !Eq(Var(s, iv::tile_selected), 0) ||
        !Eq(Var(s, iv::cliff_select_x), -1) || !editor::InputGuard(s))
        return;
    for (int32_t object : kDragBlockers)
        for (With with(s, object); with.Next();)
            if (Eq(common::OrZero(s.Self(iv::selected)).Real(), 1)) s.Other(iv::donot) = 1;
    if (!Eq(Var(s, iv::donot), 0)) return;
    s.Self(iv::select_tool_x2) = s.Self(iv::mouse_xx_z).Get();
    s.Self(iv::select_tool_y2) = s.Self(iv::mouse_yy_z).Get();
}

}  // namespace input

// Right press: the brush's pick dropped, the menu bar and faction list closed, then the context
// menu opened over the selection or the selection dropped by a press outside it.
WQ_EVENT(wql_Object_editor_ui_Mouse_54) {
    using namespace input;
    s.Line(1);
    if (editor::Passes(s, editor::kInputGuardUnlocked)) {
        s.Self(iv::s_x) = -1;
        s.Self(iv::s_y) = -1;
        s.Self(iv::cliff_select_x) = -1;
    }
    s.Line(2);
    if (editor::InputGuard(s)) {
        s.Self(iv::top_x_select) = -1;
        s.Self(iv::top_y_select) = -1;
    }
    s.Line(3);
    if (editor::InputGuard(s) && Ne(Var(s, iv::faction_open), 0)) s.Self(iv::faction_open) = 0;

    s.Line(4);
    const Grid a = GridOf(s, s.Self(iv::select_tool_x1), s.Self(iv::select_tool_y1));
    const Grid b = GridOf(s, s.Self(iv::select_tool_x2), s.Self(iv::select_tool_y2));
    const Grid c = GridOf(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
    if (Ge(c.x, a.x) && Le(c.x, b.x) && Ge(c.y, a.y) && Le(c.y, b.y) && CornersSet(s) && Gt(b.x - a.x, 0) &&
        Gt(b.y - a.y, 0)) {
        s.Self(iv::select_options) = 1;
        s.Self(iv::select_options_x) = editor::PointerViewX(s);
        s.Self(iv::select_options_y) = editor::PointerViewY(s);
        s.Self(iv::select_mode) = -1;
    }
    s.Line(5);
    if (CornersSet(s) && (Lt(c.x, a.x) || Gt(c.x, b.x) || Lt(c.y, a.y) || Gt(c.y, b.y))) {
        s.Self(iv::select_options) = 0;
        ClearCorners(s);
        s.Self(iv::select_option_set) = -1;
        s.Self(iv::select_mode) = -1;
    }
}

// Left release: the stroke ends, and the corner with the smaller room y comes first.
WQ_EVENT(wql_Object_editor_ui_Mouse_56) {
    using namespace input;
    s.Line(1);
    s.Self(iv::start_paint) = 0;
    s.Self(iv::once) = 1;
    s.Line(2);
    if (Lt(s.Self(iv::select_tool_y2).Get(), s.Self(iv::select_tool_y1).Get())) {
        const Value x1 = s.Self(iv::select_tool_x1), y1 = s.Self(iv::select_tool_y1);
        s.Self(iv::select_tool_x1) = s.Self(iv::select_tool_x2).Get();
        s.Self(iv::select_tool_y1) = s.Self(iv::select_tool_y2).Get();
        s.Self(iv::select_tool_x2) = x1;
        s.Self(iv::select_tool_y2) = y1;
    }
}
