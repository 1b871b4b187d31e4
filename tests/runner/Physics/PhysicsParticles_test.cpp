// The particle layer through the built-ins: group slots, the box of zero size, the export into a
// buffer, particles falling onto a body, and their drawing.
#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Transforms.h"
#include "runner/Physics/PhysicsFixture.h"

namespace {
using namespace physics_test;

class PhysicsParticlesTest : public PhysicsTest {
protected:
    CPhysicsParticles& Particles() { return World()->Particles(); }
    // A 20 x 20 pixel box group at (x, y) of category 3.
    double BoxGroup(double x, double y) {
        Call("physics_particle_group_begin", {0, 0, x, y, 30, 0, 0, 0, 0x0000FF, 1, 1, 3});
        Call("physics_particle_group_box", {10, 10, 0});
        return Real("physics_particle_group_end", {});
    }
};

TEST_F(PhysicsParticlesTest, GroupSlotsAreReusedAndJoiningFreesTheSecond) {
    Call("physics_particle_set_radius", {2});
    EXPECT_EQ(BoxGroup(100, 100), 0);
    const double count = Real("physics_particle_group_count", {0});
    EXPECT_GT(count, 0);
    Call("physics_particle_group_delete", {0});
    EXPECT_EQ(Real("physics_particle_count", {}), 0);
    EXPECT_EQ(BoxGroup(100, 100), 0) << "the freed slot is taken again";
    EXPECT_EQ(BoxGroup(300, 100), 1);
    EXPECT_EQ(BoxGroup(500, 100), 2);
    EXPECT_EQ(Particles().GroupSlots(), 3) << "0, then 1, then 3 slots";
    Call("physics_particle_group_join", {0, 1});
    EXPECT_EQ(Real("physics_particle_group_count", {0}), 2 * count);
    EXPECT_EQ(Real("physics_particle_group_count", {1}), 0);
    EXPECT_EQ(Real("physics_particle_group_count", {2}), count);
    EXPECT_EQ(BoxGroup(700, 100), 1);
    // Group values in room units: the position as begun, the angle negated on the way in.
    EXPECT_NEAR(Real("physics_particle_group_get_x", {2}), 500, 1e-3);
    EXPECT_NEAR(Real("physics_particle_group_get_angle", {2}), -30, 1e-4);
    EXPECT_NEAR(Real("physics_particle_group_get_centre_y", {2}), 100, 1e-3);
    EXPECT_EQ(Real("physics_particle_group_get_mass", {9}), 0) << "an invalid slot";
}

TEST_F(PhysicsParticlesTest, AZeroSizeBoxIsTwoPixelsSquare) {
    Call("physics_particle_group_box", {0, 0, 0});
    EXPECT_FLOAT_EQ(Particles().groupDef.halfWidth, 1 * kScale);
    EXPECT_FLOAT_EQ(Particles().groupDef.halfHeight, 1 * kScale);
    // A ninth point of a polygon is ignored.
    Call("physics_particle_group_polygon", {0});
    for (int k = 0; k < 9; ++k)
        Call("physics_particle_group_add_point", {double(k), double(k * k), 0});
    EXPECT_EQ(Particles().groupDef.points.size(), 8u);
}

TEST_F(PhysicsParticlesTest, TheExportWritesTheChosenItemsAndLeavesThePosition) {
    Real("physics_particle_create", {0, 10, 20, 0, 0, 0xFF, 1, 7});
    Real("physics_particle_create", {0, 30, 40, 0, 0, 0xFF, 1, 8});
    const int32_t index = Buffer_Create(64, buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    buffer->Seek(0, 4);
    EXPECT_EQ(Real("physics_particle_get_data", {double(index), 2 | 16}), -1);
    EXPECT_EQ(buffer->position, 4);
    struct Item {
        float x, y;
        uint32_t category;
    } items[2];
    std::memcpy(items, buffer->Data() + 4, sizeof items);
    static_assert(sizeof items == 24, "two particles of f32, f32, u32");
    EXPECT_NEAR(items[0].x, 10, 1e-4);
    EXPECT_NEAR(items[1].y, 40, 1e-4);
    EXPECT_EQ(items[0].category, 7u);
    EXPECT_EQ(items[1].category, 8u);
    uint32_t after = 0xDEAD;
    std::memcpy(&after, buffer->Data() + 28, 4);
    EXPECT_EQ(after, 0u) << "nothing past the two particles";
    // One particle, flags and colour: an out-of-range index writes nothing.
    buffer->Seek(0, 0);
    Call("physics_particle_get_data_particle", {5, double(index), 1 | 8});
    EXPECT_EQ(buffer->Data()[0], 0);
    Call("physics_particle_get_data_particle", {1, double(index), 8});
    uint32_t argb = 0;
    std::memcpy(&argb, buffer->Data(), 4);
    EXPECT_EQ(argb, 0xFFFF0000u) << "red as 0xAARRGGBB";
    // Category 0 sets the flags of every particle.
    Call("physics_particle_set_category_flags", {0, 5});
    EXPECT_EQ(Particles().particles[0].flags, 5u);
    EXPECT_EQ(Particles().particles[1].flags, 5u);
}

TEST_F(PhysicsParticlesTest, ParticlesFallAndStopOnAStaticBox) {
    BoxBody(kGhost, 100, 200, 100, 10, 0);  // its top at y = 190
    Real("physics_particle_create", {0, 100, 100, 0, 0, 0xFFFFFF, 1, 0});
    Real("physics_particle_create", {0, 400, 100, 0, 0, 0xFFFFFF, 1, 0});  // misses the box
    for (int step = 0; step < 90; ++step)
        Physics_Step(CurrentRoom, 30, false);
    const CPhysicsParticles::Particle& landed = Particles().particles[0];
    EXPECT_NEAR(landed.position.y / kScale, 190, 0.5);
    EXPECT_NEAR(landed.velocity.y, 0, 0.5);
    EXPECT_GT(Particles().particles[1].position.y / kScale, 250);
    Call("physics_particle_delete_region_circle", {100, 190, 5});
    EXPECT_EQ(Real("physics_particle_count", {}), 1);
}

TEST_F(PhysicsParticlesTest, DrawingPlacesTheFrameOnEachMatchingParticle) {
    Sprite_Init();
    const int32_t sprite = world::AddSolidSprite(8, 8, 1, 4, 4, false);
    Real("physics_particle_create", {0, 100, 100, 0, 0, 0x00FF00, 1, 1});
    Real("physics_particle_create", {2, 200, 100, 0, 0, 0x00FF00, 1, 2});
    Real("physics_particle_create", {4, 300, 100, 0, 0, 0x00FF00, 1, 2});
    RecordingDraw draw;
    Draw_Set(&draw);
    GR_ComputeVisibleArea(0, 0, 1000, 1000, 0);
    GR_MarkViewChanged();
    const struct {
        double mask, category, image;
        size_t drawn;
    } cases[] = {{0, 0, 0, 1},   // only the particle whose flags are 0
                 {2, 0, 0, 2},   // and the one sharing bit 2
                 {6, 2, 0, 2},   // category 2 only
                 {6, 0, 1, 0}};  // a frame the sprite does not have
    for (const auto& c : cases) {
        draw.Clear();
        Call("physics_particle_draw", {c.mask, c.category, double(sprite), c.image});
        EXPECT_EQ(draw.Named("TextureDrawGeneral").size(), c.drawn) << c.mask << " " << c.category;
    }
    draw.Clear();
    Call("physics_particle_draw", {0, 0, double(sprite), 0});
    ASSERT_EQ(draw.Named("TextureDrawGeneral").size(), 1u);
    const std::vector<double>& args = draw.Named("TextureDrawGeneral")[0]->args;
    EXPECT_NEAR(args[4], 96, 1e-3) << "the frame's origin on the particle";
    EXPECT_NEAR(args[5], 96, 1e-3);
    Draw_Set(nullptr);
    Sprite_Free();
    Texture_FreeAll();
}
}  // namespace
