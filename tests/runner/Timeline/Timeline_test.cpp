#include <string>
#include <utility>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Script/TimeLine_Class.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Script/TimeLine_Run.h"
#include "runner/Resource/ResourceTestSupport.h"

namespace {
using restest::Call;
using restest::Num;
using restest::Val;
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

enum Code { kMoment = 1, kScriptA, kScriptB };

// One performed moment: the pass it ran in and the event context it ran with.
struct Performed {
    int pass;
    int32_t instance, type, number, object;
    bool operator==(const Performed& o) const {
        return pass == o.pass && instance == o.instance && type == o.type && number == o.number &&
               object == o.object;
    }
};
std::ostream& operator<<(std::ostream& out, const Performed& r) {
    return out << "{pass " << r.pass << ", " << r.instance << ", type " << r.type << ", time " << r.number
               << ", tl " << r.object << "}";
}

gamedata::TimeLine MakeTimeLine(const std::string& name, std::vector<int32_t> times) {
    gamedata::TimeLine t;
    t.name = name;
    for (int32_t time : times)
        t.moments.push_back({time, false, {kMoment}});
    return t;
}

class Timelines : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        game.objects = {MakeObject("player")};
        game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {0, 0, 0, 100002}})};
        game.scripts = {{true, "scr_a", kScriptA}, {true, "scr_b", kScriptB}};
        Handlers()[kMoment] = [this](CInstance* self, CInstance*) {
            runs.push_back({pass, self->id, CurrentEvent.event_type, CurrentEvent.event_number,
                            CurrentEvent.event_object});
            if (onMoment) onMoment(self);
        };
        Handlers()[kScriptA] = [this](CInstance* self, CInstance*) {
            scripts.push_back("a " + std::to_string(self->id));
        };
        Handlers()[kScriptB] = [this](CInstance* self, CInstance*) {
            scripts.push_back("b " + std::to_string(self->id));
        };
    }

    // Starts the game; the first instance plays timeline 0 from `position` at `speed`.
    CInstance* Play(float position, float speed, bool loop) {
        StartGame();
        CInstance* i = Instance_FindById(100001);
        i->timeline_index = 0;
        i->timeline_position = position;
        i->timeline_speed = speed;
        i->timeline_loop = loop;
        i->timeline_running = true;
        return i;
    }
    void Passes(int n) {
        for (int k = 0; k < n; ++k) {
            ++pass;
            Phase_Timelines();
        }
    }
    std::vector<std::pair<int, int32_t>> PassAndTime() const {
        std::vector<std::pair<int, int32_t>> out;
        for (const Performed& r : runs)
            out.emplace_back(r.pass, r.number);
        return out;
    }

    int pass = 0;
    std::vector<Performed> runs;
    std::vector<std::string> scripts;
    std::function<void(CInstance*)> onMoment;
};

using PassTimes = std::vector<std::pair<int, int32_t>>;

TEST_F(Timelines, ForwardMomentsRunInOrderAndLoop) {
    game.timelines = {MakeTimeLine("tl_a", {0, 5, 10})};
    CInstance* player = Play(0, 1, true);
    CurrentEvent = EventContext{3, 0, 0, 0};
    Passes(12);
    EXPECT_EQ(runs, (std::vector<Performed>{{1, 100001, EVENT_TYPE_TIMELINE, 0, 0},
                                            {6, 100001, EVENT_TYPE_TIMELINE, 5, 0},
                                            {11, 100001, EVENT_TYPE_TIMELINE, 10, 0},
                                            {12, 100001, EVENT_TYPE_TIMELINE, 0, 0}}))
        << "the wrap to 0 after the pass from 10 to 11 plays moment 0 in the very next pass";
    EXPECT_EQ(player->timeline_position, 1.0f);
    EXPECT_EQ(player->timelinePositionPrevious, 0.0f);
    EXPECT_EQ(CurrentEvent.event_type, 3) << "the event context is restored";

    // Without looping the position runs on past the end; a paused or deactivated player stays.
    runs.clear();
    player->timeline_loop = false;
    player->timeline_position = 10;
    Passes(3);
    EXPECT_EQ(PassAndTime(), (PassTimes{{13, 10}}));
    EXPECT_EQ(player->timeline_position, 13.0f);
    player->deactivated = true;
    Passes(1);
    player->deactivated = false;
    player->timeline_running = false;
    Passes(1);
    EXPECT_EQ(player->timeline_position, 13.0f);
}

TEST_F(Timelines, BackwardMomentsRunDownAndWrapToTheLastTime) {
    game.timelines = {MakeTimeLine("tl_a", {0, 5, 10})};
    CInstance* player = Play(10, -1, true);
    Passes(11);
    EXPECT_EQ(PassAndTime(), (PassTimes{{1, 10}, {6, 5}, {11, 0}}));
    EXPECT_EQ(player->timeline_position, 10.0f) << "below 0 becomes the last moment's time";
    Passes(1);
    EXPECT_EQ(PassAndTime().back(), (std::pair<int, int32_t>{12, 10}));
}

TEST_F(Timelines, SpeedsAndStillPositions) {
    struct Case {
        const char* what;
        std::vector<int32_t> times;
        float position, previous, speed;
        int passes;
        PassTimes expected;
        float endPosition;
    };
    const Case cases[] = {
        {"two moments in one pass, in order", {4, 5, 9}, 4, 0, 2, 1, {{1, 4}, {1, 5}}, 6},
        {"half speed", {0, 1}, 0, 0, 0.5f, 3, {{1, 0}, {3, 1}}, 1.5f},
        {"speed 0: what a script moved past since the last pass", {0, 5, 8}, 7, 0, 0, 2, {{1, 0}, {1, 5}}, 7},
        {"a moment at the end position waits for the next pass", {1}, 0, 0, 1, 1, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.timelines = {MakeTimeLine("tl", c.times)};
        CInstance* player = Play(c.position, c.speed, false);
        player->timelinePositionPrevious = c.previous;
        pass = 0;
        runs.clear();
        Passes(c.passes);
        EXPECT_EQ(PassAndTime(), c.expected);
        EXPECT_EQ(player->timeline_position, c.endPosition);
        if (c.speed == 0) {
            EXPECT_EQ(player->timelinePositionPrevious, 7.0f);
        }
        RoomRun_Reset();
        InstanceIdMap.Free();
        Object_FreeInstanceLists();
    }
}

TEST_F(Timelines, AMomentThatMovesThePositionKeepsIt) {
    game.timelines = {MakeTimeLine("tl", {3, 4})};
    CInstance* player = Play(3, 1, false);
    onMoment = [](CInstance* self) { self->timeline_position = 0; };
    Passes(1);
    EXPECT_EQ(player->timeline_position, 0.0f);
    EXPECT_EQ(player->timelinePositionPrevious, 3.0f);
}

TEST_F(Timelines, ARoomChangeStopsEveryLaterMomentButPositionsAdvance) {
    game.timelines = {MakeTimeLine("tl", {0, 1})};
    CInstance* first = Play(0, 2, false);
    CInstance* second = Instance_FindById(100002);
    second->timeline_index = 0;
    second->timeline_speed = 2;
    second->timeline_running = true;
    onMoment = [](CInstance*) { PendingRoom = 0; };
    Passes(1);
    EXPECT_EQ(PassAndTime(), (PassTimes{{1, 0}}));
    EXPECT_EQ(first->timeline_position, 2.0f);
    EXPECT_EQ(second->timeline_position, 2.0f);
    PendingRoom = ROOM_NONE;
}

TEST_F(Timelines, SearchesAndRemovingAMomentKeepTheCount) {
    game.timelines = {MakeTimeLine("tl", {0, 5, 10}), MakeTimeLine("empty", {})};
    LoadGame();
    CTimeLine& t = *TimeLine_Get(0);
    EXPECT_EQ(TimeLine_FirstMomentAtOrAfter(t, 10.5), 3);
    EXPECT_EQ(TimeLine_FirstMomentAtOrAfter(t, 5), 1);
    EXPECT_EQ(TimeLine_FirstMomentAtOrAfter(t, -3), 0);
    EXPECT_EQ(TimeLine_LastMomentAtOrBefore(t, -0.5), -1);
    EXPECT_EQ(TimeLine_LastMomentAtOrBefore(t, 9.9), 1);
    EXPECT_EQ(TimeLine_FindMoment(t, 10), 2);
    EXPECT_EQ(TimeLine_FindMoment(t, 7), -1);
    const CTimeLine& none = *TimeLine_Get(1);
    EXPECT_EQ(TimeLine_FirstMomentAtOrAfter(none, 3), 0);
    EXPECT_EQ(TimeLine_LastMomentAtOrBefore(none, 3), -1);
    EXPECT_EQ(TimeLine_FindMoment(none, 0), -1);

    CEvent* last = t.moments[2].event;
    TimeLine_RemoveMoment(t, 3);
    EXPECT_EQ(t.GetMomentCount(), 3) << "no moment at 3: nothing changes";
    TimeLine_RemoveMoment(t, 5);
    ASSERT_EQ(t.GetMomentCount(), 3);
    EXPECT_EQ(t.moments[1].time, 10);
    EXPECT_EQ(t.moments[1].event, last);
    EXPECT_EQ(t.moments[2].time, 10) << "the last place keeps the old last time";
    EXPECT_EQ(t.moments[2].event, nullptr);
    EXPECT_EQ(t.moments[2].script, -1);
    EXPECT_EQ(TimeLine_GetMomentTime(t, 2), 10);
    EXPECT_EQ(TimeLine_GetMomentTime(t, 3), 0);
}

TEST_F(Timelines, BuiltinsAddReplaceAndMeasureMoments) {
    game.timelines = {MakeTimeLine("tl_a", {7})};
    Ready();
    for (int step : {10, 5})
        Call("timeline_moment_add_script", {0, step, 0});
    CTimeLine& t = *TimeLine_Get(0);
    ASSERT_EQ(t.GetMomentCount(), 3);
    EXPECT_EQ((std::vector<int32_t>{t.moments[0].time, t.moments[1].time, t.moments[2].time}),
              (std::vector<int32_t>{5, 7, 10}));
    ASSERT_NE(t.moments[1].event, nullptr);
    // The moment at 7 held an event: the script takes its place (the event is deleted).
    Call("timeline_moment_add_script", {0, 7, 1});
    EXPECT_EQ(Num("timeline_size", {0}), 3);
    EXPECT_EQ(t.moments[1].event, nullptr);
    EXPECT_EQ(t.moments[1].script, 1);
    EXPECT_EQ(Num("timeline_max_moment", {0}), 10);

    // The scripts run in the player's name.
    Room_StartFirst();
    CInstance* player = Instance_FindById(100001);
    player->timeline_index = 0;
    player->timeline_position = 5;
    player->timeline_running = true;
    Passes(3);
    EXPECT_EQ(scripts, (std::vector<std::string>{"a 100001", "b 100001"}));
    EXPECT_TRUE(runs.empty());

    Call("timeline_moment_clear", {0, 5});
    EXPECT_EQ(Num("timeline_size", {0}), 3);
    EXPECT_EQ(t.moments[0].time, 7);

    EXPECT_EQ(Num("timeline_max_moment", {9}), -1);
    EXPECT_EQ(Num("timeline_size", {9}), -1);
    Call("timeline_clear", {0});
    EXPECT_EQ(Num("timeline_size", {0}), 0);
    EXPECT_EQ(Num("timeline_max_moment", {0}), 0) << "no moments";

    trace.out.clear();
    Call("timeline_moment_add", {0, 1, 2});
    EXPECT_EQ(trace.out, "timeline_moment_add :: deprecated function\n");
    EXPECT_EQ(Num("timeline_size", {0}), 0);

    EXPECT_EQ(Num("timeline_add", {}), 1);
    EXPECT_EQ(restest::Text("timeline_get_name", {1}), "__newtimeline1");
    EXPECT_EQ(Num("timeline_delete", {1}), 1);
    EXPECT_EQ(Num("timeline_exists", {1}), 0);
    EXPECT_EQ(Num("timeline_delete", {1}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to delete non-existing timeline."});
}

}  // namespace
