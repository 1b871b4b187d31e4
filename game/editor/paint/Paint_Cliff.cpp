// editor_ui user event 8: one cliff stroke, relayed by the server to every client, on the cell under
// the brush point. The cell's stack of cliff pieces is taken apart and built again from the ground
// up, with the brush's piece at the painted level (paint_height_cliff / 64) and each other level's
// own piece; every piece is lit for its level, recorded in the level grids and blocks the cell for
// locomotion 0 to 2. Then the cell's top piece goes back on top of the stack. The cell's elevation
// never changes.
#include "editor/paint/Paint_Cliff.h"

#include "common/Common_Levels.h"
#include "editor/paint/Paint_Cells.h"

using namespace wq;
using namespace paint;

namespace {

constexpr int32_t kRecordedLevels = 8;

// The controller's grids, the path grids and the light are all painted into or read.
bool MatchStateExists(const Scope& s) {
    for (int32_t object : {obj::ingame_sys, obj::grid_handle, obj::obj_console, obj::grid_light})
        if (!InstanceExists(s, object)) return false;
    return true;
}

double X(Scope& s) {
    return s.Self(iv::mouse_set_x).Real();
}
double Y(Scope& s) {
    return s.Self(iv::mouse_set_y).Real();
}

bool Missing(const Value& v) {
    return v.Is(ValueKind::Undefined) || v.Is(ValueKind::Unset);
}

// A piece's region in cliff_1_b.
struct Region {
    Value left, top;
};

Region Noted(Scope& s, double level) {
    return {s.Call(fn::ds_list_find_value, {s.Self(iv::cliff_store), level}),
            s.Call(fn::ds_list_find_value, {s.Self(iv::cliff_store_y), level})};
}

// The region of a level's new piece: the brush's at the painted level, else the one noted when the
// stack was taken apart. A level with nothing noted (a short or gapped stack) takes the brush's.
Region LevelRegion(Scope& s, double level) {
    const Region brush{s.Self(iv::s_x_c), s.Self(iv::s_y_c)};
    s.Line(66);
    if (Eq(level, (s.Self(iv::paint_height_cliff).Get() / 64).Real())) return brush;
    s.Line(72);
    Region noted = Noted(s, level);
    if (Missing(noted.left) || Missing(noted.top)) return brush;
    return noted;
}

// One level of the stack: its piece, its light, its records in layer 0 and in the level's own layer
// (levels 0 to 7), its blend; then, with `block`, the cell blocked in grid, grid1 and grid2.
void LevelPiece(Scope& s, const Walk& w, double level, const Region& region, bool block) {
    s.Line(75);
    const Value piece = s.Call(
        fn::tile_add, {kCliffBackground, region.left, region.top, kPieceWidth, kCliffHeight, PieceLeft(X(s)),
                       CliffTop(Y(s), level), CellDepth(w.cell_screen_y, w.cell_raised)});
    s.Line(78);
    const int32_t colour = CellLightColour(s, X(s), Y(s), level);
    const int32_t counter = static_cast<int32_t>(level);
    const bool numbered = counter >= 0 && counter < kRecordedLevels;
    s.Line(96);
    SetAtWalkCell(s, iv::layer_0, piece);
    SetAtWalkCell(s, iv::col_grid_0, colour);
    if (numbered) {
        s.Line(100 + 4 * counter);
        SetAtWalkCell(s, common::kLayerLists[counter + 1], piece);
        SetAtWalkCell(s, common::kColourGrids[counter + 1], colour);
    }
    s.Line(134);
    SetAtWalkCell(s, iv::left_grid_0, region.left);
    SetAtWalkCell(s, iv::top_grid_0, region.top);
    if (numbered) {
        s.Line(138 + 4 * counter);
        SetAtWalkCell(s, common::kLeftGrids[counter + 1], region.left);
        SetAtWalkCell(s, common::kTopGrids[counter + 1], region.top);
    }
    s.Line(171);
    s.Call(fn::tile_set_blend, {piece, colour});
    if (!block) return;
    s.Line(172);
    BlockWalkCell(s, iv::grid);
    s.Line(173);
    BlockWalkCell(s, iv::grid1);
    s.Line(174);
    BlockWalkCell(s, iv::grid2);
}

// The top piece taken off, back on top of the stack with the light of the cell's top.
void RestoreTop(Scope& s, const Walk& w) {
    s.Line(182);
    const Value piece =
        s.Call(fn::tile_add,
               {w.captured_background, w.captured_left, w.captured_top, kPieceWidth, kSurfaceHeight,
                PieceLeft(X(s)), SurfaceTop(Y(s), w.cell_level), CellDepth(w.cell_screen_y, w.cell_raised)});
    s.Line(184);
    const int32_t colour = CellLightColour(s, X(s), Y(s), w.cell_level);
    s.Line(200);
    SetAtWalkCell(s, iv::layer_0, piece);
    s.Line(201);
    SetAtWalkCell(s, iv::col_grid_0, colour);
    s.Line(202);
    s.Call(fn::tile_set_blend, {piece, colour});
}

// A new top piece from the received tile set, lit by the level alone and recorded with its place.
void NewTop(Scope& s, const Walk& w) {
    s.Line(209);
    const double depth = CellDepth(w.cell_screen_y, w.cell_raised);
    s.Line(210);
    const double x = PieceLeft(X(s));
    s.Line(211);
    const double y = Y(s) - 16;
    const Value background = s.Self(iv::receive_tile_set);
    const Value left = s.Self(iv::s_x_c).Get() * 64, top = s.Self(iv::s_y_c).Get() * 32;
    s.Line(212);
    const Value piece = s.Call(fn::tile_add, {background, left, top, kPieceWidth, kSurfaceHeight, x,
                                              SurfaceTop(Y(s), w.cell_level), depth});
    s.Line(214);
    const int32_t colour = BaseLightColour(w.cell_level);
    s.Line(230);
    s.Call(fn::tile_set_blend, {piece, colour});
    s.Line(231);
    SetAtWalkCell(s, iv::layer_0, piece);
    SetAtWalkCell(s, iv::left_grid_0, left);
    SetAtWalkCell(s, iv::top_grid_0, top);
    SetAtWalkCell(s, iv::x_grid_0, x);
    SetAtWalkCell(s, iv::y_grid_0, y);
    // The palette code, as every terrain writer records it.
    SetAtWalkCell(s, iv::back_grid_0, TileSetOfBackground(background.Real()));
    SetAtWalkCell(s, iv::depth_grid_0, depth);
}

void PaintCell(Scope& s, Walk& w) {
    const bool cliffSet = Eq(s.Self(iv::tile_set_c).Real(), kElevationTileSet);
    s.Line(39);
    if (cliffSet) RemoveLevelTiles(s, w, true);

    Value tile;
    if (!FindBaseTile(s, w, &tile)) {
        // A stack without a top piece: its pieces go back as they were, paths untouched.
        const double noted = s.Call(fn::ds_list_size, {s.Self(iv::cliff_store)}).Real();
        for (double level = 0; level < noted; level += 1)
            LevelPiece(s, w, level, Noted(s, level), false);
        return;
    }
    s.Line(55);
    const bool cliffPiece = Eq(s.Call(fn::tile_get_background, {tile}).Real(), kCliffBackground);
    bool saved = false;
    if (!cliffPiece && (cliffSet || Eq(w.cell_level, w.cursor_level))) {
        CaptureBaseTile(s, w, tile);
        saved = true;
    }

    s.Line(62);
    if (Gt(s.Self(iv::cliff).Real(), 0)) {
        for (double level = 0; Lt(level, s.Self(iv::cliff).Real()); level += 1) {
            s.Line(64);
            LevelPiece(s, w, level, LevelRegion(s, level), true);
            s.Line(62);
        }
    }

    s.Line(180);
    if (cliffSet) {
        // With nothing taken off (the piece on top was a cliff piece) nothing goes back.
        if (saved) RestoreTop(s, w);
        return;
    }
    s.Line(207);
    if (Eq(w.cell_level, w.cursor_level)) NewTop(s, w);
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Other_18) {
    s.Line(2);
    if (Ne(Global(gv::development), 0)) return;
    if (!MatchStateExists(s)) return;
    s.Line(4);
    Walk w{Event::Cliff};
    SelectTileSet(s, 6);
    s.Line(28);
    w.cursor_level = editor::CellLevel(s, s.Self(iv::mouse_xx_c), s.Self(iv::mouse_yy_c)).Real();

    // The brush's own cell only.
    s.Line(30);
    const Value cx = s.Self(iv::mouse_xx_c), cy = s.Self(iv::mouse_yy_c);
    const Value gridX = s.Script(wql_Script_grid_iso_x, {cx, cy});
    s.Line(31);
    const Value gridY = s.Script(wql_Script_grid_iso_y, {cx, cy});
    s.Line(32);
    s.Self(iv::mouse_set_x) = s.Script(wql_Script_iso_x, {gridX, gridY});
    s.Line(33);
    s.Self(iv::mouse_set_y) = s.Script(wql_Script_iso_y, {gridX, gridY});
    s.Line(34);
    BeginCell(s, w);
    // The stroke's height is dropped: the cell keeps its own.
    s.Line(35);
    s.Self(iv::cliff) = w.cell_level;
    s.Line(37);
    s.Call(fn::ds_list_clear, {s.Self(iv::cliff_store)});
    s.Call(fn::ds_list_clear, {s.Self(iv::cliff_store_y)});
    PaintCell(s, w);
}
