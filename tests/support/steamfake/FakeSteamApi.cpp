// The stand-in service library (see FakeSteam.h). Built twice: whole, and without
// SteamAPI_UnregisterCallResult (FAKE_STEAM_PARTIAL) for the start that must fail.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "support/steamfake/FakeSteam.h"

namespace {

FakeSteamControl g_control;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_control.calls.push_back(line);
}

bool Flag(const char* name) {
    return g_control.Answer(name, 1) != 0;
}

SteamAPICall_t NewCall(const char* name) {
    if (g_control.Answer(name, 1) == 0) return 0;
    const SteamAPICall_t call = g_control.nextCall++;
    g_control.lastCall[name] = call;
    return call;
}

const char* Text(const char* text) {
    return text ? text : "(null)";
}

class FakeSteam final : public ISteamClient,
                        public ISteamUser,
                        public ISteamFriends,
                        public ISteamUtils,
                        public ISteamUserStats,
                        public ISteamApps,
                        public ISteamRemoteStorage,
                        public ISteamScreenshots,
                        public ISteamUGC {
public:
    template <typename T>
    T* Hand(T* object, const char* version) {
        Log("Get(%s)", version);
        return g_control.missingInterface == version ? nullptr : object;
    }
    // ---- Client ----
    ISteamUser* GetISteamUser(HSteamUser, HSteamPipe, const char* v) override { return Hand<ISteamUser>(this, v); }
    ISteamFriends* GetISteamFriends(HSteamUser, HSteamPipe, const char* v) override {
        return Hand<ISteamFriends>(this, v);
    }
    ISteamUtils* GetISteamUtils(HSteamPipe, const char* v) override { return Hand<ISteamUtils>(this, v); }
    void* GetISteamMatchmaking(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamMatchmakingServers(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    ISteamUserStats* GetISteamUserStats(HSteamUser, HSteamPipe, const char* v) override {
        return Hand<ISteamUserStats>(this, v);
    }
    ISteamApps* GetISteamApps(HSteamUser, HSteamPipe, const char* v) override { return Hand<ISteamApps>(this, v); }
    void* GetISteamNetworking(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser, HSteamPipe, const char* v) override {
        return Hand<ISteamRemoteStorage>(this, v);
    }
    ISteamScreenshots* GetISteamScreenshots(HSteamUser, HSteamPipe, const char* v) override {
        return Hand<ISteamScreenshots>(this, v);
    }
    void* GetISteamHTTP(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamUnifiedMessages(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamController(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    ISteamUGC* GetISteamUGC(HSteamUser, HSteamPipe, const char* v) override { return Hand<ISteamUGC>(this, v); }
    void* GetISteamAppList(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamMusic(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamMusicRemote(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamHTMLSurface(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamInventory(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void* GetISteamVideo(HSteamUser, HSteamPipe, const char* v) override { return Hand<void>(this, v); }
    void SetWarningMessageHook(SteamWarningHook_t hook) override {
        Log("SetWarningMessageHook");
        g_control.warningHook = hook;
    }

    // ---- User ----
    bool BLoggedOn() override { return g_control.loggedOn; }
    SteamId_t GetSteamID() override { return g_control.steamId; }

    // ---- Friends ----
    const char* GetPersonaName() override { return g_control.personaName.c_str(); }
    const char* GetFriendPersonaName(SteamId_t user) override {
        auto it = g_control.friendNames.find(user);
        return it == g_control.friendNames.end() ? "" : it->second.c_str();
    }
    void ActivateGameOverlay(const char* dialog) override { Log("ActivateGameOverlay(%s)", Text(dialog)); }
    void ActivateGameOverlayToUser(const char* dialog, SteamId_t user) override {
        Log("ActivateGameOverlayToUser(%s,%llu)", Text(dialog), static_cast<unsigned long long>(user));
    }
    void ActivateGameOverlayToWebPage(const char* url) override { Log("ActivateGameOverlayToWebPage(%s)", Text(url)); }
    void ActivateGameOverlayToStore(AppId_t app, int flag) override {
        Log("ActivateGameOverlayToStore(%u,%d)", app, flag);
    }
    bool RequestUserInformation(SteamId_t user, bool namesOnly) override {
        Log("RequestUserInformation(%llu,%d)", static_cast<unsigned long long>(user), namesOnly);
        return Flag("RequestUserInformation");
    }

    // ---- Utilities ----
    AppId_t GetAppID() override { return g_control.appId; }
    bool IsOverlayEnabled() override { return Flag("IsOverlayEnabled"); }

    // ---- Stats and leaderboards ----
    bool RequestCurrentStats() override {
        Log("RequestCurrentStats");
        return true;
    }
    bool GetStat(const char* name, int32_t* value) override {
        Log("GetStat(%s,int)", Text(name));
        *value = static_cast<int32_t>(g_control.Answer(std::string("stat:") + Text(name), 0));
        return Flag("GetStat");
    }
    bool GetStat(const char* name, float* value) override {
        Log("GetStat(%s,float)", Text(name));
        *value = static_cast<float>(g_control.Answer(std::string("stat:") + Text(name), 0));
        return Flag("GetStat");
    }
    bool SetStat(const char* name, int32_t value) override {
        Log("SetStat(%s,int %d)", Text(name), value);
        return Flag("SetStat");
    }
    bool SetStat(const char* name, float value) override {
        Log("SetStat(%s,float %g)", Text(name), static_cast<double>(value));
        return Flag("SetStat");
    }
    bool UpdateAvgRateStat(const char* name, float count, double length) override {
        Log("UpdateAvgRateStat(%s,%g,%g)", Text(name), static_cast<double>(count), length);
        return Flag("UpdateAvgRateStat");
    }
    bool GetAchievement(const char* name, bool* achieved) override {
        Log("GetAchievement(%s)", Text(name));
        *achieved = Flag("achieved");
        return Flag("GetAchievement");
    }
    bool SetAchievement(const char* name) override {
        Log("SetAchievement(%s)", Text(name));
        return Flag("SetAchievement");
    }
    bool ClearAchievement(const char* name) override {
        Log("ClearAchievement(%s)", Text(name));
        return Flag("ClearAchievement");
    }
    bool StoreStats() override {
        Log("StoreStats");
        return Flag("StoreStats");
    }
    bool ResetAllStats(bool achievementsToo) override {
        Log("ResetAllStats(%d)", achievementsToo);
        return true;
    }
    SteamAPICall_t FindOrCreateLeaderboard(const char* name, int sort, int display) override {
        Log("FindOrCreateLeaderboard(%s,%d,%d)", Text(name), sort, display);
        return NewCall("FindOrCreateLeaderboard");
    }
    SteamAPICall_t FindLeaderboard(const char* name) override {
        Log("FindLeaderboard(%s)", Text(name));
        return NewCall("FindLeaderboard");
    }
    const char* GetLeaderboardName(SteamLeaderboard_t board) override {
        auto it = g_control.boardNames.find(board);
        return it == g_control.boardNames.end() ? "" : it->second.c_str();
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, int kind, int start, int end) override {
        Log("DownloadLeaderboardEntries(%llu,%d,%d,%d)", static_cast<unsigned long long>(board), kind, start, end);
        return NewCall("DownloadLeaderboardEntries");
    }
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t, int index, LeaderboardEntry_t* entry,
                                       int32_t* details, int maxDetails) override {
        if (index < 0) return false;
        if (static_cast<size_t>(index) < g_control.entries.size()) {
            const FakeSteamControl::Entry& e = g_control.entries[static_cast<size_t>(index)];
            *entry = e.entry;
            const int n = std::min(static_cast<int>(e.details.size()), maxDetails);
            for (int i = 0; i < n; ++i)
                details[i] = e.details[static_cast<size_t>(i)];
            entry->details = static_cast<int32_t>(e.details.size());
        } else {
            *entry = LeaderboardEntry_t{1000u + static_cast<uint64_t>(index), index + 1, index, 0, 0};
        }
        return true;
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int method, int32_t score,
                                          const int32_t* details, int count) override {
        std::string words;
        for (int i = 0; i < count; ++i)
            words += (i ? " " : "") + std::to_string(details[i]);
        Log("UploadLeaderboardScore(%llu,%d,%d,[%s])", static_cast<unsigned long long>(board), method, score,
            words.c_str());
        return NewCall("UploadLeaderboardScore");
    }

    // ---- Apps ----
    const char* GetCurrentGameLanguage() override { return "english"; }
    const char* GetAvailableGameLanguages() override { return "english,german"; }

    // ---- Cloud files ----
    bool FileWrite(const char* name, const void* data, int32_t size) override {
        Log("FileWrite(%s,%d)", Text(name), size);
        if (!Flag("FileWrite")) return false;
        g_control.files[Text(name)] = std::string(static_cast<const char*>(data), static_cast<size_t>(size));
        return true;
    }
    int32_t FileRead(const char* name, void* data, int32_t size) override {
        Log("FileRead(%s,%d)", Text(name), size);
        auto it = g_control.files.find(Text(name));
        if (it == g_control.files.end()) return 0;
        const int32_t n = std::min(size, static_cast<int32_t>(it->second.size()));
        memcpy(data, it->second.data(), static_cast<size_t>(n));
        return n;
    }
    bool FileForget(const char* name) override {
        Log("FileForget(%s)", Text(name));
        return true;
    }
    bool FileDelete(const char* name) override {
        Log("FileDelete(%s)", Text(name));
        return g_control.files.erase(Text(name)) > 0;
    }
    SteamAPICall_t FileShare(const char* name) override {
        Log("FileShare(%s)", Text(name));
        return NewCall(("FileShare:" + std::string(Text(name))).c_str());
    }
    bool SetSyncPlatforms(const char* name, int platforms) override {
        Log("SetSyncPlatforms(%s,%d)", Text(name), platforms);
        return true;
    }
    bool FileExists(const char* name) override { return g_control.files.count(Text(name)) > 0; }
    bool FilePersisted(const char* name) override { return g_control.files.count(Text(name)) > 0; }
    int32_t GetFileSize(const char* name) override {
        auto it = g_control.files.find(Text(name));
        return it == g_control.files.end() ? 0 : static_cast<int32_t>(it->second.size());
    }
    bool GetQuota(uint64_t* total, uint64_t* available) override {
        *total = 1000;
        *available = 600;
        return true;
    }
    bool IsCloudEnabledForAccount() override { return Flag("IsCloudEnabledForAccount"); }
    bool IsCloudEnabledForApp() override { return Flag("IsCloudEnabledForApp"); }
    SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t priority) override {
        Log("UGCDownloadToLocation(%llu,%s,%u)", static_cast<unsigned long long>(content), Text(location), priority);
        return NewCall("UGCDownloadToLocation");
    }
    SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, AppId_t app, const char* title,
                                       const char* description, int visibility, const SteamParamStringArray_t*,
                                       int fileType) override {
        Log("PublishWorkshopFile(%s,%s,%u,%s,%s,%d,%d)", Text(file), Text(preview), app, Text(title),
            Text(description), visibility, fileType);
        return NewCall("PublishWorkshopFile");
    }

    // ---- Screenshots ----
    ScreenshotHandle AddScreenshotToLibrary(const char* file, const char*, int width, int height) override {
        Log("AddScreenshotToLibrary(%s,%d,%d)", Text(file), width, height);
        return 7;
    }
    void HookScreenshots(bool hook) override { Log("HookScreenshots(%d)", hook); }

    // ---- Workshop ----
    UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t account, int list, int match, int sort, AppId_t creator,
                                               AppId_t consumer, uint32_t page) override {
        Log("CreateQueryUserUGCRequest(%u,%d,%d,%d,%u,%u,%u)", account, list, match, sort, creator, consumer, page);
        return 55;
    }
    UGCQueryHandle_t CreateQueryAllUGCRequest(int query, int match, AppId_t creator, AppId_t consumer,
                                              uint32_t page) override {
        Log("CreateQueryAllUGCRequest(%d,%d,%u,%u,%u)", query, match, creator, consumer, page);
        return 56;
    }
    SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) override {
        Log("SendQueryUGCRequest(%llu)", static_cast<unsigned long long>(query));
        return NewCall("SendQueryUGCRequest");
    }
    bool GetQueryUGCResult(UGCQueryHandle_t, uint32_t index, SteamUGCDetails_t* details) override {
        if (index >= g_control.queryResults.size()) return false;
        *details = g_control.queryResults[index];
        return true;
    }
    bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) override {
        Log("ReleaseQueryUGCRequest(%llu)", static_cast<unsigned long long>(query));
        return true;
    }
    bool AddRequiredTag(UGCQueryHandle_t, const char* tag) override {
        Log("AddRequiredTag(%s)", Text(tag));
        return true;
    }
    bool AddExcludedTag(UGCQueryHandle_t, const char* tag) override {
        Log("AddExcludedTag(%s)", Text(tag));
        return true;
    }
    bool SetReturnLongDescription(UGCQueryHandle_t, bool on) override {
        Log("SetReturnLongDescription(%d)", on);
        return true;
    }
    bool SetReturnTotalOnly(UGCQueryHandle_t, bool on) override {
        Log("SetReturnTotalOnly(%d)", on);
        return true;
    }
    bool SetAllowCachedResponse(UGCQueryHandle_t, uint32_t age) override {
        Log("SetAllowCachedResponse(%u)", age);
        return true;
    }
    bool SetCloudFileNameFilter(UGCQueryHandle_t, const char* name) override {
        Log("SetCloudFileNameFilter(%s)", Text(name));
        return true;
    }
    bool SetMatchAnyTag(UGCQueryHandle_t, bool on) override {
        Log("SetMatchAnyTag(%d)", on);
        return true;
    }
    bool SetSearchText(UGCQueryHandle_t, const char* text) override {
        Log("SetSearchText(%s)", Text(text));
        return true;
    }
    bool SetRankedByTrendDays(UGCQueryHandle_t, uint32_t days) override {
        Log("SetRankedByTrendDays(%u)", days);
        return true;
    }
    SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t age) override {
        Log("RequestUGCDetails(%llu,%u)", static_cast<unsigned long long>(item), age);
        return NewCall("RequestUGCDetails");
    }
    SteamAPICall_t CreateItem(AppId_t consumer, int fileType) override {
        Log("CreateItem(%u,%d)", consumer, fileType);
        return NewCall("CreateItem");
    }
    UGCUpdateHandle_t StartItemUpdate(AppId_t consumer, PublishedFileId_t item) override {
        Log("StartItemUpdate(%u,%llu)", consumer, static_cast<unsigned long long>(item));
        return 77;
    }
    bool SetItemTitle(UGCUpdateHandle_t, const char* title) override {
        Log("SetItemTitle(%s)", Text(title));
        return true;
    }
    bool SetItemDescription(UGCUpdateHandle_t, const char* text) override {
        Log("SetItemDescription(%s)", Text(text));
        return true;
    }
    bool SetItemVisibility(UGCUpdateHandle_t, int visibility) override {
        Log("SetItemVisibility(%d)", visibility);
        return true;
    }
    bool SetItemTags(UGCUpdateHandle_t, const SteamParamStringArray_t* tags) override {
        std::string list;
        for (int i = 0; tags && i < tags->count; ++i)
            list += (i ? "," : "") + std::string(Text(tags->strings[i]));
        Log("SetItemTags(%s)", list.c_str());
        return true;
    }
    bool SetItemContent(UGCUpdateHandle_t, const char* folder) override {
        Log("SetItemContent(%s)", Text(folder));
        return true;
    }
    bool SetItemPreview(UGCUpdateHandle_t, const char* file) override {
        Log("SetItemPreview(%s)", Text(file));
        return true;
    }
    SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t, const char* note) override {
        Log("SubmitItemUpdate(%s)", Text(note));
        return NewCall("SubmitItemUpdate");
    }
    int GetItemUpdateProgress(UGCUpdateHandle_t, uint64_t* processed, uint64_t* total) override {
        *processed = 10;
        *total = 40;
        return static_cast<int>(g_control.Answer("GetItemUpdateProgress", 3));
    }
    SteamAPICall_t SubscribeItem(PublishedFileId_t item) override {
        Log("SubscribeItem(%llu)", static_cast<unsigned long long>(item));
        return NewCall("SubscribeItem");
    }
    SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) override {
        Log("UnsubscribeItem(%llu)", static_cast<unsigned long long>(item));
        return NewCall("UnsubscribeItem");
    }
    uint32_t GetNumSubscribedItems() override { return static_cast<uint32_t>(g_control.subscribed.size()); }
    uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t max) override {
        uint32_t n = 0;
        for (; n < max && n < g_control.subscribed.size(); ++n)
            items[n] = g_control.subscribed[n];
        return n;
    }
    uint32_t GetItemState(PublishedFileId_t item) override {
        auto it = g_control.itemStates.find(item);
        return it == g_control.itemStates.end() ? 0 : it->second;
    }
    bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* size, char* folder, uint32_t folderSize,
                            uint32_t* timestamp) override {
        auto it = g_control.itemFolders.find(item);
        if (it == g_control.itemFolders.end() || folderSize == 0) return false;
        snprintf(folder, folderSize, "%s", it->second.c_str());
        *size = 123;
        *timestamp = 9;
        return true;
    }
    bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) override {
        *downloaded = 5;
        *total = 8;
        return g_control.itemStates.count(item) > 0;
    }
};

FakeSteam g_fake;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) FakeSteamControl* FakeSteam_Control() {
    return &g_control;
}

__attribute__((visibility("default"))) bool SteamAPI_Init() {
    Log("SteamAPI_Init");
    return g_control.initSafe;
}

__attribute__((visibility("default"))) bool SteamAPI_InitSafe() {
    Log("SteamAPI_InitSafe");
    return g_control.initSafe;
}

__attribute__((visibility("default"))) ISteamClient* SteamClient() {
    return &g_fake;
}

__attribute__((visibility("default"))) void SteamAPI_RunCallbacks() {
    Log("SteamAPI_RunCallbacks");
    std::vector<FakeSteamControl::Pending> now;
    now.swap(g_control.pending);
    for (FakeSteamControl::Pending& p : now) {
        if (p.notification) {
            std::vector<SteamCallbackBase*> targets;
            auto range = g_control.notifications.equal_range(p.number);
            for (auto it = range.first; it != range.second; ++it)
                targets.push_back(it->second);
            for (SteamCallbackBase* target : targets)
                target->Run(p.data.data());
            continue;
        }
        auto it = g_control.callResults.find(p.call);
        if (it == g_control.callResults.end()) continue;
        SteamCallbackBase* target = it->second;
        g_control.callResults.erase(it);
        target->Run(p.data.data(), p.ioFailure, p.call);
    }
}

__attribute__((visibility("default"))) void SteamAPI_Shutdown() {
    Log("SteamAPI_Shutdown");
}

__attribute__((visibility("default"))) HSteamUser SteamAPI_GetHSteamUser() {
    return 1;
}

__attribute__((visibility("default"))) HSteamPipe SteamAPI_GetHSteamPipe() {
    return 2;
}

__attribute__((visibility("default"))) void SteamAPI_RegisterCallback(SteamCallbackBase* object, int number) {
    Log("SteamAPI_RegisterCallback(%d)", number);
    g_control.notifications.emplace(number, object);
}

__attribute__((visibility("default"))) void SteamAPI_UnregisterCallback(SteamCallbackBase* object) {
    Log("SteamAPI_UnregisterCallback(%d)", object->callbackNumber);
    for (auto it = g_control.notifications.begin(); it != g_control.notifications.end();) {
        if (it->second == object)
            it = g_control.notifications.erase(it);
        else
            ++it;
    }
}

__attribute__((visibility("default"))) void SteamAPI_RegisterCallResult(SteamCallbackBase* object,
                                                                        SteamAPICall_t call) {
    Log("SteamAPI_RegisterCallResult(%llu)", static_cast<unsigned long long>(call));
    g_control.callResults[call] = object;
}

#ifndef FAKE_STEAM_PARTIAL
__attribute__((visibility("default"))) void SteamAPI_UnregisterCallResult(SteamCallbackBase* object,
                                                                          SteamAPICall_t call) {
    auto it = g_control.callResults.find(call);
    if (it != g_control.callResults.end() && it->second == object) {
        Log("SteamAPI_UnregisterCallResult(%llu)", static_cast<unsigned long long>(call));
        g_control.callResults.erase(it);
    }
}
#endif

}  // extern "C"
