// Instances that show a skeleton sprite collide by the skeleton's posed bounding polygons: their
// box comes from the bounds, and the precise tests ask the polygons.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Skeleton/SkeletonTestSupport.h"
#include "runner/Sprite/SpriteFixture.h"

namespace {

using namespace skeleton_test;

class SkeletonCollisions : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        Put("hero.json", kSkeleton);
        Put("hero.atlas", kAtlas);
        Put("page.png", PagePng());
        hero = Sprite_Add("hero.json", 1, false, false, false, true, 0, 0);
        ASSERT_GE(hero, 0);
        std::vector<uint32_t> pixels(4 * 4, 0xFFFFFFFFu);
        block = Sprite_CreateEmpty();
        Sprite_Get(block)->LoadFromPixels(pixels.data(), 4, 4, 1, false, false, false, 0, 0, true);
        Sprite_Get(block)->precise = false;
    }
    void TearDown() override {
        for (CInstance* i : made) delete i;
        SpriteFixture::TearDown();
    }
    CInstance* Make(int32_t sprite, float x, float y) {
        auto* i = new CInstance(x, y, 100001 + static_cast<int32_t>(made.size()), -1, false);
        i->sprite_index = sprite;
        i->MarkGeometryDirty();
        made.push_back(i);
        return i;
    }
    int32_t hero = -1, block = -1;
    std::vector<CInstance*> made;
};

TEST_F(SkeletonCollisions, TheBoxAndThePreciseTestsComeFromTheSkeleton) {
    CInstance* self = Make(hero, 100, 100);
    EXPECT_TRUE(Instance_CollisionPoint(self, 105, 95, true));
    EXPECT_EQ(self->bbox_left, 90);
    EXPECT_EQ(self->bbox_bottom, 110);
    EXPECT_TRUE(self->preciseCollision);
    EXPECT_FALSE(Instance_CollisionPoint(self, 115, 95, true));
    // A rectangle inside the polygon, touching no edge: the boxes meet, the polygon's edges do not.
    EXPECT_TRUE(Instance_CollisionRectangle(self, 95, 95, 105, 105, false));
    EXPECT_FALSE(Instance_CollisionRectangle(self, 95, 95, 105, 105, true));
    EXPECT_TRUE(Instance_CollisionRectangle(self, 105, 105, 120, 120, true));
    EXPECT_TRUE(Instance_CollisionLine(self, 80, 100, 100, 100, true));
    EXPECT_TRUE(Instance_CollisionEllipse(self, 96, 96, 104, 104, true));
    EXPECT_FALSE(Instance_CollisionEllipse(self, 111, 111, 130, 130, true));
}

TEST_F(SkeletonCollisions, InstancesMeetByPolygonsOrBySprite) {
    CInstance* a = Make(hero, 100, 100);
    CInstance* b = Make(hero, 115, 100);
    CInstance* far = Make(hero, 200, 100);
    EXPECT_TRUE(Collision_Instance(a, b, true));
    EXPECT_TRUE(Collision_Instance(b, a, true));
    EXPECT_FALSE(Collision_Instance(a, far, true));
    EXPECT_FALSE(Collision_Instance(a, a, true));
    // A 4 x 4 block that is not precise: its box inside the polygon is enough, from either side.
    CInstance* inside = Make(block, 104, 104);
    CInstance* outside = Make(block, 112, 112);
    EXPECT_TRUE(Collision_Instance(a, inside, true));
    EXPECT_TRUE(Collision_Instance(inside, a, true));
    EXPECT_FALSE(Collision_Instance(a, outside, true));
}

}  // namespace
