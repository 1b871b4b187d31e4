#include "Files/Graphics/Graphics_TextureSlots.h"

#include <algorithm>
#include <cmath>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

bool g_cornerIds = false;
int32_t g_globalScale = 1;

// One quad's corners in the order TL, TR, BR, BL.
struct Quad {
    float x[4];
    float y[4];
};

// The corners of the box (lx0, ly0)-(lx1, ly1) around the pivot, turned by `angle` unless it is
// below the threshold.
Quad Place(float px, float py, float lx0, float ly0, float lx1, float ly1, float angle, float threshold) {
    const float lx[4] = {lx0, lx1, lx1, lx0};
    const float ly[4] = {ly0, ly0, ly1, ly1};
    Quad q;
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) {
            q.x[i] = px + lx[i];
            q.y[i] = py + ly[i];
        }
        return q;
    }
    float s = std::sin(angle), c = std::cos(angle);
    for (int i = 0; i < 4; ++i) {
        q.x[i] = px + lx[i] * c + ly[i] * s;
        q.y[i] = py - lx[i] * s + ly[i] * c;
    }
    return q;
}

uint32_t MarkCorner(uint32_t colour, int corner) {
    colour &= ~0x00010001u;
    if (corner & 1) colour |= 0x00000001u;
    if (corner & 2) colour |= 0x00010000u;
    return colour;
}

// The six vertices TL, TR, BR, BR, BL, TL of a quad with one texture rectangle and a colour per
// corner; corner ids on top when asked.
void EmitQuad(CTexture* texture, const Quad& q, float u0, float v0, float u1, float v1,
              const uint32_t colour[4], bool markCorners) {
    static const int kOrder[6] = {0, 1, 2, 2, 3, 0};
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v0, v0, v1, v1};
    auto* out = static_cast<DrawVertex*>(GR_Batch_AllocVertices(PRIM_TRIANGLELIST, texture, 24, 6));
    const float z = GR_GetDepth();
    for (int i = 0; i < 6; ++i) {
        int c = kOrder[i];
        out[i] =
            DrawVertex{q.x[c], q.y[c], z, markCorners ? MarkCorner(colour[c], c) : colour[c], u[c], v[c]};
    }
}

void EmitQuad(CTexture* texture, const Quad& q, float u0, float v0, float u1, float v1, uint32_t colour,
              bool markCorners) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    EmitQuad(texture, q, u0, v0, u1, v1, colours, markCorners);
}

// White at the current draw alpha.
uint32_t CurrentAlphaWhite() {
    return (GR_Draw_GetAlphaByte() << 24) | 0x00FFFFFFu;
}

// The alpha byte rounded to nearest (the general entry draw and the tiled draws).
uint32_t RoundedAlphaByte(float alpha) {
    float a = alpha * 255.0f;
    if (!(a > 0.0f)) return 0;
    if (a > 255.0f) a = 255.0f;
    return static_cast<uint32_t>(std::lrint(a));
}

uint32_t ScriptToARGB(uint32_t colour, uint32_t alphaByte) {
    return Colour_ToARGB(colour, alphaByte);
}

// A slot as drawing sees it: its device texture, the image size, and the texel size of the device
// texture (which may be larger than the image: sizes are rounded up to powers of two).
struct Slot {
    CTexture* device;
    int32_t width, height;
    float uScale, vScale;
};

bool GetSlot(int32_t index, Slot* out) {
    const TextureSlot* s = Texture_Get(index);
    if (!s) return false;
    *out = Slot{s->device, s->width, s->height, s->uScale, s->vScale};
    if (s->device) {
        out->uScale = 1.0f / static_cast<float>(s->device->Width());
        out->vScale = 1.0f / static_cast<float>(s->device->Height());
    }
    return true;
}

// The page slot of an entry; false when the entry or its page is not usable.
bool EntryPage(const TexturePageEntry* entry, Slot* out) {
    return entry && GetSlot(entry->page, out);
}

int32_t CropWidth(const TexturePageEntry* e) {
    return e->cropWidth == 0 ? 1 : e->cropWidth;
}
int32_t CropHeight(const TexturePageEntry* e) {
    return e->cropHeight == 0 ? 1 : e->cropHeight;
}

// Pixels of an image file in memory (a new memory-manager block), or null.
uint32_t* DecodeImage(const uint8_t* data, size_t size, bool scaled, int32_t* width, int32_t* height) {
    if (!data || size == 0) return nullptr;
    if (Image_IsPNG(data, size)) {
        int32_t w = -1, h = -1;
        uint32_t* pixels = ReadPNG(data, size, &w, &h, scaled);
        uint32_t* copy = nullptr;
        if (pixels && w > 0 && h > 0) {
            size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
            copy = static_cast<uint32_t*>(MM_ALLOC(bytes, false));
            std::copy(pixels, pixels + bytes / 4, copy);
            *width = w;
            *height = h;
        }
        ReadPNG_Free();
        return copy;
    }
    if (Image_IsJPEG(data, size)) return JPEG_Decode(data, size, width, height);
    if (Image_IsGIF(data, size)) return GIF_Decode(data, size, width, height);
    return nullptr;
}

int32_t SlotFromImage(const uint8_t* data, size_t size, bool scaled) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = DecodeImage(data, size, scaled, &w, &h);
    if (!pixels) return -1;
    int32_t slot = Texture_CreateFromPixels(w, h, pixels);
    MM_FREE(pixels);
    GR_Texture_SyncScales(slot);
    return slot;
}

// X mod period with the sign of X, moved to the first period start at or left of the area.
float AlignTile(float start, float period, float areaStart) {
    float p = std::fmod(start, period);
    if (p > 0.0f) p -= period;
    while (p + period < areaStart)
        p += period;
    return p;
}

}  // namespace

// ---- Creation and queries ----

int32_t GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, bool /*withDepth*/,
                          int32_t formatKind) {
    int32_t slot = Texture_Create(width, height, 0);
    if (slot < 0) return -1;
    const int32_t kind = formatKind == 1 ? 12 : formatKind == 2 ? 13 : TEXKIND_A8R8G8B8;
    if (renderTarget || kind != TEXKIND_A8R8G8B8) {
        // The table made a plain texture from the slot's pixels: put the one asked for in its place.
        // (Render targets always carry a depth buffer here.)
        CTexture* plain = Texture_Device(slot);
        Texture_AttachDevice(slot, nullptr);
        CTexture_Free(plain);
        Texture_AttachDevice(slot, CTexture_Create(width, height, 0, renderTarget ? 4u : 0u, kind));
    }
    GR_Texture_SyncScales(slot);
    return slot;
}

int32_t GR_Texture_CreateFromData(int32_t width, int32_t height, const void* bytes, int64_t size) {
    if (!bytes) return -1;
    if (width > 0 && height > 0 && size == static_cast<int64_t>(width) * height * 4) {
        int32_t slot = Texture_CreateFromPixels(width, height, static_cast<const uint32_t*>(bytes));
        GR_Texture_SyncScales(slot);
        return slot;
    }
    if (size <= 0) return -1;
    return SlotFromImage(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), false);
}

int32_t GR_Texture_CreateFromImageFile(const uint8_t* bytes, uint32_t size, int32_t /*flag*/) {
    return SlotFromImage(bytes, size, true);
}

int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap) {
    if (!bitmap || !bitmap->IsValid()) return -1;
    return GR_Texture_CreateFromData(bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels(),
                                     static_cast<int64_t>(bitmap->GetByteSize()));
}

float GR_Texture_GetUVWidth(int32_t slot) {
    Slot s;
    return GetSlot(slot, &s) ? static_cast<float>(s.width) * s.uScale : 1.0f;
}

float GR_Texture_GetUVHeight(int32_t slot) {
    Slot s;
    return GetSlot(slot, &s) ? static_cast<float>(s.height) * s.vScale : 1.0f;
}

void GR_Texture_SetPriority(int32_t slot, int32_t priority) {
    CTexture* record = Texture_Device(slot);
    GfxDevice* device = GR_Device();
    if (device && record && record->texture)
        device->SetPriority(record->texture, static_cast<uint32_t>(priority));
}

void GR_Texture_SyncScales(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    if (!s || !s->device) return;
    s->uScale = 1.0f / static_cast<float>(s->device->Width());
    s->vScale = 1.0f / static_cast<float>(s->device->Height());
}

void GR_Texture_FlushAll() {
    if (!g_DeviceTextureOptions.onDemand) return;
    for (CTexture* r = CTexture_First(); r; r = r->next)
        DeviceTexture_Free(r);
}

void GR_Texture_Flush(int32_t slot) {
    CTexture* r = Texture_Device(slot);
    if (r && g_DeviceTextureOptions.onDemand) DeviceTexture_Free(r);
}

void GR_Texture_FreeAll() {
    Texture_FreeAll();
    GR_Surface_ForgetAll();
}

void GR_Texture_SetGlobalScale(int32_t scale) {
    g_globalScale = scale > 0 ? scale : 1;
}

int32_t GR_Texture_GetGlobalScale() {
    return g_globalScale;
}

void GR_Texture_SetCornerIds(bool on) {
    g_cornerIds = on;
}

bool GR_Texture_GetCornerIds() {
    return g_cornerIds;
}

// ---- Whole-slot quads ----

bool GR_Texture_Draw(int32_t slot, float x, float y) {
    Slot slotView;
    if (!GetSlot(slot, &slotView)) return false;
    const Slot* s = &slotView;
    Quad q = Place(x, y, 0.0f, 0.0f, static_cast<float>(s->width), static_cast<float>(s->height), 0.0f, 1.0f);
    EmitQuad(s->device, q, 0.0f, 0.0f, s->width * s->uScale, s->height * s->vScale, CurrentAlphaWhite(),
             g_cornerIds);
    return true;
}

bool GR_Texture_DrawExt(int32_t slot, float xOrigin, float yOrigin, float x, float y, float xScale,
                        float yScale, float angle, uint32_t colour, float alpha) {
    Slot slotView;
    if (!GetSlot(slot, &slotView)) return false;
    const Slot* s = &slotView;
    float lx0 = -xOrigin * xScale, ly0 = -yOrigin * yScale;
    Quad q = Place(x, y, lx0, ly0, lx0 + s->width * xScale, ly0 + s->height * yScale, angle, 0.001f);
    EmitQuad(s->device, q, 0.0f, 0.0f, s->width * s->uScale, s->height * s->vScale,
             Draw_ColourToARGB(colour, alpha), false);
    return true;
}

bool GR_Texture_DrawPart(int32_t slot, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colour, float alpha) {
    Slot slotView;
    if (!GetSlot(slot, &slotView)) return false;
    const Slot* s = &slotView;
    Quad q = Place(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.001f);
    EmitQuad(s->device, q, left * s->uScale, top * s->vScale, (left + width) * s->uScale,
             (top + height) * s->vScale, Draw_ColourToARGB(colour, alpha), false);
    return true;
}

bool GR_Texture_DrawGeneral(int32_t slot, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colourTL, uint32_t colourTR,
                            uint32_t colourBR, uint32_t colourBL, float alpha) {
    Slot slotView;
    if (!GetSlot(slot, &slotView)) return false;
    const Slot* s = &slotView;
    Quad q = Place(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.01f);
    const uint32_t colours[4] = {Draw_ColourToARGB(colourTL, alpha), Draw_ColourToARGB(colourTR, alpha),
                                 Draw_ColourToARGB(colourBR, alpha), Draw_ColourToARGB(colourBL, alpha)};
    EmitQuad(s->device, q, left * s->uScale, top * s->vScale, (left + width) * s->uScale,
             (top + height) * s->vScale, colours, false);
    return true;
}

bool GR_Texture_DrawTiled(int32_t slot, float xOrigin, float yOrigin, float x, float y, float xScale,
                          float yScale, bool tileHorizontally, bool tileVertically, float areaLeft,
                          float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha) {
    Slot slotView;
    if (!GetSlot(slot, &slotView)) return false;
    const Slot* s = &slotView;
    const float tw = std::trunc(s->width * xScale), th = std::trunc(s->height * yScale);
    if (tw <= 0.0f || th <= 0.0f) return false;
    const uint32_t argb = ScriptToARGB(colour, RoundedAlphaByte(alpha));
    const float ox = -xOrigin * xScale, oy = -yOrigin * yScale;
    const float w = s->width * xScale, h = s->height * yScale;
    const float u1 = s->width * s->uScale, v1 = s->height * s->vScale;
    const float z = GR_GetDepth();
    float X = std::nearbyint(x);
    if (tileHorizontally) X = AlignTile(X, tw, areaLeft);
    for (; X < areaLeft + areaWidth; X += tw) {
        float Y = std::nearbyint(y);
        if (tileVertically) Y = AlignTile(Y, th, areaTop);
        for (; Y < areaTop + areaHeight; Y += th) {
            auto* v = static_cast<DrawVertex*>(GR_Batch_AllocVertices(PRIM_TRIANGLEFAN, s->device, 24, 4));
            v[0] = DrawVertex{X + ox, Y + oy, z, argb, 0.0f, 0.0f};
            v[1] = DrawVertex{X + w + ox, Y + oy, z, argb, u1, 0.0f};
            v[2] = DrawVertex{X + w + ox, Y + h + oy, z, argb, u1, v1};
            v[3] = DrawVertex{X + ox, Y + h + oy, z, argb, 0.0f, v1};
            if (!tileVertically) break;
        }
        if (!tileHorizontally) break;
    }
    return true;
}

// ---- Texture-page entry quads ----

bool GR_Texture_DrawEntry(const TexturePageEntry* e, float x, float y) {
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    float left = x + e->cropX, top = y + e->cropY;
    Quad q = Place(left, top, 0.0f, 0.0f, static_cast<float>(CropWidth(e)), static_cast<float>(CropHeight(e)),
                   0.0f, 1.0f);
    EmitQuad(s->device, q, e->x * s->uScale, e->y * s->vScale, (e->x + e->width) * s->uScale,
             (e->y + e->height) * s->vScale, CurrentAlphaWhite(), g_cornerIds);
    return true;
}

bool GR_Texture_DrawEntryPos(const TexturePageEntry* e, float x1, float y1, float x2, float y2, float x3,
                             float y3, float x4, float y4, uint32_t colour, float alpha) {
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    Quad q = {{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    EmitQuad(s->device, q, e->x * s->uScale, e->y * s->vScale, (e->x + e->width) * s->uScale,
             (e->y + e->height) * s->vScale, Draw_ColourToARGB(colour, alpha), g_cornerIds);
    return true;
}

bool GR_Texture_DrawEntryExt(const TexturePageEntry* e, float xOrigin, float yOrigin, float x, float y,
                             float xScale, float yScale, float angle, uint32_t colour, float alpha) {
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    float lx0 = (e->cropX - xOrigin) * xScale, ly0 = (e->cropY - yOrigin) * yScale;
    Quad q = Place(x, y, lx0, ly0, lx0 + CropWidth(e) * xScale, ly0 + CropHeight(e) * yScale, angle, 0.001f);
    EmitQuad(s->device, q, e->x * s->uScale, e->y * s->vScale, (e->x + e->width) * s->uScale,
             (e->y + e->height) * s->vScale, Draw_ColourToARGB(colour, alpha), g_cornerIds);
    return true;
}

namespace {
// A part given in frame pixels, moved past the cropped-away left and top borders: the part's
// position inside the stored image and the draw position shifted by whole pixels.
struct EntryPart {
    float x, y, width, height;
    float partLeft, partTop;
};

EntryPart ClipToBorder(const TexturePageEntry* e, float left, float top, float width, float height, float x,
                       float y, float xScale, float yScale, float s, float c) {
    EntryPart p{x, y, width, height, 0.0f, 0.0f};
    if (e->cropX > left) {
        float d = e->cropX - left;
        p.x += std::trunc(d * c * xScale);
        p.y -= std::trunc(d * s * yScale);
        p.width -= d;
    } else {
        p.partLeft = left - e->cropX;
    }
    if (e->cropY > top) {
        float d = e->cropY - top;
        p.x += std::trunc(d * s * xScale);
        p.y += std::trunc(d * c * yScale);
        p.height -= d;
    } else {
        p.partTop = top - e->cropY;
    }
    return p;
}
}  // namespace

bool GR_Texture_DrawEntryPart(const TexturePageEntry* e, float left, float top, float width, float height,
                              float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                              float alpha) {
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    const float sn = std::sin(angle), cs = std::cos(angle);
    EntryPart p = ClipToBorder(e, left, top, width, height, x, y, xScale, yScale, sn, cs);
    const float cropW = static_cast<float>(CropWidth(e)), cropH = static_cast<float>(CropHeight(e));
    if (p.partLeft + p.width > cropW) p.width = cropW - p.partLeft;
    if (p.partTop + p.height > cropH) p.height = cropH - p.partTop;
    if (p.width <= 0.0f || p.height <= 0.0f) return true;
    Quad q = Place(p.x, p.y, 0.0f, 0.0f, p.width * xScale, p.height * yScale, angle, 0.001f);
    // The stored image may be scaled against the frame: map the part through that ratio.
    const float rx = e->width / cropW, ry = e->height / cropH;
    const float u0 = e->x + rx * p.partLeft, v0 = e->y + ry * p.partTop;
    EmitQuad(s->device, q, u0 * s->uScale, v0 * s->vScale, (u0 + rx * p.width) * s->uScale,
             (v0 + ry * p.height) * s->vScale, Draw_ColourToARGB(colour, alpha), g_cornerIds);
    return true;
}

bool GR_Texture_DrawEntryGeneral(const TexturePageEntry* e, float left, float top, float width, float height,
                                 float x, float y, float xScale, float yScale, float angle, uint32_t colourTL,
                                 uint32_t colourTR, uint32_t colourBR, uint32_t colourBL, float alpha) {
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    const uint32_t a = RoundedAlphaByte(alpha);
    const float sn = std::sin(angle), cs = std::cos(angle);
    EntryPart p = ClipToBorder(e, left, top, width, height, x, y, xScale, yScale, sn, cs);
    if (p.width > CropWidth(e)) p.width = static_cast<float>(CropWidth(e));
    if (p.height > CropHeight(e)) p.height = static_cast<float>(CropHeight(e));
    const float W = p.width * xScale, H = p.height * yScale;
    Quad q;
    if (std::fabs(angle) < 0.01f) {
        q = Place(p.x, p.y, 0.0f, 0.0f, W, H, 0.0f, 1.0f);
    } else {
        q.x[0] = p.x;
        q.y[0] = p.y;
        q.x[1] = p.x + W * cs;
        q.y[1] = p.y - W * sn;
        q.x[2] = q.x[1] + H * sn;
        q.y[2] = q.y[1] + H * cs;
        q.x[3] = p.x + H * sn;
        q.y[3] = p.y + H * cs;
    }
    const float u0 = e->x + p.partLeft, v0 = e->y + p.partTop;
    const uint32_t colours[4] = {ScriptToARGB(colourTL, a), ScriptToARGB(colourTR, a),
                                 ScriptToARGB(colourBR, a), ScriptToARGB(colourBL, a)};
    EmitQuad(s->device, q, u0 * s->uScale, v0 * s->vScale, (u0 + p.width) * s->uScale,
             (v0 + p.height) * s->vScale, colours, g_cornerIds);
    return true;
}

bool GR_Texture_DrawEntryTiled(const TexturePageEntry* e, float xOrigin, float yOrigin, float x, float y,
                               float xScale, float yScale, bool tileHorizontally, bool tileVertically,
                               float /*areaLeft*/, float /*areaTop*/, float /*areaWidth*/,
                               float /*areaHeight*/, uint32_t colour, float alpha) {
    if (!e || xScale < 0.0001f || yScale < 0.0001f) return false;
    Slot page;
    if (!EntryPage(e, &page)) return false;
    const Slot* s = &page;
    if (GR_IsCameraMode()) {
        const CCamera* camera = g_CM.GetActiveCamera();
        if (camera && !camera->Is2D()) tileHorizontally = tileVertically = false;
    }
    if (!tileHorizontally && !tileVertically)
        return GR_Texture_DrawEntryExt(e, xOrigin, yOrigin, x, y, xScale, yScale, 0.0f, colour, alpha);

    const float tileW = e->frameWidth * xScale, tileH = e->frameHeight * yScale;
    if (!(tileW > 0.0f) || !(tileH > 0.0f)) return true;
    const int32_t* area = g_Transforms.visibleArea;  // left, top, right, bottom
    float spanW = tileW, spanH = tileH;
    if (tileHorizontally) {
        spanW = std::trunc((area[2] - area[0] + tileW - 1.0f) / tileW + 2.0f) * tileW;
        x = std::fmod(x - area[0], tileW) + area[0] - tileW;
    }
    if (tileVertically) {
        spanH = std::trunc((area[3] - area[1] + tileH - 1.0f) / tileH + 2.0f) * tileH;
        y = std::fmod(y - area[1], tileH) + area[1] - tileH;
    }
    const int64_t columns = static_cast<int64_t>(spanW / tileW), rows = static_cast<int64_t>(spanH / tileH);
    if (columns < 1 || rows < 1) return true;

    const uint32_t argb = Draw_ColourToARGB(colour, alpha);
    const float u0 = e->x * s->uScale, v0 = e->y * s->vScale;
    const float u1 = (e->x + e->width) * s->uScale, v1 = (e->y + e->height) * s->vScale;
    const float quadW = CropWidth(e) * xScale, quadH = CropHeight(e) * yScale;
    const float left0 = x + e->cropX * xScale;
    const float z = GR_GetDepth();
    const uint32_t c0 = g_cornerIds ? MarkCorner(argb, 0) : argb;
    const uint32_t c1 = g_cornerIds ? MarkCorner(argb, 1) : argb;
    const uint32_t c2 = g_cornerIds ? MarkCorner(argb, 2) : argb;
    const uint32_t c3 = g_cornerIds ? MarkCorner(argb, 3) : argb;
    // Whole rows share an allocation while they fit the batch; a row too long for one batch is
    // split into pieces that do.
    const int64_t maxQuads = GR_Batch_MaxVertices() / 6;
    const int64_t quadsPerChunk = columns <= maxQuads ? (maxQuads / columns) * columns : maxQuads;
    int64_t total = rows * columns, done = 0;
    DrawVertex* v = nullptr;
    int64_t left = 0;  // quads left in the current allocation
    for (int64_t r = 0; r < rows; ++r) {
        const float top = y + e->cropY * yScale + r * tileH, bottom = top + quadH;
        for (int64_t c = 0; c < columns; ++c, ++done) {
            if (left == 0) {
                left = std::min(quadsPerChunk, total - done);
                v = static_cast<DrawVertex*>(
                    GR_Batch_AllocVertices(PRIM_TRIANGLELIST, s->device, 24, static_cast<int32_t>(left * 6)));
            }
            const float l = left0 + c * tileW, rt = l + quadW;
            --left;
            // BL, TL, TR, TR, BR, BL: with corner ids BL 0, TL 1, TR 2, BR 3.
            v[0] = DrawVertex{l, bottom, z, c0, u0, v1};
            v[1] = DrawVertex{l, top, z, c1, u0, v0};
            v[2] = DrawVertex{rt, top, z, c2, u1, v0};
            v[3] = DrawVertex{rt, top, z, c2, u1, v0};
            v[4] = DrawVertex{rt, bottom, z, c3, u1, v1};
            v[5] = DrawVertex{l, bottom, z, c0, u0, v1};
            v += 6;
        }
    }
    return true;
}

void GR_TextureSlots_ResetGlobals() {
    g_cornerIds = false;
    g_globalScale = 1;
}
