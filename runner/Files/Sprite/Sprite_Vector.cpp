// Vector sprites: the reader of the vector data, the gradient and bitmap textures, the masks and
// the drawing. The layout of the data (all words 32-bit little-endian):
//   word 0: length d of the JPEG tables (top bit set: the low 31 bits, and a version word follows;
//           else version 4); the tables, padded to 4 bytes; the item count and the items
//           ({type, id}: 1 shape, 2 bitmap, anything else empty); then the frames section.
//   shape: bounds (4 f32), sub-shape count, sub-shapes {fill style count, line colour count, mesh
//          count, styles, colours, meshes}; a mesh has 8 header words (+2 from version 5, +2 from
//          version 6) and then its arrays (fill vertices, edges, fill triangles, line vertices,
//          line triangles, fill fringe edges and offsets, line fringe edges and offsets).
//   bitmap: kind, width, height, lengths a, b, c, then the three blocks padded together.
//   frames: a kept word, frame count, bounds (4 f32), mask count, width, height, the frames
//           (instance count, bounds, 25 words per instance), the masks (length, bytes, padded).
#include "Files/Sprite/Sprite_Vector.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_Bitmap.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr float S = 0.05f;
constexpr uint32_t kMaxVertices = 65536;

struct Settings {
    bool antialias = false;
    float level = 1.0f;
    int32_t lastTriangles = 0;
} g_vector;

struct Style {
    int32_t type = 0;  // 0 empty, 1 solid, 2 gradient, 3 bitmap
    uint32_t colour = 0;
    int32_t gradientKind = 0;
    float m[6] = {1, 0, 0, 0, 1, 0};  // a, b, tx, c, d, ty
    std::vector<VectorGradientStop> stops;
    int32_t texture = -1;
    int32_t fillKind = 0;
    int32_t bitmapItem = -1;
};

struct Mesh {
    int32_t fillStyle = -1, lineColour = -1;
    std::vector<float> fillVertices, lineVertices, fillFringeOffsets, lineFringeOffsets;
    std::vector<uint16_t> fillTriangles, lineTriangles, fillFringeEdges, lineFringeEdges;
};

struct SubShape {
    std::vector<Style> styles;
    std::vector<uint32_t> lineColours;
    std::vector<Mesh> meshes;
};

struct Item {
    int32_t type = 0, id = 0;
    std::vector<SubShape> shapes;
    int32_t texture = -1, width = 0, height = 0;  // bitmaps
};

struct Instance {
    bool drawn = false;
    int32_t item = 0, depth = 0, clipDepth = 0;
    float mul[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    float add[4] = {0, 0, 0, 0};
    float m[6] = {1, 0, 0, 0, 1, 0};
};

struct Frame {
    std::vector<Instance> instances;
    float bounds[4] = {};
};

struct VectorData {
    std::vector<Item> items;
    std::vector<Frame> frames;
    uint32_t keptWord = 0;
    float bounds[4] = {};  // left, right, top, bottom (pixels)
    ~VectorData() {
        for (Item& item : items) {
            if (item.texture >= 0) Texture_Free(item.texture);
            for (SubShape& s : item.shapes)
                for (Style& st : s.styles)
                    if (st.texture >= 0) Texture_Free(st.texture);
        }
    }
};

class Cursor {
public:
    Cursor(const uint8_t* data, size_t length, std::string* error) : p(data), n(length), error(error) {}
    bool Fail(const std::string& why) {
        if (ok && error) *error = "vector data: " + why + " at byte " + std::to_string(at);
        ok = false;
        return false;
    }
    bool Has(uint64_t bytes) { return ok && (bytes <= n - at || Fail("it ends early")); }
    bool U32(uint32_t* out) {
        if (!Has(4)) return false;
        *out = static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
               static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool I32(int32_t* out) {
        uint32_t u;
        if (!U32(&u)) return false;
        *out = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float* out) {
        uint32_t u;
        if (!U32(&u)) return false;
        std::memcpy(out, &u, 4);
        if (!std::isfinite(*out)) *out = 0;
        return true;
    }
    // A count whose records of `recordBytes` each must still fit.
    bool Count(uint32_t* out, uint64_t recordBytes, const char* what) {
        if (!U32(out)) return false;
        if (*out > 0x7FFFFFFF || static_cast<uint64_t>(*out) * recordBytes > n - at)
            return Fail(std::string("a ") + what + " count past the data's end");
        return true;
    }
    bool Bytes(uint64_t count, const uint8_t** out) {
        if (!Has(count)) return false;
        *out = p + at;
        at += static_cast<size_t>(count);
        return true;
    }
    bool Pad() {
        size_t pad = (4 - at % 4) % 4;
        return Has(pad) && (at += pad, true);
    }
    bool Floats(uint32_t pairs, std::vector<float>* out) {
        if (!Has(static_cast<uint64_t>(pairs) * 8)) return false;
        out->resize(static_cast<size_t>(pairs) * 2);
        for (float& f : *out) F32(&f);
        return ok;
    }
    bool Indices(uint64_t count, uint32_t limit, std::vector<uint16_t>* out, const char* what) {
        if (!Has(count * 4)) return false;
        out->resize(static_cast<size_t>(count));
        for (uint16_t& v : *out) {
            uint32_t w = 0;
            U32(&w);
            w &= 0xFFFF;
            if (w >= limit) return Fail(std::string("a ") + what + " index past its vertex count");
            v = static_cast<uint16_t>(w);
        }
        return ok;
    }
    bool Colour(uint32_t* out) {
        const uint8_t* b;
        if (!Bytes(4, &b)) return false;
        *out = static_cast<uint32_t>(b[3]) << 24 | static_cast<uint32_t>(b[0]) << 16 |
               static_cast<uint32_t>(b[1]) << 8 | b[2];
        return true;
    }

    const uint8_t* p;
    size_t n;
    size_t at = 0;
    bool ok = true;
    std::string* error;
};

int32_t MakeTexture(const std::vector<uint32_t>& pixels, int32_t w, int32_t h) {
    if (pixels.empty() || w <= 0 || h <= 0) return -1;
    return Texture_CreateFromPixels(w, h, pixels.data());
}

// Decodes an embedded bitmap into its item's texture; an undecodable one leaves it without.
void DecodeBitmap(Item& item, uint32_t kind, int32_t width, int32_t height, const uint8_t* a, uint32_t aLength,
                  const uint8_t* b, uint32_t bLength, const uint8_t* c, uint32_t cLength, const uint8_t* tables,
                  uint32_t tablesLength) {
    int32_t w = 0, h = 0;
    uint32_t* decoded = nullptr;  // memory manager (JPEG, GIF) or ReadPNG's
    std::vector<uint32_t> own;
    bool png = false;
    switch (kind) {
        case 0: {
            std::vector<uint8_t> joined(tables, tables + tablesLength);
            joined.insert(joined.end(), a, a + aLength);
            decoded = JPEG_Decode(joined.data(), joined.size(), &w, &h);
            break;
        }
        case 1:
        case 2:
            decoded = JPEG_Decode(a, aLength, &w, &h);
            if (decoded && kind == 2 && w > 0 && h > 0) {
                uLongf alphaLength = static_cast<uLongf>(w) * static_cast<uLongf>(h);
                std::vector<uint8_t> alpha(alphaLength);
                if (uncompress(alpha.data(), &alphaLength, b, bLength) == Z_OK)
                    for (size_t i = 0; i < alphaLength; ++i)
                        decoded[i] = (decoded[i] & 0x00FFFFFFu) | static_cast<uint32_t>(alpha[i]) << 24;
            }
            break;
        case 3:
            decoded = ReadPNG(a, aLength, &w, &h, false);
            png = true;
            break;
        case 4:
            decoded = GIF_Decode(a, aLength, &w, &h);
            break;
        case 5:
        case 8: {
            if (width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) break;
            const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~3ull;
            if (stride * static_cast<uint64_t>(height) > aLength) break;
            const uint32_t entries = cLength / 4;
            own.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    uint32_t index = a[static_cast<uint64_t>(y) * stride + static_cast<uint64_t>(x)];
                    uint32_t colour = 0;
                    if (index < entries) {
                        const uint8_t* e = c + index * 4;
                        colour = static_cast<uint32_t>(e[3]) << 24 | static_cast<uint32_t>(e[0]) << 16 |
                                 static_cast<uint32_t>(e[1]) << 8 | e[2];
                    }
                    own[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
                }
            w = width, h = height;
            break;
        }
        case 6:
        case 7:
        case 9: {
            if (width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) break;
            if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > aLength / 4) break;
            own.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (size_t i = 0; i < own.size(); ++i) {
                const uint8_t* e = a + i * 4;
                own[i] = static_cast<uint32_t>(e[3]) << 24 | static_cast<uint32_t>(e[0]) << 16 |
                         static_cast<uint32_t>(e[1]) << 8 | e[2];
            }
            w = width, h = height;
            break;
        }
        default:
            break;
    }
    (void)cLength;
    if (decoded && w > 0 && h > 0) {
        item.texture = Texture_CreateFromPixels(w, h, decoded);
        item.width = w, item.height = h;
    } else if (!own.empty()) {
        item.texture = MakeTexture(own, w, h);
        item.width = w, item.height = h;
    }
    if (png)
        ReadPNG_Free();
    else if (decoded)
        MM_FREE(decoded);
}

bool ReadMatrix(Cursor& in, float m[6]) {
    float all[9];
    for (float& f : all)
        if (!in.F32(&f)) return false;
    m[0] = all[0], m[1] = all[1], m[2] = all[2], m[3] = all[3], m[4] = all[4], m[5] = all[5];
    return true;
}

bool ReadSubShape(Cursor& in, uint32_t version, const std::vector<Item>& items, SubShape& sub) {
    uint32_t styleCount, colourCount, meshCount;
    if (!in.Count(&styleCount, 4, "fill style") || !in.Count(&colourCount, 4, "line colour") ||
        !in.Count(&meshCount, 32, "mesh"))
        return false;
    sub.styles.resize(styleCount);
    for (Style& st : sub.styles) {
        uint32_t type;
        if (!in.U32(&type)) return false;
        if (type == 1) {
            st.type = 1;
            if (!in.Colour(&st.colour)) return false;
        } else if (type == 2) {
            st.type = 2;
            uint32_t kind, stops;
            if (!in.U32(&kind) || !ReadMatrix(in, st.m) || !in.Count(&stops, 8, "gradient stop")) return false;
            st.gradientKind = static_cast<int32_t>(kind);
            for (uint32_t i = 0; i < stops; ++i) {
                uint32_t ratio, colour;
                if (!in.U32(&ratio) || !in.Colour(&colour)) return false;
                st.stops.push_back({static_cast<uint8_t>(std::min<uint32_t>(ratio, 255)), colour});
            }
            int32_t w = 0, h = 0;
            std::vector<uint32_t> pixels = VectorGradient_Pixels(st.stops, st.gradientKind, &w, &h);
            st.texture = MakeTexture(pixels, w, h);
        } else if (type == 3) {
            st.type = 3;
            uint32_t fill, id;
            if (!in.U32(&fill) || !in.U32(&id) || !ReadMatrix(in, st.m)) return false;
            st.fillKind = static_cast<int32_t>(fill & 3);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].type == 2 && items[i].id == static_cast<int32_t>(id)) st.bitmapItem = static_cast<int32_t>(i);
        }
    }
    sub.lineColours.resize(colourCount);
    for (uint32_t& c : sub.lineColours)
        if (!in.Colour(&c)) return false;
    sub.meshes.resize(meshCount);
    for (Mesh& mesh : sub.meshes) {
        uint32_t h[12] = {};
        const int words = version >= 6 ? 12 : version >= 5 ? 10 : 8;
        for (int i = 0; i < words; ++i)
            if (!in.U32(&h[i])) return false;
        mesh.fillStyle = static_cast<int32_t>(h[1]);
        mesh.lineColour = static_cast<int32_t>(h[2]);
        if (mesh.fillStyle < -1 || mesh.fillStyle >= static_cast<int32_t>(styleCount))
            return in.Fail("a mesh names a fill style that does not exist");
        if (mesh.lineColour < -1 || mesh.lineColour >= static_cast<int32_t>(colourCount))
            return in.Fail("a mesh names a line colour that does not exist");
        const uint32_t fillVertices = h[3], edges = h[4], fillTriangles = h[5], lineVertices = h[6],
                       lineTriangles = h[7];
        if (fillVertices > kMaxVertices || lineVertices > kMaxVertices)
            return in.Fail("a mesh with more than 65536 vertices");
        std::vector<uint16_t> edgeList;
        if (!in.Floats(fillVertices, &mesh.fillVertices) ||
            !in.Indices(uint64_t{edges} * 2, 0x10000, &edgeList, "edge") ||
            !in.Indices(uint64_t{fillTriangles} * 3, fillVertices, &mesh.fillTriangles, "triangle") ||
            !in.Floats(lineVertices, &mesh.lineVertices) ||
            !in.Indices(uint64_t{lineTriangles} * 3, lineVertices, &mesh.lineTriangles, "line triangle"))
            return false;
        if (version >= 5) {
            if (h[9] > kMaxVertices) return in.Fail("a fringe count out of range");
            if (!in.Indices(uint64_t{h[8]} * 2, std::min(fillVertices, h[9]), &mesh.fillFringeEdges, "fill fringe") ||
                !in.Floats(h[9], &mesh.fillFringeOffsets))
                return false;
        }
        if (version >= 6) {
            if (h[11] > kMaxVertices) return in.Fail("a fringe count out of range");
            if (!in.Indices(uint64_t{h[10]} * 2, std::min(lineVertices, h[11]), &mesh.lineFringeEdges, "line fringe") ||
                !in.Floats(h[11], &mesh.lineFringeOffsets))
                return false;
        }
    }
    return true;
}

bool Read(Cursor& in, VectorData& v, std::vector<std::vector<uint8_t>>* masks, int32_t* maskWidth,
          int32_t* maskHeight) {
    uint32_t first, version = 4;
    if (!in.U32(&first)) return false;
    uint32_t tablesLength = first & 0x7FFFFFFF;
    if (first & 0x80000000u)
        if (!in.U32(&version)) return false;
    const uint8_t* tables;
    if (!in.Bytes(tablesLength, &tables) || !in.Pad()) return false;
    uint32_t itemCount;
    if (!in.Count(&itemCount, 8, "item")) return false;
    v.items.resize(itemCount);
    for (Item& item : v.items) {
        uint32_t type, id;
        if (!in.U32(&type) || !in.U32(&id)) return false;
        item.type = static_cast<int32_t>(type);
        item.id = static_cast<int32_t>(id);
        if (type == 1) {
            float bounds[4];
            uint32_t shapes;
            for (float& f : bounds)
                if (!in.F32(&f)) return false;
            if (!in.Count(&shapes, 12, "sub-shape")) return false;
            item.shapes.resize(shapes);
            for (SubShape& s : item.shapes)
                if (!ReadSubShape(in, version, v.items, s)) return false;
        } else if (type == 2) {
            uint32_t kind, a, b, c;
            int32_t w, h;
            if (!in.U32(&kind) || !in.I32(&w) || !in.I32(&h) || !in.U32(&a) || !in.U32(&b) || !in.U32(&c))
                return false;
            const uint8_t *pa, *pb, *pc;
            if (!in.Bytes(a, &pa) || !in.Bytes(b, &pb) || !in.Bytes(c, &pc) || !in.Pad()) return false;
            DecodeBitmap(item, kind, w, h, pa, a, pb, b, pc, c, tables, tablesLength);
        }
    }
    uint32_t frameCount, maskCount;
    int32_t width, height;
    if (!in.U32(&v.keptWord) || !in.Count(&frameCount, 20, "frame")) return false;
    for (float& f : v.bounds) {
        if (!in.F32(&f)) return false;
        f *= S;
    }
    if (!in.Count(&maskCount, 4, "mask") || !in.I32(&width) || !in.I32(&height)) return false;
    v.frames.resize(frameCount);
    for (Frame& frame : v.frames) {
        uint32_t count;
        if (!in.Count(&count, 100, "instance")) return false;
        for (float& f : frame.bounds) {
            if (!in.F32(&f)) return false;
            f *= S;
        }
        frame.instances.resize(count);
        for (Instance& inst : frame.instances) {
            uint32_t w[25];
            for (uint32_t& word : w)
                if (!in.U32(&word)) return false;
            inst.drawn = w[0] != 0;
            if (w[1] >= itemCount) return in.Fail("an instance names an item that does not exist");
            inst.item = static_cast<int32_t>(w[1]);
            inst.depth = static_cast<int32_t>(w[2]);
            inst.clipDepth = static_cast<int32_t>(w[3]);
            for (int i = 0; i < 4; ++i) {
                inst.mul[i] = static_cast<float>(static_cast<int32_t>(w[4 + i])) / 256.0f;
                inst.add[i] = static_cast<float>(static_cast<int32_t>(w[8 + i]));
            }
            float f[9];
            std::memcpy(f, &w[16], sizeof f);
            for (int i = 0; i < 6; ++i) inst.m[i] = std::isfinite(f[i]) ? f[i] : 0.0f;
        }
    }
    if (maskCount > 0) {
        if (width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE ||
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > IMAGE_MAX_PIXELS)
            return in.Fail("masks of a size out of range");
        if (static_cast<uint64_t>(maskCount) * static_cast<uint64_t>(width) * static_cast<uint64_t>(height) >
            IMAGE_MAX_PIXELS)
            return in.Fail("masks too large");
    }
    for (uint32_t i = 0; i < maskCount; ++i) {
        uint32_t length;
        const uint8_t* bytes;
        if (!in.U32(&length) || !in.Bytes(length, &bytes) || !in.Pad()) return false;
        std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        Vector_DecodeMask(bytes, length, mask.data(), mask.size());
        masks->push_back(std::move(mask));
    }
    *maskWidth = width;
    *maskHeight = height;
    return in.ok;
}

VectorData* DataOf(CSprite* sprite) {
    return sprite && sprite->kind == SPRITE_KIND_VECTOR ? static_cast<VectorData*>(sprite->kindData) : nullptr;
}

// Row-vector affine transforms: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
    float a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
    // This transform, then `next`.
    Affine Then(const Affine& n) const {
        return Affine{n.a * a + n.b * c, n.a * b + n.b * d, n.a * tx + n.b * ty + n.tx,
                      n.c * a + n.d * c, n.c * b + n.d * d, n.c * tx + n.d * ty + n.ty};
    }
    void Apply(float x, float y, float* ox, float* oy) const {
        *ox = a * x + b * y + tx;
        *oy = c * x + d * y + ty;
    }
};

uint8_t Clamp255(float v) {
    return static_cast<uint8_t>(std::fmax(0.0f, std::fmin(255.0f, v)));
}

struct ColourTransform {
    float mulR, mulG, mulB, mulA;  // the draw colour (0..255)
};

// clamp(((channel × multiplier >> 8) × instance multiplier >> 8) + addition) per channel.
uint32_t Transform(uint32_t colour, const float drawMul[4], const Instance& inst) {
    float ch[4] = {static_cast<float>((colour >> 16) & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
                   static_cast<float>(colour & 0xFF), static_cast<float>(colour >> 24)};
    uint8_t out[4];
    for (int i = 0; i < 4; ++i) {
        // The instance multiplier is a data word / 256: keep the product in range before the shift.
        const int64_t v = static_cast<int64_t>(ch[i] * drawMul[i]) >> 8;
        const double scaled = std::fmax(-1e12, std::fmin(1e12, static_cast<double>(v) * inst.mul[i] * 256.0));
        out[i] = Clamp255(static_cast<float>(static_cast<int64_t>(scaled) >> 8) + inst.add[i]);
    }
    return static_cast<uint32_t>(out[3]) << 24 | static_cast<uint32_t>(out[0]) << 16 |
           static_cast<uint32_t>(out[1]) << 8 | out[2];
}

int32_t EmitPart(const std::vector<float>& vertices, const std::vector<uint16_t>& triangles,
                 const std::vector<uint16_t>& fringeEdges, const std::vector<float>& fringeOffsets,
                 const Affine& m, const Affine* uv, int32_t texture, uint32_t inner, uint32_t outer, bool fringes,
                 float fringeWidth) {
    DrawInterface* draw = Draw_Get();
    const float z = draw->Depth();
    const size_t vertexCount = vertices.size() / 2;
    auto vertexAt = [&](size_t i, bool outerVertex, uint32_t colour) {
        float x = vertices[2 * i], y = vertices[2 * i + 1];
        if (outerVertex && i < fringeOffsets.size() / 2) {
            x += fringeOffsets[2 * i] * fringeWidth;
            y += fringeOffsets[2 * i + 1] * fringeWidth;
        }
        DrawVertex v{0, 0, z, colour, 0, 0};
        m.Apply(x, y, &v.x, &v.y);
        if (uv) uv->Apply(x, y, &v.u, &v.v);
        return v;
    };
    int32_t triangles3 = static_cast<int32_t>(triangles.size());
    int32_t emitted = 0;
    if (triangles3 > 0) {
        auto* out = static_cast<DrawVertex*>(draw->AllocVertices(PRIM_TRIANGLELIST, texture, 24, triangles3));
        if (!out) return 0;
        for (int32_t i = 0; i < triangles3; ++i) out[i] = vertexAt(triangles[static_cast<size_t>(i)], false, inner);
        emitted += triangles3 / 3;
    }
    if (fringes && !fringeEdges.empty()) {
        const int32_t n = static_cast<int32_t>(fringeEdges.size() / 2);
        auto* out = static_cast<DrawVertex*>(draw->AllocVertices(PRIM_TRIANGLELIST, texture, 24, n * 6));
        if (!out) return emitted;
        for (int32_t e = 0; e < n; ++e) {
            size_t a = fringeEdges[2 * static_cast<size_t>(e)], b = fringeEdges[2 * static_cast<size_t>(e) + 1];
            if (a >= vertexCount || b >= vertexCount) a = b = 0;
            DrawVertex ia = vertexAt(a, false, inner), ib = vertexAt(b, false, inner);
            DrawVertex oa = vertexAt(a, true, outer), ob = vertexAt(b, true, outer);
            DrawVertex* t = out + e * 6;
            t[0] = ia, t[1] = ib, t[2] = oa, t[3] = oa, t[4] = ib, t[5] = ob;
        }
        emitted += n * 2;
    }
    return emitted;
}

int32_t DrawShape(const VectorData& data, const Instance& inst, const Affine& sprite, const float innerMul[4],
                  const float outerMul[4], bool antialias) {
    if (!inst.drawn) return 0;
    const Item& item = data.items[static_cast<size_t>(inst.item)];
    if (item.type != 1) return 0;
    const Affine local{inst.m[0], inst.m[1], inst.m[2], inst.m[3], inst.m[4], inst.m[5]};
    const Affine m = local.Then(sprite);
    float W = 1.0f;
    bool fringes = antialias;
    if (antialias) {
        const float length = std::fmax(std::hypot(m.a, m.c), std::hypot(m.b, m.d));
        if (length > 0) W = g_vector.level / length;
        else fringes = false;
    }
    int32_t total = 0;
    const float white = static_cast<float>(0xFF);
    for (const SubShape& sub : item.shapes)
        for (const Mesh& mesh : sub.meshes) {
            if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
                const Style& st = sub.styles[static_cast<size_t>(mesh.fillStyle)];
                if (st.type == 1) {
                    total += EmitPart(mesh.fillVertices, mesh.fillTriangles, mesh.fillFringeEdges,
                                      mesh.fillFringeOffsets, m, nullptr, -1, Transform(st.colour, innerMul, inst),
                                      Transform(st.colour, outerMul, inst), fringes, W);
                } else if (st.type == 2 && st.texture >= 0) {
                    const Affine gradient{st.m[0], st.m[1], st.m[2], st.m[3], st.m[4], st.m[5]};
                    const Affine toTexture{1.0f / 32768, 0, 0.5f, 0, 1.0f / 32768, 0.5f};
                    const Affine uv = gradient.Then(toTexture);
                    g_GPUState.SetSamplerState(0, 2, 1);
                    g_GPUState.SetSamplerState(0, 3, 1);
                    uint32_t w = 0xFF000000u | 0xFFFFFFu;
                    (void)white;
                    total += EmitPart(mesh.fillVertices, mesh.fillTriangles, mesh.fillFringeEdges,
                                      mesh.fillFringeOffsets, m, &uv, st.texture, Transform(w, innerMul, inst),
                                      Transform(w, outerMul, inst), fringes, W);
                } else if (st.type == 3 && st.bitmapItem >= 0) {
                    const Item& bitmap = data.items[static_cast<size_t>(st.bitmapItem)];
                    if (bitmap.texture < 0 || bitmap.width <= 0 || bitmap.height <= 0) continue;
                    const Affine fill{st.m[0], st.m[1], st.m[2], st.m[3], st.m[4], st.m[5]};
                    const Affine scale{1.0f / static_cast<float>(bitmap.width), 0, 0, 0,
                                       1.0f / static_cast<float>(bitmap.height), 0};
                    const Affine uv = fill.Then(scale);
                    const uint32_t address = (st.fillKind == 1 || st.fillKind == 3) ? 1 : 0;
                    g_GPUState.SetSamplerState(0, 2, address);
                    g_GPUState.SetSamplerState(0, 3, address);
                    uint32_t w = 0xFFFFFFFFu;
                    total += EmitPart(mesh.fillVertices, mesh.fillTriangles, mesh.fillFringeEdges,
                                      mesh.fillFringeOffsets, m, &uv, bitmap.texture, Transform(w, innerMul, inst),
                                      Transform(w, outerMul, inst), fringes, W);
                }
            }
            if (mesh.lineColour >= 0 && !mesh.lineTriangles.empty()) {
                const uint32_t colour = sub.lineColours[static_cast<size_t>(mesh.lineColour)];
                total += EmitPart(mesh.lineVertices, mesh.lineTriangles, mesh.lineFringeEdges, mesh.lineFringeOffsets,
                                  m, nullptr, -1, Transform(colour, innerMul, inst), Transform(colour, outerMul, inst),
                                  fringes, W);
            }
        }
    return total;
}

}  // namespace

// ---- Gradients and masks ----

uint32_t VectorGradient_ColourAt(const std::vector<VectorGradientStop>& stops, int32_t value) {
    if (stops.empty()) return 0;
    value = std::clamp(value, 0, 255);
    if (value < stops[0].ratio) return stops[0].colour;
    size_t i = 1;
    while (i < stops.size() && stops[i].ratio < value) ++i;
    if (i >= stops.size()) return stops.back().colour;
    const int32_t r0 = stops[i - 1].ratio, r1 = stops[i].ratio;
    const uint32_t c0 = stops[i - 1].colour, c1 = stops[i].colour;
    const int32_t w = r1 == r0 ? 0 : ((value - r0) << 8) / (r1 - r0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
        const uint32_t ch = ((a * static_cast<uint32_t>(256 - w)) >> 8) + ((b * static_cast<uint32_t>(w)) >> 8);
        out |= std::min<uint32_t>(ch, 255) << shift;
    }
    return out;
}

std::vector<uint32_t> VectorGradient_Pixels(const std::vector<VectorGradientStop>& stops, int32_t kind,
                                            int32_t* width, int32_t* height) {
    std::vector<uint32_t> pixels;
    if (kind == 0) {
        *width = 256, *height = 1;
        for (int32_t i = 0; i < 256; ++i) pixels.push_back(VectorGradient_ColourAt(stops, i));
    } else if (kind == 1) {
        *width = 64, *height = 64;
        for (int32_t i = 0; i < 64; ++i)
            for (int32_t j = 0; j < 64; ++j) {
                const float d = std::sqrt(static_cast<float>((j - 31) * (j - 31) + (i - 31) * (i - 31)));
                pixels.push_back(VectorGradient_ColourAt(stops, static_cast<int32_t>(d / 31.0f * 255.0f)));
            }
    } else {
        *width = *height = 0;
    }
    return pixels;
}

size_t Vector_DecodeMask(const uint8_t* bytes, size_t length, uint8_t* out, size_t outLength) {
    size_t at = 0;
    for (size_t i = 0; i < length && at < outLength; ++i) {
        const size_t run = (bytes[i] & 0x7F) + 1u;
        const uint8_t value = bytes[i] >> 7;
        for (size_t k = 0; k < run && at < outLength; ++k) out[at++] = value;
    }
    return at;
}

float Sprite_WrapOffset(float value, float period) {
    if (period <= 0) return value;
    return value - std::floor(value / period) * period;
}

// ---- Loading ----

bool Vector_Load(CSprite* sprite, const uint8_t* data, size_t length, int32_t xOrigin, int32_t yOrigin,
                 std::string* error) {
    if (!data) {
        *error = "no vector data";
        return false;
    }
    auto v = std::make_unique<VectorData>();
    Cursor in(data, length, error);
    std::vector<std::vector<uint8_t>> masks;
    int32_t maskWidth = 0, maskHeight = 0;
    if (!Read(in, *v, &masks, &maskWidth, &maskHeight)) return false;

    const bool fromGameData = sprite->vectorFromGameData;
    if (sprite->kindData && sprite->kind == SPRITE_KIND_VECTOR) Vector_Free(sprite);
    sprite->kind = SPRITE_KIND_VECTOR;
    if (!masks.empty()) {
        sprite->width = maskWidth;
        sprite->height = maskHeight;
        if (!fromGameData) sprite->precise = true;
    } else {
        sprite->width = static_cast<int32_t>(std::clamp(v->bounds[1], -1e9f, 1e9f));
        sprite->height = static_cast<int32_t>(std::clamp(v->bounds[3], -1e9f, 1e9f));
        if (!fromGameData) sprite->precise = false;
    }
    if (!masks.empty() && sprite->precise) {
        sprite->FreeMasks();
        sprite->masks = static_cast<SpriteMask*>(MM_ALLOC(sizeof(SpriteMask) * masks.size(), true));
        sprite->maskCount = static_cast<int32_t>(masks.size());
        for (size_t i = 0; i < masks.size(); ++i) {
            sprite->masks[i].byteCount = static_cast<int32_t>(masks[i].size());
            sprite->masks[i].bytes = static_cast<uint8_t*>(MM_ALLOC(masks[i].size() ? masks[i].size() : 1, true));
            std::memcpy(sprite->masks[i].bytes, masks[i].data(), masks[i].size());
        }
        sprite->masksReady = true;
    }
    if (!fromGameData) {
        sprite->bboxMode = BBOX_MODE_AUTOMATIC;
        sprite->preload = true;
    }
    if (!fromGameData || sprite->precise) {
        auto toInt = [](float f) { return static_cast<int32_t>(std::clamp(f, -1e9f, 1e9f)); };
        sprite->bboxLeft = toInt(v->bounds[0]);
        sprite->bboxRight = toInt(v->bounds[1]);
        sprite->bboxTop = toInt(v->bounds[2]);
        sprite->bboxBottom = toInt(v->bounds[3]);
        sprite->xOrigin = xOrigin;
        sprite->yOrigin = yOrigin;
    }
    sprite->frameCount = static_cast<int32_t>(v->frames.size());
    sprite->transparent = true;
    float radius = 0;
    const float corners[4][2] = {{static_cast<float>(sprite->bboxLeft), static_cast<float>(sprite->bboxTop)},
                                 {static_cast<float>(sprite->bboxRight), static_cast<float>(sprite->bboxTop)},
                                 {static_cast<float>(sprite->bboxLeft), static_cast<float>(sprite->bboxBottom)},
                                 {static_cast<float>(sprite->bboxRight), static_cast<float>(sprite->bboxBottom)}};
    for (const auto& c : corners)
        radius = std::fmax(radius, std::hypot(c[0] - static_cast<float>(sprite->xOrigin),
                                              c[1] - static_cast<float>(sprite->yOrigin)));
    sprite->boundingRadius = static_cast<int32_t>(std::fmin(radius, 2e9f));
    sprite->kindData = v.release();
    return true;
}

bool Vector_LoadFile(CSprite* sprite, const char* path, int32_t xOrigin, int32_t yOrigin) {
    if (!path) return false;
    int64_t size = 0;
    void* file = nullptr;
    if (LoadSave_SaveFileExists(path))
        file = LoadSave_ReadSaveFile(path, &size);
    else if (LoadSave_BundleFileExists(path))
        file = LoadSave_ReadBundleFile(path, &size);
    if (!file) return false;
    // Read into a scratch sprite first, so a bad file leaves this one as it was.
    CSprite scratch;
    std::string error;
    bool ok = Vector_Load(&scratch, static_cast<const uint8_t*>(file), static_cast<size_t>(size), xOrigin, yOrigin,
                          &error);
    MM_FREE(file);
    if (!ok) return false;
    const char* name = sprite->name;
    int32_t index = sprite->index;
    sprite->Clear();
    sprite->name = name;
    sprite->index = index;
    sprite->vectorFromGameData = false;
    std::swap(sprite->kindData, scratch.kindData);
    std::swap(sprite->masks, scratch.masks);
    std::swap(sprite->maskCount, scratch.maskCount);
    std::swap(sprite->masksReady, scratch.masksReady);
    sprite->kind = SPRITE_KIND_VECTOR;
    scratch.kind = SPRITE_KIND_BITMAP;
    sprite->width = scratch.width, sprite->height = scratch.height;
    sprite->precise = scratch.precise;
    sprite->bboxMode = scratch.bboxMode;
    sprite->preload = scratch.preload;
    sprite->bboxLeft = scratch.bboxLeft, sprite->bboxRight = scratch.bboxRight;
    sprite->bboxTop = scratch.bboxTop, sprite->bboxBottom = scratch.bboxBottom;
    sprite->xOrigin = scratch.xOrigin, sprite->yOrigin = scratch.yOrigin;
    sprite->frameCount = scratch.frameCount;
    sprite->transparent = true;
    sprite->boundingRadius = scratch.boundingRadius;
    return true;
}

void Vector_Free(CSprite* sprite) {
    delete DataOf(sprite);
    sprite->kindData = nullptr;
}

bool Vector_Bounds(CSprite* sprite, SpriteRect* box) {
    VectorData* v = DataOf(sprite);
    if (!v) return false;
    auto toInt = [](float f) { return static_cast<int32_t>(std::clamp(f, -1e9f, 1e9f)); };
    *box = SpriteRect{toInt(v->bounds[0]), toInt(v->bounds[2]), toInt(v->bounds[1]), toInt(v->bounds[3])};
    return true;
}

// ---- Drawing ----

void Vector_Draw(CSprite* sprite, int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale,
                 float yscale, float angle, uint32_t colour, float alpha) {
    g_vector.lastTriangles = 0;
    VectorData* v = DataOf(sprite);
    if (!v || v->items.empty() || v->frames.empty()) return;
    const int32_t count = static_cast<int32_t>(v->frames.size());
    frame %= count;
    if (frame < 0) frame += count;
    const Frame& f = v->frames[static_cast<size_t>(frame)];

    // The states this touches, saved.
    const int32_t kStates[] = {4, 24, 25, 28, 29, 30};
    uint32_t saved[6];
    for (int i = 0; i < 6; ++i) saved[i] = g_GPUState.GetRenderState(kStates[i]);
    const uint32_t savedU = g_GPUState.GetSamplerState(0, 2), savedV = g_GPUState.GetSamplerState(0, 3);

    const float a = std::fmin(1.0f, std::fmax(0.0f, alpha)) * 255.0f;
    const float inner[4] = {static_cast<float>(colour & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
                            static_cast<float>((colour >> 16) & 0xFF), static_cast<float>(static_cast<int32_t>(a))};
    const float outer[4] = {inner[0], inner[1], inner[2], 0.0f};

    const float radians = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const Affine toOrigin{1, 0, -xOrigin / S, 0, 1, -yOrigin / S};
    const Affine scale{S * xscale, 0, 0, 0, S * yscale, 0};
    const Affine rotate{c, s, 0, -s, c, 0};
    const Affine place{1, 0, x, 0, 1, y};
    const Affine m = toOrigin.Then(scale).Then(rotate).Then(place);

    std::vector<int32_t> openMasks;  // clip depths of the open masks, by instance
    std::vector<const Instance*> openInstances;
    auto drawMask = [&](const Instance& inst, uint32_t op) {
        g_GPUState.SetRenderState(29, 8);
        g_GPUState.SetRenderState(28, op);
        g_GPUState.SetRenderState(24, 0);
        g_GPUState.SetRenderState(4, 0);
        g_vector.lastTriangles += DrawShape(*v, inst, m, inner, outer, false);
    };
    auto afterMask = [&]() {
        g_GPUState.SetRenderState(30, static_cast<uint32_t>(openMasks.size()));
        g_GPUState.SetRenderState(29, 3);
        g_GPUState.SetRenderState(28, 1);
        g_GPUState.SetRenderState(24, saved[1]);
        g_GPUState.SetRenderState(4, saved[0]);
        if (openMasks.empty()) g_GPUState.SetRenderState(25, 0);
    };
    auto closeBelow = [&](int32_t depth, bool all) {
        while (!openMasks.empty() && (all || openMasks.back() < depth)) {
            const Instance* inst = openInstances.back();
            openMasks.pop_back();
            openInstances.pop_back();
            drawMask(*inst, 8);
            afterMask();
        }
    };
    for (const Instance& inst : f.instances) {
        closeBelow(inst.depth, false);
        if (inst.clipDepth > 0) {
            g_GPUState.SetRenderState(25, 1);
            drawMask(inst, 7);
            openMasks.push_back(inst.clipDepth);
            openInstances.push_back(&inst);
            afterMask();
            continue;
        }
        g_vector.lastTriangles += DrawShape(*v, inst, m, inner, outer, g_vector.antialias);
    }
    closeBelow(0, true);
    for (int i = 0; i < 6; ++i) g_GPUState.SetRenderState(kStates[i], saved[i]);
    g_GPUState.SetSamplerState(0, 2, savedU);
    g_GPUState.SetSamplerState(0, 3, savedV);
}

void Vector_DrawTiled(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                      bool tileHorizontally, bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                      float areaHeight, uint32_t colour, float alpha) {
    if (xscale == 0 || yscale == 0 || !DataOf(sprite)) return;
    const float T = std::fabs(xscale) * static_cast<float>(sprite->width);
    const float H = std::fabs(yscale) * static_cast<float>(sprite->height);
    if (!(T > 0) || !(H > 0)) return;
    float u = static_cast<float>(sprite->xOrigin) * xscale;
    if (xscale < 0) u += T;
    float v = static_cast<float>(sprite->yOrigin) * yscale;
    if (yscale < 0) v += H;
    const float D = tileHorizontally ? areaLeft : 0, E = tileVertically ? areaTop : 0;
    float F = Sprite_WrapOffset(x - D - u, T);
    if (F > 0) F -= T;
    float G = Sprite_WrapOffset(y - E - v, H);
    if (G > 0) G -= H;
    // Bounded: an area of many tiles draws at most a screenful's worth of them.
    const double columns = tileHorizontally ? std::ceil(areaWidth / T) + 1 : 1;
    const double rows = tileVertically ? std::ceil(areaHeight / H) + 1 : 1;
    if (!(columns >= 0) || !(rows >= 0) || columns * rows > 65536) return;
    int32_t triangles = 0;
    for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column)
        for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row) {
            Vector_Draw(sprite, frame, static_cast<float>(sprite->xOrigin), static_cast<float>(sprite->yOrigin),
                        u + D + F + static_cast<float>(column) * T, v + E + G + static_cast<float>(row) * H, xscale,
                        yscale, 0, colour, alpha);
            triangles += g_vector.lastTriangles;
        }
    g_vector.lastTriangles = triangles;
}

int32_t Vector_LastTriangleCount() {
    return g_vector.lastTriangles;
}

void Vector_SetAntialias(bool on) {
    g_vector.antialias = on;
}
bool Vector_GetAntialias() {
    return g_vector.antialias;
}
void Vector_SetAntialiasLevel(float level) {
    g_vector.level = level > 1.0f ? 1.0f : level < 0.0f ? 0.0f : level;
}
float Vector_GetAntialiasLevel() {
    return g_vector.level;
}
void Vector_Reset() {
    g_vector = Settings{};
}
