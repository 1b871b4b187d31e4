#include "Files/Room/Room_Table.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/View/View.h"
#include "Platform/cARRAY.h"

int32_t Room_LastInstanceId = 0;
int32_t Room_LastTileId = 0;

namespace {
cARRAY_CLASS<CRoom> g_rooms;
cARRAY_MEMORY<char> g_names;
cARRAY_STRUCTURE<int32_t> g_order;

char* NewRoomName(int32_t index) {
    char name[128];
    snprintf(name, sizeof name, "__newroom%d", index);
    return String_Duplicate(name);
}
}  // namespace

void Room_Free() {
    g_rooms.Clear();
    g_names.Clear();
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
    g_rooms.Clear();
    g_names.Clear();
    g_rooms.SetLength(count);
    g_names.SetLength(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        g_rooms[i] = nullptr;
        g_names[i] = nullptr;
        if (entries[i] == 0) continue;
        CRoom* room = new CRoom();
        g_rooms[i] = room;
        ok = room->LoadFromChunk(file, entries[i]);
        if (ok && room->name) g_names[i] = String_Duplicate(room->name);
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
    for (int32_t r = 0; r < g_rooms.GetLength(); ++r) {
        if (!g_rooms[r]) continue;
        for (const RoomInstanceDef& d : g_rooms[r]->instanceDefs)
            if (d.objectIndex >= 0 && !Object_Exists(d.objectIndex))
                return file.Fail("room %s places an instance of object %d, which the game does not have",
                                 Room_GetName(r), d.objectIndex);
    }
    return true;
}

int32_t Room_GetCount() {
    return g_rooms.GetLength();
}
CRoom* Room_Get(int32_t index) {
    return g_rooms.Get(index);
}
bool Room_Exists(int32_t index) {
    return Room_Get(index) != nullptr;
}

const char* Room_GetName(int32_t index) {
    const char* name = g_names.Get(index);
    return (Room_Exists(index) && name) ? name : "<undefined>";
}

int32_t Room_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_rooms.GetLength(); ++i)
        if (g_rooms[i] && g_names[i] && strcmp(g_names[i], name) == 0) return i;
    return -1;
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
    int32_t index = g_names.GetLength();
    g_names.Insert(index, NewRoomName(index));
    CRoom* room = new CRoom();
    room->CreateEmptyDefinition();
    g_rooms.Insert(index, room);
    return index;
}

int32_t Room_Duplicate(int32_t index) {
    CRoom* source = Room_Get(index);
    if (!source) return -1;
    int32_t added = g_rooms.GetLength();
    g_names.Insert(added, NewRoomName(added));
    CRoom* room = new CRoom();
    room->ownsDefinition = true;
    room->CopyDefinitionFrom(*source);
    g_rooms.Insert(added, room);
    return added;
}

bool Room_Assign(int32_t destination, int32_t source) {
    CRoom* from = Room_Get(source);
    if (!Room_Exists(destination) || !from) return false;
    if (destination == source) return true;
    CRoom* room = new CRoom();
    room->CopyDefinitionFrom(*from);
    room->SetName(Room_Get(destination)->name);
    delete g_rooms[destination];
    g_rooms[destination] = room;
    return true;
}
