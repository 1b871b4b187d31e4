// The frame wait on the real clock: how late a frame starts after the time it was due, with the
// default sleep margin and with none (a plain sleep, the least CPU and the least accuracy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Files/Run/Run_Timing.h"

namespace {

void BM_FrameWaitLateness(benchmark::State& state) {
    Timing_ResetState();
    SleepMargin = static_cast<int32_t>(state.range(0));
    Timing_Init();
    constexpr int64_t kFrame = 16667;  // 60 frames per second
    constexpr int kFrames = 120;
    std::vector<int64_t> late;
    late.reserve(kFrames);
    for (auto _ : state) {
        late.clear();
        for (int i = 0; i < kFrames; ++i) {
            const int64_t due = Timing_Now() + kFrame;
            Timing_Wait(kFrame);
            late.push_back(Timing_Now() - due);
        }
    }
    std::sort(late.begin(), late.end());
    state.counters["median late us"] = static_cast<double>(late[late.size() / 2]);
    state.counters["p99 late us"] = static_cast<double>(late[late.size() * 99 / 100]);
    state.counters["max late us"] = static_cast<double>(late.back());
    Timing_ResetState();
}
BENCHMARK(BM_FrameWaitLateness)->Arg(10)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
