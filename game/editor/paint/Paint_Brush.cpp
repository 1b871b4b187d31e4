// editor_ui user event 4: one terrain stroke, relayed by the server to every client, over the
// rectangle of 2 set_w - 1 columns by 2 set_h - 1 rows centred on the cell under the brush. Tile
// set 5 paints elevation (cliff) on every cell; any other tile set lays the palette tile as the
// surface of the cells standing at the brush centre's elevation.
#include "editor/paint/Paint_Cells.h"

using namespace wq;
using namespace paint;

namespace {

void BrushCell(Scope& s, Walk& w) {
    const bool elevation = Eq(s.Self(iv::tile_set_c).Real(), kElevationTileSet);
    s.Line(105);
    if (elevation) RemoveLevelTiles(s, w);

    Value tile;
    if (FindBaseTile(s, w, &tile)) {
        s.Line(121);
        const bool cliffPiece = Eq(s.Call(fn::tile_get_background, {tile}).Real(), kCliffBackground);
        s.Line(122);
        if (!cliffPiece && (elevation || Eq(w.cell_level, w.cursor_level))) CaptureBaseTile(s, w, tile);
    }

    s.Line(137);
    if (elevation) WriteElevation(s, w, s.Self(iv::cliff));
    ReadLevel(s, w);

    s.Line(153);
    if (Gt(s.Self(iv::cliff).Real(), 0)) {
        for (double i = 0; Lt(i, s.Self(iv::cliff).Real()); i += 1) {
            s.Line(156);
            LevelPass(s, w, i);
        }
    }

    PathAndWater(s, w);

    s.Line(332);
    if (elevation) {
        BaseTile(s, w,
                 {w.captured_background, w.captured_left, w.captured_top, w.cell_level,
                  TileSetOfBackground(w.captured_background)});
        return;
    }
    s.Line(388);
    if (Eq(w.cell_level, w.cursor_level))
        BaseTile(s, w,
                 {s.Self(iv::receive_tile_set).Real(), s.Self(iv::s_x_c).Real() * 64,
                  s.Self(iv::s_y_c).Real() * 32, w.cell_level, s.Self(iv::tile_set_c)});
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Other_14) {
    s.Line(6);
    if (Ne(Global(gv::development), 0)) return;
    s.Line(11);
    Walk w{Event::Brush};
    SelectTileSet(s, 58);
    s.Line(81);
    w.cursor_level = editor::CellLevel(s, s.Self(iv::mouse_xx_c), s.Self(iv::mouse_yy_c)).Real();

    s.Line(83);
    for (double row = 1 - s.Self(iv::set_h).Real(); Lt(row, s.Self(iv::set_h).Real()); row += 1) {
        s.Line(86);
        for (double column = 1 - s.Self(iv::set_w).Real(); Lt(column, s.Self(iv::set_w).Real());
             column += 1) {
            s.Line(89);
            const Value cx = s.Self(iv::mouse_xx_c), cy = s.Self(iv::mouse_yy_c);
            const Value gridX = s.Script(wql_Script_grid_iso_x, {cx, cy});
            const Value gridY = s.Script(wql_Script_grid_iso_y, {cx, cy});
            const Value p = gridX + 32 * column, q = gridY + 32 * row;
            s.Line(91);
            s.Self(iv::mouse_set_x) = s.Script(wql_Script_iso_x, {p, q});
            s.Line(93);
            s.Self(iv::mouse_set_y) = s.Script(wql_Script_iso_y, {p, q});
            s.Line(95);
            BeginCell(s, w);
            BrushCell(s, w);
            s.Line(86);
        }
        s.Line(83);
    }
}
