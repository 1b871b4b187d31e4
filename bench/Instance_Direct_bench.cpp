// The direct entries compiled code calls most: instance_exists_direct and instance_number_direct on
// an object with 1,000 and 10,000 instances, and instance_create_direct plus instance_destroy_direct
// of 1,000 instances (with the removal between phases that frees them).
//
// Expected: exists answers at the first live instance, so it does not grow with the count (an id
// is one map look-up); number walks every instance, so it grows linearly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Files/Function/Function_Direct.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

// A room holding `count` instances of a fresh object (and one instance of a second object, so
// that "all" and the object differ). Answers the object.
int32_t World(int32_t count, std::vector<CInstance*>* made) {
    Runtime_ResetAll();
    const int32_t object = Object_Add();
    const int32_t bystander = Object_Add();
    BuildObjectEventLists();
    auto* room = new CLiveRoom();
    room->CopyFrom(Room_Get(Room_Add()), false);
    Run_SetCurrentRoom(room);
    room->CreateInstance(0, 0, bystander);
    for (int32_t i = 0; i < count; ++i) {
        CInstance* instance = room->CreateInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), object);
        if (made) made->push_back(instance);
    }
    return object;
}

void BM_InstanceExistsDirect(benchmark::State& state) {
    std::vector<CInstance*> made;
    const int32_t object = World(static_cast<int32_t>(state.range(0)), &made);
    const int32_t lastId = made.back()->id;
    int64_t found = 0;
    for (auto _ : state) {
        found += instance_exists_direct(nullptr, nullptr, object);
        found += instance_exists_direct(nullptr, nullptr, lastId);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    Runtime_ResetAll();
}
BENCHMARK(BM_InstanceExistsDirect)->ArgName("instances")->Arg(1000)->Arg(10000);

void BM_InstanceNumberDirect(benchmark::State& state) {
    const int32_t object = World(static_cast<int32_t>(state.range(0)), nullptr);
    int64_t total = 0;
    for (auto _ : state) {
        total += instance_number_direct(nullptr, nullptr, object);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
    if (total != static_cast<int64_t>(state.iterations()) * state.range(0)) state.SkipWithError("miscounted");
    Runtime_ResetAll();
}
BENCHMARK(BM_InstanceNumberDirect)->ArgName("instances")->Arg(1000)->Arg(10000);

void BM_InstanceCreateDestroyDirect(benchmark::State& state) {
    const int32_t object = World(0, nullptr);
    constexpr int32_t kCount = 1000;
    std::vector<int32_t> ids(kCount);
    for (auto _ : state) {
        for (int32_t i = 0; i < kCount; ++i)
            ids[i] = instance_create_direct(static_cast<float>(i), 0.0f, object);
        for (int32_t id : ids)
            instance_destroy_direct(Instance_FindById(id));
        CurrentRoom->RemoveMarkedInstances();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    if (CurrentRoom->activeList.count != 1) state.SkipWithError("instances left behind");
    Runtime_ResetAll();
}
BENCHMARK(BM_InstanceCreateDestroyDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
