// CD audio and MCI_command: the command strings the CD rows send, in order, and how answers are
// read; a drive without a disc by default, a 10-track disc from a test's answers.
#include "Files/Sound/Sound_Mci.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using namespace soundtest;
using Lines = std::vector<std::string>;

// A 10-track disc at track 3, 2 minutes 5 seconds in; `g_mode` says whether it plays.
const char* g_mode = "stopped";
const char* Disc(const char* command) {
    const std::string c = command;
    if (c == "status cdaudio media present") return "true";
    if (c == "status cdaudio number of tracks") return "10";
    if (c == "status cdaudio mode") return g_mode;
    if (c == "status cdaudio position") return "03:02:05:10";
    if (c == "status cdaudio length wait") return "2400000";
    if (c == "status cdaudio length track 4") return "180000";
    return nullptr;
}

class MciTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        StartEngine();
        g_mode = "stopped";
    }
    // The commands a call sent, leaving the record empty.
    static Lines Sent() {
        Lines sent = Mci_Sent();
        Mci_ClearSent();
        return sent;
    }
};

TEST_F(MciTest, WithoutADiscTheQueriesAnswerZeroAndTheCommandsStopAtThePresenceTest) {
    struct Case {
        const char* name;
        std::vector<testsupport::Val> args;
        Lines sent;
    } cases[] = {
        {"cd_present", {}, {"open cdaudio", "status cdaudio media present"}},
        {"cd_number", {}, {"open cdaudio", "open cdaudio", "status cdaudio media present"}},
        {"cd_track_position", {}, {"open cdaudio", "set cdaudio time format tmsf wait", "open cdaudio",
                                   "status cdaudio media present"}},
        {"cd_length", {}, {"open cdaudio", "set cdaudio time format ms wait", "open cdaudio",
                           "status cdaudio media present", "set cdaudio time format tmsf wait"}},
        {"cd_play", {2, 4}, {"open cdaudio", "status cdaudio media present"}},
        {"cd_stop", {}, {"open cdaudio", "status cdaudio media present"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mci_ClearSent();
        testsupport::Val r = c.args.empty() ? Call(c.name, {}) : Call(c.name, {c.args[0], c.args[1]});
        if (r.kind() == ValueKind::Real) {
            EXPECT_EQ(r.real(), 0);
        }
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(MciTest, PlayingTracksOfATenTrackDisc) {
    Mci_SetAnswers(Disc);
    struct Case {
        int first, last;
        const char* play;  // the last command, or null when none plays
    } cases[] = {
        {2, 4, "play cdaudio from 2 to 5"},
        {0, 99, "play cdaudio from 1"},
        {3, 9, "play cdaudio from 3 to 10"},
        {3, 10, "play cdaudio from 3"},
        {3, 2, nullptr},  // only the time format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.last);
        Mci_ClearSent();
        Call("cd_play", {c.first, c.last});
        const Lines sent = Sent();
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[2], "set cdaudio time format tmsf wait");
        if (c.play) {
            EXPECT_EQ(sent.back(), c.play);
        } else {
            EXPECT_EQ(sent.size(), 3u);
        }
    }
}

TEST_F(MciTest, AnswersAreReadAsTheDiscGivesThem) {
    Mci_SetAnswers(Disc);
    EXPECT_EQ(Num("cd_present", {}), 1);
    EXPECT_EQ(Num("cd_number", {}), 10);
    EXPECT_EQ(Num("cd_track", {}), 3);
    EXPECT_EQ(Num("cd_track_position", {}), 125000);
    EXPECT_EQ(Num("cd_length", {}), 2400000);
    EXPECT_EQ(Num("cd_paused", {}), 1);  // "stopped" counts as paused
    EXPECT_EQ(Num("cd_playing", {}), 0);
    Mci_ClearSent();
    EXPECT_EQ(Num("cd_track_length", {4}), 180000);
    for (int track : {0, 11}) {
        Mci_ClearSent();
        EXPECT_EQ(Num("cd_track_length", {track}), 0);
        for (const std::string& line : Sent())
            EXPECT_EQ(line.find("time format"), std::string::npos) << line;  // the format is left alone
    }
    Mci_ClearSent();
    Call("cd_set_track_position", {125000});
    Lines sent = Sent();
    EXPECT_EQ(sent[sent.size() - 2], "seek cdaudio to 3:2:5");
    g_mode = "playing";
    Call("cd_set_track_position", {61000});
    sent = Sent();
    EXPECT_EQ(sent[sent.size() - 2], "play cdaudio from 3:1:1");
    EXPECT_EQ(sent.back(), "set cdaudio time format tmsf");
}

TEST_F(MciTest, MciCommandAcceptsOnlyTheCdCommandsAndWorksUnderNoAudio) {
    Audio_NoAudio = true;
    struct Case {
        const char* command;
        const char* answer;
        bool recorded;
    } cases[] = {
        {"status cdaudio media present", "false", true},
        {"status cdaudio mode", "", true},
        {"open \"/etc/passwd\" type mpegvideo alias x", "", false},
        {"open waveaudio", "", false},
        {"status cdaudio media present; play", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Mci_ClearSent();
        EXPECT_EQ(Call("MCI_command", {c.command}).text(), c.answer);
        EXPECT_EQ(Sent().size(), c.recorded ? 1u : 0u);
    }
    EXPECT_EQ(Num("cd_present", {}), 0);
    Audio_NoAudio = false;  // the device the fixture opened is closed at the end
}

}  // namespace
