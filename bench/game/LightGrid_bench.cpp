// The editor's light on the full 380 x 380 light grids: a light of the largest radius (l_multi
// 255, 255 rings) added to the grids and taken out again, each with the re-tint of every cell it
// touched. The match is the tests' match fixture (the game's own data file, head-less backends).
//
//   game_bench --benchmark_filter=LightGrid
#include <benchmark/benchmark.h>

#include "Files/Object/Object_Event.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace {

class BenchLight : public match_test::MatchTest {
public:
    void TestBody() override {}
    void Open() {
        SetUp();
        StartUnitMatch();
        Var(Controller(), iv::editing) = 1;
        // The middle of the map, so that the disk covers most of the grids.
        light = Make(obj::light, 5888, 4128);
        Var(light, iv::l_multi) = 255;
    }
    void Close() { TearDown(); }

    CInstance* light = nullptr;
};

void BM_LightGridAddRemove(benchmark::State& state) {
    BenchLight match;
    match.Open();
    for (auto _ : state) {
        PerformInstanceEvent(match.light, match.light, EVENT_OTHER, 12);
        PerformInstanceEvent(match.light, match.light, EVENT_OTHER, 11);
    }
    match.Close();
}
BENCHMARK(BM_LightGridAddRemove)->Unit(benchmark::kMillisecond);

}  // namespace
