// Vector sprites: gradients, masks, the reader's layouts and refusals, and what a frame draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/GameData/GameData_View.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "runner/Sprite/SpriteFixture.h"
#include "runner/Sprite/VectorTestSupport.h"

namespace {

using vector_test::Data;
using vector_test::Options;

class VectorSprites : public sprite_test::SpriteFixture {
protected:
    bool Load(CSprite* s, const std::string& data, std::string* error = nullptr) {
        std::string e;
        bool ok = Vector_Load(s, reinterpret_cast<const uint8_t*>(data.data()), data.size(), 3, 4, &e);
        if (error) *error = e;
        return ok;
    }
};

uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

TEST_F(VectorSprites, GradientColoursAndTextures) {
    const std::vector<VectorGradientStop> stops = {{0, 0xFFFF0000u}, {255, 0xFF0000FFu}};
    EXPECT_EQ(Rgb(VectorGradient_ColourAt(stops, 128)), 0x7F007Fu);
    EXPECT_EQ(VectorGradient_ColourAt(stops, -5), 0xFFFF0000u);
    EXPECT_EQ(VectorGradient_ColourAt(stops, 300), 0xFF0000FFu);
    EXPECT_EQ(VectorGradient_ColourAt({}, 10), 0u);
    const std::vector<VectorGradientStop> late = {{100, 0xFF00FF00u}, {100, 0xFFFF0000u}};
    EXPECT_EQ(VectorGradient_ColourAt(late, 50), 0xFF00FF00u);  // before the first stop
    int32_t w = 0, h = 0;
    std::vector<uint32_t> radial = VectorGradient_Pixels(stops, 1, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(radial.size(), 64u * 64u);
    EXPECT_EQ(radial[31 * 64 + 31], 0xFFFF0000u);  // the centre: ratio 0
    EXPECT_EQ(radial[31 * 64 + 0], 0xFF0000FFu);   // (0, 31): ratio 255
    std::vector<uint32_t> linear = VectorGradient_Pixels(stops, 0, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(Rgb(linear[128]), 0x7F007Fu);
    EXPECT_TRUE(VectorGradient_Pixels(stops, 2, &w, &h).empty());
}

TEST_F(VectorSprites, MaskRuns) {
    const uint8_t runs[] = {0x85, 0x02};
    uint8_t out[12];
    std::memset(out, 7, sizeof out);
    EXPECT_EQ(Vector_DecodeMask(runs, 2, out, sizeof out), 9u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], 1) << i;
    for (int i = 6; i < 9; ++i) EXPECT_EQ(out[i], 0) << i;
    EXPECT_EQ(out[9], 7);
    EXPECT_EQ(Vector_DecodeMask(runs, 2, out, 4), 4u);  // never past the mask
}

TEST_F(VectorSprites, WrapOffset) {
    const struct {
        float value, period, wrapped;
    } cases[] = {{-5, 20, 15}, {25, 20, 5}, {7, 0, 7}, {7, -3, 7}, {40, 20, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Sprite_WrapOffset(c.value, c.period), c.wrapped) << c.value;
}

TEST_F(VectorSprites, LayoutsByVersion) {
    // 0x80000010: a version word and 16 bytes of tables; version 4 has no fringe arrays.
    for (uint32_t version : {4u, 5u, 6u}) {
        Options o;
        o.version = version;
        o.tables = version == 4 ? 0 : 16;
        CSprite s;
        std::string error;
        ASSERT_TRUE(Load(&s, Data(o), &error)) << version << ": " << error;
        EXPECT_EQ(s.kind, SPRITE_KIND_VECTOR);
        EXPECT_EQ(s.frameCount, 1);
        EXPECT_EQ(s.width, 10);
        EXPECT_EQ(s.height, 10);
        EXPECT_EQ(s.bboxRight, 10);
        EXPECT_EQ(s.xOrigin, 3);
        EXPECT_FALSE(s.precise);  // no masks, not from the game data
        EXPECT_EQ(s.boundingRadius, static_cast<int32_t>(std::hypot(7.0f, 6.0f)));
    }
    Options o;
    o.version = 4;
    o.tables = 16;  // version 4 with tables: the word has the top bit and names version 4
    CSprite s;
    EXPECT_TRUE(Load(&s, Data(o)));
}

TEST_F(VectorSprites, AntialiasingAddsFringesOnly) {
    CSprite s;
    ASSERT_TRUE(Load(&s, Data()));
    const struct {
        bool antialias;
        int32_t triangles;  // fill and line; with fringes two per fringe edge of each
    } cases[] = {{false, 2}, {true, 6}};
    for (const auto& c : cases) {
        draw.Clear();
        Vector_SetAntialias(c.antialias);
        Vector_Draw(&s, 0, 0, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1.0f);
        EXPECT_EQ(Vector_LastTriangleCount(), c.triangles);
        EXPECT_EQ(draw.AllVertices().size(), static_cast<size_t>(c.triangles) * 3);
    }
    // Version 4 meshes have no fringes to add.
    Options o;
    o.version = 4;
    o.tables = 0;
    CSprite old;
    ASSERT_TRUE(Load(&old, Data(o)));
    Vector_Draw(&old, 0, 0, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Vector_LastTriangleCount(), 2);
}

TEST_F(VectorSprites, AFrameDrawsInPixelsWithTheColourTransform) {
    CSprite s;
    ASSERT_TRUE(Load(&s, Data()));
    draw.Clear();
    Vector_Draw(&s, 1, 0, 0, 100, 50, 2, 1, 0, 0x00FFFF, 0.5f);  // frame 1 wraps to 0; colour yellow
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 6u);
    // The fill: (0, 0), (200, 0), (0, 200) data units at scale (2, 1) from (100, 50).
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[1].x, 120);
    EXPECT_FLOAT_EQ(v[2].y, 60);
    // Each channel is (channel x multiplier >> 8): red times yellow keeps 254 of its red, the alpha
    // (127) becomes 126, and the blue line times yellow has no blue.
    EXPECT_EQ(v[0].colour, 0x7EFE0000u);
    EXPECT_EQ(v[3].colour, 0x7E000000u);
    EXPECT_EQ(draw.Named("AllocVertices")[0]->b, -1);  // solid fills need no texture
}

TEST_F(VectorSprites, AGradientFillDrawsFromItsTexture) {
    Options o;
    o.gradient = true;
    CSprite s;
    ASSERT_TRUE(Load(&s, Data(o)));
    draw.Clear();
    Vector_Draw(&s, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f);
    const int32_t texture = draw.Named("AllocVertices")[0]->b;
    ASSERT_GE(texture, 0);
    EXPECT_EQ(Texture_GetWidth(texture), 256);
    EXPECT_EQ(Rgb(Texture_Pixels(texture)[128]), 0x7F007Fu);
    // Gradient space -16384 .. 16384 maps to 0 .. 1: the vertex at x 0 samples the middle.
    EXPECT_FLOAT_EQ(draw.AllVertices()[0].u, 0.5f);
    s.Clear();
    EXPECT_FALSE(Texture_Exists(texture));
}

TEST_F(VectorSprites, ABitmapFillDrawsItsEmbeddedImage) {
    Options o;
    o.bitmap = true;
    CSprite s;
    std::string error;
    ASSERT_TRUE(Load(&s, Data(o), &error)) << error;
    draw.Clear();
    Vector_Draw(&s, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f);
    const int32_t texture = draw.Named("AllocVertices")[0]->b;
    ASSERT_GE(texture, 0);
    ASSERT_EQ(Texture_GetWidth(texture), 2);
    const uint32_t* pixels = Texture_Pixels(texture);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);  // index 0
    EXPECT_EQ(pixels[1], 0xFF00FF00u);  // index 1
    EXPECT_EQ(pixels[2], 0xFF00FF00u);  // the second row starts after the padding
    // Texture coordinates: the vertex at 200 data units through the fill matrix (0.01) over 2.
    EXPECT_FLOAT_EQ(draw.AllVertices()[1].u, 1.0f);
}

TEST_F(VectorSprites, MasksMakeTheSpritePrecise) {
    Options o;
    o.mask = true;
    CSprite s;
    ASSERT_TRUE(Load(&s, Data(o)));
    EXPECT_TRUE(s.precise);
    ASSERT_EQ(s.maskCount, 1);
    EXPECT_TRUE(s.masksReady);
    EXPECT_EQ(s.masks[0].bytes[49], 1);
    EXPECT_EQ(s.masks[0].bytes[50], 0);
}

// Every count and index is checked against the data; a bad record leaves the sprite as it was.
TEST_F(VectorSprites, BadDataFailsTheLoadAndChangesNothing) {
    Options bad;
    bad.triangleIndex = 3;
    CSprite s;
    std::string error;
    EXPECT_FALSE(Load(&s, Data(bad), &error));
    EXPECT_NE(error.find("a triangle index past its vertex count"), std::string::npos) << error;
    EXPECT_EQ(s.kind, SPRITE_KIND_BITMAP);
    EXPECT_EQ(s.kindData, nullptr);
    // Every cut of good data fails cleanly.
    const std::string good = Data(Options{});
    for (size_t n = 0; n < good.size(); ++n) {
        CSprite cut;
        EXPECT_FALSE(Load(&cut, good.substr(0, n))) << n;
        EXPECT_EQ(cut.kindData, nullptr);
    }
    // A count that promises more than the data holds is refused before anything is made.
    std::string huge = good;
    huge[0x18] = '\xFF', huge[0x19] = '\xFF', huge[0x1A] = '\xFF', huge[0x1B] = '\x7F';  // the item count
    EXPECT_FALSE(Load(&s, huge, &error));
    EXPECT_NE(error.find("count past the data's end"), std::string::npos) << error;
}

TEST_F(VectorSprites, RecordsAndFiles) {
    // A kind-1 record: the data follows the word the record reader skipped.
    const std::string data = Data();
    std::vector<uint8_t> bytes(data.begin(), data.end());
    GameDataView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CSprite s;
    s.kind = SPRITE_KIND_VECTOR;
    s.vectorFromGameData = true;
    s.precise = false;
    s.bboxLeft = 2;
    ASSERT_TRUE(Skeleton_LoadSpriteRecord(&s, SPRITE_KIND_VECTOR, view, 0, bytes.size(), 0));
    EXPECT_EQ(s.bboxLeft, 2);  // from the game data and not precise: the record's box stays
    SpriteRect box{};
    ASSERT_TRUE(Skeleton_VectorBounds(&s, &box));
    EXPECT_EQ(box.right, 10);
    bytes[0x34] = 0xFF;  // a sub-shape count that does not fit
    GameDataView broken(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CSprite t;
    EXPECT_FALSE(Skeleton_LoadSpriteRecord(&t, SPRITE_KIND_VECTOR, broken, 0, bytes.size(), 9));
    EXPECT_NE(std::string(broken.Error()).find("sprite at offset 9: vector data"), std::string::npos)
        << broken.Error();

    Put("art.qzs", data);
    Put("bad.qzs", data.substr(0, 40));
    const int32_t art = Sprite_Add("art.qzs", 1, false, false, false, true, 5, 5);
    ASSERT_GE(art, 0);
    EXPECT_EQ(Sprite_Get(art)->kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(Sprite_Get(art)->xOrigin, 5);
    EXPECT_EQ(Sprite_Add("bad.qzs", 1, false, false, false, true, 0, 0), -1);
    // Drawn through the sprite's own draw.
    draw.Clear();
    SpriteDraw(Sprite_Get(art), 0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_FALSE(draw.AllVertices().empty());
}

TEST_F(VectorSprites, TilingCoversTheAreaWithWrappedCopies) {
    CSprite s;
    ASSERT_TRUE(Load(&s, Data()));  // 10 x 10, origin (3, 4)
    draw.Clear();
    s.DrawTiled(0, 5, 7, 1, 1, true, true, 0, 0, 25, 25, 0xFFFFFF, 1);
    // ceil(25 / 10) + 1 = 4 columns and rows, two triangles each.
    EXPECT_EQ(Vector_LastTriangleCount(), 4 * 4 * 2);
    // The first copy's corner: (5 - 3) wrapped into a tile, less a tile: -8; likewise -7.
    std::vector<DrawVertex> v = draw.AllVertices();
    EXPECT_FLOAT_EQ(v[0].x, -8);
    EXPECT_FLOAT_EQ(v[0].y, -7);
    draw.Clear();
    s.DrawTiled(0, 5, 7, 0, 1, true, true, 0, 0, 25, 25, 0xFFFFFF, 1);
    EXPECT_TRUE(draw.calls.empty());
}

TEST_F(VectorSprites, ClipMasksUseTheStencil) {
    // The shape drawn twice: first as a mask up to depth 5, then as content at depth 2.
    std::string data = Data();
    CSprite s;
    ASSERT_TRUE(Load(&s, data));
    // Turn the one instance into a mask (clip depth 5).
    // (Found from the end: 25 words per instance, the clip depth is word 3.)
    data[data.size() - 25 * 4 + 12] = 5;
    CSprite masked;
    ASSERT_TRUE(Load(&masked, data));
    g_GPUState.SetRenderState(25, 0);
    draw.Clear();
    Vector_SetAntialias(true);
    Vector_Draw(&masked, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f);
    // Drawn once to open the mask and once to close it, without fringes; the stencil is off after.
    EXPECT_EQ(Vector_LastTriangleCount(), 4);
    EXPECT_EQ(g_GPUState.GetRenderState(25), 0u);
}

}  // namespace
