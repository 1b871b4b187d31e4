#include <gtest/gtest.h>

#include "runner/Collision/CollisionTestSupport.h"

using world::MakeObject;
using world::MakeRoom;

namespace {

class InstanceCollision : public CollisionWorld {
protected:
    void SetUp() override {
        CollisionWorld::SetUp();
        game.objects = {MakeObject("a"), MakeObject("b")};
        game.rooms = {MakeRoom("r")};
        Start(false);
    }
};

TEST_F(InstanceCollision, PointTestUsesTheHalfOpenBox) {
    CInstance* i = Make(0, 10, 10, AddBlock(10, 10));
    EXPECT_EQ((std::vector<int>{i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom}),
              (std::vector<int>{10, 10, 19, 19}));
    for (bool precise : {false, true}) {
        EXPECT_TRUE(Instance_CollisionPoint(i, 19.9f, 10, precise));
        EXPECT_TRUE(Instance_CollisionPoint(i, 10, 19.99f, precise));
        EXPECT_FALSE(Instance_CollisionPoint(i, 20, 10, precise));
        EXPECT_FALSE(Instance_CollisionPoint(i, 9.99f, 10, precise));
    }
    // Without a collision sprite the box is the position alone, and nothing meets it.
    CInstance* bare = Make(1, 30, 30, -1);
    EXPECT_FALSE(Instance_CollisionPoint(bare, 30, 30, false));
    EXPECT_FALSE(Instance_CollisionPoint(bare, 30.5f, 30.5f, true));
    // A marked instance meets nothing.
    i->marked = true;
    EXPECT_FALSE(Instance_CollisionPoint(i, 15, 15, false));
    EXPECT_FALSE(Instance_CollisionRectangle(i, 0, 0, 100, 100, false));
}

TEST_F(InstanceCollision, PreciseTestsGoToTheMaskOnlyWhenAskedAndPrecise) {
    // A ring: only the border is solid.
    int32_t ring = AddSprite({"#####", "#...#", "#...#", "#...#", "#####"});
    CInstance* i = Make(0, 10, 10, ring);
    ASSERT_TRUE(i->preciseCollision);
    EXPECT_FALSE(Instance_CollisionPoint(i, 12, 12, true));
    EXPECT_TRUE(Instance_CollisionPoint(i, 12, 12, false));
    EXPECT_FALSE(Instance_CollisionRectangle(i, 11, 11, 13, 13, true));
    EXPECT_TRUE(Instance_CollisionRectangle(i, 13, 13, 11, 11, false));  // corners in either order
    EXPECT_TRUE(Instance_CollisionRectangle(i, 13, 13, 30, 30, true));
    // The instance's precise flag clear: the boxes decide.
    i->preciseCollision = false;
    EXPECT_TRUE(Instance_CollisionRectangle(i, 11, 11, 13, 13, true));
    i->preciseCollision = true;

    // An ellipse whose corners round to one column is tested as a rectangle.
    EXPECT_TRUE(Instance_CollisionEllipse(i, 14.2f, 0, 13.8f, 30, true));
    EXPECT_FALSE(Instance_CollisionEllipse(i, 12.2f, 11, 11.8f, 13, true));
    EXPECT_FALSE(Instance_CollisionEllipse(i, 11, 11, 13, 13, true));
    EXPECT_TRUE(Instance_CollisionEllipse(i, 11, 11, 13, 13, false));
    // An ellipse whose box touches only the corner region of the instance's box misses it.
    EXPECT_FALSE(Instance_CollisionEllipse(i, 14, 14, 24, 24, false));
    EXPECT_TRUE(Instance_CollisionEllipse(i, 12, 12, 22, 22, false));

    // Segments: one passing above the box does not meet it although its columns cover the box.
    EXPECT_FALSE(Instance_CollisionLine(i, 0, 5, 40, 8, false));
    EXPECT_TRUE(Instance_CollisionLine(i, 0, 5, 40, 25, false));
    EXPECT_TRUE(Instance_CollisionLine(i, 30, 10, 0, 10, true));    // right to left along the top row
    EXPECT_FALSE(Instance_CollisionLine(i, 11, 12, 13, 13, true));  // inside the hollow
    EXPECT_TRUE(Instance_CollisionLine(i, 11, 12, 13, 13, false));
}

TEST_F(InstanceCollision, InstanceAgainstInstance) {
    int32_t ring = AddSprite({"#####", "#...#", "#...#", "#...#", "#####"});
    int32_t dot = AddBlock(1, 1);
    CInstance* a = Make(0, 10, 10, ring);
    CInstance* b = Make(1, 12, 12, dot);  // in the hollow middle
    EXPECT_FALSE(Collision_Instance(a, b, true));
    EXPECT_TRUE(Collision_Instance(a, b, false));
    EXPECT_TRUE(Collision_Instance(b, a, false));
    b->SetPosition(14, 12);  // on the border
    EXPECT_TRUE(Collision_Instance(a, b, true));
    b->SetPosition(15, 12);  // just outside
    EXPECT_FALSE(Collision_Instance(a, b, false));
    // Never with itself; never with a marked one.
    EXPECT_FALSE(Collision_Instance(a, a, false));
    b->SetPosition(14, 12);
    b->marked = true;
    EXPECT_FALSE(Collision_Instance(a, b, false));
    b->marked = false;
    // A collision sprite without frames collides with nothing.
    int32_t empty = Sprite_CreateEmpty();
    b->SetMaskIndex(empty);
    EXPECT_FALSE(Collision_Instance(a, b, false));
}

TEST(PointInEllipseTest, EdgesCountAsInside) {
    SpriteRect r{0, 0, 10, 4};  // centre (5, 2), radii 5 and 2
    EXPECT_TRUE(PointInEllipse(r, 5, 2));
    EXPECT_TRUE(PointInEllipse(r, 10, 2));
    EXPECT_TRUE(PointInEllipse(r, 5, 0));
    EXPECT_FALSE(PointInEllipse(r, 10, 0));
    EXPECT_TRUE(PointInEllipse(r, 9, 1));    // 0.64 + 0.25
    EXPECT_FALSE(PointInEllipse(r, 10, 1));  // 1 + 0.25
}

}  // namespace
