// The frame: its wait, the order of a step's phases, room changes at the end of the tick, the
// animation and motion steps, and the stand-in room drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Run_TestClock.h"
#include "Run_TestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;
using Lines = std::vector<std::string>;

std::vector<int64_t>& Waits() {
    static std::vector<int64_t> waits;
    return waits;
}
void RecordWait(int64_t microseconds) {
    Waits().push_back(microseconds);
}

class TickTest : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        testclock::Install();
        testclock::Step() = 0;
        Timing_SetWaitHook(RecordWait);
        Waits().clear();
        RunConfig.alternateSync = false;
    }
    // Starts the game and the loop as Run_Start does, at the test clock's time.
    void Begin() {
        StartGame();
        Running = true;
        Run_EnterMainLoop();
    }
};

TEST_F(TickTest, TheWaitTopsTheFrameUpToTheRoomSpeed) {
    struct Case {
        int32_t speed;
        int64_t work;  // µs since the frame began
        bool alternateSync;
        int64_t wait;
    };
    const Case cases[] = {
        {30, 10000, false, 23333},  // 1,000,000 / 30 - 10,000
        {30, 10000, true, 0},       // the alternate sync method never waits
        {60, 40000, false, 0},      // late: no wait
        {0, 0, false, 1000000},     // a speed of 0 counts as 1; the wait is cut to a second
        {-5, 500000, false, 500000},
    };
    for (const Case& c : cases) {
        gamedata::Room room = MakeRoom("rm");
        room.speed = c.speed;
        game.rooms = {room};
        game.objects.clear();
        TearDown();
        SetUp();
        game.rooms = {room};
        Begin();
        RunConfig.alternateSync = c.alternateSync;
        testclock::Now() += c.work;
        const int64_t next = Run_Tick();
        EXPECT_EQ(Waits(), std::vector<int64_t>{c.wait}) << c.speed << " " << c.work;
        EXPECT_EQ(CurrentRoom->speed, std::max(c.speed, 1)) << "raised in the room itself";
        EXPECT_EQ(next, std::max(c.speed, 1));
    }
}

TEST_F(TickTest, WithoutARoomTheFrameRateIs60) {
    game.rooms = {MakeRoom("rm")};
    Begin();
    RoomRun_Reset();
    testclock::Now() += 1000;
    EXPECT_EQ(Run_Tick(), 60);
    EXPECT_EQ(Waits(), std::vector<int64_t>{15666});
}

// The phases of areas not built yet (network, particles) and the frame's start and present (no
// device here) leave no trace; the collision pass shows through a collision event.
TEST_F(TickTest, AStepRunsItsPhasesInOrder) {
    gamedata::Object o = MakeObject("o", -1,
                                    {{EVENT_STEP, 1, {0}},
                                     {EVENT_ALARM, 0, {1}},
                                     {EVENT_KEYBOARD, 0, {2}},
                                     {EVENT_STEP, 0, {3}},
                                     {EVENT_OTHER, 0, {4}},
                                     {EVENT_STEP, 2, {5}},
                                     {EVENT_DRAW, 0, {6}},
                                     {EVENT_DRAW, 64, {7}}});
    gamedata::Object wall = MakeObject("wall", -1, {{EVENT_COLLISION, 0, {8}}});
    o.sprite = wall.sprite = 0;
    game.objects = {o, wall};
    game.rooms = {MakeRoom("rm", {{-50, 0, 0, 100001}, {-50, 0, 1, 100002}})};
    const char* labels[] = {"begin", "alarm", "no key", "step", "outside", "end", "draw", "gui", "collision"};
    for (int i = 0; i < 9; ++i)
        Record(i, labels[i]);
    Begin();
    Instance_FindById(100001)->alarm[0] = 1;
    Run_Tick();
    EXPECT_EQ(TakeLog(), (Lines{"begin 100001", "alarm 100001", "no key 100001", "step 100001", "outside 100001",
                                "collision 100002", "end 100001", "draw 100001", "gui 100001"}));
    EXPECT_EQ(StepCounter, 1);
}

TEST_F(TickTest, ARoomChangeInBeginStepSkipsTheRestButTheFrameEndsAndTheRoomChanges) {
    game.objects = {
        MakeObject("o", -1,
                   {{EVENT_STEP, 1, {0}}, {EVENT_STEP, 0, {1}}, {EVENT_STEP, 2, {2}}, {EVENT_DRAW, 0, {3}}}),
        MakeObject("p", -1, {{EVENT_CREATE, 0, {4}}})};
    game.rooms = {MakeRoom("first", {{0, 0, 0, 100001}}), MakeRoom("second", {{0, 0, 1, 100002}})};
    world::Handlers()[0] = [](CInstance* self, CInstance*) {
        Log().push_back("begin " + std::to_string(self->id));
        Room_Goto(1);
    };
    Record(1, "step");
    Record(2, "end");
    Record(3, "draw");
    Record(4, "create");
    Begin();
    Run_Tick();
    EXPECT_EQ(TakeLog(), (Lines{"begin 100001", "create 100002"}));
    EXPECT_EQ(CurrentRoomIndex, 1);
    EXPECT_EQ(PendingRoom, ROOM_NONE);
    EXPECT_EQ(StepCounter, 0) << "the step ended early";
}

TEST_F(TickTest, RestartReseedsAndEntersTheFirstRoom) {
    game.objects = {MakeObject("o", -1, {{EVENT_CREATE, 0, {0}}, {EVENT_STEP, 0, {1}}})};
    game.rooms = {MakeRoom("first", {{0, 0, 0, 100001}}), MakeRoom("second")};
    game.header.roomOrder = {0, 1};
    Record(0, "create");
    int steps = 0;
    world::Handlers()[1] = [&](CInstance*, CInstance*) {
        if (++steps == 2) PendingRoom = ROOM_RESTART;
    };
    Begin();
    Run_Tick();
    EXPECT_EQ(StepCounter, 1);
    EXPECT_EQ(TakeLog(), Lines{"create 100001"});
    srand(2101988);
    const int expected = rand();
    srand(99);
    Run_Tick();
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(CurrentRoomIndex, 0);
    EXPECT_EQ(TakeLog(), Lines{"create 100001"});
    EXPECT_TRUE(Running);
    EXPECT_EQ(StepCounter, 0) << "the restarted game counts its steps from 0";
}

TEST_F(TickTest, EndingTheGameStopsTheLoop) {
    game.objects = {MakeObject("o", -1, {{EVENT_STEP, 0, {0}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    world::Handlers()[0] = [](CInstance*, CInstance*) { PendingRoom = ROOM_END_GAME; };
    Begin();
    EXPECT_EQ(Run_Tick(), 60);
    EXPECT_FALSE(Running);
    // A tick after the quit message has cleared Running runs no step.
    Running = false;
    Run_Tick();
    EXPECT_EQ(StepCounter, 0);
}

TEST_F(TickTest, FramesPerSecondCountsWholeSeconds) {
    game.rooms = {MakeRoom("rm")};
    Begin();
    for (int i = 0; i < 30; ++i) {
        testclock::Now() += 1000000 / 30;
        Run_Tick();
    }
    testclock::Now() += 40000;  // into the next second
    Run_Tick();
    EXPECT_EQ(FrameTimes.fps, 30);
    EXPECT_EQ(FrameTimes.framesCounted, 1);
}

TEST_F(PhaseTest, AnimationWrapsAndRaisesAnimationEnd) {
    struct Case {
        float index, speed;
        int32_t sprite;
        float after;
        bool ends;
    };
    const Case cases[] = {
        {3.5f, 1.0f, 0, 0.5f, true},  // 4.5 of 4 frames
        {2.0f, 1.0f, 0, 3.0f, false},
        {0.5f, -1.0f, 0, 3.5f, true},    // below 0 wraps up
        {0.0f, 0.25f, -1, 0.25f, true},  // no sprite: 0 frames, every step ends an animation
    };
    game.objects = {MakeObject("o", -1, {{EVENT_OTHER, 7, {0}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "animation end");
    StartGame();
    CInstance* o = Instance_FindById(100001);
    for (const Case& c : cases) {
        o->SetSpriteIndex(c.sprite);
        o->image_index = c.index;
        o->image_speed = c.speed;
        Instance_StepAnimation(o);
        EXPECT_FLOAT_EQ(o->image_index, c.after) << c.index << " " << c.speed;
        EXPECT_EQ(TakeLog(), c.ends ? Lines{"animation end 100001"} : Lines{}) << c.index << " " << c.speed;
    }
}

TEST_F(PhaseTest, MotionAddsTheSpeeds) {
    game.objects = {MakeObject("o", -1, {{EVENT_OTHER, 8, {0}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {0, 0, 0, 100002}})};
    Record(0, "path end");
    StartGame();
    CInstance* a = Instance_FindById(100001);
    CInstance* b = Instance_FindById(100002);
    a->SetPosition(0.2f, 7.0f);
    a->SetHSpeed(0.1f);
    a->SetVSpeed(-3.0f);
    a->friction = 0.5f;
    b->path_index = 0;  // names no path: it stays still and reports no end
    EXPECT_FALSE(HandleInstanceMovement(true));
    // Friction first (speed 3.00166 less 0.5), then the sum in double stored as float.
    EXPECT_FLOAT_EQ(a->speed, std::sqrt(0.1f * 0.1f + 9.0f) - 0.5f);
    EXPECT_EQ(a->x, static_cast<float>(0.2f + static_cast<double>(a->hspeed)));
    EXPECT_EQ(a->y, static_cast<float>(7.0f + static_cast<double>(a->vspeed)));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhaseTest, TheRoomDrawingRunsDrawEventsDeepestFirstThenTheGuiLayer) {
    gamedata::Object deep = MakeObject("deep", -1, {{EVENT_DRAW, 0, {0}}, {EVENT_DRAW, 64, {1}}});
    deep.depth = 10;
    gamedata::Object shallow = MakeObject("shallow", 0);  // inherits both events
    shallow.depth = -5;
    gamedata::Object hidden = MakeObject("hidden", 0);
    hidden.visible = false;
    gamedata::Object plain = MakeObject("plain", -1, {{EVENT_DRAW, 72, {2}}});
    game.objects = {deep, shallow, hidden, plain};
    game.rooms = {
        MakeRoom("rm", {{0, 0, 1, 100001}, {0, 0, 0, 100002}, {0, 0, 2, 100003}, {0, 0, 3, 100004}})};
    Record(0, "draw");
    Record(1, "gui");
    Record(2, "draw begin");
    StartGame();
    DrawRoom();
    EXPECT_EQ(TakeLog(),
              (Lines{"draw begin 100004", "draw 100002", "draw 100001", "gui 100002", "gui 100001"}));
}

}  // namespace
