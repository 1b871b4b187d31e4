// editor_ui user event 5: the selection paste, local to this editor. The copy buffers (paste_w + 1
// columns by paste_h + 1 rows) are written over a rectangle centred on the cell under the cursor
// after "Copy" and "Cut" (select_mode 0, 1), or on the selection itself for the flips, "Delete"
// and the second half of a cut (2, 3, 4), so that each copied cell lands where it came from.
#include <cmath>

#include "editor/paint/Paint_Cells.h"

using namespace wq;
using namespace paint;

namespace {

// Copy buffers by their place in the clipboard family: left 0-8, top 0-8, back, height, do.
InstanceVar LeftBuffer(int32_t level) {
    return editor::kClipboardGrids[level];
}
InstanceVar TopBuffer(int32_t level) {
    return editor::kClipboardGrids[9 + level];
}
const InstanceVar kBackBuffer = editor::kClipboardGrids[18];
const InstanceVar kHeightBuffer = editor::kClipboardGrids[19];
const InstanceVar kDoBuffer = editor::kClipboardGrids[20];

struct CopyCell {
    int32_t column, row;
};

Value Entry(Scope& s, InstanceVar buffer, const CopyCell& c) {
    return GridGet(s.Self(buffer).Int(), c.column, c.row);
}

bool Marked(Scope& s, const CopyCell& c) {
    return Eq(Entry(s, kDoBuffer, c).Real(), 1);
}

void PasteCell(Scope& s, Walk& w, const CopyCell& c) {
    s.Line(140);
    RemoveLevelTiles(s, w);
    Value tile;
    if (FindBaseTile(s, w, &tile)) CaptureBaseTile(s, w, tile);

    WriteElevation(s, w, Entry(s, kHeightBuffer, c));
    s.Line(172);
    ReadLevel(s, w);
    s.Line(174);
    s.Self(iv::cliff) = w.cell_level;

    s.Line(184);
    if (Marked(s, c)) {
        for (double i = 0; Lt(i, Entry(s, kHeightBuffer, c).Real()); i += 1) {
            s.Line(190);
            const int32_t counter = static_cast<int32_t>(i);
            if (counter >= 0 && counter < 8) {
                s.Line(195 + 7 * counter);
                s.Self(iv::s_x_c) = Entry(s, LeftBuffer(counter + 1), c) / 64.0;
                s.Line(196 + 7 * counter);
                s.Self(iv::s_y_c) = Entry(s, TopBuffer(counter + 1), c) / 32.0;
            }
            s.Line(252);
            if (Gt(s.Self(iv::cliff).Real(), 0)) LevelPass(s, w, i);
            s.Line(187);
        }
    }

    PathAndWater(s, w);

    s.Line(425);
    if (!Marked(s, c)) return;
    s.Line(435);
    s.Self(iv::s_x_c) = Entry(s, LeftBuffer(0), c) / 64.0;
    s.Line(436);
    s.Self(iv::s_y_c) = Entry(s, TopBuffer(0), c) / 32.0;
    const double background = s.Self(iv::receive_tile_set).Real();
    BaseTile(s, w,
             {background, s.Self(iv::s_x_c).Real() * 64, s.Self(iv::s_y_c).Real() * 32,
              Entry(s, kHeightBuffer, c).Real(), TileSetOfBackground(background)});
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Other_15) {
    s.Line(13);
    if (Ne(Global(gv::development), 0)) return;
    // Only the selection's operations (0 to 4) paste; with no operation there is no origin.
    const double mode = s.Self(iv::select_mode).Real();
    const bool atCursor = Eq(mode, 0) || Eq(mode, 1);
    const bool inPlace = Eq(mode, 2) || Eq(mode, 3) || Eq(mode, 4);
    if (!atCursor && !inPlace) return;

    s.Line(4);
    Walk w{Event::Paste};
    CopyCell c{-1, -1};

    s.Line(65);
    for (double row = -std::floor((s.Self(iv::paste_h).Real() + 1) / 2);
         Lt(row, std::floor((s.Self(iv::paste_h).Real() + 2) / 2)); row += 1) {
        s.Line(68);
        c.row += 1;
        s.Line(69);
        c.column = -1;
        s.Line(71);
        for (double column = -std::floor((s.Self(iv::paste_w).Real() + 1) / 2);
             Lt(column, std::floor((s.Self(iv::paste_w).Real() + 2) / 2)); column += 1) {
            s.Line(74);
            c.column += 1;
            s.Line(76);
            s.Self(iv::s_x_c) = Entry(s, LeftBuffer(8), c);
            s.Line(77);
            s.Self(iv::s_y_c) = Entry(s, TopBuffer(8), c);
            s.Line(78);
            s.Self(iv::tile_set_c) = Entry(s, kBackBuffer, c);
            SelectTileSet(s, 80);

            s.Line(103);
            Value originX, originY;
            if (atCursor) {
                originX = s.Self(iv::mouse_xx_z);
                originY = s.Self(iv::mouse_yy_z);
            } else {
                s.Line(110);
                const Value x1 = s.Self(iv::select_tool_x1), y1 = s.Self(iv::select_tool_y1);
                originX = x1 + (s.Self(iv::select_tool_x2).Get() - x1) / 2.0;
                originY = y1 + (s.Self(iv::select_tool_y2).Get() - y1) / 2.0;
            }
            const Value gridX = s.Script(wql_Script_grid_iso_x, {originX, originY});
            const Value gridY = s.Script(wql_Script_grid_iso_y, {originX, originY});
            const Value p = gridX + 32 * column, q = gridY + 32 * row;
            s.Line(122);
            s.Self(iv::mouse_set_x) = s.Script(wql_Script_iso_x, {p, q});
            s.Line(123);
            s.Self(iv::mouse_set_y) = s.Script(wql_Script_iso_y, {p, q});
            s.Line(130);
            BeginCell(s, w);
            PasteCell(s, w, c);
            s.Line(71);
        }
        s.Line(65);
    }
}
