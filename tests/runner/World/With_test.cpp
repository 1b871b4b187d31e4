#include <gtest/gtest.h>

#include <vector>

#include "Files/Object/Object_Class.h"
#include "WorldTestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;

enum Obj { kParent, kChild, kLone };

class With : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.objects = {MakeObject("parent"), MakeObject("child", kParent), MakeObject("lone")};
        game.rooms = {MakeRoom("rm")};
        LoadGame();
        EnterRoomQuietly(0);
        outer = CurrentRoom->CreateInstance(0, 0, kLone);
        outerOther = CurrentRoom->CreateInstance(0, 0, kLone);
    }

    struct Run {
        int32_t count;
        std::vector<CInstance*> selves;
        std::vector<CInstance*> others;
    };
    // A with block over `target` as compiled code runs it, from self `outer` and other `outerOther`.
    Run RunWith(int32_t target) {
        CInstance* self = outer;
        CInstance* other = outerOther;
        WithIterator it;
        Run run;
        run.count = WithIterator_Begin(&it, &self, &other, target);
        if (run.count > 0) {
            do {
                run.selves.push_back(self);
                run.others.push_back(other);
            } while (WithIterator_Next(&it, &self));
        }
        WithIterator_End(&it, &self, &other);
        EXPECT_EQ(self, outer) << "self is restored";
        EXPECT_EQ(other, outerOther) << "other is restored";
        return run;
    }

    CInstance* outer = nullptr;
    CInstance* outerOther = nullptr;
};

TEST_F(With, AllVisitsTheActiveListBackwardsWithOtherTheOuterSelf) {
    RoomRun_Reset();
    EnterRoomQuietly(0);
    CInstance* a = CurrentRoom->CreateInstanceAtDepth(0, 0, 0, kParent);
    CInstance* b = CurrentRoom->CreateInstanceAtDepth(0, 0, 1, kParent);
    CInstance* c = CurrentRoom->CreateInstanceAtDepth(0, 0, 2, kChild);
    CInstance* destroyed = CurrentRoom->CreateInstanceAtDepth(0, 0, 3, kParent);
    destroyed->marked = true;
    CInstance* outsider = new CInstance(0, 0, 1, kLone, false);  // the running self need not be listed
    outer = outsider;
    Run run = RunWith(-3);
    EXPECT_EQ(run.count, 3);
    EXPECT_EQ(run.selves, (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(run.others, (std::vector<CInstance*>{outsider, outsider, outsider}));
    delete outsider;
}

TEST_F(With, SingleTargets) {
    CInstance* asleep = CurrentRoom->CreateInstance(0, 0, kParent);
    asleep->deactivated = true;
    CInstance* awake = CurrentRoom->CreateInstance(0, 0, kParent);
    struct Case {
        int32_t target;
        int32_t count;
        CInstance* self;
        CInstance* other;
    } cases[] = {
        {-1, 1, outer, outer},
        {-6, 1, outer, outer},
        {-2, 1, outerOther, outer},
        {awake->id, 1, awake, outer},
        {asleep->id, 0, nullptr, nullptr},
        {-4, -1, nullptr, nullptr},
        {-5, -1, nullptr, nullptr},
        {-7, -1, nullptr, nullptr},
        {-8, 0, nullptr, nullptr},
        {999999, 0, nullptr, nullptr},
        {50, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Run run = RunWith(c.target);
        EXPECT_EQ(run.count, c.count) << c.target;
        if (c.self) {
            EXPECT_EQ(run.selves, std::vector<CInstance*>{c.self}) << c.target;
            EXPECT_EQ(run.others, std::vector<CInstance*>{c.other}) << c.target;
        } else {
            EXPECT_TRUE(run.selves.empty()) << c.target;
        }
    }
}

TEST_F(With, ObjectTargetsCoverDescendantsAndPendingInstancesOnce) {
    CInstance* p = CurrentRoom->CreateInstance(0, 0, kParent);
    CInstance* c = CurrentRoom->CreateInstance(0, 0, kChild);
    CInstance* changed = CurrentRoom->CreateInstance(0, 0, kLone);
    changed->ChangeObjectIndex(kParent);
    CInstance* woken = CurrentRoom->CreateInstance(0, 0, kParent);
    ActivationList_Add(woken);  // waiting to be moved, and still in its object's list
    Run run = RunWith(kParent);
    EXPECT_EQ(run.count, 4);
    EXPECT_EQ(run.selves, (std::vector<CInstance*>{woken, changed, c, p}));

    Run children = RunWith(kChild);
    EXPECT_EQ(children.selves, std::vector<CInstance*>{c});
}

TEST_F(With, InstancesCreatedByTheBodyAreNotVisited) {
    CurrentRoom->CreateInstance(0, 0, kParent);
    CurrentRoom->CreateInstance(0, 0, kParent);
    CInstance* self = outer;
    CInstance* other = outerOther;
    WithIterator it;
    int visits = 0;
    if (WithIterator_Begin(&it, &self, &other, kParent) > 0) {
        do {
            ++visits;
            CurrentRoom->CreateInstance(0, 0, kParent);
        } while (WithIterator_Next(&it, &self));
    }
    WithIterator_End(&it, &self, &other);
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(Object_Instances(kParent)->count, 4);
}

}  // namespace
