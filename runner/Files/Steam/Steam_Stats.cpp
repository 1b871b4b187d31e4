// Stats, achievements and leaderboards: the stats notifications, the cache of leaderboard handles,
// the requests that wait for a handle, and the upload and download events (Other 69).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/Steam_Internal.h"

namespace {

constexpr size_t kNameBytes = 128;  // leaderboard names are compared on these
constexpr int kMaxEntries = 100;
constexpr int kMaxDetails = 64;
constexpr int kMaxUploadBytes = 256;
constexpr int kSteamEvent = 69;

// The download context's buffer: handle, name, count, 100 entries, 100 detail blocks.
constexpr size_t kOffsetName = 8;
constexpr size_t kOffsetCount = kOffsetName + kNameBytes;
constexpr size_t kOffsetEntries = 144;
constexpr size_t kOffsetDetails = kOffsetEntries + kMaxEntries * sizeof(LeaderboardEntry_t);  // 3344
constexpr size_t kDetailBlockWords = 1 + kMaxDetails;
constexpr int32_t kDownloadBufferBytes =
    static_cast<int32_t>(kOffsetDetails + kMaxEntries * kDetailBlockWords * sizeof(int32_t));  // 29344
static_assert(kDownloadBufferBytes == 29344, "the download buffer's layout");

struct CacheEntry {
    SteamLeaderboard_t handle = 0;
    std::string name;
    bool found = false;
    bool createRequested = false;
};

struct QueuedRequest {
    std::string name;
    bool upload = false;
    int32_t score = 0;
    int32_t postId = 0;
    bool force = false;
    std::vector<int32_t> details;
    int32_t kind = 0, start = 0, end = 0;
    int32_t requestId = -1;  // the download's context
};

struct StatsState {
    bool ready = false;
    bool storePending = false;
    std::vector<CacheEntry> cache;
    std::vector<QueuedRequest> queue;  // the newest first
    int32_t nextPostId = 1;
    SteamNotification* received = nullptr;
    SteamNotification* stored = nullptr;
    SteamNotification* achievementStored = nullptr;
};

StatsState g_stats;

ISteamUserStats* Stats() {
    return g_steamInterfaces.userStats;
}

std::string Bounded(const char* name) {
    return std::string(name ? name : "").substr(0, kNameBytes - 1);
}

CacheEntry* CacheFind(const std::string& name) {
    for (CacheEntry& entry : g_stats.cache)
        if (entry.name == name) return &entry;
    return nullptr;
}

void CacheRemove(const std::string& name) {
    for (size_t i = 0; i < g_stats.cache.size(); ++i) {
        if (g_stats.cache[i].name != name) continue;
        g_stats.cache[i] = g_stats.cache.back();  // the last entry moves into its place
        g_stats.cache.pop_back();
        return;
    }
}

const char* BoardName(SteamLeaderboard_t handle) {
    const char* name = Stats() ? Stats()->GetLeaderboardName(handle) : nullptr;
    return name ? name : "";
}

HTTP_REQ_CONTEXT* FindContext(int32_t id) {
    for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next)
        if (c->id == id) return c;
    return nullptr;
}

void FinishContext(HTTP_REQ_CONTEXT* context, int32_t status) {
    context->httpStatus = status;
    context->state = ASYNC_DONE;
}

void SendQueued();

void IssueFind(const std::string& name, bool create, int sort, int display) {
    if (!Stats()) return;
    const SteamAPICall_t call =
        create ? Stats()->FindOrCreateLeaderboard(name.c_str(), sort, display) : Stats()->FindLeaderboard(name.c_str());
    Steam_BindCallResult<LeaderboardFindResult_t>(call, [name, create, sort, display](const LeaderboardFindResult_t& r,
                                                                                      bool io) {
        CacheEntry* entry = CacheFind(name);
        if (!entry) {
            TraceConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", name.c_str());
            return;
        }
        if (io) {
            TraceConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", name.c_str());
            IssueFind(name, create, sort, display);
            return;
        }
        if (r.found) {
            TraceConsole->Output("found leaderboard: %s\n", name.c_str());
            entry->handle = r.leaderboard;
            entry->found = true;
            SendQueued();
            return;
        }
        TraceConsole->Output("Failed to find leaderboard \"%s\"\n", name.c_str());
        for (size_t i = 0; i < g_stats.queue.size();) {
            QueuedRequest& q = g_stats.queue[i];
            if (q.name != name) {
                ++i;
                continue;
            }
            if (!q.upload)
                if (HTTP_REQ_CONTEXT* context = FindContext(q.requestId)) FinishContext(context, -1);
            g_stats.queue.erase(g_stats.queue.begin() + static_cast<std::ptrdiff_t>(i));
        }
        CacheRemove(name);
    });
}

// ---- Uploads and downloads ----

void UploadNow(SteamLeaderboard_t handle, int32_t score, int32_t postId, bool force,
               const std::vector<int32_t>& details) {
    const SteamAPICall_t call = Stats()->UploadLeaderboardScore(handle, force ? 2 : 1, score,
                                                                details.empty() ? nullptr : details.data(),
                                                                static_cast<int>(details.size()));
    Steam_BindCallResult<LeaderboardScoreUploaded_t>(call, [postId](const LeaderboardScoreUploaded_t& r, bool io) {
        const char* name = BoardName(r.leaderboard);
        if (io)
            TraceConsole->Output("IO Error uploading score %d to \"%s\"\n", r.score, name);
        else if (!r.success)
            TraceConsole->Output("Failed to upload score %d to \"%s\"\n", r.score, name);
        else
            TraceConsole->Output("uploaded score %d to lb %s - score was %s\n", r.score, name,
                                 r.changed ? "updated" : "not updated");
        const bool success = !io && r.success;
        Async_QueueMapEvent(DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_upload"},
                                                   {"lb_name", 0, name},
                                                   {"success", success ? 1.0 : 0.0, nullptr},
                                                   {"updated", success && r.changed ? 1.0 : 0.0, nullptr},
                                                   {"post_id", static_cast<double>(postId), nullptr},
                                                   {"score", static_cast<double>(r.score), nullptr}}),
                            kSteamEvent);
    });
}

void DownloadNow(SteamLeaderboard_t handle, int32_t requestId, int kind, int start, int end) {
    const SteamAPICall_t call = Stats()->DownloadLeaderboardEntries(handle, kind, start, end);
    Steam_BindCallResult<LeaderboardScoresDownloaded_t>(call, [requestId](const LeaderboardScoresDownloaded_t& r,
                                                                          bool io) {
        HTTP_REQ_CONTEXT* context = FindContext(requestId);
        if (!context || !context->data || context->bufferSize < kDownloadBufferBytes) {
            TraceConsole->Output("ERROR: failed to identify context for leaderboard download result\n");
            return;
        }
        if (io) {
            TraceConsole->Output("Download leaderboard scores: IO Failure\n");
            FinishContext(context, -1);
            return;
        }
        uint8_t* data = context->data;
        const int32_t count = std::clamp(r.count, 0, kMaxEntries);
        memcpy(data, &r.leaderboard, sizeof r.leaderboard);
        char name[kNameBytes] = {};
        strncpy(name, BoardName(r.leaderboard), kNameBytes - 1);
        memcpy(data + kOffsetName, name, kNameBytes);
        memcpy(data + kOffsetCount, &count, sizeof count);
        TraceConsole->Output("got scores for lb:%s %d entries\n", name, count);
        for (int32_t i = 0; i < count; ++i) {
            LeaderboardEntry_t entry{};
            int32_t block[kDetailBlockWords] = {};
            Stats()->GetDownloadedLeaderboardEntry(r.entries, i, &entry, block + 1, kMaxDetails);
            block[0] = std::clamp(entry.details, 0, kMaxDetails);
            memcpy(data + kOffsetEntries + static_cast<size_t>(i) * sizeof entry, &entry, sizeof entry);
            memcpy(data + kOffsetDetails + static_cast<size_t>(i) * sizeof block, block, sizeof block);
        }
        FinishContext(context, 1);
    });
}

// Sends every queued request whose board is now found, in queue order.
void SendQueued() {
    for (size_t i = 0; i < g_stats.queue.size();) {
        const CacheEntry* entry = CacheFind(g_stats.queue[i].name);
        if (!entry || !entry->found) {
            ++i;
            continue;
        }
        const QueuedRequest q = g_stats.queue[i];
        g_stats.queue.erase(g_stats.queue.begin() + static_cast<std::ptrdiff_t>(i));
        if (q.upload) {
            TraceConsole->Output("Sending queued LB post: %s, %d \n", BoardName(entry->handle), q.score);
            UploadNow(entry->handle, q.score, q.postId, q.force, q.details);
        } else {
            TraceConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", q.name.c_str(), q.requestId, q.kind,
                                 q.start, q.end);
            DownloadNow(entry->handle, q.requestId, q.kind, q.start, q.end);
        }
    }
}

// The board's handle when it is found; otherwise starts a find for a board never seen.
bool Lookup(const std::string& name, SteamLeaderboard_t* handle) {
    if (CacheEntry* entry = CacheFind(name)) {
        *handle = entry->handle;
        return entry->found;
    }
    CacheEntry added;
    added.name = name;
    g_stats.cache.push_back(added);
    IssueFind(name, false, 0, 0);
    return false;
}

int32_t UploadScore(const char* nameText, int32_t score, int32_t bufferIndex, bool force) {
    if (!Steam_LoggedOn()) {
        TraceConsole->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    std::vector<int32_t> details;
    if (bufferIndex >= 0) {
        IBuffer* buffer = Buffer_Get(bufferIndex);
        if (!buffer) {
            TraceConsole->Output("buffer index %d does not exist - no data will be uploaded\n", bufferIndex);
        } else {
            int32_t bytes = std::clamp(buffer->position, 0, buffer->size);
            if (bytes > kMaxUploadBytes) {
                TraceConsole->Output("steam_upload_score_buffer: requested upload of %d bytes was truncated to max "
                                     "of 256 bytes\n",
                                     bytes);
                bytes = kMaxUploadBytes;
            }
            int32_t block[kMaxUploadBytes / 4] = {};
            memcpy(block, buffer->Data(), static_cast<size_t>(bytes));
            details.assign(block, block + (bytes + 3) / 4);
        }
    }
    const int32_t postId = g_stats.nextPostId++;
    const std::string name = Bounded(nameText);
    SteamLeaderboard_t handle = 0;
    if (Lookup(name, &handle)) {
        UploadNow(handle, score, postId, force, details);
    } else {
        QueuedRequest q;
        q.name = name;
        q.upload = true;
        q.score = score;
        q.postId = postId;
        q.force = force;
        q.details = details;
        g_stats.queue.insert(g_stats.queue.begin(), q);
    }
    return postId;
}

int32_t LeaderboardBuildDownloadEvent(HTTP_REQ_CONTEXT* context, void*, int32_t* map) {
    const bool ok = context->httpStatus == 1 && context->data;
    if (!ok) {
        *map = DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_download"},
                                      {"id", static_cast<double>(context->id), nullptr},
                                      {"status", -1, nullptr},
                                      {"num_entries", 0, nullptr}});
        return kSteamEvent;
    }
    const uint8_t* data = context->data;
    char name[kNameBytes];
    memcpy(name, data + kOffsetName, kNameBytes);
    name[kNameBytes - 1] = '\0';
    int32_t count = 0;
    memcpy(&count, data + kOffsetCount, sizeof count);
    count = std::clamp(count, 0, kMaxEntries);
    std::string text = "{\n\"entries\": [\n";
    for (int32_t i = 0; i < count; ++i) {
        LeaderboardEntry_t entry;
        int32_t block[kDetailBlockWords];
        memcpy(&entry, data + kOffsetEntries + static_cast<size_t>(i) * sizeof entry, sizeof entry);
        memcpy(block, data + kOffsetDetails + static_cast<size_t>(i) * sizeof block, sizeof block);
        const char* persona = g_steamInterfaces.friends ? g_steamInterfaces.friends->GetFriendPersonaName(entry.user)
                                                        : nullptr;
        std::string escaped;
        for (const char* c = persona ? persona : ""; *c; ++c) {
            if (*c == '"' || *c == '\\') escaped += '\\';
            escaped += *c;
        }
        text += "{ \"name\":\"" + escaped + "\" , \"score\":" + std::to_string(entry.score) +
                " , \"rank\":" + std::to_string(entry.globalRank);
        const int32_t words = std::clamp(block[0], 0, kMaxDetails);
        if (words > 0) {
            std::string base64(4 * ((static_cast<size_t>(words) * 4 + 2) / 3) + 1, '\0');
            Base64_Encode(block + 1, static_cast<size_t>(words) * 4, base64.data());
            text += ", \"data\":\"" + std::string(base64.c_str()) + "\"";
        }
        text += " }";
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += "]}";
    *map = DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_download"},
                                  {"id", static_cast<double>(context->id), nullptr},
                                  {"status", 0, nullptr},
                                  {"lb_name", 0, name},
                                  {"num_entries", static_cast<double>(count), nullptr},
                                  {"entries", 0, text.c_str()}});
    return kSteamEvent;
}

int32_t DownloadScores(const char* nameText, int kind, int start, int end) {
    if (!Steam_LoggedOn()) {
        TraceConsole->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    auto* context = new HTTP_REQ_CONTEXT(nullptr, kDownloadBufferBytes, LeaderboardBuildDownloadEvent, nullptr,
                                         nullptr, false);
    const std::string name = Bounded(nameText);
    SteamLeaderboard_t handle = 0;
    if (Lookup(name, &handle)) {
        DownloadNow(handle, context->id, kind, start, end);
    } else {
        QueuedRequest q;
        q.name = name;
        q.kind = kind;
        q.start = start;
        q.end = end;
        q.requestId = context->id;
        g_stats.queue.insert(g_stats.queue.begin(), q);
    }
    return context->id;
}

// ---- Built-ins ----

// The stat and achievement rows: 0 without a call while the stats are not ready.
bool NotReady(ScriptValue* result) {
    if (Steam_OffReal(result)) return true;
    if (g_stats.ready && Stats()) return false;
    Result_SetReal(result, 0);
    return true;
}

void Changed(ScriptValue* result, bool ok) {
    if (ok) g_stats.storePending = true;
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_SteamSetAchievement) {
    if (NotReady(result)) return;
    Changed(result, Stats()->SetAchievement(Steam_Text(args, argc, 0)));
}

BUILTIN(F_SteamGetAchievement) {
    if (NotReady(result)) return;
    bool achieved = false;
    Result_SetReal(result, Stats()->GetAchievement(Steam_Text(args, argc, 0), &achieved) && achieved ? 1 : 0);
}

BUILTIN(F_SteamClearAchievement) {
    if (NotReady(result)) return;
    Changed(result, Stats()->ClearAchievement(Steam_Text(args, argc, 0)));
}

BUILTIN(F_SteamSetStatInt) {
    if (NotReady(result)) return;
    Changed(result, argc >= 2 && Stats()->SetStat(Steam_Text(args, argc, 0), QZGI32(args, 1)));
}

BUILTIN(F_SteamSetStatFloat) {
    if (NotReady(result)) return;
    Changed(result, argc >= 2 && Stats()->SetStat(Steam_Text(args, argc, 0), static_cast<float>(QZGI32(args, 1))));
}

BUILTIN(F_SteamSetStatAvgRate) {
    if (NotReady(result)) return;
    Changed(result, argc >= 3 && Stats()->UpdateAvgRateStat(Steam_Text(args, argc, 0),
                                                            static_cast<float>(QZGR(args, 1)), QZGR(args, 2)));
}

BUILTIN(F_SteamGetStatInt) {
    if (NotReady(result)) return;
    int32_t value = 0;
    Result_SetReal(result, Stats()->GetStat(Steam_Text(args, argc, 0), &value) ? value : 0);
}

BUILTIN(F_SteamGetStatFloat) {
    if (NotReady(result)) return;
    float value = 0;
    Result_SetReal(result, Stats()->GetStat(Steam_Text(args, argc, 0), &value) ? value : 0);
}

void ResetStats(ScriptValue* result, bool achievementsToo) {
    if (Steam_OffNothing(result)) return;
    if (!g_stats.ready || !Stats()) return;
    Stats()->ResetAllStats(achievementsToo);
    g_stats.storePending = true;
}

BUILTIN(F_SteamResetAllStats) {
    ResetStats(result, false);
}

BUILTIN(F_SteamResetAllStatsAchievements) {
    ResetStats(result, true);
}

BUILTIN(F_SteamStatsReady) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, g_stats.ready ? 1 : 0);
}

BUILTIN(F_SteamCreateLeaderboard) {
    if (Steam_OffReal(result)) return;
    if (!Steam_LoggedOn() || !Stats()) {
        TraceConsole->Output("Create leaderboard failed: must be logged on\n");
        return Result_SetReal(result, 0);
    }
    const std::string name = Bounded(Steam_Text(args, argc, 0));
    const int sort = argc >= 2 ? QZGI32(args, 1) : 0;
    const int display = argc >= 3 ? QZGI32(args, 2) : 0;
    CacheEntry* entry = CacheFind(name);
    if (!entry) {
        CacheEntry added;
        added.name = name;
        g_stats.cache.push_back(added);
        entry = &g_stats.cache.back();
    } else if (entry->found || entry->createRequested) {
        return Result_SetReal(result, 1);
    }
    entry->createRequested = true;
    IssueFind(name, true, sort, display);
    Result_SetReal(result, 1);
}

BUILTIN(F_SteamUploadScore) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, UploadScore(Steam_Text(args, argc, 0), argc >= 2 ? QZGI32(args, 1) : 0, -1, false));
}

BUILTIN(F_SteamUploadScoreExt) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, UploadScore(Steam_Text(args, argc, 0), argc >= 2 ? QZGI32(args, 1) : 0, -1,
                                       argc >= 3 && QZGB(args, 2)));
}

BUILTIN(F_SteamUploadScoreBuffer) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, UploadScore(Steam_Text(args, argc, 0), argc >= 2 ? QZGI32(args, 1) : 0,
                                       argc >= 3 ? QZGI32(args, 2) : -1, false));
}

BUILTIN(F_SteamUploadScoreBufferExt) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, UploadScore(Steam_Text(args, argc, 0), argc >= 2 ? QZGI32(args, 1) : 0,
                                       argc >= 3 ? QZGI32(args, 2) : -1, argc >= 4 && QZGB(args, 3)));
}

void Download(ScriptValue* result, int argc, ScriptValue* args, int kind) {
    if (Steam_OffReal(result)) return;
    const int start = argc >= 3 ? QZGI32(args, 1) : 0;
    const int end = argc >= 3 ? QZGI32(args, 2) : 0;
    Result_SetReal(result, DownloadScores(Steam_Text(args, argc, 0), kind, start, end));
}

BUILTIN(F_SteamDownloadScores) {
    Download(result, argc, args, 0);
}

BUILTIN(F_SteamDownloadScoresAroundUser) {
    Download(result, argc, args, 1);
}

BUILTIN(F_SteamDownloadFriendsScores) {
    if (Steam_OffReal(result)) return;
    Result_SetReal(result, DownloadScores(Steam_Text(args, argc, 0), 2, 0, 0));
}

const BuiltinRow kRows[] = {
    {"steam_set_achievement", F_SteamSetAchievement, 1, 0},
    {"steam_get_achievement", F_SteamGetAchievement, 1, 0},
    {"steam_clear_achievement", F_SteamClearAchievement, 1, 0},
    {"steam_set_stat_int", F_SteamSetStatInt, 2, 0},
    {"steam_set_stat_float", F_SteamSetStatFloat, 2, 0},
    {"steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3, 0},
    {"steam_get_stat_int", F_SteamGetStatInt, 1, 0},
    {"steam_get_stat_float", F_SteamGetStatFloat, 1, 0},
    {"steam_get_stat_avg_rate", F_SteamGetStatFloat, 1, 0},
    {"steam_reset_all_stats", F_SteamResetAllStats, 0, 0},
    {"steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0, 0},
    {"steam_stats_ready", F_SteamStatsReady, 0, 0},
    {"steam_create_leaderboard", F_SteamCreateLeaderboard, 3, 0},
    {"steam_upload_score", F_SteamUploadScore, 2, 0},
    {"steam_upload_score_ext", F_SteamUploadScoreExt, 3, 0},
    {"steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3, 0},
    {"steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4, 0},
    {"steam_download_scores", F_SteamDownloadScores, 3, 0},
    {"steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3, 0},
    {"steam_download_friends_scores", F_SteamDownloadFriendsScores, 1, 0},
};

}  // namespace

void Steam_UserStats_Init() {
    g_stats.received = Steam_AddNotification<UserStatsReceived_t>([](const UserStatsReceived_t& n) {
        if (n.gameId != Steam_AppId()) return;
        if (n.result == 1) {
            TraceConsole->Output("Received stats and achievements from Steam\n");
            g_stats.ready = true;
        } else {
            TraceConsole->Output("RequestStats - failed: %d\n", n.result);
        }
    });
    g_stats.stored = Steam_AddNotification<UserStatsStored_t>([](const UserStatsStored_t& n) {
        if (n.gameId != Steam_AppId()) return;
        if (n.result == 1)
            TraceConsole->Output("StoreStats - success\n");
        else if (n.result == 8)
            TraceConsole->Output("StoreStats - some failed to validate\n");
        else
            TraceConsole->Output("Error storing stats\n");
    });
    g_stats.achievementStored = Steam_AddNotification<UserAchievementStored_t>([](const UserAchievementStored_t& n) {
        if (n.gameId != Steam_AppId()) return;
        TraceConsole->Output("achievement store SUCCESS\n");
    });
    g_stats.cache.reserve(64);
    g_stats.ready = false;
    g_stats.storePending = false;
    if (Stats()) Stats()->RequestCurrentStats();
}

void Steam_UserStats_Shutdown() {
    Steam_RemoveNotification(g_stats.received);
    Steam_RemoveNotification(g_stats.stored);
    Steam_RemoveNotification(g_stats.achievementStored);
    g_stats = StatsState();
}

bool Steam_StatsReady() {
    return g_stats.ready;
}

bool Steam_StorePending() {
    return g_stats.storePending;
}

void Steam_ClearStorePending() {
    g_stats.storePending = false;
}

void Steam_StatsRegisterRows() {
    Builtin_AddRows(kRows);
}
