#include "Files/Function/Function_Instance.h"

#include <string>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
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
