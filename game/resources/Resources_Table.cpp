#include <cstring>

#include "resources/Resources.h"

namespace wq {

namespace {
const ObjectDef kObjects[] = {
#define RES_OBJECT(index, name, sprite, mask, visible, solid, depth, persistent, parent, events) \
    {index, #name, sprite, mask, visible != 0, solid != 0, depth, persistent != 0, parent, events},
#include "resources/Resources_Objects.def"
#undef RES_OBJECT
};
const SpriteDef kSprites[] = {
#define RES_SPRITE(index, name, width, height, xorigin, yorigin, frames) \
    {index, #name, width, height, xorigin, yorigin, frames},
#include "resources/Resources_Sprites.def"
#undef RES_SPRITE
};
const BackgroundDef kBackgrounds[] = {
#define RES_BACKGROUND(index, name) {index, #name},
#include "resources/Resources_Backgrounds.def"
#undef RES_BACKGROUND
};
const FontDef kFonts[] = {
#define RES_FONT(index, name, typeface, size, bold) {index, #name, typeface, size, bold != 0},
#include "resources/Resources_Fonts.def"
#undef RES_FONT
};
const SoundDef kSounds[] = {
#define RES_SOUND(index, name) {index, #name},
#include "resources/Resources_Sounds.def"
#undef RES_SOUND
};
const ShaderDef kShaders[] = {
#define RES_SHADER(index, name) {index, #name},
#include "resources/Resources_Shaders.def"
#undef RES_SHADER
};
const ScriptDef kScripts[] = {
#define RES_SCRIPT(index, name) {index, #name},
#include "resources/Resources_Scripts.def"
#undef RES_SCRIPT
};

const char* const kEventTypeNames[] = {"Create", "Destroy", "Alarm", "Step",     "Collision", "Keyboard",
                                       "Mouse",  "Other",   "Draw",  "KeyPress", "KeyRelease"};
constexpr int32_t kEventTypeCount = sizeof(kEventTypeNames) / sizeof(kEventTypeNames[0]);
}  // namespace

// ---- Built-in and variable name tables ----
namespace fn {
CompiledBuiltinName Table[row::kCount + 1] = {
#define RES_BUILTIN(name) {#name, -1},
#include "resources/Resources_Builtins.def"
#undef RES_BUILTIN
    {nullptr, -1},
};
}  // namespace fn
namespace iv {
SlotName Table[row::kCount] = {
#define RES_VARIABLE(name) {#name, row::name},
#define RES_VARIABLE_AS(id, name) {#name, row::id},
#include "resources/Resources_InstanceVariables.def"
#undef RES_VARIABLE_AS
#undef RES_VARIABLE
};
}  // namespace iv
namespace gv {
SlotName Table[row::kCount] = {
#define RES_VARIABLE(name) {#name, row::name},
#include "resources/Resources_GlobalVariables.def"
#undef RES_VARIABLE
};
}  // namespace gv
namespace bv {
CompiledVariableName Table[row::kCount + 1] = {
#define RES_VARIABLE(name) {#name, -1},
#include "resources/Resources_BuiltinVariables.def"
#undef RES_VARIABLE
    {nullptr, -1},
};
}  // namespace bv

std::span<const ObjectDef> Objects() {
    return kObjects;
}
std::span<const SpriteDef> Sprites() {
    return kSprites;
}
std::span<const BackgroundDef> Backgrounds() {
    return kBackgrounds;
}
std::span<const FontDef> Fonts() {
    return kFonts;
}
std::span<const SoundDef> Sounds() {
    return kSounds;
}
std::span<const ShaderDef> Shaders() {
    return kShaders;
}
std::span<const ScriptDef> Scripts() {
    return kScripts;
}

const char* EventTypeName(int32_t type) {
    return (type >= 0 && type < kEventTypeCount) ? kEventTypeNames[type] : nullptr;
}

std::vector<ObjectEvent> EventsOf(const ObjectDef& object) {
    std::vector<ObjectEvent> events;
    const char* p = object.events;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* word = p;
        while (*p && *p != ' ')
            ++p;
        std::string text(word, p);
        size_t bar = text.rfind('_');
        if (bar == std::string::npos || bar + 1 >= text.size()) continue;
        std::string type = text.substr(0, bar);
        int32_t number = 0;
        bool digits = true;
        for (size_t i = bar + 1; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                digits = false;
            else
                number = number * 10 + (text[i] - '0');
        }
        for (int32_t t = 0; digits && t < kEventTypeCount; ++t) {
            if (type == kEventTypeNames[t]) {
                events.push_back({t, number, std::string("wql_Object_") + object.name + "_" + text});
                break;
            }
        }
    }
    return events;
}

std::vector<std::string> NamedEntries() {
    std::vector<std::string> names;
    for (const ObjectDef& o : Objects())
        for (ObjectEvent& e : EventsOf(o))
            names.push_back(std::move(e.entry));
    for (const RoomDef& r : Rooms())
        if (r.creationCode) names.push_back(r.creationCode);
    for (const ScriptDef& s : Scripts())
        names.push_back(std::string("wql_Script_") + s.name);
    return names;
}

}  // namespace wq
