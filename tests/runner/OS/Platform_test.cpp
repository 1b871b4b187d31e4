// The platform-service built-ins: the stubs' fixed answers and messages, the pause step, the
// achievement cache file, addresses and the operating-system questions.
#include <sys/utsname.h>

#include <cstdio>

#include "Files/Async/Async_Request.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Process.h"
#include "Files/OS/OS.h"
#include "Files/Run/Run_Main.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "runner/IO/FileSandbox.h"

namespace {
using namespace file_test;

std::vector<std::vector<std::string>>& Spawned() {
    static std::vector<std::vector<std::string>> spawned;
    return spawned;
}

class Platform : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Platform_RegisterServiceBuiltins();
        Win8_RegisterBuiltins();
        Push_RegisterBuiltins();
        trace.lines.clear();
        Spawned().clear();
        Process_SetSpawnRoutine([](const std::vector<std::string>& argv, const char*, bool) {
            Spawned().push_back(argv);
            return true;
        });
    }
    static int IdOf(const char* name) {
        int id = -1;
        return Function_Find(name, &id) ? id : -1;
    }
};

TEST_F(Platform, ServicesThisPlatformLacksGiveTheirFixedAnswers) {
    // Every console and other-platform row answers -1 whatever it is given.
    const int first = IdOf("ps4_share_screenshot_enable"), last = IdOf("video_set_volume");
    ASSERT_EQ(last - first + 1, 153);
    for (int id = first; id <= last; ++id) {
        const char* name = Function_Entry(id)->name;
        EXPECT_EQ(Real(name, {}), -1) << name;
        EXPECT_EQ(Real(name, {S("x"), R(3), R(4)}), -1) << name;
    }
    EXPECT_EQ(Text("facebook_status", {}), "IDLE");
    EXPECT_EQ(Text("facebook_user_id", {}), "");
    EXPECT_EQ(Real("facebook_login", {R(0), R(0)}), 0);
    EXPECT_EQ(Real("os_lock_orientation", {R(1)}), 0);
    EXPECT_TRUE(IsUndefined("ads_enable", {R(0), R(0), R(0)}));
    EXPECT_EQ(Real("push_get_first_local_notification", {R(0)}), -1);
    EXPECT_TRUE(Reports().empty());

    EXPECT_TRUE(IsUndefined("ads_move", {R(0), R(0), R(4)}));
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(IsUndefined("ads_move", {R(0), R(0), R(5)}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal advertising slot number"}));
    EXPECT_TRUE(IsUndefined("ads_get_display_width", {R(7)}));
    EXPECT_EQ(Real("ads_get_display_width", {R(1)}), 0);
}

TEST_F(Platform, PhoneTilesStoreAndPushRowsWriteTheirLines) {
    EXPECT_EQ(Real("winphone_tile_title", {R(3)}), 0);
    EXPECT_EQ(trace.lines, "incorrect arguments to winphone_tile_title( title )\n");
    trace.lines.clear();
    EXPECT_EQ(Real("winphone_tile_back_image_wide", {R(3)}), 0);
    EXPECT_EQ(trace.lines, "incorrect arguments to winphone_tile_back_image_wide( filename )\n");
    trace.lines.clear();
    EXPECT_EQ(Real("winphone_tile_back_content", {S("text")}), 0);
    EXPECT_EQ(trace.lines, "Windows Phone functionality not supported on this platform\n");
    trace.lines.clear();
    EXPECT_EQ(Real("winphone_tile_cycle_images", {}), 0);
    EXPECT_EQ(trace.lines,
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal argument count"}));
    trace.lines.clear();
    EXPECT_EQ(Real("win8_appbar_enable", {R(1)}), 0);
    EXPECT_EQ(trace.lines, "Windows8 functionality not supported\n");
    trace.lines.clear();
    EXPECT_EQ(Real("push_local_notification", {R(0), R(0), S("t"), S("m")}), 0);
    EXPECT_EQ(trace.lines, "Push notification functionality not supported on this platform\n");
}

TEST_F(Platform, APauseNotificationIsSeenForExactlyOneStep) {
    EXPECT_EQ(Real("os_is_paused", {}), 0);
    Platform_NotifyPause();
    EXPECT_EQ(Real("os_is_paused", {}), 0);  // until the next step's service turn
    Platform_ServiceTick();
    EXPECT_EQ(Real("os_is_paused", {}), 1);
    EXPECT_EQ(Real("Quexo_OSPauseEvent", {}), 1);
    Platform_ServiceTick();
    EXPECT_EQ(Real("os_is_paused", {}), 0);
    EXPECT_EQ(trace.lines, "Pause event has been registered for this frame\nPause event has been unregistered\n");
}

TEST_F(Platform, TheAchievementCacheRoundTripsAndACutFileKeepsItsWholeRecords) {
    // kind 1 "a" score 5; kind 2 "b" 50.0 as float bits.
    const std::string records("\x01\x00\x00\x00" "a\x00" "\x05\x00\x00\x00"
                              "\x02\x00\x00\x00" "b\x00" "\x00\x00\x48\x42",
                              20);
    Put(save / "playerachievementcache.dat", records);
    Achievements_LoadCache();
    ASSERT_EQ(Achievements_Count(), 2);
    EXPECT_EQ(Achievements_At(0)->kind, 1u);
    EXPECT_EQ(Achievements_At(0)->name, "a");
    EXPECT_EQ(Achievements_At(1)->name, "b");
    fs::remove(save / "playerachievementcache.dat");
    Platform_Shutdown();
    EXPECT_EQ(Get(save / "playerachievementcache.dat"), records);

    struct Case {
        size_t cut;
        int32_t whole;
    } cases[] = {{0, 0}, {4, 0}, {9, 0}, {10, 1}, {15, 1}, {19, 1}, {20, 2}};
    for (const Case& c : cases) {
        Platform_ResetState();
        Put(save / "playerachievementcache.dat", records.substr(0, c.cut));
        Achievements_LoadCache();
        EXPECT_EQ(Achievements_Count(), c.whole) << c.cut;
    }
}

TEST_F(Platform, AchievementAndCloudRowsCheckTheirArguments) {
    EXPECT_EQ(Real("achievement_available", {}), 0);
    EXPECT_EQ(Real("achievement_post", {S("a")}), 0);
    EXPECT_EQ(Real("achievement_post", {R(1), R(2)}), 0);
    EXPECT_EQ(Real("achievement_post", {S("a"), R(50)}), 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal argument count", "Illegal argument type"}));
    EXPECT_EQ(Real("cloud_file_save", {S("missing.txt"), S("d")}), 0);
    EXPECT_EQ(trace.lines, "ERROR!!! :: Failed to open file: missing.txt\n");
    Put(bundle / "here.txt", "x");
    EXPECT_EQ(Real("cloud_file_save", {S("here.txt"), S("d")}), Async_PeekRequestId());
    EXPECT_EQ(Real("cloud_synchronise", {}), Async_PeekRequestId());
}

TEST_F(Platform, AddressesOpenOnlyOnTheWebAndFilesTakeTheFailurePath) {
    struct Case {
        const char* url;
        const char* normalised;
    } cases[] = {
        {"http://host//a\\b///c", "http://host/a/b/c"},
        {"https://host/x", "https://host/x"},
        {"//lead", "/lead"},
        {"mailto:me@host", "mailto:me@host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OS_NormaliseUrl(c.url), c.normalised) << c.url;

    EXPECT_EQ(Real("url_open", {S("http://host//a\\b")}), 0);
    ASSERT_EQ(Spawned().size(), 1u);
    EXPECT_EQ(Spawned()[0].back(), "http://host/a/b");

    EXPECT_EQ(Real("url_open", {S("FILE:/x")}), 0);
    EXPECT_EQ(Real("url_open", {R(5)}), 0);
    EXPECT_EQ(Real("url_open_ext", {R(5), S("_blank")}), 0);
    EXPECT_EQ(Real("url_open", {S("nowhere.html")}), 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "file URI protocol not support.", "Illegal argument type", "Illegal argument type",
                             "Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                             "saved or included file."}));
    // A file of the bundle becomes a file: address, which only a browser on the web side opens.
    Reports().clear();
    Put(bundle / "help.html", "<p>");
    EXPECT_EQ(Real("url_open", {S("help.html")}), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Could not launch openUrl"}));
    EXPECT_EQ(Spawned().size(), 1u);
    EXPECT_EQ(Text("url_get_domain", {R(0)}), "localhost");
}

TEST_F(Platform, TheSystemAnswersFromTheLocaleKernelAndAdapters) {
    struct Case {
        const char* lang;
        const char* language;
        const char* region;
    } cases[] = {{"de_DE.UTF-8", "de", "DE"}, {"pt_BR", "pt", "BR"}, {"xx_YY.UTF-8", "--", "YY"}, {"C", "--", ""}};
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
        EXPECT_EQ(Text("os_get_language", {}), c.language) << c.lang;
        EXPECT_EQ(Text("os_get_region", {}), c.region) << c.lang;
    }
    utsname info;
    ASSERT_EQ(uname(&info), 0);
    int major = 0, minor = 0;
    sscanf(info.release, "%d.%d", &major, &minor);
    EXPECT_EQ(OS_GetVersion(), major * 65536 + minor);

    g_D3D.adapters.assign(1, AdapterRecord{});
    snprintf(g_D3D.adapters[0].description, sizeof g_D3D.adapters[0].description, "llvmpipe");
    const double map = Real("os_get_info", {});
    ASSERT_NE(DsMap_Get(static_cast<int32_t>(map)), nullptr);
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(map))->Size(), 5);
    g_D3D.adapters.clear();

    EXPECT_EQ(Real("code_is_compiled", {}), 1);
    EXPECT_EQ(Real("Quexo_GetDevice", {}), -1);
    EXPECT_FALSE(Platform_MachineId().empty());
    EXPECT_EQ(Platform_MachineId(), Platform_MachineId());

    EXPECT_TRUE(IsUndefined("wql_release_mode", {R(1)}));
    EXPECT_TRUE(ReleaseMode);
    Real("wql_release_mode", {R(0.4)});
    EXPECT_FALSE(ReleaseMode);
}

TEST_F(Platform, ThePlayerRelaunchesWithTheGameAndItsFolder) {
    Put(bundle / "next.win", "data");
    EXPECT_EQ(Real("qzg_player_restarted", {}), 0);
    EXPECT_TRUE(IsUndefined("qzg_player_run", {S("next.win"), S("games"), R(0), R(0)}));
    EXPECT_TRUE(Run_ChainedGame.requested);
    EXPECT_EQ(Run_ChainedGame.game, (bundle / "next.win").string());
}

}  // namespace
