// The world: sub-steps per runner step, pause with paths, collision categories, bodies made from
// fixtures, and ids that keep rising across rooms.
#include <cmath>

#include "runner/Physics/PhysicsFixture.h"

namespace {
using namespace physics_test;

TEST_F(PhysicsTest, UpdateRunsTheSubStepsOfItsRate) {
    struct Case {
        int32_t updateSpeed, stepsPerSecond;
        std::vector<float> steps;
    } cases[] = {
        {30, 30, {1.0f / 30}},                       // one step of 1 / speed
        {60, 30, {1.0f / 60, 1.0f / 60}},            // two whole steps
        {30, 60, {0.5f / 30}},                       // a fractional ratio: one shorter step
        {100, 30, {0.01f, 0.01f, 0.01f, 0.0033333f}},  // three whole steps, then a shorter one
        {0, 30, {}},                                 // no rate: no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.updateSpeed << " at " << c.stepsPerSecond);
        World()->updateSpeed = c.updateSpeed;
        ASSERT_TRUE(Physics_Step(CurrentRoom, c.stepsPerSecond, false));
        const std::vector<float>& steps = World()->LastSteps();
        ASSERT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.steps[i], 1e-6f);
    }
    // A script rate far above the room speed stops at the cap.
    Call("physics_world_update_speed", {1e9});
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_EQ(World()->LastSteps().size(), size_t(kPhysicsMaxSubSteps));
    Call("physics_world_update_iterations", {1e7});
    EXPECT_EQ(World()->iterations, kPhysicsMaxIterations);
}

TEST_F(PhysicsTest, APausedWorldStillMovesPathFollowersThatAreNotDynamic) {
    CInstance* mover = CurrentRoom->CreateInstance(0, 0, kGhost);
    const int32_t f = BoxFixture(4, 4, 0);
    Call("physics_fixture_set_kinematic", {double(f)});
    ASSERT_EQ(Real("physics_fixture_bind", {double(f), -1}, mover), 0);
    CInstance* faller = BoxBody(kGhost, 200, 0, 4, 4, 1);
    mover->StartPath(0, 10, 1, 0, false, 0);
    faller->StartPath(0, 10, 1, 0, false, 0);
    Call("physics_pause_enable", {1});
    Physics_Step(CurrentRoom, 30, true);
    EXPECT_TRUE(World()->LastSteps().empty()) << "paused: no library step";
    EXPECT_GT(mover->x, 0.0f);
    EXPECT_FLOAT_EQ(Body(mover)->body->GetPosition().x, mover->x * kScale);
    EXPECT_FLOAT_EQ(Body(faller)->body->GetPosition().x, 200 * kScale) << "dynamic bodies ignore paths";
}

TEST_F(PhysicsTest, CategoriesFollowTheCollisionEvents) {
    CPhysicsWorld* w = World();
    EXPECT_EQ(w->GetCollisionCategory(kGhost), -1);
    const int32_t ground = w->GetCollisionCategory(kGround), ball = w->GetCollisionCategory(kBall);
    ASSERT_GE(ground, 0);
    ASSERT_GE(ball, 0);
    EXPECT_NE(ground, ball);
    EXPECT_EQ(w->categories[ground].category, 1u << ground);
    EXPECT_TRUE(w->categories[ground].mask & w->categories[ball].category);
    EXPECT_TRUE(w->categories[ball].mask & w->categories[ground].category);
    // The child has its parent's one partner: it shares the parent's slot; odd has two.
    const int32_t parent = w->GetCollisionCategory(kParent);
    EXPECT_EQ(w->GetCollisionCategory(kChild), parent);
    EXPECT_EQ(w->categories[parent].owner, int32_t(kParent));
    const int32_t odd = w->GetCollisionCategory(kOdd);
    EXPECT_NE(odd, parent);
    EXPECT_FALSE(w->categories[parent].mask & w->categories[ground].category) << "parent never meets ground";

    // A body without events gets category 0 and mask 0 and passes through everything.
    CInstance* ghost = BoxBody(kGhost, 0, 0, 5, 5, 1);
    const PhysicsFilter filter = Physics_FixtureFilter(Body(ghost)->FindFixture(0)->fixture);
    EXPECT_EQ(filter.category, 0u);
    EXPECT_EQ(filter.mask, 0u);
}

TEST_F(PhysicsTest, TheOwnerBeyondTheThirtySecondGetsTheMessageAndNoCollisions) {
    CPhysicsWorld* w = World();
    for (int32_t i = 0; i < kPhysicsCategoryCount; ++i)
        w->categories[i] = {1000 + i, 1u << i, ~0u};
    CInstance* ball = BoxBody(kBall, 0, 0, 5, 5, 1);
    EXPECT_NE(TakeReport().find("Unable to assign a collision category for object ball.\nConsider using "
                                "parenting to reduce collision overheads where possible."),
              std::string::npos);
    EXPECT_EQ(Body(ball)->slot, -1);
    const PhysicsFilter filter = Physics_FixtureFilter(Body(ball)->FindFixture(0)->fixture);
    EXPECT_EQ(filter.category | filter.mask, 0u);
}

TEST_F(PhysicsTest, TheFirstFixtureDecidesTheBody) {
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    } cases[] = {{0, true, b2_kinematicBody}, {0, false, b2_staticBody}, {1, false, b2_dynamicBody},
                 {1, true, b2_dynamicBody}};
    for (const Case& c : cases) {
        CInstance* i = CurrentRoom->CreateInstance(50, 60, kGhost);
        const int32_t f = BoxFixture(5, 5, c.density);
        if (c.kinematic) Call("physics_fixture_set_kinematic", {double(f)});
        EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), 0);
        EXPECT_EQ(Body(i)->body->GetType(), c.type) << c.density << " " << c.kinematic;
        // A second fixture adds id 1 and leaves the body as it was.
        const int32_t dense = BoxFixture(2, 2, 5);
        EXPECT_EQ(Real("physics_fixture_bind_ext", {double(dense), -1, 3, 3}, i), 1);
        EXPECT_EQ(Body(i)->body->GetType(), c.type);
        EXPECT_FLOAT_EQ(Body(i)->body->GetPosition().x, 50 * kScale);
    }
}

TEST_F(PhysicsTest, ImageAngleAndOffsetPlaceTheBody) {
    CInstance* i = CurrentRoom->CreateInstance(100, 100, kGhost);
    i->SetImageAngle(90);
    const int32_t f = BoxFixture(5, 5, 1);
    ASSERT_EQ(Real("physics_fixture_bind_ext", {double(f), -1, 10, 0}, i), 0);
    const b2Body* body = Body(i)->body;
    EXPECT_NEAR(body->GetAngle(), -kPhysicsPi / 2, 1e-6);
    // The offset (10, 0) turned by -90 degrees is (0, -10): the body origin is 10 pixels below.
    EXPECT_NEAR(body->GetPosition().x, 100 * kScale, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, 110 * kScale, 1e-5);
    // After an update without motion the instance lands back on its position.
    World()->SetGravity(0, 0);
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_NEAR(i->x, 100, 1e-3);
    EXPECT_NEAR(i->y, 100, 1e-3);
    EXPECT_NEAR(i->image_angle, 90, 1e-3);
}

TEST_F(PhysicsTest, AStaticBodyGivenASpeedBecomesKinematicAndMoves) {
    CInstance* i = BoxBody(kGhost, 100, 100, 5, 5, 0);
    CPhysicsObject* o = Body(i);
    o->SetLinearVelocity(0, 0);
    EXPECT_EQ(o->body->GetType(), b2_staticBody);
    o->SetLinearVelocity(1, 0);
    EXPECT_EQ(o->body->GetType(), b2_kinematicBody);
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_NEAR(i->x, 100 + (1.0f / 30) / kScale, 1e-3);
    double previous = 0;
    EXPECT_TRUE(Get(i, "phy_position_xprevious", &previous));
    EXPECT_NEAR(previous, 100, 1e-4);
    // Forces on a static body change nothing.
    CInstance* wall = BoxBody(kGhost, 300, 100, 5, 5, 0);
    Call("physics_apply_impulse", {300, 100, 50, 0}, wall);
    EXPECT_EQ(Body(wall)->body->GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsTest, FixtureAndJointIdsKeepRisingAcrossRooms) {
    EXPECT_EQ(Real("physics_fixture_create", {}), 1);
    EXPECT_EQ(Real("physics_fixture_create", {}), 2);
    CInstance* a = BoxBody(kGhost, 0, 0, 5, 5, 1);  // fixture 3
    CInstance* b = BoxBody(kGhost, 50, 0, 5, 5, 1);  // fixture 4
    EXPECT_EQ(Real("physics_joint_distance_create", {double(a->id), double(b->id), 0, 0, 50, 0, 0}), 1);
    delete CurrentRoom;
    CurrentRoom = nullptr;
    EnterRoomQuietly(1);
    EXPECT_EQ(PhysicsJoint_Count(), 0) << "the joints went with their world";
    Call("physics_fixture_delete", {2});
    EXPECT_EQ(Real("physics_fixture_create", {}), 5);
    a = BoxBody(kGhost, 0, 0, 5, 5, 1);
    b = BoxBody(kGhost, 50, 0, 5, 5, 1);
    EXPECT_EQ(Real("physics_joint_distance_create", {double(a->id), double(b->id), 0, 0, 50, 0, 0}), 2);
}

TEST_F(PhysicsTest, AnInstanceOfAPhysicsObjectGetsItsBodyFromTheObject) {
    Sprite_Init();
    const int32_t sprite = world::AddSolidSprite(16, 16, 1, 8, 8, false);
    CObjectWq* ball = Object_Data(kBall);
    ball->shape = 0;
    ball->points = {{2, 3}, {8, 0}};
    ball->density = 0.5f;
    CInstance* i = new CInstance(100, 100, 100500, kBall, true);
    i->SetSpriteIndex(sprite);
    i->SetImageXScale(2);
    i->SetImageYScale(2);
    Physics_CreateBody(CurrentRoom, i);
    ASSERT_NE(Body(i), nullptr);
    EXPECT_EQ(Body(i)->body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(Body(i)->offsetX, -4);
    EXPECT_FLOAT_EQ(Body(i)->offsetY, -6);
    EXPECT_FLOAT_EQ(Body(i)->FindFixture(0)->fixture->GetShape()->m_radius, 8 * kScale * 2);
    EXPECT_EQ(TakeReport(), "");
    // Scales that differ across the axes give the message and scale 1.
    CInstance* j = new CInstance(100, 100, 100501, kBall, true);
    j->SetSpriteIndex(sprite);
    j->SetImageYScale(2);
    Physics_CreateBody(CurrentRoom, j);
    EXPECT_NE(TakeReport().find("Image scale for physics object using circle collision should not vary across "
                                "axes: ball"),
              std::string::npos);
    EXPECT_FLOAT_EQ(Body(j)->FindFixture(0)->fixture->GetShape()->m_radius, 8 * kScale);
    delete i;
    delete j;
    EXPECT_EQ(World()->objects.size(), 0u);
    Sprite_Free();
    Texture_FreeAll();
}
}  // namespace

namespace {
using namespace physics_test;

// A room of the game with a physics object placed in it, started and stepped as the game runs.
class PhysicsRoom : public PhysicsTest {
protected:
    void Prepare() override {
        gamedata::Object& ball = game.objects[kBall];
        ball.sprite = 0;
        ball.shape = 1;  // a box through its points, clockwise on screen
        ball.points = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
        ball.density = 0.5f;
        gamedata::Object& ground = game.objects[kGround];
        ground.sprite = 0;
        ground.shape = 1;
        ground.points = {{-100, -8}, {100, -8}, {100, 8}, {-100, 8}};
        ground.density = 0;
        game.rooms[0].instances = {{100, 100, kBall, 100001}, {100, 300, kGround, 100002}};
    }
    void AfterLoad() override {
        Sprite_Init();
        world::AddSolidSprite(16, 16, 1, 8, 8, false);
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        Sprite_Free();
        Texture_FreeAll();
    }
    int landed = 0;
};

TEST_F(PhysicsRoom, AStartedRoomHasAWorldAndItsInstancesFallOntoTheGround) {
    world::Handlers()[2] = [this](CInstance*, CInstance*) { ++landed; };
    delete CurrentRoom;  // the fixture's quiet room makes way for the game's start
    CurrentRoom = nullptr;
    Room_StartFirst();
    ASSERT_NE(World(), nullptr);
    CInstance* ball = InstanceIdMap.Find(100001);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(Body(ball), nullptr);
    EXPECT_EQ(Body(ball)->body->GetType(), b2_dynamicBody);
    EXPECT_EQ(Body(InstanceIdMap.Find(100002))->body->GetType(), b2_staticBody);
    for (int step = 0; step < 90 && !landed; ++step)
        Run_DoAStep();
    EXPECT_GT(landed, 0) << "the ball's collision event with the ground ran";
    EXPECT_NEAR(ball->y, 300 - 16, 2.0) << "resting on the ground's top";
    ball->hspeed = 50;  // ordinary motion does not move instances of a physics room
    const float x = ball->x;
    Run_DoAStep();
    EXPECT_NEAR(ball->x, x, 0.5);
}
}  // namespace

namespace {
using namespace physics_test;

// Our filter: a shared positive group always collides, a shared negative group never does, else
// the 32-bit categories and masks decide.
TEST_F(PhysicsTest, TheCollisionGroupOverridesTheCategories) {
    const struct {
        int32_t object, group;
        bool touching;
    } cases[] = {{kGhost, 1, true}, {kGhost, 0, false}, {kBall, -1, false}, {kBall, 0, true}};
    World()->SetGravity(0, 0);
    for (const auto& c : cases) {
        CInstance* a = CurrentRoom->CreateInstance(100, 100, c.object == kBall ? kGround : kGhost);
        CInstance* b = CurrentRoom->CreateInstance(105, 100, c.object);
        for (CInstance* i : {a, b}) {
            const int32_t f = BoxFixture(10, 10, 1);
            Call("physics_fixture_set_collision_group", {double(f), double(c.group)});
            Call("physics_fixture_bind", {double(f), -1}, i);
        }
        Physics_Step(CurrentRoom, 30, false);
        bool touching = false;
        for (b2Contact* contact = World()->world.GetContactList(); contact; contact = contact->GetNext())
            if (contact->IsTouching()) touching = true;
        EXPECT_EQ(touching, c.touching) << c.object << " in group " << c.group;
        CurrentRoom->DeleteInstance(a);
        CurrentRoom->DeleteInstance(b);
    }
}
}  // namespace
