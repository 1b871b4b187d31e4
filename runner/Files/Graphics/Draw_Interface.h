// The drawing calls the asset code makes of the graphics layer: paths, backgrounds, fonts and the
// motion-planning grid compute what they draw and hand it here. The graphics layer installs the
// implementation that draws (quads into the vertex batch, user primitives, sprites); until it does,
// the default sends text vertices to the batcher and draws nothing else. Tests install a
// RecordingDraw and read back what was asked.
//
// Conventions: script colours 0xBBGGRR; alpha 0..1; angles in radians for the texture calls and
// in degrees for the sprite calls; corner colours top-left, top-right, bottom-right, bottom-left.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Graphics/Texture_Table.h"

class DrawInterface {
public:
    virtual ~DrawInterface() = default;

    // Drawing state the asset code reads.
    virtual float Depth() = 0;            // the z written into batched vertices
    virtual uint32_t FrameCounter() = 0;  // the frame being drawn
    virtual bool MarkQuadCorners() = 0;   // quad corners carry their number in the colour bits

    // Room for `count` vertices of `vertexSize` bytes in the open batch for the texture slot;
    // null when there is none (the caller stops drawing). Filled before the next call.
    virtual void* AllocVertices(int32_t kind, int32_t textureSlot, int32_t vertexSize, int32_t count) = 0;
    // Submits the pending batch.
    virtual void Flush() = 0;

    // A user primitive in the current colour and alpha (kind 3: line strip).
    virtual void PrimitiveBegin(int32_t kind, int32_t textureSlot) = 0;
    virtual void Vertex(float x, float y) = 0;
    virtual void PrimitiveEnd() = 0;
    // A rectangle with four corner colours, filled unless `outline`.
    virtual void RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, bool outline) = 0;

    // Textured quads: the entry form when the reference names a page entry, else the slot form.
    virtual bool TextureDraw(TextureRef texture, float x, float y) = 0;
    virtual bool TextureDrawExt(TextureRef texture, float xOrigin, float yOrigin, float x, float y,
                                float xscale, float yscale, float angle, uint32_t colour, float alpha) = 0;
    virtual bool TextureDrawPart(TextureRef texture, float left, float top, float width, float height,
                                 float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                                 float alpha) = 0;
    virtual bool TextureDrawGeneral(TextureRef texture, float left, float top, float width, float height,
                                    float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                                    uint32_t c2, uint32_t c3, uint32_t c4, float alpha) = 0;
    virtual bool TextureDrawTiled(TextureRef texture, float xOrigin, float yOrigin, float x, float y,
                                  float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                                  float areaLeft, float areaTop, float areaWidth, float areaHeight,
                                  uint32_t colour, float alpha) = 0;

    // Sprite frames (sprite fonts). Angles in degrees.
    virtual void SpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale,
                            float angle, uint32_t colour, float alpha) = 0;
    virtual void SpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float width,
                                   float height, float x, float y, float xscale, float yscale, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) = 0;
};

// The implementation in use (never null).
DrawInterface* Draw_Get();
// Installs an implementation; null restores the default.
void Draw_Set(DrawInterface* draw);

// 0xAARRGGBB from a script colour and an alpha 0..1 (alpha × 255 truncated, clamped to 0..255).
uint32_t Draw_ColourToARGB(uint32_t colour, float alpha);
// Each channel of two script colours mixed: c1 × (1 - amount) + c2 × amount, rounded to nearest.
uint32_t Draw_MergeColour(uint32_t c1, uint32_t c2, double amount);

// The 24-byte vertex of textured quads.
struct DrawVertex {
    float x, y, z;
    uint32_t colour;  // 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(DrawVertex) == 24, "the textured vertex is 24 bytes");

// Keeps every call as a readable record and its numbers; vertex requests get memory of their own
// that stays readable until Clear.
class RecordingDraw : public DrawInterface {
public:
    struct Call {
        std::string name;          // the method's name without its class, e.g. "TextureDrawExt"
        TextureRef texture;        // texture calls
        int32_t a = 0, b = 0;      // kind and slot, or sprite and frame, or vertex size and count
        std::vector<double> args;  // the numeric arguments in order (colours as numbers)
        int32_t block = -1;        // AllocVertices: index of the memory handed out
    };

    float depth = 0.0f;
    uint32_t frame = 0;
    bool markCorners = false;
    bool refuseVertices = false;  // AllocVertices answers null
    std::vector<Call> calls;

    // The calls named `name`, in order.
    std::vector<const Call*> Named(const std::string& name) const;
    // The 24-byte vertices written into the memory of AllocVertices call i (0 = first).
    std::vector<DrawVertex> Vertices(size_t i) const;
    // Every 24-byte vertex written so far, in order.
    std::vector<DrawVertex> AllVertices() const;
    void Clear();
    ~RecordingDraw() override;

    float Depth() override { return depth; }
    uint32_t FrameCounter() override { return frame; }
    bool MarkQuadCorners() override { return markCorners; }
    void* AllocVertices(int32_t kind, int32_t textureSlot, int32_t vertexSize, int32_t count) override;
    void Flush() override;
    void PrimitiveBegin(int32_t kind, int32_t textureSlot) override;
    void Vertex(float x, float y) override;
    void PrimitiveEnd() override;
    void RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                         uint32_t c4, bool outline) override;
    bool TextureDraw(TextureRef texture, float x, float y) override;
    bool TextureDrawExt(TextureRef texture, float xOrigin, float yOrigin, float x, float y, float xscale,
                        float yscale, float angle, uint32_t colour, float alpha) override;
    bool TextureDrawPart(TextureRef texture, float left, float top, float width, float height, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour,
                         float alpha) override;
    bool TextureDrawGeneral(TextureRef texture, float left, float top, float width, float height, float x,
                            float y, float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                            uint32_t c3, uint32_t c4, float alpha) override;
    bool TextureDrawTiled(TextureRef texture, float xOrigin, float yOrigin, float x, float y, float xscale,
                          float yscale, bool tileHorizontally, bool tileVertically, float areaLeft,
                          float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                          float alpha) override;
    void SpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha) override;
    void SpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float width, float height,
                           float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                           uint32_t c2, uint32_t c3, uint32_t c4, float alpha) override;

private:
    Call& Add(const char* name, std::initializer_list<double> args);
    std::vector<std::vector<uint8_t>*> blocks_;  // one per AllocVertices call, owned
};
