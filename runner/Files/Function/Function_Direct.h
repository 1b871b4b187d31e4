// The direct entries: what compiled game code calls with native arguments instead of going
// through the built-in table. Each does exactly what its table twin does with the same inputs,
// without argument-type reports (a value the twin's getter would refuse reads as 0).
//
// Twins: random, irandom_range, abs, min, max, choose (Function_Math.cpp); point_direction,
// lengthdir_x, lengthdir_y (Function_Geometry.cpp); draw_set_alpha, draw_set_font, draw_set_halign,
// draw_set_valign, surface_set_target, make_colour_rgb, draw_set_blend_mode (Function_Draw.cpp);
// draw_sprite, draw_sprite_ext, draw_sprite_part (Function_Sprite.cpp); instance_number,
// instance_exists (Function_Collision.cpp); instance_create, instance_destroy, game_end
// (Function_Instance.cpp); show_debug_message (Function_Event.cpp). Grids: ds_grid_create,
// ds_grid_get and ds_grid_set (DsGrid_Create, DsGrid_GetCellRef, DsGrid_SetCell in
// DataStructures/DS_Grid.h).
// Buffers: Buffer_WriteValue, buffer_write (Function_Buffer.cpp).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Grid.h"  // the direct grid entries

class CInstance;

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
// Clamped to 0..1; the alpha byte (alpha x 255 truncated) also goes into the current colour.
void draw_set_alpha_direct(float alpha);
void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t align);
void draw_set_valign_direct(int32_t align);
// True when the surface became the target.
bool surface_set_target_direct(int32_t id);

// Instances. Targets: -1 self, -2 other, -3 all, an instance id, an object (with its descendants);
// only live instances (neither destroyed nor deactivated) count. A null self or other, or a
// target that names nothing, answers 0 (false).
int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target);
// An object also counts when one of its instances was activated earlier in this step.
bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target);
// A new instance of the object in the current room after its Create event; its id, or -1 (with a
// report) for a missing object.
int32_t instance_create_direct(float x, float y, int32_t object);
// Runs the Destroy event once and marks the instance for removal; nothing for null or for an
// instance already being destroyed.
void instance_destroy_direct(CInstance* instance);
// The game ends when the current step is over.
void game_end_direct();
// The value's text and a line break on the message console.
void show_debug_message_direct(ScriptValue* value);

// r + g x 256 + b x 65536 in 32-bit arithmetic, never clamped.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue);
// 1 add, 2 max, 3 subtract; any other mode is the normal blend.
void draw_set_blend_mode_direct(int32_t mode);

// Sprite drawing for `self` (which may be null). A negative frame takes self's image_index
// truncated toward zero (0 without self); a sprite index that names no sprite draws nothing,
// silently. Colours 0x00BBGGRR, alpha 0..1, angle in degrees.
void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y);
void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xscale,
                            float yscale, float angle, int32_t colour, float alpha);
// The part (left, top, width, height) of the frame at (x, y), scale 1, white, current alpha.
void draw_sprite_part_direct(CInstance* self, int32_t sprite, int32_t frame, float left, float top,
                             float width, float height, float x, float y);

// Writes the value as the data type at the buffer's position (the game's network messages): 0
// written, -1 type not supported or no text, -2 no room, -4 not a byte into a fast buffer; a bad
// index reports "Illegal Buffer Index" and answers -1. Defined with the buffer table.
int32_t Buffer_WriteValue(int32_t index, int32_t dataType, ScriptValue* value);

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
