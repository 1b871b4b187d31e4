// The console's command line and parser: what each command lists, changes and answers.
#include <map>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

namespace iv = wq::iv;

class Commands : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        StartEmptyRoom();
        console = Make(wq::obj::obj_console);
        ASSERT_NE(console, nullptr);
        wq::Slot(console, wq::bv::alarm, 2) = -1;  // no settings pass: these tests step no further
    }
    // The line typed, then the parser; the reply as the Enter handling adds it.
    void Run(const char* line) {
        wq::Slot(console, iv::input_string) = line;
        Perform(console, EVENT_OTHER, 11);
    }
    // Typed into the open console (the last key typed takes the line over), then Enter.
    void Enter(const char* line) {
        wq::Slot(console, wq::bv::visible) = 1;
        wq::Slot(console, wq::bv::keyboard_string) = line;
        for (int key : {65, 13}) {
            PressKey(key);
            Step();
            ReleaseKey(key);
        }
    }
    std::vector<double> Colours() const { return Numbers(Var(console, iv::colour_string).Get()); }
    CInstance* Unit(double uid, const char* name) {
        CInstance* unit = Make(wq::obj::test_u);
        wq::Slot(unit, wq::bv::alarm, 10) = -1;  // no ruleset here: the unit keeps the fields below
        wq::Slot(unit, iv::u_id) = uid;
        wq::Slot(unit, iv::myname) = name;
        return unit;
    }
    CInstance* Computer(double slot, double funds) {
        CInstance* ai = Make(wq::obj::ai);
        wq::Slot(ai, iv::slot) = slot;
        wq::Slot(ai, iv::funds) = funds;
        return ai;
    }
    std::string Respond() const { return Var(console, iv::respond_string).Get().Text(); }
    CInstance* console = nullptr;
};

TEST_F(Commands, ListUnitsAddsAGreenLinePerUnitAndTheWhiteCount) {
    const std::map<int32_t, std::string> rest = {{Unit(11, "Rifleman")->id, " / 11 / Rifleman"},
                                                 {Unit(12, "Tank")->id, " / 12 / Tank"},
                                                 {Unit(13, "Harvester")->id, " / 13 / Harvester"}};
    Enter("list units");
    // `with` visits the newest unit first; each line goes on top of the one before.
    std::vector<std::string> want = {"Successfully listed 3 units."};
    for (const auto& [id, text] : rest)
        want.push_back(std::to_string(id) + text);
    EXPECT_EQ(ConsoleLines(), want);
    EXPECT_EQ(Colours(), (std::vector<double>{16777215, 65280, 65280, 65280}));
    EXPECT_STREQ(wq::Slot(console, wq::bv::keyboard_string).Get().Text(), "");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Commands, ListingsWithNothingToListAnswerZero) {
    Run("list lights");
    EXPECT_EQ(Respond(), "Successfully listed 0 lights.");
    Run("list units");
    EXPECT_EQ(Respond(), "Successfully listed 0 units.");
    EXPECT_TRUE(ConsoleLines().empty());
}

// Lines that match nothing leave the previous reply, which Enter adds once more.
TEST_F(Commands, UnmatchedLinesRepeatThePreviousReply) {
    Unit(1, "Tank");
    Run("list units");
    ASSERT_EQ(Respond(), "Successfully listed 1 units.");
    for (const char* line : {"List units", "list  units", "LIST UNITS", "hello", "list", "serverstats 2"}) {
        SCOPED_TRACE(line);
        Run(line);
        EXPECT_EQ(Respond(), "Successfully listed 1 units.");
    }
    // The character after a keyword is skipped, whatever it is.
    Run("listxlights");
    EXPECT_EQ(Respond(), "Successfully listed 0 lights.");
}

TEST_F(Commands, EnterAddsNothingForAnEmptyLineOrAClosedConsole) {
    Enter("");
    EXPECT_TRUE(ConsoleLines().empty());
    wq::Slot(console, wq::bv::keyboard_string) = "list units";
    wq::Slot(console, wq::bv::visible) = 0;
    for (int key : {65, 13}) {
        PressKey(key);
        Step();
        ReleaseKey(key);
    }
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_STREQ(Var(console, iv::input_string).Get().Text(), "");
}

TEST_F(Commands, DirectoryAnswersTheWorkingDirectoryEachTime) {
    Enter("directory");
    Enter("directory");
    const std::string folder = wq::Slot(console, wq::bv::working_directory).Get().Text();
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{folder, folder}));
}

TEST_F(Commands, QuitEndsTheGameWhateverFollows) {
    RecordCalls({"game_end"});
    Run("quit now please");
    EXPECT_EQ(CallsOf("game_end").size(), 1u);
}

TEST_F(Commands, ServerStatsSwitchesTheMatchServersDisplay) {
    CInstance* server = Make(wq::obj::temps);
    wq::Slot(server, iv::stats) = 0;
    Run("serverstats 1");
    EXPECT_EQ(Real(server, iv::stats), 1);
    EXPECT_EQ(Respond(), "Server stats are shown.");
    Run("serverstats 0");
    EXPECT_EQ(Real(server, iv::stats), 0);
    EXPECT_EQ(Respond(), "Server stats are hidden.");
}

TEST_F(Commands, DonateGivesTheAmountToOnePlayerOrAll) {
    CInstance* two = Computer(2, 100);
    CInstance* three = Computer(3, 100);
    Run("donate 2 500");
    EXPECT_EQ(Real(two, iv::funds), 600);
    EXPECT_EQ(Real(three, iv::funds), 100);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"Player 2 has been donated: $500"});
    EXPECT_EQ(Colours(), std::vector<double>{65535});
    Run("donate all 50");
    EXPECT_EQ(Real(two, iv::funds), 650);
    EXPECT_EQ(Real(three, iv::funds), 150);
    EXPECT_EQ(ConsoleLines().front(), "All players have been been donated: $50");
    Run("donate 3 lots");  // not a number: nothing
    EXPECT_EQ(Real(three, iv::funds), 150);
}

TEST_F(Commands, DonateChangesNothingInANetworkMatch) {
    CInstance* two = Computer(2, 100);
    wq::Slot(console, iv::exp_players) = 2;
    Run("donate 2 500");
    EXPECT_EQ(Real(two, iv::funds), 100);
    EXPECT_EQ(Respond(), "Not available in network matches.");
    EXPECT_TRUE(ConsoleLines().empty());
}

}  // namespace
