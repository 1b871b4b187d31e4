// The computer player: one simulation tick of 7 ai instances (sides 2 to 8), each with 40 units
// of its side in its unit list and squads, and full production tables (the test ruleset's rows, 8
// times over). Each tick runs a production cycle with every slot choosing, a defence response
// and a mission. The match is the tests' match fixture (the game's own data file, head-less
// backends).
//
//   game_bench --benchmark_filter=AiTick
#include <benchmark/benchmark.h>

#include "game/ai/AiFixture.h"

using namespace wq;

namespace {

constexpr int kSides = 7, kUnitsPerSide = 40, kRowCopies = 8;

class BenchAi : public match_test::AiTest {
public:
    void TestBody() override {}
    void Open() {
        SetUp();
        StartAiMatch();
        for (int side = 2; side < 2 + kSides; ++side) {
            CInstance* ai = Make(obj::ai);
            Var(ai, iv::slot) = side;
            Var(ai, iv::funds) = 1e12;
            for (InstanceVar v : {iv::ai_expand, iv::ai_defence, iv::ai_army, iv::ai_harvester, iv::ai_attack,
                                  iv::ai_patrol})
                Var(ai, v) = 1;
            for (InstanceVar v : {iv::num_conyard, iv::num_barracks, iv::num_warfac, iv::num_refinery})
                Var(ai, v) = 1;
            const double bx = 2000 + side * 600, by = 3000;
            Call(fn::ds_list_add, {Var(ai, iv::base_cords_x).Get(), bx});
            Call(fn::ds_list_add, {Var(ai, iv::base_cords_y).Get(), by});
            for (int copy = 0; copy < kRowCopies; ++copy) {
                AddRow(ai, {.id = 2, .refinery = 1, .category = 1, .cost = 1000, .time = 1, .w = 3, .h = 3});
                AddRow(ai, {.id = 3, .barracks = 1, .category = 1, .cost = 500, .time = 1, .w = 3, .h = 3});
                AddRow(ai, {.id = 4, .warfac = 1, .category = 1, .cost = 2000, .time = 1, .w = 4, .h = 4});
                AddRow(ai, {.id = 8, .canAttack = 1, .category = 2, .cost = 600, .time = 1});
                AddRow(ai, {.id = 6, .canAttack = 1, .category = 3, .cost = 100, .time = 1});
                AddRow(ai, {.id = 5, .category = 4, .harvester = 1, .cost = 1400, .time = 1});
                AddRow(ai, {.id = 7, .canAttack = 1, .category = 4, .cost = 800, .time = 1});
            }
            for (int n = 0; n < kUnitsPerSide; ++n) {
                CInstance* u = NewUnit({.x = bx + (n % 8) * 64 + 16, .y = by + 600 + (n / 8) * 64 + 16,
                                        .side = static_cast<double>(side)});
                Call(fn::ds_list_add, {Var(ai, iv::my_list).Get(), u->id});
                Var(ai, iv::squad_ids).Set(n % 33, n / 33, u->id);
            }
            ais.push_back(ai);
        }
    }
    // Every clock of every instance due in the next tick.
    void Arm() {
        for (CInstance* ai : ais) {
            Var(ai, iv::tick_time) = 1;
            Var(ai, iv::shuffle_timer) = 1;
            Var(ai, iv::task_send_timer) = 1;
            for (int k = 0; k < 4; ++k)
                Var(ai, iv::produce_id).Set(k, 0);
        }
    }
    void Close() { TearDown(); }

    std::vector<CInstance*> ais;
};

void BM_AiTick(benchmark::State& state) {
    BenchAi match;
    match.Open();
    for (auto _ : state) {
        state.PauseTiming();
        match.Arm();
        state.ResumeTiming();
        Global(gv::tickrate2) = Global(gv::tickrate2).Real() + 1;
        for (CInstance* ai : match.ais)
            PerformInstanceEvent(ai, ai, EVENT_STEP, 0);
    }
    match.Close();
}
BENCHMARK(BM_AiTick)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
