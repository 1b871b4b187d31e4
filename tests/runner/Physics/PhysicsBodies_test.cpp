// Fixture definitions, joints, contacts and the phy_* variables, through the built-ins.
#include <cmath>

#include "runner/Physics/PhysicsFixture.h"

namespace {
using namespace physics_test;

class PhysicsFixtures : public PhysicsTest {
protected:
    ErrorCapture fatal;
    int32_t Polygon() {
        const int32_t f = static_cast<int32_t>(Real("physics_fixture_create", {}));
        Call("physics_fixture_set_polygon_shape", {double(f)});
        Call("physics_fixture_set_density", {double(f), 1});
        return f;
    }
};

TEST_F(PhysicsFixtures, APolygonTakesEightClockwisePoints) {
    const int32_t f = Polygon();
    // Clockwise on screen (y down): eight points of an octagon.
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * M_PI * k / 8;
        Call("physics_fixture_add_point", {double(f), 20 * std::cos(a), 20 * std::sin(a)});
    }
    EXPECT_EQ(TakeReport(), "");
    Call("physics_fixture_add_point", {double(f), 0, 0});
    EXPECT_NE(TakeReport().find("The fixture must be a polygon shape, convex, ordered clockwise and have no more "
                                "than 8 points"),
              std::string::npos);
    EXPECT_TRUE(fatal.messages().empty()) << "the ninth point is refused, not fatal";
    EXPECT_EQ(PhysicsFixture_Find(f)->points.size(), 8u);
    CInstance* i = CurrentRoom->CreateInstance(100, 100, kGhost);
    EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), 0);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(Body(i)->FindFixture(0)->fixture->GetShape())->m_count, 8);
}

TEST_F(PhysicsFixtures, TheWindingIsCheckedAsEachPointArrives) {
    struct Case {
        float points[3][2];
        bool passes;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},   // clockwise on screen
        {{{0, 0}, {10, 10}, {10, 0}}, false},  // anticlockwise: fails at the third
        {{{0, 0}, {5, 0}, {10, 0}}, true},     // collinear points pass the test
    };
    for (const Case& c : cases) {
        fatal.Messages().clear();
        const int32_t f = Polygon();
        CPhysicsFixture* fixture = PhysicsFixture_Find(f);
        EXPECT_TRUE(fixture->AddPoint(c.points[0][0], c.points[0][1]));
        EXPECT_TRUE(fixture->AddPoint(c.points[1][0], c.points[1][1]));
        EXPECT_EQ(fixture->AddPoint(c.points[2][0], c.points[2][1]), c.passes);
        EXPECT_EQ(fatal.messages().empty(), c.passes);
        if (!c.passes) {
            EXPECT_NE(fatal.last().find("ERROR: The polygon shape for fixture " + std::to_string(f) +
                                        " is concave or ordered anti-clockwise"),
                      std::string::npos);
        }
    }
}

TEST_F(PhysicsFixtures, DegenerateShapesNeverReachTheLibrary) {
    CInstance* i = CurrentRoom->CreateInstance(100, 100, kGhost);
    // Two points: the too-few-vertices error.
    int32_t f = Polygon();
    Call("physics_fixture_add_point", {double(f), 0, 0});
    Call("physics_fixture_add_point", {double(f), 10, 0});
    EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), -1);
    EXPECT_NE(TakeReport().find("Too few vertices in polygon shape fixture for ghost"), std::string::npos);
    // Collinear points pass the winding test, then fail the area check.
    f = Polygon();
    for (double x : {0.0, 5.0, 10.0})
        Call("physics_fixture_add_point", {double(f), x, 0});
    EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), -1);
    EXPECT_NE(TakeReport().find("The physics fixture shape is degenerate for ghost"), std::string::npos);
    // A zero radius, a zero box, a chain of one point, an edge of no length.
    f = static_cast<int32_t>(Real("physics_fixture_create", {}));
    const struct {
        const char* setter;
        std::vector<double> args;
    } shapes[] = {{"physics_fixture_set_circle_shape", {0}},
                  {"physics_fixture_set_box_shape", {0, 10}},
                  {"physics_fixture_set_edge_shape", {5, 5, 5, 5}},
                  {"physics_fixture_set_chain_shape", {0}}};
    for (const auto& s : shapes) {
        std::vector<double> args = {double(f)};
        args.insert(args.end(), s.args.begin(), s.args.end());
        switch (args.size()) {
        case 2: Call(s.setter, {args[0], args[1]}); break;
        case 3: Call(s.setter, {args[0], args[1], args[2]}); break;
        default: Call(s.setter, {args[0], args[1], args[2], args[3], args[4]}); break;
        }
        if (std::string(s.setter) == "physics_fixture_set_chain_shape") Call("physics_fixture_add_point", {double(f), 1, 1});
        EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), -1) << s.setter;
        EXPECT_NE(TakeReport().find("degenerate"), std::string::npos) << s.setter;
    }
    EXPECT_EQ(Body(i), nullptr);
    // No shape at all: the aborting message.
    f = static_cast<int32_t>(Real("physics_fixture_create", {}));
    EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), -1);
    EXPECT_NE(TakeReport().find("No fixture shape data present for ghost"), std::string::npos);
}

TEST_F(PhysicsFixtures, TheBuiltInsReportTheirFaultsInOrder) {
    struct Case {
        const char* name;
        std::vector<double> args;
        const char* message;
    } cases[] = {
        {"physics_fixture_set_density", {99, 1}, "The physics fixture does not exist"},
        {"physics_fixture_bind", {99, -1}, "The physics fixture does not exist"},
        {"physics_apply_force", {0, 0, 1, 1}, "The instance does not have an associated physics representation"},
        {"physics_joint_get_value", {77, 0}, "A joint does not exist"},
        {"physics_joint_revolute_create", {123456, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Unable to find instance: 123456"},
        {"physics_particle_count", {}, ""},
    };
    CInstance* i = CurrentRoom->CreateInstance(0, 0, kGhost);
    for (const Case& c : cases) {
        const std::vector<double>& a = c.args;
        std::initializer_list<double> none = {};
        switch (a.size()) {
        case 0: Call(c.name, none, i); break;
        case 2: Call(c.name, {a[0], a[1]}, i); break;
        case 4: Call(c.name, {a[0], a[1], a[2], a[3]}, i); break;
        default: Call(c.name, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]}, i); break;
        }
        const std::string report = TakeReport();
        if (*c.message)
            EXPECT_NE(report.find(c.message), std::string::npos) << c.name << ": " << report;
        else
            EXPECT_EQ(report, "") << c.name;
    }
    // Without a world: the fixture's shape needs a scale; binding has its own message.
    delete CurrentRoom;
    CurrentRoom = nullptr;
    EnterRoomQuietly(2);
    const int32_t f = static_cast<int32_t>(Real("physics_fixture_create", {}));
    Call("physics_fixture_set_circle_shape", {double(f), 5});
    EXPECT_NE(TakeReport().find("The current room does not have a physics world representation"), std::string::npos);
    EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}), -1);
    EXPECT_NE(TakeReport().find("Cannot bind a fixture if no physics world exists for the current room"),
              std::string::npos);
    EXPECT_EQ(Real("physics_particle_get_radius", {}), -1);
    EXPECT_NE(TakeReport().find("physics_particle_radius() The current room does not have a physics world"),
              std::string::npos);
    Call("physics_pause_enable", {1});
    EXPECT_NE(TakeReport().find("physics_pause_enable() The current room"), std::string::npos);
}

// ---- Joints ----
class PhysicsJoints : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        a = BoxBody(kGhost, 100, 100, 5, 5, 1);
        b = BoxBody(kGhost, 200, 100, 5, 5, 1);
    }
    double Value(double joint, double id) { return Real("physics_joint_get_value", {joint, id}); }
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

TEST_F(PhysicsJoints, ValuesReadBackInTheirOwnUnits) {
    const double revolute = Real("physics_joint_revolute_create",
                                 {double(a->id), double(b->id), 150, 100, -45, 45, 1, 10, 2, 1, 0});
    ASSERT_GE(revolute, 1);
    EXPECT_NEAR(Value(revolute, 19), -45, 1e-4);
    EXPECT_NEAR(Value(revolute, 20), 45, 1e-4);
    EXPECT_EQ(Value(revolute, 21), 1);
    EXPECT_NEAR(Value(revolute, 0), 150, 1e-3);
    Body(b)->body->SetTransform(Body(b)->body->GetPosition(), 0.5f);
    EXPECT_NEAR(Value(revolute, 8), 0.5, 1e-6) << "the joint angle in radians";
    EXPECT_EQ(Value(revolute, 7), 2);
    Call("physics_joint_set_value", {revolute, 20, 30});
    EXPECT_NEAR(Value(revolute, 20), 30, 1e-4);

    const double distance = Real("physics_joint_distance_create", {double(a->id), double(b->id), 100, 100, 200, 100, 0});
    EXPECT_NEAR(Value(distance, 15), 100, 1e-3);
    Call("physics_joint_set_value", {distance, 15, 200});
    EXPECT_NEAR(Value(distance, 15), 200 / kScale, 1e-1) << "written in metres, read in pixels";
    EXPECT_EQ(Value(distance, 7), 0) << "no motor";
    Call("physics_joint_set_value", {distance, 18, 4});
    Call("physics_joint_set_value", {distance, 17, 0.5});
    EXPECT_FLOAT_EQ(Value(distance, 18), 4) << "the frequency as given";
    EXPECT_FLOAT_EQ(Value(distance, 17), 0.5);
    EXPECT_GT(static_cast<b2DistanceJoint*>(PhysicsJoint_Find(int32_t(distance))->joint)->GetStiffness(), 0);

    const double rope = Real("physics_joint_rope_create", {double(a->id), double(b->id), 100, 100, 200, 100, 150, 0});
    EXPECT_NEAR(Value(rope, 22), 150, 1e-3);
    EXPECT_EQ(static_cast<b2DistanceJoint*>(PhysicsJoint_Find(int32_t(rope))->joint)->GetMaxLength(), 15.0f);

    // Gears join revolute and prismatic joints only.
    EXPECT_EQ(Real("physics_joint_gear_create", {double(a->id), double(b->id), revolute, distance, 1}), -1);
    const double second = Real("physics_joint_revolute_create",
                               {double(a->id), double(b->id), 120, 100, 0, 0, 0, 0, 0, 0, 0});
    const double gear = Real("physics_joint_gear_create", {double(a->id), double(b->id), revolute, second, 1});
    EXPECT_GT(gear, second);
    // Deleting a joint under a gear takes the gear with it; a second delete finds nothing.
    Call("physics_joint_delete", {revolute});
    EXPECT_EQ(PhysicsJoint_Find(int32_t(gear)), nullptr);
    Call("physics_joint_delete", {revolute});
    EXPECT_EQ(TakeReport(), "");
    Physics_Step(CurrentRoom, 30, false);
}

TEST_F(PhysicsJoints, SelfAndOtherAreTheFirstArguments) {
    const double id = Real("physics_joint_weld_create", {-1, -2, 150, 100, 90, 2, 0.3, 0}, a, b);
    ASSERT_GE(id, 1);
    EXPECT_NEAR(Value(id, 8), -kPhysicsPi / 2, 1e-6) << "the reference angle is negated";
    EXPECT_FLOAT_EQ(Value(id, 18), 2);
    CInstance* bare = CurrentRoom->CreateInstance(0, 0, kGhost);
    EXPECT_EQ(Real("physics_joint_distance_create", {-1, double(bare->id), 0, 0, 0, 0, 0}, a), -1);
    EXPECT_NE(TakeReport().find("physics_joint_distance_create: An instance does not have an associated physics"),
              std::string::npos);
    // A body destroyed takes its joints' records.
    CurrentRoom->DeleteInstance(b);
    EXPECT_EQ(PhysicsJoint_Find(int32_t(id)), nullptr);
}

// ---- Contacts ----
class PhysicsContacts : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (int h : {1, 2})
            world::Handlers()[h] = [this, h](CInstance* self, CInstance*) {
                ++events[h];
                manifolds = World()->currentContact->manifoldCount;
                points = World()->GetCollisionPointCount(self);
                Get(self, "phy_collision_points", &pointsRead);
            };
    }
    int events[3] = {0, 0, 0};
    int32_t manifolds = 0, points = -1;
    double pointsRead = -1;
};

TEST_F(PhysicsContacts, TwoSubStepsOfTouchingGiveOneEntryOfTwoManifolds) {
    BoxBody(kGround, 100, 200, 50, 10, 0);
    BoxBody(kBall, 100, 180, 10, 10, 1);
    World()->updateSpeed = 60;  // two sub-steps at room speed 30
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_EQ(events[1], 1);
    EXPECT_EQ(events[2], 1);
    EXPECT_EQ(manifolds, 2);
    EXPECT_GT(points, 0);
    EXPECT_EQ(pointsRead, points);
    EXPECT_EQ(World()->currentContact, nullptr);
    double outside = -1;
    EXPECT_TRUE(Get(CurrentRoom->activeList.head, "phy_collision_points", &outside));
    EXPECT_EQ(outside, 0) << "outside a collision event";
}

TEST_F(PhysicsContacts, ASensorIsReportedOnceWhenItStartsTouching) {
    BoxBody(kGround, 100, 200, 50, 10, 0);
    CInstance* ball = CurrentRoom->CreateInstance(100, 195, kBall);
    const int32_t f = BoxFixture(10, 10, 1);
    Call("physics_fixture_set_sensor", {double(f), 1});
    Call("physics_fixture_bind", {double(f), -1}, ball);
    World()->SetGravity(0, 0);
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_EQ(events[1], 1);
    EXPECT_EQ(events[2], 1);
    EXPECT_EQ(points, 0);
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_EQ(events[1], 1) << "still inside: no new entry";
}

TEST_F(PhysicsContacts, CollisionPointsAreCountedAcrossManifolds) {
    CInstance* a = BoxBody(kGhost, 0, 0, 5, 5, 1);
    CInstance* b = BoxBody(kGhost, 100, 0, 5, 5, 1);
    CInstance* third = BoxBody(kGhost, 200, 0, 5, 5, 1);
    PhysicsContactEntry entry;
    entry.instanceA = a;
    entry.instanceB = b;
    entry.manifoldCount = 2;
    entry.manifolds[0].pointCount = 1;
    entry.manifolds[1].pointCount = 2;
    entry.worldManifolds[0].points[0].Set(1, 2);
    entry.worldManifolds[0].normal.Set(0, 1);
    entry.worldManifolds[1].points[0].Set(3, 4);
    entry.worldManifolds[1].points[1].Set(5, 6);
    entry.worldManifolds[1].normal.Set(1, 0);
    World()->currentContact = &entry;
    const struct {
        int32_t index;
        bool found;
        double x, y, nx;
    } cases[] = {{0, true, 10, 20, 0}, {1, true, 30, 40, 1}, {2, true, 50, 60, 1}, {3, false, 0, 0, 0}, {-1, false, 0, 0, 0}};
    for (const auto& c : cases) {
        double x = 0, y = 0, nx = 0;
        EXPECT_EQ(Get(b, "phy_collision_x", &x, c.index), c.found) << c.index;
        if (!c.found) continue;
        EXPECT_TRUE(Get(b, "phy_collision_y", &y, c.index));
        EXPECT_TRUE(Get(a, "phy_col_normal_x", &nx, c.index));
        EXPECT_NEAR(x, c.x, 1e-4);
        EXPECT_NEAR(y, c.y, 1e-4);
        EXPECT_EQ(nx, c.nx);
    }
    double count = -1;
    EXPECT_TRUE(Get(a, "phy_collision_points", &count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(Get(third, "phy_collision_points", &count));
    EXPECT_EQ(count, 0) << "not part of the contact";
    World()->currentContact = nullptr;
}

// ---- Variables ----
TEST_F(PhysicsTest, VariablesConvertToRoomUnits) {
    CInstance* bare = CurrentRoom->CreateInstance(0, 0, kGhost);
    double v = 0;
    EXPECT_FALSE(Get(bare, "phy_mass", &v));
    EXPECT_FALSE(Set(bare, "phy_rotation", 10));

    CInstance* i = BoxBody(kGhost, 100, 100, 5, 5, 1);
    b2Body* body = Body(i)->body;
    body->SetLinearVelocity(b2Vec2(3, 0));
    EXPECT_TRUE(Get(i, "phy_linear_velocity_x", &v));
    EXPECT_NEAR(v, 30, 1e-4);
    EXPECT_TRUE(Get(i, "phy_speed_x", &v));
    EXPECT_NEAR(v, 1, 1e-6);
    EXPECT_TRUE(Get(i, "phy_speed", &v));
    EXPECT_NEAR(v, 1, 1e-6);
    EXPECT_TRUE(Set(i, "phy_speed_x", 2));
    EXPECT_NEAR(body->GetLinearVelocity().x, 6, 1e-5);
    EXPECT_TRUE(Set(i, "phy_speed_x", 1));
    EXPECT_NEAR(body->GetLinearVelocity().x, 3, 1e-5);
    EXPECT_TRUE(Set(i, "phy_linear_velocity_y", 10));
    EXPECT_NEAR(body->GetLinearVelocity().y, 1, 1e-6);

    const struct {
        double written;
        bool bullet;
    } flags[] = {{0.6, true}, {0.5, false}, {1, true}, {0, false}};
    for (const auto& f : flags) {
        EXPECT_TRUE(Set(i, "phy_bullet", f.written));
        EXPECT_EQ(body->IsBullet(), f.bullet) << f.written;
        EXPECT_TRUE(Get(i, "phy_bullet", &v));
        EXPECT_EQ(v, f.bullet ? 1 : 0);
    }
    EXPECT_TRUE(Set(i, "phy_rotation", 90));
    EXPECT_TRUE(Get(i, "phy_rotation", &v));
    EXPECT_NEAR(v, 90, 1e-4);
    EXPECT_TRUE(Set(i, "phy_position_x", 150));
    EXPECT_NEAR(body->GetPosition().x, 15, 1e-5);
    EXPECT_TRUE(Get(i, "phy_mass", &v));
    EXPECT_NEAR(v, 1.0, 1e-5) << "a 1 x 1 metre box of density 1";
    EXPECT_TRUE(Get(i, "phy_dynamic", &v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(Get(i, "phy_com_x", &v));
    EXPECT_NEAR(v, 150, 1e-3);
}

TEST_F(PhysicsTest, AWorldThatGoesReleasesTheBodiesOfInstancesOutsideTheRoom) {
    // A persistent instance on its way to the next room still holds its body when the room goes.
    auto* kept = new CInstance(10, 10, 100900, kGhost, true);
    const int32_t f = BoxFixture(5, 5, 1);
    ASSERT_EQ(World()->CreateBodyFromFixture(PhysicsFixture_Find(f), kept, 0, 0), 0);
    delete CurrentRoom;
    CurrentRoom = nullptr;
    EXPECT_EQ(kept->physicsObject, nullptr);
    EnterRoomQuietly(2);
    double v = 0;
    EXPECT_FALSE(Get(kept, "phy_position_x", &v));
    delete kept;
}
}  // namespace

namespace {
using namespace physics_test;

// Values the library would refuse with an assertion (ending the process) are checked first.
TEST_F(PhysicsJoints, ValuesTheLibraryRefusesAreCaughtBeforeIt) {
    Call("physics_mass_properties", {0, 50, 50, 0}, a);
    Call("physics_mass_properties", {2, 10, 0, 0.001}, a);
    Call("physics_set_density", {0, -5}, a);
    EXPECT_EQ(Body(a)->GetDensity(0), 0.0f);
    const double revolute = Real("physics_joint_revolute_create",
                                 {double(a->id), double(b->id), 150, 100, 0, 45, 1, 0, 0, 0, 0});
    Call("physics_joint_set_value", {revolute, 19, 90});
    EXPECT_NEAR(Value(revolute, 19), 90, 1e-4);
    EXPECT_NEAR(Value(revolute, 20), 90, 1e-4) << "the upper limit follows";
    const double friction = Real("physics_joint_friction_create", {double(a->id), double(b->id), 150, 100, -3, 1, 0});
    Call("physics_joint_set_value", {friction, 24, -1});
    EXPECT_EQ(Value(friction, 24), 0);
    EXPECT_EQ(Real("physics_joint_pulley_create",
                   {double(a->id), double(b->id), 100, 0, 200, 0, 0, 0, 0, 0, 0, 0}),
              -1)
        << "a ratio of 0";
    EXPECT_EQ(Real("physics_joint_weld_create", {-1, -1, 0, 0, 0, 0, 0, 0}, a), -1) << "a body to itself";
    Call("physics_particle_create", {0, 10, 10, 1e38, 1e38, 0, 1, 0});
    Call("physics_world_gravity", {std::nan(""), 1e30});
    for (int step = 0; step < 3; ++step)
        Physics_Step(CurrentRoom, 30, false);
    EXPECT_TRUE(World()->Particles().particles[0].position.IsValid());
}
}  // namespace

namespace {
using namespace physics_test;

TEST_F(PhysicsFixtures, ChainsGrowAndGetGhostEndsAndEdgesAreTwoSided) {
    CInstance* i = CurrentRoom->CreateInstance(0, 0, kGhost);
    const int32_t chain = static_cast<int32_t>(Real("physics_fixture_create", {}));
    Call("physics_fixture_set_chain_shape", {double(chain), 0});
    for (int k = 0; k < 12; ++k)
        Call("physics_fixture_add_point", {double(chain), 10.0 * k, (k % 2) * 5.0});
    EXPECT_EQ(TakeReport(), "");
    ASSERT_EQ(Real("physics_fixture_bind", {double(chain), -1}, i), 0);
    const auto* shape = static_cast<const b2ChainShape*>(Body(i)->FindFixture(0)->fixture->GetShape());
    ASSERT_EQ(shape->m_count, 12);
    EXPECT_NEAR(shape->m_prevVertex.x, -1.0, 1e-5) << "the first edge continued";
    EXPECT_NEAR(shape->m_prevVertex.y, -0.5, 1e-5);
    EXPECT_NEAR(shape->m_nextVertex.x, 12.0, 1e-5);
    const int32_t edge = static_cast<int32_t>(Real("physics_fixture_create", {}));
    Call("physics_fixture_set_edge_shape", {double(edge), 0, 0, 50, 0});
    ASSERT_EQ(Real("physics_fixture_bind", {double(edge), -1}, i), 1);
    EXPECT_FALSE(static_cast<const b2EdgeShape*>(Body(i)->FindFixture(1)->fixture->GetShape())->m_oneSided);
    // A circle drops the points; a later point is refused.
    Call("physics_fixture_set_circle_shape", {double(edge), 4});
    Call("physics_fixture_add_point", {double(edge), 1, 1});
    EXPECT_NE(TakeReport().find("The fixture must be a polygon shape"), std::string::npos);
    // Removing a binding leaves its id unused.
    EXPECT_EQ(Real("physics_remove_fixture", {-1, 0}, i), 1);
    EXPECT_EQ(Real("physics_remove_fixture", {-1, 0}, i), 0);
    EXPECT_EQ(Real("physics_fixture_bind", {double(edge), -1}, i), 2);
}

TEST_F(PhysicsTest, OverlapTestsPlaceSelfsFixturesWhereAsked) {
    CInstance* a = BoxBody(kGhost, 100, 100, 10, 10, 1);
    CInstance* b = BoxBody(kBall, 300, 100, 10, 10, 1);
    const struct {
        double x, y, target;
        double overlaps;
    } cases[] = {{295, 100, double(kBall), 1},  // onto b
                 {200, 100, double(kBall), 0},  // between them
                 {295, 100, -3, 1},             // any instance
                 {105, 100, -1, 1},             // against its own fixtures where they are
                 {200, 100, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Real("physics_test_overlap", {c.x, c.y, 0, c.target}, a), c.overlaps) << c.x << " " << c.target;
    EXPECT_EQ(Real("physics_test_overlap", {300, 100, 0, double(b->id)}, a), 1);
    EXPECT_EQ(Real("physics_test_overlap", {300, 100, 0, 999999}, a), 0);
    EXPECT_NE(TakeReport().find("physics_test_overlap:   is not valid."), std::string::npos);
}
}  // namespace

namespace {
using namespace physics_test;

TEST_F(PhysicsTest, AnEntryWhoseFixtureWentDuringAnEarlierEventGivesNoEvent) {
    BoxBody(kGround, 200, 200, 150, 10, 0);
    CInstance* first = BoxBody(kBall, 100, 180, 10, 10, 1);
    CInstance* second = BoxBody(kBall, 300, 180, 10, 10, 1);
    int groundEvents = 0, ballEvents = 0;
    world::Handlers()[1] = [&](CInstance*, CInstance* other) {
        if (++groundEvents == 1) Body(other == first ? second : first)->RemoveFixture(0);
    };
    world::Handlers()[2] = [&](CInstance*, CInstance*) { ++ballEvents; };
    Physics_Step(CurrentRoom, 30, false);
    EXPECT_EQ(groundEvents, 1);
    EXPECT_EQ(ballEvents, 1);
}
}  // namespace
