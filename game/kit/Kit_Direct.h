// The direct entries of the runtime (Files/Function/Function_Direct.h) as compiled code calls them:
// native numbers in, native numbers out, no table, no argument checks. Min, Max and Choose take
// their values in a braced list, as Scope::Call does, and answer a fresh Value:
//
//   double dir = wq::PointDirection(s.Self(bv::x).Real(), s.Self(bv::y).Real(), tx, ty);
//   s.Self(bv::x) += wq::LengthDirX(4, dir);
//   wq::Value pick = wq::Choose({"north", "south", s.Self(iv::heading)});
//   if (wq::InstanceExists(s, obj::ingame_sys)) wq::InstanceCreate(x, y, obj::tick);
//
// Each answers exactly what the built-in of the same name answers through the table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Files/Function/Function_Direct.h"
#include "kit/Kit_Scope.h"
#include "kit/Kit_Value.h"

namespace wq {

inline double Random(double x) {
    return random_direct(x);
}
inline int64_t IRandomRange(int32_t a, int32_t b) {
    return irandom_range_direct(a, b);
}
inline double Abs(double x) {
    return abs_direct(x);
}
// Directions and lengths take floats, as the runtime's routines compute in floats.
inline double PointDirection(double x1, double y1, double x2, double y2) {
    return point_direction_direct(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                  static_cast<float>(y2));
}
inline double LengthDirX(double length, double direction) {
    return lengthdir_x_direct(static_cast<float>(length), static_cast<float>(direction));
}
inline double LengthDirY(double length, double direction) {
    return lengthdir_y_direct(static_cast<float>(length), static_cast<float>(direction));
}
// buffer_write without the table: the value as the data type at the buffer's position; 0, or the
// write's refusal (-1, -2, -4).
inline int32_t BufferWrite(int32_t buffer, int32_t dataType, const CallArg& value) {
    return Buffer_WriteValue(buffer, dataType, value.Raw());
}

// Colours and sprites. The sprite entries draw for the scope's self; a negative frame takes its
// image_index truncated, and a sprite index that names nothing draws nothing.
inline int32_t MakeColourRGB(int32_t red, int32_t green, int32_t blue) {
    return make_colour_rgb_direct(red, green, blue);
}
// The draw alpha, taken in single precision as the drawing routines hold it.
inline void DrawSetAlpha(double alpha) {
    draw_set_alpha_direct(static_cast<float>(alpha));
}
inline void DrawSetBlendMode(int32_t mode) {
    draw_set_blend_mode_direct(mode);
}
inline void DrawSprite(const Scope& s, int32_t sprite, int32_t frame, double x, double y) {
    draw_sprite_direct(s.self, sprite, frame, static_cast<float>(x), static_cast<float>(y));
}
inline void DrawSpriteExt(const Scope& s, int32_t sprite, int32_t frame, double x, double y, double xscale,
                          double yscale, double angle, int32_t colour, double alpha) {
    draw_sprite_ext_direct(s.self, sprite, frame, static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(xscale), static_cast<float>(yscale), static_cast<float>(angle),
                           colour, static_cast<float>(alpha));
}
inline void DrawSpritePart(const Scope& s, int32_t sprite, int32_t frame, double left, double top,
                           double width, double height, double x, double y) {
    draw_sprite_part_direct(s.self, sprite, frame, static_cast<float>(left), static_cast<float>(top),
                            static_cast<float>(width), static_cast<float>(height), static_cast<float>(x),
                            static_cast<float>(y));
}
// The direct grid entries: a copy of cell (x, y), a write, a new grid. With the runtime's grid
// checks on, a cell outside the grid reads cell (0, 0) and writes nothing, each with its message:
//
//   Value height = wq::GridGet(Of(obj::ingame_sys, iv::ds_grid).Get().Int(), column, row);
//   wq::GridSet(grid, column, row, 5);
inline Value GridGet(int32_t grid, int32_t x, int32_t y) {
    return Value::CopyOf(DsGrid_GetCellRef(grid, x, y));
}
inline void GridSet(int32_t grid, int32_t x, int32_t y, const Value& value) {
    DsGrid_SetCell(grid, x, y, value.Raw());
}
inline int32_t GridCreate(int32_t width, int32_t height) {
    return DsGrid_Create(width, height);
}

// Interaction and the action library.
inline bool KeyboardCheckDirect(int32_t key) {
    return keyboard_check_direct_direct(key) != 0;
}
inline void ActionSetRelative(bool relative) {
    action_set_relative_direct(relative);
}
inline void ActionSetAlarm(CInstance* self, int32_t steps, int32_t alarm) {
    action_set_alarm_direct(self, steps, alarm);
}
inline void ActionKillObject(CInstance* self) {
    action_kill_object_direct(self);
}
inline void ActionNextRoom() {
    action_next_room_direct();
}

namespace direct {
using ListEntry = ScriptValue* (*)(ScriptValue* result, int32_t count, ScriptValue** values);
inline Value OverList(ListEntry entry, std::initializer_list<CallArg> args) {
    constexpr size_t kInline = 16;
    ScriptValue* inlineValues[kInline];
    std::vector<ScriptValue*> many;
    ScriptValue** values = inlineValues;
    if (args.size() > kInline) {
        many.resize(args.size());
        values = many.data();
    }
    int32_t count = 0;
    for (const CallArg& a : args)
        values[count++] = a.Raw();
    Value result;
    entry(result.Raw(), count, values);
    return result;
}
}  // namespace direct

// The value with the smallest (largest) number, the first on ties, kind and all; the real 0 for
// none.
inline Value Min(std::initializer_list<CallArg> args) {
    return direct::OverList(min_direct, args);
}
inline Value Max(std::initializer_list<CallArg> args) {
    return direct::OverList(max_direct, args);
}
// One of the values at random (one draw); the real 0 for none.
inline Value Choose(std::initializer_list<CallArg> args) {
    return direct::OverList(choose_direct, args);
}

// Instances and the game. Targets as the built-ins take them: an obj:: index, an instance id,
// -1 self, -2 other, -3 all; the scope gives self and other.
inline int32_t InstanceNumber(const Scope& s, int32_t target) {
    return instance_number_direct(s.self, s.other, target);
}
inline bool InstanceExists(const Scope& s, int32_t target) {
    return instance_exists_direct(s.self, s.other, target);
}
// The new instance's id after its Create event; -1 for a missing object.
inline int32_t InstanceCreate(double x, double y, int32_t object) {
    return instance_create_direct(static_cast<float>(x), static_cast<float>(y), object);
}
// Destroys the scope's self (its Destroy event runs once).
inline void InstanceDestroy(const Scope& s) {
    instance_destroy_direct(s.self);
}
inline void GameEnd() {
    game_end_direct();
}
inline void ShowDebugMessage(const Value& v) {
    show_debug_message_direct(v.Raw());
}

}  // namespace wq
