// The game's resources: the one table of its objects, rooms, sprites, backgrounds, fonts, sounds,
// shader and scripts, with every index the game relies on, and the constants that game code uses:
//
//   wq::obj::ingame_sys      object index 4           wq::spr::spr_reference   sprite index 7
//   wq::room::offline        room index 5             wq::font::font_test_1    font index 9
//   wq::snd::click_1         sound index 0            wq::bg::cliff_1_b        background index 14
//   wq::scr::iso_x           script index             wq::shd::sh_CRT_Windows  shader index 0
//   wq::fn::draw_text        a built-in to call       wq::iv::my_state         an instance variable
//   wq::gv::iam              a global variable        wq::bv::view_xview       a built-in variable
//
// The table itself lives in the .def files beside this header, one line per resource; the
// choices made where the game's own documents give no index are written beside the lines. To
// add a variable or a built-in the code needs, add its line to the matching .def file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Files/Function/Function_Table.h"
#include "Files/Runner/Runner_Load.h"
#include "kit/Kit_Scope.h"
#include "kit/Kit_Variables.h"

namespace wq {

// ---- Resource indices ----
namespace obj {
enum : int32_t {
#define RES_OBJECT(index, name, ...) name = index,
#include "resources/Resources_Objects.def"
#undef RES_OBJECT
};
}  // namespace obj
namespace spr {
enum : int32_t {
#define RES_SPRITE(index, name, ...) name = index,
#include "resources/Resources_Sprites.def"
#undef RES_SPRITE
};
}  // namespace spr
namespace bg {
enum : int32_t {
#define RES_BACKGROUND(index, name, ...) name = index,
#include "resources/Resources_Backgrounds.def"
#undef RES_BACKGROUND
};
}  // namespace bg
namespace font {
enum : int32_t {
#define RES_FONT(index, name, ...) name = index,
#include "resources/Resources_Fonts.def"
#undef RES_FONT
};
}  // namespace font
namespace snd {
enum : int32_t {
#define RES_SOUND(index, name, ...) name = index,
#include "resources/Resources_Sounds.def"
#undef RES_SOUND
};
}  // namespace snd
namespace shd {
enum : int32_t {
#define RES_SHADER(index, name, ...) name = index,
#include "resources/Resources_Shaders.def"
#undef RES_SHADER
};
}  // namespace shd
namespace scr {
enum : int32_t {
#define RES_SCRIPT(index, name) name = index,
#include "resources/Resources_Scripts.def"
#undef RES_SCRIPT
};
}  // namespace scr
namespace room {
enum : int32_t {
#define RES_ROOM(index, name) name = index,
#include "resources/Resources_Rooms.def"
#undef RES_ROOM
};
}  // namespace room

// ---- Built-ins the game calls, and the variables it uses ----
namespace fn {
namespace row {
enum : int32_t {
#define RES_BUILTIN(name) name,
#include "resources/Resources_Builtins.def"
#undef RES_BUILTIN
    kCount
};
}  // namespace row
// The compiled game's built-in name table (ended by a null name); indices filled at load.
extern CompiledBuiltinName Table[row::kCount + 1];
#define RES_BUILTIN(name) inline constexpr Builtin name{&Table[row::name]};
#include "resources/Resources_Builtins.def"
#undef RES_BUILTIN
}  // namespace fn

namespace iv {
namespace row {
enum : int32_t {
#define RES_VARIABLE(name) name,
#define RES_VARIABLE_AS(id, name) id,
#include "resources/Resources_InstanceVariables.def"
#undef RES_VARIABLE_AS
#undef RES_VARIABLE
    kCount
};
}  // namespace row
// Instance variables: slot bound at load.
extern SlotName Table[row::kCount];
#define RES_VARIABLE(name) inline constexpr InstanceVar name{&Table[row::name]};
#define RES_VARIABLE_AS(id, name) inline constexpr InstanceVar id{&Table[row::id]};
#include "resources/Resources_InstanceVariables.def"
#undef RES_VARIABLE_AS
#undef RES_VARIABLE
}  // namespace iv

namespace gv {
namespace row {
enum : int32_t {
#define RES_VARIABLE(name) name,
#include "resources/Resources_GlobalVariables.def"
#undef RES_VARIABLE
    kCount
};
}  // namespace row
extern SlotName Table[row::kCount];
#define RES_VARIABLE(name) inline constexpr GlobalVar name{&Table[row::name]};
#include "resources/Resources_GlobalVariables.def"
#undef RES_VARIABLE
}  // namespace gv

namespace bv {
namespace row {
enum : int32_t {
#define RES_VARIABLE(name) name,
#include "resources/Resources_BuiltinVariables.def"
#undef RES_VARIABLE
    kCount
};
}  // namespace row
// The compiled game's variable-name table (ended by a null name); ids filled at load.
extern CompiledVariableName Table[row::kCount + 1];
#define RES_VARIABLE(name) inline constexpr BuiltinVar name{&Table[row::name]};
#include "resources/Resources_BuiltinVariables.def"
#undef RES_VARIABLE
}  // namespace bv

// ---- The table's rows ----
struct ObjectDef {
    int32_t index;
    const char* name;
    int32_t sprite;  // -1: none
    int32_t mask;    // -1: the sprite's own
    bool visible;
    bool solid;
    int32_t depth;
    bool persistent;
    int32_t parent;      // -1: none
    const char* events;  // "Create_0 Step_0 Other_10 ...": the events the object has
};
struct SpriteDef {
    int32_t index;
    const char* name;
    int32_t width, height;  // 0: not fixed by the game's documents
    int32_t xorigin, yorigin;
    int32_t frames;  // 0: not fixed
};
struct BackgroundDef {
    int32_t index;
    const char* name;
};
struct FontDef {
    int32_t index;
    const char* name;
    const char* typeface;  // "": not fixed
    int32_t size;          // 0: not fixed
    bool bold;
};
struct SoundDef {
    int32_t index;
    const char* name;
};
struct ShaderDef {
    int32_t index;
    const char* name;
};
struct ScriptDef {
    int32_t index;
    const char* name;
};
struct RoomView {
    bool visible;
    int32_t xview, yview, wview, hview;
    int32_t xport, yport, wport, hport;
    int32_t hborder, vborder, hspeed, vspeed;
    int32_t follow;  // object to follow, -1 none
};
struct RoomInstance {
    int32_t x, y;
    int32_t object;
};
struct RoomDef {
    int32_t index;
    const char* name;
    int32_t width, height;
    int32_t speed;
    uint32_t colour;
    bool persistent;
    bool enableViews;
    std::vector<RoomView> views;
    std::vector<RoomInstance> instances;
    const char* creationCode;  // entry name, or null
};

std::span<const ObjectDef> Objects();
std::span<const SpriteDef> Sprites();
std::span<const BackgroundDef> Backgrounds();
std::span<const FontDef> Fonts();
std::span<const SoundDef> Sounds();
std::span<const ShaderDef> Shaders();
std::span<const ScriptDef> Scripts();
std::span<const RoomDef> Rooms();

// An event of an object: its type and number, and the name of its compiled entry.
struct ObjectEvent {
    int32_t type;
    int32_t number;
    std::string entry;  // wql_Object_<object>_<Event>_<number>
};
// The events an object has, as its row lists them. A word that names no event is skipped (the
// table test reports it).
std::vector<ObjectEvent> EventsOf(const ObjectDef& object);
// "Create", "Destroy", "Alarm" ... for event types 0 to 10; null otherwise.
const char* EventTypeName(int32_t type);
// Every compiled entry the table names, in code-table order: object events (objects in index
// order), room creation code, then scripts.
std::vector<std::string> NamedEntries();

}  // namespace wq

// Every script's compiled entry, for script-to-script calls: s.Script(wql_Script_iso_x, {gx, gy}).
#define RES_SCRIPT(index, name)                                                              \
    void wql_Script_##name(CInstance* self, CInstance* other, ScriptValue* result, int argc, \
                           ScriptValue** argv);
#include "resources/Resources_Scripts.def"
#undef RES_SCRIPT
