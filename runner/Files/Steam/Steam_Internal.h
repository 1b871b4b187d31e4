// What the service areas (stats and leaderboards, workshop, cloud and user) share inside the
// binding: the interfaces, notification and call-result objects, the neutral answers and the
// areas' start and stop.
#pragma once

#include <cstdint>
#include <functional>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Steam/Steam_Interfaces.h"

// One pointer per requested interface, in request order; null when not handed out.
struct SteamInterfaces {
    ISteamUser* user;
    ISteamFriends* friends;
    ISteamUtils* utils;
    void* matchmaking;
    void* matchmakingServers;
    ISteamUserStats* userStats;
    ISteamApps* apps;
    void* networking;
    ISteamRemoteStorage* remoteStorage;
    ISteamScreenshots* screenshots;
    void* http;
    void* unifiedMessages;
    void* controller;
    ISteamUGC* ugc;
    void* appList;
    void* music;
    void* musicRemote;
    void* htmlSurface;
    void* inventory;
    void* video;
};
extern SteamInterfaces g_steamInterfaces;

// A registered notification: `handle` gets the notification's data inside the run of callbacks.
class SteamNotification;
SteamNotification* Steam_AddNotification(int number, int size, std::function<void(const void* data)> handle);
template <typename T>
SteamNotification* Steam_AddNotification(std::function<void(const T&)> handle) {
    return Steam_AddNotification(T::Number, sizeof(T),
                                 [handle](const void* data) { handle(*static_cast<const T*>(data)); });
}
// Unregisters and frees it (null: nothing).
void Steam_RemoveNotification(SteamNotification* notification);

// Binds `handle` to a call: it runs once, with the result and the I/O-failure flag. A zero call
// binds nothing (such a request never completes).
void Steam_BindCallResult(SteamAPICall_t call, int number, int size,
                          std::function<void(const void* data, bool ioFailure)> handle);
template <typename T>
void Steam_BindCallResult(SteamAPICall_t call, std::function<void(const T&, bool ioFailure)> handle) {
    Steam_BindCallResult(call, T::Number, sizeof(T),
                         [handle](const void* data, bool io) { handle(*static_cast<const T*>(data), io); });
}

// This application, as the service reports it (0 without the utilities interface).
AppId_t Steam_AppId();
// The user is logged on (false without the user interface).
bool Steam_LoggedOn();

// Neutral answers while the service is off: each gives true when the built-in must stop.
bool Steam_OffReal(ScriptValue* result);      // real -1
bool Steam_OffText(ScriptValue* result);      // ""
bool Steam_OffId(ScriptValue* result);        // the 64-bit -1
bool Steam_OffNothing(ScriptValue* result);   // undefined
void Steam_SetId(ScriptValue* result, uint64_t id);
// Argument i as text: "" when it is missing or has none.
const char* Steam_Text(ScriptValue* args, int argc, int i);

// Stats, achievements and leaderboards.
void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
bool Steam_StatsReady();
// Set by every successful change; the tick stores the stats and clears it once that succeeds.
bool Steam_StorePending();
void Steam_ClearStorePending();
void Steam_StatsRegisterRows();

// Workshop items.
void Steam_UGC_Init();
void Steam_UGC_Shutdown();
void Steam_UGCRegisterRows();

// Cloud files, publishing, overlay, user and screenshots.
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_CloudRegisterRows();
