// The running room: a CRoom made from a definition at room start that owns its instances (an
// active list in depth order and a list of deactivated ones), its live tiles and the ids of the
// instances it placed. Also the current room, the live copies of rooms, the deferred instance
// lists drained between step phases, and the room changes (start, end, switch, first room, game
// end) with the persistent instances carried between rooms.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_TileIndex.h"

class CInstance;

// A list of instances threaded through their depthNext/depthPrev links.
struct RoomInstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
};

class CLiveRoom : public CRoom {
public:
    CLiveRoom() = default;
    ~CLiveRoom();

    // Deletes every instance, the start ids and the live tiles, then the definition defaults.
    void Clear();
    // Room start: a copy of the source's definition; with `createInstances` the instances and
    // tiles the definition places; and copies of the source's own live instances.
    void CopyFrom(const CRoom* source, bool createInstances);

    // A new instance with the next id, in its object's lists, the active list, the id map, a
    // layer and the collision tree. No event runs.
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex);

    // Depth-ordered insertion: lowest depth first, equal depths in order of insertion.
    void InsertActive(CInstance* instance);
    void RemoveActive(CInstance* instance);
    void AppendDeactivated(CInstance* instance);
    void RemoveDeactivated(CInstance* instance);

    // Leaves its layer, the id map and its list, and is deleted.
    void DeleteInstance(CInstance* instance);
    void DeleteAllInstances();
    // Deletes every active instance marked for removal.
    void RemoveMarkedInstances();
    // Moves instances between the active and deactivated lists by their deactivated flags.
    void UpdateDeactivation();
    void ScrollBackgrounds();

    // Legacy tiles (ids are 1 + the last tile id). Positions are those of Tiles(): a deleted tile
    // leaves a hole that Tiles() closes, so deleting many one by one moves nothing until then.
    std::vector<RoomTile>& Tiles();
    size_t TileCount() const { return tiles.size() - holes_.Count(); }
    // The tile at a position of Tiles(), the holes left open.
    RoomTile& TileAt(int32_t position) { return tiles[static_cast<size_t>(holes_.SlotOf(position))]; }
    // Every tile replaced (a loaded save's).
    void SetTiles(std::vector<RoomTile> replacement);
    int32_t AddTile(const RoomTile& tile);
    void DeleteTile(int32_t position);
    // The tile with the id (null when none has it), and its deletion (false when none has it).
    RoomTile* FindTile(int32_t id);
    bool DeleteTileWithId(int32_t id);
    int32_t FindTileIndex(int32_t id);
    void SortTiles();
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    void SetTileLayerDepth(float depth, float newDepth);
    void DeleteTileLayer(float depth);
    int32_t FindTileAtPoint(float depth, float x, float y);
    // A tile's depth or box was changed in place (through a pointer to it).
    void TileMoved() { tileDepths_.Invalidate(); }
    void DeleteTileAtPoint(float depth, float x, float y);

    RoomInstanceList activeList;
    RoomInstanceList deactivatedList;
    std::vector<int32_t> startIds;  // placed instances, in definition order
    void* physicsWorld = nullptr;  // the physics area's world, owned there

private:
    using CRoom::tiles;  // the live tiles with their holes: Tiles() and TileAt() hand them out
    int32_t FindTileSlot(int32_t id);
    void RemoveSlot(int32_t slot);
    void CloseHoles();
    void ForgetTiles();

    int32_t tileCache_ = -1;    // the slot last found or added
    TileHoles holes_;           // deleted tiles not yet taken out of `tiles`
    TileIdIndex tileIndex_;     // tile ids to slots in `tiles`
    TileDepthIndex tileDepths_; // tiles by depth, for FindTileAtPoint
};

// ---- Current room ----
extern CLiveRoom* CurrentRoom;
extern int32_t CurrentRoomIndex;
void Run_SetCurrentRoom(CLiveRoom* room);
// The live copy of room `index` (a persistent room keeps one), or null.
CLiveRoom* Room_LiveCopy(int32_t index);
// The number of room-copy slots.
int32_t Room_LiveCopyCount();
// A loaded game replaces the room copies: every old copy (and a current room that is none of them)
// is deleted with its instances; `copies` (null where a slot has no live room) become the copies,
// and the copy at `current` the current room (none when that slot is empty or out of range).
void Room_ReplaceLiveCopies(const std::vector<CLiveRoom*>& copies, int32_t current);
// Instances marked for removal since the last removal pass.
extern int32_t MarkedInstanceCount;

// ---- Deferred instance lists ----
// Each instance joins each list once; UpdateActiveLists drains them between step phases.
void ObjectChangeList_Add(CInstance* instance);
void DepthSortList_Add(CInstance* instance);
void ActivationList_Add(CInstance* instance);
// The instances waiting on the object-change and activation lists (for target lookups).
const std::vector<CInstance*>& ObjectChangeList();
const std::vector<CInstance*>& ActivationList();
// Takes the instance off every deferred list (it is being deleted).
void DeferredLists_Forget(CInstance* instance);
void UpdateActiveLists();

// ---- Room changes ----
void Room_Start(int32_t index, bool gameStart);
void Room_End(bool gameEnd);
void Room_Switch(int32_t index);
void Room_StartFirst();
void Room_EndGame();
// The persistent instances carried from one room to the next.
int32_t KeptInstanceCount();
void Run_FreeKeptInstances();

// Back to no room, no copies, empty lists (teardown, tests). Instances still alive in room copies
// are deleted.
void RoomRun_Reset();
