// The binding's start, step and shutdown: the game's id 0 and the neutral answers, a positive id
// with no library, and the fake library whole and with an entry point missing.
#include <fstream>
#include <sstream>

#include "runner/Steam/SteamFixture.h"

namespace steamtest {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SteamTest, WithoutAnApplicationEveryRowGivesItsNeutralAnswer) {
    Start(0);
    EXPECT_EQ(trace.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder + "/steam_appid.txt"));
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 0);
    EXPECT_EQ(Call("steam_get_persona_name").kind(), ValueKind::String);
    EXPECT_EQ(Call("steam_get_persona_name").text(), "");

    struct Case {
        const char* name;
        std::initializer_list<Val> args;
        ValueKind kind;
    } cases[] = {
        // Ids and handles: the 64-bit -1.
        {"steam_get_user_steam_id", {}, ValueKind::Int64},
        {"steam_ugc_create_query_user", {0, 0, 0, 1}, ValueKind::Int64},
        {"steam_ugc_create_query_user_ex", {0, 0, 0, 1, 5, 0, 0}, ValueKind::Int64},
        {"steam_ugc_create_query_all", {0, 0, 1}, ValueKind::Int64},
        {"steam_ugc_create_query_all_ex", {0, 0, 1, 0, 0}, ValueKind::Int64},
        // Numbers: real -1.
        {"steam_is_user_logged_on", {}, ValueKind::Real},
        {"steam_get_app_id", {}, ValueKind::Real},
        {"steam_set_achievement", {"a"}, ValueKind::Real},
        {"steam_get_stat_int", {"s"}, ValueKind::Real},
        {"steam_stats_ready", {}, ValueKind::Real},
        {"steam_upload_score", {"b", 5}, ValueKind::Real},
        {"steam_download_scores", {"b", 1, 10}, ValueKind::Real},
        {"steam_activate_overlay", {0}, ValueKind::Real},
        {"steam_file_write", {"f", "x", 1}, ValueKind::Real},
        {"steam_ugc_create_item", {480, 0}, ValueKind::Real},
        {"steam_ugc_send_query", {Val::Int64(55)}, ValueKind::Real},
        {"steam_send_screenshot", {"s.png", 1, 1}, ValueKind::Real},
        // Texts: "".
        {"steam_file_read", {"f"}, ValueKind::String},
        {"steam_current_game_language", {0}, ValueKind::String},
        // Nothing: undefined.
        {"steam_reset_all_stats", {}, ValueKind::Undefined},
        {"steam_ugc_start_item_update", {480, Val::Int64(1)}, ValueKind::Undefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Val v = Call(c.name, c.args);
        ASSERT_EQ(v.kind(), c.kind);
        if (c.kind == ValueKind::Int64) {
            EXPECT_EQ(v.v.i64, -1);
        } else if (c.kind == ValueKind::Real) {
            EXPECT_EQ(v.real(), -1);
        } else if (c.kind == ValueKind::String) {
            EXPECT_EQ(v.text(), "");
        }
    }
    EXPECT_EQ(Async_RequestHead(), nullptr);  // no request was made
    Steam_Tick();
    Steam_Shutdown();
    EXPECT_EQ(trace.out, "");
}

TEST_F(SteamTest, WithoutTheLibraryTheStartFailsAndTheGameGoesOn) {
    Start(480);
    EXPECT_EQ(ReadFile(folder + "/steam_appid.txt"), "480");
    EXPECT_EQ(trace.out, "steamfile:" + folder + "/steam_appid.txt\n"
                         "Steam_Init\n"
                         "ERROR: Failed to load steam_api.dll error 2\n"
                         "Failed LoadSteamLib() call: Error loading steam_api.dll\n"
                         "SteamInit failed: Error loading steam_api.dll\n");
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 0);
    EXPECT_EQ(Call("steam_get_app_id").real(), -1);
    trace.out.clear();
    Steam_Init();  // a failed start is not tried again
    EXPECT_EQ(trace.out, "Steam already initialised\n");
}

TEST_F(SteamTest, AFolderThatCannotBeWrittenIsLoggedAndTheStartGoesOn) {
    Steam_SetProgramFolder((folder + "/missing").c_str());
    Start(480);
    EXPECT_NE(trace.out.find("Failed to open " + folder + "/missing/steam_appid.txt\nSteam_Init\n"), std::string::npos);
}

TEST_F(SteamTest, AMissingEntryPointIsLoggedWithTheOthersCheckedAndTheStartFails) {
    InstallFake(STEAM_FAKE_PARTIAL_FOLDER);
    Start(480);
    EXPECT_NE(trace.out.find("Steam_Init\n"
                             "ERROR: Failed to find function SteamAPI_UnregisterCallResult error 127\n"
                             "Failed LoadSteamLib() call: Failed to find steam api functions\n"
                             "SteamInit failed: Failed to find steam api functions\n"),
              std::string::npos)
        << trace.out;
    EXPECT_EQ(trace.out.find("Failed to find function SteamAPI_Init "), std::string::npos);
    EXPECT_FALSE(Steam_IsInitialised());
    if (fake) {
        EXPECT_EQ(fake->Count("SteamAPI_InitSafe"), 0);  // nothing of it was called
    }
}

TEST_F(SteamTest, TheWholeLibraryStartsOnceWithEveryInterfaceInOrder) {
    InstallFake(STEAM_FAKE_FOLDER);
    Start(480);
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_NE(trace.out.find("g_bSteamInitialised being set to trueSteam_Init\nLoadSteamLib and _steamInit both ok\n"),
              std::string::npos);
    std::vector<std::string> versions;
    for (const std::string& c : fake->calls)
        if (c.rfind("Get(", 0) == 0) versions.push_back(c.substr(4, c.size() - 5));
    EXPECT_EQ(versions, (std::vector<std::string>{
                            "SteamUser018", "SteamFriends015", "SteamUtils007", "SteamMatchMaking009",
                            "SteamMatchMakingServers002", "STEAMUSERSTATS_INTERFACE_VERSION011",
                            "STEAMAPPS_INTERFACE_VERSION007", "SteamNetworking005",
                            "STEAMREMOTESTORAGE_INTERFACE_VERSION013", "STEAMSCREENSHOTS_INTERFACE_VERSION002",
                            "STEAMHTTP_INTERFACE_VERSION002", "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001",
                            "SteamController003", "STEAMUGC_INTERFACE_VERSION007",
                            "STEAMAPPLIST_INTERFACE_VERSION001", "STEAMMUSIC_INTERFACE_VERSION001",
                            "STEAMMUSICREMOTE_INTERFACE_VERSION001", "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
                            "STEAMINVENTORY_INTERFACE_V001", "STEAMVIDEO_INTERFACE_V001"}));
    EXPECT_EQ(fake->Count("SteamAPI_InitSafe"), 1);
    EXPECT_EQ(fake->Count("SetWarningMessageHook"), 1);
    EXPECT_EQ(fake->Count("RequestCurrentStats"), 1);
    EXPECT_EQ(fake->Count("HookScreenshots(1)"), 1);
    EXPECT_EQ(Call("steam_initialised").real(), 1);
    EXPECT_EQ(Call("steam_get_persona_name").text(), "player");
    EXPECT_EQ(Call("steam_get_app_id").real(), 480);
    EXPECT_EQ(Call("steam_get_user_account_id").real(), 5);
    const Val id = Call("steam_get_user_steam_id");
    EXPECT_EQ(id.kind(), ValueKind::Int64);
    EXPECT_EQ(static_cast<uint64_t>(id.v.i64), fake->steamId);

    trace.out.clear();
    fake->calls.clear();
    Steam_Init();
    EXPECT_EQ(trace.out, "Steam already initialised\n");
    EXPECT_TRUE(fake->calls.empty());

    // The warning hook writes to the trace console.
    trace.out.clear();
    fake->warningHook(0, "careful\n");
    EXPECT_EQ(trace.out, "careful\n");
}

TEST_F(SteamTest, AnInterfaceNotHandedOutEndsTheRequests) {
    InstallFake(STEAM_FAKE_FOLDER);
    // The fake is loaded by the start; the setting must be there before: load it first.
    void* early = dlopen((folder + "/libsteam_api.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(early, nullptr);
    auto control = reinterpret_cast<FakeSteamControl* (*)()>(dlsym(early, "FakeSteam_Control"))();
    control->missingInterface = "SteamNetworking005";
    Start(480);
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(control->Count("Get("), 8);
    EXPECT_EQ(control->Count("Get(STEAMREMOTESTORAGE"), 0);
    Steam_Shutdown();
    dlclose(early);
}

TEST_F(SteamTest, TheStepStoresChangedStatsOnceTheyAreReady) {
    StartWithFake();
    EXPECT_EQ(Call("steam_set_achievement", {"WIN"}).real(), 0);  // not ready: no call
    EXPECT_EQ(fake->Count("SetAchievement"), 0);

    fake->Notify(UserStatsReceived_t{999, 1, 0});  // another application's
    Steam_Tick();
    EXPECT_EQ(Call("steam_stats_ready").real(), 0);
    trace.out.clear();
    StatsReceived();
    EXPECT_EQ(trace.out, "Received stats and achievements from Steam\n");
    EXPECT_EQ(Call("steam_stats_ready").real(), 1);
    Steam_Tick();
    EXPECT_EQ(fake->Count("StoreStats"), 0);  // nothing pending

    struct Case {
        const char* name;
        std::initializer_list<Val> args;
        const char* call;
    } changes[] = {
        {"steam_set_achievement", {"WIN"}, "SetAchievement(WIN)"},
        {"steam_clear_achievement", {"WIN"}, "ClearAchievement(WIN)"},
        {"steam_set_stat_int", {"kills", 7}, "SetStat(kills,int 7)"},
        {"steam_set_stat_float", {"ratio", 2.75}, "SetStat(ratio,float 2)"},  // read as an integer
        {"steam_set_stat_avg_rate", {"rate", 3, 1.5}, "UpdateAvgRateStat(rate,3,1.5)"},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.name);
        fake->calls.clear();
        fake->answers["StoreStats"] = 0;  // the store fails: it stays pending
        EXPECT_EQ(Call(c.name, c.args).real(), 1);
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{c.call});
        trace.out.clear();
        Steam_Tick();
        Steam_Tick();
        EXPECT_EQ(fake->Count("StoreStats"), 2);
        EXPECT_EQ(trace.out, "StoreStats called\nStoreStats called\n");
        fake->answers["StoreStats"] = 1;
        Steam_Tick();
        Steam_Tick();
        EXPECT_EQ(fake->Count("StoreStats"), 3);
    }
    fake->answers["SetAchievement"] = 0;
    fake->calls.clear();
    EXPECT_EQ(Call("steam_set_achievement", {"WIN"}).real(), 0);
    Steam_Tick();
    EXPECT_EQ(fake->Count("StoreStats"), 0);

    fake->answers["stat:kills"] = 12;
    EXPECT_EQ(Call("steam_get_stat_int", {"kills"}).real(), 12);
    fake->answers["GetStat"] = 0;
    EXPECT_EQ(Call("steam_get_stat_int", {"kills"}).real(), 0);
    fake->answers["achieved"] = 1;
    EXPECT_EQ(Call("steam_get_achievement", {"WIN"}).real(), 1);
    fake->calls.clear();
    Call("steam_reset_all_stats_achievements");
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ResetAllStats(1)"});

    trace.out.clear();
    fake->Notify(UserStatsStored_t{480, 8});
    fake->Notify(UserAchievementStored_t{480, false, "WIN", 0, 0});
    Steam_Tick();
    EXPECT_NE(trace.out.find("StoreStats - some failed to validate\nachievement store SUCCESS\n"), std::string::npos)
        << trace.out;
}

TEST_F(SteamTest, ShutdownUnregistersEveryNotification) {
    StartWithFake();
    StatsReceived();
    Call("steam_upload_score", {"board", 5});  // leaves a find bound to a call
    ASSERT_FALSE(fake->notifications.empty());
    ASSERT_FALSE(fake->callResults.empty());
    trace.out.clear();
    Steam_Shutdown();
    EXPECT_EQ(trace.out, "Steam_Shutdown\n");
    EXPECT_TRUE(fake->notifications.empty());
    EXPECT_TRUE(fake->callResults.empty());
    EXPECT_EQ(fake->calls.back(), "SteamAPI_Shutdown");
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 0);
    EXPECT_EQ(Call("steam_upload_score", {"board", 5}).real(), -1);
    fake->calls.clear();
    Steam_Tick();
    EXPECT_TRUE(fake->calls.empty());
}

}  // namespace
}  // namespace steamtest
