#include "Files/Graphics/Graphics_Primitives.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"

namespace {

struct ColouredVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ColouredVertex) == 16, "the untextured vertex is 16 bytes");

constexpr int32_t kMaxPrecision = 64;

void BuildCircleTables(int32_t n);

struct DrawState {
    DrawState() { BuildCircleTables(24); }
    uint32_t colour = 0xFF000000u;  // 0xAARRGGBB
    uint32_t alpha = 255;
    int32_t precision = 24;
};
float g_cos[kMaxPrecision + 1];
float g_sin[kMaxPrecision + 1];
DrawState g_state;

struct UserPrimitive {
    int32_t kind = 0;
    int32_t slot = -1;  // the texture slot drawn from, -1 none
    const TexturePageEntry* entry = nullptr;
    float textureWidth = 1.0f;  // texels of the entry's page
    float textureHeight = 1.0f;
    int32_t count = 0;
    DrawVertex vertices[USER_PRIMITIVE_MAX_VERTICES];
};
UserPrimitive g_primitive;

float OffsetX() {
    return g_Transforms.pixelOffsetX;
}
float OffsetY() {
    return g_Transforms.pixelOffsetY;
}

CTexture* Blank() {
    return g_D3D.blankTexture;
}

ColouredVertex* Coloured(int32_t kind, int32_t n) {
    return static_cast<ColouredVertex*>(GR_Batch_AllocVertices(kind, Blank(), 16, n));
}

DrawVertex* Textured(int32_t kind, int32_t n) {
    return static_cast<DrawVertex*>(GR_Batch_AllocVertices(kind, Blank(), 24, n));
}

void Put(ColouredVertex* v, float x, float y, uint32_t colour) {
    *v = ColouredVertex{x, y, GR_GetDepth(), colour};
}

void Put(DrawVertex* v, float x, float y, uint32_t colour) {
    *v = DrawVertex{x, y, GR_GetDepth(), colour, 0.0f, 0.0f};
}

uint32_t WithCurrentAlpha(int32_t colour) {
    return Colour_ToARGB(static_cast<uint32_t>(colour), g_state.alpha);
}

void BuildCircleTables(int32_t n) {
    for (int32_t i = 0; i <= n; ++i) {
        double a = 2.0 * 3.14159265358979323846 * i / n;
        g_cos[i] = static_cast<float>(std::cos(a));
        g_sin[i] = static_cast<float>(std::sin(a));
    }
}

bool IsWhole(float v) {
    return std::floor(v) == v;
}

// Circles and ellipses: the box (x1, y1)-(x2, y2) offset by the pixel offset.
void DrawEllipse(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    x1 += OffsetX();
    x2 += OffsetX();
    y1 += OffsetY();
    y2 += OffsetY();
    float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    float rx = std::fabs(x2 - x1) * 0.5f, ry = std::fabs(y2 - y1) * 0.5f;
    const int32_t n = g_state.precision;
    const float* c = g_cos;
    const float* s = g_sin;
    if (outline) {
        ColouredVertex* v = Coloured(PRIM_LINESTRIP, n + 1);
        for (int32_t i = 0; i <= n; ++i)
            Put(v + i, cx + c[i] * rx, cy + s[i] * ry, edge);
        return;
    }
    ColouredVertex* v = Coloured(PRIM_TRIANGLELIST, 3 * n);
    for (int32_t i = 0; i < n; ++i) {
        Put(v++, cx, cy, centre);
        Put(v++, cx + c[i] * rx, cy + s[i] * ry, edge);
        Put(v++, cx + c[i + 1] * rx, cy + s[i + 1] * ry, edge);
    }
}

// Rounded rectangles: a centre and four quarter arcs around the inner corners, as a fan (filled)
// or a strip along the border (outline).
void DrawRoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius, uint32_t centre,
                   uint32_t edge, bool outline) {
    x1 += OffsetX();
    x2 += OffsetX();
    y1 += OffsetY();
    y2 += OffsetY();
    float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    if (xRadius > w) xRadius = w;
    if (yRadius > h) yRadius = h;
    float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    float hx = w * 0.5f - xRadius * 0.5f, hy = h * 0.5f - yRadius * 0.5f;
    float rx = xRadius * 0.5f, ry = yRadius * 0.5f;
    const int32_t n = g_state.precision, q = n / 4;
    const float* c = g_cos;
    const float* s = g_sin;
    DrawVertex* v = Textured(outline ? PRIM_LINESTRIP : PRIM_TRIANGLEFAN, n + 6);
    DrawVertex* first = v + 1;
    DrawVertex* out = v + 1;
    const float corners[4][2] = {
        {cx + hx, cy + hy}, {cx - hx, cy + hy}, {cx - hx, cy - hy}, {cx + hx, cy - hy}};
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t i = k * q; i <= (k + 1) * q; ++i)
            Put(out++, corners[k][0] + c[i] * rx, corners[k][1] + s[i] * ry, edge);
    *out = *first;
    if (outline)
        *v = *first;
    else
        Put(v, cx, cy, centre);
}

void ThickLine(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
    float dx = x2 - x1, dy = y2 - y1;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    float h = width * 0.5f;
    float t = dy * h / length, s = dx * h / length;
    x1 += OffsetX();
    x2 += OffsetX();
    y1 += OffsetY();
    y2 += OffsetY();
    ColouredVertex* v = Coloured(PRIM_TRIANGLEFAN, 4);
    Put(v + 0, x1 - t, y1 + s, c1);
    Put(v + 1, x2 - t, y2 + s, c2);
    Put(v + 2, x2 + t, y2 - s, c2);
    Put(v + 3, x1 + t, y1 - s, c1);
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
              uint32_t c3, bool outline) {
    DrawVertex* v = Textured(outline ? PRIM_LINESTRIP : PRIM_TRIANGLELIST, outline ? 4 : 3);
    Put(v + 0, x1, y1, c1);
    Put(v + 1, x2, y2, c2);
    Put(v + 2, x3, y3, c3);
    if (outline) Put(v + 3, x1, y1, c1);
}

void AddVertex(float x, float y, float u, float v, uint32_t colour) {
    UserPrimitive& p = g_primitive;
    if (p.count >= USER_PRIMITIVE_MAX_VERTICES) return;
    if (p.entry) {
        u = (p.entry->cropWidth * u + p.entry->x) / p.textureWidth;
        v = (p.entry->cropHeight * v + p.entry->y) / p.textureHeight;
    }
    p.vertices[p.count++] = DrawVertex{x, y, GR_GetDepth(), colour, u, v};
}

}  // namespace

// ---- Colour conversions ----

uint32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(red) & 0xFFu) | ((static_cast<uint32_t>(green) & 0xFFu) << 8) |
           ((static_cast<uint32_t>(blue) & 0xFFu) << 16);
}

uint32_t Colour_AlphaToByte(float alpha) {
    if (!(alpha > 0.0f)) return 0;  // NaN too
    if (alpha > 1.0f) alpha = 1.0f;
    return static_cast<uint32_t>(alpha * 255.0f);
}

uint32_t Colour_ToARGB(uint32_t colour, uint32_t alphaByte) {
    return (alphaByte << 24) | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

uint32_t Colour_SetAlphaByte(uint32_t argb, uint32_t alphaByte) {
    return (argb & 0x00FFFFFFu) | (alphaByte << 24);
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float amount) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        float v = static_cast<float>((b >> shift) & 0xFFu) * amount +
                  static_cast<float>((a >> shift) & 0xFFu) * (1.0f - amount);
        long r = std::lrint(v);
        out |= (static_cast<uint32_t>(r) & 0xFFu) << shift;
    }
    return out;
}

// ---- Draw state ----

void GR_Draw_SetColour(int32_t colour) {
    g_state.colour = Colour_ToARGB(static_cast<uint32_t>(colour), g_state.alpha);
}

void GR_Draw_SetAlpha(float alpha) {
    g_state.alpha = Colour_AlphaToByte(alpha);
    g_state.colour = Colour_SetAlphaByte(g_state.colour, g_state.alpha);
}

uint32_t GR_Draw_GetColour() {
    uint32_t c = g_state.colour;
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

uint32_t GR_Draw_GetColourARGB() {
    return g_state.colour;
}

float GR_Draw_GetAlpha() {
    return static_cast<float>(g_state.alpha) / 255.0f;
}

uint32_t GR_Draw_GetAlphaByte() {
    return g_state.alpha;
}

void GR_Draw_ResetColour() {
    g_state.colour = 0xFF000000u;
    g_state.alpha = 255;
}

void GR_Draw_Clear(int32_t colour) {
    GR_Draw_ClearAlpha(colour, 0.0f);
}

void GR_Draw_ClearAlpha(int32_t colour, float alpha) {
    GraphicsFlush();
    GR_D3D_Clear((static_cast<uint32_t>(colour) & 0xFFFFFFu) | (Colour_AlphaToByte(alpha) << 24), 1.0f, 0, 7);
}

void GR_Draw_SetCirclePrecision(int32_t n) {
    if (n < 4) n = 4;
    if (n > kMaxPrecision) n = kMaxPrecision;
    n &= ~3;
    g_state.precision = n;
    BuildCircleTables(n);
}

int32_t GR_Draw_GetCirclePrecision() {
    return g_state.precision;
}

void GR_Draw_Init() {
    GR_Draw_SetCirclePrecision(24);
}

// ---- Shapes ----

void GR_Draw_Point(float x, float y) {
    Put(Coloured(PRIM_POINTLIST, 1), x + OffsetX(), y + OffsetY(), g_state.colour);
}

void GR_Draw_PointColour(float x, float y, int32_t colour) {
    Put(Coloured(PRIM_POINTLIST, 1), x + OffsetX(), y + OffsetY(), WithCurrentAlpha(colour));
}

void GR_Draw_Line(float x1, float y1, float x2, float y2) {
    ColouredVertex* v = Coloured(PRIM_LINELIST, 2);
    Put(v + 0, x1 + OffsetX(), y1 + OffsetY(), g_state.colour);
    Put(v + 1, x2 + OffsetX(), y2 + OffsetY(), g_state.colour);
}

void GR_Draw_LineColour(float x1, float y1, float x2, float y2, int32_t colour1, int32_t colour2) {
    ColouredVertex* v = Coloured(PRIM_LINELIST, 2);
    Put(v + 0, x1 + OffsetX(), y1 + OffsetY(), WithCurrentAlpha(colour1));
    Put(v + 1, x2 + OffsetX(), y2 + OffsetY(), WithCurrentAlpha(colour2));
}

void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
    ThickLine(x1, y1, x2, y2, width, g_state.colour, g_state.colour);
}

void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, int32_t colour1,
                             int32_t colour2) {
    ThickLine(x1, y1, x2, y2, width, WithCurrentAlpha(colour1), WithCurrentAlpha(colour2));
}

void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    uint32_t c = g_state.colour;
    Triangle(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, int32_t colour1,
                            int32_t colour2, int32_t colour3, bool outline) {
    Triangle(x1, y1, x2, y2, x3, y3, WithCurrentAlpha(colour1), WithCurrentAlpha(colour2),
             WithCurrentAlpha(colour3), outline);
}

void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = g_state.colour;
    const float ox = OffsetX(), oy = OffsetY();
    if (!outline) {
        // Left and top stay on the pixel edges; right and bottom move past the last pixel, so the
        // pixels x1..x2 and y1..y2 are all covered.
        float right = x2 + ox, bottom = y2 + oy;
        DrawVertex* v = Textured(PRIM_TRIANGLELIST, 6);
        Put(v + 0, x1, y1, c);
        Put(v + 1, right, y1, c);
        Put(v + 2, right, bottom, c);
        Put(v + 3, right, bottom, c);
        Put(v + 4, x1, bottom, c);
        Put(v + 5, x1, y1, c);
        return;
    }
    float left = x1 + ox, top = y1 + oy, right = x2 + ox, bottom = y2 + oy;
    DrawVertex* v = Textured(PRIM_LINESTRIP, 5);
    Put(v + 0, left, top, c);
    Put(v + 1, right, top, c);
    Put(v + 2, right, bottom, c);
    Put(v + 3, left, bottom, c);
    Put(v + 4, left, top, c);
    // A line strip leaves out the last pixel of each edge: light the corners as points.
    DrawVertex* p = Textured(PRIM_POINTLIST, 4);
    Put(p + 0, left, top, c);
    Put(p + 1, right, top, c);
    Put(p + 2, right, bottom, c);
    Put(p + 3, left, bottom, c);
}

void GR_Draw_RectangleColour(float x1, float y1, float x2, float y2, int32_t colourTL, int32_t colourTR,
                             int32_t colourBR, int32_t colourBL, bool outline) {
    float right = x2 + OffsetX(), bottom = y2 + OffsetY();
    if (x1 > right) std::swap(x1, right);
    if (y1 > bottom) std::swap(y1, bottom);
    if (IsWhole(right)) right += 0.01f;
    if (IsWhole(bottom)) bottom += 0.01f;
    uint32_t tl = WithCurrentAlpha(colourTL), tr = WithCurrentAlpha(colourTR);
    uint32_t br = WithCurrentAlpha(colourBR), bl = WithCurrentAlpha(colourBL);
    DrawVertex* v = Textured(outline ? PRIM_LINESTRIP : PRIM_TRIANGLEFAN, 5);
    Put(v + 0, x1, y1, tl);
    Put(v + 1, right, y1, tr);
    Put(v + 2, right, bottom, br);
    Put(v + 3, x1, bottom, bl);
    Put(v + 4, x1, y1, tl);
}

void GR_Draw_Circle(float x, float y, float radius, bool outline) {
    DrawEllipse(x - radius, y - radius, x + radius, y + radius, g_state.colour, g_state.colour, outline);
}

void GR_Draw_CircleColour(float x, float y, float radius, int32_t centreColour, int32_t edgeColour,
                          bool outline) {
    DrawEllipse(x - radius, y - radius, x + radius, y + radius, WithCurrentAlpha(centreColour),
                WithCurrentAlpha(edgeColour), outline);
}

void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    DrawEllipse(x1, y1, x2, y2, g_state.colour, g_state.colour, outline);
}

void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, int32_t centreColour, int32_t edgeColour,
                           bool outline) {
    DrawEllipse(x1, y1, x2, y2, WithCurrentAlpha(centreColour), WithCurrentAlpha(edgeColour), outline);
}

namespace {
void OrderForRoundRect(float* x1, float* y1, float* x2, float* y2) {
    if (*x1 > *x2) std::swap(*x1, *x2);
    if (*y1 > *y2) std::swap(*y1, *y2);
    if (IsWhole(*x2)) *x2 += 0.01f;
    if (IsWhole(*y2)) *y2 += 0.01f;
}
}  // namespace

void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius, bool outline) {
    OrderForRoundRect(&x1, &y1, &x2, &y2);
    DrawRoundRect(x1, y1, x2, y2, xRadius, yRadius, g_state.colour, g_state.colour, outline);
}

void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                             int32_t centreColour, int32_t edgeColour, bool outline) {
    OrderForRoundRect(&x1, &y1, &x2, &y2);
    DrawRoundRect(x1, y1, x2, y2, xRadius, yRadius, WithCurrentAlpha(centreColour),
                  WithCurrentAlpha(edgeColour), outline);
}

void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    float dx = x2 - x1, dy = y2 - y1;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    if (size > length) size = length;
    const uint32_t c = g_state.colour;
    ColouredVertex* line = Coloured(PRIM_LINELIST, 2);
    Put(line + 0, x1 + OffsetX(), y1 + OffsetY(), c);
    Put(line + 1, x2 + OffsetX(), y2 + OffsetY(), c);
    float hx = size * dx / length, hy = size * dy / length;
    DrawVertex* head = Textured(PRIM_TRIANGLELIST, 3);
    Put(head + 0, x2 - hx - hy / 3.0f, y2 - hy + hx / 3.0f, c);
    Put(head + 1, x2, y2, c);
    Put(head + 2, x2 - hx + hy / 3.0f, y2 - hy - hx / 3.0f, c);
}

void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    const int32_t light = 0xFFFFFF, dark = 0x808080;
    int32_t upperLeft = up ? light : dark, lowerRight = up ? dark : light;
    GR_Draw_TriangleColour(x1, y1, x2, y1, x1, y2, upperLeft, upperLeft, upperLeft, false);
    GR_Draw_TriangleColour(x1, y2, x2, y1, x2, y2, lowerRight, lowerRight, lowerRight, false);
    GR_Draw_Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, false);
}

void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, int32_t backColour,
                       int32_t minColour, int32_t midColour, int32_t maxColour, int32_t direction,
                       bool showBack, bool showBorder) {
    if (showBack) {
        GR_Draw_RectangleColour(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
        if (showBorder) GR_Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    if (!(amount > 0.0f)) return;  // NaN too
    if (amount > 100.0f) amount = 100.0f;
    float f = amount / 100.0f;
    switch (direction) {
        case 1:
            x1 = x2 - (x2 - x1) * f;
            break;
        case 2:
            y2 = y1 + (y2 - y1) * f;
            break;
        case 3:
            y1 = y2 - (y2 - y1) * f;
            break;
        default:
            x2 = x1 + (x2 - x1) * f;
            break;
    }
    uint32_t colour =
        amount <= 50.0f
            ? Colour_Lerp(static_cast<uint32_t>(minColour), static_cast<uint32_t>(midColour), amount / 50.0f)
            : Colour_Lerp(static_cast<uint32_t>(midColour), static_cast<uint32_t>(maxColour),
                          (amount - 50.0f) / 50.0f);
    int32_t c = static_cast<int32_t>(colour);
    GR_Draw_RectangleColour(x1, y1, x2, y2, c, c, c, c, false);
    if (showBorder) GR_Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

// ---- User primitive ----

void GR_Draw_PrimitiveBegin(int32_t kind, int32_t texture) {
    UserPrimitive& p = g_primitive;
    p.count = 0;
    p.kind = kind;
    p.slot = -1;
    p.entry = nullptr;
    p.textureWidth = p.textureHeight = 1.0f;
    if (texture == -1) return;
    if (texture >= 0 && texture < TEXTURE_SLOT_LIMIT && Texture_Exists(texture)) {
        p.slot = texture;
        return;
    }
    TextureRef ref = texture > TEXTURE_SLOT_LIMIT ? TextureRef::FromHandle(texture) : TextureRef::None();
    const TextureSlot* page = ref.IsEntry() ? Texture_Get(ref.entry->page) : nullptr;
    if (!page) {
        Error_ReportScriptError("Illegal texture supplied.", true);
        return;
    }
    p.slot = ref.entry->page;
    p.entry = ref.entry;
    // Texels of the page: the device texture may be larger than the image.
    p.textureWidth = page->uScale > 0.0f ? 1.0f / page->uScale : static_cast<float>(page->width);
    p.textureHeight = page->vScale > 0.0f ? 1.0f / page->vScale : static_cast<float>(page->height);
}

void GR_Draw_Vertex(float x, float y) {
    AddVertex(x, y, 0.0f, 0.0f, g_state.colour);
}

void GR_Draw_VertexColour(float x, float y, int32_t colour, float alpha) {
    AddVertex(x, y, 0.0f, 0.0f, Colour_ToARGB(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_VertexTexture(float x, float y, float u, float v) {
    AddVertex(x, y, u, v, g_state.colour);
}

void GR_Draw_VertexTextureColour(float x, float y, float u, float v, int32_t colour, float alpha) {
    AddVertex(x, y, u, v, Colour_ToARGB(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_PrimitiveEnd() {
    const UserPrimitive& p = g_primitive;
    if (Gfx_PrimitiveCount(p.kind, p.count) < 1) return;
    CTexture* texture = p.slot >= 0 ? Texture_Device(p.slot) : nullptr;
    void* out = GR_Batch_AllocVertices(p.kind, texture, 24, p.count);
    memcpy(out, p.vertices, sizeof(DrawVertex) * static_cast<size_t>(p.count));
}

int32_t GR_Draw_PrimitiveVertexCount() {
    return g_primitive.count;
}

void GR_Draw_ResetGlobals() {
    g_state = DrawState{};
    GR_Draw_Init();
    g_primitive.kind = 0;
    g_primitive.slot = -1;
    g_primitive.entry = nullptr;
    g_primitive.count = 0;
}
