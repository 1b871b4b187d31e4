// Typed buffer access as the game's network code does it: a million writes through the direct
// entry Buffer_WriteValue (what compiled code calls) or the buffer_write row, and a million reads
// through the buffer_read row, for u8, u32, f64 and a six-letter string, in fixed and grow buffers
// of alignment 1 and 4. A grow buffer starts at 16 bytes each round, so its doublings are counted.
#include <benchmark/benchmark.h>

#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Table.h"

namespace {

constexpr int kValues = 1000000;

int RowId(const char* name) {
    int id = -1;
    if (!Function_Find(name, &id)) {
        BufferFunctions_Register();
        Function_Find(name, &id);
    }
    return id;
}

const char* TypeName(int64_t type) {
    switch (type) {
        case buffer_u8: return "u8";
        case buffer_u32: return "u32";
        case buffer_f64: return "f64";
        default: return "string";
    }
}

void MakeValue(ScriptValue* value, int32_t type) {
    if (type == buffer_string)
        ScriptValue_MakeString(value, "player");
    else
        ScriptValue_MakeReal(value, type == buffer_f64 ? 0.25 : 200);
}

// Room for every value at its aligned place.
int32_t FixedSize(int32_t type, int32_t alignment) {
    const int32_t bytes = type == buffer_string ? 7 : BufferDataType_Size(type);
    return (bytes + alignment - 1) / alignment * alignment * kValues;
}

// Args: path (0 Buffer_WriteValue, 1 the buffer_write row), data type, buffer type, alignment.
void BM_BufferWrite(benchmark::State& state) {
    const bool viaRow = state.range(0) == 1;
    const auto type = static_cast<int32_t>(state.range(1));
    const auto bufferType = static_cast<int32_t>(state.range(2));
    const auto alignment = static_cast<int32_t>(state.range(3));
    state.SetLabel(std::string(viaRow ? "row " : "direct ") + TypeName(type) +
                   (bufferType == buffer_fixed ? " fixed" : " grow") + " align " + std::to_string(alignment));
    const int id = RowId("buffer_write");
    ScriptValue value, index, typeArg, result;
    MakeValue(&value, type);
    ScriptValue_MakeReal(&typeArg, type);
    ScriptValue_SetUndefined(&result);
    ScriptValue* argv[] = {&index, &typeArg, &value};
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t buffer =
            Buffer_Create(bufferType == buffer_fixed ? FixedSize(type, alignment) : 16, bufferType, alignment);
        ScriptValue_MakeReal(&index, buffer);
        state.ResumeTiming();
        if (viaRow) {
            for (int i = 0; i < kValues; ++i)
                Function_CallByIndex(nullptr, nullptr, &result, 3, id, argv);
        } else {
            for (int i = 0; i < kValues; ++i)
                benchmark::DoNotOptimize(Buffer_WriteValue(buffer, type, &value));
        }
        state.PauseTiming();
        if (Buffer_Get(buffer)->position < kValues) state.SkipWithError("a write failed");
        Buffer_Delete(buffer);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    ScriptValue_Release(&value);
    ScriptValue_Release(&result);
}

// Args: data type, buffer type, alignment. The buffer holds a million values written beforehand.
void BM_BufferRead(benchmark::State& state) {
    const auto type = static_cast<int32_t>(state.range(0));
    const auto bufferType = static_cast<int32_t>(state.range(1));
    const auto alignment = static_cast<int32_t>(state.range(2));
    state.SetLabel(std::string("row ") + TypeName(type) + (bufferType == buffer_fixed ? " fixed" : " grow") +
                   " align " + std::to_string(alignment));
    const int id = RowId("buffer_read");
    ScriptValue value, index, typeArg, result;
    MakeValue(&value, type);
    const int32_t buffer =
        Buffer_Create(bufferType == buffer_fixed ? FixedSize(type, alignment) : 16, bufferType, alignment);
    for (int i = 0; i < kValues; ++i)
        Buffer_WriteValue(buffer, type, &value);
    ScriptValue_MakeReal(&index, buffer);
    ScriptValue_MakeReal(&typeArg, type);
    ScriptValue_SetUndefined(&result);
    ScriptValue* argv[] = {&index, &typeArg};
    IBuffer* b = Buffer_Get(buffer);
    for (auto _ : state) {
        b->Seek(0, 0);
        for (int i = 0; i < kValues; ++i)
            Function_CallByIndex(nullptr, nullptr, &result, 2, id, argv);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    Buffer_Delete(buffer);
    ScriptValue_Release(&value);
    ScriptValue_Release(&result);
}

const std::vector<int64_t> kTypes = {buffer_u8, buffer_u32, buffer_f64, buffer_string};
const std::vector<int64_t> kBufferTypes = {buffer_fixed, buffer_grow};
const std::vector<int64_t> kAlignments = {1, 4};

BENCHMARK(BM_BufferWrite)->ArgsProduct({{0, 1}, kTypes, kBufferTypes, kAlignments})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferRead)->ArgsProduct({kTypes, kBufferTypes, kAlignments})->Unit(benchmark::kMillisecond);

}  // namespace
