// Leaderboards against the fake library: finding boards, queued uploads and downloads, the
// upload and download events and the entries text.
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "runner/Steam/SteamFixture.h"

namespace steamtest {
namespace {

class Leaderboards : public SteamTest {
protected:
    void SetUp() override {
        SteamTest::SetUp();
        StartWithFake();
        fake->boardNames[77] = "board";
    }
    // The find the fake saw last answers: found as handle 77, or not.
    void AnswerFind(bool found, bool io = false, const char* method = "FindLeaderboard") {
        fake->Complete(fake->lastCall[method], LeaderboardFindResult_t{77, static_cast<uint8_t>(found)}, io);
        Steam_Tick();
    }
    void FindBoard() {
        Call("steam_upload_score", {"board", 1});
        AnswerFind(true);
        TakeCalls();
        TakeEvents();
    }
    // A download of the known board answered with these entries; its event.
    Event Download(std::vector<FakeSteamControl::Entry> entries, int32_t count) {
        fake->entries = std::move(entries);
        const Val id = Call("steam_download_scores", {"board", 1, count});
        fake->Complete(fake->lastCall["DownloadLeaderboardEntries"], LeaderboardScoresDownloaded_t{77, 5, count});
        Steam_Tick();
        std::vector<Event> events = TakeEvents();
        EXPECT_EQ(events.size(), 1u);
        EXPECT_EQ(events.at(0).Key("id"), ScriptValue_TextForm(const_cast<ScriptValue*>(&id.v)));
        return events.at(0);
    }
};

TEST_F(Leaderboards, AnUploadToAnUnseenBoardFindsItThenUploads) {
    EXPECT_EQ(Call("steam_upload_score", {"board", 5}).real(), 1);  // the post id, at once
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"FindLeaderboard(board)",
                                                     "SteamAPI_RegisterCallResult(100)"}));
    trace.out.clear();
    AnswerFind(true);
    EXPECT_EQ(trace.out, "found leaderboard: board\nSending queued LB post: board, 5 \n");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UploadLeaderboardScore(77,1,5,[])",
                                                     "SteamAPI_RegisterCallResult(101)"}));
    // The board is known now: the next upload goes at once, forced.
    EXPECT_EQ(Call("steam_upload_score_ext", {"board", 9, 1}).real(), 2);
    EXPECT_EQ(TakeCalls()[0], "UploadLeaderboardScore(77,2,9,[])");

    fake->Complete(101, LeaderboardScoreUploaded_t{1, 77, 5, 1, 3, 4});
    Steam_Tick();
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].number, 69);
    EXPECT_EQ(events[0].keys, (std::map<std::string, std::string>{{"event_type", "leaderboard_upload"},
                                                                   {"lb_name", "board"},
                                                                   {"success", "1"},
                                                                   {"updated", "1"},
                                                                   {"post_id", "1"},
                                                                   {"score", "5"}}));
    EXPECT_NE(trace.out.find("uploaded score 5 to lb board - score was updated\n"), std::string::npos);
}

TEST_F(Leaderboards, QueuedUploadsGoOutNewestFirstAfterOneFind) {
    EXPECT_EQ(Call("steam_upload_score", {"board", 5}).real(), 1);
    EXPECT_EQ(Call("steam_upload_score", {"board", 6}).real(), 2);
    EXPECT_EQ(fake->Count("FindLeaderboard"), 1);
    TakeCalls();
    AnswerFind(true);
    std::vector<std::string> uploads;
    for (const std::string& c : TakeCalls())
        if (c.rfind("UploadLeaderboardScore", 0) == 0) uploads.push_back(c);
    EXPECT_EQ(uploads, (std::vector<std::string>{"UploadLeaderboardScore(77,1,6,[])",
                                                 "UploadLeaderboardScore(77,1,5,[])"}));
}

TEST_F(Leaderboards, AFailedFindRetriesOnIOAndDropsTheBoardsRequestsWhenUnknown) {
    Call("steam_upload_score", {"board", 5});
    const Val download = Call("steam_download_scores", {"board", 1, 10});
    trace.out.clear();
    AnswerFind(false, true);  // I/O failure: the same find again
    EXPECT_EQ(trace.out, "IO Error finding leaderboard \"board\" - retrying\n");
    EXPECT_EQ(fake->Count("FindLeaderboard(board)"), 2);
    trace.out.clear();
    AnswerFind(false);
    EXPECT_EQ(trace.out, "Failed to find leaderboard \"board\"\n");
    EXPECT_EQ(fake->Count("UploadLeaderboardScore"), 0);
    // The download still reports, as a failure; the upload is dropped without an event.
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keys, (std::map<std::string, std::string>{{"event_type", "leaderboard_download"},
                                                                   {"id", std::to_string(int(download.real()))},
                                                                   {"status", "-1"},
                                                                   {"num_entries", "0"}}));
    // The board was forgotten: the next upload looks for it again.
    fake->calls.clear();
    Call("steam_upload_score", {"board", 5});
    EXPECT_EQ(fake->Count("FindLeaderboard(board)"), 1);
}

TEST_F(Leaderboards, CreatingFindsOrCreatesOnceAndNeedsALoggedOnUser) {
    EXPECT_EQ(Call("steam_create_leaderboard", {"new", 2, 1}).real(), 1);
    EXPECT_EQ(Call("steam_create_leaderboard", {"new", 2, 1}).real(), 1);
    EXPECT_EQ(fake->Count("FindOrCreateLeaderboard(new,2,1)"), 1);
    fake->loggedOn = false;
    trace.out.clear();
    EXPECT_EQ(Call("steam_create_leaderboard", {"other", 2, 1}).real(), 0);
    EXPECT_EQ(Call("steam_upload_score", {"other", 2}).real(), -1);
    EXPECT_EQ(Call("steam_download_friends_scores", {"other"}).real(), -1);
    EXPECT_EQ(trace.out, "Create leaderboard failed: must be logged on\n"
                         "Upload score failed: must be logged on\n"
                         "Download scores failed: must be logged on\n");
}

TEST_F(Leaderboards, BufferDetailsAreWholeWordsOfTheBytesUpToTheSeekPosition) {
    FindBoard();
    const int32_t index = Buffer_Create(64, 1, 1);
    IBuffer* buffer = Buffer_Get(index);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 10; ++i)
        buffer->Data()[i] = static_cast<uint8_t>(i + 1);
    buffer->position = 10;
    Call("steam_upload_score_buffer", {"board", 3, index});
    EXPECT_EQ(TakeCalls()[0], "UploadLeaderboardScore(77,1,3,[67305985 134678021 2569])");
    trace.out.clear();
    Call("steam_upload_score_buffer_ext", {"board", 3, 99, 1});
    EXPECT_EQ(trace.out, "buffer index 99 does not exist - no data will be uploaded\n");
    EXPECT_EQ(TakeCalls()[0], "UploadLeaderboardScore(77,2,3,[])");
}

TEST_F(Leaderboards, DownloadsReportAtMostAHundredEntries) {
    FindBoard();
    const Event e = Download({}, 150);
    EXPECT_EQ(e.Key("num_entries"), "100");
    EXPECT_EQ(e.Key("status"), "0");
    EXPECT_EQ(e.Key("lb_name"), "board");
    EXPECT_NE(trace.out.find("got scores for lb:board 100 entries\n"), std::string::npos);
}

TEST_F(Leaderboards, TheEntriesTextIsExact) {
    FindBoard();
    fake->friendNames = {{1, "x"}, {2, "a\"b\\c"}, {3, "d"}};
    struct Case {
        const char* what;
        std::vector<FakeSteamControl::Entry> entries;
        const char* text;
    } cases[] = {
        {"none", {}, "{\n\"entries\": [\n]}"},
        {"one", {{{1, 1, 5, 0, 0}, {}}}, "{\n\"entries\": [\n{ \"name\":\"x\" , \"score\":5 , \"rank\":1 }\n]}"},
        {"quotes and backslashes escaped, details in Base64",
         {{{2, 1, 9, 0, 0}, {}}, {{3, 2, 4, 0, 0}, {1, 2}}},
         "{\n\"entries\": [\n{ \"name\":\"a\\\"b\\\\c\" , \"score\":9 , \"rank\":1 },\n"
         "{ \"name\":\"d\" , \"score\":4 , \"rank\":2, \"data\":\"AQAAAAIAAAA=\" }\n]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t count = static_cast<int32_t>(c.entries.size());
        const Event e = Download(c.entries, count);
        EXPECT_EQ(e.Key("entries"), c.text);
        EXPECT_EQ(e.Key("num_entries"), std::to_string(count));
    }
}

TEST_F(Leaderboards, AnIOFailureOrAnUnknownContextEndTheDownload) {
    FindBoard();
    Call("steam_download_scores_around_user", {"board", -2, 2});
    EXPECT_EQ(fake->calls.back(), "SteamAPI_RegisterCallResult(" + std::to_string(fake->nextCall - 1) + ")");
    EXPECT_EQ(fake->Count("DownloadLeaderboardEntries(77,1,-2,2)"), 1);
    fake->Complete(fake->lastCall["DownloadLeaderboardEntries"], LeaderboardScoresDownloaded_t{77, 5, 3}, true);
    Steam_Tick();
    std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Key("status"), "-1");
    EXPECT_EQ(events[0].Key("entries"), "<none>");

    Call("steam_download_friends_scores", {"board"});
    EXPECT_EQ(fake->Count("DownloadLeaderboardEntries(77,2,0,0)"), 1);
    Async_ResetRequests();  // the context is gone before the result comes
    trace.out.clear();
    fake->Complete(fake->lastCall["DownloadLeaderboardEntries"], LeaderboardScoresDownloaded_t{77, 5, 3});
    Steam_Tick();
    EXPECT_EQ(trace.out, "ERROR: failed to identify context for leaderboard download result\n");
}

}  // namespace
}  // namespace steamtest
