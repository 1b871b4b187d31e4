#include "Files/Room/Room_Table.h"

#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/View/View.h"
#include "Platform/NamedTable.h"
#include "Platform/cARRAY.h"

int32_t Room_LastInstanceId = 0;
int32_t Room_LastTileId = 0;

namespace {
NamedTable<CRoom> g_rooms("room");
cARRAY_STRUCTURE<int32_t> g_order;
}  // namespace

void Room_Free() {
    g_rooms.Free();
    g_order.Free();
}

void Room_Init() {
    Room_Free();
    View_ResetDrawing();
}

bool RoomOrder_Load(GameDataView& file, uint32_t offset, uint32_t length, int32_t formatVersion) {
    uint32_t at;
    if (formatVersion < 8)
        at = 36;
    else if (formatVersion < 10)
        at = 100;
    else if (formatVersion == 10)
        at = 104;
    else if (formatVersion == 11)
        at = 112;
    else if (formatVersion == 12)
        at = 120;
    else if (formatVersion == 13)
        at = 124;
    else
        at = 128;
    if (length < at + 4) return file.Fail("the header record is cut short before its room order");
    uint32_t count = GameData_LoadU32(file.Data() + offset + at);
    if (static_cast<uint64_t>(count) * 4 > length - at - 4)
        return file.Fail("the room order claims %u rooms, more than the header holds", count);
    g_order.Free();
    g_order.SetLength(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        g_order[static_cast<int32_t>(i)] = GameData_LoadI32(file.Data() + offset + at + 4 + 4ull * i);
    return true;
}

void Room_SetLastInstanceId(int32_t id) {
    Room_LastInstanceId = id;
}
void Room_SetLastTileId(int32_t id) {
    Room_LastTileId = id;
}

bool ROOM_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 4, "room", &count, &entries))
        return false;
    g_rooms.Reset(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        CRoom* room = new CRoom();
        ok = room->LoadFromChunk(file, entries[i]);
        g_rooms.Place(i, room, ok ? room->name : nullptr);
    }
    delete[] entries;
    return ok;
}

bool Room_Prepare() {
    return true;
}

bool Room_CheckOrder(GameDataView& file) {
    for (int32_t i = 0; i < g_order.GetLength(); ++i)
        if (!Room_Exists(g_order[i]))
            return file.Fail("the room order names room %d, which the game does not have", g_order[i]);
    return true;
}

bool Room_CheckInstanceObjects(GameDataView& file) {
    for (int32_t r = 0; r < g_rooms.Count(); ++r) {
        if (!g_rooms.Get(r)) continue;
        for (const RoomInstanceDef& d : g_rooms.Get(r)->instanceDefs)
            if (d.objectIndex >= 0 && !Object_Exists(d.objectIndex))
                return file.Fail("room %s places an instance of object %d, which the game does not have",
                                 Room_GetName(r), d.objectIndex);
    }
    return true;
}

int32_t Room_GetCount() {
    return g_rooms.Count();
}
CRoom* Room_Get(int32_t index) {
    return g_rooms.Get(index);
}
bool Room_Exists(int32_t index) {
    return g_rooms.Exists(index);
}

const char* Room_GetName(int32_t index) {
    return g_rooms.Name(index);
}

int32_t Room_Find(const char* name) {
    return g_rooms.Find(name);
}

int32_t Room_OrderCount() {
    return g_order.GetLength();
}
int32_t Room_OrderAt(int32_t position) {
    return (position >= 0 && position < g_order.GetLength()) ? g_order[position] : -1;
}
int32_t Room_First() {
    return Room_OrderAt(0);
}
int32_t Room_Last() {
    return Room_OrderAt(g_order.GetLength() - 1);
}

int32_t Room_Previous(int32_t room) {
    int32_t count = g_order.GetLength();
    if (count < 2) return -1;
    for (int32_t p = 1; p < count; ++p)
        if (g_order[p] == room) return g_order[p - 1];
    return g_order[count - 2];
}

int32_t Room_Next(int32_t room) {
    int32_t count = g_order.GetLength();
    if (count < 2) return -1;
    for (int32_t p = count - 2; p >= 0; --p)
        if (g_order[p] == room) return g_order[p + 1];
    return g_order[1];
}

int32_t Room_Add() {
    CRoom* room = new CRoom();
    room->CreateEmptyDefinition();
    return g_rooms.Add(room);
}

int32_t Room_Duplicate(int32_t index) {
    CRoom* source = Room_Get(index);
    if (!source) return -1;
    CRoom* room = new CRoom();
    room->ownsDefinition = true;
    room->CopyDefinitionFrom(*source);
    return g_rooms.Add(room);
}

bool Room_Assign(int32_t destination, int32_t source) {
    CRoom* from = Room_Get(source);
    if (!Room_Exists(destination) || !from) return false;
    if (destination == source) return true;
    CRoom* room = new CRoom();
    room->CopyDefinitionFrom(*from);
    room->SetName(Room_Get(destination)->name);
    g_rooms.Set(destination, room);
    return true;
}
