#include "Files/Object/Object_Class.h"
#include "Files/Script/TimeLine_Class.h"
#include "runner/Runner/GameDataTestSupport.h"

using TimeLineTableTest = GameDataTest;

TEST_F(TimeLineTableTest, DeleteMovesLaterTimelinesDown) {
    gamedata::GameData g = SampleGame();
    g.timelines.clear();
    for (int i = 0; i < 5; ++i)
        g.timelines.push_back({true, "tl" + std::to_string(i), {{i, false, {6}}}});
    ASSERT_TRUE(Load(g));
    CTimeLine* third = TimeLine_Get(2);
    ASSERT_TRUE(TimeLine_Delete(1));
    EXPECT_EQ(TimeLine_GetCount(), 5);
    EXPECT_EQ(TimeLine_Get(1), third);
    EXPECT_STREQ(TimeLine_GetName(1), "tl2");
    EXPECT_STREQ(TimeLine_GetName(3), "tl4");
    EXPECT_EQ(TimeLine_Get(3)->moments[0].time, 4);
    EXPECT_FALSE(TimeLine_Exists(4));
    EXPECT_STREQ(TimeLine_GetName(4), "<undefined>");
    EXPECT_EQ(TimeLine_Find("tl4"), 3);
    EXPECT_EQ(TimeLine_Find("tl1"), -1);
    EXPECT_FALSE(TimeLine_Delete(4));
    EXPECT_FALSE(TimeLine_Delete(-1));

    EXPECT_EQ(TimeLine_Add(), 5);
    EXPECT_STREQ(TimeLine_GetName(5), "__newtimeline5");
    EXPECT_EQ(TimeLine_Get(5)->GetMomentCount(), 0);
}

TEST_F(TimeLineTableTest, EmptyTablesAndTimelines) {
    gamedata::GameData g = SampleGame();
    g.timelines = {{true, "tl_none", {}}};
    ASSERT_TRUE(Load(g));
    ASSERT_TRUE(TimeLine_Exists(0));
    EXPECT_EQ(TimeLine_Get(0)->GetMomentCount(), 0);

    g.timelines.clear();
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(TimeLine_GetCount(), 0);
    EXPECT_EQ(TimeLine_Get(0), nullptr);
}

TEST_F(TimeLineTableTest, MomentsOutOfOrderFail) {
    gamedata::GameData g = SampleGame();
    g.timelines = {{true, "tl", {{5, false, {6}}, {2, false, {6}}}}};
    EXPECT_FALSE(Load(g));
    EXPECT_NE(std::string(GameData_LastError()).find("out of order"), std::string::npos);
    EXPECT_TRUE(TablesEmpty());
}

TEST_F(TimeLineTableTest, PrepareUsesTheMomentContext) {
    gamedata::GameData g = SampleGame();
    g.timelines.push_back({true, "tl_late", {{3, false, {6}}, {8, true, {}}}});
    ASSERT_TRUE(Load(g));
    ASSERT_TRUE(TimeLine_Prepare());
    EXPECT_EQ(CurrentEvent.event_type, EVENT_TYPE_TIMELINE);
    EXPECT_EQ(CurrentEvent.event_object, 1);
    EXPECT_EQ(CurrentEvent.event_number, 8);
}
