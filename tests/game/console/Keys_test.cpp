// The console's keys and small events: the open/close key, the caret blink, the display settings
// it applies, and the developers' number-pad keys.
#include "Files/Room/Room_Class.h"
#include "game/console/ConsoleFixture.h"

namespace {

using console_test::ConsoleTest;
namespace iv = wq::iv;

TEST_F(ConsoleTest, TheConsoleKeyTogglesOncePerPressAndClearsTheTypedLine) {
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    wq::Slot(console, iv::input_string) = "list uni";
    wq::Slot(console, wq::bv::keyboard_string) = "list uni";
    PressKey(192);
    Step();
    EXPECT_EQ(Builtin(console, wq::bv::visible), 1);
    EXPECT_STREQ(Var(console, iv::input_string).Get().Text(), "");
    EXPECT_STREQ(wq::Slot(console, wq::bv::keyboard_string).Get().Text(), "");
    Step(3);  // still held
    EXPECT_EQ(Builtin(console, wq::bv::visible), 1);
    ReleaseKey(192);
    Step();
    PressKey(192);
    Step();
    EXPECT_EQ(Builtin(console, wq::bv::visible), 0);
}

TEST_F(ConsoleTest, TheCaretBlinksEveryThirtySteps) {
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    Step(29);
    EXPECT_STREQ(Var(console, iv::append).Get().Text(), "");
    Step();
    EXPECT_STREQ(Var(console, iv::append).Get().Text(), "|");
    Step(30);
    EXPECT_STREQ(Var(console, iv::append).Get().Text(), "");
    wq::Slot(console, iv::append) = "x";  // any other text stops the blink
    Step(30);
    EXPECT_STREQ(Var(console, iv::append).Get().Text(), "x");
}

TEST_F(ConsoleTest, TheSettingsPassAppliesTheDisplaySettings) {
    WriteGameFile("config.txt", "1 \r\n1 \r\n1 \r\n1280 \r\n720 \r\n0 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n"
                                "0.7 \r\n0.7 \r\n4 \r\n1 \r\n0 ");
    StartEmptyRoom();
    Make(wq::obj::obj_console);
    RecordCalls({"window_set_size", "window_set_fullscreen", "display_reset", "window_set_cursor"});
    Step();
    EXPECT_EQ(CallsOf("window_set_size"), std::vector<std::string>{"1280 720"});
    EXPECT_EQ(CallsOf("window_set_fullscreen"), std::vector<std::string>{"0"});
    EXPECT_EQ(CallsOf("display_reset"), std::vector<std::string>{"4 1"});
    EXPECT_EQ(CallsOf("window_set_cursor"), std::vector<std::string>{"-1"});
}

TEST_F(ConsoleTest, NumberPadSixLeavesTheMatchForTheMenu) {
    StartMatch();
    PressKey(102);
    Step();
    EXPECT_EQ(RoomIndex(), wq::room::main);
    EXPECT_NE(Console(), nullptr);
}

TEST_F(ConsoleTest, NumberPadNineShowsTheDisplaySizeWithoutWaiting) {
    StartEmptyRoom();
    Make(wq::obj::obj_console);
    PressKey(105);
    Step();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], std::to_string(static_cast<int>(DisplayWidth())));
    EXPECT_EQ(dialogs.messages[1], std::to_string(static_cast<int>(DisplayHeight())));
}

}  // namespace
