// Workshop items, cloud files and publishing, the overlay and screenshots against the fake library.
#include <fstream>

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

}  // namespace
}  // namespace steamtest
