// The service library as this binding sees it: the flat entry points looked up by name, the
// versioned interfaces handed out by its client object, the notification and call-result records
// it delivers, and the base of the objects those are delivered to.
//
// These are our own declarations, holding exactly the methods the binding calls. A library built
// against other declarations would need them matched method for method (the order of virtual
// methods is the contract); the tests' stand-in library is built from this header.
#pragma once

#include <cstdint>

using HSteamUser = int32_t;
using HSteamPipe = int32_t;
using AppId_t = uint32_t;
using SteamAPICall_t = uint64_t;  // 0: no call was made
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;
using PublishedFileId_t = uint64_t;
using UGCHandle_t = uint64_t;
using UGCQueryHandle_t = uint64_t;
using UGCUpdateHandle_t = uint64_t;
using ScreenshotHandle = uint32_t;
using SteamId_t = uint64_t;  // a user; the account id is the low 32 bits

// What a registered object receives. A notification calls the first Run; a call result the second,
// once, with the I/O-failure flag.
class SteamCallbackBase {
public:
    virtual void Run(void* data) = 0;
    virtual void Run(void* data, bool ioFailure, SteamAPICall_t call) = 0;
    virtual int GetCallbackSizeBytes() = 0;

    uint8_t callbackFlags = 0;
    int32_t callbackNumber = 0;

protected:
    ~SteamCallbackBase() = default;
};

// ---- Flat entry points ----

class ISteamClient;
extern "C" {
using SteamAPI_Init_t = bool (*)();
using SteamAPI_InitSafe_t = bool (*)();
using SteamClient_t = ISteamClient* (*)();
using SteamAPI_RunCallbacks_t = void (*)();
using SteamAPI_Shutdown_t = void (*)();
using SteamAPI_GetHSteamUser_t = HSteamUser (*)();
using SteamAPI_GetHSteamPipe_t = HSteamPipe (*)();
using SteamAPI_RegisterCallback_t = void (*)(SteamCallbackBase* object, int callbackNumber);
using SteamAPI_UnregisterCallback_t = void (*)(SteamCallbackBase* object);
using SteamAPI_RegisterCallResult_t = void (*)(SteamCallbackBase* object, SteamAPICall_t call);
using SteamAPI_UnregisterCallResult_t = void (*)(SteamCallbackBase* object, SteamAPICall_t call);
using SteamWarningHook_t = void (*)(int severity, const char* text);
}

// ---- Records ----

struct SteamParamStringArray_t {
    const char** strings;
    int32_t count;
};

struct LeaderboardEntry_t {  // 32 bytes
    SteamId_t user;
    int32_t globalRank;
    int32_t score;
    int32_t details;
    UGCHandle_t ugc;
};
static_assert(sizeof(LeaderboardEntry_t) == 32, "a stored leaderboard entry is 32 bytes");

struct SteamUGCDetails_t {
    PublishedFileId_t publishedFileId;
    int32_t result;
    int32_t fileType;
    AppId_t creatorAppId;
    AppId_t consumerAppId;
    char title[129];
    char description[8000];
    SteamId_t owner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    bool banned;
    bool acceptedForUse;
    bool tagsTruncated;
    char tags[1025];
    UGCHandle_t file;
    UGCHandle_t previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};

// ---- Notifications and call results, with their numbers ----

struct UserStatsReceived_t {
    static constexpr int Number = 1101;
    uint64_t gameId;
    int32_t result;
    SteamId_t user;
};
struct UserStatsStored_t {
    static constexpr int Number = 1102;
    uint64_t gameId;
    int32_t result;
};
struct UserAchievementStored_t {
    static constexpr int Number = 1103;
    uint64_t gameId;
    bool groupAchievement;
    char name[128];
    uint32_t currentProgress;
    uint32_t maxProgress;
};
struct LeaderboardFindResult_t {
    static constexpr int Number = 1104;
    SteamLeaderboard_t leaderboard;
    uint8_t found;
};
struct LeaderboardScoresDownloaded_t {
    static constexpr int Number = 1105;
    SteamLeaderboard_t leaderboard;
    SteamLeaderboardEntries_t entries;
    int32_t count;
};
struct LeaderboardScoreUploaded_t {
    static constexpr int Number = 1106;
    uint8_t success;
    SteamLeaderboard_t leaderboard;
    int32_t score;
    uint8_t changed;
    int32_t newRank;
    int32_t previousRank;
};
struct GameOverlayActivated_t {
    static constexpr int Number = 331;
    uint8_t active;
};
struct ScreenshotRequested_t {
    static constexpr int Number = 2302;
    uint8_t unused;
};
struct RemoteStorageFileShareResult_t {
    static constexpr int Number = 1307;
    int32_t result;
    UGCHandle_t file;
};
struct RemoteStoragePublishFileResult_t {
    static constexpr int Number = 1309;
    int32_t result;
    PublishedFileId_t publishedFileId;
    bool legalAgreementRequired;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int Number = 1313;
    int32_t result;
    PublishedFileId_t publishedFileId;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int Number = 1315;
    int32_t result;
    PublishedFileId_t publishedFileId;
};
struct RemoteStorageDownloadUGCResult_t {
    static constexpr int Number = 1317;
    int32_t result;
    UGCHandle_t file;
    AppId_t appId;
    int32_t sizeInBytes;
    char fileName[260];
    SteamId_t owner;
};
struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int Number = 1321;
    PublishedFileId_t publishedFileId;
    AppId_t appId;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int Number = 1322;
    PublishedFileId_t publishedFileId;
    AppId_t appId;
};
struct SteamUGCQueryCompleted_t {
    static constexpr int Number = 3401;
    UGCQueryHandle_t handle;
    int32_t result;
    uint32_t numResults;
    uint32_t totalMatching;
    bool cachedData;
};
struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int Number = 3402;
    SteamUGCDetails_t details;
    bool cachedData;
};
struct CreateItemResult_t {
    static constexpr int Number = 3403;
    int32_t result;
    PublishedFileId_t publishedFileId;
    bool legalAgreementRequired;
};
struct SubmitItemUpdateResult_t {
    static constexpr int Number = 3404;
    int32_t result;
    bool legalAgreementRequired;
};
struct ItemInstalled_t {
    static constexpr int Number = 3405;
    AppId_t appId;
    PublishedFileId_t publishedFileId;
};

// ---- Interfaces ----

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual SteamId_t GetSteamID() = 0;

protected:
    ~ISteamUser() = default;
};

class ISteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    virtual const char* GetFriendPersonaName(SteamId_t user) = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, SteamId_t user) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToStore(AppId_t app, int flag) = 0;
    virtual bool RequestUserInformation(SteamId_t user, bool namesOnly) = 0;

protected:
    ~ISteamFriends() = default;
};

class ISteamUtils {
public:
    virtual AppId_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;

protected:
    ~ISteamUtils() = default;
};

class ISteamUserStats {
public:
    virtual bool RequestCurrentStats() = 0;
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float countThisSession, double sessionLength) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* name, int sortMethod, int displayType) = 0;
    virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard_t leaderboard) = 0;
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t leaderboard, int kind, int start,
                                                      int end) = 0;
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index,
                                               LeaderboardEntry_t* entry, int32_t* details, int maxDetails) = 0;
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t leaderboard, int method, int32_t score,
                                                  const int32_t* details, int detailCount) = 0;

protected:
    ~ISteamUserStats() = default;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;

protected:
    ~ISteamApps() = default;
};

class ISteamRemoteStorage {
public:
    virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    virtual SteamAPICall_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, int platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(uint64_t* total, uint64_t* available) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t priority) = 0;
    virtual SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, AppId_t app,
                                               const char* title, const char* description, int visibility,
                                               const SteamParamStringArray_t* tags, int fileType) = 0;

protected:
    ~ISteamRemoteStorage() = default;
};

class ISteamScreenshots {
public:
    virtual ScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int width,
                                                    int height) = 0;
    virtual void HookScreenshots(bool hook) = 0;

protected:
    ~ISteamScreenshots() = default;
};

class ISteamUGC {
public:
    virtual UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t account, int listType, int matchingType,
                                                       int sortOrder, AppId_t creator, AppId_t consumer,
                                                       uint32_t page) = 0;
    virtual UGCQueryHandle_t CreateQueryAllUGCRequest(int queryType, int matchingType, AppId_t creator,
                                                      AppId_t consumer, uint32_t page) = 0;
    virtual SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool GetQueryUGCResult(UGCQueryHandle_t query, uint32_t index, SteamUGCDetails_t* details) = 0;
    virtual bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool AddRequiredTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetReturnTotalOnly(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetAllowCachedResponse(UGCQueryHandle_t query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(UGCQueryHandle_t query, const char* name) = 0;
    virtual bool SetMatchAnyTag(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetSearchText(UGCQueryHandle_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(UGCQueryHandle_t query, uint32_t days) = 0;
    virtual SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t maxAgeSeconds) = 0;
    virtual SteamAPICall_t CreateItem(AppId_t consumer, int fileType) = 0;
    virtual UGCUpdateHandle_t StartItemUpdate(AppId_t consumer, PublishedFileId_t item) = 0;
    virtual bool SetItemTitle(UGCUpdateHandle_t update, const char* title) = 0;
    virtual bool SetItemDescription(UGCUpdateHandle_t update, const char* description) = 0;
    virtual bool SetItemVisibility(UGCUpdateHandle_t update, int visibility) = 0;
    virtual bool SetItemTags(UGCUpdateHandle_t update, const SteamParamStringArray_t* tags) = 0;
    virtual bool SetItemContent(UGCUpdateHandle_t update, const char* folder) = 0;
    virtual bool SetItemPreview(UGCUpdateHandle_t update, const char* file) = 0;
    virtual SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t update, const char* note) = 0;
    virtual int GetItemUpdateProgress(UGCUpdateHandle_t update, uint64_t* processed, uint64_t* total) = 0;
    virtual SteamAPICall_t SubscribeItem(PublishedFileId_t item) = 0;
    virtual SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    virtual uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t maxEntries) = 0;
    virtual uint32_t GetItemState(PublishedFileId_t item) = 0;
    virtual bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* sizeOnDisk, char* folder,
                                    uint32_t folderSize, uint32_t* timestamp) = 0;
    virtual bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) = 0;

protected:
    ~ISteamUGC() = default;
};

// The client object: one getter per interface version, in the order the binding asks for them.
// Interfaces the binding asks for but never calls come back untyped.
class ISteamClient {
public:
    virtual ISteamUser* GetISteamUser(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamFriends* GetISteamFriends(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUtils* GetISteamUtils(HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMatchmaking(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMatchmakingServers(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUserStats* GetISteamUserStats(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamApps* GetISteamApps(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamNetworking(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamScreenshots* GetISteamScreenshots(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamHTTP(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamUnifiedMessages(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamController(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUGC* GetISteamUGC(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamAppList(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMusic(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMusicRemote(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamHTMLSurface(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamInventory(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamVideo(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void SetWarningMessageHook(SteamWarningHook_t hook) = 0;

protected:
    ~ISteamClient() = default;
};
