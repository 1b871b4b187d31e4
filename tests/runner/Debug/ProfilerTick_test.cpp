// The profiler's zones as a tick of the main loop opens them: the frame wait, the sound tick and
// the step with its phases and the code entries the events run.
#include <gtest/gtest.h>

#include <set>

#include "Files/Debug/Debug_Profiler.h"
#include "runner/Run/Run_TestClock.h"
#include "runner/Run/Run_TestSupport.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

void NoWait(int64_t) {}

class ProfilerTick : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        testclock::Install();
        testclock::Step() = 0;
        Timing_SetWaitHook(NoWait);
    }
    // The keys of the children of node `parent`.
    static std::set<uint32_t> Children(int32_t parent) {
        std::set<uint32_t> keys;
        for (int32_t i = Profiler_Node(parent).firstChild; i >= 0; i = Profiler_Node(i).nextSibling)
            keys.insert(Profiler_Node(i).key);
        return keys;
    }
    static int32_t Child(int32_t parent, uint32_t key) {
        for (int32_t i = Profiler_Node(parent).firstChild; i >= 0; i = Profiler_Node(i).nextSibling)
            if (Profiler_Node(i).key == key) return i;
        return -1;
    }
    static uint32_t Engine(int32_t id) { return (6u << 28) | static_cast<uint32_t>(id); }
};

TEST_F(ProfilerTick, ATickOpensTheZonesOfItsPhases) {
    game.objects = {MakeObject("o", -1, {{EVENT_STEP, 0, {0}}, {EVENT_ALARM, 0, {1}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "step");
    Record(1, "alarm");
    StartGame();
    Running = true;
    Run_EnterMainLoop();
    Instance_FindById(100001)->alarm[0] = 1;
    Profiler_Init("/tmp/never_written_profile.txt", 0, "g");

    Run_Tick();
    EXPECT_EQ(Profiler_FrameCount(), 1u);
    const std::set<uint32_t> top = Children(0);
    for (int32_t id : {PZ_RoomSpeedSync, PZ_SoundTick, PZ_DoAStep, PZ_TickDebugger})
        EXPECT_EQ(top.count(Engine(id)), 1u) << id;
    const int32_t step = Child(0, Engine(PZ_DoAStep));
    ASSERT_GE(step, 0);
    const std::set<uint32_t> phases = Children(step);
    for (int32_t id :
         {PZ_HandleStep, PZ_HandleAlarm, PZ_HandleMouse, PZ_HandleOther, PZ_HandleCollision,
          PZ_UpdateActiveLists, PZ_HandleInstanceMovement, PZ_ParticleSystem_UpdateAll, PZ_DrawRoom})
        EXPECT_EQ(phases.count(Engine(id)), 1u) << id;
    // The step event's code entry runs inside the step phase, the alarm's inside the alarms.
    const int32_t stepPhase = Child(step, Engine(PZ_HandleStep));
    const int32_t alarmPhase = Child(step, Engine(PZ_HandleAlarm));
    ASSERT_GE(stepPhase, 0);
    ASSERT_GE(alarmPhase, 0);
    const std::set<uint32_t> stepCode = Children(stepPhase), alarmCode = Children(alarmPhase);
    ASSERT_EQ(stepCode.size(), 1u);
    ASSERT_EQ(alarmCode.size(), 1u);
    EXPECT_EQ(*stepCode.begin() >> 28, 1u);
    EXPECT_EQ(*alarmCode.begin() >> 28, 1u);
    EXPECT_NE(*stepCode.begin(), *alarmCode.begin());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"alarm 100001", "step 100001"}));
}

}  // namespace
