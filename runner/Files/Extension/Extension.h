// Extensions: the packages of the EXTN chunk (files of outside functions the game calls by name),
// their preparation and init and final functions; and the external library calls underneath them
// and under the external_* built-ins: binding a function of a shared library in the bundle folder
// (DLL_Define), calling it through a checked table of typed trampolines (DLL_Call), and freeing
// the library (DLL_Free).
#pragma once

#include <cstdint>

class GameDataView;
struct ScriptValue;
struct VideoDeviceTable;

// Empties the extension table (before the chunks of every load).
void Extension_Init();
// The EXTN chunk; false, with the view's error set, when malformed.
bool EXTN_Load(GameDataView& file, uint32_t offset, uint32_t length);

// The id of the first extension function with exactly that name (packages in table order), or -1.
int32_t Extension_FindFunction(const char* name);
// Calls extension function `id` with `argc` borrowed arguments; false for an id outside the
// tables (the result is left as it was). A function of a kind-4 file does nothing and answers true.
bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);

// At start, before the constants: drops the "QuexoGames" package, defines the files' constants and
// binds the functions of kind-1 files; true.
bool Extension_Prepare();
// Before the first room: the packages' init functions; false (after a fatal report) leaves the game
// without a room.
bool Extension_RunInitFunctions();
// After the game's last room: the packages' final functions; false when one could not be run.
bool Extension_RunFinalFunctions();
// The package table and the per-id tables back to their process-start state.
void Extension_Reset();

// ---- External library calls ----

// Binds `function` of library `library` (a name inside the bundle folder; ".dll" is read as
// ".so"). kinds[i] is 1 for a text argument, else real; textResult picks a text result. Answers
// the external id (0 or more) or -1 after the report the failure calls for. The requested
// convention is accepted and not consulted.
int32_t DLL_Define(const char* library, const char* function, int32_t convention, int32_t argc,
                   const int32_t* kinds, bool textResult);
// Calls external `id` with `argc` arguments; the result is set to real 0 first and stays so for a
// bad id, a wrong count, a freed library or calls switched off ("-ext").
void DLL_Call(int32_t id, int32_t argc, const ScriptValue* args, ScriptValue* result);
// Frees the library that the definitions with exactly this path name (as given to DLL_Define);
// their ids do nothing until the library is defined again.
void DLL_Free(const char* library);
// The number of definitions made (ids are 0 .. count - 1).
int32_t DLL_Count();
// Forgets every definition, frees the textures a library made through the drawing table and
// closes every library.
void DLL_Reset();

// ---- The video library's drawing table ----

// The table window_device() hands out (VideoDeviceTable.h); it lives as long as the process.
const VideoDeviceTable* Extension_VideoDeviceTable();
// Frees the textures a library made through the table and forgets them (with DLL_Reset).
void Extension_VideoDeviceReset();
