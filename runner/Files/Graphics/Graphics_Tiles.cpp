#include "Files/Graphics/Graphics_Tiles.h"

#include <algorithm>
#include <utility>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/GameData/GameData_File.h"

uint32_t g_TileGlobalMask = 0x7FFFFFFF;

namespace {
int64_t s_lastVisited = 0;
constexpr int32_t kMaxQuads = 65536 / 6;

bool Trimmed(const TexturePageEntry* e) {
    return e->cropX != 0 || e->cropY != 0 || e->frameWidth != e->cropWidth || e->frameHeight != e->cropHeight;
}

void WriteQuad(DrawVertex* v, float x1, float y1, float x2, float y2, float z, const float* uv) {
    // uv: top-left, top-right, bottom-left, bottom-right.
    const float xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        int c = kOrder[i];
        v[i] = DrawVertex{xs[c], ys[c], z, 0xFFFFFFFFu, uv[c * 2], uv[c * 2 + 1]};
    }
}

// The trimmed fallback: the tile drawn as a part of the background.
void DrawTrimmed(const CBackground* b, const TileSetUVs& uvs, uint32_t n, uint32_t data, float X, float Y) {
    float s = uvs.pageScaleX, t = uvs.pageScaleY;
    uint32_t columns = b->tileColumns > 0 ? static_cast<uint32_t>(b->tileColumns) : 1u;
    uint32_t column = n % columns, row = n / columns;
    float tw = static_cast<float>(b->tileWidth), th = static_cast<float>(b->tileHeight);
    float bx = static_cast<float>(b->tileBorderX), by = static_cast<float>(b->tileBorderY);
    float left = column * (tw * s + 2 * bx * s) + bx * s;
    float top = row * (th * t + 2 * by * t) + by * t;
    float xs = (data & TILE_MIRROR) ? -1.0f : 1.0f, ys = (data & TILE_FLIP) ? -1.0f : 1.0f;
    bool rotate = (data & TILE_ROTATE) != 0;
    float hw = tw * 0.5f, hh = th * 0.5f;
    float dx = rotate ? hh + hh * ys : hw - hw * xs;
    float dy = rotate ? hw - hw * xs : hh - hh * ys;
    b->DrawGeneral(left, top, tw * s, th * t, X + dx, Y + dy, xs / s, ys / t, rotate ? -90.0f : 0.0f,
                   0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
}
}  // namespace

bool TileSet_GetUVs(const CBackground* b, TileSetUVs* out) {
    *out = TileSetUVs{};
    float tw = static_cast<float>(b->tileWidth), th = static_cast<float>(b->tileHeight);
    float bx = static_cast<float>(b->tileBorderX), by = static_cast<float>(b->tileBorderY);
    TextureRef ref = b->GetTextureRef();
    if (!ref.IsEntry()) {
        if (ref.slot < 0 || !Texture_Exists(ref.slot) || b->GetWidth() <= 0 || b->GetHeight() <= 0)
            return false;
        float w = static_cast<float>(b->GetWidth()), h = static_cast<float>(b->GetHeight());
        out->texture = ref;
        out->slot = ref.slot;
        out->uSize = tw / w;
        out->vSize = th / h;
        out->u0 = bx / w;
        out->v0 = by / h;
        out->uStride = 2 * out->u0 + out->uSize;
        out->vStride = 2 * out->v0 + out->vSize;
        out->direct = true;
        return true;
    }
    const TexturePageEntry* e = ref.entry;
    const TextureSlot* page = Texture_Get(e->page);
    if (!page || e->frameWidth == 0 || e->frameHeight == 0) return false;
    out->texture = ref;
    out->slot = e->page;
    float s = static_cast<float>(e->width) / e->frameWidth,
          t = static_cast<float>(e->height) / e->frameHeight;
    out->pageScaleX = s;
    out->pageScaleY = t;
    if (Trimmed(e)) return true;
    out->uSize = tw * page->uScale * s;
    out->vSize = th * page->vScale * t;
    float bu = bx * page->uScale * s, bv = by * page->vScale * t;
    out->u0 = e->x * page->uScale + bu;
    out->v0 = e->y * page->vScale + bv;
    out->uStride = 2 * bu + out->uSize;
    out->vStride = 2 * bv + out->vSize;
    out->direct = true;
    return true;
}

void Tile_CornerUVs(const CBackground* b, const TileSetUVs& uvs, uint32_t n, uint32_t data, float out[8]) {
    uint32_t columns = b->tileColumns > 0 ? static_cast<uint32_t>(b->tileColumns) : 1u;
    float uL = (n % columns) * uvs.uStride + uvs.u0, vT = (n / columns) * uvs.vStride + uvs.v0;
    float uR = uL + uvs.uSize, vB = vT + uvs.vSize;
    if (data & TILE_MIRROR) std::swap(uL, uR);
    if (data & TILE_FLIP) std::swap(vT, vB);
    float tl[2] = {uL, vT}, tr[2] = {uR, vT}, bl[2] = {uL, vB}, br[2] = {uR, vB};
    if (data & TILE_ROTATE) {
        // One corner clockwise: top-left takes bottom-left's, top-right top-left's, and so on.
        float otl[2] = {tl[0], tl[1]}, otr[2] = {tr[0], tr[1]}, obr[2] = {br[0], br[1]};
        tl[0] = bl[0], tl[1] = bl[1];
        tr[0] = otl[0], tr[1] = otl[1];
        br[0] = otr[0], br[1] = otr[1];
        bl[0] = obr[0], bl[1] = obr[1];
    }
    out[0] = tl[0], out[1] = tl[1], out[2] = tr[0], out[3] = tr[1];
    out[4] = bl[0], out[5] = bl[1], out[6] = br[0], out[7] = br[1];
}

void GR_DrawTile(const int32_t* area, int32_t tileSet, uint32_t data, int32_t frame, float x, float y,
                 float depth) {
    if (!area || !Background_Exists(tileSet)) return;
    const CBackground* b = Background_Get(tileSet);
    TileSetUVs uvs;
    if (!TileSet_GetUVs(b, &uvs) || b->tileFrames <= 0) return;
    int32_t f = frame % b->tileFrames;
    if (!uvs.direct) data &= g_TileGlobalMask;
    uint32_t index = data & TILE_INDEX_MASK;
    if (index == 0) return;
    uint32_t n = b->GetTileId(static_cast<int64_t>(b->tileFrames) * index + f);
    if (n == 0) return;
    if (!uvs.direct) {
        DrawTrimmed(b, uvs, n, data, x, y);
        return;
    }
    auto* v = static_cast<DrawVertex*>(
        Draw_Get()->AllocVertices(PRIM_TRIANGLELIST, uvs.slot, static_cast<int32_t>(sizeof(DrawVertex)), 6));
    if (!v) return;
    float uv[8];
    Tile_CornerUVs(b, uvs, n, data, uv);
    WriteQuad(v, x, y, x + b->tileWidth, y + b->tileHeight, depth, uv);
}

void GR_DrawTilemap(const int32_t* area, const TileLayerOffset* layer, const TilemapElement& e, float x,
                    float y, float depth) {
    s_lastVisited = 0;
    if (!area || !Background_Exists(e.tileSet)) return;
    const CBackground* b = Background_Get(e.tileSet);
    TileSetUVs uvs;
    if (!TileSet_GetUVs(b, &uvs) || b->tileWidth <= 0 || b->tileHeight <= 0) return;
    if (static_cast<int64_t>(e.width) * e.height > static_cast<int64_t>(e.cells.size()) || e.width < 0 ||
        e.height < 0)
        return;
    float ox = x, oy = y, z = depth;
    if (layer) {
        ox = e.x + layer->x;
        oy = e.y + layer->y;
        z = g_GPUSettings.drawDepth;
    }
    uint32_t mask = e.mask & g_TileGlobalMask;
    int32_t tw = b->tileWidth, th = b->tileHeight;
    auto tileOf = [&](uint32_t data) -> uint32_t {
        uint32_t index = data & TILE_INDEX_MASK;
        if (index == 0) return 0;
        return b->GetTileId(static_cast<int64_t>(b->tileFrames) * index + e.frame);
    };
    if (!uvs.direct) {
        for (int32_t row = 0; row < e.height; ++row)
            for (int32_t col = 0; col < e.width; ++col) {
                uint32_t data = e.cells[static_cast<size_t>(row) * e.width + col] & mask;
                if (uint32_t n = tileOf(data)) DrawTrimmed(b, uvs, n, data, ox + col * tw, oy + row * th);
            }
        return;
    }
    int32_t ix = static_cast<int32_t>(ox), iy = static_cast<int32_t>(oy);
    int32_t c0 = std::max(0, (area[0] - ix) / tw), c1 = std::min(e.width, (area[2] - ix + tw) / tw);
    int32_t r0 = std::max(0, (area[1] - iy) / th), r1 = std::min(e.height, (area[3] - iy + th) / th);
    if (c1 <= c0 || r1 <= r0) return;
    // Count the cells that draw first, so each allocation is exactly what gets written.
    int64_t drawn = 0;
    for (int32_t row = r0; row < r1; ++row)
        for (int32_t col = c0; col < c1; ++col)
            if (tileOf(e.cells[static_cast<size_t>(row) * e.width + col] & mask)) ++drawn;
    DrawVertex* v = nullptr;
    int32_t left = 0;
    float uv[8];
    for (int32_t row = r0; row < r1; ++row)
        for (int32_t col = c0; col < c1; ++col) {
            ++s_lastVisited;
            uint32_t data = e.cells[static_cast<size_t>(row) * e.width + col] & mask;
            uint32_t n = tileOf(data);
            if (!n) continue;
            if (left == 0) {
                int32_t quads = static_cast<int32_t>(std::min<int64_t>(kMaxQuads, drawn));
                v = static_cast<DrawVertex*>(Draw_Get()->AllocVertices(
                    PRIM_TRIANGLELIST, uvs.slot, static_cast<int32_t>(sizeof(DrawVertex)), quads * 6));
                if (!v) return;
                left = quads;
            }
            Tile_CornerUVs(b, uvs, n, data, uv);
            float px = ox + static_cast<float>(col * tw), py = oy + static_cast<float>(row * th);
            WriteQuad(v, px, py, px + tw, py + th, z, uv);
            v += 6;
            --left;
            --drawn;
        }
}

int64_t GR_Tilemap_LastVisited() {
    return s_lastVisited;
}
