#include "Files/Run/Run_Timing.h"

#include <algorithm>
#include <ctime>

#include "Files/IO/IO_Window.h"

int32_t SleepMargin = 10;
TimingSource MasterTimingSource;

namespace {

int64_t SystemNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SystemSleep(int64_t microseconds) {
    if (microseconds <= 0) return;
    timespec wait;
    wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
    wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    // An interrupted sleep goes on with what remains.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) != 0) {
    }
}

TimingNowFn g_now = SystemNow;
TimingSleepFn g_sleep = SystemSleep;
int64_t g_origin = 0;

constexpr int64_t kLongestWait = 3000000;
// Inside the margin the wait sleeps in slices of at most this, pumping messages between them, and
// spins only the last kSpinTail microseconds (a sleep can overrun by a little).
constexpr int64_t kSliceLength = 1000;
constexpr int64_t kSpinTail = 100;

}  // namespace

void Timing_SetClock(TimingNowFn now, TimingSleepFn sleep) {
    g_now = now ? now : SystemNow;
    g_sleep = sleep ? sleep : SystemSleep;
}

void Timing_Init() {
    g_origin = g_now();
}

int64_t Timing_Now() {
    return g_now() - g_origin;
}

int64_t Timing_Origin() {
    return g_origin;
}

void Timing_Wait(int64_t microseconds) {
    if (microseconds <= 0) return;
    if (microseconds > kLongestWait) microseconds = kLongestWait;
    const int64_t start = Timing_Now();
    const int64_t deadline = start + microseconds;
    int64_t ms = (microseconds - static_cast<int64_t>(SleepMargin) * 1000) / 1000;
    if (ms > 0) g_sleep(ms * 1000);
    for (;;) {
        Window_PumpMessages();
        const int64_t now = Timing_Now();
        if (now >= deadline || now < start) break;
        const int64_t slice = std::min(kSliceLength, deadline - now - kSpinTail);
        if (slice > 0) g_sleep(slice);
    }
}

void TimingSource::Reset() {
    accumulated = 0;
    delta = 0;
    paused = false;
    last = fps > 0.0 ? Timing_Now() : 0;
}

void TimingSource::Tick() {
    const int64_t now = fps > 0.0 ? last + static_cast<int64_t>(1000000.0 / fps) : Timing_Now();
    delta = now - last;
    if (!paused) accumulated += delta;
    last = now;
}

void TimingSource::SetFPS(double framesPerSecond) {
    fps = framesPerSecond;
    Reset();
}

double TimingSource::GetFPS() const {
    if (fps > 0.0) return fps;
    if (delta > 0) return 1000000.0 / static_cast<double>(delta);
    return 30.0;
}

void Timing_ResetState() {
    g_now = SystemNow;
    g_sleep = SystemSleep;
    g_origin = 0;
    SleepMargin = 10;
    MasterTimingSource = TimingSource();
}
