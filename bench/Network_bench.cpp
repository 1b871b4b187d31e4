// Framed 12-byte messages over loopback, both ends in this process: the client sends a batch and
// the poll reads them on the server's side, each becoming a Networking event (Other 68) of one
// instance. Items are messages delivered.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

int64_t g_events = 0;

// The connect lines of the trace console stay out of the figures.
struct QuietConsole : tagIConsole {
    void Output(const char*, ...) override {}
};

void NetworkingEvent(CInstance*, CInstance*, ScriptValue*, int, ScriptValue**) {
    ++g_events;
}

const CompiledCodeEntry kCode[] = {{"wql_Object_bench_Other_68", NetworkingEvent}};

void BM_NetworkFramedMessages(benchmark::State& state) {
    const int64_t batch = state.range(0);
    Runtime_ResetAll();
    CompiledGameInfo info;
    info.codeTable = kCode;
    info.codeCount = 1;
    GameData_SetCompiledGame(&info);
    const int32_t object = Object_Add();
    auto* event = new CEvent();
    event->name = "";
    event->code = new CCode(0, 0);
    Object_Data(object)->SetEvent(EVENT_OTHER, 68, event);
    BuildObjectEventLists();
    auto* room = new CLiveRoom();
    room->CopyFrom(Room_Get(Room_Add()), false);
    Run_SetCurrentRoom(room);
    room->CreateInstance(0, 0, object);

    QuietConsole quiet;
    TraceConsole = &quiet;
    Network_SetListenAddress("127.0.0.1");
    int32_t server = -1, client = -1;
    if (Network_CreateServer(NETWORK_TCP, 0, 8, false, &server) != NetworkCreate::Ok ||
        Network_CreateSocket(NETWORK_TCP, -1, &client) != NetworkCreate::Ok ||
        Network_Connect(client, "127.0.0.1", Network_ServerPort(server), false) != 0) {
        state.SkipWithError("no loopback connection");
        Runtime_ResetAll();
        return;
    }
    const uint8_t message[12] = {0x02, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0, 0, 0};
    g_events = 0;
    int64_t expected = g_events;
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i)
            Network_Send(client, message, sizeof message, true);
        expected += batch;
        for (int64_t polls = 0; g_events < expected; ++polls) {
            if (polls > 10000000) {
                state.SkipWithError("messages lost");
                break;
            }
            Networking_Poll();
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    Runtime_ResetAll();
}
BENCHMARK(BM_NetworkFramedMessages)->Arg(1)->Arg(64)->Arg(1024);

}  // namespace
