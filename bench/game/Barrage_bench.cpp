// A barrage on the tests' controller fixture: 20 impacts of warhead kind 4 in one step at the
// middle of the view (391 explosions each, 7,820 in all, each with its flash), then the steps of
// every explosion until the last puff has faded, at the highest particle setting. The explosions'
// lists come from the pool, so every run after the first reuses the lists of the one before.
#include <benchmark/benchmark.h>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Iso.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace {

class BarrageBench : public match_test::ControllerTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        StartMatch();
        if (HasFatalFailure() || !Controller()) return false;
        CInstance* ctrl = Controller();
        Var(ctrl, iv::paused) = 0;
        Slot(Console(), iv::g_particle) = 3;
        CallByName("ds_grid_set_region", {Var(ctrl, iv::fog_grid).Get(), 0, 0, 379, 379, 1});
        const double sx = Slot(ctrl, bv::view_xview, 0).Real() + 960,
                     sy = Slot(ctrl, bv::view_yview, 0).Real() + 540;
        x = common::GridIsoXNoRound(Value(sx), Value(sy)).Real();
        y = common::GridIsoYNoRound(Value(sx), Value(sy)).Real();
        return true;
    }
    void Close() { TearDown(); }

    // 20 shots of warhead 4 end at the point.
    void Impacts() {
        for (int k = 0; k < 20; ++k) {
            CInstance* p = Make(obj::obj_proj, x, y);
            Var(p, iv::warhead) = 4;
            Scope s("barrage_bench", p, p);
            s.Call(fn::instance_destroy);
        }
    }
    // One step of every explosion; false once none is left.
    bool StepAll() {
        std::vector<int32_t> ids = IdsOf(obj::warhead_main);
        for (int32_t id : ids)
            if (CInstance* e = Instance_FindById(id)) Perform(e, EVENT_STEP, 0);
        return !ids.empty();
    }

    double x = 0, y = 0;
};

void BM_Barrage_20Kind4ImpactsUntilFaded(benchmark::State& state) {
    BarrageBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    int64_t steps = 0;
    for (auto _ : state) {
        match.Impacts();
        while (match.StepAll())
            ++steps;
    }
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    match.Close();
}
BENCHMARK(BM_Barrage_20Kind4ImpactsUntilFaded)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
