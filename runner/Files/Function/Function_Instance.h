// The instance and room commands behind instance_create, instance_destroy, instance_change,
// room_goto and their siblings. Compiled code calls some of them directly. Missing objects and
// sprites are reported without ending the game; missing rooms and moves past either end of the
// room order are reported as fatal and end the run.
#pragma once

#include <cstdint>

class CInstance;

// A new instance in the current room, then its Create event (self and other: the instance). A
// missing object (or no current room) reports "Creating instance for non-existing object: <n>"
// and answers null.
CInstance* Instance_Create(int32_t objectIndex, float x, float y);
CInstance* Instance_CreateDepth(int32_t objectIndex, float x, float y, float depth);
// On the room's layer `layerId`; a missing layer writes "Specified layer does not exist" to the
// trace console and answers null.
CInstance* Instance_CreateLayer(int32_t objectIndex, float x, float y, int32_t layerId);
// A copy of the instance (every property but its id) at its place, re-sorted by depth at the next
// list update; with `performEvents` its Create event runs. Null without an instance or a room.
CInstance* Instance_Copy(CInstance* instance, bool performEvents);
// The n-th instance of the room's active list, counting every one; null past either end.
CInstance* Instance_IdGet(int32_t n);
// Runs the Destroy event once and marks the instance for removal between phases.
void Instance_Destroy(CInstance* instance);
// Changes the instance's object (events: Destroy of the old object, Create of the new one).
void Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents);
void Instance_SetSprite(CInstance* instance, int32_t sprite);

// Activation. Targets: -1 self, -2 other (whatever their state), -3 all, an id, an object with its
// descendants. Each instance changed joins the activation list; the room's lists follow at the next
// list update. Regions are left, top, width, height; `inside` picks the instances inside (else
// those outside). With `notMe` self stays active.
void Instance_DeactivateAll(CInstance* self, bool notMe);
void Instance_DeactivateObject(CInstance* self, CInstance* other, int32_t target);
void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notMe);
void Instance_ActivateAll();
void Instance_ActivateObject(CInstance* self, CInstance* other, int32_t target);
void Instance_ActivateRegion(float left, float top, float width, float height, bool inside);

// The pending room change, carried out after the current step.
void Room_Goto(int32_t room);
void Room_GotoNext();
void Room_GotoPrevious();
void Room_Restart();
// The neighbours of a room in the room order; -1 for a missing room or past either end.
int32_t Room_PreviousOf(int32_t room);
int32_t Room_NextOf(int32_t room);

// Registers instance_create ... game_restart, and (after the game save rows) the transitions and
// sleep.
void InstanceFunctions_Register();
void GameControlFunctions_Register();
