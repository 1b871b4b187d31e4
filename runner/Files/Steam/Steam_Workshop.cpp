// Workshop items: creating and updating them, subscriptions, installed items (whose folders join
// the read allow-list), user-content downloads and paged queries, with their events (Other 69).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/Steam_Internal.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int kSteamEvent = 69;
constexpr size_t kPathBytes = 1024;
constexpr size_t kDestinationChars = 1023;

// Item state bits.
constexpr uint32_t kStateLegacy = 2, kStateInstalled = 4, kStateNeedsUpdate = 8, kStateDownloading = 16,
                   kStateDownloadPending = 32;

struct WorkshopState {
    SteamNotification* subscribed = nullptr;
    SteamNotification* unsubscribed = nullptr;
    SteamNotification* installed = nullptr;
};

WorkshopState g_workshop;

ISteamUGC* UGC() {
    return g_steamInterfaces.ugc;
}

// Adds the item's folder (a legacy item's directory) to the read allow-list once.
void AllowItemFolder(PublishedFileId_t item, uint32_t folderBytes) {
    if (!UGC()) return;
    const uint32_t state = UGC()->GetItemState(item);
    uint64_t size = 0;
    uint32_t timestamp = 0;
    std::vector<char> folder(folderBytes, '\0');
    if (!UGC()->GetItemInstallInfo(item, &size, folder.data(), folderBytes, &timestamp)) return;
    folder.back() = '\0';
    std::string path = folder.data();
    if (state & kStateLegacy) {
        char* directory = File_GetDirectory(path.c_str());
        path = directory ? directory : "";
        MemoryManager::Free(directory);
    }
    if (path.empty() || AllowedPath_ContainsPrefix(&AllowedPaths_Read, path.c_str())) return;
    TraceConsole->Output("Adding Workshop Item to whitelist: %s\n", path.c_str());
    AllowedPath_Add(&AllowedPaths_Read, path.c_str(), true);
}

void AddId(int32_t map, const char* key, uint64_t id) {
    DsMap_AddInt64(map, key, static_cast<int64_t>(id));
}

void QueueItemEvent(const char* type, PublishedFileId_t item) {
    const int32_t map = DsMap_CreateFromPairs({{"event_type", 0, type}});
    AddId(map, "published_file_id", item);
    Async_QueueMapEvent(map, kSteamEvent);
}

// The item keys, in their order.
void AddItemKeys(int32_t map, const SteamUGCDetails_t& d) {
    auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    AddId(map, "published_file_id", d.publishedFileId);
    DsMap_AddReal(map, "result", d.result);
    DsMap_AddReal(map, "file_type", d.fileType);
    DsMap_AddReal(map, "creator_app_id", d.creatorAppId);
    DsMap_AddReal(map, "consumer_app_id", d.consumerAppId);
    DsMap_AddString(map, "title", text(d.title, sizeof d.title).c_str());
    DsMap_AddString(map, "description", text(d.description, sizeof d.description).c_str());
    AddId(map, "steam_id_owner", d.owner);
    DsMap_AddReal(map, "time_created", d.timeCreated);
    DsMap_AddReal(map, "time_updated", d.timeUpdated);
    DsMap_AddReal(map, "time_added_to_user_list", d.timeAddedToUserList);
    DsMap_AddReal(map, "visibility", d.visibility);
    DsMap_AddReal(map, "banned", d.banned ? 1 : 0);
    DsMap_AddReal(map, "accepted_for_use", d.acceptedForUse ? 1 : 0);
    DsMap_AddReal(map, "tags_truncated", d.tagsTruncated ? 1 : 0);
    DsMap_AddString(map, "tags", text(d.tags, sizeof d.tags).c_str());
    AddId(map, "handle_file", d.file);
    AddId(map, "handle_preview_file", d.previewFile);
    DsMap_AddString(map, "filename", text(d.fileName, sizeof d.fileName).c_str());
    DsMap_AddReal(map, "file_size", d.fileSize);
    DsMap_AddReal(map, "preview_file_size", d.previewFileSize);
    DsMap_AddString(map, "url", text(d.url, sizeof d.url).c_str());
    DsMap_AddReal(map, "votes_up", d.votesUp);
    DsMap_AddReal(map, "votes_down", d.votesDown);
    DsMap_AddReal(map, "score", d.score);
    DsMap_AddReal(map, "num_children", d.numChildren);
    DsMap_AddReal(map, "account_id_owner", static_cast<uint32_t>(d.owner));
}

int32_t ResultMap(int32_t id, const char* type, int32_t result) {
    return DsMap_CreateFromPairs({{"id", static_cast<double>(id), nullptr},
                                  {"event_type", 0, type},
                                  {"result", static_cast<double>(result), nullptr}});
}

// ---- Built-ins ----

// Rows that need the workshop interface answer as if the service were off without it.
bool NoUGCReal(ScriptValue* result) {
    if (Steam_OffReal(result)) return true;
    if (UGC()) return false;
    Result_SetReal(result, -1);
    return true;
}

bool NoUGCId(ScriptValue* result) {
    if (Steam_OffId(result)) return true;
    if (UGC()) return false;
    Steam_SetId(result, ~0ull);
    return true;
}

uint64_t Id(ScriptValue* args, int argc, int i) {
    return i < argc ? static_cast<uint64_t>(QZGI64(args, i)) : 0;
}

BUILTIN(F_SteamUGCDownload) {
    if (Steam_OffReal(result)) return;
    if (!g_steamInterfaces.remoteStorage) return Result_SetReal(result, -1);
    const UGCHandle_t content = Id(args, argc, 0);
    const std::string destination = std::string(Steam_Text(args, argc, 1)).substr(0, kDestinationChars);
    const std::string location = std::string(GetSavePrePend()) + destination;
    const int32_t id = Async_TakeRequestId();
    Steam_BindCallResult<RemoteStorageDownloadUGCResult_t>(
        g_steamInterfaces.remoteStorage->UGCDownloadToLocation(content, location.c_str(), 0),
        [id, destination](const RemoteStorageDownloadUGCResult_t& r, bool io) {
            const int32_t map = ResultMap(id, "ugc_download", io ? 0 : r.result);
            DsMap_AddString(map, "original_filename", std::string(r.fileName, strnlen(r.fileName, sizeof r.fileName)).c_str());
            DsMap_AddString(map, "dest_filename", destination.c_str());
            AddId(map, "ugc_handle", r.file);
            Async_QueueMapEvent(map, kSteamEvent);
        });
    Result_SetReal(result, id);
}

BUILTIN(F_SteamUGCCreateItem) {
    if (NoUGCReal(result)) return;
    const int32_t id = Async_TakeRequestId();
    Steam_BindCallResult<CreateItemResult_t>(
        UGC()->CreateItem(argc >= 1 ? QZGU32(args, 0) : 0, argc >= 2 ? QZGI32(args, 1) : 0),
        [id](const CreateItemResult_t& r, bool io) {
            const int32_t map = ResultMap(id, "ugc_create_item", io ? 0 : r.result);
            DsMap_AddReal(map, "legal_agreement_required", r.legalAgreementRequired ? 1 : 0);
            AddId(map, "published_file_id", r.publishedFileId);
            Async_QueueMapEvent(map, kSteamEvent);
        });
    Result_SetReal(result, id);
}

BUILTIN(F_SteamUGCStartItemUpdate) {
    if (Steam_OffNothing(result) || !UGC()) return;
    Steam_SetId(result, UGC()->StartItemUpdate(argc >= 1 ? QZGU32(args, 0) : 0, Id(args, argc, 1)));
}

// The rows that answer a call's flag: (handle, argument) → 1 or 0.
BUILTIN(F_SteamUGCSetItemTitle) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetItemTitle(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCSetItemDescription) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetItemDescription(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCSetItemVisibility) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetItemVisibility(Id(args, argc, 0), argc >= 2 ? QZGI32(args, 1) : 0) ? 1 : 0);
}

BUILTIN(F_SteamUGCSetItemTags) {
    if (NoUGCReal(result)) return;
    std::vector<const char*> tags;
    if (ScriptArrayRow* row = argc >= 2 ? ArrayArg_FirstRow(&args[1]) : nullptr)
        for (int32_t i = 0; i < row->length; ++i)
            if (row->items[i].Is(ValueKind::String)) tags.push_back(ScriptValue_GetText(&row->items[i]));
    if (tags.empty()) return Result_SetReal(result, 0);
    const SteamParamStringArray_t array{tags.data(), static_cast<int32_t>(tags.size())};
    Result_SetReal(result, UGC()->SetItemTags(Id(args, argc, 0), &array) ? 1 : 0);
}

BUILTIN(F_SteamUGCSetItemContent) {
    if (NoUGCReal(result)) return;
    const char* folder = Steam_Text(args, argc, 1);
    char path[kPathBytes] = {};
    if (!LoadSave_GetSavePath(path, sizeof path, folder) || !Directory_Exists(path)) {
        if (!LoadSave_GetBundlePath(path, sizeof path, folder) || !Directory_Exists(path)) {
            TraceConsole->Output("ERROR:failed to find content directory %s\n", folder);
            return Result_SetReal(result, 0);
        }
    }
    TraceConsole->Output("Found content directory: %s\n", path);
    const bool ok = UGC()->SetItemContent(Id(args, argc, 0), path);
    TraceConsole->Output("SetItemContent result=%d\n", ok ? 1 : 0);
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_SteamUGCSetItemPreview) {
    if (NoUGCReal(result)) return;
    const char* file = Steam_Text(args, argc, 1);
    char path[kPathBytes] = {};
    const bool found = (LoadSave_SaveFileExists(file) && LoadSave_GetSavePath(path, sizeof path, file)) ||
                       (LoadSave_BundleFileExists(file) && LoadSave_GetBundlePath(path, sizeof path, file));
    if (!found) {
        TraceConsole->Output("ERROR:failed to find preview file %s\n", file);
        return Result_SetReal(result, 0);
    }
    TraceConsole->Output("found preview file: %s\n", path);
    const bool ok = UGC()->SetItemPreview(Id(args, argc, 0), path);
    TraceConsole->Output("SetItemPreview result=%d\n", ok ? 1 : 0);
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_SteamUGCSubmitItemUpdate) {
    if (NoUGCReal(result)) return;
    const int32_t id = Async_TakeRequestId();
    Steam_BindCallResult<SubmitItemUpdateResult_t>(
        UGC()->SubmitItemUpdate(Id(args, argc, 0), Steam_Text(args, argc, 1)),
        [id](const SubmitItemUpdateResult_t& r, bool io) {
            const int32_t map = ResultMap(id, "ugc_update_item", io ? 0 : r.result);
            DsMap_AddReal(map, "legal_agreement_required", r.legalAgreementRequired ? 1 : 0);
            Async_QueueMapEvent(map, kSteamEvent);
        });
    Result_SetReal(result, id);
}

BUILTIN(F_SteamUGCGetItemUpdateProgress) {
    if (NoUGCReal(result)) return;
    uint64_t processed = 0, total = 0;
    const int status = UGC()->GetItemUpdateProgress(Id(args, argc, 0), &processed, &total);
    const int32_t map = argc >= 2 ? QZGI32(args, 1) : -1;
    if (map >= 0) {
        static const char* const kStatus[] = {"Invalid", "PreparingConfig", "PreparingContent", "UploadingContent",
                                              "UploadingPreviewFile", "CommittingChanges"};
        DsMap_Clear(map);
        DsMap_AddReal(map, "status_code", status);
        DsMap_AddString(map, "status_string", status >= 0 && status <= 5 ? kStatus[status] : "unknown");
        DsMap_AddReal(map, "bytes_processed", static_cast<double>(processed));
        DsMap_AddReal(map, "bytes_total", static_cast<double>(total));
    }
    Result_SetReal(result, 1);
}

template <typename T>
void Subscription(ScriptValue* result, ScriptValue* args, int argc, bool subscribe) {
    if (NoUGCReal(result)) return;
    const int32_t id = Async_TakeRequestId();
    const PublishedFileId_t item = Id(args, argc, 0);
    const char* type = subscribe ? "ugc_subscribe_item" : "ugc_unsubscribe_item";
    Steam_BindCallResult<T>(subscribe ? UGC()->SubscribeItem(item) : UGC()->UnsubscribeItem(item),
                            [id, type](const T& r, bool io) {
                                const int32_t map = ResultMap(id, type, io ? 0 : r.result);
                                AddId(map, "published_file_id", r.publishedFileId);
                                Async_QueueMapEvent(map, kSteamEvent);
                            });
    Result_SetReal(result, id);
}

BUILTIN(F_SteamUGCSubscribeItem) {
    Subscription<RemoteStorageSubscribePublishedFileResult_t>(result, args, argc, true);
}

BUILTIN(F_SteamUGCUnsubscribeItem) {
    Subscription<RemoteStorageUnsubscribePublishedFileResult_t>(result, args, argc, false);
}

BUILTIN(F_SteamUGCNumSubscribedItems) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->GetNumSubscribedItems());
}

BUILTIN(F_SteamUGCGetSubscribedItems) {
    if (NoUGCReal(result)) return;
    const int32_t list = argc >= 1 ? QZGI32(args, 0) : -1;
    if (list < 0) return Result_SetReal(result, 0);
    DsList_Clear(list);
    const uint32_t count = UGC()->GetNumSubscribedItems();
    if (count == 0) return Result_SetReal(result, 0);
    std::vector<PublishedFileId_t> items(count);
    const uint32_t fetched = std::min(UGC()->GetSubscribedItems(items.data(), count), count);
    for (uint32_t i = 0; i < fetched; ++i)
        DsList_AddInt64(list, static_cast<int64_t>(items[i]));
    Result_SetReal(result, fetched);
}

BUILTIN(F_SteamUGCGetItemInstallInfo) {
    if (NoUGCReal(result)) return;
    const PublishedFileId_t item = Id(args, argc, 0);
    const int32_t map = argc >= 2 ? QZGI32(args, 1) : -1;
    const uint32_t state = UGC()->GetItemState(item);
    uint64_t size = 0;
    uint32_t timestamp = 0;
    char folder[512] = {};
    const bool ok = UGC()->GetItemInstallInfo(item, &size, folder, sizeof folder, &timestamp);
    folder[sizeof folder - 1] = '\0';
    if (map >= 0) {
        DsMap_Clear(map);
        if (ok) {
            DsMap_AddReal(map, "size_on_disk", static_cast<double>(size));
            DsMap_AddReal(map, "legacy_item", (state & kStateLegacy) ? 1 : 0);
            DsMap_AddString(map, "folder", folder);
        }
    }
    if (ok) AllowItemFolder(item, sizeof folder);
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_SteamUGCGetItemUpdateInfo) {
    if (NoUGCReal(result)) return;
    const PublishedFileId_t item = Id(args, argc, 0);
    const int32_t map = argc >= 2 ? QZGI32(args, 1) : -1;
    uint64_t downloaded = 0, total = 0;
    const bool ok = UGC()->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = UGC()->GetItemState(item);
    if (map >= 0) {
        DsMap_Clear(map);
        if (ok) {
            DsMap_AddReal(map, "needs_update", (state & kStateNeedsUpdate) ? 1 : 0);
            DsMap_AddReal(map, "is_downloading", (state & kStateDownloading) ? 1 : 0);
            DsMap_AddReal(map, "bytes_downloaded", static_cast<double>(downloaded));
            DsMap_AddReal(map, "bytes_total", static_cast<double>(total));
            DsMap_AddReal(map, "is_legacy", (state & kStateLegacy) ? 1 : 0);
            DsMap_AddReal(map, "is_download_pending", (state & kStateDownloadPending) ? 1 : 0);
            DsMap_AddReal(map, "is_installed", (state & kStateInstalled) ? 1 : 0);
        }
    }
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_SteamUGCRequestItemDetails) {
    if (NoUGCReal(result)) return;
    const int32_t id = Async_TakeRequestId();
    Steam_BindCallResult<SteamUGCRequestUGCDetailsResult_t>(
        UGC()->RequestUGCDetails(Id(args, argc, 0), argc >= 2 ? QZGU32(args, 1) : 0),
        [id](const SteamUGCRequestUGCDetailsResult_t& r, bool io) {
            const int32_t code = io ? 0 : r.details.result;
            const int32_t map = ResultMap(id, "ugc_item_details", code);
            DsMap_AddReal(map, "cached_data", r.cachedData ? 1 : 0);
            if (code == 1) AddItemKeys(map, r.details);
            Async_QueueMapEvent(map, kSteamEvent);
        });
    Result_SetReal(result, id);
}

uint32_t AccountId() {
    return g_steamInterfaces.user ? static_cast<uint32_t>(g_steamInterfaces.user->GetSteamID()) : 0;
}

BUILTIN(F_SteamUGCCreateQueryUser) {
    if (NoUGCId(result) || argc < 4) return;
    Steam_SetId(result, UGC()->CreateQueryUserUGCRequest(AccountId(), QZGI32(args, 0), QZGI32(args, 1),
                                                         QZGI32(args, 2), 0, Steam_AppId(), QZGU32(args, 3)));
}

BUILTIN(F_SteamUGCCreateQueryUserEx) {
    if (NoUGCId(result) || argc < 7) return;
    Steam_SetId(result, UGC()->CreateQueryUserUGCRequest(QZGU32(args, 4), QZGI32(args, 0), QZGI32(args, 1),
                                                         QZGI32(args, 2), QZGU32(args, 5), QZGU32(args, 6),
                                                         QZGU32(args, 3)));
}

BUILTIN(F_SteamUGCCreateQueryAll) {
    if (NoUGCId(result) || argc < 3) return;
    Steam_SetId(result,
                UGC()->CreateQueryAllUGCRequest(QZGI32(args, 0), QZGI32(args, 1), 0, Steam_AppId(), QZGU32(args, 2)));
}

BUILTIN(F_SteamUGCCreateQueryAllEx) {
    if (NoUGCId(result) || argc < 5) return;
    Steam_SetId(result, UGC()->CreateQueryAllUGCRequest(QZGI32(args, 0), QZGI32(args, 1), QZGU32(args, 3),
                                                        QZGU32(args, 4), QZGU32(args, 2)));
}

BUILTIN(F_SteamUGCQuerySetCloudFilenameFilter) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetCloudFileNameFilter(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetMatchAnyTag) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetMatchAnyTag(Id(args, argc, 0), argc >= 2 && QZGB(args, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetSearchText) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetSearchText(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetRankedByTrendDays) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetRankedByTrendDays(Id(args, argc, 0), argc >= 2 ? QZGU32(args, 1) : 0) ? 1 : 0);
}

BUILTIN(F_SteamUGCQueryAddRequiredTag) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->AddRequiredTag(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQueryAddExcludedTag) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->AddExcludedTag(Id(args, argc, 0), Steam_Text(args, argc, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetReturnLongDescription) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetReturnLongDescription(Id(args, argc, 0), argc >= 2 && QZGB(args, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetReturnTotalOnly) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result, UGC()->SetReturnTotalOnly(Id(args, argc, 0), argc >= 2 && QZGB(args, 1)) ? 1 : 0);
}

BUILTIN(F_SteamUGCQuerySetAllowCachedResponse) {
    if (NoUGCReal(result)) return;
    Result_SetReal(result,
                   UGC()->SetAllowCachedResponse(Id(args, argc, 0), argc >= 2 ? QZGU32(args, 1) : 0) ? 1 : 0);
}

BUILTIN(F_SteamUGCSendQuery) {
    if (NoUGCReal(result)) return;
    const int32_t id = Async_TakeRequestId();
    Steam_BindCallResult<SteamUGCQueryCompleted_t>(
        UGC()->SendQueryUGCRequest(Id(args, argc, 0)), [id](const SteamUGCQueryCompleted_t& r, bool io) {
            const int32_t code = io ? 0 : r.result;
            const int32_t map = ResultMap(id, "ugc_query", code);
            DsMap_AddReal(map, "num_results", r.numResults);
            DsMap_AddReal(map, "total_matching", r.totalMatching);
            AddId(map, "ugc_query_handle", r.handle);
            DsMap_AddReal(map, "cached_data", r.cachedData ? 1 : 0);
            if (code == 1 && r.numResults > 0 && UGC()) {
                const int32_t list = DsList_Create();
                for (uint32_t i = 0; i < r.numResults; ++i) {
                    SteamUGCDetails_t details{};
                    if (!UGC()->GetQueryUGCResult(r.handle, i, &details)) continue;
                    const int32_t item = DsMap_Create();
                    AddItemKeys(item, details);
                    DsList_AddMap(list, item);
                }
                DsMap_AddList(map, "results_list", list);
            }
            if (UGC()) UGC()->ReleaseQueryUGCRequest(r.handle);
            Async_QueueMapEvent(map, kSteamEvent);
        });
    Result_SetReal(result, id);
}

const BuiltinRow kRows[] = {
    {"steam_ugc_download", F_SteamUGCDownload, 2, 0},
    {"steam_ugc_create_item", F_SteamUGCCreateItem, 2, 0},
    {"steam_ugc_start_item_update", F_SteamUGCStartItemUpdate, 2, 0},
    {"steam_ugc_set_item_title", F_SteamUGCSetItemTitle, 2, 0},
    {"steam_ugc_set_item_description", F_SteamUGCSetItemDescription, 2, 0},
    {"steam_ugc_set_item_visibility", F_SteamUGCSetItemVisibility, 2, 0},
    {"steam_ugc_set_item_tags", F_SteamUGCSetItemTags, 2, 0},
    {"steam_ugc_set_item_content", F_SteamUGCSetItemContent, 2, 0},
    {"steam_ugc_set_item_preview", F_SteamUGCSetItemPreview, 2, 0},
    {"steam_ugc_submit_item_update", F_SteamUGCSubmitItemUpdate, 2, 0},
    {"steam_ugc_get_item_update_progress", F_SteamUGCGetItemUpdateProgress, 2, 0},
    {"steam_ugc_subscribe_item", F_SteamUGCSubscribeItem, 1, 0},
    {"steam_ugc_unsubscribe_item", F_SteamUGCUnsubscribeItem, 1, 0},
    {"steam_ugc_num_subscribed_items", F_SteamUGCNumSubscribedItems, 0, 0},
    {"steam_ugc_get_subscribed_items", F_SteamUGCGetSubscribedItems, 1, 0},
    {"steam_ugc_get_item_install_info", F_SteamUGCGetItemInstallInfo, 2, 0},
    {"steam_ugc_get_item_update_info", F_SteamUGCGetItemUpdateInfo, 2, 0},
    {"steam_ugc_request_item_details", F_SteamUGCRequestItemDetails, 2, 0},
    {"steam_ugc_create_query_user", F_SteamUGCCreateQueryUser, 4, 0},
    {"steam_ugc_create_query_user_ex", F_SteamUGCCreateQueryUserEx, 7, 0},
    {"steam_ugc_create_query_all", F_SteamUGCCreateQueryAll, 3, 0},
    {"steam_ugc_create_query_all_ex", F_SteamUGCCreateQueryAllEx, 5, 0},
    {"steam_ugc_query_set_cloud_filename_filter", F_SteamUGCQuerySetCloudFilenameFilter, 2, 0},
    {"steam_ugc_query_set_match_any_tag", F_SteamUGCQuerySetMatchAnyTag, 2, 0},
    {"steam_ugc_query_set_search_text", F_SteamUGCQuerySetSearchText, 2, 0},
    {"steam_ugc_query_set_ranked_by_trend_days", F_SteamUGCQuerySetRankedByTrendDays, 2, 0},
    {"steam_ugc_query_add_required_tag", F_SteamUGCQueryAddRequiredTag, 2, 0},
    {"steam_ugc_query_add_excluded_tag", F_SteamUGCQueryAddExcludedTag, 2, 0},
    {"steam_ugc_query_set_return_long_description", F_SteamUGCQuerySetReturnLongDescription, 2, 0},
    {"steam_ugc_query_set_return_total_only", F_SteamUGCQuerySetReturnTotalOnly, 2, 0},
    {"steam_ugc_query_set_allow_cached_response", F_SteamUGCQuerySetAllowCachedResponse, 2, 0},
    {"steam_ugc_send_query", F_SteamUGCSendQuery, 1, 0},
};

}  // namespace

void Steam_UGC_Init() {
    g_workshop.subscribed = Steam_AddNotification<RemoteStoragePublishedFileSubscribed_t>(
        [](const RemoteStoragePublishedFileSubscribed_t& n) {
            if (n.appId != Steam_AppId()) return;
            TraceConsole->Output("Steam UGC - an item was subscribed (%ld)\n", static_cast<long>(n.publishedFileId));
            QueueItemEvent("ugc_item_subscribed", n.publishedFileId);
        });
    g_workshop.unsubscribed = Steam_AddNotification<RemoteStoragePublishedFileUnsubscribed_t>(
        [](const RemoteStoragePublishedFileUnsubscribed_t& n) {
            if (n.appId != Steam_AppId()) return;
            TraceConsole->Output("Steam UGC - an item was unsubscribed (%ld)\n",
                                 static_cast<long>(n.publishedFileId));
            QueueItemEvent("ugc_item_unsubscribed", n.publishedFileId);
        });
    g_workshop.installed = Steam_AddNotification<ItemInstalled_t>([](const ItemInstalled_t& n) {
        if (n.appId != Steam_AppId()) return;
        TraceConsole->Output("SteamUGC - an item was installed (%x)\n", static_cast<unsigned>(n.publishedFileId));
        AllowItemFolder(n.publishedFileId, kPathBytes);
        QueueItemEvent("ugc_item_installed", n.publishedFileId);
    });
    if (Steam_LoggedOn())
        TraceConsole->Output("Logged in steam user id %ld\n", static_cast<long>(g_steamInterfaces.user->GetSteamID()));
    if (!UGC()) {
        TraceConsole->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = UGC()->GetNumSubscribedItems();
    TraceConsole->Output("Found %d subscribed items\n", static_cast<int>(count));
    if (count == 0) return;
    std::vector<PublishedFileId_t> items(count);
    const uint32_t fetched = std::min(UGC()->GetSubscribedItems(items.data(), count), count);
    for (uint32_t i = 0; i < fetched; ++i)
        AllowItemFolder(items[i], kPathBytes);
}

void Steam_UGC_Shutdown() {
    Steam_RemoveNotification(g_workshop.subscribed);
    Steam_RemoveNotification(g_workshop.unsubscribed);
    Steam_RemoveNotification(g_workshop.installed);
    g_workshop = WorkshopState();
}

void Steam_UGCRegisterRows() {
    Builtin_AddRows(kRows);
}
