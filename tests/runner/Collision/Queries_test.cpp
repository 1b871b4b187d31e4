#include <gtest/gtest.h>

#include <cmath>

#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Path/Path_Class.h"
#include "runner/Collision/CollisionTestSupport.h"

using world::MakeObject;
using world::MakeRoom;

namespace {

// Objects: 0 "unit", 1 "wall" (solid), 2 "tank" whose parent is "unit".
class Queries : public CollisionWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionWorld::SetUp();
        game.objects = {MakeObject("unit"), MakeObject("wall"), MakeObject("tank", 0)};
        game.objects[1].solid = true;
        game.rooms = {MakeRoom("r")};
        Start(GetParam());
        block = AddBlock(10, 10);
    }
    int32_t block = -1;
};

TEST_P(Queries, LeaveSelfOutNeverReturnsTheCaller) {
    CInstance* self = Make(0, 0, 0, block);
    CInstance* other = Make(2, 5, 0, block);
    struct Query {
        const char* name;
        std::function<CInstance*(bool leaveSelfOut)> run;
    } queries[] = {
        {"point", [&](bool l) { return Instance_FindCollisionPoint(self, 6, 5, 0, true, l); }},
        {"rectangle",
         [&](bool l) { return Instance_FindCollisionRectangle(self, 0, 0, 20, 20, 0, true, l); }},
        {"ellipse", [&](bool l) { return Instance_FindCollisionEllipse(self, 0, 0, 20, 20, 0, true, l); }},
        {"line", [&](bool l) { return Instance_FindCollisionLine(self, 0, 5, 20, 5, 0, true, l); }},
    };
    for (const Query& q : queries) {
        CInstance* withSelf = q.run(false);
        EXPECT_TRUE(withSelf == self || withSelf == other) << q.name;
        EXPECT_EQ(q.run(true), other) << q.name;
    }
    // With only the caller there, nothing.
    other->SetPosition(100, 100);
    for (const Query& q : queries)
        EXPECT_EQ(q.run(true), nullptr) << q.name;
    // An id target and the all target.
    EXPECT_EQ(Instance_FindCollisionRectangle(self, 0, 0, 200, 200, other->id, false, true), other);
    EXPECT_EQ(Instance_FindCollisionRectangle(self, 0, 0, 200, 200, -3, false, true), other);
    EXPECT_EQ(Instance_FindCollisionRectangle(self, 0, 0, 200, 200, 1, false, true), nullptr);    // no walls
    EXPECT_EQ(Instance_FindCollisionRectangle(self, 0, 0, 200, 200, 17, false, false), nullptr);  // no object
}

TEST_P(Queries, PlacesAreTestedAtTheGivenSpotAndRestored) {
    CInstance* self = Make(0, 0, 0, block);
    CInstance* wall = Make(1, 30, 0, block);
    CInstance* tank = Make(2, 0, 30, block);
    int32_t left = self->bbox_left, right = self->bbox_right;
    EXPECT_EQ(Instance_FindPlace(self, 25, 0, 1), wall);
    EXPECT_TRUE(Instance_PlaceMeeting(self, -3, 0, 25));
    EXPECT_FALSE(Instance_PlaceMeeting(self, 1, 0, 25));  // the tank is there, not a wall
    EXPECT_EQ(Instance_FindPlace(self, 0, 25, 0), tank);  // a descendant of "unit"
    EXPECT_FALSE(Instance_PlaceFree(self, 25, 0));
    EXPECT_TRUE(Instance_PlaceFree(self, 0, 25));  // the tank is not solid
    EXPECT_FALSE(Instance_PlaceEmpty(self, 0, 25));
    EXPECT_TRUE(Instance_PlaceEmpty(self, 0, 0));  // never meets itself
    EXPECT_EQ(self->x, 0.0f);
    EXPECT_EQ(self->bbox_left, left);
    EXPECT_EQ(self->bbox_right, right);
    if (CollisionTree_Get()) {
        EXPECT_EQ(CollisionTree_Get()->Validate(), 3);
    }
    // Position queries.
    EXPECT_EQ(Instance_FindAtPosition(35, 5, -3), wall);
    EXPECT_TRUE(Instance_PositionMeeting(5, 35, 0));
    EXPECT_FALSE(Instance_PositionMeeting(20, 20, -3));
}

TEST_P(Queries, CountsAndDistances) {
    CInstance* a = Make(0, 10, 0, block);
    CInstance* b = Make(2, 0, 10, block);  // as far from the origin as a
    CInstance* c = Make(0, 30, 0, block);
    Make(1, 5, 5, block);
    EXPECT_EQ(Instance_Nearest(0, 0, 0), a);  // the first of equals in walking order
    EXPECT_EQ(Instance_Furthest(0, 0, 0), c);
    EXPECT_EQ(Instance_Nearest(0, 9, 0), b);
    EXPECT_EQ(Instance_Nearest(0, 0, a->id), nullptr);
    EXPECT_EQ(Instance_Nearest(0, 0, 5), nullptr);
    EXPECT_EQ(Instance_Number(0), 3);
    EXPECT_EQ(Instance_Number(2), 1);
    EXPECT_EQ(Instance_Number(-3), 4);
    EXPECT_EQ(Instance_Number(c->id), 1);
    // A change of object waiting on the object-change list counts under the new object.
    c->ChangeObjectIndex(1);
    EXPECT_EQ(Instance_Number(1), 2);
    c->marked = true;
    EXPECT_EQ(Instance_Number(1), 1);
    EXPECT_EQ(Instance_Number(c->id), 0);
}

TEST_P(Queries, PositionDestroyAndChange) {
    CInstance* a = Make(0, 0, 0, block);
    CInstance* b = Make(2, 5, 5, block);
    CInstance* wall = Make(1, 50, 50, block);
    Instance_ChangeAtPosition(55, 55, 0, false);
    EXPECT_EQ(wall->object_index, 0);
    Instance_DestroyAtPosition(7, 7);
    EXPECT_TRUE(a->marked);
    EXPECT_TRUE(b->marked);
    EXPECT_FALSE(wall->marked);
    Instance_ChangeAtPosition(55, 55, 42, false);
    EXPECT_NE(TakeReport().find("Asking to change into non-existing object: 42"), std::string::npos);
}

TEST_P(Queries, MotionIntoAndOutOfContact) {
    CInstance* self = Make(0, 0, 0, block);
    CInstance* wall = Make(1, 40, 0, block);
    Instance_MoveContact(self, 0, 100, false);
    EXPECT_EQ(self->x, 30.0f);  // the last free pixel before the wall
    // No distance given: at most 1000 pixels.
    wall->SetPosition(5000, 5000);
    self->SetPosition(0, 0);
    Instance_MoveContact(self, 270, 0, false);
    EXPECT_NEAR(self->y, 1000.0f, 1e-3);
    // Out of a wall, one pixel at a time.
    wall->SetPosition(0, 1000);
    self->SetPosition(0, 1000);
    EXPECT_TRUE(Instance_MoveOutside(self, 180, 50, false));
    EXPECT_NEAR(self->x, -10.0f, 1e-3);
    EXPECT_TRUE(Instance_MoveOutside(self, 0, 5, false));
    EXPECT_NEAR(self->x, -10.0f, 1e-3);  // free already: no step
    // Snapping and moving toward a point.
    self->SetPosition(14, 26);
    Instance_MoveSnap(self, 8, 0);
    EXPECT_EQ(self->x, 16.0f);
    EXPECT_EQ(self->y, 26.0f);
    Instance_MoveTowardsPoint(self, 16, 36, 4);
    EXPECT_EQ(self->direction, 270.0f);
    EXPECT_EQ(self->vspeed, 4.0f);
}

TEST_P(Queries, BouncingOffAWall) {
    CInstance* self = Make(0, 20, 0, block);
    Make(1, 31, 0, block);
    self->SetHSpeed(4);
    self->SetVSpeed(1);
    Instance_MoveBounce(self, false, false);
    EXPECT_EQ(self->hspeed, -4.0f);
    EXPECT_EQ(self->vspeed, 1.0f);
    // Advanced: a wall straight ahead reflects the direction.
    self->SetHSpeed(4);
    self->SetVSpeed(0);
    Instance_MoveBounce(self, true, false);
    EXPECT_EQ(self->direction, 180.0f);
}

TEST_P(Queries, MotionPlanningSteps) {
    int32_t dot = AddBlock(1, 1);
    CInstance* self = Make(0, 0, 0, dot);
    Make(1, 3, 0, dot);  // occupies the goal
    EXPECT_TRUE(Instance_StepLinear(self, 3, 0, 5, -3, false));
    EXPECT_EQ(self->x, 0.0f);
    EXPECT_FALSE(Instance_StepLinear(self, 0, 100, 5, -3, false));
    EXPECT_EQ(self->y, 5.0f);
    EXPECT_EQ(self->direction, 270.0f);
    EXPECT_TRUE(Instance_StepLinear(self, 0, 5, 5, -3, false));  // already there

    // A linear path runs to the goal without moving the instance.
    CPath path;
    self->SetPosition(0, 50);
    self->SetDirection(45);
    EXPECT_TRUE(Instance_PathLinear(self, &path, 0, 62, 5, -3, false));
    EXPECT_EQ(path.GetNumber(), 4);  // 50, 55, 60 and the goal
    EXPECT_EQ(path.GetPoint(3).y, 62.0f);
    EXPECT_EQ(self->y, 50.0f);
    EXPECT_EQ(self->direction, 45.0f);
    EXPECT_FALSE(Instance_PathLinear(self, nullptr, 0, 62, 5, -3, false));
    EXPECT_FALSE(Instance_PathLinear(self, &path, 0, 62, 0, -3, false));
    // Blocked on the way: the path stops where the steps stop.
    Make(1, 0, 20, dot);
    EXPECT_FALSE(Instance_PathLinear(self, &path, 0, 0, 5, -3, false));
    EXPECT_EQ(path.GetPoint(path.GetNumber() - 1).y, 25.0f);
    EXPECT_EQ(self->y, 50.0f);
    EXPECT_FALSE(Instance_PathPotential(self, &path, 0, 62, 5, 0.5f, -3, false));

    // The potential step turns around an obstacle in the way.
    CInstance* walker = Make(0, 200, 200, block);
    Make(1, 230, 195, block);
    walker->SetDirection(0);
    bool reached = false;
    for (int k = 0; k < 200 && !reached; ++k)
        reached = Instance_StepPotential(walker, 300, 200, 4, 1, true);
    EXPECT_TRUE(reached);
    EXPECT_EQ(walker->x, 300.0f);
    EXPECT_EQ(walker->y, 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Queries, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tree" : "List";
                         });

TEST(MotionPlanning, SettingsAnglesAndDirections) {
    MP_PotentialSettings(0.5f, 0, 2, false);
    EXPECT_EQ(MP_GetSettings().maxRotation, 1.0f);
    EXPECT_EQ(MP_GetSettings().rotationStep, 1.0f);
    EXPECT_EQ(MP_GetSettings().lookAhead, 2.0f);
    EXPECT_FALSE(MP_GetSettings().rotateOnSpot);
    MP_ResetSettings();
    struct Case {
        float a, b, difference;
    } cases[] = {{350, 10, 20}, {0, 180, 180}, {10, 350, 20}, {-90, 90, 180}, {720, 45, 45}, {-360, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Angle_Difference(c.a, c.b), c.difference, 1e-3) << c.a << " " << c.b;
    EXPECT_TRUE(std::isnan(Angle_Difference(INFINITY, 0)));  // no endless turning
    EXPECT_EQ(Point_Direction(0, 0, 10, 0), 0.0f);
    EXPECT_EQ(Point_Direction(0, 0, 0, -10), 90.0f);
    EXPECT_EQ(Point_Direction(0, 0, -10, 0), 180.0f);
    EXPECT_EQ(Point_Direction(0, 0, 0, 10), 270.0f);
    EXPECT_EQ(Point_Direction(3, 3, 3, 3), 0.0f);
    EXPECT_NEAR(Point_Direction(0, 0, 10, -10), 45.0f, 1e-4);
}

}  // namespace
