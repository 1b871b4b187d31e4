// The room built-ins, which change a room's definition (seen the next time the room is entered),
// and the asset lookups by name.
#include <cstring>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Object/Object_Table.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Table.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Shader/Shader.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

namespace {
using resource::Report;
using resource::SetBool;

CRoom* RoomArg(ScriptValue* args, int i) {
    return Room_Get(QZGI32(args, i));
}

// Frees the old memory-manager text and keeps a copy of the new one.
void ReplaceText(char*& field, const char* text) {
    char* copy = String_Duplicate(text);
    MemoryManager::Free(field);
    field = copy;
}

BUILTIN(F_RoomSetWidth) {
    if (CRoom* room = RoomArg(args, 0)) room->width = QZGI32(args, 1);
}
BUILTIN(F_RoomSetHeight) {
    if (CRoom* room = RoomArg(args, 0)) room->height = QZGI32(args, 1);
}
BUILTIN(F_RoomSetCaption) {
    if (CRoom* room = RoomArg(args, 0)) ReplaceText(room->caption, QZGS(args, 1));
}
BUILTIN(F_RoomSetPersistent) {
    if (CRoom* room = RoomArg(args, 0)) room->persistent = QZGB(args, 1);
}
// The text is kept; the room's compiled creation code stays what it was.
BUILTIN(F_RoomSetCode) {
    if (CRoom* room = RoomArg(args, 0)) ReplaceText(room->creationCodeName, QZGS(args, 1));
}
BUILTIN(F_RoomSetBackgroundColour) {
    CRoom* room = RoomArg(args, 0);
    if (!room) return;
    room->colour = QZGI32(args, 1);
    room->showColour = QZGB(args, 2);
}

BUILTIN(F_RoomSetBackground) {
    CRoom* room = RoomArg(args, 0);
    const int32_t slot = QZGI32(args, 1);
    if (!room || slot < 0 || slot >= ROOM_BACKGROUND_SLOTS) return;
    RoomBackground& b = room->backgrounds[slot];
    b.visible = QZGB(args, 2);
    b.foreground = QZGB(args, 3);
    b.index = QZGI32(args, 4);
    b.x = QZGF(args, 5);
    b.y = QZGF(args, 6);
    b.htiled = QZGB(args, 7);
    b.vtiled = QZGB(args, 8);
    b.xscale = 1.0f;
    b.yscale = 1.0f;
    b.hspeed = QZGF(args, 9);
    b.vspeed = QZGF(args, 10);
    b.alpha = QZGF(args, 11);
}

BUILTIN(F_RoomSetView) {
    CRoom* room = RoomArg(args, 0);
    const int32_t index = QZGI32(args, 1);
    if (!room || index < 0 || index >= ROOM_VIEW_SLOTS) return;
    RoomView& v = room->views[index];
    v.enabled = QZGB(args, 2);
    v.xview = QZGF(args, 3);
    v.yview = QZGF(args, 4);
    v.wview = QZGF(args, 5);
    v.hview = QZGF(args, 6);
    v.xport = QZGI32(args, 7);
    v.yport = QZGI32(args, 8);
    v.wport = QZGI32(args, 9);
    v.hport = QZGI32(args, 10);
    v.hborder = QZGI32(args, 11);
    v.vborder = QZGI32(args, 12);
    v.hspeed = QZGI32(args, 13);
    v.vspeed = QZGI32(args, 14);
    v.object = QZGI32(args, 15);
}

BUILTIN(F_RoomSetViewEnabled) {
    if (CRoom* room = RoomArg(args, 0)) room->enableViews = QZGB(args, 1);
}

BUILTIN(F_RoomGetCamera) {
    CRoom* room = RoomArg(args, 0);
    const int32_t view = QZGI32(args, 1);
    Result_SetReal(result, (room && view >= 0 && view < ROOM_VIEW_SLOTS) ? room->views[view].cameraId : -1);
}

BUILTIN(F_RoomDuplicate) {
    const int32_t index = QZGI32(args, 0);
    Result_SetReal(result, Room_Exists(index) ? Room_Duplicate(index) : -1);
}
BUILTIN(F_RoomAssign) {
    if (!Room_Assign(QZGI32(args, 0), QZGI32(args, 1))) Report("Error assigning a room.");
}

// A new instance definition with the next instance id.
BUILTIN(F_RoomInstanceAdd) {
    CRoom* room = RoomArg(args, 0);
    if (!room) {
        Result_SetReal(result, -1.0);
        return;
    }
    RoomInstanceDef def;
    def.x = Real_TruncToInt32(QZGF(args, 1));
    def.y = Real_TruncToInt32(QZGF(args, 2));
    def.objectIndex = QZGI32(args, 3);
    def.id = ++Room_LastInstanceId;
    room->instanceDefs.push_back(def);
    Result_SetReal(result, def.id);
}

// The definitions stay: clearing them is not supported.
BUILTIN(F_RoomInstanceClear) {}

// The tile rows share their checks; `colour` is 0xAABBGGRR.
void AddTile(ScriptValue* result, ScriptValue* args, float xscale, float yscale, uint32_t colour) {
    Result_SetReal(result, -1.0);
    const int32_t background = QZGI32(args, 1);
    if (!Background_Exists(background)) {
        Report("Background does not exist.");
        return;
    }
    CRoom* room = RoomArg(args, 0);
    if (!room) return;
    RoomTileDef def;
    def.background = background;
    def.left = QZGI32(args, 2);
    def.top = QZGI32(args, 3);
    def.width = QZGI32(args, 4);
    def.height = QZGI32(args, 5);
    def.x = QZGI32(args, 6);
    def.y = QZGI32(args, 7);
    def.depth = QZGI32(args, 8);
    def.xscale = xscale;
    def.yscale = yscale;
    def.colour = colour;
    def.id = ++Room_LastTileId;
    room->tileDefs.push_back(def);
    Result_SetReal(result, def.id);
}

BUILTIN(F_RoomTileAdd) {
    AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

BUILTIN(F_RoomTileAddExt) {
    float alpha = QZGF(args, 11);
    if (!(alpha >= 0.0f)) alpha = 0.0f;  // NaN counts as 0
    if (alpha > 1.0f) alpha = 1.0f;
    const uint32_t colour = (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xFFFFFFu;
    AddTile(result, args, QZGF(args, 9), QZGF(args, 10), colour);
}

BUILTIN(F_RoomTileClear) {
    if (CRoom* room = RoomArg(args, 0)) room->tileDefs.clear();
}

// ---- Assets ----

BUILTIN(F_AssetGetIndex) {
    Asset_ResolveName(QZGS(args, 0), result);
}

BUILTIN(F_AssetGetType) {
    const char* name = QZGS(args, 0);
    struct Kind {
        int32_t (*find)(const char* name);
        int32_t type;
    };
    static const Kind kKinds[] = {
        {Object_FindByName, 0}, {Sprite_Find, 1},  {Sound_FindAnyByName, 2}, {Background_Find, 4},
        {Path_Find, 5},         {Font_Find, 7},    {TimeLine_Find, 8},       {Script_FindByName, 6},
        {Room_Find, 3},         {Shader_Find, 10},
    };
    int32_t type = -1;
    if (name)
        for (const Kind& kind : kKinds)
            if (kind.find(name) >= 0) {
                type = kind.type;
                break;
            }
    Result_SetReal(result, type);
}
}  // namespace

const BuiltinRow kRoomRows[] = {
    {"room_name", Bind<Room_GetName>, 1, 0},
    {"room_exists", Bind<Room_Exists>, 1, 0},
    {"room_get_name", Bind<Room_GetName>, 1, 0},
    {"room_set_width", F_RoomSetWidth, 2, 1},
    {"room_set_height", F_RoomSetHeight, 2, 1},
    {"room_set_caption", F_RoomSetCaption, 2, 1},
    {"room_set_persistent", F_RoomSetPersistent, 2, 1},
    {"room_set_code", F_RoomSetCode, 2, 1},
    {"room_set_background_color", F_RoomSetBackgroundColour, 3, 1},
    {"room_set_background_colour", F_RoomSetBackgroundColour, 3, 1},
    {"room_set_background", F_RoomSetBackground, 12, 1},
    {"room_set_view", F_RoomSetView, 16, 1},
    {"room_set_view_enabled", F_RoomSetViewEnabled, 2, 1},
    {"room_add", Bind<Room_Add>, 0, 1},
    {"room_duplicate", F_RoomDuplicate, 1, 1},
    {"room_assign", F_RoomAssign, 2, 1},
    {"room_instance_add", F_RoomInstanceAdd, 4, 1},
    {"room_instance_clear", F_RoomInstanceClear, 1, 1},
    {"room_tile_add", F_RoomTileAdd, 9, 1},
    {"room_tile_add_ext", F_RoomTileAddExt, 12, 1},
    {"room_tile_clear", F_RoomTileClear, 1, 1},
    {"room_get_camera", F_RoomGetCamera, 2, 1, BuiltinData::Version2},
};

void RoomFunctions_Register() {
    Builtin_AddRows(kRoomRows);
}

const BuiltinRow kAssetRows[] = {
    {"asset_get_index", F_AssetGetIndex, 1, 1},
    {"asset_get_type", F_AssetGetType, 1, 1},
};

void AssetFunctions_Register() {
    Builtin_AddRows(kAssetRows);
}
