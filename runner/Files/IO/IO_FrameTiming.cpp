#include "Files/IO/IO_FrameTiming.h"

#include <chrono>

#include "Files/Code/Code_Console.h"

FrameTimingRecord DebugOverlay_Bars;
FrameStatistics DebugOverlay_Stats;

namespace {

int64_t SteadyMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

FrameTimingClock g_clock = SteadyMicroseconds;

uint64_t Now() {
    return static_cast<uint64_t>(g_clock());
}

}  // namespace

void FrameTiming_SetClock(FrameTimingClock clock) {
    g_clock = clock ? clock : SteadyMicroseconds;
}

void DebugOverlay_BeginFrame() {
    FrameTimingRecord& r = DebugOverlay_Bars;
    r.begun = true;
    r.depth = 0;
    r.count = 0;
    r.frameStart = Now();
    DebugOverlay_Stats.textureSwitches = 0;
    DebugOverlay_Stats.batchesDrawn = 0;
    DebugOverlay_BeginBar(0xFF000080u, "Total");
}

void DebugOverlay_BeginBar(uint32_t colour, const char* label) {
    FrameTimingRecord& r = DebugOverlay_Bars;
    if (!r.begun) DebugOverlay_BeginFrame();
    if (r.count >= TIMING_BAR_MAX) return;
    int index = r.count++;
    r.stack[r.depth++] = index;
    TimingBar& bar = r.bars[index];
    bar.start = Now();
    bar.end = 0;
    bar.colour = colour;
    bar.label = label;
}

void DebugOverlay_EndBar() {
    FrameTimingRecord& r = DebugOverlay_Bars;
    if (r.depth <= 0) return;
    r.bars[r.stack[--r.depth]].end = Now();
}

void DebugOverlay_DiscardFrame() {
    DebugOverlay_Bars.begun = false;
}

void DebugOverlay_PrintFrameRates() {
    if (!TraceConsole) return;
    static const char dashes[] = "---------------------------------------------------------------\n";
    static_assert(sizeof dashes == 65, "63 dashes, a line feed and the NUL");
    TraceConsole->Output("%s", dashes);
    TraceConsole->Output("minFPS, maxFPS, avgFPS\n");
    TraceConsole->Output("%d, %d, %d\n", DebugOverlay_Stats.minFps, DebugOverlay_Stats.maxFps,
                         DebugOverlay_Stats.avgFps);
    TraceConsole->Output("%s", dashes);
}

void FrameTiming_ResetState() {
    DebugOverlay_Bars.begun = false;
    DebugOverlay_Bars.depth = DebugOverlay_Bars.count = 0;
    DebugOverlay_Stats = FrameStatistics{};
    g_clock = SteadyMicroseconds;
}
