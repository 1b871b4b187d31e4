#include "editor/paint/Paint_Cells.h"
#include "common/Common_Levels.h"

#include "common/Common_Grid.h"

using namespace wq;

namespace paint {

namespace {

constexpr int32_t kRecordedLevels = 8;

// The statement lines of the steps in each event's source.
struct Lines {
    int32_t removeLoop, removeFind, removeTest, removeDelete;
    int32_t baseFind, baseTest, captureLeft, captureTop, captureBackground, baseDelete;
    int32_t levelWrite, levelRead, levelRaised;
    int32_t passTile, passChoice, passLevel, sourceChoice, sourceLeft;
    int32_t pathRead, waterStore, pathFree;
};
constexpr Lines kBrushLines{106, 108, 109, 113, 118, 120, 125, 127, 129, 133, 140,
                            144, 146, 159, 182, 185, 203, 208, 268, 290, 303};
constexpr Lines kPasteLines{140, 142, 143, 147, 152, 154, 158, 160, 0,   166, 170,
                            172, 176, 255, 278, 281, 294, 299, 361, 383, 396};
// The cliff stroke (user event 8) and the brush-area event (user event 7) use the removal, the
// capture and (the area) the elevation steps only.
constexpr Lines kCliffLines{40, 42, 43, 47, 52, 54, 56, 57, 58, 59, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Lines kAreaLines{88,  90,  91, 93, 98, 100, 102, 103, 104, 105, 124,
                           126, 128, 0,  0,  0,  0,   0,   0,   0,   0};
// The surface piece's block: elevation painting, texture painting (the brush), the paste.
struct BaseLines {
    int32_t depth, add, layer, back;
};
constexpr BaseLines kElevationBase{335, 345, 368, 382}, kTextureBase{392, 398, 421, 435},
    kPasteBase{429, 438, 461, 475};

const Lines& LinesOf(const Walk& w) {
    switch (w.event) {
        case Event::Brush:
            return kBrushLines;
        case Event::Paste:
            return kPasteLines;
        case Event::Cliff:
            return kCliffLines;
        case Event::Area:
            break;
    }
    return kAreaLines;
}

Value Controller(InstanceVar var) {
    return Of(obj::ingame_sys, var).Get();
}

// A grid of the controller at the walk cell.
void SetAtCell(Scope& s, InstanceVar grid, const Value& value) {
    const editor::CellIndex c = WalkCell(s);
    GridSet(Controller(grid).Int(), c.column, c.row, value);
}

double X(Scope& s) {
    return s.Self(iv::mouse_set_x).Real();
}
double Y(Scope& s) {
    return s.Self(iv::mouse_set_y).Real();
}

bool IsWater(Scope& s, const Walk& w) {
    return Eq(w.captured_top, 64) && Eq(w.captured_left, 0) && Eq(s.Self(iv::tile_set_c).Real(), 1);
}

// The path grid call at the cell, with the grid steps' real quotients (the built-in cuts them).
void PathCell(Scope& s, Builtin call, InstanceVar grid) {
    const Value x = s.Self(iv::mouse_set_x), y = s.Self(iv::mouse_set_y);
    const Value column = s.Script(wql_Script_grid_iso_x, {x, y}) / 32;
    const Value row = s.Script(wql_Script_grid_iso_y, {x, y}) / 32;
    s.Call(call, {Of(obj::grid_handle, grid).Get(), column, row});
}

}  // namespace

int32_t BackgroundOfTileSet(double code) {
    int32_t background = -1;
    for (int32_t k = 1; k <= kTileSets; ++k)
        if (Eq(code, k)) background = kTileSetBackground[k - 1];
    return background;
}

int32_t TileSetOfBackground(double background) {
    for (int32_t k = 1; k <= kTileSets; ++k)
        if (Eq(background, kTileSetBackground[k - 1])) return k;
    return 0;
}

void SelectTileSet(Scope& s, int32_t firstLine) {
    const double code = s.Self(iv::tile_set_c).Real();
    for (int32_t k = 1; k <= kTileSets; ++k) {
        s.Line(firstLine + 2 * (k - 1));
        if (Eq(code, k)) s.Self(iv::receive_tile_set) = kTileSetBackground[k - 1];
    }
}

editor::CellIndex WalkCell(Scope& s) {
    return editor::CellAt(s, s.Self(iv::mouse_set_x), s.Self(iv::mouse_set_y));
}

int32_t LightChannel(double sum) {
    if (Lt(sum, 0)) sum = 0;
    if (Gt(sum - 255, 0)) sum = 255;
    return static_cast<int32_t>(sum);
}

namespace {

// The light colour at a level, with the light of cell `lit` of grid_light when one is given.
int32_t LightColour(double level, const editor::CellIndex* lit) {
    const InstanceVar grids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar bases[3] = {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue};
    int32_t channel[3];
    for (int i = 0; i < 3; ++i) {
        const double base = common::OrZero(Of(obj::obj_console, bases[i])).Real();
        const double step = common::OrZero(Of(obj::obj_console, iv::blend_multiplier)).Real();
        double sum = base + level * step;
        if (lit) {
            const int32_t grid = static_cast<int32_t>(Of(obj::grid_light, grids[i]).Get().Real());
            sum = sum + GridGet(grid, lit->column, lit->row).Real();
        }
        channel[i] = LightChannel(sum);
    }
    return MakeColourRGB(channel[0], channel[1], channel[2]);
}

}  // namespace

int32_t CellLightColour(Scope& s, double x, double y, double level) {
    const editor::CellIndex c = editor::CellAt(s, x, y);
    return LightColour(level, &c);
}

void ReadLevel(Scope& s, Walk& w) {
    w.cell_level = editor::CellLevel(s, s.Self(iv::mouse_set_x), s.Self(iv::mouse_set_y)).Real();
    w.cell_raised = Gt(w.cell_level, 0) ? 1 : 0;
}

void BeginCell(Scope& s, Walk& w) {
    w.cell_screen_y = Y(s);
    ReadLevel(s, w);
}

void RemoveLevelTiles(Scope& s, Walk& w, bool noteRegions) {
    const Lines& lines = LinesOf(w);
    const double depth = CellDepth(w.cell_screen_y, w.cell_raised);
    s.Line(lines.removeLoop);
    for (s.Self(iv::l) = -1; Lt(s.Self(iv::l).Real(), w.cell_level); s.Self(iv::l) += Value(1)) {
        s.Line(lines.removeFind);
        s.Self(iv::tile) =
            s.Call(fn::tile_layer_find, {depth, PieceLeft(X(s)), CliffTop(Y(s), s.Self(iv::l).Real())});
        s.Line(lines.removeTest);
        const Value tile = s.Self(iv::tile);
        if (Ne(tile.Real(), -1) && Eq(s.Call(fn::tile_get_background, {tile}).Real(), kCliffBackground)) {
            if (noteRegions) {
                s.Line(lines.removeDelete - 2);
                s.Call(fn::ds_list_add, {s.Self(iv::cliff_store), s.Call(fn::tile_get_left, {tile})});
                s.Line(lines.removeDelete - 1);
                s.Call(fn::ds_list_add, {s.Self(iv::cliff_store_y), s.Call(fn::tile_get_top, {tile})});
            }
            s.Line(lines.removeDelete);
            s.Call(fn::tile_delete, {tile});
        }
        s.Line(lines.removeLoop);
    }
}

bool FindBaseTile(Scope& s, Walk& w, Value* tile) {
    s.Line(LinesOf(w).baseFind);
    s.Self(iv::tile) = s.Call(fn::tile_layer_find, {CellDepth(w.cell_screen_y, w.cell_raised),
                                                    PieceLeft(X(s)), SurfaceTop(Y(s), w.cell_level)});
    *tile = s.Self(iv::tile);
    s.Line(LinesOf(w).baseTest);
    return Ne(tile->Real(), -1);
}

void CaptureBaseTile(Scope& s, Walk& w, const Value& tile) {
    const Lines& lines = LinesOf(w);
    s.Line(lines.captureLeft);
    w.captured_left = s.Call(fn::tile_get_left, {tile}).Real();
    s.Line(lines.captureTop);
    w.captured_top = s.Call(fn::tile_get_top, {tile}).Real();
    if (w.event != Event::Paste) {
        s.Line(lines.captureBackground);
        w.captured_background = s.Call(fn::tile_get_background, {tile}).Real();
    }
    s.Line(lines.baseDelete);
    s.Call(fn::tile_delete, {tile});
}

void WriteElevation(Scope& s, Walk& w, const Value& level) {
    s.Line(LinesOf(w).levelWrite);
    SetAtCell(s, iv::ds_grid, level);
}

void LevelPass(Scope& s, Walk& w, double i) {
    const Lines& lines = LinesOf(w);
    s.Line(lines.passTile);
    s.Self(iv::tile_set) =
        s.Call(fn::tile_add,
               {kCliffBackground, s.Self(iv::s_x_c).Get() * 64, s.Self(iv::s_y_c).Get() * 32, kPieceWidth,
                kCliffHeight, PieceLeft(X(s)), CliffTop(Y(s), i), CellDepth(w.cell_screen_y, w.cell_raised)});
    const int32_t colour = CellLightColour(s, X(s), Y(s), i);
    const int32_t counter = static_cast<int32_t>(i);
    const bool recorded = i > -1 && counter >= 0 && counter < kRecordedLevels;
    s.Line(lines.passChoice);
    if (recorded) {
        s.Line(lines.passLevel + counter);
        SetAtCell(s, common::kLayerLists[counter + 1], s.Self(iv::tile_set));
        SetAtCell(s, common::kColourGrids[counter + 1], colour);
    }
    s.Call(fn::tile_set_blend, {s.Self(iv::tile_set), colour});
    s.Line(lines.sourceChoice);
    if (recorded) {
        s.Line(lines.sourceLeft + 7 * counter);
        SetAtCell(s, common::kLeftGrids[counter + 1], s.Self(iv::s_x_c).Get() * 64);
        s.Line(lines.sourceLeft + 7 * counter + 1);
        SetAtCell(s, common::kTopGrids[counter + 1], s.Self(iv::s_y_c).Get() * 32);
    }
}

void PathAndWater(Scope& s, Walk& w) {
    const Lines& lines = LinesOf(w);
    s.Line(lines.pathRead);
    const double walkable = Controller(iv::game_height_offset).Real();
    if (Ne(walkable, kLevelHeight * w.cell_level)) {
        PathCell(s, fn::mp_grid_add_cell, iv::grid);
        PathCell(s, fn::mp_grid_add_cell, iv::grid1);
        PathCell(s, fn::mp_grid_add_cell, iv::grid2);
    }
    // Water is a mark every reader tests for 1.
    s.Line(lines.waterStore);
    SetAtCell(s, iv::water_grid, IsWater(s, w) ? 1 : 0);
    s.Line(lines.pathFree);
    if (Eq(walkable, kLevelHeight * w.cell_level)) {
        PathCell(s, fn::mp_grid_clear_cell, iv::grid);
        PathCell(s, IsWater(s, w) ? fn::mp_grid_clear_cell : fn::mp_grid_add_cell, iv::grid1);
        PathCell(s, fn::mp_grid_clear_cell, iv::grid2);
    }
}

void BaseTile(Scope& s, Walk& w, const Surface& surface) {
    const BaseLines& lines = w.event == Event::Paste                                ? kPasteBase
                             : Eq(s.Self(iv::tile_set_c).Real(), kElevationTileSet) ? kElevationBase
                                                                                    : kTextureBase;
    s.Line(lines.depth);
    w.base_depth = CellDepth(w.cell_screen_y, w.cell_raised);
    w.base_x = PieceLeft(X(s));
    w.base_y = SurfaceTop(Y(s), surface.elevation);
    s.Line(lines.add);
    s.Self(iv::tile_set) = s.Call(fn::tile_add, {surface.background, surface.left, surface.top, kPieceWidth,
                                                 kSurfaceHeight, w.base_x, w.base_y, w.base_depth});
    const int32_t colour = CellLightColour(s, X(s), Y(s), w.cell_level);
    s.Line(lines.layer);
    SetAtCell(s, iv::layer_0, s.Self(iv::tile_set));
    SetAtCell(s, iv::col_grid_0, colour);
    s.Call(fn::tile_set_blend, {s.Self(iv::tile_set), colour});
    SetAtCell(s, iv::left_grid_0, surface.left);
    SetAtCell(s, iv::top_grid_0, surface.top);
    s.Line(lines.back);
    SetAtCell(s, iv::back_grid_0, surface.code);
}

int32_t BaseLightColour(double level) {
    return LightColour(level, nullptr);
}

void SetAtWalkCell(Scope& s, InstanceVar grid, const Value& value) {
    SetAtCell(s, grid, value);
}

void BlockWalkCell(Scope& s, InstanceVar grid) {
    PathCell(s, fn::mp_grid_add_cell, grid);
}

}  // namespace paint
