#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Function/Function_Collision.h"
#include "runner/Collision/CollisionTestSupport.h"

using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

namespace {

// Objects: 0 "a" and 1 "b" have collision events with each other (codes 1 and 2); 2 "crate" is
// solid and collides with itself (code 3); 3 "ghost" collides with "a" (code 4).
class CollisionPass : public CollisionWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionWorld::SetUp();
        game.objects = {MakeObject("a", -1, {{EVENT_COLLISION, 1, {1}}}),
                        MakeObject("b", -1, {{EVENT_COLLISION, 0, {2}}}),
                        MakeObject("crate", -1, {{EVENT_COLLISION, 2, {3}}}),
                        MakeObject("ghost", -1, {{EVENT_COLLISION, 0, {4}}})};
        game.objects[2].solid = true;
        game.rooms = {MakeRoom("r")};
        Start(GetParam());
        for (int code = 1; code <= 4; ++code)
            Handlers()[code] = [this, code](CInstance* self, CInstance* other) {
                events.push_back(std::to_string(code) + ":" + std::to_string(self->id) + "/" +
                                 std::to_string(other->id));
            };
    }
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string E(int code, CInstance* self, CInstance* other) {
        return std::to_string(code) + ":" + std::to_string(self->id) + "/" + std::to_string(other->id);
    }
    std::vector<std::string> events;
};

TEST_P(CollisionPass, OverlappingInstancesGetTheirEventsEveryStepOnce) {
    int32_t block = AddBlock(10, 10);
    CInstance* a = Make(0, 0, 0, block);
    CInstance* b = Make(1, 5, 5, block);
    CInstance* far = Make(1, 100, 100, block);
    for (int step = 0; step < 4; ++step) {
        HandleCollision();
        std::vector<std::string> expected = {E(1, a, b), E(2, b, a)};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TakeEvents(), expected) << "step " << step;
    }
    // Apart, nothing; together again, the events come back.
    Move(b, 50, 0);
    HandleCollision();
    EXPECT_TRUE(TakeEvents().empty());
    Move(far, -95, -95);
    HandleCollision();
    EXPECT_EQ(TakeEvents().size(), 2u);
    (void)far;
}

TEST_P(CollisionPass, SolidInstancesMovingIntoEachOtherStayWhereTheyWere) {
    int32_t block = AddBlock(10, 10);
    CInstance* left = Make(2, 0, 0, block);
    CInstance* right = Make(2, 20, 0, block);
    HandleCollision();
    EXPECT_TRUE(TakeEvents().empty());
    left->SetHSpeed(6);
    right->SetHSpeed(-6);
    Move(left, 6, 0);
    Move(right, -6, 0);
    ASSERT_TRUE(Collision_Instance(left, right, true));
    HandleCollision();
    EXPECT_EQ(left->x, 0.0f);
    EXPECT_EQ(right->x, 20.0f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{E(3, left, right), E(3, right, left)}));
    // Moving apart after a touch: the re-applied motion no longer collides, so they keep it.
    left->SetPosition(0, 0);
    right->SetPosition(9, 0);
    left->SetHSpeed(-3);
    right->SetHSpeed(3);
    left->xprevious = 0;
    right->xprevious = 9;
    HandleCollision();
    EXPECT_EQ(left->x, -3.0f);
    EXPECT_EQ(right->x, 12.0f);
}

TEST_P(CollisionPass, DestroyedInstancesTakeNoPart) {
    int32_t block = AddBlock(10, 10);
    CInstance* a = Make(0, 0, 0, block);
    CInstance* b = Make(1, 5, 5, block);
    b->marked = true;
    HandleCollision();
    EXPECT_TRUE(TakeEvents().empty());
    (void)a;
}

INSTANTIATE_TEST_SUITE_P(Modes, CollisionPass, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tree" : "List";
                         });

class TreeMode : public CollisionPass {};

TEST_P(TreeMode, ObjectsWithCollisionsDisabledAreNotInTheTree) {
    int32_t block = AddBlock(10, 10);
    Object_Data(3)->flags &= ~OBJECT_FLAG_COLLISIONS_ENABLED;
    CInstance* a = Make(0, 0, 0, block);
    CInstance* ghost = Make(3, 2, 2, block);
    ASSERT_NE(CollisionTree_Get(), nullptr);
    EXPECT_EQ(CollisionTree_Get()->Validate(), 1);
    // Its own moves do not bring it in either.
    Move(ghost, 1, 0);
    CollisionFlushDirty();
    EXPECT_EQ(CollisionTree_Get()->Validate(), 1);
    // Searches of the tree never find it: neither a query nor another instance's pass.
    EXPECT_EQ(Instance_FindCollisionRectangle(a, 0, 0, 50, 50, 3, false, false), nullptr);
    HandleCollision();  // the ghost searched for itself: its own event may run
    TakeEvents();
    Move(a, 1, 0);
    HandleCollision();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_P(TreeMode, AnimatedPreciseInstancesStayPending) {
    int32_t animated = AddSprite({"##", "##"}, 2);
    int32_t still = AddSprite({"##", "##"}, 1);
    CInstance* a = Make(0, 0, 0, animated);
    CInstance* b = Make(1, 50, 50, still);
    HandleCollision();
    HandleCollision();
    EXPECT_EQ(Collision_PendingQueue(), (std::vector<CInstance*>{a}));
    // A move queues an instance again, most recent first.
    Move(b, 1, 0);
    EXPECT_EQ(Collision_PendingQueue(), (std::vector<CInstance*>{b, a}));
    // Destroyed (deleted) instances leave the queues and the tree.
    CurrentRoom->DeleteInstance(b);
    EXPECT_EQ(Collision_PendingQueue(), (std::vector<CInstance*>{a}));
    EXPECT_EQ(CollisionTree_Get()->Validate(), 1);
}

TEST_P(TreeMode, TreeFollowsMovesAndMassRemoval) {
    int32_t block = AddBlock(4, 4);
    std::vector<CInstance*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(Make(i % 2, static_cast<float>(i * 8), 0, block));
    EXPECT_EQ(CollisionTree_Get()->Validate(), 300);
    for (CInstance* i : all)
        Move(i, 0, 3);
    CollisionFlushDirty();
    EXPECT_EQ(CollisionTree_Get()->Validate(), 300);
    EXPECT_EQ(CollisionTree_Get()->Cover().top, 3);
    // Marking many at once makes the room drop the tree and rebuild it without them.
    for (size_t k = 0; k < 260; ++k) {
        all[k]->marked = true;
        ++MarkedInstanceCount;
    }
    CurrentRoom->RemoveMarkedInstances();
    EXPECT_EQ(CollisionTree_Get()->Validate(), 40);
    EXPECT_EQ(CurrentRoom->activeList.count, 40);
}

INSTANTIATE_TEST_SUITE_P(Only, TreeMode, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "Tree"; });

}  // namespace
