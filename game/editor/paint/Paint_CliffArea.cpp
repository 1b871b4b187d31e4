// editor_ui user event 7: the brush-area form of the cliff stroke, over 2 set_w - 1 columns by
// 2 set_h - 1 rows centred one cell along the grid's x axis from the cell under the brush point.
// Each cell's pieces are replaced as the terrain brush replaces them, without lighting or recording
// them: in tile set 5 the cliff pieces come off and the top piece goes back, otherwise a new top
// piece goes on the cells standing at the brush cell's height; a positive `cliff` raises the cell,
// stacks that many pieces and blocks it in grid. Nothing in the game performs this event, and its
// cliff-edge pass waits behind a development gate that the event's own gate never lets through.
#include "editor/paint/Paint_Cliff.h"

#include "editor/paint/Paint_Cells.h"

using namespace wq;
using namespace paint;

namespace {

double X(Scope& s) {
    return s.Self(iv::mouse_set_x).Real();
}
double Y(Scope& s) {
    return s.Self(iv::mouse_set_y).Real();
}

void AreaCell(Scope& s, Walk& w) {
    const bool cliffSet = Eq(s.Self(iv::tile_set_c).Real(), kElevationTileSet);
    s.Line(86);
    if (cliffSet) RemoveLevelTiles(s, w);

    Value tile;
    if (FindBaseTile(s, w, &tile)) {
        s.Line(101);
        const bool cliffPiece = Eq(s.Call(fn::tile_get_background, {tile}).Real(), kCliffBackground);
        if (!cliffPiece && (cliffSet || Eq(w.cell_level, w.cursor_level))) CaptureBaseTile(s, w, tile);
    }

    s.Line(121);
    if (Gt(s.Self(iv::cliff).Real(), 0)) {
        WriteElevation(s, w, s.Self(iv::cliff));
        s.Line(126);
        ReadLevel(s, w);
        for (double level = 0; Lt(level, s.Self(iv::cliff).Real()); level += 1) {
            s.Line(133);
            s.Call(fn::tile_add, {kCliffBackground, s.Self(iv::s_x_c).Get() * 64,
                                  s.Self(iv::s_y_c).Get() * 32, kPieceWidth, kCliffHeight, PieceLeft(X(s)),
                                  CliffTop(Y(s), level), CellDepth(w.cell_screen_y, w.cell_raised)});
            s.Line(134);
            BlockWalkCell(s, iv::grid);
            s.Line(131);
        }
    }

    s.Line(140);
    if (cliffSet) {
        s.Line(141);
        s.Call(fn::tile_add,
               {w.captured_background, w.captured_left, w.captured_top, kPieceWidth, kSurfaceHeight,
                PieceLeft(X(s)), SurfaceTop(Y(s), w.cell_level), CellDepth(w.cell_screen_y, w.cell_raised)});
    }
    s.Line(146);
    if (!cliffSet && Eq(w.cell_level, w.cursor_level)) {
        s.Line(147);
        s.Call(fn::tile_add, {s.Self(iv::receive_tile_set), s.Self(iv::s_x_c).Get() * 64,
                              s.Self(iv::s_y_c).Get() * 32, kPieceWidth, kSurfaceHeight, PieceLeft(X(s)),
                              SurfaceTop(Y(s), w.cell_level), CellDepth(w.cell_screen_y, w.cell_raised)});
    }
}

// The edge pieces: the counters (north-east, south-east, south-west, north-west) that select each,
// and its region of cliff_2_b.
struct EdgePiece {
    int32_t counters[4];
    double left, top;
};
constexpr EdgePiece kEdgePieces[] = {
    {{1, 0, 0, 0}, 128, 0},
    {{0, 1, 0, 0}, 0, 0},
    {{0, 0, 1, 0}, 128, 192},
    {{0, 0, 0, 1}, 64, 128},
};
// The diagonal neighbours' points from the iteration's point, in counter order.
constexpr double kNeighbourOffsets[4][2] = {{32, -16}, {32, 16}, {-32, 16}, {-32, -16}};

bool Selects(const EdgePiece& piece, const double (&counters)[4]) {
    for (int k = 0; k < 4; ++k)
        if (!Eq(counters[k], piece.counters[k])) return false;
    return true;
}

}  // namespace

namespace paint {

void CliffEdgePass(Scope& s, double cellHeight, double cellRaised) {
    s.Line(158);
    for (double i = -2; Lt(i, 1); i += 1) {
        s.Line(161);
        for (double j = -2; Lt(j, 1); j += 1) {
            s.Line(164);
            const Value cx = s.Self(iv::mouse_xx_c), cy = s.Self(iv::mouse_yy_c);
            const Value strokeX = s.Script(wql_Script_grid_iso_x, {cx, cy});
            s.Line(165);
            const Value strokeY = s.Script(wql_Script_grid_iso_y, {cx, cy});
            const Value a = strokeX + i * 32, b = strokeY + j * 32;
            s.Line(167);
            s.Self(iv::mouse_set_x) = s.Script(wql_Script_iso_x, {a, b}) + 32;
            s.Line(168);
            s.Self(iv::mouse_set_y) = s.Script(wql_Script_iso_y, {a, b}) + 16;
            s.Line(170);
            double counters[4] = {0, 0, 0, 0};
            s.Line(175);
            const double strokeHeight = editor::CellLevel(s, cx, cy).Real();
            s.Line(177);
            if (!Gt(strokeHeight, 0)) continue;
            for (int k = 0; k < 4; ++k) {
                s.Line(180 + 3 * k);
                const double neighbour =
                    editor::CellLevel(s, s.Self(iv::mouse_set_x).Get() + kNeighbourOffsets[k][0],
                                      s.Self(iv::mouse_set_y).Get() + kNeighbourOffsets[k][1])
                        .Real();
                s.Line(181 + 3 * k);
                if (Lt(neighbour, cellHeight)) counters[k] += 1;
            }
            for (int p = 0; p < 4; ++p) {
                s.Line(192 + 3 * p);
                if (!Selects(kEdgePieces[p], counters)) continue;
                s.Line(193 + 3 * p);
                s.Call(fn::tile_add, {kCliffEdgeBackground, kEdgePieces[p].left, kEdgePieces[p].top,
                                      kPieceWidth, kSurfaceHeight, PieceLeft(X(s)),
                                      SurfaceTop(Y(s), cellHeight), -(Y(s) + cellRaised * kLevelHeight)});
            }
        }
    }
}

}  // namespace paint

WQ_EVENT(wql_Object_editor_ui_Other_17) {
    s.Line(3);
    if (Ne(Global(gv::development), 0)) return;
    // Without the controller's height grid and the path grids there is nothing to paint into.
    if (!InstanceExists(s, obj::ingame_sys) || !InstanceExists(s, obj::grid_handle)) return;
    s.Line(8);
    Walk w{Event::Area};
    SelectTileSet(s, 10);
    s.Line(33);
    w.cursor_level = editor::CellLevel(s, s.Self(iv::mouse_xx_c), s.Self(iv::mouse_yy_c)).Real();

    s.Line(64);
    for (double row = 1 - s.Self(iv::set_h).Real(); Lt(row, s.Self(iv::set_h).Real()); row += 1) {
        s.Line(67);
        for (double column = 1 - s.Self(iv::set_w).Real(); Lt(column, s.Self(iv::set_w).Real());
             column += 1) {
            s.Line(70);
            const Value cx = s.Self(iv::mouse_xx_c), cy = s.Self(iv::mouse_yy_c);
            const Value gridX = s.Script(wql_Script_grid_iso_x, {cx, cy});
            s.Line(71);
            const Value gridY = s.Script(wql_Script_grid_iso_y, {cx, cy});
            const Value p = gridX + 32 * column, q = gridY + 32 * row;
            s.Line(73);
            s.Self(iv::mouse_set_x) = s.Script(wql_Script_iso_x, {p, q}) + 32;
            s.Line(74);
            s.Self(iv::mouse_set_y) = s.Script(wql_Script_iso_y, {p, q}) + 16;
            s.Line(79);
            BeginCell(s, w);
            AreaCell(s, w);
            // The edge pass answers to development 1, which the gate above has ruled out.
            s.Line(155);
            if (Eq(Global(gv::development).Real(), 1)) CliffEdgePass(s, w.cell_level, w.cell_raised);
            s.Line(67);
        }
        s.Line(64);
    }
}
