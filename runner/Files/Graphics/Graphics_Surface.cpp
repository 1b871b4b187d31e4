#include "Files/Graphics/Graphics_Surface.h"

#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kBuckets = 128;
constexpr int32_t kPushWords = 14;
constexpr int32_t kPushLimit = 496;
constexpr float kDegreesToRadians = 0.01745329238474369f;

struct SurfaceTable {
    std::vector<CSurface*> buckets[kBuckets];  // each bucket in insertion order
    int32_t nextId = 0;
};
SurfaceTable g_table;

int32_t g_application = SURFACE_NO_APPLICATION;
int32_t g_applicationWidth = 0;
int32_t g_applicationHeight = 0;
int32_t g_bound[4] = {-1, -1, -1, -1};
int32_t g_viewStack[SURFACE_VIEW_STACK_WORDS];
int32_t g_viewWords = 0;

std::vector<CSurface*>& Bucket(int32_t id) {
    return g_table.buckets[static_cast<uint32_t>(id) & (kBuckets - 1)];
}

bool IsBound(int32_t id) {
    for (int32_t b : g_bound)
        if (b == id) return true;
    return false;
}

void DeleteRecord(int32_t id) {
    std::vector<CSurface*>& bucket = Bucket(id);
    for (size_t i = 0; i < bucket.size(); ++i)
        if (bucket[i]->id == id) {
            delete bucket[i];
            bucket.erase(bucket.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
}

// The viewport and the 2-D view over (x, y, w, h): through the default camera in camera mode.
void SetView(float x, float y, float w, float h, float angle) {
    if (GR_IsCameraMode())
        GR_Camera_SetView(x, y, w, h, angle);
    else
        GR_SetView2D(x, y, w, h, angle);
}

void Push(int32_t word) {
    g_viewStack[g_viewWords++] = word;
}

int32_t FloatBits(float f) {
    int32_t bits;
    memcpy(&bits, &f, 4);
    return bits;
}

float BitsFloat(int32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

int32_t MakeSurface(int32_t width, int32_t height, int32_t id, bool depth, int32_t formatKind) {
    CSurface* record = nullptr;
    if (id == -1) {
        int32_t newId = g_table.nextId;
        while (GR_Surface_Exists(newId))
            ++newId;
        int32_t slot = GR_Texture_Create(width, height, true, depth, formatKind);
        if (slot < 0) return -1;
        record = new CSurface{newId, slot, width, height};
        Bucket(newId).push_back(record);
        g_table.nextId = newId + 1;
    } else {
        record = GR_Surface_Get(id);
        if (!record) return -1;
        int32_t slot = GR_Texture_Create(width, height, true, depth, formatKind);
        if (slot < 0) return -1;
        record->texture = slot;
        record->width = width;
        record->height = height;
    }
    if (record->id == g_application) {
        g_applicationWidth = width;
        g_applicationHeight = height;
    }
    return record->id;
}

}  // namespace

CSurface* GR_Surface_Get(int32_t id) {
    for (CSurface* s : Bucket(id))
        if (s->id == id) return s;
    return nullptr;
}

int32_t GR_Surface_NextId() {
    return g_table.nextId;
}

bool GR_Surface_Exists(int32_t id) {
    return GR_Surface_Get(id) != nullptr;
}

int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id) {
    return MakeSurface(width, height, id, false, 4);
}

int32_t GR_Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t formatKind) {
    return MakeSurface(width, height, id, true, formatKind);
}

CSurface* GR_Surface_ReleaseTexture(int32_t id) {
    CSurface* s = GR_Surface_Get(id);
    if (!s) return nullptr;
    if (IsBound(id)) GR_Surface_ResetTarget();
    Texture_Free(s->texture);
    s->texture = -1;
    return s;
}

void GR_Surface_Free(int32_t id, bool force) {
    if (id == g_application && !force) return;
    if (!GR_Surface_Exists(id)) return;
    GraphicsFlush();
    GR_Surface_ReleaseTexture(id);
    DeleteRecord(id);
}

bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height) {
    CSurface* s = GR_Surface_Get(id);
    if (!s) return false;
    GraphicsFlush();
    GR_Surface_ReleaseTexture(id);
    s->width = s->height = 0;
    if (id == g_application) g_applicationWidth = g_applicationHeight = 1;
    return GR_Surface_Create(width, height, id) >= 0;
}

int32_t GR_Surface_GetWidth(int32_t id) {
    if (id == g_application) return g_applicationWidth;
    CSurface* s = GR_Surface_Get(id);
    return s ? s->width : -1;
}

int32_t GR_Surface_GetHeight(int32_t id) {
    if (id == g_application) return g_applicationHeight;
    CSurface* s = GR_Surface_Get(id);
    return s ? s->height : -1;
}

int32_t GR_Surface_GetTexture(int32_t id) {
    CSurface* s = GR_Surface_Get(id);
    return s ? s->texture : -1;
}

bool GR_Surface_SetTarget(int32_t index, int32_t id) {
    if (index < 0 || index > 3 || !GR_Device()) return false;
    CSurface* s = GR_Surface_Get(id);
    CTexture* texture = s ? Texture_Device(s->texture) : nullptr;
    if (!texture || g_viewWords > kPushLimit) return false;
    GraphicsFlush();
    if (index > 0) {
        g_bound[index] = id;
        return SetRenderTarget(index, texture);
    }
    int32_t vx, vy, vw, vh;
    GR_GetViewport(&vx, &vy, &vw, &vh);
    Push(vx);
    Push(vy);
    Push(vw);
    Push(vh);
    for (int i = 0; i < 4; ++i)
        Push(static_cast<int32_t>(g_Transforms.view2D[i]));
    Push(FloatBits(g_Transforms.view2D[4]));
    Push(g_Transforms.legacyOrthographic ? 1 : 0);
    for (int32_t b : g_bound)
        Push(b);
    if (!PushRenderTarget()) {
        Error_ShowMessage(
            "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
            false);
        return false;
    }
    if (!SetRenderTarget(0, texture)) return false;
    GR_SetViewport(0, 0, s->width, s->height);
    SetView(0.0f, 0.0f, static_cast<float>(s->width), static_cast<float>(s->height), 0.0f);
    g_bound[0] = id;
    GR_MarkViewChanged();
    return true;
}

bool GR_Surface_ResetTarget() {
    if (!GR_Device()) return false;
    GraphicsFlush();
    if (!PopRenderTarget()) return false;
    if (g_viewWords < kPushWords) {
        g_bound[0] = -1;
        return false;
    }
    g_viewWords -= kPushWords;
    const int32_t* w = g_viewStack + g_viewWords;
    for (int i = 0; i < 4; ++i)
        g_bound[i] = w[10 + i];
    g_Transforms.legacyOrthographic = w[9] != 0;
    const float x = static_cast<float>(w[4]), y = static_cast<float>(w[5]);
    const float width = static_cast<float>(w[6]), height = static_cast<float>(w[7]);
    const float angle = BitsFloat(w[8]);
    if (g_Frame.guiDrawing) {
        GR_BeginGUI();
    } else {
        GR_SetViewport(w[0], w[1], w[2], w[3]);
        SetView(x, y, width, height, angle);
    }
    GR_MarkViewChanged();
    return true;
}

int32_t GR_Surface_GetBound(int32_t index) {
    return (index >= 0 && index < 4) ? g_bound[index] : -1;
}

int32_t GR_Surface_ViewStackWords() {
    return g_viewWords;
}

// ---- Drawing ----

void GR_Surface_Draw(int32_t id, float x, float y) {
    if (CSurface* s = GR_Surface_Get(id)) GR_Texture_Draw(s->texture, x, y);
}

void GR_Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle,
                        uint32_t colour, float alpha) {
    if (CSurface* s = GR_Surface_Get(id))
        GR_Texture_DrawExt(s->texture, 0.0f, 0.0f, x, y, xScale, yScale, angle * kDegreesToRadians, colour,
                           alpha);
}

void GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour,
                              float alpha) {
    CSurface* s = GR_Surface_Get(id);
    if (!s || !(width > 0.0f) || !(height > 0.0f)) return;
    int32_t sw = GR_Surface_GetWidth(id), sh = GR_Surface_GetHeight(id);
    if (sw <= 0 || sh <= 0) return;
    GR_Texture_DrawExt(s->texture, 0.0f, 0.0f, x, y, width / static_cast<float>(sw),
                       height / static_cast<float>(sh), 0.0f, colour, alpha);
}

bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, uint32_t colour, float alpha) {
    CSurface* s = GR_Surface_Get(id);
    if (!s || !GR_Texture_DrawPart(s->texture, left, top, width, height, x, y, xScale, yScale, 0.0f, colour,
                                   alpha)) {
        Error_ReportScriptError("Trying to use non-existing surface.", false);
        return false;
    }
    return true;
}

void GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colourTL, uint32_t colourTR,
                            uint32_t colourBR, uint32_t colourBL, float alpha) {
    if (CSurface* s = GR_Surface_Get(id))
        GR_Texture_DrawGeneral(s->texture, left, top, width, height, x, y, xScale, yScale,
                               angle * kDegreesToRadians, colourTL, colourTR, colourBR, colourBL, alpha);
}

void GR_Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                          bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                          float areaHeight, uint32_t colour, float alpha) {
    if (CSurface* s = GR_Surface_Get(id))
        GR_Texture_DrawTiled(s->texture, 0.0f, 0.0f, x, y, xScale, yScale, tileHorizontally, tileVertically,
                             areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
}

TBitmap* GR_Surface_ToBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!GR_Device() || width < 1 || height < 1) return nullptr;
    GraphicsFlush();
    CSurface* s = GR_Surface_Get(id);
    CTexture* texture = s ? Texture_Device(s->texture) : nullptr;
    if (!texture) return nullptr;
    uint32_t* read = GR_D3D_ReadTexturePixels(texture, x, y, width, height);
    if (!read) return nullptr;
    TBitmap* bitmap = CreateTBitmap();
    bitmap->SetFormat(BITMAP_FORMAT_32BIT);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* rows = nullptr;
    int32_t rowBytes = 0;
    if (bitmap->Lock(0, &rows, &rowBytes) && rows) {
        for (int32_t row = 0; row < height; ++row)
            memcpy(rows + static_cast<size_t>(row) * rowBytes, read + static_cast<size_t>(row) * width,
                   static_cast<size_t>(width) * 4);
        bitmap->Unlock(0);
    }
    MM_FREE(read);
    return bitmap;
}

void GR_Surface_FreeAll() {
    for (auto& bucket : g_table.buckets)
        for (size_t i = 0; i < bucket.size(); ++i)
            GR_Surface_ReleaseTexture(bucket[i]->id);
    GR_Surface_ForgetAll();
}

void GR_Surface_ForgetAll() {
    for (auto& bucket : g_table.buckets) {
        for (CSurface* s : bucket)
            delete s;
        bucket.clear();
    }
    g_application = SURFACE_NO_APPLICATION;
}

int32_t GR_Surface_GetApplicationSurface() {
    return g_application;
}

void GR_Surface_SetApplicationSurface(int32_t id) {
    g_application = id;
    if (CSurface* s = GR_Surface_Get(id)) {
        g_applicationWidth = s->width;
        g_applicationHeight = s->height;
    }
}

void GR_Surface_GetApplicationSize(int32_t* width, int32_t* height) {
    if (width) *width = g_applicationWidth;
    if (height) *height = g_applicationHeight;
}

void GR_Surface_ResetGlobals() {
    GR_Surface_ForgetAll();
    g_table.nextId = 0;
    g_applicationWidth = g_applicationHeight = 0;
    for (int32_t& b : g_bound)
        b = -1;
    g_viewWords = 0;
}
