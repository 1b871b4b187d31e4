#include "Files/Font/Font_GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Files/Font/Font_Class.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Texture_Table.h"

namespace {
constexpr uint32_t kBlank = 0x00FFFFFFu;  // white, alpha 0

int32_t RoundUp(FT_Pos v) {
    return static_cast<int32_t>((v + 63) >> 6);
}

// The alpha of bitmap pixel k of a row, by pixel mode; false for modes that write nothing.
bool PixelAlpha(const FT_Bitmap& bitmap, const uint8_t* row, uint32_t k, uint32_t* alpha) {
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            *alpha = (row[k >> 3] & (0x80u >> (k & 7))) ? 255u : 0u;
            return true;
        case FT_PIXEL_MODE_GRAY2:
            *alpha = ((row[k >> 2] >> (6 - 2 * (k & 3))) & 3u) * 63u;
            return true;
        case FT_PIXEL_MODE_GRAY4:
            *alpha = ((row[k >> 1] >> ((k & 1) ? 0 : 4)) & 15u) * 7u;
            return true;
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_LCD:
        case FT_PIXEL_MODE_LCD_V:
            *alpha = row[k];
            return true;
        default:
            return false;
    }
}
}  // namespace

int32_t GlyphCache_TextureSide(int32_t lineHeight, int32_t maxAdvance) {
    int64_t area = (static_cast<int64_t>(lineHeight) + 4) * (static_cast<int64_t>(maxAdvance) + 4);
    if (area <= 0) area = 1;
    int64_t limit = Texture_MaxSize();
    int64_t side = 512;
    if (262144 / area < 20)
        while (side * side / area < 20 && side * 2 <= limit)
            side *= 2;
    return static_cast<int32_t>(side < limit ? side : limit);
}

GlyphCache::~GlyphCache() {
    FreeCells();
}

void GlyphCache::Init(int32_t w, int32_t h, FT_Face newFace) {
    FreeCells();
    face = newFace;
    textureWidth = w;
    textureHeight = h;
    textureSlot = Texture_Create(w, h, kBlank);
    gapX = gapY = 2;
    cellWidth = newFace && newFace->size ? RoundUp(newFace->size->metrics.max_advance) : 0;
    cellHeight = newFace && newFace->size ? RoundUp(newFace->size->metrics.height) : 0;
    cellCount = 0;
    if (textureSlot < 0 || cellWidth < 1 || cellHeight < 1) return;
    int64_t columns = (w - 4) / (cellWidth + 2), rows = (h - 4) / (cellHeight + 2);
    if (columns <= 0 || rows <= 0) return;
    int64_t count = columns * rows;
    int32_t x = 2, y = 2;
    for (int64_t i = 0; i < count; ++i) {
        auto* cell = new GlyphCacheCell{nullptr, tail, nullptr, x, y, 0};
        if (tail)
            tail->next = cell;
        else
            head = cell;
        tail = cell;
        x += cellWidth + 2;
        if (w - cellWidth < x) {
            x = 2;
            y += cellHeight + 2;
        }
    }
    cellCount = static_cast<int32_t>(count);
}

void GlyphCache::FreeCells() {
    for (GlyphCacheCell* c = head; c;) {
        GlyphCacheCell* next = c->next;
        delete c;
        c = next;
    }
    head = tail = nullptr;
    cellCount = 0;
}

GlyphCacheCell* GlyphCache::Insert(FontGlyph* glyph, uint32_t frame) {
    GlyphCacheCell* cell = tail;
    if (!cell || !glyph) return nullptr;
    if (cell != head) {
        tail = cell->previous;
        tail->next = nullptr;
        cell->previous = nullptr;
        cell->next = head;
        head->previous = cell;
        head = cell;
    }
    if (cell->glyph) {
        // Vertices of this frame may still read the cell: draw them before it changes.
        if (cell->lastFrame == frame) Draw_Get()->Flush();
        cell->glyph->x = -1;
        cell->glyph->y = -1;
    }
    cell->glyph = glyph;
    glyph->x = static_cast<int16_t>(cell->x);
    glyph->y = static_cast<int16_t>(cell->y);
    Render(glyph, cell);
    Texture_UpdateRegion(textureSlot, cell->x, cell->y, cellWidth, cellHeight);
    return cell;
}

void GlyphCache::Render(FontGlyph* glyph, const GlyphCacheCell* cell) {
    uint32_t* pixels = Texture_Pixels(textureSlot);
    int32_t texWidth = Texture_GetWidth(textureSlot), texHeight = Texture_GetHeight(textureSlot);
    if (!pixels) return;
    // The cell's rectangle, kept inside the texture.
    int32_t left = cell->x, top = cell->y;
    int32_t right = cell->x + cellWidth, bottom = cell->y + cellHeight;
    if (right > texWidth) right = texWidth;
    if (bottom > texHeight) bottom = texHeight;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            pixels[static_cast<size_t>(y) * texWidth + x] = kBlank;
    if (!face) return;
    FT_UInt index = FT_Get_Char_Index(face, glyph->character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (!bitmap.buffer) return;
    int64_t firstRow = static_cast<int64_t>(cell->y) +
                       ((face->size->metrics.ascender - face->glyph->metrics.horiBearingY + 63) >> 6);
    // Row j of the image, whichever way the bitmap flows in memory.
    const uint8_t* topRow = bitmap.buffer;
    if (bitmap.pitch < 0)
        topRow -= static_cast<int64_t>(bitmap.pitch) * (static_cast<int64_t>(bitmap.rows) - 1);
    for (uint32_t j = 0; j < bitmap.rows; ++j) {
        int64_t ty = firstRow + j;
        if (ty < top || ty >= bottom) continue;
        const uint8_t* row = topRow + static_cast<int64_t>(bitmap.pitch) * j;
        for (uint32_t k = 0; k < bitmap.width; ++k) {
            int64_t tx = static_cast<int64_t>(cell->x) + k;
            if (tx >= right) break;
            uint32_t alpha;
            if (!PixelAlpha(bitmap, row, k, &alpha)) return;
            pixels[static_cast<size_t>(ty) * texWidth + tx] = kBlank | (alpha << 24);
        }
    }
}
