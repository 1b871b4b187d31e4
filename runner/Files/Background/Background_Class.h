// CBackground: a background resource. One image, drawn whole, in part, stretched, tiled or
// transformed; in version-2 game data also a tile set (the image cut into tiles, with animated
// tiles) that tilemaps draw from. Backgrounds of the game data draw from a region of the shared
// texture pages; made and loaded ones own a bitmap and a texture made from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Graphics/Texture_Table.h"

class CBitmap32;
class GameDataView;

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    void Clear();
    // Reads a BGND record at `offset` (version-2 data continues with the tile set). False, with
    // the view's error set, when the record, its page entry or its tile table lies outside the file.
    bool LoadFromChunk(GameDataView& file, uint32_t offset);
    // A copy of the source (not its tile set); a bitmap is copied and gets its own texture.
    void Assign(const CBackground* source);
    // Reads the page region back into an own bitmap and texture; false when the background has a
    // bitmap already or has no readable page region.
    bool MakeBitmapFromPage();

    // From an image of 32-bit pixels (width × height words 0xAARRGGBB). An image larger than the
    // largest texture side becomes an opaque blue image of the largest allowed size, with a message.
    void CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool removeBackground,
                          bool smooth, bool preload, bool source32);
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                        bool preload);
    // From an image file in the save area, else the bundle. False, leaving the background as it
    // was, when the file cannot be read or does not decode.
    bool LoadFromFile(const char* fileName, bool removeBackground, bool smooth, bool preload, bool source32);
    // From image data recognised by its first bytes (JPEG, GIF, PNG, tried in that order). False,
    // with "Failed to decode background data in %s", when none decodes; the background is unchanged.
    bool LoadFromMemory(const char* fileName, const uint8_t* data, size_t length, bool removeBackground,
                        bool smooth, bool preload, bool source32);
    bool LoadFromJPEG(const uint8_t* data, size_t length, bool removeBackground, bool smooth, bool preload,
                      bool source32);
    bool LoadFromGIF(const uint8_t* data, size_t length, bool removeBackground, bool smooth, bool preload,
                     bool source32);
    bool LoadFromPNG(const uint8_t* data, size_t length, bool removeBackground, bool smooth, bool preload,
                     bool source32);
    void SetAlphaFromBackground(const CBackground* source);

    void CreateTexture();
    void FreeTexture();
    // What it draws from: its page region, else its own texture slot.
    TextureRef GetTextureRef() const;
    // The script value of GetTextureRef (a page handle or a slot, -1 for none).
    int32_t GetTexture() const { return GetTextureRef().ToHandle(); }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    bool GetTransparent() const { return transparent; }
    bool GetSmooth() const { return smooth; }
    bool GetPreload() const { return preload; }
    const CBitmap32* GetBitmap() const { return bitmap; }
    const TexturePageEntry* GetPageEntry() const { return pageEntry; }
    int32_t GetTextureSlot() const { return texture; }

    // Drawing; colours 0xBBGGRR, alpha 0..1, angles in degrees. Nothing is reported on failure.
    void Draw(float x, float y) const;
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                 float alpha) const;
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha) const;
    void DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha) const;
    bool DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;
    void DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                   float alpha) const;

    // The tile set (version-2 data).
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t tileBorderX = 0, tileBorderY = 0;
    int32_t tileColumns = 0;
    int32_t tileFrames = 0;
    int32_t tileCount = 0;
    int64_t tileFrameTime = 0;
    // Image-tile number shown for entry (tile × tileFrames + frame); 0 outside the table.
    uint32_t GetTileId(int64_t entry) const;

private:
    bool LoadDecoded(uint32_t* pixels, int32_t w, int32_t h, bool removeBackground, bool smooth, bool preload,
                     bool source32);

    int32_t width = 0, height = 0;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    int32_t texture = -1;
    CBitmap32* bitmap = nullptr;
    const TexturePageEntry* pageEntry = nullptr;
    // tileCount × tileFrames little-endian words inside the game data (not owned).
    const uint8_t* tileIds = nullptr;
};
