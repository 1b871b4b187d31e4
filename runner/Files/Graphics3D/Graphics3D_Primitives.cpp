// Immediate 3-D primitives: a fixed array of vertices submitted in pieces that keep strips and fans
// connected, and the solid shapes built from them.
#include <cmath>
#include <cstring>

#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics3D/Graphics3D_Model.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"

namespace {

constexpr int32_t kVertexArray = 1001;

struct PrimitiveState {
    int32_t kind = 0;
    Vertex3D vertices[kVertexArray] = {};
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t slot = -1;
    const TexturePageEntry* entry = nullptr;
    float pageWidth = 1, pageHeight = 1;
};
PrimitiveState g_p;

int32_t CapacityOf(int32_t kind) {
    if (kind == PRIM_TRIANGLELIST) return 999;
    return kind >= 1 && kind <= 6 ? 1000 : 0;
}

void Submit() {
    if (g_p.kind < 1 || g_p.kind > 6 || g_p.count <= 0) return;
    if (GraphicsRecorder* r = Graphics3D_RecordingTarget()) {
        r->Add(g_p.kind, g_p.count, g_p.vertices);
        return;
    }
    CTexture* texture = g_p.slot >= 0 ? Texture_Device(g_p.slot) : nullptr;
    void* out = GR_Batch_AllocVertices(g_p.kind, texture, 36, g_p.count);
    memcpy(out, g_p.vertices, sizeof(Vertex3D) * static_cast<size_t>(g_p.count));
}

void Continue() {
    Submit();
    Vertex3D* v = g_p.vertices;
    switch (g_p.kind) {
        case PRIM_LINESTRIP:
            v[0] = v[g_p.count - 1];
            g_p.count = 1;
            break;
        case PRIM_TRIANGLESTRIP:
            v[0] = v[g_p.count - 2];
            v[1] = v[g_p.count - 1];
            g_p.count = 2;
            break;
        case PRIM_TRIANGLEFAN:
            v[1] = v[g_p.count - 1];
            g_p.count = 2;
            break;
        default:
            g_p.count = 0;
            break;
    }
}

uint32_t DrawColour() {
    return GR_Draw_GetColourARGB() & ~1u;
}

uint32_t OwnColour(int32_t colour, float alpha) {
    return Colour_ToARGB(static_cast<uint32_t>(colour) | 1u, Colour_AlphaToByte(alpha));
}

void Add(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v, bool mapped) {
    if (g_p.capacity <= 0) return;  // a kind that never draws keeps nothing
    if (g_p.count >= g_p.capacity) Continue();
    if (mapped && g_p.entry) {
        u = (g_p.entry->cropWidth * u + g_p.entry->x) / g_p.pageWidth;
        v = (g_p.entry->cropHeight * v + g_p.entry->y) / g_p.pageHeight;
    }
    g_p.vertices[g_p.count++] = {x, y, z, nx, ny, nz, colour, u, v};
}

// Shapes: the batch flushed and texture repeat on around the building.
struct ShapeScope {
    bool repeat;
    ShapeScope() : repeat(GR_GetTextureRepeat()) {
        GraphicsFlush();
        GR_SetTextureRepeat(true);
    }
    ~ShapeScope() {
        GraphicsFlush();
        GR_SetTextureRepeat(repeat);
    }
};

void V(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Add(x, y, z, nx, ny, nz, DrawColour(), u, v, true);
}

constexpr double kPi = 3.14159265358979323846;

struct Ring {
    int32_t steps;
    float c[129], s[129];
    explicit Ring(int32_t n) : steps(n < 3 ? 3 : n > 128 ? 128 : n) {
        for (int32_t i = 0; i <= steps; ++i) {
            c[i] = static_cast<float>(std::cos(2 * kPi * i / steps));
            s[i] = static_cast<float>(std::sin(2 * kPi * i / steps));
        }
    }
};

void BottomFan(const Ring& r, float cx, float cy, float z1, float rx, float ry, int32_t texture) {
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLEFAN, texture);
    V(cx, cy, z1, 0, 0, -1, 0, 0);
    for (int32_t i = r.steps; i >= 0; --i)
        V(cx + r.c[i] * rx, cy + r.s[i] * ry, z1, 0, 0, -1, 0, 0);
    GR_D3D_PrimitiveEnd();
}

}  // namespace

void GR_D3D_PrimitiveBegin(int32_t kind, int32_t texture) {
    g_p.count = 0;
    g_p.kind = kind;
    g_p.capacity = CapacityOf(kind);
    g_p.slot = -1;
    g_p.entry = nullptr;
    g_p.pageWidth = g_p.pageHeight = 1;
    if (texture == -1) return;
    if (texture >= 0 && texture < TEXTURE_SLOT_LIMIT) {
        if (Texture_Exists(texture)) g_p.slot = texture;
        return;
    }
    const TextureRef ref = TextureRef::FromHandle(texture);
    const TextureSlot* page = ref.IsEntry() ? Texture_Get(ref.entry->page) : nullptr;
    if (!page) return;  // an unknown handle: drawn untextured
    g_p.slot = ref.entry->page;
    g_p.entry = ref.entry;
    g_p.pageWidth = page->uScale > 0.0f ? 1.0f / page->uScale : static_cast<float>(page->width);
    g_p.pageHeight = page->vScale > 0.0f ? 1.0f / page->vScale : static_cast<float>(page->height);
}

void GR_D3D_Vertex(float x, float y, float z) {
    Add(x, y, z, 0, 0, 0, DrawColour(), 0, 0, false);
}
void GR_D3D_VertexColour(float x, float y, float z, int32_t colour, float alpha) {
    Add(x, y, z, 0, 0, 0, OwnColour(colour, alpha), 0, 0, false);
}
void GR_D3D_VertexTexture(float x, float y, float z, float u, float v) {
    Add(x, y, z, 0, 0, 0, DrawColour(), u, v, true);
}
void GR_D3D_VertexTextureColour(float x, float y, float z, float u, float v, int32_t colour, float alpha) {
    Add(x, y, z, 0, 0, 0, OwnColour(colour, alpha), u, v, true);
}
void GR_D3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz) {
    Add(x, y, z, nx, ny, nz, DrawColour(), 0, 0, false);
}
void GR_D3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                               float alpha) {
    Add(x, y, z, nx, ny, nz, OwnColour(colour, alpha), 0, 0, false);
}
void GR_D3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Add(x, y, z, nx, ny, nz, DrawColour(), u, v, true);
}
void GR_D3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                      int32_t colour, float alpha) {
    Add(x, y, z, nx, ny, nz, OwnColour(colour, alpha), u, v, true);
}

void GR_D3D_PrimitiveEnd() {
    Submit();
}

void GR_D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                      float v) {
    ShapeScope scope;
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLELIST, texture);
    const float us[6] = {0, 0, h, h, h, 0}, vs[6] = {0, v, v, v, 0, 0};
    auto face = [&](const float (*p)[3], float nx, float ny, float nz, const float* fu, const float* fv) {
        for (int i = 0; i < 6; ++i)
            V(p[i][0], p[i][1], p[i][2], nx, ny, nz, fu[i], fv[i]);
    };
    const float bottom[6][3] = {{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y2, z1}, {x2, y1, z1}, {x1, y1, z1}};
    face(bottom, 0, 0, -1, us, vs);
    const float top[6][3] = {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x2, y2, z2}, {x1, y2, z2}, {x1, y1, z2}};
    const float topU[6] = {0, h, h, h, 0, 0}, topV[6] = {0, 0, v, v, v, 0};
    face(top, 0, 0, 1, topU, topV);
    const float back[6][3] = {{x1, y2, z1}, {x1, y2, z2}, {x2, y2, z2}, {x2, y2, z2}, {x2, y2, z1}, {x1, y2, z1}};
    face(back, 0, 1, 0, us, vs);
    const float right[6][3] = {{x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}, {x2, y1, z2}, {x2, y1, z1}, {x2, y2, z1}};
    face(right, 1, 0, 0, us, vs);
    const float front[6][3] = {{x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2}, {x1, y1, z2}, {x1, y1, z1}, {x2, y1, z1}};
    face(front, 0, -1, 0, us, vs);
    const float left[6][3] = {{x1, y1, z1}, {x1, y1, z2}, {x1, y2, z2}, {x1, y2, z2}, {x1, y2, z1}, {x1, y1, z1}};
    face(left, -1, 0, 0, us, vs);
    GR_D3D_PrimitiveEnd();
}

void GR_D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                         float v, bool closed, int32_t steps) {
    ShapeScope scope;
    const Ring r(steps);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    if (closed) {
        GR_D3D_PrimitiveBegin(PRIM_TRIANGLEFAN, texture);
        V(cx, cy, z2, 0, 0, 1, 0, v);
        for (int32_t i = 0; i <= r.steps; ++i)
            V(cx + r.c[i] * rx, cy + r.s[i] * ry, z2, 0, 0, 1, 0, v);
        GR_D3D_PrimitiveEnd();
    }
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLESTRIP, texture);
    for (int32_t i = 0; i <= r.steps; ++i) {
        const float u = static_cast<float>(i) * h / static_cast<float>(r.steps);
        V(cx + r.c[i] * rx, cy + r.s[i] * ry, z2, r.c[i], r.s[i], 0, u, v);
        V(cx + r.c[i] * rx, cy + r.s[i] * ry, z1, r.c[i], r.s[i], 0, u, 0);
    }
    GR_D3D_PrimitiveEnd();
    if (closed) BottomFan(r, cx, cy, z1, rx, ry, texture);
}

void GR_D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                     float v, bool closed, int32_t steps) {
    ShapeScope scope;
    const Ring r(steps);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLESTRIP, texture);
    for (int32_t i = 0; i <= r.steps; ++i) {
        const float u = static_cast<float>(i) * h / static_cast<float>(r.steps);
        V(cx, cy, z2, 0, 0, 1, u, v);
        V(cx + r.c[i] * rx, cy + r.s[i] * ry, z1, r.c[i], r.s[i], 0, u, 0);
    }
    GR_D3D_PrimitiveEnd();
    if (closed) BottomFan(r, cx, cy, z1, rx, ry, texture);
}

void GR_D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                          float v, int32_t steps) {
    ShapeScope scope;
    const Ring r(steps);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, cz = (z1 + z2) / 2;
    const float rx = (x2 - x1) / 2, ry = (y2 - y1) / 2, rz = (z2 - z1) / 2;
    const int32_t rings = (r.steps + 1) / 2;
    for (int32_t b = 0; b < rings; ++b) {
        const double a[2] = {b * kPi / rings, (b + 1) * kPi / rings};
        GR_D3D_PrimitiveBegin(PRIM_TRIANGLESTRIP, texture);
        for (int32_t i = 0; i <= r.steps; ++i) {
            const float u = static_cast<float>(i) * h / static_cast<float>(r.steps);
            for (int k = 0; k < 2; ++k) {
                const float sa = static_cast<float>(std::sin(a[k])), ca = static_cast<float>(std::cos(a[k]));
                V(cx + r.c[i] * sa * rx, cy + r.s[i] * sa * ry, cz + ca * rz, r.c[i] * sa, r.s[i] * sa, ca, u,
                  static_cast<float>(b + k) * v / static_cast<float>(rings));
            }
        }
        GR_D3D_PrimitiveEnd();
    }
}

void GR_D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                     float v) {
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f) return;
    ShapeScope scope;
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLEFAN, texture);
    V(x1, y1, z1, nx, ny, 0, 0, 0);
    V(x2, y2, z1, nx, ny, 0, h, 0);
    V(x2, y2, z2, nx, ny, 0, h, v);
    V(x1, y1, z2, nx, ny, 0, 0, v);
    GR_D3D_PrimitiveEnd();
}

void GR_D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float h,
                      float v) {
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (length == 0.0f) return;
    ShapeScope scope;
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    GR_D3D_PrimitiveBegin(PRIM_TRIANGLEFAN, texture);
    V(x1, y1, z1, nx, 0, nz, 0, 0);
    V(x1, y2, z1, nx, 0, nz, 0, v);
    V(x2, y2, z2, nx, 0, nz, h, v);
    V(x2, y1, z2, nx, 0, nz, h, 0);
    GR_D3D_PrimitiveEnd();
}

void Graphics3D_ResetPrimitives() {
    g_p.kind = 0;
    g_p.count = 0;
    g_p.capacity = 0;
    g_p.slot = -1;
    g_p.entry = nullptr;
    Graphics3D_SetRecordingTarget(nullptr);
}
