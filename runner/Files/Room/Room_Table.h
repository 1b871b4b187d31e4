// The room table: every room definition by index with its name, the room order the next-room and
// previous-room operations follow, and the id counters for instances and tiles that the game data
// seeds.
#pragma once

#include <cstdint>

class CRoom;
class GameDataView;

// Ids handed to new instances and tiles are 1 + the previous value.
extern int32_t Room_LastInstanceId;
extern int32_t Room_LastTileId;

// Empties the tables (deleting the rooms) and resets the view and GUI drawing state.
void Room_Init();
// The room order of the header record at `offset` (`length` bytes), whose position depends on
// the format version. False, with the view's error set, when it does not fit in the record.
bool RoomOrder_Load(GameDataView& file, uint32_t offset, uint32_t length, int32_t formatVersion);
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
bool ROOM_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool Room_Prepare();
// Every room-order entry must name a loaded room; false (with the view's error set) otherwise.
bool Room_CheckOrder(GameDataView& file);
// Every instance definition must name a loaded object (or a negative index, which places
// nothing); false (with the view's error set) otherwise.
bool Room_CheckInstanceObjects(GameDataView& file);

int32_t Room_GetCount();
bool Room_Exists(int32_t index);
CRoom* Room_Get(int32_t index);
// "<undefined>" when there is no room at that index.
const char* Room_GetName(int32_t index);
// The first loaded index whose name equals `name` exactly, else -1.
int32_t Room_Find(const char* name);

int32_t Room_OrderCount();
int32_t Room_OrderAt(int32_t position);  // -1 outside the order
// First and last entries of the order; -1 for an empty order.
int32_t Room_First();
int32_t Room_Last();
// Neighbours in the order. With fewer than 2 entries, -1. A room that is first (or not in the
// order) has as previous the entry at count - 2; a room that is last (or not in the order) has as
// next the entry at position 1: callers check the ends first.
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

// A new empty room "__newroom<index>" at index = the count (not added to the order).
int32_t Room_Add();
// A new room copied from a loaded one (definition only), or -1.
int32_t Room_Duplicate(int32_t index);
// Replaces a loaded room with a copy of another loaded one; false unless both exist.
bool Room_Assign(int32_t destination, int32_t source);
void Room_Free();
