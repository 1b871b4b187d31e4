// A unit's route across a map: one search on a 256 × 256 grid with a quarter of the cells blocked.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "Files/Motion/Motion_Grid.h"
#include "Files/Path/Path_Class.h"

namespace {
void BM_GridPath(benchmark::State& state) {
    const bool diagonal = state.range(0) != 0;
    MotionGrid_DestroyAll();
    int32_t grid = MotionGrid_Create(0, 0, 256, 256, 32, 32);
    std::mt19937 random(12345);
    for (int32_t h = 0; h < 256; ++h)
        for (int32_t v = 0; v < 256; ++v)
            if (random() % 4 == 0) MotionGrid_AddCell(grid, h, v);
    // The corners kept open so that the route runs corner to corner.
    MotionGrid_ClearRectangle(grid, 0, 0, 4 * 32, 4 * 32);
    MotionGrid_ClearRectangle(grid, 251 * 32, 251 * 32, 256 * 32, 256 * 32);
    CPath path;
    int64_t found = 0;
    for (auto _ : state) {
        found += MotionGrid_Path(grid, &path, 16, 16, 255 * 32 + 16, 255 * 32 + 16, diagonal) ? 1 : 0;
        benchmark::DoNotOptimize(path.GetNumber());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["points"] = path.GetNumber();
    MotionGrid_DestroyAll();
}
BENCHMARK(BM_GridPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
