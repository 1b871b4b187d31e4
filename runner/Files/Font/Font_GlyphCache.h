// The glyph cache of a font rasterised at run time: a texture cut into equal cells, each holding
// one rendered glyph. A glyph is rendered into a cell on first use; when every cell is taken, the
// cell filled longest ago is emptied for the new glyph (if that cell was used earlier in the same
// frame, the pending vertex batch is submitted first, because its vertices still read the cell).
#pragma once

#include <cstdint>

struct FontGlyph;
typedef struct FT_FaceRec_* FT_Face;

struct GlyphCacheCell {
    GlyphCacheCell* next;
    GlyphCacheCell* previous;
    FontGlyph* glyph;  // null while empty
    int32_t x;
    int32_t y;
    uint32_t lastFrame;
};

class GlyphCache {
public:
    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // A blank texture of the size (white, alpha 0) cut into cells of the face's largest advance
    // by its line height, 2 pixels apart and 2 from the edges. The cache does not own the face.
    void Init(int32_t textureWidth, int32_t textureHeight, FT_Face face);
    // Renders the glyph into the cell filled longest ago and makes that cell the newest; the glyph
    // takes the cell's position. Null when the cache has no cells.
    GlyphCacheCell* Insert(FontGlyph* glyph, uint32_t frame);
    // Frees the cells. The texture belongs to the font (its own texture); the face too.
    void FreeCells();
    // The font freed the texture: the cache renders nothing more until it is made again.
    void DetachTexture() { textureSlot = -1; }

    int32_t TextureSlot() const { return textureSlot; }
    int32_t CellCount() const { return cellCount; }
    int32_t CellWidth() const { return cellWidth; }
    int32_t CellHeight() const { return cellHeight; }
    FT_Face Face() const { return face; }
    void ForgetFace() { face = nullptr; }
    // Newest first.
    GlyphCacheCell* Head() const { return head; }

private:
    // Copies the rendered glyph into the cell's rectangle of the pixel copy, clipped to the cell.
    void Render(FontGlyph* glyph, const GlyphCacheCell* cell);

    GlyphCacheCell* head = nullptr;
    GlyphCacheCell* tail = nullptr;
    int32_t textureSlot = -1;
    int32_t cellCount = 0;
    FT_Face face = nullptr;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t gapX = 2;
    int32_t gapY = 2;
};

// The side of a square cache texture for cells of (line height + 4) × (largest advance + 4):
// 512 when that holds 20 cells, else doubled until it does (never beyond the largest texture side).
int32_t GlyphCache_TextureSide(int32_t lineHeight, int32_t maxAdvance);
