// Loading and saving the full-size start map m012 (380 x 380 cells, 17 MB of text) on the tests'
// controller fixture: the game's own data file, compiled code and built-ins over the head-less
// backends. One iteration is a whole load (load_1's nine alarms) or a whole save (the
// controller's user event 11 after a load).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace {

// The fixture outside a test run, with m012 in the game folder.
class MapBench : public match_test::ControllerTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        StartMatch();
        if (HasFatalFailure() || !Controller() || IdsOf(obj::grid_light).size() != 1) return false;
        std::filesystem::copy_file(std::string(ISOFRONT_CONTENT_DIR) + "/m012.txt", bundleRoot + "/m012.txt");
        Var(Console(), iv::version) = 2;
        Var(Console(), iv::proceed_load) = 1;
        Global(gv::development) = 0;
        return true;
    }
    void Close() { TearDown(); }

    // load_1 and its nine stages, as the loading screen runs them.
    void Load() {
        Var(Console(), iv::load_map) = "m012";
        Make(obj::load_bar_draw);
        CInstance* loader = Make(obj::load_1);
        for (int a = 0; a <= 8; ++a)
            Perform(loader, EVENT_ALARM, a);
    }
    // The controller's save of the map as loaded.
    void Save() {
        Var(Console(), iv::save_map) = "bench";
        Perform(Controller(), EVENT_OTHER, 11);
    }
};

void BM_MapLoad_m012(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MapBench match;
        if (!match.Open()) {
            state.SkipWithError("the match did not start");
            break;
        }
        state.ResumeTiming();
        match.Load();
        state.PauseTiming();
        match.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapLoad_m012)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapSave_m012(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MapBench match;
        if (!match.Open()) {
            state.SkipWithError("the match did not start");
            break;
        }
        match.Load();
        state.ResumeTiming();
        match.Save();
        state.PauseTiming();
        match.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapSave_m012)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
