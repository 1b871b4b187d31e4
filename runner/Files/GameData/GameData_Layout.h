// Layout facts of the game-data file that the runtime's readers and the data-file writer
// (tools/gamedata) share. Plain constants only: this header is included by host tools too.
//
// Container: "FORM", u32 length of the rest (file size - 8), then chunks back to back, each a
// 4-byte tag, a u32 data length and the data. All integers little-endian; offsets inside records
// count from the start of the file, 0 meaning none. A name or text is the offset of a string-table
// text: a u32 length stands just before the text and a NUL just after it.
//
// Event action lists (our layout; the object and timeline records point at them):
//   u32 action count n, then n action records of GAMEDATA_ACTION_SIZE bytes:
//     +0 i32 kind (GAMEDATA_ACTION_CODE: run a code entry)
//     +4 i32 code id: a code entry index (a compiled game's code table, or the CODE chunk), or -1
// The runtime runs the first action's code entry; later actions are carried for tools.
// In an object record an event entry is {u32 event number, action list}; a timeline moment's
// offset points at an action list directly.
//
// Local-variable tables (our layout; format 15 FUNC chunks, after the function entries):
//   u32 record count, then per record {u32 local count n, code name, n local names}.
#pragma once

#include <cstdint>

constexpr uint32_t GAMEDATA_ACTION_SIZE = 8;
constexpr int32_t GAMEDATA_ACTION_CODE = 0;

// Object event lists: one per event type.
constexpr int32_t GAMEDATA_EVENT_TYPES = 12;
// Event numbers of every type but collision stay below this bound (keys, alarms, user and
// asynchronous events); a collision event's number is an object index.
constexpr int32_t GAMEDATA_EVENT_NUMBER_LIMIT = 256;
constexpr int32_t GAMEDATA_EVENT_COLLISION = 4;

// Header record (GEN8), format 15: field offsets from the start of the record.
enum : uint32_t {
    GEN8_DEBUG = 0,      // byte
    GEN8_FORMAT = 1,     // byte
    GEN8_FILE_NAME = 4,  // text
    GEN8_CONFIG = 8,     // text
    GEN8_LAST_INSTANCE = 12,
    GEN8_LAST_TILE = 16,
    GEN8_GAME_ID = 20,
    GEN8_GUID = 24,     // 16 bytes
    GEN8_PROJECT = 40,  // text
    GEN8_MAJOR = 44,
    GEN8_MINOR = 48,
    GEN8_RELEASE = 52,
    GEN8_BUILD = 56,
    GEN8_WIDTH = 60,
    GEN8_HEIGHT = 64,
    GEN8_INFO = 68,
    GEN8_DISPLAY_NAME = 100,  // text
    GEN8_FIELD_104 = 104,     // 64-bit
    GEN8_FEATURES = 112,      // 64-bit
    GEN8_STEAM_ID = 120,
    GEN8_FIELD_124 = 124,
    GEN8_ROOM_COUNT = 128,  // then the room order
};
constexpr uint32_t GEN8_INFO_FULLSCREEN = 1u << 0;
constexpr uint32_t GEN8_INFO_STEAM = 1u << 12;
constexpr uint32_t GEN8_INFO_SCRIPT_OBJECTS = 1u << 15;
// The format the writer produces and the newest the readers know.
constexpr int32_t GAMEDATA_FORMAT = 15;

// OPTN layout 2: marker, layout version, 64-bit flags ... constants from offset 64.
constexpr int32_t OPTN_MARKER = INT32_MIN;
constexpr int32_t OPTN_LAYOUT_VERSION = 2;
constexpr uint32_t OPTN_CONSTANTS = 64;
enum : uint32_t {
    OPTN_FLAG_NEW_AUDIO = 0x4,
    OPTN_FLAG_SHOW_CURSOR = 0x10,
    OPTN_FLAG_SET_DISPLAY_MODE = 0x80,
    OPTN_FLAG_FULLSCREEN_SWITCH = 0x200,
    OPTN_FLAG_FREEZE_INACTIVE = 0x8000,
    OPTN_FLAG_ABORT_ON_ERRORS = 0x200000,
    OPTN_FLAG_MARK_UNSET = 0x400000,
    OPTN_FLAG_COLLISION_TREE = 0x4000000,
};

// Room records: fixed part up to the layer list, instance and tile definitions.
constexpr uint32_t ROOM_RECORD_SIZE = 92;
constexpr uint32_t ROOM_BACKGROUND_WORDS = 10;
constexpr uint32_t ROOM_VIEW_WORDS = 14;
constexpr uint32_t ROOM_INSTANCE_SIZE = 36;
constexpr uint32_t ROOM_TILE_SIZE = 48;
constexpr uint32_t ROOM_FLAG_VIEWS = 1;
constexpr uint32_t ROOM_FLAG_CLEAR_VIEW_BACKGROUND = 2;
constexpr uint32_t ROOM_FLAG_KEEP_DISPLAY = 4;

// Texture-page entries: eleven int16.
constexpr uint32_t TPAG_ENTRY_SIZE = 22;

// The font chunk ends with 256 u16 character codes.
constexpr uint32_t FONT_CODE_TABLE_SIZE = 512;
