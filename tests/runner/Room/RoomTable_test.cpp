#include <cstring>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Room/Room_Class.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

// A game of `n` rooms named rm0 ... with the given order.
gamedata::GameData Rooms(int n, std::vector<int32_t> order) {
    gamedata::GameData g = SampleGame();
    g.rooms.clear();
    for (int i = 0; i < n; ++i) {
        gamedata::Room r;
        r.name = "rm" + std::to_string(i);
        g.rooms.push_back(r);
    }
    g.header.roomOrder = order;
    return g;
}

}  // namespace

using RoomTableTest = GameDataTest;

TEST_F(RoomTableTest, NextAndPreviousFollowTheOrder) {
    ASSERT_TRUE(Load(Rooms(5, {4, 2, 0, 3})));
    EXPECT_EQ(Room_First(), 4);
    EXPECT_EQ(Room_Last(), 3);
    struct Case {
        int32_t room, next, previous;
    };
    const Case cases[] = {
        {4, 2, 0},                        // the first: its previous is the entry at count - 2
        {2, 0, 4}, {0, 3, 2}, {3, 2, 0},  // the last: its next is the entry at position 1
        {1, 2, 0},                        // not in the order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(Room_Next(c.room), c.next);
        EXPECT_EQ(Room_Previous(c.room), c.previous);
    }

    ASSERT_TRUE(Load(Rooms(2, {1})));
    EXPECT_EQ(Room_Next(1), -1);
    EXPECT_EQ(Room_Previous(1), -1);
    EXPECT_EQ(Room_First(), 1);
}

TEST_F(RoomTableTest, AddedRoomsStayOutOfTheOrder) {
    ASSERT_TRUE(Load(Rooms(3, {0, 1, 2})));
    EXPECT_EQ(Room_Add(), 3);
    EXPECT_STREQ(Room_GetName(3), "__newroom3");
    EXPECT_EQ(Room_Find("__newroom3"), 3);
    EXPECT_EQ(Room_GetCount(), 4);
    EXPECT_EQ(Room_OrderCount(), 3);
    EXPECT_EQ(Room_Next(2), 1);  // the last room's next is position 1, never the new room
    CRoom* added = Room_Get(3);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->ownsDefinition);
    EXPECT_EQ(added->speed, 30);
    EXPECT_TRUE(added->instanceDefs.empty());
}

TEST_F(RoomTableTest, DuplicateAndAssignCopyTheDefinition) {
    gamedata::GameData g = SampleGame();
    gamedata::Room hole;
    hole.present = false;
    g.rooms.push_back(hole);
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(Room_Duplicate(2), -1);  // an empty slot
    EXPECT_EQ(Room_GetCount(), 3);

    int32_t copy = Room_Duplicate(0);
    ASSERT_EQ(copy, 3);
    EXPECT_STREQ(Room_GetName(3), "__newroom3");
    CRoom* source = Room_Get(0);
    CRoom* room = Room_Get(3);
    EXPECT_EQ(room->width, 1024);
    EXPECT_STREQ(room->caption, "Main");
    EXPECT_NE(room->caption, source->caption);
    EXPECT_EQ(room->instanceDefs.size(), 2u);
    EXPECT_EQ(room->instanceDefs[0].id, source->instanceDefs[0].id);
    ASSERT_NE(room->creationCode, nullptr);
    EXPECT_NE(room->creationCode, source->creationCode);
    EXPECT_STREQ(room->creationCode->entry->name, "wql_Room_main_Create");

    EXPECT_FALSE(Room_Assign(2, 0));
    EXPECT_FALSE(Room_Assign(1, 2));
    ASSERT_TRUE(Room_Assign(1, 0));
    EXPECT_EQ(Room_Get(1)->width, 1024);
    EXPECT_STREQ(Room_GetName(1), "rm_second");
    // The copy outlives the room it was made from.
    ASSERT_TRUE(Room_Assign(0, 1));
    EXPECT_STREQ(Room_Get(3)->creationCode->entry->name, "wql_Room_main_Create");
}

TEST_F(RoomTableTest, RoomOrderFollowsTheHeaderFormat) {
    struct Case {
        int32_t format;
        uint32_t at;
    };
    const Case cases[] = {{7, 36},   {8, 100},  {9, 100},  {10, 104}, {11, 112},
                          {12, 120}, {13, 124}, {14, 128}, {15, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> header(c.at + 12, 0xEE);
        uint32_t words[] = {2, 5, 3};
        memcpy(&header[c.at], words, sizeof words);
        GameDataView view(header.data(), static_cast<uint32_t>(header.size()));
        ASSERT_TRUE(RoomOrder_Load(view, 0, static_cast<uint32_t>(header.size()), c.format));
        EXPECT_EQ(Room_OrderCount(), 2);
        EXPECT_EQ(Room_OrderAt(0), 5);
        EXPECT_EQ(Room_OrderAt(1), 3);
        // One index short of what the count claims.
        EXPECT_FALSE(RoomOrder_Load(view, 0, static_cast<uint32_t>(header.size()) - 4, c.format));
    }
}

// The layer list itself is read by room layers once they are built (Layer.h).
TEST_F(RoomTableTest, FlagsStretchAndLayers) {
    // Background 3 is 256 x 100 (its texture page's frame); background 4 is empty (no size).
    gamedata::GameData g = SampleGame();
    g.texturePages.push_back({0, 0, 16, 16, 0, 0, 16, 16, 256, 100, 0});
    g.backgrounds.assign(5, gamedata::Background{});
    for (int i = 0; i < 5; ++i)
        g.backgrounds[i].name = "bg" + std::to_string(i);
    g.backgrounds[3].page = static_cast<int32_t>(g.texturePages.size()) - 1;
    g.rooms[1].width = 512;
    g.rooms[1].height = 300;
    g.rooms[1].backgrounds = {{true, false, 3, 0, 0, true, true, 0, 0, true},
                              {true, false, 4, 0, 0, true, true, 0, 0, true}};
    // The second room is a version-2 record (flags 0x00020005) with a layer list of one layer.
    g.rooms[1].enableViews = true;
    g.rooms[1].keepDisplay = true;
    g.rooms[1].layered = true;
    gamedata::RoomLayer layer;
    layer.name = "Instances";
    layer.id = 4;
    g.rooms[1].layers.push_back(layer);
    data = gamedata::Write(g);
    ASSERT_TRUE(LoadBytes()) << GameData_LastError();

    CRoom* room = Room_Get(1);
    EXPECT_TRUE(room->enableViews);
    EXPECT_FALSE(room->clearViewBackground);
    EXPECT_FALSE(room->clearDisplayBuffer);
    EXPECT_EQ(room->recordVersion, 2);
    EXPECT_NE(room->layersOffset, 0u);
    EXPECT_EQ(Layer_FindLayerByName(room, "instances"), Layer_FindById(room, 4));
    EXPECT_NE(Layer_FindById(room, 4), nullptr);
    EXPECT_EQ(room->backgrounds[0].xscale, 2.0f);
    EXPECT_EQ(room->backgrounds[0].yscale, 3.0f);
    EXPECT_EQ(room->backgrounds[1].xscale, 1.0f);  // a background without a size keeps its scale
    EXPECT_TRUE(Room_Get(0)->clearDisplayBuffer == false);
    Background_Free();
}

TEST_F(RoomTableTest, TooManySlotsFail) {
    gamedata::GameData g = SampleGame();
    data = gamedata::Write(g);
    // Claim nine backgrounds in the first room's (one-entry) background list.
    uint32_t roomChunk = 0;
    for (uint32_t at = 8; at + 8 <= data.size(); at += 8 + *reinterpret_cast<uint32_t*>(&data[at + 4]))
        if (memcmp(&data[at], "ROOM", 4) == 0) roomChunk = at;
    uint32_t record, list;
    memcpy(&record, &data[roomChunk + 8 + 4], 4);
    memcpy(&list, &data[record + 40], 4);
    uint32_t nine = 9;
    memcpy(&data[list], &nine, 4);
    EXPECT_FALSE(LoadBytes());
    std::string error = GameData_LastError();
    EXPECT_TRUE(error.find("more than 8") != std::string::npos ||
                error.find("outside") != std::string::npos || error.find("empty entry") != std::string::npos)
        << error;
    EXPECT_TRUE(TablesEmpty());
}
