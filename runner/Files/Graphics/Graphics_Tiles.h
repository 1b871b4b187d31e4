// Tiles from tile sets (backgrounds cut into a grid of bordered tiles with animated tiles): one
// tile for draw_tile, and whole tilemaps culled to the visible area and written straight into the
// vertex batch. A tile set whose image was trimmed on its texture page falls back to the
// background's general part drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Graphics/Texture_Table.h"

class CBackground;

// Tile data word.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;
constexpr uint32_t TILE_MIRROR = 1u << 28;
constexpr uint32_t TILE_FLIP = 1u << 29;
constexpr uint32_t TILE_ROTATE = 1u << 30;

extern uint32_t g_TileGlobalMask;  // tilemap_set_global_mask

struct TileSetUVs {
    TextureRef texture;
    int32_t slot = -1;               // texture slot holding the pixels
    float u0 = 0, v0 = 0;            // origin of tile 0
    float uSize = 0, vSize = 0;      // one tile
    float uStride = 0, vStride = 0;  // from one tile to the next
    float pageScaleX = 1, pageScaleY = 1;
    bool direct = false;
};
// False when the tile set has nothing to draw from.
bool TileSet_GetUVs(const CBackground* tileSet, TileSetUVs* out);

// The four corner texture coordinates of tile image `n` under the data word's mirror, flip and
// rotate bits: top-left, top-right, bottom-left, bottom-right as (u, v) pairs.
void Tile_CornerUVs(const CBackground* tileSet, const TileSetUVs& uvs, uint32_t n, uint32_t data,
                    float out[8]);

// What a tilemap element holds (the layer's offset is passed beside it).
struct TilemapElement {
    int32_t tileSet = -1;
    float x = 0, y = 0;
    int32_t width = 0, height = 0;  // cells
    int32_t frame = 0;
    std::vector<uint32_t> cells;  // width x height, row by row
    uint32_t mask = 0xFFFFFFFF;
};
struct TileLayerOffset {
    float x = 0, y = 0;
};

// Visible areas are (left, top, right, bottom).
void GR_DrawTile(const int32_t* area, int32_t tileSet, uint32_t data, int32_t frame, float x, float y,
                 float depth);
// With a layer, the element's own position plus the layer offset and the current drawing depth.
void GR_DrawTilemap(const int32_t* area, const TileLayerOffset* layer, const TilemapElement& element, float x,
                    float y, float depth);
// Cells GR_DrawTilemap visited in its last direct draw (culling check).
int64_t GR_Tilemap_LastVisited();
