// The unit step: one game step of 1,600 units (8 sides x 200) on a full-size map (380 x 380
// cells), every unit on a leg of its path, hostile units of other sides in range and weapons that
// fire. The match is the tests' match fixture (the game's own data file, head-less backends).
// The counter per_unit is the time of one unit's step event.
//
//   game_bench --benchmark_filter=UnitStep --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace {

constexpr int kSides = 8, kPerSide = 200, kUnits = kSides * kPerSide;

// The fixture outside a test run.
class BenchMatch : public match_test::MatchTest {
public:
    void TestBody() override {}
    void Open() {
        SetUp();
        StartUnitMatch();
    }
    void Close() { TearDown(); }

    // 40 x 40 units, two cells apart, sides mixed so that every unit has hostiles in range.
    // `scanTogether`: every unit scans in the measured step (units made in the same step);
    // otherwise a sixteenth of them do, as units made at different times.
    void Populate(bool scanTogether) {
        for (int i = 0; i < kUnits; ++i) {
            const int column = i % 40, row = i / 40;
            const double x = 4000 + column * 64 + 16, y = 4000 + row * 64 + 16;
            CInstance* u = NewUnit({.x = x, .y = y, .side = static_cast<double>(1 + (column + row) % kSides)});
            const std::pair<InstanceVar, double> fields[] = {
                {iv::u_id, i + 1.0},      {iv::c_w, 1},          {iv::c_h, 1},
                {iv::tar_x, 0},           {iv::tar_y, 0},        {iv::hp, 100},
                {iv::hpmax, 100},         {iv::preset, 1},       {iv::vehicle, 1},
                {iv::rot, 10},            {iv::speed_normal, 2}, {iv::speed_1, 2},
                {iv::mygrid, Of(obj::grid_handle, iv::grid).Real()},
                {iv::path_max, 8},        {iv::path_point_i, 1}, {iv::compute, 1},
                {iv::dir_x, x + 320},     {iv::dir_y, y},        {iv::exec_x, x + 640},
                {iv::exec_y, y},          {iv::re_pass, 0},      {iv::iammoving, 1},
                {iv::movedir, 0},         {iv::check_enter, 1},  {iv::range, 200},
                {iv::candefend, 1},       {iv::ag, 1},           {iv::canattack, 1},
                {iv::canattackmove, 1},   {iv::weapon_1_id, 1},  {iv::burst, 2},
                {iv::burstrof, 5},        {iv::rof, 60},         {iv::hasturret, 1},
                {iv::turretrot, 10},      {iv::target, -4},
                {iv::scan_tick, scanTogether ? 1.0 : 2.0 + 2 * (i % 16)},
            };
            for (const auto& [var, value] : fields)
                Var(u, var) = value;
            units.push_back(u);
        }
    }

    std::vector<CInstance*> units;
};

void BM_UnitStep(benchmark::State& state) {
    BenchMatch match;
    match.Open();
    match.Populate(state.range(0) == 1);
    for (auto _ : state)
        for (CInstance* u : match.units)
            PerformInstanceEvent(u, u, EVENT_STEP, 0);
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(kUnits), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    match.Close();
}
// 16 steps: one full scan period, so a sixteenth of the units scan per step on average.
BENCHMARK(BM_UnitStep)->Arg(0)->Iterations(16)->Unit(benchmark::kMillisecond);
// The step in which every unit scans.
BENCHMARK(BM_UnitStep)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
