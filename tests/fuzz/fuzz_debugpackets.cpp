// What a remote debugger sends once linked: one packet read by the link and answered, over a small
// runtime with a list, a grid, a map, a stack and a buffer to read and edit. A packet the link
// refuses must have changed nothing.
//
// Input: a flags byte (bit 0: the game is paused), then the packet's command word and the rest of
// its bytes (the header's magic, tag and length are put in front). The same bytes also go to the
// link whole, as a packet of their own, for the header checks.
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "fuzz/FuzzTarget.h"

namespace {

int32_t g_list = -1, g_grid = -1, g_map = -1;

ScriptValue Real(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}

void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    g_list = DsList_NewIndex();
    auto* list = new CDS_List();
    DsListTable.slots[g_list] = list;
    g_grid = DsGrid_Create(3, 2);
    g_map = DsMap_NewIndex();
    auto* map = new CDS_Map();
    DsMapTable.slots[g_map] = map;
    auto* stack = new CDS_Stack();
    const int32_t stackIndex = DsIndexTable_NewIndex(&DsStackTable);
    DsStackTable.slots[stackIndex] = stack;
    for (int i = 0; i < 3; ++i) {
        ScriptValue v = Real(i);
        list->Add(&v);
        stack->Push(&v);
        ScriptValue key = Real(i + 10);
        map->Add(&key, &v);
    }
    const int32_t buffer = Buffer_Create(1500, buffer_fixed, 1);
    for (int32_t i = 0; i < 1500; ++i)
        Buffer_Get(buffer)->Data()[i] = static_cast<uint8_t>(i);
}

// Everything a request may change, as one record.
struct State {
    double list[3];
    double grid[6];
    double map[3];
    int32_t breakpoints;
    bool paused;
    int32_t pendingRoom;
    bool operator!=(const State& o) const { return memcmp(this, &o, sizeof *this) != 0; }
};

State Take() {
    State s{};
    CDS_List* list = DsList_Get(g_list);
    for (int32_t i = 0; i < 3; ++i)
        s.list[i] = list->GetItem(i)->Is(ValueKind::Real) ? list->GetItem(i)->real : -1;
    CDS_Grid* grid = DsGrid_Get(g_grid);
    for (int32_t i = 0; i < 6; ++i) {
        const ScriptValue* c = grid->Cell(i % 3, i / 3);
        s.grid[i] = c->Is(ValueKind::Real) ? c->real : -1;
    }
    for (int32_t i = 0; i < 3; ++i) {
        ScriptValue key = Real(i + 10);
        const CDS_MapEntry* e = DsMap_Get(g_map)->Find(&key);
        s.map[i] = e && e->value.Is(ValueKind::Real) ? e->value.real : -1;
    }
    s.breakpoints = VM_BreakpointCount();
    s.paused = DebuggerPaused;
    s.pendingRoom = PendingRoom;
    return s;
}

void Run(const uint8_t* packet, size_t size) {
    const State before = Take();
    if (!Debug_ProcessPacket(packet, size) && Take() != before) __builtin_trap();
}

}  // namespace

FUZZ_TARGET(debugpackets) {
    if (size < 5 || size > (1u << 20)) return 0;
    ResetForInput();
    DebuggerPaused = (data[0] & 1) != 0;
    std::vector<uint8_t> packet(12);
    net::PutU32(packet.data(), net::kDebuggerMagic);
    net::PutU32(packet.data() + 4, net::kDebuggerTag);
    net::PutU32(packet.data() + 8, static_cast<uint32_t>(12 + size - 1));
    packet.insert(packet.end(), data + 1, data + size);
    Run(packet.data(), packet.size());
    Run(data + 1, size - 1);
    ResetForInput();
    return 0;
}
