// MP3 music of the legacy sound layer: the command strings sent for each operation, in order, and
// the media device that takes them, decoding on its own thread and mixing on the loopback output.
#include <filesystem>
#include <fstream>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Sound_Mci.h"
#include "Files/Sound/Sound_Music.h"
#include "runner/Sound/SoundTestSupport.h"
#include "support/Mp3Fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace soundtest;
using Lines = std::vector<std::string>;

class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        char pattern[] = "/tmp/musictest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = fs::canonical(pattern);
        LoadSave_SetBundleRoot(top.c_str());
        Put("song.mp3", soundfixture::SineMp3());
        gamedata::GameData game = SoundGame(false);
        game.sounds[kLoop].fileName = "intro.mid";
        game.sounds[kLoop].kind = 1;
        Start(game);
        Mci_ClearSent();
    }
    void TearDown() override {
        SoundTest::TearDown();
        fs::remove_all(top);
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(top / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Lines Sent() {
        Lines sent = Mci_Sent();
        Mci_ClearSent();
        return sent;
    }
    std::string Open(const char* file, int alias) const {
        return "open \"" + (top / file).string() + "\" type mpegvideo alias MediaFile" + std::to_string(alias);
    }
    static std::string Status(int alias) {
        char answer[64] = {};
        Media_Send(("status MediaFile" + std::to_string(alias) + " mode").c_str(), answer, sizeof answer);
        return answer;
    }
    // Mixes in pieces, letting the alias's thread refill between them, until the music stops
    // (bounded); the peak of what was mixed.
    float PlayOut(int alias) {
        float peak = 0;
        for (int i = 0; i < 40 && Status(alias) == "playing"; ++i) {
            peak = std::max(peak, Peak(Render(2048)));
            EXPECT_TRUE(Media_WaitRounds(alias, 2));
        }
        return peak;
    }
    fs::path top;
};

TEST_F(MusicTest, APieceOpensUnderTheNextAliasDecodesAndPlays) {
    MP3_Play("song.mp3", false, 0.5f);
    EXPECT_EQ(Sent(), (Lines{Open("song.mp3", 1), "set MediaFile1 time format milliseconds",
                             "set MediaFile1 seek exactly on", "play MediaFile1", "setaudio MediaFile1 volume to 500"}));
    EXPECT_TRUE(MP3_IsPlaying());
    EXPECT_TRUE(MP3_IsOpen());
    EXPECT_GT(Peak(Render(4096)), 0.05f);
    // Half a second of music ends by itself; the alias stays open, so the next piece takes alias 2.
    EXPECT_GT(PlayOut(1), 0.05f);
    EXPECT_EQ(Status(1), "stopped");
    EXPECT_FALSE(MP3_IsPlaying());
    Mci_ClearSent();
    MP3_Stop();
    EXPECT_EQ(Sent(), (Lines{"status MediaFile1 mode"}));
    MP3_Play("song.mp3", true, 1.0f);
    EXPECT_EQ(Sent().front(), Open("song.mp3", 2));
    EXPECT_EQ(Status(1), "stopped");
    EXPECT_EQ(Status(2), "playing");
    // A looping piece is still playing after twice its length.
    for (int i = 0; i < 12; ++i) {
        Render(2048);
        ASSERT_TRUE(Media_WaitRounds(2, 2));
    }
    EXPECT_EQ(Status(2), "playing");
    EXPECT_GT(Peak(Render(4096)), 0.05f);
}

TEST_F(MusicTest, AMidiSoundPlaysItsCompanionAndASecondPlayClosesTheFirstAliasFirst) {
    Put("intro.mp3", soundfixture::SineMp3());
    Call("sound_loop", {kLoop});
    const Lines first = Sent();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), Open("intro.mp3", 1));
    EXPECT_EQ(Num("sound_isplaying", {kLoop}), 1);
    Call("sound_play", {kLoop});
    const Lines second = Sent();
    // The open piece is sought back, stopped and closed before the next one opens.
    const auto seek = std::find(second.begin(), second.end(), "seek MediaFile1 to start");
    ASSERT_LE(seek + 4, second.end());
    EXPECT_EQ(Lines(seek, seek + 4),
              (Lines{"seek MediaFile1 to start", "stop MediaFile1", "close MediaFile1", Open("intro.mp3", 1)}));
    EXPECT_EQ(Status(1), "playing");
    Call("sound_stop", {kLoop});
    EXPECT_EQ(Status(1), "");
    EXPECT_EQ(MP3_AliasCount(), 0);
}

TEST_F(MusicTest, FailuresAreLoggedAndTheOperationGoesOn) {
    Put("noise.mp3", std::vector<uint8_t>(3000, 0x5a));
    struct Case {
        const char* file;
        bool opens;
    } cases[] = {{"missing.mp3", false}, {"noise.mp3", false}, {"../outside.mp3", false}, {"song.mp3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Music_Reset();
        trace.out.clear();
        MP3_Play(c.file, false, 1.0f);
        EXPECT_EQ(MP3_IsPlaying(), c.opens);
        EXPECT_EQ(trace.out.find("error opening mp3 file ") == 0, !c.opens) << trace.out;
        if (!c.opens) {
            EXPECT_NE(trace.out.find("error playing file for "), std::string::npos);
        }
    }
    // A volume change that fails names the volume, its integer and the error.
    Music_Reset();
    trace.out.clear();
    MP3_Play("missing.mp3", false, 1.0f);
    trace.out.clear();
    MP3_SetVolume(0.25f);
    EXPECT_EQ(trace.out, "error setting mp3 volume to 0.25(250) - The alias is not open.\n");
    // The query names alias 0 while nothing was opened.
    Music_Reset();
    trace.out.clear();
    Mci_ClearSent();
    EXPECT_FALSE(MP3_IsPlaying());
    EXPECT_EQ(Sent(), (Lines{"status MediaFile0 mode"}));
    EXPECT_EQ(trace.out.rfind("error getting mp3 status - ", 0), 0u);
}

TEST_F(MusicTest, TheMediaDeviceTakesOnlyItsOwnCommands) {
    ASSERT_EQ(Media_Send(Open("song.mp3", 7).c_str(), nullptr, 0), 0);
    struct Case {
        const char* command;
        bool done;
    } cases[] = {
        {"set MediaFile7 time format milliseconds", true},
        {"setaudio MediaFile7 volume to 250", true},
        {"play MediaFile7 repeat", true},
        {"stop MediaFile7", true},
        {"play MediaFile7 twice", false},
        {"setaudio MediaFile7 volume to loud", false},
        {"status MediaFile8 mode", false},
        {"status Mediafile7 mode", false},
        {"open \"x\" type waveaudio alias MediaFile9", false},
        {"open \"unterminated type mpegvideo alias MediaFile9", false},
        {"close MediaFile7 now", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Media_Send(c.command, nullptr, 0) == 0, c.done) << c.command;
    EXPECT_EQ(Status(7), "stopped");
    // A second open under a taken alias is refused; closing frees the alias.
    EXPECT_NE(Media_Send(Open("song.mp3", 7).c_str(), nullptr, 0), 0);
    EXPECT_EQ(Media_Send("close MediaFile7", nullptr, 0), 0);
    EXPECT_NE(Media_Send("close MediaFile7", nullptr, 0), 0);
    // Scripts' MCI_command never reaches the media device.
    EXPECT_EQ(Call("MCI_command", {Open("song.mp3", 3).c_str()}).text(), "");
    EXPECT_EQ(Status(3), "");
}

}  // namespace
