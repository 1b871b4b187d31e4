// Saving and loading a running game (game_save, game_load and their buffer forms).
//
// A saved game is a byte buffer: a header of game state (it starts with the format version 851),
// the global variables, every live room (one slot per room copy) with its tiles and instances, and
// the virtual-key section. Saving writes at once. Loading only queues a buffer; the queued load is
// applied at the start of the next step, never in the middle of an event.
//
// Saved games are outside input. A load first reads the whole buffer into a staging copy, checking
// every count, text and nesting depth against what the buffer holds; the running game changes only
// when all of it has been read. A buffer that does not read whole, or whose version is not 851,
// changes nothing and is reported on the trace console as "WARNING: Game load failed, <reason>".
#pragma once

#include <cstdint>

class CInstance;
class IBuffer;

constexpr int32_t SAVE_FORMAT_VERSION = 851;

// game_save: the saved game written to the file of that name in the save area. False when the name
// is refused or the file could not be written.
bool SaveGame(const char* name);
// game_save_buffer: the saved game written into buffer `index` at its position. False for a missing
// buffer, or when the buffer had no room for all of it.
bool SaveGameToBuffer(int32_t index);
// Writes the saved game into the buffer at its position; false when a write found no room.
bool SaveGame_Write(IBuffer* buffer);

// game_load: reads the file (save area first, then beside the game data) into a new buffer and
// queues it. False, with a "WARNING: Game load failed, ..." line, for a null name or a missing
// file, and when a file load is already queued (the new buffer is then deleted).
bool LoadGame(const char* name);
// game_load_buffer: queues buffer `index` (replacing a queued script buffer). False while a file
// load is queued ("WARNING: Load game being ignored due to load game already queued") and for a
// missing buffer ("WARNING: No buffer available for %d").
bool QueueLoad(int32_t index);
// Applies the queued load (start of every step); false when nothing was queued or the load failed.
// A buffer of a file load is deleted afterwards whatever the result.
bool ExecuteQueuedLoad();
// The format version the last load read (0 before any).
int32_t SaveGame_LastVersionRead();

// One instance record (written for every instance of a saved room).
void Instance_Serialise(CInstance* instance, IBuffer* buffer);

// Registers game_save, game_load, game_save_buffer, game_load_buffer, action_save_game and
// action_load_game. game_load and action_load_game remember the name and ask for the room change
// "load a saved game"; the main loop then calls SaveGame_LoadPending.
void SaveGameFunctions_Register();
// The load of the saved game remembered by game_load (the main loop's room change); false when
// it could not be loaded.
bool SaveGame_LoadPending();

// Forgets the queue and the remembered name, deleting a queued file buffer (a new run, tests).
void SaveGame_Reset();
