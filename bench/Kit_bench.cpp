// The kit's built-in call against calling Function_CallByIndex by hand, as the compiled code of
// the documents does: the same built-in, the same arguments, the result released each time. Self
// is an unknown pointer in both, as an entry's parameter is.
#include <benchmark/benchmark.h>

#include "Files/Function/Function_Table.h"
#include "kit/Kit.h"

namespace {
void Sum(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double sum = 0;
    for (int i = 0; i < argc; ++i)
        if (args[i].Is(ValueKind::Real)) sum += args[i].real;
    ScriptValue_MakeReal(result, sum);
}

CompiledBuiltinName g_names[] = {{"bench_sum", -1}, {nullptr, -1}};
const wq::Builtin kSum{&g_names[0]};

void Register() {
    if (g_names[0].index >= 0) return;
    Function_Add("bench_sum", Sum, -1, 0);
    Function_ResolveCompiledNames(g_names);
}

// Three values that the statement already holds (two numbers and a text).
void BM_CallByHand(benchmark::State& state) {
    Register();
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    ScriptValue x, y, text, result;
    ScriptValue_MakeReal(&x, 12);
    ScriptValue_MakeReal(&y, 40);
    ScriptValue_MakeString(&text, "Funds");
    ScriptValue_SetUndefined(&result);
    for (auto _ : state) {
        ScriptValue* argv[] = {&x, &y, &text};
        Function_CallByIndex(self, self, &result, 3, g_names[0].index, argv);
        benchmark::DoNotOptimize(result.real);
        if (result.NeedsRelease()) ScriptValue_Free(&result);
        ScriptValue_SetUndefined(&result);
    }
    ScriptValue_Release(&text);
}
BENCHMARK(BM_CallByHand);

void BM_CallThroughKit(benchmark::State& state) {
    Register();
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    wq::Scope s("wql_Object_bench_Draw_0", self, self);
    wq::Value x = 12, y = 40, text = "Funds";
    for (auto _ : state) {
        wq::Value result = s.Call(kSum, {x, y, text});
        benchmark::DoNotOptimize(result.Raw()->real);
    }
}
BENCHMARK(BM_CallThroughKit);

// Numbers written in the call: by hand they are made into values first.
void BM_CallWithNumbersByHand(benchmark::State& state) {
    Register();
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    for (auto _ : state) {
        ScriptValue a, b;
        ScriptValue_MakeReal(&a, 12);
        ScriptValue_MakeReal(&b, 40);
        ScriptValue* argv[] = {&a, &b};
        Function_CallByIndex(self, self, &result, 2, g_names[0].index, argv);
        benchmark::DoNotOptimize(result.real);
        if (result.NeedsRelease()) ScriptValue_Free(&result);
        ScriptValue_SetUndefined(&result);
    }
}
BENCHMARK(BM_CallWithNumbersByHand);

void BM_CallWithNumbersThroughKit(benchmark::State& state) {
    Register();
    CInstance* self = nullptr;
    benchmark::DoNotOptimize(self);
    wq::Scope s("wql_Object_bench_Draw_0", self, self);
    for (auto _ : state) {
        wq::Value result = s.Call(kSum, {12, 40});
        benchmark::DoNotOptimize(result.Raw()->real);
    }
}
BENCHMARK(BM_CallWithNumbersThroughKit);
}  // namespace
