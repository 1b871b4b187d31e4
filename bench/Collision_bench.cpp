// The collision pass over 2,000 moving instances of one object that collides with itself: list mode
// tests every pair each step, tree mode searches the R-tree only for the instances that moved.
// Tree mode should win by a wide margin.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

int64_t g_events = 0;

void CollisionEvent(CInstance*, CInstance*, ScriptValue*, int, ScriptValue**) {
    ++g_events;
}

const CompiledCodeEntry kCode[] = {{"wql_Object_bench_Collision_0", CollisionEvent}};

void BM_CollisionPass(benchmark::State& state) {
    const bool tree = state.range(0) != 0;
    const int32_t count = 2000;
    Option_CollisionTree = tree;
    CompiledGameInfo info;
    info.codeTable = kCode;
    info.codeCount = 1;
    GameData_SetCompiledGame(&info);

    std::vector<uint32_t> pixels(8 * 8, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 8, 8, 1, false, false, false, 0, 0, true);

    const int32_t object = Object_Add();
    auto* event = new CEvent();
    event->name = "";
    event->code = new CCode(0, 0);
    Object_Data(object)->SetEvent(EVENT_COLLISION, object, event);
    Object_Data(object)->spriteIndex = sprite;
    BuildObjectEventLists();
    const int32_t definition = Room_Add();
    auto* room = new CLiveRoom();
    room->CopyFrom(Room_Get(definition), false);
    Run_SetCurrentRoom(room);
    // Scattered over 2,000 x 2,000 pixels by a fixed generator: a few of them overlap.
    std::vector<CInstance*> instances;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 2000);
    };
    for (int32_t i = 0; i < count; ++i) {
        float x = next(), y = next();
        instances.push_back(room->CreateInstance(x, y, object));
    }

    int64_t steps = 0;
    g_events = 0;
    for (auto _ : state) {
        // Every instance moves a pixel, back and forth.
        const float d = (steps & 1) ? -1.0f : 1.0f;
        for (CInstance* i : instances) {
            i->xprevious = i->x;
            i->yprevious = i->y;
            i->SetPosition(i->x + d, i->y);
        }
        HandleCollision();
        ++steps;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["events/step"] = static_cast<double>(g_events) / static_cast<double>(steps);

    RoomRun_Reset();
    InstanceIdMap.Free();
    CollisionTree_Delete();
    Event_FreeLists();
    Object_FreeInstanceLists();
    Object_FreeAll();
    Room_Free();
    Code_FreeAll();
    Sprite_Free();
    Texture_FreeAll();
    GameData_SetCompiledGame(nullptr);
    Option_CollisionTree = false;
}
BENCHMARK(BM_CollisionPass)->ArgName("tree")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
