#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Variable/Variable_Target.h"
#include "WorldTestSupport.h"

namespace {
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

enum Obj { kA, kB, kKeeper };
enum Code { kCreate = 1, kGameStart, kRoomStart, kRoomCode, kInstanceCode, kDestroy, kCreateB };

class Rooms : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        gamedata::Object a = MakeObject("a", -1,
                                        {{EVENT_CREATE, 0, {kCreate}},
                                         {EVENT_DESTROY, 0, {kDestroy}},
                                         {EVENT_OTHER, 2, {kGameStart}},
                                         {EVENT_OTHER, 4, {kRoomStart}}});
        gamedata::Object b = MakeObject("b", -1, {{EVENT_CREATE, 0, {kCreateB}}});
        gamedata::Object keeper = MakeObject("keeper", kA);
        keeper.persistent = true;
        game.objects = {a, b, keeper};
        auto log = [this](const char* what) {
            return [this, what](CInstance* self, CInstance*) {
                log_.push_back(std::string(what) + " " + std::to_string(self->id));
            };
        };
        Handlers()[kCreate] = log("create");
        Handlers()[kGameStart] = log("game start");
        Handlers()[kRoomStart] = log("room start");
        Handlers()[kRoomCode] = [this](CInstance*, CInstance*) { log_.push_back("room code"); };
        Handlers()[kInstanceCode] = log("instance code");
        Handlers()[kDestroy] = log("destroy");
        Handlers()[kCreateB] = log("create b");
    }

    std::vector<int32_t> ActiveIds() const {
        std::vector<int32_t> ids;
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            ids.push_back(i->id);
        return ids;
    }

    std::vector<std::string> log_;
};

TEST_F(Rooms, ActiveListRunsByDepthThenByInsertion) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    EnterRoomQuietly(0);
    CInstance* first10 = CurrentRoom->CreateInstanceAtDepth(0, 0, 10, kB);
    CInstance* zero = CurrentRoom->CreateInstanceAtDepth(0, 0, 0, kB);
    CInstance* second10 = CurrentRoom->CreateInstanceAtDepth(0, 0, 10, kB);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{zero->id, first10->id, second10->id}));

    // A depth written by a script re-sorts at the next list update, once.
    ScriptValue deep;
    ScriptValue_MakeReal(&deep, 20);
    int32_t depthVar = Variable_BuiltIn_Find("depth");
    EXPECT_TRUE(Variable_Set(zero, depthVar, ARRAY_INDEX_WHOLE, &deep));
    EXPECT_TRUE(Variable_Set(zero, depthVar, ARRAY_INDEX_WHOLE, &deep));
    EXPECT_EQ(ActiveIds().front(), zero->id) << "not before the update";
    UpdateActiveLists();
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{first10->id, second10->id, zero->id}));
    EXPECT_EQ(CurrentRoom->activeList.count, 3);
}

TEST_F(Rooms, RoomStartCreatesPlacedInstancesAndRunsTheStartEvents) {
    gamedata::Room room = MakeRoom("rm", {{10, 20, kA, 100101, kInstanceCode, 2, 1, 0x80FF0000u, 0},
                                          {0, 0, -1, 100102},
                                          {30, 40, kA, 100103}});
    room.creationCode = kRoomCode;
    room.tiles = {{1, 2, -1, 0, 0, 16, 16, 1000, 0, 1, 1, 0x80FF0000u}};
    game.rooms = {room};
    StartGame();
    ASSERT_NE(CurrentRoom, nullptr);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100101, 100103})) << "object -1 places nothing";
    EXPECT_EQ(log_, (std::vector<std::string>{"create 100101", "instance code 100101", "create 100103",
                                              "game start 100101", "game start 100103", "room code",
                                              "room start 100101", "room start 100103"}));
    EXPECT_EQ(ExitCodes(), std::vector<int>{0}) << "a headless run ends at the first room start";
    CInstance* placed = Instance_FindById(100101);
    EXPECT_EQ(placed->image_xscale, 2.0f);
    EXPECT_EQ(placed->image_blend, 0xFF0000);
    EXPECT_FLOAT_EQ(placed->image_alpha, 128.0f / 255.0f);
    ASSERT_EQ(CurrentRoom->TileCount(), 1u);
    EXPECT_EQ(CurrentRoom->TileAt(0).blend, 0xFF0000);
    EXPECT_EQ(CurrentRoom->TileAt(0).depth, 1000.0f);
    EXPECT_TRUE(CurrentRoom->startIds.empty());
}

TEST_F(Rooms, PersistentInstancesKeepTheirIdsAcrossRooms) {
    game.rooms = {MakeRoom("first", {{5, 5, kKeeper, 100200}, {6, 6, kA, 100201}}), MakeRoom("second"),
                  MakeRoom("third", {{90, 90, kKeeper, 100205}})};
    LoadGame();
    Room_Get(2)->instanceDefs[0].id = 100200;  // the file cannot hold one id twice; a run can
    Room_StartFirst();
    CInstance* keeper = Instance_FindById(100200);
    ASSERT_NE(keeper, nullptr);
    keeper->SetPosition(50, 60);
    ScriptValue v;
    ScriptValue_MakeReal(&v, 7);
    ScriptValue_Assign(keeper->GetSlot(2), &v);
    log_.clear();

    Room_Goto(1);
    Room_Switch(PendingRoom);
    CInstance* carried = Instance_FindById(100200);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(Instance_FindById(100201), nullptr) << "the room's own instance stayed behind";
    EXPECT_EQ(carried->x, 50.0f);
    EXPECT_EQ(carried->GetSlot(2)->real, 7.0);
    EXPECT_EQ(ActiveIds(), std::vector<int32_t>{100200});
    EXPECT_EQ(log_, std::vector<std::string>{"room start 100200"}) << "no second Create";
    ASSERT_NE(Object_Instances(kKeeper), nullptr);
    EXPECT_EQ(Object_Instances(kKeeper)->count, 1);
    EXPECT_EQ(Object_AllInstances(kA)->count, 1) << "a descendant of a";

    // A room that places an instance with the same id receives the carried state in it.
    log_.clear();
    Room_Switch(2);
    EXPECT_EQ(ActiveIds(), std::vector<int32_t>{100200});
    EXPECT_EQ(Instance_FindById(100200)->x, 50.0f);
    EXPECT_EQ(log_, std::vector<std::string>{"room start 100200"});
    EXPECT_EQ(Object_Instances(kKeeper)->count, 1);
}

TEST_F(Rooms, PersistentRoomIsResumedAsItWasLeft) {
    gamedata::Room kept = MakeRoom("kept", {{1, 1, kA, 100300}});
    kept.persistent = true;
    game.rooms = {kept, MakeRoom("other")};
    StartGame();
    CInstance* stayer = Instance_FindById(100300);
    stayer->SetPosition(33, 44);
    Room_Switch(1);
    EXPECT_EQ(Instance_FindById(100300), nullptr);
    EXPECT_EQ(Object_Instances(kA)->count, 0);
    log_.clear();
    Room_Switch(0);
    EXPECT_EQ(Instance_FindById(100300), stayer);
    EXPECT_EQ(stayer->x, 33.0f);
    EXPECT_EQ(Object_Instances(kA)->count, 1);
    EXPECT_EQ(log_, std::vector<std::string>{"room start 100300"}) << "no Create on return";
}

TEST_F(Rooms, ChangedObjectJoinsItsListsAtTheNextUpdate) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    EnterRoomQuietly(0);
    CInstance* changing = CurrentRoom->CreateInstance(0, 0, kA);
    Instance_Change(changing, kB, true);
    EXPECT_EQ(log_, (std::vector<std::string>{"destroy " + std::to_string(changing->id),
                                              "create b " + std::to_string(changing->id)}));
    EXPECT_EQ(changing->object_index, kB);
    EXPECT_EQ(Object_Instances(kB)->count, 0) << "the lists follow between phases";
    EXPECT_EQ(Variable_FindTargetInstance(kB), changing) << "a waiting change is found under its new object";

    CInstance* self = nullptr;
    CInstance* other = nullptr;
    WithIterator it;
    EXPECT_EQ(WithIterator_Begin(&it, &self, &other, kB), 1);
    WithIterator_End(&it, &self, &other);

    UpdateActiveLists();
    EXPECT_EQ(Object_Instances(kB)->count, 1);
    EXPECT_EQ(Object_Instances(kA)->count, 0);
    EXPECT_EQ(WithIterator_Begin(&it, &self, &other, kB), 1) << "once, not twice";
    WithIterator_End(&it, &self, &other);

    log_.clear();
    Instance_Change(changing, kB, true);
    EXPECT_TRUE(log_.empty()) << "changing into the same object does nothing";
}

TEST_F(Rooms, DeactivatedInstancesLeaveTheActiveListAndTheirObject) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    EnterRoomQuietly(0);
    CInstance* a = CurrentRoom->CreateInstance(0, 0, kA);
    CInstance* b = CurrentRoom->CreateInstance(0, 0, kA);
    a->deactivated = true;
    ActivationList_Add(a);
    UpdateActiveLists();
    EXPECT_EQ(ActiveIds(), std::vector<int32_t>{b->id});
    EXPECT_EQ(CurrentRoom->deactivatedList.head, a);
    EXPECT_EQ(Object_Instances(kA)->count, 1);
    EXPECT_EQ(Instance_FindById(a->id), a) << "a deactivated instance keeps its id";
    a->deactivated = false;
    CurrentRoom->UpdateDeactivation();
    EXPECT_EQ(CurrentRoom->activeList.count, 2);
    EXPECT_EQ(Object_Instances(kA)->count, 2);
}

TEST_F(Rooms, ManyRemovalsRebuildTheCollisionTree) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    EnterRoomQuietly(0);
    Option_CollisionTree = true;
    for (int i = 0; i < 252; ++i)
        Instance_Destroy(CurrentRoom->CreateInstance(0, 0, kB));
    CInstance* survivor = CurrentRoom->CreateInstance(0, 0, kB);
    // An entry that no instance of the room accounts for: only a rebuilt tree is without it.
    CInstance outsider(0, 0, 999999, kB, false);
    ASSERT_NE(CollisionTree_Get(), nullptr);
    CollisionTree_Get()->Insert(SpriteRect{0, 0, 1, 1}, &outsider);
    CurrentRoom->RemoveMarkedInstances();
    ASSERT_NE(CollisionTree_Get(), nullptr);
    EXPECT_EQ(CollisionTree_Get()->Validate(), 1) << "only the survivor";
    std::vector<CInstance*> found;
    CollisionTree_Get()->Search(
        SpriteRect{-1000, -1000, 1000, 1000},
        [](CInstance* hit, void* user) {
            static_cast<std::vector<CInstance*>*>(user)->push_back(hit);
            return true;
        },
        &found);
    EXPECT_EQ(found, std::vector<CInstance*>{survivor});
    CollisionTree_Delete();
    Option_CollisionTree = false;
    EXPECT_EQ(MarkedInstanceCount, 0);
}

TEST_F(Rooms, TilesFoundByPointAndId) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    CLiveRoom* room = EnterRoomQuietly(0);
    RoomTile big;
    big.width = big.height = 100;
    big.depth = 5;
    RoomTile small = big;
    small.x = small.y = 30;
    small.width = small.height = 20;
    int32_t bigIndex = room->AddTile(big);
    int32_t smallIndex = room->AddTile(small);
    EXPECT_EQ(room->TileAt(smallIndex).id, room->TileAt(bigIndex).id + 1);
    EXPECT_EQ(room->FindTileAtPoint(5, 42, 42), smallIndex) << "nearest centre wins";
    EXPECT_EQ(room->FindTileAtPoint(5, 10, 10), bigIndex);
    EXPECT_EQ(room->FindTileAtPoint(4, 45, 45), -1);
    EXPECT_EQ(room->FindTileIndex(room->TileAt(bigIndex).id), bigIndex);
    room->DeleteTileAtPoint(5, 42, 42);
    EXPECT_EQ(room->TileCount(), 0u);
    EXPECT_EQ(room->Tiles().capacity(), 0u) << "the last tile frees the array";
    room->AddTile(small);
    EXPECT_EQ(room->Tiles().capacity(), 10u);
}

// Ids are found after deletions shift the array and after a depth sort reorders it.
TEST_F(Rooms, TileIdsFoundAfterDeleteAndSort) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    CLiveRoom* room = EnterRoomQuietly(0);
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i) {
        RoomTile t;
        t.depth = static_cast<float>(i % 4);
        ids.push_back(room->TileAt(room->AddTile(t)).id);
    }
    EXPECT_EQ(room->FindTileIndex(ids[39]), 39);
    room->DeleteTile(room->FindTileIndex(ids[3]));
    EXPECT_EQ(room->FindTileIndex(ids[3]), -1);
    EXPECT_EQ(room->FindTileIndex(ids[39]), 38);
    room->SortTiles();
    for (int i = 0; i < 40; ++i) {
        if (i == 3) continue;
        const int32_t at = room->FindTileIndex(ids[i]);
        ASSERT_GE(at, 0) << i;
        EXPECT_EQ(room->TileAt(at).id, ids[i]);
    }
    RoomTile late;
    const int32_t lateId = room->TileAt(room->AddTile(late)).id;
    EXPECT_EQ(room->FindTileIndex(lateId), 39);
}

// Holes are the room's own marks: a tile from a save or a data file keeps any id, the lowest one
// included, through deletions around it and the closing of the holes.
TEST_F(Rooms, ATilesOwnIdMarksNoHole) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    CLiveRoom* room = EnterRoomQuietly(0);
    RoomTile odd;
    odd.id = std::numeric_limits<int32_t>::min();
    RoomTile plain;
    plain.id = 7;
    room->SetTiles({plain, odd, plain});
    room->DeleteTile(0);
    EXPECT_EQ(room->FindTileIndex(odd.id), 0);
    EXPECT_EQ(room->TileAt(0).id, odd.id);
    ASSERT_EQ(room->Tiles().size(), 2u);
    EXPECT_EQ(room->Tiles()[0].id, odd.id);
    EXPECT_TRUE(room->DeleteTileWithId(odd.id));
    EXPECT_EQ(room->FindTileIndex(odd.id), -1);
    EXPECT_EQ(room->FindTileIndex(7), 0);
}

// Adds, single deletions (which leave holes until the array is handed out), depth sorts, layer
// deletions and whole-array reads in a seeded random order, against a model of the array: every
// position holds the model's tile, every id is found at its position, and a deleted id is not found.
TEST_F(Rooms, TilesAgreeWithAModelThroughMixedChanges) {
    game.rooms = {MakeRoom("rm")};
    LoadGame();
    CLiveRoom* room = EnterRoomQuietly(0);
    struct Kept {
        int32_t id;
        float depth;
    };
    std::vector<Kept> model;
    std::vector<int32_t> gone;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto agree = [&](int round) {
        ASSERT_EQ(room->TileCount(), model.size()) << "round " << round;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(room->TileAt(static_cast<int32_t>(i)).id, model[i].id) << "round " << round;
            ASSERT_EQ(room->FindTileIndex(model[i].id), static_cast<int32_t>(i)) << "round " << round;
        }
        for (int32_t id : gone)
            ASSERT_EQ(room->FindTileIndex(id), -1) << "round " << round;
    };
    for (int round = 0; round < 4000; ++round) {
        const uint32_t op = next(100);
        if (op < 50 || model.empty()) {
            RoomTile t;
            t.depth = static_cast<float>(next(6));
            model.push_back({room->TileAt(room->AddTile(t)).id, t.depth});
        } else if (op < 85) {
            const auto pick = static_cast<int32_t>(next(static_cast<uint32_t>(model.size())));
            ASSERT_EQ(room->FindTileIndex(model[pick].id), pick);
            if (next(2) == 0)
                room->DeleteTile(pick);
            else
                ASSERT_TRUE(room->DeleteTileWithId(model[pick].id));
            gone.push_back(model[pick].id);
            model.erase(model.begin() + pick);
        } else if (op < 93) {
            room->SortTiles();
            std::stable_sort(model.begin(), model.end(), [](const Kept& a, const Kept& b) { return a.depth > b.depth; });
        } else if (op < 96) {
            const float depth = static_cast<float>(next(6));
            room->DeleteTileLayer(depth);
            for (const Kept& k : model)
                if (k.depth == depth) gone.push_back(k.id);
            std::erase_if(model, [depth](const Kept& k) { return k.depth == depth; });
        } else {
            const std::vector<RoomTile>& all = room->Tiles();  // closes the holes
            ASSERT_EQ(all.size(), model.size());
            for (size_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(all[i].id, model[i].id) << "round " << round;
        }
        if (round % 97 == 0) agree(round);
    }
    agree(-1);
}

}  // namespace
