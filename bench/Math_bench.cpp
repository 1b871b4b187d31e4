// The direct entries compiled code calls hundreds of times a step (point_direction_direct,
// lengthdir_x_direct, random_direct, choose_direct), each beside its table twin called through
// Function_CallByIndex; and string_pos, string_copy and string_replace_all on a 1 KB text through
// the table.
#include <benchmark/benchmark.h>

#include <string>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Table.h"

namespace {

int Id(const char* name) {
    int id = -1;
    if (!Function_Find(name, &id)) {
        MathFunctions_Register();
        StringFunctions_Register();
        GeometryFunctions_Register();
        Function_Find(name, &id);
    }
    return id;
}

// Calls row `name` with the values through the table, as compiled code does.
void CallRow(benchmark::State& state, const char* name, ScriptValue* values, int count) {
    const int id = Id(name);
    ScriptValue* argv[8];
    for (int i = 0; i < count; ++i)
        argv[i] = &values[i];
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    for (auto _ : state) {
        Function_CallByIndex(nullptr, nullptr, &result, count, id, argv);
        benchmark::DoNotOptimize(result);
    }
    ScriptValue_Release(&result);
}

void BM_PointDirectionDirect(benchmark::State& state) {
    float x = 1.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(point_direction_direct(x, 2.25f, -7.0f, 3.125f));
    }
}
BENCHMARK(BM_PointDirectionDirect);

void BM_PointDirectionTable(benchmark::State& state) {
    ScriptValue v[4];
    const double numbers[4] = {1.5, 2.25, -7, 3.125};
    for (int i = 0; i < 4; ++i)
        ScriptValue_MakeReal(&v[i], numbers[i]);
    CallRow(state, "point_direction", v, 4);
}
BENCHMARK(BM_PointDirectionTable);

void BM_LengthDirXDirect(benchmark::State& state) {
    float length = 12.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(lengthdir_x_direct(length, 33.0f));
    }
}
BENCHMARK(BM_LengthDirXDirect);

void BM_LengthDirXTable(benchmark::State& state) {
    ScriptValue v[2];
    ScriptValue_MakeReal(&v[0], 12);
    ScriptValue_MakeReal(&v[1], 33);
    CallRow(state, "lengthdir_x", v, 2);
}
BENCHMARK(BM_LengthDirXTable);

void BM_RandomDirect(benchmark::State& state) {
    Random_SetSeed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(random_direct(100.0));
}
BENCHMARK(BM_RandomDirect);

void BM_RandomTable(benchmark::State& state) {
    Random_SetSeed(1);
    ScriptValue v;
    ScriptValue_MakeReal(&v, 100);
    CallRow(state, "random", &v, 1);
}
BENCHMARK(BM_RandomTable);

void BM_ChooseDirect(benchmark::State& state) {
    Random_SetSeed(1);
    ScriptValue v[4];
    ScriptValue_MakeReal(&v[0], 1);
    ScriptValue_MakeString(&v[1], "two");
    ScriptValue_MakeReal(&v[2], 3);
    ScriptValue_MakeString(&v[3], "four");
    ScriptValue* argv[4] = {&v[0], &v[1], &v[2], &v[3]};
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    for (auto _ : state)
        benchmark::DoNotOptimize(choose_direct(&result, 4, argv));
    ScriptValue_Release(&result);
    for (ScriptValue& x : v)
        ScriptValue_Release(&x);
}
BENCHMARK(BM_ChooseDirect);

void BM_ChooseTable(benchmark::State& state) {
    Random_SetSeed(1);
    ScriptValue v[4];
    ScriptValue_MakeReal(&v[0], 1);
    ScriptValue_MakeString(&v[1], "two");
    ScriptValue_MakeReal(&v[2], 3);
    ScriptValue_MakeString(&v[3], "four");
    CallRow(state, "choose", v, 4);
    for (ScriptValue& x : v)
        ScriptValue_Release(&x);
}
BENCHMARK(BM_ChooseTable);

// 1 KB of mixed one- and two-byte characters: "lorem é ipsum " repeated, the sought word at the end.
std::string KilobyteText() {
    std::string text;
    while (text.size() < 1000)
        text += "lorem \xC3\xA9 ipsum ";
    return text + "needle";
}

void StringRow(benchmark::State& state, const char* name, const char* a, const char* b, const char* c,
               double n1, double n2) {
    ScriptValue v[3];
    int count = 0;
    auto text = [&](const char* t) { ScriptValue_MakeString(&v[count++], t); };
    auto real = [&](double d) { ScriptValue_MakeReal(&v[count++], d); };
    if (a) text(a);
    if (b) text(b);
    if (c) text(c);
    if (count < 3 && n1 >= 0) real(n1);
    if (count < 3 && n2 >= 0) real(n2);
    CallRow(state, name, v, count);
    for (int i = 0; i < count; ++i)
        ScriptValue_Release(&v[i]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}

void BM_StringPos(benchmark::State& state) {
    const std::string text = KilobyteText();
    StringRow(state, "string_pos", "needle", text.c_str(), nullptr, -1, -1);
}
BENCHMARK(BM_StringPos);

void BM_StringCopy(benchmark::State& state) {
    const std::string text = KilobyteText();
    StringRow(state, "string_copy", text.c_str(), nullptr, nullptr, 500, 200);
}
BENCHMARK(BM_StringCopy);

void BM_StringReplaceAll(benchmark::State& state) {
    const std::string text = KilobyteText();
    StringRow(state, "string_replace_all", text.c_str(), "ipsum", "dolor", -1, -1);
}
BENCHMARK(BM_StringReplaceAll);

}  // namespace
