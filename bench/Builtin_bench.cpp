// The built-in call path of a plain forwarder: the routine written by hand (getters, call,
// result) against the same forwarder bound with Bind<F>, both called through
// Function_CallByIndex as compiled code calls them. Two shapes: ds_set_precision (one real in,
// nothing out; the hand-written routine is the one it replaced) and a three-argument function
// answering a real.
#include <benchmark/benchmark.h>

#include "Files/DataStructures/DS_Common.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"

namespace {

// Kept out of line, as a forwarder's target lives in another file.
__attribute__((noinline)) double Blend(double from, double to, int32_t percent) {
    return from + (to - from) * percent / 100.0;
}

BUILTIN(F_HandSetPrecision) {
    DsPrecision_Set(QZGR(args, 0));
}

BUILTIN(F_HandBlend) {
    if (argc < 3) return;
    Result_SetReal(result, Blend(QZGR(args, 0), QZGR(args, 1), QZGI32(args, 2)));
}

const BuiltinRow kRows[] = {
    {"bench_precision_hand", F_HandSetPrecision, 1, 1},
    {"bench_precision_bound", Bind<DsPrecision_Set>, 1, 1},
    {"bench_blend_hand", F_HandBlend, 3, 1},
    {"bench_blend_bound", Bind<Blend>, 3, 1},
};

int Id(const char* name) {
    int id = -1;
    if (!Function_Find(name, &id)) {
        Builtin_AddRows(kRows);
        Function_Find(name, &id);
    }
    return id;
}

void CallOneReal(benchmark::State& state, const char* name) {
    const int id = Id(name);
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    ScriptValue precision, result;
    ScriptValue_MakeReal(&precision, DsPrecisionDefault);
    ScriptValue_SetUndefined(&result);
    for (auto _ : state) {
        ScriptValue* argv[] = {&precision};
        Function_CallByIndex(self, self, &result, 1, id, argv);
        benchmark::DoNotOptimize(DsPrecision);
    }
}

void CallThreeAnswerReal(benchmark::State& state, const char* name) {
    const int id = Id(name);
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    ScriptValue from, to, percent, result;
    ScriptValue_MakeReal(&from, 10);
    ScriptValue_MakeReal(&to, 30);
    ScriptValue_MakeReal(&percent, 25);
    ScriptValue_SetUndefined(&result);
    for (auto _ : state) {
        ScriptValue* argv[] = {&from, &to, &percent};
        Function_CallByIndex(self, self, &result, 3, id, argv);
        benchmark::DoNotOptimize(result.real);
    }
}

void BM_ForwarderOneRealByHand(benchmark::State& state) {
    CallOneReal(state, "bench_precision_hand");
}
void BM_ForwarderOneRealBound(benchmark::State& state) {
    CallOneReal(state, "bench_precision_bound");
}
void BM_ForwarderThreeArgsByHand(benchmark::State& state) {
    CallThreeAnswerReal(state, "bench_blend_hand");
}
void BM_ForwarderThreeArgsBound(benchmark::State& state) {
    CallThreeAnswerReal(state, "bench_blend_bound");
}
BENCHMARK(BM_ForwarderOneRealByHand);
BENCHMARK(BM_ForwarderOneRealBound);
BENCHMARK(BM_ForwarderThreeArgsByHand);
BENCHMARK(BM_ForwarderThreeArgsBound);

}  // namespace
