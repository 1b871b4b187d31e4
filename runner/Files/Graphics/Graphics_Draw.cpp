#include "Files/Graphics/Graphics_Draw.h"

#include <memory>

#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

namespace {

class GraphicsDraw : public DrawInterface {
public:
    float Depth() override { return GR_GetDepth(); }
    uint32_t FrameCounter() override { return static_cast<uint32_t>(GR_Batch_FrameNumber()); }
    bool MarkQuadCorners() override { return GR_Texture_GetCornerIds(); }
    void* AllocVertices(int32_t kind, int32_t textureSlot, int32_t vertexSize, int32_t count) override {
        return GR_Batch_AllocVertices(kind, Texture_Device(textureSlot), vertexSize, count);
    }
    void Flush() override { GraphicsFlush(); }

    void PrimitiveBegin(int32_t kind, int32_t textureSlot) override {
        GR_Draw_PrimitiveBegin(kind, textureSlot);
    }
    void Vertex(float x, float y) override { GR_Draw_Vertex(x, y); }
    void PrimitiveEnd() override { GR_Draw_PrimitiveEnd(); }
    void RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                         uint32_t c4, bool outline) override {
        GR_Draw_RectangleColour(x1, y1, x2, y2, static_cast<int32_t>(c1), static_cast<int32_t>(c2),
                                static_cast<int32_t>(c3), static_cast<int32_t>(c4), outline);
    }

    bool TextureDraw(TextureRef t, float x, float y) override {
        return t.IsEntry() ? GR_Texture_DrawEntry(t.entry, x, y) : GR_Texture_Draw(t.slot, x, y);
    }
    bool TextureDrawExt(TextureRef t, float xOrigin, float yOrigin, float x, float y, float xscale,
                        float yscale, float angle, uint32_t colour, float alpha) override {
        return t.IsEntry()
                   ? GR_Texture_DrawEntryExt(t.entry, xOrigin, yOrigin, x, y, xscale, yscale, angle, colour,
                                             alpha)
                   : GR_Texture_DrawExt(t.slot, xOrigin, yOrigin, x, y, xscale, yscale, angle, colour, alpha);
    }
    bool TextureDrawPart(TextureRef t, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t colour, float alpha) override {
        return t.IsEntry() ? GR_Texture_DrawEntryPart(t.entry, left, top, width, height, x, y, xscale, yscale,
                                                      angle, colour, alpha)
                           : GR_Texture_DrawPart(t.slot, left, top, width, height, x, y, xscale, yscale,
                                                 angle, colour, alpha);
    }
    bool TextureDrawGeneral(TextureRef t, float left, float top, float width, float height, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                            uint32_t c4, float alpha) override {
        return t.IsEntry() ? GR_Texture_DrawEntryGeneral(t.entry, left, top, width, height, x, y, xscale,
                                                         yscale, angle, c1, c2, c3, c4, alpha)
                           : GR_Texture_DrawGeneral(t.slot, left, top, width, height, x, y, xscale, yscale,
                                                    angle, c1, c2, c3, c4, alpha);
    }
    bool TextureDrawTiled(TextureRef t, float xOrigin, float yOrigin, float x, float y, float xscale,
                          float yscale, bool tileHorizontally, bool tileVertically, float areaLeft,
                          float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                          float alpha) override {
        return t.IsEntry() ? GR_Texture_DrawEntryTiled(t.entry, xOrigin, yOrigin, x, y, xscale, yscale,
                                                       tileHorizontally, tileVertically, areaLeft, areaTop,
                                                       areaWidth, areaHeight, colour, alpha)
                           : GR_Texture_DrawTiled(t.slot, xOrigin, yOrigin, x, y, xscale, yscale,
                                                  tileHorizontally, tileVertically, areaLeft, areaTop,
                                                  areaWidth, areaHeight, colour, alpha);
    }

    void SpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha) override {
        ::SpriteDraw(Sprite_Get(sprite), frame, x, y, xscale, yscale, angle, colour, alpha);
    }
    void SpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float width, float height,
                           float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                           uint32_t c2, uint32_t c3, uint32_t c4, float alpha) override {
        if (CSprite* s = Sprite_Get(sprite))
            s->DrawGeneral(frame, left, top, width, height, x, y, xscale, yscale, angle, c1, c2, c3, c4,
                           alpha);
    }
};

GraphicsDraw g_draw;

// The built-in default font draws from the overlay font image with the overlay's glyph table.
static_assert(BUILTIN_GLYPH_LAST - BUILTIN_GLYPH_FIRST + 1 == 105, "the built-in font covers 32..136");

const uint8_t* BuiltinGlyphTable() {
    return BuiltinImages_OverlayGlyphs();
}

// Captures for the resource built-ins: the screen made opaque, a surface with its alpha.
CBitmap32* Captured(TBitmap* bitmap, bool keepAlpha) {
    std::unique_ptr<TBitmap> owned(bitmap);
    if (!owned) return nullptr;
    auto* out = new CBitmap32(owned.get(), false, false, keepAlpha);
    if (!out->IsValid()) {
        delete out;
        return nullptr;
    }
    return out;
}

}  // namespace

DrawInterface* GR_Draw_Interface() {
    return &g_draw;
}

CBitmap32* GR_Screen_CaptureBitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
    return Captured(GR_Screen_ToBitmap(x, y, w, h), false);
}

CBitmap32* GR_Surface_CaptureBitmap(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
    return Captured(GR_Surface_ToBitmap(surface, x, y, w, h), true);
}

int32_t GR_BuiltinFontTexture() {
    size_t size = 0;
    const uint8_t* table = BuiltinImages_Table(&size);
    if (!table || size < 4 + 8 * (BUILTIN_IMAGE_OVERLAY_FONT + 1)) return -1;
    auto word = [table](size_t at) {
        return static_cast<uint32_t>(table[at]) | (static_cast<uint32_t>(table[at + 1]) << 8) |
               (static_cast<uint32_t>(table[at + 2]) << 16) | (static_cast<uint32_t>(table[at + 3]) << 24);
    };
    uint32_t bytes = word(4 + 8 * BUILTIN_IMAGE_OVERLAY_FONT),
             offset = word(8 + 8 * BUILTIN_IMAGE_OVERLAY_FONT);
    if (offset > size || bytes > size - offset) return -1;
    int32_t w = 0, h = 0;
    uint32_t* pixels = Image_DecodeFile(table + offset, bytes, &w, &h);
    if (!pixels) return -1;
    int32_t slot = Texture_CreateFromPixels(w, h, pixels);
    MM_FREE(pixels);
    GR_Texture_SyncScales(slot);
    return slot;
}

void Graphics2D_Install() {
    Draw_Set(&g_draw);
    GR_Draw_Init();
    Font_SetBuiltinGlyphs(BuiltinGlyphTable());
}
