// The map grid's access paths: 380 x 380 cell writes and reads (144,400 of each) through the
// direct entries that compiled code calls (DsGrid_SetCell, DsGrid_GetCellRef) and through the
// ds_grid_set / ds_grid_get rows called by index, with the checks on and off; and a
// ds_grid_write / ds_grid_read round trip of the whole grid.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Table.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kSide = 380;

int32_t FreshGrid() {
    DataStructures_Reset();
    return DsGrid_Create(kSide, kSide);
}

int Id(const char* name) {
    int id = -1;
    if (!Function_Find(name, &id)) {
        RegisterDataStructureFunctions();
        Function_Find(name, &id);
    }
    return id;
}

void BM_GridDirectCells(benchmark::State& state) {
    SetDsGridAccessChecks(state.range(0) != 0);
    const int32_t grid = FreshGrid();
    ScriptValue value;
    for (auto _ : state) {
        double sum = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                ScriptValue_MakeReal(&value, x + y);
                DsGrid_SetCell(grid, x, y, &value);
            }
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                sum += DsGrid_GetCellRef(grid, x, y)->real;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide * 2);
    SetDsGridAccessChecks(true);
    DataStructures_Reset();
}
BENCHMARK(BM_GridDirectCells)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GridBuiltinCells(benchmark::State& state) {
    const int set = Id("ds_grid_set"), get = Id("ds_grid_get");
    SetDsGridAccessChecks(state.range(0) != 0);
    const int32_t grid = FreshGrid();
    ScriptValue args[4], result;
    ScriptValue_SetUndefined(&result);
    ScriptValue_MakeReal(&args[0], grid);
    for (auto _ : state) {
        double sum = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                ScriptValue_MakeReal(&args[1], x);
                ScriptValue_MakeReal(&args[2], y);
                ScriptValue_MakeReal(&args[3], x + y);
                Function_CallByIndexArray(nullptr, nullptr, &result, 4, set, args);
            }
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                ScriptValue_MakeReal(&args[1], x);
                ScriptValue_MakeReal(&args[2], y);
                Function_CallByIndexArray(nullptr, nullptr, &result, 3, get, args);
                sum += result.real;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide * 2);
    ScriptValue_Release(&result);
    SetDsGridAccessChecks(true);
    DataStructures_Reset();
}
BENCHMARK(BM_GridBuiltinCells)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GridWriteRead(benchmark::State& state) {
    const int32_t grid = FreshGrid();
    CDS_Grid* cells = DsGrid_Get(grid);
    ScriptValue value;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            ScriptValue_MakeReal(&value, (x * 7 + y) % 5);
            cells->SetCell(x, y, &value);
        }
    CDS_Grid back(1, 1);
    size_t length = 0;
    for (auto _ : state) {
        char* text = cells->WriteToString();
        length = strlen(text);
        back.ReadFromString(text, false);
        MemoryManager::Free(text);
    }
    state.counters["text_bytes"] = static_cast<double>(length);
    DataStructures_Reset();
}
BENCHMARK(BM_GridWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace
