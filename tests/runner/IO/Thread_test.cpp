// Worker threads, the thread-kind slot, re-entrant locks and the error dialog.
#include <atomic>

#include "Files/Base/Thread.h"
#include "Files/IO/IO_ErrorDialog.h"
#include "runner/IO/InputFixture.h"

namespace {

struct Probe {
    std::atomic<bool> release{false};
    void* kindSeen = reinterpret_cast<void*>(-1);
};

int32_t ProbeRoutine(CThread* thread) {
    auto* probe = static_cast<Probe*>(thread->UserData());
    probe->kindSeen = TLS_GetValue(ThreadKindSlot);
    for (int i = 0; i < 10000 && !probe->release.load(); ++i)
        Thread_Sleep(1);
    return 7;
}

TEST(Threads, AWorkerRunsWithTheWorkerKindAndReportsRunningUntilItsRoutineReturns) {
    Thread_InitMainThread();
    EXPECT_EQ(TLS_GetValue(ThreadKindSlot), reinterpret_cast<void*>(1));
    EXPECT_TRUE(Thread_IsMainThread());

    Probe probe;
    CThread thread;
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start(ProbeRoutine, &probe));
    EXPECT_TRUE(thread.IsRunning());
    probe.release = true;
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.exitCode, 7);
    EXPECT_EQ(probe.kindSeen, nullptr);

    thread.RequestStop();
    EXPECT_TRUE(thread.StopRequested());
    EXPECT_EQ(TLS_GetValue(-1), nullptr);
    EXPECT_FALSE(TLS_SetValue(64, nullptr));
}

TEST(Threads, TheHolderOfACMutexCanLockItAgainAndOthersWaitForTheLastUnlock) {
    CMutex mutex;
    mutex.Init("OggMutex");
    mutex.Lock();
    mutex.Lock();
    mutex.Unlock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        mutex.Lock();
        entered = true;
        mutex.Unlock();
    });
    Thread_Sleep(20);
    EXPECT_FALSE(entered.load()) << "still held once";
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

class ErrorDialogTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        ErrorDialog_SetSettleDelay(0);
    }
};

TEST_F(ErrorDialogTest, AbortAndIgnoreEndTheDialogAndIgnoreOnlyWhenAllowed) {
    ErrorDialog.text = "ERROR in action number 1";
    ErrorDialog.allowIgnore = false;
    dialogs.buttonAnswers = {ERROR_DIALOG_IGNORE, ERROR_DIALOG_ABORT};
    EXPECT_EQ(ErrorDialog_Show(), 1);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "Code Error");
    EXPECT_EQ(dialogs.shown[0].buttonIds,
              (std::vector<int>{ERROR_DIALOG_ABORT, ERROR_DIALOG_COPY, ERROR_DIALOG_CLEAR}));

    dialogs.shown.clear();
    ErrorDialog.allowIgnore = true;
    dialogs.buttonAnswers = {ERROR_DIALOG_IGNORE};
    EXPECT_EQ(ErrorDialog_Show(), 0);
    EXPECT_EQ(dialogs.shown[0].buttonIds.size(), 4u);

    Dialog_Set(nullptr);
    EXPECT_EQ(ErrorDialog_Show(), -1) << "no dialog: the report takes it as Ignore";
}

TEST_F(ErrorDialogTest, CopyPutsTheUtf8TextOnTheClipboardAndClearBlanksIt) {
    const char* text = "Fehler: \xC3\xBC\xE2\x82\xAC";
    ErrorDialog.text = text;
    dialogs.buttonAnswers = {ERROR_DIALOG_COPY, ERROR_DIALOG_ABORT};
    EXPECT_EQ(ErrorDialog_Show(), 1);
    EXPECT_EQ(platform.clipboard, text);
    EXPECT_EQ(dialogs.shown[0].text, text);

    platform.clipboard = "untouched";
    platform.clipboardWrites = 0;
    dialogs.shown.clear();
    dialogs.buttonAnswers = {ERROR_DIALOG_CLEAR, ERROR_DIALOG_COPY, ERROR_DIALOG_ABORT};
    EXPECT_EQ(ErrorDialog_Show(), 1);
    EXPECT_EQ(ErrorDialog.text, nullptr);
    EXPECT_EQ(platform.clipboard, "untouched");
    EXPECT_EQ(platform.clipboardWrites, 0);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[1].text, " ");
}

using FrameTimingTest = InputTest;

TEST_F(FrameTimingTest, BarsBeyondTheTableAreIgnoredAndTheirEndClosesTheInnermostRecordedBar) {
    static int64_t now = 0;
    FrameTiming_SetClock([] { return now; });
    DebugOverlay_BeginFrame();
    EXPECT_EQ(DebugOverlay_Bars.count, 1);
    EXPECT_STREQ(DebugOverlay_Bars.bars[0].label, "Total");
    EXPECT_EQ(DebugOverlay_Bars.bars[0].colour, 0xFF000080u);

    for (int i = 1; i < TIMING_BAR_MAX; ++i)
        DebugOverlay_BeginBar(0xFF00FF00u, "Update");
    EXPECT_EQ(DebugOverlay_Bars.count, TIMING_BAR_MAX);
    now = 500;
    DebugOverlay_BeginBar(0xFF0000FFu, "Draw");  // the 1,025th
    EXPECT_EQ(DebugOverlay_Bars.count, TIMING_BAR_MAX);
    DebugOverlay_EndBar();
    EXPECT_EQ(DebugOverlay_Bars.bars[TIMING_BAR_MAX - 1].end, 500u);
    EXPECT_EQ(DebugOverlay_Bars.depth, TIMING_BAR_MAX - 1);

    DebugOverlay_DiscardFrame();
    DebugOverlay_Stats.textureSwitches = 9;
    DebugOverlay_BeginBar(0xFF804040u, "TimingWait");  // the first bar of a frame begins it
    EXPECT_EQ(DebugOverlay_Bars.count, 2);
    EXPECT_EQ(DebugOverlay_Stats.textureSwitches, 0u);
    for (int i = 0; i < 5; ++i)
        DebugOverlay_EndBar();
    EXPECT_EQ(DebugOverlay_Bars.depth, 0) << "an end without an open bar does nothing";
}

TEST_F(FrameTimingTest, FrameRatesPrintTheirStartValuesBeforeAnyFrameEnded) {
    DebugOverlay_PrintFrameRates();
    std::string dashes(63, '-');
    EXPECT_EQ(trace.out, dashes + "\nminFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + dashes + "\n");
}

}  // namespace
