// The platform service binding: when the game data names an application (the header's
// application id), the service library beside the program is loaded at run time, started during
// the built-in registration, driven once per step and shut down at the end of the game. With id 0
// nothing is loaded and every steam_* built-in gives its neutral answer.
#pragma once

#include <cstdint>

// Starts the service (Steam_Init), then registers every steam_* row whatever the outcome.
void Steam_RegisterBuiltins();
// The start: writes "steam_appid.txt" into the program's folder, loads the library, looks up its
// entry points, starts it and the four service areas. Logs every failure; a failed start is not
// retried until the reset.
void Steam_Init();
// Loads the library from the program's folder and finds every entry point; false (logged) otherwise.
bool LoadSteamLib();
// Once per step, after the network poll: notifications and call results run, then pending stats
// are stored.
void Steam_Tick();
// At the end of the game: every area lets go of its notifications, the service stops and the
// library is freed.
void Steam_Shutdown();
// Every steam_* built-in asks this first.
bool Steam_IsInitialised();

// The folder the library is loaded from and "steam_appid.txt" written to: the program's own folder
// unless set (tests give a folder of their own). Null goes back to the program's folder.
void Steam_SetProgramFolder(const char* folder);

// Shuts the service down if it runs and forgets every setting and the failed start.
void Steam_Reset();
