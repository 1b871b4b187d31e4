// Workshop items, cloud files and publishing, the overlay and screenshots against the fake library.
#include <fstream>
#include <functional>

#include "Files/IO/IO_LoadSave.h"
#include "runner/Steam/SteamFixture.h"

namespace steamtest {
namespace {

class WorkshopCloud : public SteamTest {
protected:
    void SetUp() override {
        SteamTest::SetUp();
        StartWithFake();
    }
};

TEST_F(WorkshopCloud, AQueryWithoutResultsHasNoList) {
    const Val query = Call("steam_ugc_create_query_all", {0, 1, 2});
    ASSERT_EQ(query.kind(), ValueKind::Int64);
    EXPECT_EQ(query.v.i64, 56);
    EXPECT_EQ(fake->Count("CreateQueryAllUGCRequest(0,1,0,480,2)"), 1);
    struct Case {
        const char* what;
        int32_t result;
        uint32_t results;
        bool list;
    } cases[] = {
        {"success, no results", 1, 0, false},
        {"success, two results", 1, 2, true},
        {"failure", 2, 2, false},
    };
    SteamUGCDetails_t item{};
    item.publishedFileId = 42;
    item.result = 1;
    item.owner = 0x0110000100000009ull;
    strcpy(item.title, "Map");
    fake->queryResults = {item, item};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Val id = Call("steam_ugc_send_query", {query});
        fake->Complete(fake->lastCall["SendQueryUGCRequest"], SteamUGCQueryCompleted_t{56, c.result, c.results, 7, false});
        Steam_Tick();
        std::vector<Event> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        const Event& e = events[0];
        EXPECT_EQ(e.Key("id"), std::to_string(int(id.real())));
        EXPECT_EQ(e.Key("event_type"), "ugc_query");
        EXPECT_EQ(e.Key("result"), std::to_string(c.result));
        EXPECT_EQ(e.Key("num_results"), std::to_string(c.results));
        EXPECT_EQ(e.Key("total_matching"), "7");
        EXPECT_EQ(e.Key("ugc_query_handle"), "int64 56");
        EXPECT_EQ(e.keys.count("results_list"), c.list ? 1u : 0u);
        EXPECT_EQ(fake->Count("ReleaseQueryUGCRequest(56)"), 1);
        fake->calls.clear();
    }
}

TEST_F(WorkshopCloud, TagsAreTheTextsOfTheArraysFirstRow) {
    // Arrays made in place: a script array remembers the value that owns it.
    Val numbers, mixed;
    const Val items[] = {1, 2, "maps", 3, "coop"};
    ScriptValue_SetIndexed(&numbers.v, &items[0].v, 0);
    ScriptValue_SetIndexed(&numbers.v, &items[1].v, 1);
    for (int32_t i = 0; i < 3; ++i)
        ScriptValue_SetIndexed(&mixed.v, &items[2 + i].v, i);
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {Val::Int64(77), numbers}).real(), 0);
    EXPECT_EQ(fake->Count("SetItemTags"), 0);
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {Val::Int64(77), mixed}).real(), 1);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SetItemTags(maps,coop)"});
}

TEST_F(WorkshopCloud, InstalledItemsAreAllowedForReadingOnly) {
    const std::string itemFolder = folder + "/items/42";
    std::filesystem::create_directories(itemFolder);
    fake->itemFolders[42] = itemFolder;
    fake->itemStates[42] = 4;
    fake->itemFolders[43] = folder + "/legacy/item.bin";  // a legacy item is one file
    fake->itemStates[43] = 4 | 2;
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Val::Int64(42), -1}).real(), 1);
    EXPECT_TRUE(AllowedPath_ContainsPrefix(&AllowedPaths_Read, (itemFolder + "/map.txt").c_str()));
    EXPECT_FALSE(AllowedPath_ContainsPrefix(&AllowedPaths_Write, (itemFolder + "/map.txt").c_str()));
    const int32_t map = DsMap_Create();
    trace.out.clear();
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Val::Int64(43), map}).real(), 1);
    EXPECT_EQ(trace.out, "Adding Workshop Item to whitelist: " + folder + "/legacy\n");
    EXPECT_TRUE(AllowedPath_ContainsPrefix(&AllowedPaths_Read, (folder + "/legacy/other.bin").c_str()));
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Val::Int64(44), map}).real(), 0);
    EXPECT_EQ(DsMap_Get(map)->Size(), 0);

    // An installation notice for this application allow-lists and raises its event.
    fake->itemFolders[45] = folder + "/items/45";
    fake->Notify(ItemInstalled_t{480, 45});
    fake->Notify(ItemInstalled_t{7, 46});  // another application's: nothing
    Steam_Tick();
    EXPECT_TRUE(AllowedPath_ContainsPrefix(&AllowedPaths_Read, (folder + "/items/45/a").c_str()));
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Key("event_type"), "ugc_item_installed");
    EXPECT_EQ(events[0].Key("published_file_id"), "int64 45");
}

TEST_F(WorkshopCloud, SubscribedItemsFillTheList) {
    fake->subscribed = {5, 6};
    const int32_t list = DsList_Create();
    EXPECT_EQ(Call("steam_ugc_num_subscribed_items").real(), 2);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {list}).real(), 2);
    ASSERT_EQ(DsList_Get(list)->Size(), 2);
    EXPECT_EQ(DsList_Get(list)->GetItem(1)->i64, 6);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {-1}).real(), 0);

    const Val id = Call("steam_ugc_subscribe_item", {Val::Int64(9)});
    fake->Complete(fake->lastCall["SubscribeItem"], RemoteStorageSubscribePublishedFileResult_t{1, 9});
    Steam_Tick();
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keys, (std::map<std::string, std::string>{{"id", std::to_string(int(id.real()))},
                                                                   {"event_type", "ugc_subscribe_item"},
                                                                   {"result", "1"},
                                                                   {"published_file_id", "int64 9"}}));
}

TEST_F(WorkshopCloud, TheOverlayOpensOnlyItsSixDialogs) {
    struct Case {
        int dialog;
        double answer;
        const char* call;
    } cases[] = {{0, 1, "ActivateGameOverlay(Friends)"},
                 {5, 1, "ActivateGameOverlay(Achievements)"},
                 {6, 0, nullptr},
                 {-1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(Call("steam_activate_overlay", {c.dialog}).real(), c.answer);
        EXPECT_EQ(TakeCalls(), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
    fake->Notify(GameOverlayActivated_t{1});
    Steam_Tick();
    EXPECT_EQ(Call("steam_is_overlay_activated").real(), 1);
    EXPECT_NE(trace.out.find("Steam overlay now active\n"), std::string::npos);
}

TEST_F(WorkshopCloud, AScreenshotRequestReadsOnce) {
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 0);
    fake->Notify(ScreenshotRequested_t{});
    Steam_Tick();
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 1);
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 0);
}

TEST_F(WorkshopCloud, CloudFilesWriteReadAndDelete) {
    EXPECT_EQ(Call("steam_file_write", {"save.txt", "hello", 5}).real(), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"FileForget(save.txt)", "FileWrite(save.txt,5)",
                                                     "SetSyncPlatforms(save.txt,-1)"}));
    EXPECT_EQ(Call("steam_file_exists", {"save.txt"}).real(), 1);
    EXPECT_EQ(Call("steam_file_size", {"save.txt"}).real(), 5);
    EXPECT_EQ(Call("steam_file_read", {"save.txt"}).text(), "hello");
    fake->files["empty"] = "";
    EXPECT_EQ(Call("steam_file_read", {"empty"}).text(), "");
    trace.out.clear();
    EXPECT_EQ(Call("steam_file_read", {"none"}).text(), "");
    EXPECT_EQ(trace.out, "File read failed: file does not exist\n");
    EXPECT_EQ(Call("steam_file_write", {"big", "ab", 1000}).real(), 1);  // bounded by the text
    EXPECT_EQ(fake->files["big"], std::string("ab\0", 3));
    EXPECT_EQ(Call("steam_file_delete", {"save.txt"}).real(), 1);
    EXPECT_EQ(Call("steam_get_quota_total").real(), 1000);
    EXPECT_EQ(Call("steam_get_quota_free").real(), 600);
}

TEST_F(WorkshopCloud, AFailedPreviewShareEndsThePublishWithoutPublishing) {
    fake->files = {{"map.txt", "m"}, {"shot.png", "p"}};
    trace.out.clear();
    EXPECT_EQ(Call("steam_publish_workshop_file", {"map.txt", "missing.png", "T", "D"}).real(), 0);
    EXPECT_EQ(trace.out, "Write file \"missing.png\" to remote storage first\n");
    EXPECT_EQ(Call("steam_publish_workshop_file", {"map.txt", "shot.png", "T", "D"}).real(), 1);
    EXPECT_EQ(Call("steam_publish_workshop_file", {"map.txt", "shot.png", "T", "D"}).real(), 0);  // in progress
    fake->Complete(fake->lastCall["FileShare:map.txt"], RemoteStorageFileShareResult_t{1, 1});
    fake->Complete(fake->lastCall["FileShare:shot.png"], RemoteStorageFileShareResult_t{2, 2});
    Steam_Tick();
    EXPECT_EQ(fake->Count("PublishWorkshopFile"), 0);
    EXPECT_NE(trace.out.find("File share success\nFile share failed with error: 2\n"), std::string::npos);

    // A new publish may start; with no preview one share is enough.
    EXPECT_EQ(Call("steam_publish_workshop_file", {"map.txt", "", "T", "D"}).real(), 1);
    fake->Complete(fake->lastCall["FileShare:map.txt"], RemoteStorageFileShareResult_t{1, 1});
    Steam_Tick();
    EXPECT_EQ(fake->Count("PublishWorkshopFile(map.txt,,480,T,D,0,0)"), 1);
    trace.out.clear();
    fake->Complete(fake->lastCall["PublishWorkshopFile"], RemoteStoragePublishFileResult_t{1, 8, false});
    Steam_Tick();
    EXPECT_EQ(trace.out, "workshop publish success\n");
    EXPECT_EQ(Call("steam_publish_workshop_file", {"map.txt", "", "T", "D"}).real(), 1);
}

TEST_F(WorkshopCloud, APersonaNameKnownAlreadyArrivesAsAnEvent) {
    fake->friendNames[12] = "friend";
    fake->answers["RequestUserInformation"] = 0;  // known: no fetch
    const Val id = Call("steam_get_user_persona_name", {Val::Int64(12)});
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keys, (std::map<std::string, std::string>{{"id", std::to_string(int(id.real()))},
                                                                   {"event_type", "user_persona_name"},
                                                                   {"persona_name", "friend"},
                                                                   {"steamid", "int64 12"}}));
    fake->answers["RequestUserInformation"] = 1;  // being fetched: an id and no event
    const Val fetching = Call("steam_get_user_persona_name", {Val::Int64(12)});
    EXPECT_GT(fetching.real(), id.real());  // the shared counter's next id
    EXPECT_EQ(fetching.real(), Async_PeekRequestId() - 1);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(WorkshopCloud, WorkshopRequestsAnswerWithTheirEvents) {
    SteamUGCDetails_t details{};
    details.publishedFileId = 42;
    details.result = 1;
    details.owner = 0x0110000100000009ull;
    strcpy(details.title, "Map");
    details.votesUp = 3;
    RemoteStorageDownloadUGCResult_t download{};
    download.result = 1;
    download.file = 31;
    strcpy(download.fileName, "orig.txt");
    struct Case {
        const char* row;
        std::vector<Val> args;
        const char* call;  // the fake's record of the request
        std::function<void(SteamAPICall_t)> answer;
        std::map<std::string, std::string> keys;  // besides "id"
    } cases[] = {
        {"steam_ugc_create_item", {480, 0}, "CreateItem",
         [&](SteamAPICall_t c) { fake->Complete(c, CreateItemResult_t{1, 42, true}); },
         {{"event_type", "ugc_create_item"}, {"result", "1"}, {"legal_agreement_required", "1"},
          {"published_file_id", "int64 42"}}},
        {"steam_ugc_submit_item_update", {Val::Int64(77), "notes"}, "SubmitItemUpdate",
         [&](SteamAPICall_t c) { fake->Complete(c, SubmitItemUpdateResult_t{2, false}, true); },
         {{"event_type", "ugc_update_item"}, {"result", "0"}, {"legal_agreement_required", "0"}}},
        {"steam_ugc_unsubscribe_item", {Val::Int64(42)}, "UnsubscribeItem",
         [&](SteamAPICall_t c) { fake->Complete(c, RemoteStorageUnsubscribePublishedFileResult_t{1, 42}); },
         {{"event_type", "ugc_unsubscribe_item"}, {"result", "1"}, {"published_file_id", "int64 42"}}},
        {"steam_ugc_download", {Val::Int64(31), "copy.txt"}, "UGCDownloadToLocation",
         [&](SteamAPICall_t c) { fake->Complete(c, download); },
         {{"event_type", "ugc_download"}, {"result", "1"}, {"original_filename", "orig.txt"},
          {"dest_filename", "copy.txt"}, {"ugc_handle", "int64 31"}}},
        {"steam_ugc_request_item_details", {Val::Int64(42), 60}, "RequestUGCDetails",
         [&](SteamAPICall_t c) { fake->Complete(c, SteamUGCRequestUGCDetailsResult_t{details, true}); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const Val id = c.args.size() == 2 ? Call(c.row, {c.args[0], c.args[1]}) : Call(c.row, {c.args[0]});
        ASSERT_EQ(fake->Count(c.call), 1);
        if (std::string(c.call) == "UGCDownloadToLocation") {  // into the save area
            EXPECT_EQ(fake->Count("UGCDownloadToLocation(31," + std::string(GetSavePrePend()) + "copy.txt,0)"), 1);
        }
        c.answer(fake->lastCall[c.call]);
        Steam_Tick();
        std::vector<Event> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].number, 69);
        EXPECT_EQ(events[0].Key("id"), std::to_string(int(id.real())));
        for (const auto& [key, value] : c.keys)
            EXPECT_EQ(events[0].Key(key.c_str()), value) << key;
        fake->calls.clear();
    }
    // The item keys of a successful details request.
    const Val id = Call("steam_ugc_request_item_details", {Val::Int64(42), 60});
    fake->Complete(fake->lastCall["RequestUGCDetails"], SteamUGCRequestUGCDetailsResult_t{details, true});
    Steam_Tick();
    const Event e = TakeEvents().at(0);
    EXPECT_EQ(e.Key("cached_data"), "1");
    EXPECT_EQ(e.Key("title"), "Map");
    EXPECT_EQ(e.Key("votes_up"), "3");
    EXPECT_EQ(e.Key("steam_id_owner"), "int64 " + std::to_string(0x0110000100000009ll));
    EXPECT_EQ(e.Key("account_id_owner"), "9");
    // id, event type, result and cached data, then the 27 item keys ("result" is there already).
    EXPECT_EQ(e.keys.size(), 4u + 26u);
}

TEST_F(WorkshopCloud, UpdateProgressFillsTheMap) {
    const int32_t map = DsMap_Create();
    struct Case {
        int64_t status;
        const char* text;
    } cases[] = {{0, "Invalid"}, {3, "UploadingContent"}, {5, "CommittingChanges"}, {9, "unknown"}};
    for (const Case& c : cases) {
        fake->answers["GetItemUpdateProgress"] = c.status;
        EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Val::Int64(77), map}).real(), 1);
        ScriptValue key;
        ScriptValue_MakeString(&key, "status_string");
        EXPECT_STREQ(ScriptValue_GetText(&DsMap_Get(map)->Find(&key)->value), c.text);
        ScriptValue_Release(&key);
    }
    EXPECT_EQ(DsMap_Get(map)->Size(), 4);
}

TEST_F(WorkshopCloud, GameFilesAreFoundInTheSaveAreaFirst) {
    ASSERT_TRUE(LoadSave_WriteSaveFile("shot.png", "png", 3));
    std::string path;
    ASSERT_TRUE(LoadSave_ResolveWrite("shot.png", &path));
    EXPECT_EQ(Call("steam_send_screenshot", {"shot.png", 10.7, 20}).real(), 7);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"AddScreenshotToLibrary(" + path + ",10,20)"});
    trace.out.clear();
    EXPECT_EQ(Call("steam_send_screenshot", {"none.png", 1, 1}).real(), -1);
    EXPECT_EQ(trace.out, "steam_send_screenshot: failed to find file none.png\n");

    EXPECT_EQ(Call("steam_file_write_file", {"cloud.png", "shot.png"}).real(), 1);
    EXPECT_EQ(fake->files["cloud.png"], "png");
    EXPECT_EQ(Call("steam_file_write_file", {"cloud.png", "none.png"}).real(), 0);
    EXPECT_NE(trace.out.find("Failed to find local file none.png\n"), std::string::npos);
    LoadSave_DeleteSaveFile("shot.png");
}

}  // namespace
}  // namespace steamtest
