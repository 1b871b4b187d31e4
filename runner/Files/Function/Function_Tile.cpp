// The legacy tile built-ins over the running room's tiles (CLiveRoom, Room_Tiles.cpp): adding,
// reading and changing one tile by id, acting on every tile of one depth, and listing ids; and
// the corner-id switch of drawn quads, registered just before them.
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"

namespace {
using namespace drawargs;

constexpr const char* kNoTile = "Tile does not exist.";

// The tile with the id in the running room, or null after reporting it missing.
RoomTile* TileOrReport(int32_t id) {
    RoomTile* tile = CurrentRoom ? CurrentRoom->FindTile(id) : nullptr;
    if (!tile) Builtin_ReportError(kNoTile);
    return tile;
}

BUILTIN(F_TileAdd) {
    NEED_ARGS(8);
    Real(result, -1);
    int32_t background = I(args, 0);
    if (!Background_Exists(background)) {
        Builtin_ReportError("Background does not exist.");
        return;
    }
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    RoomTile tile;
    tile.background = background;
    tile.left = I(args, 1);
    tile.top = I(args, 2);
    tile.width = I(args, 3);
    tile.height = I(args, 4);
    tile.x = F(args, 5);
    tile.y = F(args, 6);
    tile.depth = F(args, 7);
    Real(result, room->TileAt(room->AddTile(tile)).id);
}
BUILTIN(F_TileDelete) {
    NEED_ARGS(1);
    int32_t id = I(args, 0);
    if (TileOrReport(id)) CurrentRoom->DeleteTileWithId(id);
}
BUILTIN(F_TileExists) {
    NEED_ARGS(1);
    Real(result, CurrentRoom && CurrentRoom->FindTile(I(args, 0)) ? 1 : 0);
}

// A getter answers 0 for a missing tile.
template <typename Field>
void TileField(ScriptValue* result, int argc, ScriptValue* args, Field field) {
    NEED_ARGS(1);
    Real(result, 0);
    if (const RoomTile* t = TileOrReport(I(args, 0))) Real(result, field(*t));
}
#define TILE_GETTER(name, expression)                                                          \
    BUILTIN(name) {                                                                            \
        TileField(result, argc, args, [](const RoomTile& t) -> double { return expression; }); \
    }
TILE_GETTER(F_TileGetX, t.x)
TILE_GETTER(F_TileGetY, t.y)
TILE_GETTER(F_TileGetLeft, t.left)
TILE_GETTER(F_TileGetTop, t.top)
TILE_GETTER(F_TileGetWidth, t.width)
TILE_GETTER(F_TileGetHeight, t.height)
TILE_GETTER(F_TileGetDepth, t.depth)
TILE_GETTER(F_TileGetVisible, t.visible ? 1 : 0)
TILE_GETTER(F_TileGetXScale, t.xscale)
TILE_GETTER(F_TileGetYScale, t.yscale)
TILE_GETTER(F_TileGetBlend, t.blend)
TILE_GETTER(F_TileGetAlpha, t.alpha)
TILE_GETTER(F_TileGetBackground, t.background)
#undef TILE_GETTER

BUILTIN(F_TileSetPosition) {
    NEED_ARGS(3);
    if (RoomTile* t = TileOrReport(I(args, 0))) {
        CurrentRoom->TileMoved();
        t->x = F(args, 1);
        t->y = F(args, 2);
    }
}
BUILTIN(F_TileSetVisible) {
    NEED_ARGS(2);
    if (RoomTile* t = TileOrReport(I(args, 0))) t->visible = B(args, 1);
}
BUILTIN(F_TileSetBackground) {
    NEED_ARGS(2);
    if (RoomTile* t = TileOrReport(I(args, 0))) t->background = I(args, 1);
}
BUILTIN(F_TileSetRegion) {
    NEED_ARGS(5);
    if (RoomTile* t = TileOrReport(I(args, 0))) {
        CurrentRoom->TileMoved();
        t->left = I(args, 1);
        t->top = I(args, 2);
        t->width = I(args, 3);
        t->height = I(args, 4);
    }
}
BUILTIN(F_TileSetDepth) {
    NEED_ARGS(2);
    if (RoomTile* t = TileOrReport(I(args, 0))) {
        CurrentRoom->TileMoved();
        t->depth = F(args, 1);
    }
}
BUILTIN(F_TileSetScale) {
    NEED_ARGS(3);
    if (RoomTile* t = TileOrReport(I(args, 0))) {
        CurrentRoom->TileMoved();
        t->xscale = F(args, 1);
        t->yscale = F(args, 2);
    }
}
BUILTIN(F_TileSetBlend) {
    NEED_ARGS(2);
    if (RoomTile* t = TileOrReport(I(args, 0))) t->blend = I(args, 1);
}
BUILTIN(F_TileSetAlpha) {
    NEED_ARGS(2);
    if (RoomTile* t = TileOrReport(I(args, 0))) t->alpha = F(args, 1);
}

BUILTIN(F_TileLayerHide) {
    NEED_ARGS(1);
    if (CurrentRoom) CurrentRoom->HideTileLayer(F(args, 0));
}
BUILTIN(F_TileLayerShow) {
    NEED_ARGS(1);
    if (CurrentRoom) CurrentRoom->ShowTileLayer(F(args, 0));
}
BUILTIN(F_TileLayerDelete) {
    NEED_ARGS(1);
    if (CurrentRoom) CurrentRoom->DeleteTileLayer(F(args, 0));
}
BUILTIN(F_TileLayerShift) {
    NEED_ARGS(3);
    if (CurrentRoom) CurrentRoom->ShiftTileLayer(F(args, 0), F(args, 1), F(args, 2));
}
BUILTIN(F_TileLayerDeleteAt) {
    NEED_ARGS(3);
    if (CurrentRoom) CurrentRoom->DeleteTileAtPoint(F(args, 0), F(args, 1), F(args, 2));
}
BUILTIN(F_TileLayerDepth) {
    NEED_ARGS(2);
    if (CurrentRoom) CurrentRoom->SetTileLayerDepth(F(args, 0), F(args, 1));
}
// The tile at that depth whose box holds the point with the nearest centre (the earliest on ties).
BUILTIN(F_TileLayerFind) {
    NEED_ARGS(3);
    CLiveRoom* room = CurrentRoom;
    int32_t index = room ? room->FindTileAtPoint(F(args, 0), F(args, 1), F(args, 2)) : -1;
    Real(result, index >= 0 ? room->TileAt(index).id : -1);
}

BUILTIN(F_TileGetCount) {
    Real(result, CurrentRoom ? static_cast<double>(CurrentRoom->TileCount()) : 0.0);
}
BUILTIN(F_TileGetId) {
    NEED_ARGS(1);
    int32_t index = I(args, 0);
    CLiveRoom* room = CurrentRoom;
    bool inside = room && index >= 0 && static_cast<size_t>(index) < room->TileCount();
    Real(result, inside ? room->TileAt(index).id : -1);
}

// The ids of the tiles that pass in index order; [0] when none does. A room without tiles leaves
// the result as it was.
template <typename Keep>
void TileIds(ScriptValue* result, Keep keep) {
    CLiveRoom* room = CurrentRoom;
    if (!room || room->TileCount() == 0) return;
    std::vector<double> ids;
    for (const RoomTile& t : room->Tiles())
        if (keep(t)) ids.push_back(t.id);
    if (ids.empty()) ids.push_back(0);
    RealArray(result, ids.data(), static_cast<int>(ids.size()));
}
BUILTIN(F_TileGetIds) {
    if (argc != 0) {
        Builtin_ReportError("Incorrect argument count");
        return;
    }
    TileIds(result, [](const RoomTile&) { return true; });
}
BUILTIN(F_TileGetIdsAtDepth) {
    NEED_ARGS(1);
    const float depth = F(args, 0);
    TileIds(result, [depth](const RoomTile& t) { return t.depth == depth; });
}

const BuiltinRow kRows[] = {
    {"shader_enable_corner_id", Bind<GR_Texture_SetCornerIds>, 1, 1},
    {"tile_add", F_TileAdd, 8, 0},
    {"tile_delete", F_TileDelete, 1, 0},
    {"tile_exists", F_TileExists, 1, 0},
    {"tile_get_x", F_TileGetX, 1, 0},
    {"tile_get_y", F_TileGetY, 1, 0},
    {"tile_get_left", F_TileGetLeft, 1, 0},
    {"tile_get_top", F_TileGetTop, 1, 0},
    {"tile_get_width", F_TileGetWidth, 1, 0},
    {"tile_get_height", F_TileGetHeight, 1, 0},
    {"tile_get_depth", F_TileGetDepth, 1, 0},
    {"tile_get_visible", F_TileGetVisible, 1, 0},
    {"tile_get_xscale", F_TileGetXScale, 1, 0},
    {"tile_get_yscale", F_TileGetYScale, 1, 0},
    {"tile_get_blend", F_TileGetBlend, 1, 0},
    {"tile_get_alpha", F_TileGetAlpha, 1, 0},
    {"tile_get_background", F_TileGetBackground, 1, 0},
    {"tile_set_position", F_TileSetPosition, 3, 0},
    {"tile_set_visible", F_TileSetVisible, 2, 0},
    {"tile_set_background", F_TileSetBackground, 2, 0},
    {"tile_set_region", F_TileSetRegion, 5, 0},
    {"tile_set_depth", F_TileSetDepth, 2, 0},
    {"tile_set_scale", F_TileSetScale, 3, 0},
    {"tile_set_blend", F_TileSetBlend, 2, 1},
    {"tile_set_alpha", F_TileSetAlpha, 2, 0},
    {"tile_layer_hide", F_TileLayerHide, 1, 0},
    {"tile_layer_show", F_TileLayerShow, 1, 0},
    {"tile_layer_delete", F_TileLayerDelete, 1, 0},
    {"tile_layer_shift", F_TileLayerShift, 3, 0},
    {"tile_layer_delete_at", F_TileLayerDeleteAt, 3, 0},
    {"tile_layer_depth", F_TileLayerDepth, 2, 0},
    {"tile_layer_find", F_TileLayerFind, 3, 0},
    {"tile_get_count", F_TileGetCount, 0, 0},
    {"tile_get_id", F_TileGetId, 1, 0},
    {"tile_get_ids", F_TileGetIds, 0, 0},
    {"tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1, 0},
};

}  // namespace

void Function_Tile_RegisterRows() {
    Builtin_AddRows(kRows);
}
