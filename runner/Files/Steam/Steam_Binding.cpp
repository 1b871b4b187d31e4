// Loading the service library, its entry points and interfaces, the start, the step and the
// shutdown, and the objects notifications and call results are delivered to.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/Steam_Internal.h"

SteamInterfaces g_steamInterfaces{};

class SteamNotification final : public SteamCallbackBase {
public:
    SteamNotification(int number, int size, std::function<void(const void*)> handle)
        : size(size), handle(std::move(handle)) {
        callbackNumber = number;
    }
    void Run(void* data) override { handle(data); }
    void Run(void* data, bool, SteamAPICall_t) override { handle(data); }
    int GetCallbackSizeBytes() override { return size; }
    ~SteamNotification() = default;

private:
    int size;
    std::function<void(const void*)> handle;
};

namespace {

class CallResult;

struct Exports {
    SteamAPI_Init_t init;
    SteamAPI_InitSafe_t initSafe;
    SteamClient_t client;
    SteamAPI_RunCallbacks_t runCallbacks;
    SteamAPI_Shutdown_t shutdown;
    SteamAPI_GetHSteamUser_t getUser;
    SteamAPI_GetHSteamPipe_t getPipe;
    SteamAPI_RegisterCallback_t registerCallback;
    SteamAPI_UnregisterCallback_t unregisterCallback;
    SteamAPI_RegisterCallResult_t registerCallResult;
    SteamAPI_UnregisterCallResult_t unregisterCallResult;
};

struct BindingState {
    void* module = nullptr;
    bool initialised = false;
    bool startFailed = false;
    const char* reason = nullptr;  // why the start failed, for the log
    Exports exports{};
    std::string programFolder;  // empty: the executable's folder
    std::set<SteamNotification*> notifications;
    std::set<CallResult*> callResults;
};

BindingState g_binding;

class CallResult final : public SteamCallbackBase {
public:
    CallResult(SteamAPICall_t call, int number, int size, std::function<void(const void*, bool)> handle)
        : call(call), size(size), handle(std::move(handle)) {
        callbackNumber = number;
        callbackFlags = 2;  // a call result, not a notification
    }
    void Run(void* data) override { Run(data, false, call); }
    // Runs once: unbinds, forgets itself, then hands the result over (the handler may bind again).
    void Run(void* data, bool ioFailure, SteamAPICall_t) override {
        Unbind();
        auto run = std::move(handle);
        delete this;
        run(data, ioFailure);
    }
    int GetCallbackSizeBytes() override { return size; }
    void Unbind() {
        if (g_binding.exports.unregisterCallResult) g_binding.exports.unregisterCallResult(this, call);
        g_binding.callResults.erase(this);
    }
    ~CallResult() = default;

private:
    SteamAPICall_t call;
    int size;
    std::function<void(const void*, bool)> handle;
};

void WarningHook(int, const char* text) {
    TraceConsole->Output("%s", text ? text : "");
}

std::string ProgramFolder() {
    if (!g_binding.programFolder.empty()) return g_binding.programFolder;
    std::string path = GetExecutablePath() ? GetExecutablePath() : "";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void WriteAppIdFile(int32_t appId) {
    const std::string path = ProgramFolder() + "/steam_appid.txt";
    TraceConsole->Output("steamfile:%s\n", path.c_str());
    FILE* file = File_OpenUTF8(path.c_str(), "wb");
    if (!file) {
        TraceConsole->Output("Failed to open %s\n", path.c_str());
        return;
    }
    fprintf(file, "%d", appId);
    fclose(file);
}

template <typename T>
bool Find(const char* name, T* out, bool* allFound) {
    *out = reinterpret_cast<T>(dlsym(g_binding.module, name));
    if (*out) return true;
    TraceConsole->Output("ERROR: Failed to find function %s error %d\n", name, 127);
    *allFound = false;
    return false;
}

bool BindExports() {
    Exports& e = g_binding.exports;
    bool all = true;
    Find("SteamAPI_Init", &e.init, &all);
    Find("SteamAPI_InitSafe", &e.initSafe, &all);
    Find("SteamClient", &e.client, &all);
    Find("SteamAPI_RunCallbacks", &e.runCallbacks, &all);
    Find("SteamAPI_Shutdown", &e.shutdown, &all);
    Find("SteamAPI_GetHSteamUser", &e.getUser, &all);
    Find("SteamAPI_GetHSteamPipe", &e.getPipe, &all);
    Find("SteamAPI_RegisterCallback", &e.registerCallback, &all);
    Find("SteamAPI_UnregisterCallback", &e.unregisterCallback, &all);
    Find("SteamAPI_RegisterCallResult", &e.registerCallResult, &all);
    Find("SteamAPI_UnregisterCallResult", &e.unregisterCallResult, &all);
    return all;
}

void FreeLibrary() {
    if (g_binding.module) dlclose(g_binding.module);
    g_binding.module = nullptr;
    g_binding.exports = Exports{};
}

// The interfaces in request order; the first one not handed out ends the requests.
void GetInterfaces() {
    g_steamInterfaces = SteamInterfaces{};
    ISteamClient* client = g_binding.exports.client();
    if (!client) return;
    const HSteamUser user = g_binding.exports.getUser();
    const HSteamPipe pipe = g_binding.exports.getPipe();
    SteamInterfaces& s = g_steamInterfaces;
    if (!(s.user = client->GetISteamUser(user, pipe, "SteamUser018"))) return;
    if (!(s.friends = client->GetISteamFriends(user, pipe, "SteamFriends015"))) return;
    if (!(s.utils = client->GetISteamUtils(pipe, "SteamUtils007"))) return;
    if (!(s.matchmaking = client->GetISteamMatchmaking(user, pipe, "SteamMatchMaking009"))) return;
    if (!(s.matchmakingServers = client->GetISteamMatchmakingServers(user, pipe, "SteamMatchMakingServers002")))
        return;
    if (!(s.userStats = client->GetISteamUserStats(user, pipe, "STEAMUSERSTATS_INTERFACE_VERSION011"))) return;
    if (!(s.apps = client->GetISteamApps(user, pipe, "STEAMAPPS_INTERFACE_VERSION007"))) return;
    if (!(s.networking = client->GetISteamNetworking(user, pipe, "SteamNetworking005"))) return;
    if (!(s.remoteStorage = client->GetISteamRemoteStorage(user, pipe, "STEAMREMOTESTORAGE_INTERFACE_VERSION013")))
        return;
    if (!(s.screenshots = client->GetISteamScreenshots(user, pipe, "STEAMSCREENSHOTS_INTERFACE_VERSION002"))) return;
    if (!(s.http = client->GetISteamHTTP(user, pipe, "STEAMHTTP_INTERFACE_VERSION002"))) return;
    if (!(s.unifiedMessages =
              client->GetISteamUnifiedMessages(user, pipe, "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001")))
        return;
    if (!(s.controller = client->GetISteamController(user, pipe, "SteamController003"))) return;
    if (!(s.ugc = client->GetISteamUGC(user, pipe, "STEAMUGC_INTERFACE_VERSION007"))) return;
    if (!(s.appList = client->GetISteamAppList(user, pipe, "STEAMAPPLIST_INTERFACE_VERSION001"))) return;
    if (!(s.music = client->GetISteamMusic(user, pipe, "STEAMMUSIC_INTERFACE_VERSION001"))) return;
    if (!(s.musicRemote = client->GetISteamMusicRemote(user, pipe, "STEAMMUSICREMOTE_INTERFACE_VERSION001")))
        return;
    if (!(s.htmlSurface = client->GetISteamHTMLSurface(user, pipe, "STEAMHTMLSURFACE_INTERFACE_VERSION_003")))
        return;
    if (!(s.inventory = client->GetISteamInventory(user, pipe, "STEAMINVENTORY_INTERFACE_V001"))) return;
    s.video = client->GetISteamVideo(user, pipe, "STEAMVIDEO_INTERFACE_V001");
}

// Every object still registered is taken back (areas remove theirs first; this is the net).
void ReleaseObjects() {
    while (!g_binding.callResults.empty()) {
        CallResult* result = *g_binding.callResults.begin();
        result->Unbind();
        delete result;
    }
    while (!g_binding.notifications.empty())
        Steam_RemoveNotification(*g_binding.notifications.begin());
}

}  // namespace

SteamNotification* Steam_AddNotification(int number, int size, std::function<void(const void*)> handle) {
    auto* notification = new SteamNotification(number, size, std::move(handle));
    g_binding.notifications.insert(notification);
    if (g_binding.exports.registerCallback) g_binding.exports.registerCallback(notification, number);
    return notification;
}

void Steam_RemoveNotification(SteamNotification* notification) {
    if (!notification) return;
    if (g_binding.exports.unregisterCallback) g_binding.exports.unregisterCallback(notification);
    g_binding.notifications.erase(notification);
    delete notification;
}

void Steam_BindCallResult(SteamAPICall_t call, int number, int size,
                          std::function<void(const void*, bool)> handle) {
    if (call == 0 || !g_binding.exports.registerCallResult) return;
    auto* result = new CallResult(call, number, size, std::move(handle));
    g_binding.callResults.insert(result);
    g_binding.exports.registerCallResult(result, call);
}

AppId_t Steam_AppId() {
    return g_steamInterfaces.utils ? g_steamInterfaces.utils->GetAppID() : 0;
}

bool Steam_LoggedOn() {
    return g_steamInterfaces.user && g_steamInterfaces.user->BLoggedOn();
}

bool Steam_OffReal(ScriptValue* result) {
    if (g_binding.initialised) return false;
    Result_SetReal(result, -1);
    return true;
}

bool Steam_OffText(ScriptValue* result) {
    if (g_binding.initialised) return false;
    Result_SetString(result, "");
    return true;
}

bool Steam_OffId(ScriptValue* result) {
    if (g_binding.initialised) return false;
    Steam_SetId(result, ~0ull);
    return true;
}

bool Steam_OffNothing(ScriptValue* result) {
    if (g_binding.initialised) return false;
    Result_SetUndefined(result);
    return true;
}

void Steam_SetId(ScriptValue* result, uint64_t id) {
    Result_SetUndefined(result);
    ScriptValue_MakeInt64(result, static_cast<int64_t>(id));
}

const char* Steam_Text(ScriptValue* args, int argc, int i) {
    if (i >= argc) return "";
    const char* text = QZGS(args, i);
    return text ? text : "";
}

bool LoadSteamLib() {
    const std::string path = ProgramFolder() + "/libsteam_api.so";
    errno = 0;
    g_binding.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_binding.module) {
        TraceConsole->Output("ERROR: Failed to load steam_api.dll error %d\n", errno ? errno : ENOENT);
        g_binding.reason = "Error loading steam_api.dll";
    } else if (!BindExports()) {
        g_binding.reason = "Failed to find steam api functions";
    } else {
        return true;
    }
    TraceConsole->Output("Failed LoadSteamLib() call: %s\n", g_binding.reason);
    return false;
}

void Steam_Init() {
    if (g_binding.initialised || g_binding.startFailed) {
        TraceConsole->Output("Steam already initialised\n");
        return;
    }
    const int32_t appId = GameData_Header.steamAppId;
    if (appId <= 0) return;
    WriteAppIdFile(appId);
    TraceConsole->Output("Steam_Init\n");
    if (LoadSteamLib() && g_binding.exports.initSafe()) {
        GetInterfaces();
        // The client is asked again: GetInterfaces may have stopped before it.
        if (ISteamClient* client = g_binding.exports.client()) client->SetWarningMessageHook(WarningHook);
        Steam_UserStats_Init();
        Steam_RemoteStorage_Init();
        Steam_Screenshots_Init();
        Steam_Friends_Init();
        Steam_UGC_Init();
        g_binding.initialised = true;
        TraceConsole->Output("g_bSteamInitialised being set to true");
        TraceConsole->Output("Steam_Init\n");
        TraceConsole->Output("LoadSteamLib and _steamInit both ok\n");
        return;
    }
    g_binding.startFailed = true;
    if (g_binding.reason)
        TraceConsole->Output("SteamInit failed: %s\n", g_binding.reason);
    else
        TraceConsole->Output("SteamInit failed with no msg\n");
    FreeLibrary();
}

void Steam_RegisterBuiltins() {
    Steam_Init();
    Steam_StatsRegisterRows();
    Steam_UGCRegisterRows();
    Steam_CloudRegisterRows();
}

void Steam_Tick() {
    if (!g_binding.initialised) return;
    g_binding.exports.runCallbacks();
    if (Steam_StatsReady() && Steam_StorePending() && g_steamInterfaces.userStats) {
        TraceConsole->Output("StoreStats called\n");
        if (g_steamInterfaces.userStats->StoreStats()) Steam_ClearStorePending();
    }
}

void Steam_Shutdown() {
    if (!g_binding.initialised) return;
    TraceConsole->Output("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    ReleaseObjects();
    g_binding.exports.shutdown();
    g_binding.initialised = false;
    g_steamInterfaces = SteamInterfaces{};
    FreeLibrary();
}

bool Steam_IsInitialised() {
    return g_binding.initialised;
}

void Steam_SetProgramFolder(const char* folder) {
    g_binding.programFolder = folder ? folder : "";
}

void Steam_Reset() {
    Steam_Shutdown();
    FreeLibrary();
    g_binding = BindingState();
    g_steamInterfaces = SteamInterfaces{};
}
