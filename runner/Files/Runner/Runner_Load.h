// Loading the game: the record that the compiled game hands over, finding and reading the
// game-data file, options.ini and the debug side file beside it, preparing every resource before
// the first room, and giving it all back at teardown.
//
// Start-up calls, in order: GameData_SetCompiledGame (the compiled game's record, if any),
// RunnerLoad_Game, GameData_PrePass(RunnerLoad_Data(), RunnerLoad_Size()), Function_RegisterLibraries
// for the header just read, RunnerLoad_InitGraphics once the window exists, and RunnerLoad_PrepareGame as the last step.
// RunnerLoad_FreeGameData at teardown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/GameData/GameData_Compiled.h"


// The game-data file name (from the command line, data.win beside the executable, or a choice);
// owned by the start sequence. RunnerLoad_Game replaces it with the resolved path.
extern char* GameFileName;
// The first game file of the process (kept for the chained-game built-ins).
extern char* FirstGameFileName;

// Allowed orientations from options.ini (read by os_lock_orientation).
extern bool OrientLandscape, OrientLandscapeFlipped, OrientPortrait, OrientPortraitFlipped;

// The game's options.ini (null when there is none), held until the process ends or the next load.
class IniFile;
IniFile* RunnerLoad_GetIniFile();

// Finds and reads the game (asking with the open-file dialog when no name was given and a window
// may be shown). Without any game the process exits with code 1 (a chained game ends instead).
void RunnerLoad_Game();
// The header pre-pass over the loaded file; a malformed file is reported ("Error on load ...")
// and answers false.
bool RunnerLoad_PrePass();
// Reads options.ini's [DEFAULT] keys (and hands the [Windows] section on).
void Options_Read(IniFile* ini);
// The loaded file (valid until RunnerLoad_FreeGameData).
uint8_t* RunnerLoad_Data();
uint32_t RunnerLoad_Size();

// The debug side file: "DBGI" and "SCPT" keep a pointer past their first word, "INST" its count
// and the rest. Always true; a malformed side file is ignored with a warning.
bool DebugFile_Read(const uint8_t* data, uint32_t size);
const uint8_t* DebugFile_Info();     // DBGI
const uint8_t* DebugFile_Sources();  // SCPT
int32_t DebugFile_InstanceCount();
const uint8_t* DebugFile_InstanceNames();

bool RunnerLoad_LoadGameData();
bool RunnerLoad_PrepareResources();
// srand(2101988), the main pass, the globals' flags, the preparation steps and Run_Start.
bool RunnerLoad_PrepareGame();
bool RunnerLoad_InitGraphics();
void RunnerLoad_FreeGameData();

// The options.ini path for a game file: its folder, a '/' and "options.ini"; the debug side file:
// the name with its extension replaced by ".qzdebug". The ini path is empty for a
// name without a folder; a name without a dot gets ".qzdebug" appended.
void RunnerLoad_IniPath(const char* gameFile, char* out, size_t size);
void RunnerLoad_DebugPath(const char* gameFile, char* out, size_t size);
