// One game step of a room full of instances that each have a Step event: the cost per instance
// should stay the same whether the room holds 1,000 or 10,000 of them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Runner/Runner_Load.h"

namespace {

int64_t g_steps = 0;

void StepEvent(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    ++g_steps;
    self->x += 1.0f;
}

const CompiledCodeEntry kCode[] = {{"wql_Object_bench_Step_0", StepEvent}};

// A room of `count` instances of one object whose Step event moves it; the world it lives in.
struct StepWorld {
    CompiledGameInfo info;
    explicit StepWorld(int64_t count) {
        info.codeTable = kCode;
        info.codeCount = 1;
        GameData_SetCompiledGame(&info);
        const int32_t object = Object_Add();
        auto* step = new CEvent();
        step->name = "";
        step->code = new CCode(0, 0);
        Object_Data(object)->SetEvent(EVENT_STEP, 0, step);
        BuildObjectEventLists();
        const int32_t definition = Room_Add();
        auto* room = new CLiveRoom();
        room->CopyFrom(Room_Get(definition), false);
        Run_SetCurrentRoom(room);
        for (int64_t i = 0; i < count; ++i)
            room->CreateInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), object);
    }
    ~StepWorld() {
        RoomRun_Reset();
        InstanceIdMap.Free();
        Event_FreeLists();
        Object_FreeInstanceLists();
        Object_FreeAll();
        Room_Free();
        Code_FreeAll();
        GameData_SetCompiledGame(nullptr);
        Run_ResetState();
    }
};

void BM_StepWithStepEvents(benchmark::State& state) {
    const int64_t count = state.range(0);
    StepWorld world(count);
    g_steps = 0;
    for (auto _ : state)
        Run_DoAStep();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["steps per instance"] =
        static_cast<double>(g_steps) / static_cast<double>(state.iterations() * count);
}
BENCHMARK(BM_StepWithStepEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A head-less run of 600 steps through the main loop's tick (frame start and end, the step, the
// room switch check and the step limit), as `-headless -maxsteps 600` runs them.
void BM_600HeadlessTicks(benchmark::State& state) {
    const int64_t count = state.range(0);
    StepWorld world(count);
    HeadlessMode = true;
    for (auto _ : state) {
        Run_ResetState();  // the loop's step count starts again
        MaxSteps = 600;
        Running = true;
        int64_t ticks = 0;
        while (Running) {
            Run_Tick();
            ++ticks;
        }
        if (ticks != 600) state.SkipWithError("the step limit did not end the run");
    }
    state.SetItemsProcessed(state.iterations() * 600 * count);
    HeadlessMode = false;
    MaxSteps = 0;
}
BENCHMARK(BM_600HeadlessTicks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
