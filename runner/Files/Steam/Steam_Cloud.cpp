// Cloud files and publishing them, the overlay, the user's name, id and languages, the
// application id, and screenshots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/Steam_Internal.h"

namespace {

constexpr int kSteamEvent = 69;
constexpr size_t kPathBytes = 1024;

const char* const kOverlayDialogs[] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                                       "Achievements"};

struct PublishState {
    bool inProgress = false;
    bool shareFailed = false;
    int32_t sharesPending = 0;
    std::string file, preview, title, description;
};

struct CloudState {
    SteamNotification* overlay = nullptr;
    bool overlayActive = false;
    SteamNotification* screenshot = nullptr;
    bool screenshotRequested = false;
    bool remoteStorageStarted = false;
    PublishState publish;
};

CloudState g_cloud;

ISteamRemoteStorage* Storage() {
    return g_steamInterfaces.remoteStorage;
}

// The real path of a game file: the save area's copy when it exists, else the installed one.
bool LocalFile(const char* name, std::string* path) {
    char buffer[kPathBytes];
    if (LoadSave_SaveFileExists(name) && LoadSave_GetSavePath(buffer, sizeof buffer, name)) {
        *path = buffer;
        return true;
    }
    if (LoadSave_BundleFileExists(name) && LoadSave_GetBundlePath(buffer, sizeof buffer, name)) {
        *path = buffer;
        return true;
    }
    return false;
}

bool FileWrite(const char* name, const void* data, int32_t size) {
    Storage()->FileForget(name);
    if (!Storage()->FileWrite(name, data, size)) return false;
    Storage()->SetSyncPlatforms(name, -1);
    return true;
}

void Publish() {
    PublishState& p = g_cloud.publish;
    const SteamAPICall_t call =
        Storage()->PublishWorkshopFile(p.file.c_str(), p.preview.c_str(), Steam_AppId(), p.title.c_str(),
                                       p.description.c_str(), 0, nullptr, 0);
    Steam_BindCallResult<RemoteStoragePublishFileResult_t>(call, [](const RemoteStoragePublishFileResult_t& r,
                                                                    bool io) {
        if (r.result == 1 && !io)
            TraceConsole->Output("workshop publish success\n");
        else
            TraceConsole->Output("Error publishing to workshop - error code %d\n", r.result);
        g_cloud.publish.inProgress = false;
    });
}

void SharePublished(const std::string& name) {
    Steam_BindCallResult<RemoteStorageFileShareResult_t>(
        Storage()->FileShare(name.c_str()), [](const RemoteStorageFileShareResult_t& r, bool io) {
            PublishState& p = g_cloud.publish;
            if (io) {
                TraceConsole->Output("File share failed: IO Failure\n");
                p.shareFailed = true;
            } else if (r.result != 1) {
                TraceConsole->Output("File share failed with error: %d\n", r.result);
                p.shareFailed = true;
            } else {
                TraceConsole->Output("File share success\n");
            }
            if (--p.sharesPending > 0) return;
            if (p.shareFailed) {
                p.inProgress = false;
                return;
            }
            Publish();
        });
}

// ---- Built-ins ----

BUILTIN(F_SteamInitialised) {
    Result_SetReal(result, Steam_IsInitialised() ? 1 : 0);
}

BUILTIN(F_SteamIsUserLoggedOn) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, Steam_LoggedOn() ? 1 : 0);
}

BUILTIN(F_SteamGetUserSteamId) {
    if (Steam_OffId(result)) return;
    Steam_SetId(result, g_steamInterfaces.user ? g_steamInterfaces.user->GetSteamID() : 0);
}

BUILTIN(F_SteamGetUserAccountId) {
    if (Steam_OffReal(result)) return;
    const uint64_t id = g_steamInterfaces.user ? g_steamInterfaces.user->GetSteamID() : 0;
    Result_SetReal(result, static_cast<uint32_t>(id));
}

BUILTIN(F_SteamGetAppId) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, Steam_AppId());
}

BUILTIN(F_SteamGetPersonaName) {
    if (Steam_OffText(result)) return;
    const char* name = g_steamInterfaces.friends ? g_steamInterfaces.friends->GetPersonaName() : "Unknown";
    Result_SetString(result, name ? name : "");
}

BUILTIN(F_SteamGetUserPersonaName) {
    if (Steam_OffReal(result)) return;
    if (!g_steamInterfaces.friends || argc < 1) return Result_SetReal(result, -1);
    const uint64_t user = static_cast<uint64_t>(QZGI64(args, 0));
    const bool fetching = g_steamInterfaces.friends->RequestUserInformation(user, true);
    const int32_t id = Async_TakeRequestId();
    if (!fetching) {
        const char* name = g_steamInterfaces.friends->GetFriendPersonaName(user);
        const int32_t map = DsMap_CreateFromPairs({{"id", static_cast<double>(id), nullptr},
                                                   {"event_type", 0, "user_persona_name"},
                                                   {"persona_name", 0, name ? name : ""}});
        ScriptValue key, value;
        ScriptValue_MakeString(&key, "steamid");
        ScriptValue_MakeInt64(&value, static_cast<int64_t>(user));
        DsMap_Get(map)->Add(&key, &value);
        ScriptValue_Release(&key);
        Async_QueueMapEvent(map, kSteamEvent);
    }
    Result_SetReal(result, id);
}

BUILTIN(F_SteamCurrentGameLanguage) {
    if (Steam_OffText(result)) return;
    const char* text = g_steamInterfaces.apps ? g_steamInterfaces.apps->GetCurrentGameLanguage() : nullptr;
    Result_SetString(result, text ? text : "");
}

BUILTIN(F_SteamAvailableLanguages) {
    if (Steam_OffText(result)) return;
    const char* text = g_steamInterfaces.apps ? g_steamInterfaces.apps->GetAvailableGameLanguages() : nullptr;
    Result_SetString(result, text ? text : "");
}

BUILTIN(F_SteamActivateOverlay) {
    if (Steam_OffReal(result)) return;
    const int32_t dialog = argc >= 1 ? QZGI32(args, 0) : -1;
    if (dialog < 0 || dialog > 5 || !g_steamInterfaces.friends) return Result_SetReal(result, 0);
    g_steamInterfaces.friends->ActivateGameOverlay(kOverlayDialogs[dialog]);
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamActivateOverlayBrowser) {
    if (Steam_OffReal(result)) return;
    if (!g_steamInterfaces.friends) return Result_SetReal(result, 0);
    g_steamInterfaces.friends->ActivateGameOverlayToWebPage(Steam_Text(args, argc, 0));
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamActivateOverlayUser) {
    if (Steam_OffReal(result)) return;
    if (!g_steamInterfaces.friends) return Result_SetReal(result, 0);
    g_steamInterfaces.friends->ActivateGameOverlayToUser(Steam_Text(args, argc, 0),
                                                         argc >= 2 ? static_cast<uint64_t>(QZGI64(args, 1)) : 0);
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamActivateOverlayStore) {
    if (Steam_OffReal(result)) return;
    if (!g_steamInterfaces.friends) return Result_SetReal(result, 0);
    g_steamInterfaces.friends->ActivateGameOverlayToStore(argc >= 1 ? QZGU32(args, 0) : 0, 0);
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamIsOverlayEnabled) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, g_steamInterfaces.utils && g_steamInterfaces.utils->IsOverlayEnabled() ? 1 : 0);
}

BUILTIN(F_SteamIsOverlayActivated) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, g_cloud.overlayActive ? 1 : 0);
}

// The cloud rows answer 0 (or "") without the storage interface.
bool NoStorage(ScriptValue* result) {
    if (Steam_OffReal(result)) return true;
    if (Storage()) return false;
    Result_SetReal(result, 0);
    return true;
}

BUILTIN(F_SteamIsCloudEnabledForApp) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->IsCloudEnabledForApp() ? 1 : 0);
}

BUILTIN(F_SteamIsCloudEnabledForAccount) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->IsCloudEnabledForAccount() ? 1 : 0);
}

BUILTIN(F_SteamGetQuotaTotal) {
    if (NoStorage(result)) return;
    uint64_t total = 0, available = 0;
    Storage()->GetQuota(&total, &available);
    Result_SetReal(result, static_cast<double>(total));
}

BUILTIN(F_SteamGetQuotaFree) {
    if (NoStorage(result)) return;
    uint64_t total = 0, available = 0;
    Storage()->GetQuota(&total, &available);
    Result_SetReal(result, static_cast<double>(available));
}

BUILTIN(F_SteamFileExists) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->FileExists(Steam_Text(args, argc, 0)) ? 1 : 0);
}

BUILTIN(F_SteamFilePersisted) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->FilePersisted(Steam_Text(args, argc, 0)) ? 1 : 0);
}

BUILTIN(F_SteamFileSize) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->GetFileSize(Steam_Text(args, argc, 0)));
}

BUILTIN(F_SteamFileDelete) {
    if (NoStorage(result)) return;
    Result_SetReal(result, Storage()->FileDelete(Steam_Text(args, argc, 0)) ? 1 : 0);
}

BUILTIN(F_SteamFileWrite) {
    if (NoStorage(result)) return;
    const char* text = Steam_Text(args, argc, 1);
    // The size is bounded by the text and its terminating zero byte.
    const int64_t length = static_cast<int64_t>(strlen(text)) + 1;
    int64_t size = argc >= 3 ? QZGI32(args, 2) : 0;
    if (size < 0) size = 0;
    if (size > length) size = length;
    Result_SetReal(result, FileWrite(Steam_Text(args, argc, 0), text, static_cast<int32_t>(size)) ? 1 : 0);
}

BUILTIN(F_SteamFileWriteFile) {
    if (NoStorage(result)) return;
    const char* local = Steam_Text(args, argc, 1);
    std::string path;
    if (!LocalFile(local, &path)) {
        TraceConsole->Output("Failed to find local file %s\n", local);
        return Result_SetReal(result, 0);
    }
    FILE* file = File_OpenUTF8(path.c_str(), "rb");
    if (!file) {
        TraceConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return Result_SetReal(result, 0);
    }
    std::vector<char> block;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0 && block.size() < (1u << 30))
        block.insert(block.end(), chunk, chunk + got);
    fclose(file);
    const int32_t size = static_cast<int32_t>(block.size());
    block.push_back('\0');
    Result_SetReal(result, FileWrite(Steam_Text(args, argc, 0), block.data(), size) ? 1 : 0);
}

BUILTIN(F_SteamFileRead) {
    if (Steam_OffText(result)) return;
    const char* name = Steam_Text(args, argc, 0);
    if (!Storage() || !Storage()->FileExists(name)) {
        TraceConsole->Output("File read failed: file does not exist\n");
        return Result_SetString(result, "");
    }
    const int32_t size = Storage()->GetFileSize(name);
    if (size <= 0) return Result_SetString(result, "");
    std::vector<char> data(static_cast<size_t>(size) + 1, '\0');
    if (Storage()->FileRead(name, data.data(), size) != size) return Result_SetString(result, "");
    Result_SetString(result, data.data());
}

BUILTIN(F_SteamFileShare) {
    if (NoStorage(result)) return;
    const char* name = Steam_Text(args, argc, 0);
    if (!Steam_LoggedOn()) {
        TraceConsole->Output("File share failed: must be logged on\n");
        return Result_SetReal(result, 0);
    }
    if (!Storage()->FileExists(name)) {
        TraceConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return Result_SetReal(result, 0);
    }
    TraceConsole->Output("Uploading %s to cloud...\n", name);
    Steam_BindCallResult<RemoteStorageFileShareResult_t>(
        Storage()->FileShare(name), [](const RemoteStorageFileShareResult_t& r, bool io) {
            if (io)
                TraceConsole->Output("File share failed : IO Failure\n");
            else if (r.result != 1)
                TraceConsole->Output("File share failed with error: %d\n", r.result);
            else
                TraceConsole->Output("File share success\n");
        });
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamPublishWorkshopFile) {
    if (NoStorage(result)) return;
    PublishState& p = g_cloud.publish;
    if (p.inProgress) {
        TraceConsole->Output("Workshop publish already in progress...\n");
        return Result_SetReal(result, 0);
    }
    const std::string file = Steam_Text(args, argc, 0), preview = Steam_Text(args, argc, 1);
    for (const std::string* name : {&file, &preview}) {
        if (name == &preview && preview.empty()) continue;
        if (!Storage()->FileExists(name->c_str())) {
            TraceConsole->Output("Write file \"%s\" to remote storage first\n", name->c_str());
            return Result_SetReal(result, 0);
        }
    }
    if (!Steam_LoggedOn()) {
        TraceConsole->Output("Workshop publish error - user must be logged on\n");
        return Result_SetReal(result, 0);
    }
    TraceConsole->Output("workshop publish - uploading to cloud...\n");
    p.file = file;
    p.preview = preview;
    p.title = Steam_Text(args, argc, 2);
    p.description = Steam_Text(args, argc, 3);
    p.sharesPending = preview.empty() ? 1 : 2;
    p.inProgress = true;
    p.shareFailed = false;
    SharePublished(file);
    if (!preview.empty()) SharePublished(preview);
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamIsScreenshotRequested) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, g_cloud.screenshotRequested ? 1 : 0);
    g_cloud.screenshotRequested = false;
}

BUILTIN(F_SteamSendScreenshot) {
    if (Steam_OffReal(result)) return;
    const char* name = Steam_Text(args, argc, 0);
    std::string path;
    if (!LocalFile(name, &path)) {
        TraceConsole->Output("steam_send_screenshot: failed to find file %s\n", name);
        return Result_SetReal(result, -1);
    }
    if (!g_steamInterfaces.screenshots) return Result_SetReal(result, -1);
    const int width = argc >= 2 ? static_cast<int>(QZGR(args, 1)) : 0;
    const int height = argc >= 3 ? static_cast<int>(QZGR(args, 2)) : 0;
    Result_SetReal(result, g_steamInterfaces.screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height));
}

const BuiltinRow kRows[] = {
    {"steam_initialised", F_SteamInitialised, 0, 0},
    {"steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0, 0},
    {"steam_get_user_steam_id", F_SteamGetUserSteamId, 0, 0},
    {"steam_get_user_account_id", F_SteamGetUserAccountId, 0, 0},
    {"steam_get_app_id", F_SteamGetAppId, 0, 0},
    {"steam_get_persona_name", F_SteamGetPersonaName, 0, 0},
    {"steam_get_user_persona_name", F_SteamGetUserPersonaName, 1, 0},
    {"steam_current_game_language", F_SteamCurrentGameLanguage, 1, 0},
    {"steam_available_languages", F_SteamAvailableLanguages, 1, 0},
    {"steam_activate_overlay", F_SteamActivateOverlay, 1, 0},
    {"steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1, 0},
    {"steam_activate_overlay_user", F_SteamActivateOverlayUser, 2, 0},
    {"steam_activate_overlay_store", F_SteamActivateOverlayStore, 1, 0},
    {"steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0, 0},
    {"steam_is_overlay_activated", F_SteamIsOverlayActivated, 0, 0},
    {"steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0, 0},
    {"steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0, 0},
    {"steam_get_quota_total", F_SteamGetQuotaTotal, 0, 0},
    {"steam_get_quota_free", F_SteamGetQuotaFree, 0, 0},
    {"steam_file_exists", F_SteamFileExists, 1, 0},
    {"steam_file_persisted", F_SteamFilePersisted, 1, 0},
    {"steam_file_size", F_SteamFileSize, 1, 0},
    {"steam_file_delete", F_SteamFileDelete, 1, 0},
    {"steam_file_write", F_SteamFileWrite, 3, 0},
    {"steam_file_write_file", F_SteamFileWriteFile, 2, 0},
    {"steam_file_read", F_SteamFileRead, 1, 0},
    {"steam_file_share", F_SteamFileShare, 1, 0},
    {"steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4, 0},
    {"steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0, 0},
    {"steam_send_screenshot", F_SteamSendScreenshot, 3, 0},
};

}  // namespace

void Steam_RemoteStorage_Init() {
    g_cloud.publish = PublishState();
    g_cloud.remoteStorageStarted = true;
}

void Steam_RemoteStorage_Shutdown() {
    g_cloud.publish = PublishState();
    g_cloud.remoteStorageStarted = false;
}

void Steam_Screenshots_Init() {
    g_cloud.screenshotRequested = false;
    g_cloud.screenshot = Steam_AddNotification<ScreenshotRequested_t>(
        [](const ScreenshotRequested_t&) { g_cloud.screenshotRequested = true; });
    if (g_steamInterfaces.screenshots) g_steamInterfaces.screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown() {
    Steam_RemoveNotification(g_cloud.screenshot);
    g_cloud.screenshot = nullptr;
    g_cloud.screenshotRequested = false;
}

void Steam_Friends_Init() {
    g_cloud.overlayActive = false;
    g_cloud.overlay = Steam_AddNotification<GameOverlayActivated_t>([](const GameOverlayActivated_t& n) {
        g_cloud.overlayActive = n.active != 0;
        TraceConsole->Output(n.active ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    });
}

void Steam_Friends_Shutdown() {
    Steam_RemoveNotification(g_cloud.overlay);
    g_cloud.overlay = nullptr;
    g_cloud.overlayActive = false;
}

void Steam_CloudRegisterRows() {
    Builtin_AddRows(kRows);
}
