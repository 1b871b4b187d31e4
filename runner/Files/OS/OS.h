// The operating system, device and browser the game runs on, as scripts see them, and the
// platform services every game registers: the pause notification, the achievement queue and its
// cache file, and opening addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Adds the platform's constants (operating systems, devices, browsers, achievement events and
// filters, asset and data-structure kinds, login modes) through Code_Constant_AddReal; called by
// Code_Constant_RegisterBuiltins after every built-in constant.
void OS_RegisterConstants();

// ---- Information ----

// The platform code reports give (0: the game may branch on it, so it stays the desktop one).
int32_t OS_GetType();
// The kernel's major × 65536 + minor; -1 when it cannot be read.
int32_t OS_GetVersion();
// The two-letter (or longer) code of the user's language from the locale; "--" when unknown.
std::string OS_GetLanguage();
// The country code of the user's locale; "" when it names none.
std::string OS_GetRegion();
// 1 when a network interface other than loopback is up.
bool OS_IsNetworkConnected();
// The machine identifier: OS_MachineId.h.

// ---- Services ----

// The window lost the focus to another application: os_is_paused answers 1 for the next step.
void Platform_NotifyPause();
// Once per step after the input: the achievement tick, then the pause flags.
void Platform_ServiceTick();
bool Platform_OSPaused();
// The runner's shutdown: the achievement cache is written back.
void Platform_Shutdown();

// ---- The achievement queue ----

enum AchievementKind : uint32_t { ACHIEVEMENT_SCORE = 1, ACHIEVEMENT_POST = 2, ACHIEVEMENT_INCREMENT = 3 };
struct AchievementPost {
    uint32_t kind;
    std::string name;
    uint8_t value[4];  // an int32 score or a float percentage, little-endian
};
// Appends a post (dropped once the queue holds more than 2048) and writes the cache.
void Achievements_Append(uint32_t kind, const std::string& name, const uint8_t value[4]);
// The records of a cache file's bytes, in order; a record cut short ends them.
std::vector<AchievementPost> Achievements_ParseCache(const uint8_t* bytes, int64_t size);
// Reads "playerachievementcache.dat" of the save area into an empty queue; records cut short at
// the end of the file are dropped.
void Achievements_LoadCache();
// Writes the queue whole (nothing when it is empty).
void Achievements_WriteCache();
int32_t Achievements_Count();
const AchievementPost* Achievements_At(int32_t index);
// False on this platform: no achievement back end.
bool Achievements_Enabled();

// ---- Addresses ----

// Normalises the address (backslashes to '/', runs of '/' to one except after "scheme:") and
// hands it to the desktop's browser. 0 when it started, 1 otherwise (with the trace line and
// "Could not launch openUrl").
int32_t OS_OpenUrl(const char* url);
// The normalised form OS_OpenUrl opens.
std::string OS_NormaliseUrl(const char* url);

// The module's state back to the start (tests, a new run).
void Platform_ResetState();
