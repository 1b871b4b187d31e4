// The frame wait and the timing sources on a clock that moves only when told.
#include <gtest/gtest.h>

#include "Files/IO/IO_Window.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_Reset.h"
#include "Run_TestClock.h"

namespace {

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        testclock::Install();
    }
    void TearDown() override { Runtime_ResetAll(); }
};

TEST_F(TimingTest, NowCountsFromTheOrigin) {
    testclock::Step() = 0;
    testclock::Now() = 5000000;
    Timing_Init();
    testclock::Now() += 250;
    EXPECT_EQ(Timing_Now(), 250);
}

TEST_F(TimingTest, WaitSleepsAllButTheMarginThenSlicesItToTheDeadline) {
    struct Case {
        int32_t margin;
        int64_t wait;
        int64_t slept;  // the first, long sleep; -1: none, the margin's slices only
    };
    const Case cases[] = {
        {10, 23333, 13000},      // whole milliseconds less the margin
        {10, 10999, -1},         // within the margin: slices only
        {0, 16666, 16000},       // no margin: the sub-millisecond rest is sliced
        {10, 5000000, 2990000},  // cut to 3 s
        {-5, 1000, 6000},        // a negative margin oversleeps
    };
    for (const Case& c : cases) {
        testclock::Install();
        SleepMargin = c.margin;
        const int64_t start = Timing_Now();
        Timing_Wait(c.wait);
        const int64_t expectedWait = std::min<int64_t>(c.wait, 3000000);
        std::vector<int64_t> slices = testclock::Sleeps();
        if (c.slept >= 0) {
            ASSERT_FALSE(slices.empty()) << c.wait;
            EXPECT_EQ(slices.front(), c.slept) << c.wait;
            slices.erase(slices.begin());
        }
        // The margin is slept in slices of at most 1 ms, leaving at most a short spin.
        int64_t sliced = 0;
        for (int64_t s : slices) {
            EXPECT_GT(s, 0) << c.wait;
            EXPECT_LE(s, 1000) << c.wait;
            sliced += s;
        }
        const int64_t rest = expectedWait - std::max<int64_t>(c.slept, 0);
        // (Each clock read moves the test clock by 1 µs.)
        if (rest > 0) {
            EXPECT_GE(sliced, rest - 100 - 2 * static_cast<int64_t>(slices.size()) - 4) << c.wait;
        }
        EXPECT_GE(Timing_Now() - start, std::max<int64_t>(expectedWait, c.slept)) << c.wait;
        // The wait ends as soon as the deadline has passed.
        EXPECT_LE(Timing_Now() - start, std::max<int64_t>(expectedWait, c.slept) + 4) << c.wait;
    }
}

std::vector<bool> g_quitSeenAtSleep;

TEST_F(TimingTest, MessagesArePumpedBetweenTheSlices) {
    // A quit posted during the second slice is taken before the third.
    g_quitSeenAtSleep.clear();
    SleepMargin = 10;
    Timing_SetClock(testclock::Read, [](int64_t microseconds) {
        g_quitSeenAtSleep.push_back(Window_QuitReceived());
        if (g_quitSeenAtSleep.size() == 2) Window_PostMessage(WindowMessage_Make(WM_QUIT));
        testclock::Sleep(microseconds);
    });
    Timing_Wait(5000);
    ASSERT_GE(g_quitSeenAtSleep.size(), 4u);
    EXPECT_FALSE(g_quitSeenAtSleep[1]);
    EXPECT_TRUE(g_quitSeenAtSleep[2]);
}

TEST_F(TimingTest, NothingForNoWait) {
    Timing_Wait(0);
    Timing_Wait(-40);
    EXPECT_TRUE(testclock::Sleeps().empty());
    EXPECT_EQ(testclock::Reads(), 0);
}

// A clock that jumps back once the wait has begun.
int64_t g_backwards = 0;
int64_t BackwardsClock() {
    const int64_t read = g_backwards++;
    if (read == 0) return 1000000;  // the origin
    if (read == 1) return 2000000;  // the wait's start
    return 10;                      // then the clock has gone back
}

TEST_F(TimingTest, AClockThatRunsBackEndsTheSpin) {
    g_backwards = 0;
    Timing_SetClock(BackwardsClock, testclock::Sleep);
    Timing_Init();  // origin from the first read
    SleepMargin = 10;
    Timing_Wait(5000);  // within the margin: spin only, which must end at once
    EXPECT_EQ(g_backwards, 3);
}

TEST_F(TimingTest, WaitPumpsWindowMessages) {
    Window_PostMessage(WindowMessage_Make(WM_QUIT));
    Timing_Wait(100);
    EXPECT_TRUE(Window_QuitReceived());
}

TEST_F(TimingTest, FixedRateSourceAdvancesByWholeFrames) {
    testclock::Step() = 0;
    TimingSource source;
    testclock::Now() += 777;
    source.SetFPS(60.0);
    const int64_t start = source.last;
    EXPECT_EQ(start, 777);
    source.Tick();
    source.Tick();
    EXPECT_EQ(source.last - start, 2 * 16666);
    EXPECT_EQ(source.delta, 16666);
    EXPECT_EQ(source.accumulated, 2 * 16666);
    EXPECT_DOUBLE_EQ(source.GetFPS(), 60.0);
    source.paused = true;
    source.Tick();
    EXPECT_EQ(source.accumulated, 2 * 16666);
    // Reset keeps the rate and starts again from now.
    source.Reset();
    EXPECT_EQ(source.accumulated, 0);
    EXPECT_FALSE(source.paused);
}

TEST_F(TimingTest, RealTimeSourceFollowsTheClock) {
    TimingSource source;
    EXPECT_DOUBLE_EQ(source.GetFPS(), 30.0);  // no rate, no delta yet
    source.SetFPS(0.0);
    EXPECT_EQ(source.last, 0);
    testclock::Now() += 40000;
    source.Tick();
    testclock::Now() += 20000;
    source.Tick();
    EXPECT_NEAR(static_cast<double>(source.delta), 20000.0, 2.0);
    EXPECT_NEAR(source.GetFPS(), 50.0, 0.01);
}

}  // namespace
