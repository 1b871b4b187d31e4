#include "Files/Graphics/Draw_Interface.h"

#include <cmath>
#include <cstring>

#include "Files/Graphics_API/VertexBatcher.h"

namespace {
// Until the graphics layer installs its own: text vertices go to the batcher, the rest is not
// drawn (the quad and primitive routines belong to the graphics layer).
class BatcherOnlyDraw : public DrawInterface {
public:
    float Depth() override { return 0.0f; }
    uint32_t FrameCounter() override { return static_cast<uint32_t>(GR_Batch_FrameNumber()); }
    bool MarkQuadCorners() override { return false; }
    void* AllocVertices(int32_t kind, int32_t textureSlot, int32_t vertexSize, int32_t count) override {
        return GR_Batch_AllocVertices(kind, Texture_Device(textureSlot), vertexSize, count);
    }
    void Flush() override { GraphicsFlush(); }
    void PrimitiveBegin(int32_t, int32_t) override {}
    void Vertex(float, float) override {}
    void PrimitiveEnd() override {}
    void RectangleColour(float, float, float, float, uint32_t, uint32_t, uint32_t, uint32_t, bool) override {}
    bool TextureDraw(TextureRef, float, float) override { return false; }
    bool TextureDrawExt(TextureRef, float, float, float, float, float, float, float, uint32_t,
                        float) override {
        return false;
    }
    bool TextureDrawPart(TextureRef, float, float, float, float, float, float, float, float, float, uint32_t,
                         float) override {
        return false;
    }
    bool TextureDrawGeneral(TextureRef, float, float, float, float, float, float, float, float, float,
                            uint32_t, uint32_t, uint32_t, uint32_t, float) override {
        return false;
    }
    bool TextureDrawTiled(TextureRef, float, float, float, float, float, float, bool, bool, float, float,
                          float, float, uint32_t, float) override {
        return false;
    }
    void SpriteDraw(int32_t, int32_t, float, float, float, float, float, uint32_t, float) override {}
    void SpriteDrawGeneral(int32_t, int32_t, float, float, float, float, float, float, float, float, float,
                           uint32_t, uint32_t, uint32_t, uint32_t, float) override {}
};

BatcherOnlyDraw g_default;
DrawInterface* g_draw = &g_default;

uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFFu;
}
}  // namespace

DrawInterface* Draw_Get() {
    return g_draw;
}

void Draw_Set(DrawInterface* draw) {
    g_draw = draw ? draw : &g_default;
}

uint32_t Draw_ColourToARGB(uint32_t colour, float alpha) {
    float a = alpha * 255.0f;
    uint32_t byte = 0;
    if (a >= 255.0f)
        byte = 255;
    else if (a > 0.0f)
        byte = static_cast<uint32_t>(a);
    return (byte << 24) | (Channel(colour, 0) << 16) | (Channel(colour, 8) << 8) | Channel(colour, 16);
}

uint32_t Draw_MergeColour(uint32_t c1, uint32_t c2, double amount) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double v = static_cast<double>(Channel(c1, shift)) * (1.0 - amount) +
                   static_cast<double>(Channel(c2, shift)) * amount;
        if (!(v > 0.0)) v = 0.0;  // NaN too
        if (v > 255.0) v = 255.0;
        out |= static_cast<uint32_t>(std::nearbyint(v)) << shift;
    }
    return out;
}

// ---- RecordingDraw ----

RecordingDraw::~RecordingDraw() {
    Clear();
}

void RecordingDraw::Clear() {
    for (auto* block : blocks_)
        delete block;
    blocks_.clear();
    calls.clear();
}

std::vector<const RecordingDraw::Call*> RecordingDraw::Named(const std::string& name) const {
    std::vector<const Call*> out;
    for (const Call& c : calls)
        if (c.name == name) out.push_back(&c);
    return out;
}

std::vector<DrawVertex> RecordingDraw::Vertices(size_t i) const {
    std::vector<DrawVertex> out;
    if (i >= blocks_.size()) return out;
    const std::vector<uint8_t>& bytes = *blocks_[i];
    out.resize(bytes.size() / sizeof(DrawVertex));
    if (!out.empty()) memcpy(out.data(), bytes.data(), out.size() * sizeof(DrawVertex));
    return out;
}

std::vector<DrawVertex> RecordingDraw::AllVertices() const {
    std::vector<DrawVertex> out;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        std::vector<DrawVertex> v = Vertices(i);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

RecordingDraw::Call& RecordingDraw::Add(const char* name, std::initializer_list<double> args) {
    calls.push_back(Call{name, TextureRef{}, 0, 0, std::vector<double>(args), -1});
    return calls.back();
}

void* RecordingDraw::AllocVertices(int32_t kind, int32_t textureSlot, int32_t vertexSize, int32_t count) {
    Call& c = Add("AllocVertices", {static_cast<double>(vertexSize), static_cast<double>(count)});
    c.a = kind;
    c.b = textureSlot;
    if (refuseVertices || vertexSize <= 0 || count <= 0) return nullptr;
    blocks_.push_back(
        new std::vector<uint8_t>(static_cast<size_t>(vertexSize) * static_cast<size_t>(count), 0xCD));
    c.block = static_cast<int32_t>(blocks_.size() - 1);
    return blocks_.back()->data();
}

void RecordingDraw::Flush() {
    Add("Flush", {});
}

void RecordingDraw::PrimitiveBegin(int32_t kind, int32_t textureSlot) {
    Call& c = Add("PrimitiveBegin", {});
    c.a = kind;
    c.b = textureSlot;
}

void RecordingDraw::Vertex(float x, float y) {
    Add("Vertex", {x, y});
}

void RecordingDraw::PrimitiveEnd() {
    Add("PrimitiveEnd", {});
}

void RecordingDraw::RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                    uint32_t c3, uint32_t c4, bool outline) {
    Add("RectangleColour", {x1, y1, x2, y2, static_cast<double>(c1), static_cast<double>(c2),
                            static_cast<double>(c3), static_cast<double>(c4), outline ? 1.0 : 0.0});
}

bool RecordingDraw::TextureDraw(TextureRef texture, float x, float y) {
    Add("TextureDraw", {x, y}).texture = texture;
    return true;
}

bool RecordingDraw::TextureDrawExt(TextureRef texture, float xOrigin, float yOrigin, float x, float y,
                                   float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    Add("TextureDrawExt", {xOrigin, yOrigin, x, y, xscale, yscale, angle, static_cast<double>(colour), alpha})
        .texture = texture;
    return true;
}

bool RecordingDraw::TextureDrawPart(TextureRef texture, float left, float top, float width, float height,
                                    float x, float y, float xscale, float yscale, float angle,
                                    uint32_t colour, float alpha) {
    Add("TextureDrawPart",
        {left, top, width, height, x, y, xscale, yscale, angle, static_cast<double>(colour), alpha})
        .texture = texture;
    return true;
}

bool RecordingDraw::TextureDrawGeneral(TextureRef texture, float left, float top, float width, float height,
                                       float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                                       uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    Add("TextureDrawGeneral",
        {left, top, width, height, x, y, xscale, yscale, angle, static_cast<double>(c1),
         static_cast<double>(c2), static_cast<double>(c3), static_cast<double>(c4), alpha})
        .texture = texture;
    return true;
}

bool RecordingDraw::TextureDrawTiled(TextureRef texture, float xOrigin, float yOrigin, float x, float y,
                                     float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                                     float areaLeft, float areaTop, float areaWidth, float areaHeight,
                                     uint32_t colour, float alpha) {
    Add("TextureDrawTiled",
        {xOrigin, yOrigin, x, y, xscale, yscale, tileHorizontally ? 1.0 : 0.0, tileVertically ? 1.0 : 0.0,
         areaLeft, areaTop, areaWidth, areaHeight, static_cast<double>(colour), alpha})
        .texture = texture;
    return true;
}

void RecordingDraw::SpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale,
                               float angle, uint32_t colour, float alpha) {
    Call& c = Add("SpriteDraw", {x, y, xscale, yscale, angle, static_cast<double>(colour), alpha});
    c.a = sprite;
    c.b = frame;
}

void RecordingDraw::SpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float width,
                                      float height, float x, float y, float xscale, float yscale, float angle,
                                      uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    Call& c = Add("SpriteDrawGeneral",
                  {left, top, width, height, x, y, xscale, yscale, angle, static_cast<double>(c1),
                   static_cast<double>(c2), static_cast<double>(c3), static_cast<double>(c4), alpha});
    c.a = sprite;
    c.b = frame;
}
