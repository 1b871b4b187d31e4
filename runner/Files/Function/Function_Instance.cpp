#include "Files/Function/Function_Instance.h"

#include <string>
#include <vector>

#include "Files/Base/Base_Common.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Layer/Layer.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/Room/Room_Table.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Variable/Variable_Builtin.h"

namespace {
// A fixed text followed by the number in decimal.
void ReportWithNumber(const char* text, int32_t number, bool abort) {
    std::string message = text + std::to_string(number);
    Error_ReportScriptError(message.c_str(), abort);
}

CInstance* FinishCreate(CInstance* instance) {
    if (instance) PerformEvent(instance, instance, instance->object_index, EVENT_CREATE, 0);
    return instance;
}
}  // namespace

CInstance* Instance_Create(int32_t objectIndex, float x, float y) {
    if (!Object_Exists(objectIndex) || !CurrentRoom) {
        ReportWithNumber("Creating instance for non-existing object: ", objectIndex, false);
        return nullptr;
    }
    return FinishCreate(CurrentRoom->CreateInstance(x, y, objectIndex));
}

CInstance* Instance_CreateDepth(int32_t objectIndex, float x, float y, float depth) {
    if (!Object_Exists(objectIndex) || !CurrentRoom) {
        ReportWithNumber("Creating instance for non-existing object: ", objectIndex, false);
        return nullptr;
    }
    return FinishCreate(CurrentRoom->CreateInstanceAtDepth(x, y, depth, objectIndex));
}

CInstance* Instance_CreateLayer(int32_t objectIndex, float x, float y, int32_t layerId) {
    if (!Object_Exists(objectIndex) || !CurrentRoom) {
        ReportWithNumber("Creating instance for non-existing object: ", objectIndex, false);
        return nullptr;
    }
    if (!Layer_Exists(CurrentRoom, layerId)) {
        TraceConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    CInstance* instance = CurrentRoom->CreateInstance(x, y, objectIndex);
    Layer_AddInstance(CurrentRoom, layerId, instance);
    return FinishCreate(instance);
}

CInstance* Instance_Copy(CInstance* source, bool performEvents) {
    if (!source || !CurrentRoom) return nullptr;
    CInstance* copy = CurrentRoom->CreateInstance(source->x, source->y, source->object_index);
    const int32_t id = copy->id;
    copy->CopyFrom(source, true);
    copy->id = id;
    DepthSortList_Add(copy);
    if (performEvents) PerformEvent(copy, copy, copy->object_index, EVENT_CREATE, 0);
    return copy;
}

CInstance* Instance_IdGet(int32_t n) {
    if (!CurrentRoom || n < 0) return nullptr;
    CInstance* i = CurrentRoom->activeList.head;
    for (; i && n > 0; --n)
        i = i->depthNext;
    return i;
}

void Instance_Destroy(CInstance* instance) {
    if (!instance || instance->destroyed) return;
    instance->destroyed = true;
    PerformEvent(instance, instance, instance->object_index, EVENT_DESTROY, 0);
    instance->marked = true;
    ++MarkedInstanceCount;
}

void Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents) {
    if (!Object_Exists(objectIndex)) {
        ReportWithNumber("Asking to change into non-existing object: ", objectIndex, false);
        return;
    }
    if (!instance || instance->object_index == objectIndex) return;
    if (performEvents && !instance->destroyed)
        PerformEvent(instance, instance, instance->object_index, EVENT_DESTROY, 0);
    instance->ChangeObjectIndex(objectIndex);
    if (performEvents) PerformEvent(instance, instance, instance->object_index, EVENT_CREATE, 0);
}

void Instance_SetSprite(CInstance* instance, int32_t sprite) {
    SpriteShape shape;
    if (!Sprite_GetShape(sprite, &shape)) {
        ReportWithNumber("Setting instance to non-existing sprite: ", sprite, false);
        return;
    }
    if (instance) instance->SetSpriteIndex(sprite);
}

void Room_Goto(int32_t room) {
    if (!Room_Exists(room)) {
        ReportWithNumber("Unexisting room number: ", room, true);
        PendingRoom = ROOM_ABORT;
        return;
    }
    PendingRoom = room;
    TransitionKind = 0;
}

void Room_GotoNext() {
    if (CurrentRoomIndex == Room_Last()) {
        Error_ReportScriptError("Moving to next room after the last room.", true);
        PendingRoom = ROOM_ABORT;
        return;
    }
    Room_Goto(Room_Next(CurrentRoomIndex));
}

void Room_GotoPrevious() {
    if (CurrentRoomIndex == Room_First()) {
        Error_ReportScriptError("Moving to previous room before the first room.", true);
        PendingRoom = ROOM_ABORT;
        return;
    }
    Room_Goto(Room_Previous(CurrentRoomIndex));
}

void Room_Restart() {
    Room_Goto(CurrentRoomIndex);
}

int32_t Room_PreviousOf(int32_t room) {
    if (!Room_Exists(room)) return -1;
    for (int32_t at = 1; at < Room_OrderCount(); ++at)
        if (Room_OrderAt(at) == room) return Room_OrderAt(at - 1);
    return -1;
}

int32_t Room_NextOf(int32_t room) {
    if (!Room_Exists(room)) return -1;
    for (int32_t at = 0; at + 1 < Room_OrderCount(); ++at)
        if (Room_OrderAt(at) == room) return Room_OrderAt(at + 1);
    return -1;
}

// ---- Activation ----

namespace {
constexpr int32_t kAll = -3;

// Every instance of the room's two lists as they stand now.
std::vector<CInstance*> RoomInstances() {
    std::vector<CInstance*> out;
    if (!CurrentRoom) return out;
    out.reserve(static_cast<size_t>(CurrentRoom->activeList.count + CurrentRoom->deactivatedList.count));
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        out.push_back(i);
    for (CInstance* i = CurrentRoom->deactivatedList.head; i; i = i->depthNext)
        out.push_back(i);
    return out;
}

bool Alive(const CInstance* i) {
    return !i->marked && !i->destroyed && !i->deactivated;
}

void SetDeactivated(CInstance* i, bool deactivated) {
    i->deactivated = deactivated;
    ActivationList_Add(i);
}

bool OfObject(CInstance* i, int32_t object) {
    return i->object_index == object || Object_IsChildOf(i->ObjectRecord(), object);
}

// The instances of the target that `wanted` accepts, self and other taken whatever their state.
template <typename Wanted>
void ForTarget(CInstance* self, CInstance* other, int32_t target, Wanted&& wanted, bool deactivate) {
    if (target == -1 || target == -2) {
        CInstance* i = target == -1 ? self : other;
        if (i) SetDeactivated(i, deactivate);
        return;
    }
    if (target != kAll && target < 0) return;
    for (CInstance* i : RoomInstances()) {
        if (!wanted(i)) continue;
        if (target == kAll || (target >= INSTANCE_ID_BASE ? i->id == target : OfObject(i, target)))
            SetDeactivated(i, deactivate);
    }
}

bool InRegion(CInstance* i, float left, float top, float width, float height, bool inside) {
    bool outside;
    if (Sprite_Get(i->sprite_index) || Sprite_Get(i->mask_index)) {
        i->EnsureBoundingBox();
        outside = left > static_cast<float>(i->bbox_right) || static_cast<float>(i->bbox_left) > left + width ||
                  top > static_cast<float>(i->bbox_bottom) || static_cast<float>(i->bbox_top) > top + height;
    } else {
        outside = left > i->x || i->x > left + width || top > i->y || i->y > top + height;
    }
    return !outside == inside;
}

void KeepSelf(CInstance* self, bool notMe) {
    if (notMe && self && !self->destroyed && !self->marked) SetDeactivated(self, false);
}
}  // namespace

void Instance_DeactivateAll(CInstance* self, bool notMe) {
    for (CInstance* i : RoomInstances())
        if (Alive(i)) SetDeactivated(i, true);
    KeepSelf(self, notMe);
}

void Instance_DeactivateObject(CInstance* self, CInstance* other, int32_t target) {
    ForTarget(self, other, target, Alive, true);
}

void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notMe) {
    for (CInstance* i : RoomInstances())
        if (Alive(i) && InRegion(i, left, top, width, height, inside)) SetDeactivated(i, true);
    KeepSelf(self, notMe);
}

void Instance_ActivateAll() {
    for (CInstance* i : RoomInstances())
        if (i->deactivated && !i->marked && !i->destroyed) SetDeactivated(i, false);
}

void Instance_ActivateObject(CInstance* self, CInstance* other, int32_t target) {
    ForTarget(
        self, other, target, [](CInstance* i) { return i->deactivated && !i->marked && !i->destroyed; }, false);
}

void Instance_ActivateRegion(float left, float top, float width, float height, bool inside) {
    for (CInstance* i : RoomInstances())
        if (i->deactivated && !i->marked && !i->destroyed && InRegion(i, left, top, width, height, inside))
            SetDeactivated(i, false);
}

// ---- Direct entries ----

int32_t instance_create_direct(float x, float y, int32_t object) {
    CInstance* made = Instance_Create(object, x, y);
    return made ? made->id : -1;
}

void instance_destroy_direct(CInstance* instance) {
    Instance_Destroy(instance);
}

void game_end_direct() {
    PendingRoom = ROOM_END_GAME;
}

// ---- Built-ins ----

namespace {

// The new instance's id, or (instances as objects) the instance itself; -1 (a null object) when
// creation failed.
void SetCreated(ScriptValue* result, CInstance* made) {
    if (ScriptObjectMode) {
        ScriptValue_Release(result);
        result->obj = made;
        result->flags = 0;
        result->kindWord = static_cast<uint32_t>(ValueKind::Object);
        return;
    }
    Result_SetReal(result, made ? made->id : -1);
}

BUILTIN(F_InstanceCreate) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    SetCreated(result, Instance_Create(QZGI32(args, 2), x, y));
}
BUILTIN(F_InstanceCreateDepth) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    int32_t depth = QZGI32(args, 2);
    SetCreated(result, Instance_CreateDepth(QZGI32(args, 3), x, y, static_cast<float>(depth)));
}
// A text names the layer; anything else is its id.
BUILTIN(F_InstanceCreateLayer) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    int32_t layer = -1;
    if (argc > 2 && args[2].Is(ValueKind::String))
        layer = Layer_FindByName(CurrentRoom, QZGS(args, 2));
    else
        layer = QZGI32(args, 2);
    SetCreated(result, Instance_CreateLayer(QZGI32(args, 3), x, y, layer));
}
BUILTIN(F_InstanceCopy) {
    bool perform = QZGB(args, 0);
    if (!self) return;
    CInstance* copy = Instance_Copy(self, perform);
    if (copy) Result_SetReal(result, copy->id);
}
BUILTIN(F_InstanceDestroy) {
    Instance_Destroy(self);
}
BUILTIN(F_InstanceChange) {
    int32_t object = QZGI32(args, 0);
    bool perform = QZGB(args, 1);
    if (self) Instance_Change(self, object, perform);
}
BUILTIN(F_InstanceSprite) {
    int32_t sprite = QZGI32(args, 0);
    if (self) Instance_SetSprite(self, sprite);
}
BUILTIN(F_InstanceIdGet) {
    CInstance* i = Instance_IdGet(QZGI32(args, 0));
    Result_SetReal(result, i ? i->id : -4);
}

BUILTIN(F_InstanceDeactivateAll) {
    Instance_DeactivateAll(self, QZGB(args, 0));
}
BUILTIN(F_InstanceDeactivateObject) {
    Instance_DeactivateObject(self, other, QZGI32(args, 0));
}
BUILTIN(F_InstanceDeactivateRegion) {
    float left = QZGF(args, 0), top = QZGF(args, 1), width = QZGF(args, 2), height = QZGF(args, 3);
    bool inside = QZGB(args, 4), notMe = QZGB(args, 5);
    Instance_DeactivateRegion(self, left, top, width, height, inside, notMe);
}
BUILTIN(F_InstanceActivateAll) {
    Instance_ActivateAll();
}
BUILTIN(F_InstanceActivateObject) {
    Instance_ActivateObject(self, other, QZGI32(args, 0));
}
BUILTIN(F_InstanceActivateRegion) {
    float left = QZGF(args, 0), top = QZGF(args, 1), width = QZGF(args, 2), height = QZGF(args, 3);
    Instance_ActivateRegion(left, top, width, height, QZGB(args, 4));
}

BUILTIN(F_RoomGoto) {
    Room_Goto(QZGI32(args, 0));
}
BUILTIN(F_RoomGotoPrevious) {
    Room_GotoPrevious();
}
BUILTIN(F_RoomGotoNext) {
    Room_GotoNext();
}
BUILTIN(F_RoomRestart) {
    Room_Restart();
}
BUILTIN(F_RoomPrevious) {
    Result_SetReal(result, Room_PreviousOf(QZGI32(args, 0)));
}
BUILTIN(F_RoomNext) {
    Result_SetReal(result, Room_NextOf(QZGI32(args, 0)));
}
BUILTIN(F_GameEnd) {
    game_end_direct();
}
BUILTIN(F_GameRestart) {
    PendingRoom = ROOM_RESTART;
}

// Transitions are not drawn: both answer -1.
BUILTIN(F_TransitionNone) {
    Result_SetReal(result, -1);
}
// At most 3 seconds, through the main loop's frame wait.
BUILTIN(F_Sleep) {
    const int32_t ms = QZGI32(args, 0);
    if (ms <= 0) return;
    Timing_Sleep(static_cast<int64_t>(ms < 3000 ? ms : 3000) * 1000);
}

}  // namespace

const BuiltinRow kInstanceRows[] = {
    {"instance_create", F_InstanceCreate, 3, 0, BuiltinData::Version1},
    {"instance_create_depth", F_InstanceCreateDepth, 4, 0},
    {"instance_create_layer", F_InstanceCreateLayer, 4, 0},
    {"instance_copy", F_InstanceCopy, 1, 0},
    {"instance_destroy", F_InstanceDestroy, 0, 0},
    {"instance_change", F_InstanceChange, 2, 0},
    {"instance_sprite", F_InstanceSprite, 1, 0},
    {"instance_id_get", F_InstanceIdGet, 1, 0},
    {"instance_deactivate_all", F_InstanceDeactivateAll, 1, 0},
    {"instance_deactivate_object", F_InstanceDeactivateObject, 1, 0},
    {"instance_deactivate_region", F_InstanceDeactivateRegion, 6, 0},
    {"instance_activate_all", F_InstanceActivateAll, 0, 0},
    {"instance_activate_object", F_InstanceActivateObject, 1, 0},
    {"instance_activate_region", F_InstanceActivateRegion, 5, 0},
    {"room_goto", F_RoomGoto, 1, 0},
    {"room_goto_previous", F_RoomGotoPrevious, 0, 0},
    {"room_goto_next", F_RoomGotoNext, 0, 0},
    {"room_restart", F_RoomRestart, 0, 0},
    {"room_previous", F_RoomPrevious, 1, 0},
    {"room_next", F_RoomNext, 1, 0},
    {"game_end", F_GameEnd, 0, 0},
    {"game_restart", F_GameRestart, 0, 0},
};

void InstanceFunctions_Register() {
    Builtin_AddRows(kInstanceRows);
}

const BuiltinRow kGameControlRows[] = {
    {"transition_define", F_TransitionNone, 2, 1},
    {"transition_exists", F_TransitionNone, 1, 1},
    {"sleep", F_Sleep, 1, 0},
};

void GameControlFunctions_Register() {
    Builtin_AddRows(kGameControlRows);
}
