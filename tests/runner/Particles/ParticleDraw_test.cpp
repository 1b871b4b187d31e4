// Particle drawing on the recording device: shape quads in the vertex batch, sprite frames through
// the drawing interface, draw order, angles, alpha, blending, and the depth queries of the room.
#include <cmath>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Transforms.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Particles/ParticlesFixture.h"

namespace {

class ParticleDraw : public ParticlesTest {
protected:
    void SetUp() override {
        ParticlesTest::SetUp();
        BuiltinImages_Register(BuiltinImages_Table(nullptr));
        Particles_CreateTextures();
        system = ParticleSystem_Create();
        type = ParticleType_Create();
        ParticleType_SetShape(type, PT_SHAPE_SQUARE);
        ParticleType_SetSize(type, 0.25f, 0.25f, 0, 0);  // 16 x 16
        device.ClearLog();
    }
    // The quads drawn, four corners each (top-left, top-right, bottom-right, bottom-left).
    std::vector<std::vector<SeenVertex>> Quads() {
        std::vector<std::vector<SeenVertex>> out;
        const std::vector<SeenVertex> v = AllDrawn();
        for (size_t i = 0; i + 6 <= v.size(); i += 6)
            out.push_back({v[i], v[i + 1], v[i + 2], v[i + 4]});
        return out;
    }
    int32_t system = -1, type = -1;
};

TEST_F(ParticleDraw, ShapesAreSixVerticesSnappedToWholePixels) {
    ParticleSystem_SetPosition(system, 100, 50);
    ParticleSystem_CreateParticles(system, 10.75f, 20.5f, type, 1);
    GameVersion2 = true;  // draws at depths without 3-D mode
    GR_SetDepth(7);
    ParticleSystem_Draw(system);
    GameVersion2 = false;
    const std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLELIST);
    const float xs[6] = {102, 118, 118, 118, 102, 102}, ys[6] = {62, 62, 78, 78, 78, 62};
    const float us[6] = {0, 1, 1, 1, 0, 0}, vs[6] = {0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(v[i].u, us[i]);
        EXPECT_FLOAT_EQ(v[i].v, vs[i]);
        EXPECT_FLOAT_EQ(v[i].z, 7);
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    }
}

TEST_F(ParticleDraw, NewToOldDrawsTheLastParticleFirst) {
    ParticleSystem_CreateParticles(system, 10, 10, type, 1);
    ParticleSystem_CreateParticles(system, 50, 10, type, 1);
    for (bool oldToNew : {true, false}) {
        device.ClearLog();
        ParticleSystem_SetDrawOrder(system, oldToNew);
        ParticleSystem_Draw(system);
        const auto q = Quads();
        ASSERT_EQ(q.size(), 2u);
        EXPECT_FLOAT_EQ(q[0][0].x, oldToNew ? 2 : 42);
        EXPECT_FLOAT_EQ(q[1][0].x, oldToNew ? 42 : 2);
    }
}

TEST_F(ParticleDraw, AnglesBelowAHundredthStayAxisAligned) {
    const struct {
        float angle;
        bool rotated;
    } cases[] = {{0.005f, false}, {-0.009f, false}, {0.01f, true}, {90, true}};
    for (const auto& c : cases) {
        ParticleSystem_ClearParticles(system);
        device.ClearLog();
        ParticleType_SetOrientation(type, c.angle, c.angle, 0, 0, false);
        ParticleSystem_CreateParticles(system, 100, 100, type, 1);
        ParticleSystem_Draw(system);
        const auto q = Quads();
        ASSERT_EQ(q.size(), 1u);
        const bool aligned = q[0][0].x == 92.0f && q[0][0].y == 92.0f && q[0][2].x == 108.0f;
        EXPECT_EQ(!aligned, c.rotated) << c.angle;
        if (c.angle == 90) {  // a quarter turn counter-clockwise: top-left goes to bottom-left
            EXPECT_NEAR(q[0][0].x, 92, 1e-3);
            EXPECT_NEAR(q[0][0].y, 108, 1e-3);
        }
    }
}

TEST_F(ParticleDraw, AlphaIsClampedIntoTheColour) {
    const struct {
        float alpha;
        uint32_t byte;
    } cases[] = {{1.2f, 255}, {-0.1f, 0}, {0.5f, 127}, {1.0f, 255}};
    ParticleType_SetColour1(type, 0x0000FF);
    for (const auto& c : cases) {
        ParticleSystem_ClearParticles(system);
        device.ClearLog();
        ParticleType_SetAlpha1(type, c.alpha);
        ParticleSystem_CreateParticles(system, 100, 100, type, 1);
        ParticleSystem_Draw(system);
        const auto q = Quads();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0][0].colour, (c.byte << 24) | 0xFF0000u) << c.alpha;
    }
}

TEST_F(ParticleDraw, AlternatingBlendSwitchesAtEveryParticleAndEndsNormal) {
    const int32_t additive = ParticleType_Create();
    ParticleType_SetShape(additive, PT_SHAPE_DISK);
    ParticleType_SetAdditive(additive, true);
    for (int i = 0; i < 4; ++i)
        ParticleSystem_CreateParticles(system, 10.0f * i, 0, i % 2 ? type : additive, 1);
    ParticleSystem_Draw(system);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(device.draws[i].RenderState(GFX_RS_DESTBLEND), i % 2 ? GFX_BLEND_INVSRCALPHA : GFX_BLEND_ONE)
            << i;
}

TEST_F(ParticleDraw, ALifelessParticleOrABadShapeEndsThePass) {
    const int32_t bad = ParticleType_Create(), dead = ParticleType_Create();
    ParticleType_SetShape(bad, 14);
    ParticleType_SetLife(dead, 0, 0);
    const struct {
        int32_t second;
        size_t quads;
    } cases[] = {{bad, 1}, {dead, 1}, {type, 3}};
    for (const auto& c : cases) {
        ParticleSystem_ClearParticles(system);
        device.ClearLog();
        ParticleSystem_CreateParticles(system, 0, 0, type, 1);
        ParticleSystem_CreateParticles(system, 0, 0, c.second, 1);
        ParticleSystem_CreateParticles(system, 0, 0, type, 1);
        ParticleSystem_Draw(system);
        EXPECT_EQ(Quads().size(), c.quads) << c.second;
    }
}

TEST_F(ParticleDraw, SpriteParticlesAreNotSnappedAndStretchOverTheLife) {
    RecordingDraw draw;
    Draw_Set(&draw);
    Sprite_Init();
    GR_ComputeVisibleArea(0, 0, 1000, 1000, 0);
    GR_MarkViewChanged();
    std::vector<uint32_t> pixels(8 * 5 * 8, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 8 * 5, 8, 5, false, false, false, 0, 0, true);
    auto frameOf = [&](const RecordingDraw::Call& c) {
        for (int32_t f = 0; f < 5; ++f)
            if (Sprite_Get(sprite)->GetTextureRef(f).PixelSlot() == c.texture.PixelSlot()) return f;
        return -1;
    };
    ParticleType_SetSprite(type, sprite, true, true, false);
    ParticleType_SetLife(type, 10, 10);
    ParticleSystem_CreateParticles(system, 10.75f, 20.5f, type, 1);
    for (int32_t age = 0; age < 10; ++age) {
        draw.Clear();
        ParticleSystem_Draw(system);
        ASSERT_EQ(draw.calls.size(), 1u);
        EXPECT_EQ(frameOf(draw.calls[0]), age / 2) << age;
        if (age == 0) {
            ASSERT_GE(draw.calls[0].args.size(), 4u);
            EXPECT_DOUBLE_EQ(draw.calls[0].args[2], 10.75);  // origin x, origin y, x, y, ...
            EXPECT_DOUBLE_EQ(draw.calls[0].args[3], 20.5);
        }
        ParticleSystem_Update(system);
    }
    Draw_Set(nullptr);
}

TEST_F(ParticleDraw, DepthQueriesWalkTheAutomaticSystemsDownwards) {
    const int32_t b = ParticleSystem_Create(), c = ParticleSystem_Create(), d = ParticleSystem_Create();
    ParticleSystem_SetDepth(system, 10);
    ParticleSystem_SetDepth(b, -5);
    ParticleSystem_SetDepth(c, 10.005f);
    ParticleSystem_SetDepth(d, 50);
    ParticleSystem_SetAutomaticDraw(d, false);
    EXPECT_FLOAT_EQ(Particles_MaxDrawDepth(), 10.005f);
    EXPECT_FLOAT_EQ(Particles_NextDrawDepth(10.005f), 10);
    EXPECT_FLOAT_EQ(Particles_NextDrawDepth(10), -5);
    EXPECT_FLOAT_EQ(Particles_NextDrawDepth(-5), -1e9f);
    ParticleSystem_CreateParticles(system, 0, 0, type, 1);
    ParticleSystem_CreateParticles(c, 0, 0, type, 1);
    ParticleSystem_CreateParticles(d, 0, 0, type, 1);
    Particles_DrawAtDepth(10);  // both within 0.01, the hidden one not
    EXPECT_EQ(Quads().size(), 2u);
    ParticleSystem_Destroy(system);
    ParticleSystem_Destroy(b);
    ParticleSystem_Destroy(c);
    EXPECT_FLOAT_EQ(Particles_MaxDrawDepth(), -1e9f);
}

TEST_F(ParticleDraw, DrawingKeepsTheInterpolationSetting) {
    for (bool on : {true, false}) {
        GR_SetTextureInterpolation(on);
        ParticleSystem_CreateParticles(system, 0, 0, type, 1);
        ParticleSystem_Draw(system);
        EXPECT_EQ(GR_GetTextureInterpolation(), on);
    }
}

}  // namespace
