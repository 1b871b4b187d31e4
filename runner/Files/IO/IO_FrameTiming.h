// Frame timing bars and the frame counters: how a frame's time is spent between marked sections,
// how often the bound texture changed, how many batches were drawn, and the frame-rate figures.
// Recording is a clock read and a table write; the debug overlay draws and closes the record.
#pragma once

#include <cstdint>

constexpr int TIMING_BAR_MAX = 1024;

struct TimingBar {
    uint64_t start;  // microseconds
    uint64_t end;
    uint32_t colour;    // ARGB
    const char* label;  // borrowed
};

struct FrameTimingRecord {
    TimingBar bars[TIMING_BAR_MAX];
    int stack[TIMING_BAR_MAX];  // indices of the open bars, innermost last
    int depth;
    int count;
    bool begun;
    uint64_t frameStart;
};
extern FrameTimingRecord DebugOverlay_Bars;

struct FrameStatistics {
    uint32_t framesCounted = 0;
    float fps = 0.0f;
    int32_t minFps = 2147483647;
    int32_t maxFps = -2147483647 - 1;
    int32_t avgFps = 30;
    uint32_t textureSwitches = 0;
    uint32_t batchesDrawn = 0;
};
extern FrameStatistics DebugOverlay_Stats;

void DebugOverlay_BeginFrame();
void DebugOverlay_BeginBar(uint32_t colour, const char* label);
void DebugOverlay_EndBar();
// Discards the frame's bars (the overlay's frame end, once it has used them).
void DebugOverlay_DiscardFrame();
void DebugOverlay_PrintFrameRates();
inline void DebugOverlay_CountTextureSwitch() {
    ++DebugOverlay_Stats.textureSwitches;
}
inline void DebugOverlay_CountBatch() {
    ++DebugOverlay_Stats.batchesDrawn;
}

// The microsecond clock the bars read (the runner's timer; a steady clock until one is set).
using FrameTimingClock = int64_t (*)();
void FrameTiming_SetClock(FrameTimingClock clock);

void FrameTiming_ResetState();
