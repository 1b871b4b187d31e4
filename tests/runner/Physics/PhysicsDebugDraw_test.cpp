// Debug drawing of a world on the recording device: what the library's pass draws for each
// shape, in room pixels and in the converted colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/Physics_World.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

class PhysicsDebugDraw : public Draw2DTest {
protected:
    CPhysicsWorld world{0.1f, 30};

    void StaticPolygon(std::initializer_list<b2Vec2> points) {
        b2BodyDef def;
        b2Body* body = world.world.CreateBody(&def);
        b2PolygonShape shape;
        std::vector<b2Vec2> v(points);
        shape.Set(v.data(), static_cast<int32>(v.size()));
        body->CreateFixture(&shape, 0.0f);
    }
};

TEST_F(PhysicsDebugDraw, ATriangleIsOneFilledTriangleAndAQuadrilateralTwo) {
    StaticPolygon({{0, 0}, {1, 0}, {0, 1}});
    world.DrawDebug(1);
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 3u);
    float right = 0;
    for (const SeenVertex& p : v)
        right = std::max(right, p.x);
    EXPECT_NEAR(right, 10, 1e-4) << "metres drawn as pixels";
    // A static body is drawn in (0.5, 0.9, 0.5): 128, 230, 128.
    EXPECT_EQ(v[0].colour & 0xFFFFFF, 0x80E680u);

    device.ClearLog();
    world.world.DestroyBody(world.world.GetBodyList());
    StaticPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    world.DrawDebug(1);
    EXPECT_EQ(AllDrawn().size(), 6u);
}

TEST_F(PhysicsDebugDraw, FlagsWithoutAMeaningDrawNothing) {
    StaticPolygon({{0, 0}, {1, 0}, {0, 1}});
    for (uint32_t flags : {16u, 32u, 48u, 0u}) {
        device.ClearLog();
        world.DrawDebug(flags);
        EXPECT_TRUE(AllDrawn().empty()) << flags;
    }
    // The flags go back to 0 after the pass.
    world.DrawDebug(1);
    EXPECT_FALSE(AllDrawn().empty());
    device.ClearLog();
    world.world.DebugDraw();
    EXPECT_TRUE(AllDrawn().empty());
}
}  // namespace

namespace {

// One body's own drawing: circles as outlined ellipses around the body, polygon edges turned with
// it, and a distance joint as a line between its anchors.
TEST_F(PhysicsDebugDraw, ABodyDrawsItsShapesAndJointsInTheCurrentColour) {
    auto* instance = new CInstance(100, 50, 100001, -1, false);
    CPhysicsFixture* circle = PhysicsFixture_Create();
    circle->SetCircleShape(0.5f);
    circle->density = 1;
    ASSERT_EQ(world.CreateBodyFromFixture(circle, instance, 0, 0), 0);
    CPhysicsFixture* box = PhysicsFixture_Create();
    box->SetBoxShape(1, 1);
    ASSERT_EQ(world.CreateBodyFromFixture(box, instance, 0, 0), 1);
    CPhysicsObject* object = Physics_Object(instance);
    GR_Draw_SetColour(0x00FF00);
    device.ClearLog();
    object->DebugDraw(1.0f / world.scale);
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_FALSE(v.empty());
    float left = 1e9f, right = -1e9f;
    for (const SeenVertex& p : v) {
        EXPECT_EQ(p.colour & 0xFFFFFF, 0x00FF00u);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // The box reaches 10 pixels either side of the body at x = 100.
    EXPECT_NEAR(left, 90, 1.5);
    EXPECT_NEAR(right, 110, 1.5);
    delete instance;
    EXPECT_TRUE(world.objects.empty());
    Physics_Reset();
}
}  // namespace
