// The runner's clock and frame wait, and the timing sources that drive version-2 games.
//
// Time is counted in microseconds from Timing_Init on CLOCK_MONOTONIC. The clock and the sleep
// are injectable: a test installs its own pair and runs ticks without waiting. The frame wait
// sleeps for all but SleepMargin milliseconds, then sleeps the margin in slices of at most 1 ms
// between window-message pumps and spins only the last moment, to hit its deadline without
// keeping a core busy.
#pragma once

#include <cstdint>

// Microseconds on some fixed origin; the sleep waits about that many microseconds.
using TimingNowFn = int64_t (*)();
using TimingSleepFn = void (*)(int64_t microseconds);
// Installs a clock and its sleep; null for either restores the system's. Takes effect at the
// next Timing_Init (the origin is read from the new clock).
void Timing_SetClock(TimingNowFn now, TimingSleepFn sleep);

// The part of every frame wait that is spun rather than slept (ms; "-sleepmargin", options.ini).
extern int32_t SleepMargin;

// Sets the origin to now.
void Timing_Init();
// Microseconds since Timing_Init.
int64_t Timing_Now();
// The clock's reading at Timing_Init (so Timing_Now() + Timing_Origin() is the clock itself).
int64_t Timing_Origin();
// Waits until `microseconds` (at most 3,000,000) have passed: a sleep for all but SleepMargin
// milliseconds, then short sleeps between window-message pumps until the deadline. Ends early when the clock runs backwards.
// Nothing for 0 or less.
void Timing_Wait(int64_t microseconds);

// A clock of its own: a fixed frame rate (each tick advances 1,000,000 / fps microseconds) or,
// with fps 0, real time. The game's master source sets the speed of version-2 games.
class TimingSource {
public:
    // Zeroes the accumulated time and the delta and clears paused; the last time becomes now with
    // a frame rate, else 0.
    void Reset();
    void Tick();
    // Stores the frame rate and resets.
    void SetFPS(double framesPerSecond);
    // The frame rate; without one, the rate the last delta gives; else 30.
    double GetFPS() const;

    int64_t accumulated = 0;  // µs while not paused
    int64_t last = 0;         // µs
    bool paused = false;
    double fps = 0.0;
    int64_t delta = 0;  // µs of the last tick
};

extern TimingSource MasterTimingSource;

// Back to the system clock, a margin of 10 ms and a fresh master source (tests, a chained run).
void Timing_ResetState();
