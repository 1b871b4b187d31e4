// The direct entries: what compiled game code calls with native arguments instead of going
// through the built-in table. Each does exactly what its table twin does with the same inputs,
// without argument-type reports (a value the twin's getter would refuse reads as 0).
//
// Twins: random, irandom_range, abs, min, max, choose (Function_Math.cpp); point_direction,
// lengthdir_x, lengthdir_y (Function_Geometry.cpp); draw_set_font, draw_set_halign,
// draw_set_valign, surface_set_target (Function_Draw.cpp).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;

// x times a fraction in [0, 1) (one draw).
double random_direct(double x);
// An integer in [min(a, b), max(a, b)] (two draws). The span is formed in 32-bit arithmetic; a
// span that wraps to 0 (the whole int32 range) answers the low end.
int64_t irandom_range_direct(int32_t a, int32_t b);
double abs_direct(double x);
// A counted copy of the value whose number is smallest (largest), the first one on ties, into
// `result` (released first); the real 0 for count 0. Answers `result`.
ScriptValue* min_direct(ScriptValue* result, int32_t count, ScriptValue** values);
ScriptValue* max_direct(ScriptValue* result, int32_t count, ScriptValue** values);
// A counted copy of one value picked at random (one draw, even when count is 1); the real 0 for
// count 0. Answers `result`.
ScriptValue* choose_direct(ScriptValue* result, int32_t count, ScriptValue** values);

// Degrees in [0, 360), counter-clockwise with y down: (0,0) to (0,5) is 270, to (0,-5) is 90,
// and a point to itself 0. Float arithmetic, widened on return.
double point_direction_direct(float x1, float y1, float x2, float y2);
// The components of a vector of `length` in `direction` degrees (y down, so 90 is straight up:
// lengthdir_y(10, 90) is -10). A fraction below 0.0001 is dropped.
float lengthdir_x_direct(float length, float direction);
float lengthdir_y_direct(float length, float direction);

// Drawing state (no result unless stated).
void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t align);
void draw_set_valign_direct(int32_t align);
// True when the surface became the target.
bool surface_set_target_direct(int32_t id);

// ---- Interaction and the action library ----
// keyboard_check's held test with its special codes (0 no key, 1 any key), as 0 or 1
// (Function_Input.cpp).
uint8_t keyboard_check_direct_direct(int32_t key);
// The action library's relative flag (action_set_relative) and three actions on `self`
// (Function_Action.cpp).
void action_set_relative_direct(bool relative);
void action_set_alarm_direct(CInstance* self, int32_t steps, int32_t alarm);
void action_kill_object_direct(CInstance* self);
void action_next_room_direct();
