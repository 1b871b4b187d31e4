#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "WorldTestSupport.h"

namespace {
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

enum Obj { kParent, kChild, kOtherParent, kOtherChild, kCollider, kRecurser, kPlain };

class Events : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.objects = {
            MakeObject("parent", -1, {{EVENT_STEP, 0, {1}}, {EVENT_ALARM, 0, {1}}, {EVENT_CREATE, 0, {1}}}),
            MakeObject("child", kParent),
            MakeObject("other_parent"),
            MakeObject("other_child", kOtherParent),
            MakeObject("collider", -1, {{EVENT_COLLISION, kOtherParent, {2}}}),
            MakeObject("recurser", -1, {{EVENT_OTHER, 10, {3}}}),
            MakeObject("plain", -1, {{EVENT_DESTROY, 0, {4}}}),
        };
        game.rooms = {MakeRoom("rm")};
        LoadGame();
        EnterRoomQuietly(0);
    }
};

TEST_F(Events, ChildRunsItsParentsEventAsTheParent) {
    CInstance* child = CurrentRoom->CreateInstance(0, 0, kChild);
    int32_t seenObject = -1;
    CInstance* seenSelf = nullptr;
    Handlers()[1] = [&](CInstance* self, CInstance*) {
        seenObject = CurrentEvent.event_object;
        seenSelf = self;
    };
    CurrentEvent = {EVENT_DRAW, 0, kPlain, 0};
    PerformEvent(child, child, kChild, EVENT_STEP, 0);
    EXPECT_EQ(seenObject, kParent);
    EXPECT_EQ(seenSelf, child);
    EXPECT_EQ(CurrentEvent.event_object, kPlain) << "the context is restored after the event";
    EXPECT_EQ(CurrentEvent.event_type, EVENT_DRAW);

    int32_t count = 0;
    const int32_t* listed = Event_ListedObjects(EVENT_STEP, 0, &count);
    ASSERT_EQ(count, 2) << "the step phase visits the child through its parent's event";
    EXPECT_EQ(listed[0], kParent);
    EXPECT_EQ(listed[1], kChild);
}

TEST_F(Events, CollisionWithAnAncestorCoversItsDescendants) {
    int32_t owner = -1;
    EXPECT_NE(FindInheritedEvent(kCollider, EVENT_COLLISION, kOtherChild, &owner), nullptr);
    EXPECT_EQ(owner, kCollider);
    EXPECT_NE(FindInheritedEvent(kCollider, EVENT_COLLISION, kOtherParent, &owner), nullptr);
    EXPECT_EQ(FindInheritedEvent(kCollider, EVENT_COLLISION, kChild, &owner), nullptr);
    EXPECT_EQ(owner, kCollider);
    EXPECT_NE(Object_Data(kCollider)->flags & OBJECT_FLAG_HAS_COLLISIONS, 0);
    EXPECT_NE(Object_Data(kOtherParent)->flags & OBJECT_FLAG_HAS_COLLISIONS, 0);
    int32_t pairs = 0;
    const CollisionPair* pair = Event_CollisionPairs(&pairs);
    ASSERT_EQ(pairs, 2) << "the ancestor's event makes a pair with each descendant";
    EXPECT_EQ(pair[0].b, kOtherParent);
    EXPECT_EQ(pair[1].b, kOtherChild);
    EXPECT_EQ(pair[1].a, kCollider);
}

TEST_F(Events, TheThirtyThirdNestedEventIsRefused) {
    CInstance* self = CurrentRoom->CreateInstance(0, 0, kRecurser);
    int depth = 0;
    Handlers()[3] = [&](CInstance* s, CInstance*) {
        ++depth;
        PerformEvent(s, s, kRecurser, EVENT_OTHER, 10);
    };
    PerformEvent(self, self, kRecurser, EVENT_OTHER, 10);
    EXPECT_EQ(depth, EVENT_RECURSION_LIMIT);
    EXPECT_EQ(EventRecursionDepth, 0);
    EXPECT_NE(
        TakeReport().find("PerformEvent recursion depth failure - check for infinite loops, check objects "
                          "for parenting"),
        std::string::npos);
}

TEST_F(Events, InvalidEventNumberIsReported) {
    EXPECT_EQ(Object_GetEvent(Object_Data(kParent), EVENT_STEP, -1), nullptr);
    EXPECT_NE(TakeReport().find("Invalid event argument"), std::string::npos);
}

TEST_F(Events, PendingRoomChangeLetsOnlyPersistentInstancesHaveSomeEvents) {
    CInstance* plain = CurrentRoom->CreateInstance(0, 0, kParent);
    CInstance* kept = CurrentRoom->CreateInstance(0, 0, kParent);
    kept->persistent = true;
    std::vector<CInstance*> ran;
    Handlers()[1] = [&](CInstance* self, CInstance*) { ran.push_back(self); };
    PendingRoom = 0;
    struct Case {
        CInstance* instance;
        int32_t type;
        bool runs;
    } cases[] = {
        {plain, EVENT_STEP, false}, {plain, EVENT_ALARM, false}, {kept, EVENT_STEP, false},
        {kept, EVENT_ALARM, true},  {kept, EVENT_CREATE, true},
    };
    for (const Case& c : cases) {
        ran.clear();
        CInstance* skipped = PerformInstanceEvent(c.instance, c.instance, c.type, 0);
        EXPECT_EQ(!ran.empty(), c.runs) << "type " << c.type << (c.instance == kept ? " persistent" : "");
        EXPECT_EQ(skipped, c.runs ? nullptr : c.instance);
    }

    CInstance* doomed = CurrentRoom->CreateInstance(0, 0, kPlain);
    int destroys = 0;
    Handlers()[4] = [&](CInstance*, CInstance*) { ++destroys; };
    Instance_Destroy(doomed);
    EXPECT_EQ(destroys, 1) << "Destroy runs while the room change is pending";
    PendingRoom = ROOM_NONE;
}

TEST_F(Events, EventForAllSkipsRemovedAndDeactivatedInstances) {
    CInstance* a = CurrentRoom->CreateInstanceAtDepth(0, 0, 5, kParent);
    CInstance* b = CurrentRoom->CreateInstanceAtDepth(0, 0, 1, kChild);
    CInstance* gone = CurrentRoom->CreateInstance(0, 0, kParent);
    CInstance* asleep = CurrentRoom->CreateInstance(0, 0, kParent);
    gone->marked = true;
    asleep->deactivated = true;
    std::vector<CInstance*> order;
    Handlers()[1] = [&](CInstance* self, CInstance*) { order.push_back(self); };
    PerformEventAll(EVENT_STEP, 0);
    EXPECT_EQ(order, (std::vector<CInstance*>{b, a})) << "active list order, lowest depth first";
    order.clear();
    PendingRoom = 0;
    PerformEventAll(EVENT_STEP, 0);
    EXPECT_TRUE(order.empty());
    PendingRoom = ROOM_NONE;
}

}  // namespace
