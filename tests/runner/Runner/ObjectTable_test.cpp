#include <functional>

#include "Files/Object/Object_Class.h"
#include "runner/Runner/GameDataTestSupport.h"

using ObjectTableTest = GameDataTest;

TEST_F(ObjectTableTest, EmptySlotsAndAddedObjects) {
    gamedata::GameData g = SampleGame();
    g.objects.resize(75);
    for (size_t i = 2; i < g.objects.size(); ++i)
        g.objects[i].name = "obj_" + std::to_string(i);
    g.objects[40].present = false;
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(Object_GetCount(), 75);
    EXPECT_FALSE(Object_Exists(40));
    EXPECT_STREQ(Object_GetName(40), "<undefined>");
    EXPECT_FALSE(Object_Exists(75));

    EXPECT_EQ(Object_Add(), 75);
    EXPECT_STREQ(Object_GetName(75), "__newobject75");
    EXPECT_EQ(Object_GetCount(), 76);
    EXPECT_EQ(Object_FindByName("__newobject75"), 75);
}

TEST_F(ObjectTableTest, PhysicsDefaultsFollowTheFormat) {
    gamedata::GameData g = SampleGame();
    g.objects[0].friction = 0.75f;
    g.objects[0].awake = false;
    g.objects[0].kinematic = true;
    g.objects[0].points = {{1, 2}, {3, 4}};
    g.objects[0].density = 2.5f;
    ASSERT_TRUE(Load(g));
    CObjectWq* a = Object_Data(0);
    EXPECT_EQ(a->friction, 0.75f);
    EXPECT_FALSE(a->awake);
    EXPECT_TRUE(a->kinematic);
    ASSERT_EQ(a->points.size(), 2u);
    EXPECT_EQ(a->points[1].y, 4.0f);

    // Before format 9 the three words are absent: friction 0.2, awake, not kinematic.
    g.header.format = 8;
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    a = Object_Data(0);
    EXPECT_EQ(a->friction, 0.2f);
    EXPECT_TRUE(a->awake);
    EXPECT_FALSE(a->kinematic);
    EXPECT_EQ(a->density, 2.5f);
    EXPECT_EQ(a->points.size(), 2u);
    EXPECT_STREQ(a->EventAt(EVENT_CREATE, 0)->code->entry->name, "wql_Object_a_Create_0");
}

TEST_F(ObjectTableTest, LookupsWalkInBucketOrder) {
    gamedata::GameData g = SampleGame();
    g.objects.resize(514);
    for (size_t i = 2; i < g.objects.size(); ++i)
        g.objects[i].present = false;
    g.objects[1].name = "twin";
    g.objects[1].parent = -1;
    g.objects[513].present = true;
    g.objects[513].name = "twin";
    g.objects[512].present = true;
    g.objects[512].name = "twin";
    g.objects[513].parent = 512;
    ASSERT_TRUE(Load(g));
    // Bucket 0 (index 512) comes before bucket 1 (indices 1, then 513).
    EXPECT_EQ(Object_FindByName("twin"), 512);
    EXPECT_EQ(Object_Data(513)->parent, Object_Data(512));

    Object_Delete(512);
    EXPECT_EQ(Object_FindByName("twin"), 1);
    EXPECT_EQ(Object_Data(513)->parent, nullptr);  // no child keeps a deleted parent
}

TEST_F(ObjectTableTest, SpriteWordsAndParents) {
    gamedata::GameData g = SampleGame();
    g.objects[0].sprite = static_cast<int32_t>(0x80000005u);
    g.objects[1].sprite = static_cast<int32_t>(0xF0000005u);
    g.objects[1].parent = 100000;  // out of range: no parent record
    ObjectSpriteFlagSeen = false;
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(Object_Data(0)->spriteIndex, 5);
    EXPECT_TRUE(ObjectSpriteFlagSeen);
    EXPECT_EQ(Object_Data(1)->spriteIndex, static_cast<int32_t>(0xF0000005u));
    EXPECT_EQ(Object_Data(1)->parentIndex, 100000);
    EXPECT_EQ(Object_Data(1)->parent, nullptr);
    ObjectSpriteFlagSeen = false;
}

TEST_F(ObjectTableTest, PrepareLogsEveryObjectAndSetsTheEventContext) {
    ASSERT_TRUE(Load(SampleGame()));
    trace.out.clear();
    ASSERT_TRUE(Object_Prepare());
    EXPECT_NE(trace.out.find("Preparing 2 objects:\n\tObjects 0: obj_a\n\tObjects 1: obj_b\n"),
              std::string::npos);
    EXPECT_EQ(CurrentEvent.event_object, 1);
    EXPECT_EQ(CurrentEvent.event_type, EVENT_COLLISION);
}

TEST_F(ObjectTableTest, MalformedEventTablesFail) {
    struct Case {
        const char* name;
        std::function<void(gamedata::GameData&)> change;
        const char* expect;
    };
    const Case cases[] = {
        {"two events of one number",
         [](auto& g) {
             g.objects[0].events.push_back({3, 0, {3}});
         },
         "two events of type 3"},
        {"collision with no such object",
         [](auto& g) {
             g.objects[0].events.push_back({4, 2, {4}});
         },
         "number 2"},
        {"a key beyond 255",
         [](auto& g) {
             g.objects[0].events.push_back({9, 256, {3}});
         },
         "number 256"},
        {"a negative alarm",
         [](auto& g) {
             g.objects[0].events.push_back({2, -1, {3}});
         },
         "number -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gamedata::GameData g = SampleGame();
        c.change(g);
        EXPECT_FALSE(Load(g));
        EXPECT_NE(std::string(GameData_LastError()).find(c.expect), std::string::npos)
            << GameData_LastError();
        EXPECT_TRUE(TablesEmpty());
    }
}

TEST_F(ObjectTableTest, EventsWithoutGameCodeCountAsAbsent) {
    GameData_SetCompiledGame(nullptr);
    gamedata::GameData g = SampleGame();
    g.scripts.clear();  // without code a script's code field is a source text
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    EXPECT_EQ(Object_Data(0)->EventAt(EVENT_CREATE, 0), nullptr);
    ASSERT_EQ(Object_Data(0)->events[EVENT_CREATE].count, 1);
    EXPECT_EQ(Object_Data(0)->events[EVENT_CREATE].events[0]->name, nullptr);
}
