// The game-data file: the chunked container that holds a game (header, options, resources, code
// tables, texture pages), read in two passes. The header pre-pass takes the header, the string
// table, the code list and the variable table (the start sequence then registers the built-in
// functions for that header); the main pass resets every resource manager and hands each chunk to
// its reader.
//
// The file is outside input. Before any reader runs, the container is checked whole: the FORM
// length must equal the file size - 8, every chunk must lie inside the file, every tag must be
// known, the header must come first and no chunk may appear twice. Every reader checks each
// offset, count and length against the file (GameData_View.h). The first failure ends the load
// with an "Error on load" text, and the managers are emptied again: a failed load leaves no
// half-loaded game behind.
//
// Chunks that other areas own (sprites, backgrounds, paths, fonts, sounds, shaders, extensions)
// go to those areas' readers, listed in one table with their managers' resets; an area not built
// yet accepts its chunk and skips it with a warning (GameData_SkipChunk).
#pragma once

#include <cstdint>

#include "Files/GameData/GameData_Layout.h"
#include "Files/GameData/GameData_View.h"

class CRoom;
struct RoomView;

struct GameDataChunk {
    char tag[5];
    uint32_t offset;  // of the data, from the start of the file
    uint32_t length;
};

// The header (GEN8) as read. Texts the header names are copies owned here.
struct GameDataHeader {
    bool present = false;
    uint8_t debugFlag = 0;
    int32_t formatVersion = 0;
    const char* fileName = nullptr;  // inside the file
    char* configName = nullptr;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    int32_t gameId = 0;
    uint8_t guid[16] = {};
    char* projectName = nullptr;
    int32_t major = 0, minor = 0, release = 0, build = 0;
    int32_t windowWidth = 0, windowHeight = 0;  // format 8 and later
    uint32_t infoFlags = 0;                     // bit 0 cleared under "-inawindow"
    char* displayName = nullptr;                // format 10 and later
    uint64_t field104 = 0;
    uint64_t featureFlags = ~0ull;  // format 12 and later; all ones before
    int32_t steamAppId = 0;
    int32_t field124 = 0;
    bool hasGameSpeed = false;  // version-2 game of format 14 or later
    float gameSpeed = 0.0f;
};

extern GameDataHeader GameData_Header;
extern int32_t FormatVersion;
extern bool GameVersion2;
// The header asks for script objects (format 8 or later).
extern bool ScriptObjectMode;
// FormatVersion >= 15: the variable, function and code records of the newer layout.
extern bool GameData_NewLayout;
// 800, or 700 for a GEN7 or GENL header.
extern int32_t GameData_Generation;
extern bool GameData_SteamBuild;
// "-inawindow": the header's full-screen bit is cleared. Set by the command line.
extern bool GameData_ForceWindowed;

// The file being loaded (valid from the pre-pass until RunnerLoad_FreeGameData).
extern GameDataView GameData_File;

// ---- Tables the pre-pass keeps ----
int32_t GameData_StringCount();
const char* GameData_String(int32_t index);  // null outside the table

struct GameDataCodeEntry {
    const char* name;
    const uint8_t* bytecode;  // inside the file
    uint32_t length;          // bytes of bytecode
    int32_t startOffset;      // format 15: offset of the first instruction
    uint16_t localCount;
    uint16_t argumentCount;
    uint32_t field16;  // format 15: 0 for an entry whose bytecode starts there
};
bool GameData_HasBytecode();
int32_t GameData_CodeEntryCount();
bool GameData_GetCodeEntry(int32_t index, GameDataCodeEntry* out);

// Events, scripts and rooms load their code when the game is compiled or has bytecode.
bool GameData_HasCode();
// True for -1 (no code) and for an index of the game's code table.
bool GameData_CodeIdValid(int32_t id);

// ---- Texture pages ----
// One entry per TPAG record, copied out of the file (the TXTR reader rewrites `page` to the
// texture slot). Readers of sprites, backgrounds and fonts find an entry by its file offset.
struct TexturePageEntry {
    int16_t x, y, width, height;
    int16_t cropX, cropY, cropWidth, cropHeight;
    int16_t frameWidth, frameHeight;
    int16_t page;
};
int32_t GameData_TexturePageCount();
TexturePageEntry* GameData_TexturePage(int32_t index);
// The entry read from `fileOffset`; null for 0 or an offset that starts no entry.
TexturePageEntry* GameData_FindTexturePage(uint32_t fileOffset);
// Texture slot of TXTR entry `index`, -1 outside the table or when no texture was made.
int32_t GameData_TextureSlot(int32_t index);
int32_t GameData_TextureCount();

// ---- Readers of other areas ----
// The answer of a chunk reader whose area is not built yet: a warning, and the load goes on.
bool GameData_SkipChunk(const char* tag);

// ---- Passes ----
// Both answer false after a failure, with GameData_LastError() holding the "Error on load" text;
// the caller reports it (GameData_ReportLoadError).
bool GameData_PrePass(uint8_t* data, uint32_t size);
bool GameData_ProcessChunks(uint8_t* data, uint32_t size);
const char* GameData_LastError();
// Shows the text with abort; ends the process with exit code 1, or the game in a chained run.
void GameData_ReportLoadError(const char* text);

// Checks the container and lists its chunks (a new[] array the caller deletes).
bool GameData_ParseContainer(GameDataView& file, GameDataChunk** chunks, int32_t* count);

// ---- Readers of this file ----
bool GEN8_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool VARI_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool FUNC_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool CODE_Fixup(GameDataView& file, uint32_t offset, uint32_t length);
bool TPAG_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool TXTR_Load(GameDataView& file, uint32_t offset, uint32_t length);

// Empties every manager this area resets (the reset step of the main pass).
void GameData_ResetManagers();
// Forgets the file, the header and the kept tables (teardown, tests). Does not free the data.
void GameData_Forget();
// Empties the path table (its installed reset), as teardown does before the file goes.
void GameData_ResetPaths();
