// The application id comes from the game data's header, read before the built-ins are registered.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Files/Function/Function_Libraries.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

class SteamFromGameData : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        char pattern[] = "/tmp/steamdata_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        GameDataTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Reads the header of a game with this id, then registers the built-ins as the start does.
    std::string Register(int32_t appId) {
        gamedata::GameData game = SampleGame();
        game.header.steamAppId = appId;
        std::string error;
        data = gamedata::Write(game, &error);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_TRUE(GameData_PrePass(data.data(), static_cast<uint32_t>(data.size())));
        Steam_SetProgramFolder(folder.c_str());
        GetSavePrePend();
        trace.out.clear();
        tagIConsole* saved = TraceConsole;
        TraceConsole = &trace;
        Function_RegisterLibraries();
        TraceConsole = saved;
        return trace.out;
    }
    std::string folder;
};

TEST_F(SteamFromGameData, TheHeadersIdDecidesTheStart) {
    const std::string quiet = Register(0);
    EXPECT_EQ(GameData_Header.steamAppId, 0);
    EXPECT_EQ(quiet.find("steam"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/steam_appid.txt"));

    Runtime_ResetAll();
    const std::string started = Register(218620);
    EXPECT_EQ(GameData_Header.steamAppId, 218620);
    std::ifstream in(folder + "/steam_appid.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "218620");
    // The start runs among the shader rows, before the push rows.
    EXPECT_NE(started.find("Shaders..steamfile:" + folder + "/steam_appid.txt\nSteam_Init\n"), std::string::npos)
        << started;
    EXPECT_NE(started.find("SteamInit failed: Error loading steam_api.dll\nInitPushFunctions..."), std::string::npos);
    int id = -1;
    EXPECT_TRUE(Function_Find("steam_initialised", &id));
}

}  // namespace
