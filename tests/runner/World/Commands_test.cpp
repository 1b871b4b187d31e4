#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "WorldTestSupport.h"

namespace {
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

class Commands : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.objects = {MakeObject("thing", -1, {{EVENT_CREATE, 0, {1}}, {EVENT_DESTROY, 0, {2}}})};
        game.rooms = {MakeRoom("zero"), MakeRoom("one"), MakeRoom("two")};
        game.header.roomOrder = {2, 0, 1};
        LoadGame();
    }
};

TEST_F(Commands, CreateRunsTheCreateEventOnTheNewInstance) {
    EnterRoomQuietly(0);
    CInstance* seenSelf = nullptr;
    CInstance* seenOther = nullptr;
    int32_t countDuringCreate = -1;
    Handlers()[1] = [&](CInstance* self, CInstance* other) {
        seenSelf = self;
        seenOther = other;
        countDuringCreate = CurrentRoom->activeList.count;
    };
    int32_t before = Room_LastInstanceId;
    CInstance* made = Instance_CreateDepth(0, 4, 5, -10);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, before + 1);
    EXPECT_EQ(seenSelf, made);
    EXPECT_EQ(seenOther, made);
    EXPECT_EQ(countDuringCreate, 1) << "the instance is in the room before its Create runs";
    EXPECT_EQ(made->depth, -10.0f);
    EXPECT_EQ(Instance_FindById(made->id), made);

    EXPECT_EQ(Instance_Create(7, 0, 0), nullptr);
    EXPECT_NE(TakeReport().find("Creating instance for non-existing object: 7"), std::string::npos);
    EXPECT_EQ(CurrentRoom->activeList.count, 1);
}

TEST_F(Commands, DestroyRunsItsEventOnceAndRemovesBetweenPhases) {
    EnterRoomQuietly(0);
    CInstance* doomed = Instance_Create(0, 0, 0);
    int destroys = 0;
    Handlers()[2] = [&](CInstance* self, CInstance*) {
        ++destroys;
        Instance_Destroy(self);  // destroying again from its own Destroy does nothing
    };
    Instance_Destroy(doomed);
    Instance_Destroy(doomed);
    EXPECT_EQ(destroys, 1);
    EXPECT_TRUE(doomed->marked);
    EXPECT_EQ(CurrentRoom->activeList.count, 1);
    int32_t id = doomed->id;
    CurrentRoom->RemoveMarkedInstances();
    EXPECT_EQ(CurrentRoom->activeList.count, 0);
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(Object_Instances(0)->count, 0);
}

TEST_F(Commands, RoomMovesFollowTheRoomOrder) {
    struct Case {
        int32_t current;
        void (*move)();
        int32_t pending;
        const char* report;
    } cases[] = {
        {2, Room_GotoNext, 0, nullptr},
        {0, Room_GotoNext, 1, nullptr},
        {1, Room_GotoNext, ROOM_ABORT, "Moving to next room after the last room."},
        {1, Room_GotoPrevious, 0, nullptr},
        {2, Room_GotoPrevious, ROOM_ABORT, "Moving to previous room before the first room."},
        {1, Room_Restart, 1, nullptr},
    };
    for (const Case& c : cases) {
        CurrentRoomIndex = c.current;
        TransitionKind = 3;
        c.move();
        EXPECT_EQ(PendingRoom, c.pending) << c.current;
        std::string report = TakeReport();
        if (c.report) {
            EXPECT_NE(report.find(c.report), std::string::npos) << report;
            EXPECT_NE(report.find("FATAL"), std::string::npos) << "a move past the ends ends the game";
        } else {
            EXPECT_EQ(report, "");
            EXPECT_EQ(TransitionKind, 0);
        }
    }
    Room_Goto(9);
    EXPECT_EQ(PendingRoom, ROOM_ABORT);
    EXPECT_NE(TakeReport().find("Unexisting room number: 9"), std::string::npos);
}

TEST_F(Commands, GoingToARoomChangesItAfterTheStep) {
    StartGame();
    EXPECT_EQ(CurrentRoomIndex, 2) << "the first room of the order";
    ScriptValue next;
    ScriptValue_MakeReal(&next, 1);
    EXPECT_TRUE(Variable_Set(nullptr, Variable_BuiltIn_Find("room"), ARRAY_INDEX_WHOLE, &next));
    EXPECT_EQ(CurrentRoomIndex, 2);
    EXPECT_EQ(PendingRoom, 1);
    Room_Switch(PendingRoom);
    EXPECT_EQ(CurrentRoomIndex, 1);
    EXPECT_EQ(PendingRoom, ROOM_NONE);
    EXPECT_EQ(Room_LiveCopy(2), nullptr) << "a room that is not persistent is gone";
}

}  // namespace
