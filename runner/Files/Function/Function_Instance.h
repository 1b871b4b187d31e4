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
// Runs the Destroy event once and marks the instance for removal between phases.
void Instance_Destroy(CInstance* instance);
// Changes the instance's object (events: Destroy of the old object, Create of the new one).
void Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents);
void Instance_SetSprite(CInstance* instance, int32_t sprite);

// The pending room change, carried out after the current step.
void Room_Goto(int32_t room);
void Room_GotoNext();
void Room_GotoPrevious();
void Room_Restart();
