// Costs of the operations every compiled expression goes through.
#include <benchmark/benchmark.h>

#include "Files/Code/Code_Operators.h"
#include "Files/Code/Code_Value.h"

namespace {
void BM_CopyReal(benchmark::State& state) {
    ScriptValue a, b;
    ScriptValue_MakeReal(&a, 1.5);
    ScriptValue_SetUndefined(&b);
    for (auto _ : state) {
        ScriptValue_Assign(&b, &a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_CopyReal);

void BM_CopyString(benchmark::State& state) {
    ScriptValue a, b;
    ScriptValue_MakeString(&a, "a shared text");
    ScriptValue_SetUndefined(&b);
    for (auto _ : state) {
        ScriptValue_Assign(&b, &a);
        benchmark::DoNotOptimize(b);
    }
    ScriptValue_Release(&a);
    ScriptValue_Release(&b);
}
BENCHMARK(BM_CopyString);

void BM_AddReal(benchmark::State& state) {
    ScriptValue a, b;
    ScriptValue_MakeReal(&a, 1.5);
    ScriptValue_MakeReal(&b, 2.25);
    for (auto _ : state) {
        ScriptValue r;
        ScriptValue_Add(&r, &a, &b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AddReal);

void BM_CompareMixed(benchmark::State& state) {
    ScriptValue a, b;
    ScriptValue_MakeInt32(&a, 7);
    ScriptValue_MakeReal(&b, 7.000001);
    for (auto _ : state) benchmark::DoNotOptimize(ScriptValue_Compare(&a, &b, 1e-5));
}
BENCHMARK(BM_CompareMixed);

void BM_TextFormReal(benchmark::State& state) {
    ScriptValue a;
    ScriptValue_MakeReal(&a, state.range(0) ? 1234.5 : 1234.0);
    for (auto _ : state) benchmark::DoNotOptimize(ScriptValue_TextForm(&a));
}
BENCHMARK(BM_TextFormReal)->Arg(0)->Arg(1);

void BM_ArrayWriteRead(benchmark::State& state) {
    ScriptValue arr, v, out;
    ScriptValue_SetUndefined(&arr);
    ScriptValue_MakeReal(&v, 3.0);
    ScriptValue_SetUndefined(&out);
    int32_t i = 0;
    for (auto _ : state) {
        ScriptValue_SetIndexed(&arr, &v, i & 1023);
        ScriptValue_GetIndexed(&out, &arr, (i * 7) & 1023);
        ++i;
    }
    ScriptValue_Release(&arr);
}
BENCHMARK(BM_ArrayWriteRead);
}  // namespace
