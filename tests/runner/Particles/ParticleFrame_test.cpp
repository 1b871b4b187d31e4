// A frame of a seeded particle system on the headless GL device compared with a reviewed image:
// shape particles (a normal square, additive disks growing and fading) and sprite particles of a
// sprite made here, over the room's colour. ParticleFrame_golden.png (beside the graphics tests) is
// the reviewed frame; PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Particles/Particles.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Graphics/GLFrameFixture.h"
#include "runner/Graphics/GoldenImage.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

constexpr int kWidth = 64, kHeight = 48;

class ParticleFrame : public GLFrameTest {
protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        Sprite_Init();
    }
};

TEST_F(ParticleFrame, ASeededSystemOfSpriteAndShapeParticlesMatchesTheReviewedImage) {
    game.objects = {MakeObject("obj_marker")};
    gamedata::Room room = MakeRoom("rm_frame", {});
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x402010;
    game.rooms = {room};
    StartGame();

    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    BuiltinImages_Register(BuiltinImages_Table(nullptr));
    Particles_CreateTextures();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    g_Frame.appSurfaceDefaultWidth = kWidth;
    g_Frame.appSurfaceDefaultHeight = kHeight;
    g_D3D.keepAspect = true;
    DisplayState.colour = 0xFF000000u;

    // A 4 x 4 sprite: yellow with a red top row; origin at its centre.
    std::vector<uint32_t> image(16, 0xFFFFFF00u);
    for (int x = 0; x < 4; ++x)
        image[x] = 0xFFFF0000u;
    const int32_t sprite = Sprite_CreateEmpty();
    ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(image.data(), 4, 4, 1, false, false, false, 2, 2, true));

    Random_SetSeed(2101988);
    const int32_t system = ParticleSystem_Create();
    const int32_t square = ParticleType_Create(), disk = ParticleType_Create(), dot = ParticleType_Create();
    ParticleType_SetShape(square, PT_SHAPE_SQUARE);
    ParticleType_SetSize(square, 0.15f, 0.15f, 0, 0);
    ParticleType_SetOrientation(square, 0, 90, 0, 0, false);
    ParticleType_SetColour1(square, 0x00FF00);
    ParticleType_SetShape(disk, PT_SHAPE_DISK);
    ParticleType_SetSize(disk, 0.1f, 0.2f, 0.02f, 0);
    ParticleType_SetColour2(disk, 0xFFFFFF, 0x0000FF);
    ParticleType_SetAlpha2(disk, 1, 0.2f);
    ParticleType_SetAdditive(disk, true);
    ParticleType_SetLife(disk, 20, 20);
    ParticleType_SetSprite(dot, sprite, false, false, false);
    ParticleType_SetSize(dot, 1, 2, 0, 0);
    ParticleType_SetSpeed(dot, 1, 2, 0, 0);
    ParticleType_SetDirection(dot, 0, 360, 0, 0);
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, 8, 56, 8, 40, PS_SHAPE_ELLIPSE, PS_DISTR_LINEAR);
    ParticleEmitter_Burst(system, emitter, square, 5);
    ParticleEmitter_Burst(system, emitter, disk, 6);
    ParticleSystem_CreateParticles(system, 32, 24, dot, 6);
    for (int step = 0; step < 5; ++step)
        ParticleSystem_Update(system);

    DrawRoom();
    const std::vector<uint32_t> px = Screen();
    golden::ExpectMatches(px, kWidth, kHeight, "ParticleFrame_golden.png");
}

}  // namespace
