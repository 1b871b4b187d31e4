#include "Files/Room/Room_Run.h"

#include <cstdlib>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Extension/Extension.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Process.h"
#include "Files/Layer/Layer.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particles/Particles.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Sound/Sound.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/View/View.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Platform/MemoryManager.h"

CLiveRoom* CurrentRoom = nullptr;
int32_t CurrentRoomIndex = -1;
int32_t MarkedInstanceCount = 0;

namespace {
// More instances than this marked at once rebuild the collision tree instead of updating it.
constexpr int32_t kTreeRebuildThreshold = 250;

std::vector<CLiveRoom*> g_copies;  // live copy per room index, null where none
std::vector<CInstance*> g_kept;    // persistent instances on their way to the next room

std::vector<CInstance*> g_objectChange;
std::vector<CInstance*> g_depthChange;
std::vector<CInstance*> g_activation;

void ForgetIn(std::vector<CInstance*>& list, CInstance* instance) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == instance) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool RoomHasPhysics(const CLiveRoom* room) {
    return room && room->physicsWorld;
}

// A body for the instance when its object uses physics and the room has a world.
void CreatePhysicsBody(CLiveRoom* room, CInstance* instance) {
    CObjectWq* object = instance->ObjectRecord();
    if (object && object->usesPhysics && RoomHasPhysics(room)) Physics_CreateBody(room, instance);
}

// Room start: the old body goes, a new one comes when the object uses physics.
void RecreatePhysicsBody(CLiveRoom* room, CInstance* instance) {
    if (instance->physicsObject) Physics_DestroyBody(instance);
    instance->physicsObject = nullptr;
    CreatePhysicsBody(room, instance);
}

// The id map holds one instance per id; a removal leaves another instance's entry alone.
void UnmapInstance(CInstance* instance) {
    if (InstanceIdMap.Find(instance->id) == instance) InstanceIdMap.Remove(instance->id);
}

void MapInstance(CInstance* instance) {
    if (InstanceIdMap.Find(instance->id) != instance) InstanceIdMap.Insert(instance->id, instance);
}

void Unlink(RoomInstanceList& list, CInstance* instance) {
    if (instance->depthPrev)
        instance->depthPrev->depthNext = instance->depthNext;
    else
        list.head = instance->depthNext;
    if (instance->depthNext)
        instance->depthNext->depthPrev = instance->depthPrev;
    else
        list.tail = instance->depthPrev;
    instance->depthNext = instance->depthPrev = nullptr;
    instance->roomList = INSTANCE_IN_NO_LIST;
    --list.count;
}
}  // namespace

// ---- The live room ----
CLiveRoom::~CLiveRoom() {
    Clear();
}

void CLiveRoom::Clear() {
    DeleteAllInstances();
    Physics_DestroyRoomWorld(this);
    startIds.clear();
    tiles.clear();
    tiles.shrink_to_fit();
    ForgetTiles();
    CRoom::Clear();
}

void CLiveRoom::CopyFrom(const CRoom* source, bool createInstances) {
    Clear();
    if (!source) return;
    CopyDefinitionFrom(*source);
    SetName(source->name);
    Physics_CreateRoomWorld(this);
    if (createInstances) {
        for (const RoomInstanceDef& def : instanceDefs) {
            if (def.objectIndex < 0) continue;
            auto* instance = new CInstance(static_cast<float>(def.x), static_cast<float>(def.y), def.id,
                                           def.objectIndex, true);
            instance->creationCode = Code_Get(def.creationCode);
            instance->SetImageXScale(def.xscale);
            instance->SetImageYScale(def.yscale);
            instance->image_blend = static_cast<int32_t>(def.colour & 0xFFFFFF);
            instance->image_alpha = static_cast<float>(def.colour >> 24) / 255.0f;
            instance->SetImageAngle(def.rotation);
            CreatePhysicsBody(this, instance);
            instance->layer = Layer_FindInstanceLayer(this, def.id);
            InsertActive(instance);
            MapInstance(instance);
            CollisionTree_Add(instance);
            startIds.push_back(def.id);
        }
        for (const RoomTileDef& def : tileDefs) {
            RoomTile tile;
            tile.x = static_cast<float>(def.x);
            tile.y = static_cast<float>(def.y);
            tile.background = def.background;
            tile.left = def.left;
            tile.top = def.top;
            tile.width = def.width;
            tile.height = def.height;
            tile.depth = static_cast<float>(def.depth);
            tile.id = def.id;
            tile.xscale = def.xscale;
            tile.yscale = def.yscale;
            tile.blend = static_cast<int32_t>(def.colour & 0xFFFFFF);
            tile.alpha = static_cast<float>(def.colour >> 24) / 255.0f;
            tile.visible = true;
            tiles.push_back(tile);
        }
    } else if (!ownsDefinition) {
        tiles = source->tiles;
    }
    Layer_CopyRoom(this, source);
}

namespace {
CInstance* PlaceNewInstance(CLiveRoom* room, CInstance* instance) {
    CreatePhysicsBody(room, instance);
    room->InsertActive(instance);
    MapInstance(instance);
    Layer_PlaceInstance(room, instance);
    CollisionTree_Add(instance);
    return instance;
}
}  // namespace

CInstance* CLiveRoom::CreateInstance(float x, float y, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    return PlaceNewInstance(this, instance);
}

CInstance* CLiveRoom::CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    instance->depth = depth;
    return PlaceNewInstance(this, instance);
}

void CLiveRoom::InsertActive(CInstance* instance) {
    if (instance->roomList != INSTANCE_IN_NO_LIST) return;
    ++activeList.count;
    CInstance* after = activeList.tail;
    while (after && after->sortDepth > instance->depth)
        after = after->depthPrev;
    instance->depthPrev = after;
    if (after) {
        instance->depthNext = after->depthNext;
        after->depthNext = instance;
    } else {
        instance->depthNext = activeList.head;
        activeList.head = instance;
    }
    if (instance->depthNext)
        instance->depthNext->depthPrev = instance;
    else
        activeList.tail = instance;
    instance->sortDepth = instance->depth;
    instance->roomList = INSTANCE_IN_ACTIVE;
}

void CLiveRoom::RemoveActive(CInstance* instance) {
    if (instance->roomList == INSTANCE_IN_ACTIVE) Unlink(activeList, instance);
}

void CLiveRoom::AppendDeactivated(CInstance* instance) {
    if (instance->roomList != INSTANCE_IN_NO_LIST) return;
    instance->depthNext = nullptr;
    instance->depthPrev = deactivatedList.tail;
    if (deactivatedList.tail)
        deactivatedList.tail->depthNext = instance;
    else
        deactivatedList.head = instance;
    deactivatedList.tail = instance;
    ++deactivatedList.count;
    instance->roomList = INSTANCE_IN_DEACTIVATED;
}

void CLiveRoom::RemoveDeactivated(CInstance* instance) {
    if (instance->roomList == INSTANCE_IN_DEACTIVATED) Unlink(deactivatedList, instance);
}

void CLiveRoom::DeleteInstance(CInstance* instance) {
    Layer_RemoveInstance(this, instance);
    UnmapInstance(instance);
    if (instance->roomList == INSTANCE_IN_DEACTIVATED)
        RemoveDeactivated(instance);
    else
        RemoveActive(instance);
    delete instance;
}

void CLiveRoom::DeleteAllInstances() {
    for (RoomInstanceList* list : {&activeList, &deactivatedList})
        while (list->head)
            DeleteInstance(list->head);
}

void CLiveRoom::RemoveMarkedInstances() {
    bool rebuildTree = Option_CollisionTree && MarkedInstanceCount > kTreeRebuildThreshold;
    if (rebuildTree) CollisionTree_Drop();
    for (CInstance* instance = activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->marked) DeleteInstance(instance);
        instance = next;
    }
    if (rebuildTree) CollisionTree_Rebuild(this);
    MarkedInstanceCount = 0;
}

void CLiveRoom::UpdateDeactivation() {
    for (CInstance* instance = deactivatedList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (!instance->deactivated) {
            RemoveDeactivated(instance);
            InsertActive(instance);
            instance->JoinObjectLists();
        }
        instance = next;
    }
    for (CInstance* instance = activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->deactivated) {
            RemoveActive(instance);
            AppendDeactivated(instance);
            instance->LeaveObjectLists();
        }
        instance = next;
    }
}

void CLiveRoom::ScrollBackgrounds() {
    for (RoomBackground& b : backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

// ---- Current room and copies ----
void Run_SetCurrentRoom(CLiveRoom* room) {
    CurrentRoom = room;
}

CLiveRoom* Room_LiveCopy(int32_t index) {
    return (index >= 0 && index < static_cast<int32_t>(g_copies.size())) ? g_copies[index] : nullptr;
}

int32_t Room_LiveCopyCount() {
    return static_cast<int32_t>(g_copies.size());
}

void Room_ReplaceLiveCopies(const std::vector<CLiveRoom*>& copies, int32_t current) {
    bool currentIsCopy = false;
    for (CLiveRoom* copy : g_copies)
        if (copy == CurrentRoom) currentIsCopy = true;
    if (!currentIsCopy) delete CurrentRoom;
    Run_SetCurrentRoom(nullptr);
    for (CLiveRoom* copy : g_copies)
        delete copy;
    g_copies = copies;
    CurrentRoomIndex = current;
    Run_SetCurrentRoom(Room_LiveCopy(current));
}

// ---- Deferred lists ----
void ObjectChangeList_Add(CInstance* instance) {
    if (instance->onObjectChangeList) return;
    instance->onObjectChangeList = true;
    g_objectChange.push_back(instance);
}

void DepthSortList_Add(CInstance* instance) {
    if (instance->onDepthChangeList) return;
    instance->onDepthChangeList = true;
    g_depthChange.push_back(instance);
}

void ActivationList_Add(CInstance* instance) {
    if (instance->onActivationList) return;
    instance->onActivationList = true;
    g_activation.push_back(instance);
}

const std::vector<CInstance*>& ObjectChangeList() {
    return g_objectChange;
}

const std::vector<CInstance*>& ActivationList() {
    return g_activation;
}

void DeferredLists_Forget(CInstance* instance) {
    if (instance->onObjectChangeList) ForgetIn(g_objectChange, instance);
    if (instance->onDepthChangeList) ForgetIn(g_depthChange, instance);
    if (instance->onActivationList) ForgetIn(g_activation, instance);
    instance->onObjectChangeList = instance->onDepthChangeList = instance->onActivationList = false;
}

void UpdateActiveLists() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_UpdateActiveLists);
    if (!g_objectChange.empty()) {
        std::vector<CInstance*> list;
        list.swap(g_objectChange);
        for (CInstance* instance : list) {
            instance->onObjectChangeList = false;
            instance->MoveObjectLists();
        }
    }
    if (!g_depthChange.empty()) {
        std::vector<CInstance*> list;
        list.swap(g_depthChange);
        for (CInstance* instance : list) {
            instance->onDepthChangeList = false;
            if (CurrentRoom && !instance->deactivated) CurrentRoom->RemoveActive(instance);
        }
        for (CInstance* instance : list)
            if (CurrentRoom && !instance->deactivated) CurrentRoom->InsertActive(instance);
    }
    if (!g_activation.empty()) {
        std::vector<CInstance*> list;
        list.swap(g_activation);
        for (CInstance* instance : list) {
            instance->onActivationList = false;
            if (!CurrentRoom) continue;
            if (instance->deactivated && instance->roomList == INSTANCE_IN_ACTIVE) {
                CurrentRoom->RemoveActive(instance);
                CurrentRoom->AppendDeactivated(instance);
                instance->LeaveObjectLists();
            } else if (!instance->deactivated && instance->roomList == INSTANCE_IN_DEACTIVATED) {
                CurrentRoom->RemoveDeactivated(instance);
                CurrentRoom->InsertActive(instance);
                instance->JoinObjectLists();
            }
        }
    }
}

// ---- Room changes ----
int32_t KeptInstanceCount() {
    return static_cast<int32_t>(g_kept.size());
}

void Run_FreeKeptInstances() {
    for (CInstance* kept : g_kept)
        delete kept;
    g_kept.clear();
}

namespace {
void RemoveMarked() {
    if (CurrentRoom) CurrentRoom->RemoveMarkedInstances();
}

// The kept persistent instances join the room: into an instance of the same id when the room has
// one, else as new instances.
void BringKeptInstances(CLiveRoom* room) {
    for (CInstance* kept : g_kept) {
        CInstance* instance = Instance_FindById(kept->id);
        if (instance) {
            float oldDepth = instance->sortDepth;
            instance->CopyFrom(kept, true);
            RecreatePhysicsBody(room, instance);
            if (instance->roomList == INSTANCE_IN_ACTIVE && instance->depth != oldDepth) {
                room->RemoveActive(instance);
                room->InsertActive(instance);
            }
        } else {
            instance = new CInstance(kept->x, kept->y, kept->id, kept->object_index, true);
            if (GameVersion2) instance->depth = kept->depth;
            instance->CopyFrom(kept, true);
            RecreatePhysicsBody(room, instance);
            room->InsertActive(instance);
            MapInstance(instance);
            Layer_PlaceInstance(room, instance);
            CollisionTree_Add(instance);
        }
        instance->carriedOver = true;
        delete kept;
    }
    g_kept.clear();
}

void RunRoomCreationCode(CLiveRoom* room) {
    if (!room->creationCode) return;
    // Room creation code runs for no instance: a stand-in that belongs to no object list.
    CInstance placeholder(0.0f, 0.0f, 0, 0, false);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Code_ExecuteWithReport(&placeholder, &placeholder, room->creationCode, &result, 0);
    ScriptValue_Release(&result);
}
}  // namespace

void Room_Start(int32_t index, bool gameStart) {
    PendingRoom = ROOM_NONE;
    if (gameStart) Input_Clear();
    if (index < 0) return;
    if (index >= static_cast<int32_t>(g_copies.size()))
        g_copies.resize(static_cast<size_t>(index) + 1, nullptr);
    CurrentRoomIndex = index;

    CLiveRoom* room = g_copies[index];
    const bool revived = room != nullptr;
    if (revived) {
        Run_SetCurrentRoom(room);
        for (CInstance* i = room->activeList.head; i; i = i->depthNext) {
            MapInstance(i);
            i->JoinObjectLists();
        }
        for (CInstance* i = room->deactivatedList.head; i; i = i->depthNext)
            MapInstance(i);
    } else {
        room = new CLiveRoom();
        g_copies[index] = room;
        room->CopyFrom(Room_Get(index), true);
        Run_SetCurrentRoom(room);
    }
    Layer_PrepareRoom(room);
    View_RoomStarted(room);
    Particles_RoomStarted(room);

    BringKeptInstances(room);

    if (!revived) {
        std::vector<int32_t> ids;
        ids.swap(room->startIds);
        for (int32_t id : ids) {
            CInstance* instance = Instance_FindById(id);
            if (!instance) continue;
            if (instance->carriedOver) {
                instance->carriedOver = false;
                continue;
            }
            if (instance->marked) continue;
            PerformEventAsObject(instance, instance, instance->object_index, EVENT_CREATE, 0);
            if (instance->creationCode) {
                ScriptValue result;
                ScriptValue_SetUndefined(&result);
                Code_ExecuteWithReport(instance, instance, instance->creationCode, &result, 0);
                ScriptValue_Release(&result);
            }
        }
    }

    RemoveMarked();
    if (gameStart) {
        PerformEventAll(EVENT_OTHER, 2);
        RemoveMarked();
    }
    if (!revived) RunRoomCreationCode(room);
    if (HeadlessMode && MaxSteps <= 0) Process_Exit(0);
    PerformEventAll(EVENT_OTHER, 4);
    RemoveMarked();
}

void Room_End(bool gameEnd) {
    if (CurrentRoom) Layer_TidyRoom(CurrentRoom);
    if (!CurrentRoom) return;
    CLiveRoom* room = CurrentRoom;
    RemoveMarked();

    int32_t pending = PendingRoom;
    PendingRoom = ROOM_NONE;
    PerformEventAll(EVENT_OTHER, 5);
    RemoveMarked();
    if (gameEnd) {
        PerformEventAll(EVENT_OTHER, 3);
        RemoveMarked();
    }
    PendingRoom = pending;
    Particles_RoomEnded(room);
    Sound_RoomEnded(room);
    VirtualKey_ClearAll();

    Run_FreeKeptInstances();
    g_kept.reserve(10);
    for (CInstance* i = room->activeList.head; i; i = i->depthNext) {
        if (i->marked || i->deactivated || !i->persistent) continue;
        auto* kept = new CInstance(i->x, i->y, i->id, i->object_index, false);
        kept->CopyFrom(i, false);
        g_kept.push_back(kept);
        i->marked = true;
        ++MarkedInstanceCount;
    }
    RemoveMarked();

    if (room->persistent) {
        // The room keeps its instances; they leave the lists that every room shares.
        for (RoomInstanceList* list : {&room->activeList, &room->deactivatedList})
            for (CInstance* i = list->head; i; i = i->depthNext) {
                if (i->marked || i->persistent) continue;
                if (!i->deactivated) {
                    i->LeaveObjectLists();
                    Layer_RemoveInstance(room, i);
                }
                UnmapInstance(i);
            }
    } else {
        for (CLiveRoom*& copy : g_copies)
            if (copy == room) copy = nullptr;
        Run_SetCurrentRoom(nullptr);
        delete room;
    }
    for (CInstance* i : g_activation)
        i->onActivationList = false;
    g_activation.clear();
}

void Room_Switch(int32_t index) {
    MemoryManager::LogEvent("SwitchRoom to %s", Room_GetName(index));
    Room_End(false);
    Room_Start(index, false);
}

void Room_StartFirst() {
    BuildObjectEventLists();
    Score = 0;
    Lives = -1;
    CursorSprite = -1;
    TransitionKind = 0;
    if (!Extension_RunInitFunctions()) return;
    for (CLiveRoom* copy : g_copies)
        if (copy != CurrentRoom) delete copy;
    g_copies.assign(static_cast<size_t>(std::max(Room_GetCount(), 0)), nullptr);
    Run_FreeKeptInstances();
    int32_t first = Room_First();
    if (first < 0) return;
    PendingRoom = first;
    Room_Start(first, true);
    if (PendingRoom >= 0) {
        MemoryManager::LogEvent("SwitchRoom to %s", Room_GetName(PendingRoom));
        Room_End(false);
        Room_Start(PendingRoom, false);
    }
    MemoryManager::DumpTotal();
}

void Room_EndGame() {
    Room_End(true);
    for (CLiveRoom*& copy : g_copies) {
        if (copy == CurrentRoom) Run_SetCurrentRoom(nullptr);
        delete copy;
        copy = nullptr;
    }
    g_copies.clear();
    Run_SetCurrentRoom(nullptr);
    if (!Extension_RunFinalFunctions()) return;
    Sound_GameEnded();
    Network_DestroyAll();
}

void RoomRun_Reset() {
    bool currentIsCopy = false;
    for (CLiveRoom* copy : g_copies)
        if (copy == CurrentRoom) currentIsCopy = true;
    if (!currentIsCopy) delete CurrentRoom;
    for (CLiveRoom* copy : g_copies)
        delete copy;
    g_copies.clear();
    Run_SetCurrentRoom(nullptr);
    CurrentRoomIndex = -1;
    Run_FreeKeptInstances();
    for (auto* list : {&g_objectChange, &g_depthChange, &g_activation}) {
        for (CInstance* i : *list)
            i->onObjectChangeList = i->onDepthChangeList = i->onActivationList = false;
        list->clear();
    }
    MarkedInstanceCount = 0;
}
