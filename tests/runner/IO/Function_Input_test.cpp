// The keyboard, mouse and joystick built-ins, called through the function table.
#include <filesystem>

#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Input.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_FileDialog.h"
#include "runner/IO/InputFixture.h"

namespace {

class InputBuiltins : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        int id;
        if (!Function_Find("keyboard_key_press", &id) || !Function_Find("joystick_pov", &id))
            Function_Input_Register();
        Function_Input_SetWaitSleep(0);
    }
    // Calls a built-in with real arguments; answers its result as a real (or -999 when it gave
    // something else).
    double Call(const char* name, std::initializer_list<double> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values(args.size());
        size_t i = 0;
        for (double a : args)
            ScriptValue_MakeReal(&values[i++], a);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id,
                                  values.data());
        double out = result.Is(ValueKind::Real) ? result.real : -999;
        lastText = result.Is(ValueKind::String) ? ScriptValue_GetText(&result) : "";
        ScriptValue_Release(&result);
        return out;
    }
    std::string lastText;
};

TEST_F(InputBuiltins, MouseChecksReadDeviceZeroWithNoneAndAnyButton) {
    EXPECT_EQ(Call("mouse_check_button", {0}), 1) << "no button held";
    EXPECT_EQ(Call("mouse_check_button", {-1}), 0);
    Send(WindowMessage_Mouse(WM_RBUTTONDOWN, 1, 1));
    IO_Update();
    struct Case {
        const char* name;
        double button, expected;
    } cases[] = {
        {"mouse_check_button", 0, 0},          {"mouse_check_button", 2, 1},
        {"mouse_check_button", -1, 1},         {"mouse_check_button", 1, 0},
        {"mouse_check_button", 4, 0},          {"mouse_check_button_pressed", 2, 1},
        {"mouse_check_button_pressed", -1, 1}, {"mouse_check_button_released", -1, 0},
        {"mouse_check_button_released", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.name, {c.button}), c.expected) << c.name << " " << c.button;
    EXPECT_EQ(Call("mouse_check_button"), -999) << "too few arguments answer nothing";
}

TEST_F(InputBuiltins, KeysAScriptPressesGoThroughTheRuntimesOwnQueue) {
    Call("keyboard_key_press", {'G'});
    EXPECT_EQ(Call("keyboard_check_direct", {'G'}), 1);
    EXPECT_FALSE(IO_KeyCheck('G')) << "nothing changes before the messages are pumped and latched";
    Window_PumpMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyCheckPressed('G'));
    EXPECT_EQ(IO_GetKeyboardString(), std::string("g"));

    Call("keyboard_key_press", {VK_RSHIFT});
    Call("keyboard_key_press", {'H'});
    Call("keyboard_key_release", {'G'});
    Window_PumpMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyCheck(VK_SHIFT) && IO_KeyCheck(VK_RSHIFT));
    EXPECT_FALSE(IO_KeyCheck(VK_LSHIFT));
    EXPECT_EQ(IO_GetKeyboardString(), std::string("gH"));
    EXPECT_TRUE(IO_KeyCheckReleased('G'));
    EXPECT_EQ(Call("keyboard_check_direct", {'G'}), 0);
}

TEST_F(InputBuiltins, NumLockIsReadAndSetThroughTheBackend) {
    EXPECT_EQ(Call("keyboard_get_numlock"), 0);
    Call("keyboard_set_numlock", {1});
    EXPECT_TRUE(platform.numLock);
    EXPECT_EQ(Call("keyboard_get_numlock"), 1);
    Window_PumpMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyCheckReleased(VK_NUMLOCK));
    Call("keyboard_set_numlock", {1});
    EXPECT_EQ(Window_PendingMessageCount(), 0) << "no change asked, no key sent";
}

TEST_F(InputBuiltins, WaitsEndOnTheFirstPressOrWhenTheWindowCloses) {
    platform.onPoll = [](HeadlessPlatform& p) {
        if (p.polls == 3) p.Inject(WindowMessage_Key(WM_KEYDOWN, 'W', 'W', 0, false, false));
    };
    IO_SetLastKey('X');
    Call("keyboard_wait");
    EXPECT_EQ(platform.polls, 3);
    EXPECT_EQ(IO_WindowSide.lastKey, 'W');
    EXPECT_EQ(IO_GetLastKey(), 0) << "the key reaches the step state at the next latch";

    platform.polls = 0;
    platform.onPoll = [](HeadlessPlatform& p) {
        if (p.polls == 2) p.Inject(WindowMessage_Mouse(WM_MBUTTONDOWN, 0, 0));
    };
    Call("mouse_wait");
    EXPECT_EQ(IO_WindowSide.lastButton, 3);

    MakeWindow(320, 240);
    platform.polls = 0;
    platform.onPoll = [](HeadlessPlatform& p) {
        if (p.polls == 2) p.Inject(WindowMessage_Make(WM_CLOSE));
    };
    Call("keyboard_wait");
    EXPECT_TRUE(Window_QuitReceived());
}

TEST_F(InputBuiltins, JoysticksAnswerThatNoneIsAttached) {
    EXPECT_EQ(Call("joystick_exists", {1}), 0);
    EXPECT_EQ(Call("joystick_axes", {2}), 0);
    EXPECT_EQ(Call("joystick_check_button", {1, 1}), 0);
    EXPECT_EQ(Call("joystick_xpos", {1}), 0);
    EXPECT_EQ(Call("joystick_pov", {1}), -1);
    EXPECT_EQ(Call("joystick_direction", {1}), 101);
    Call("joystick_name", {1});
    EXPECT_EQ(lastText, "");
}

TEST_F(InputBuiltins, FileDialogsPassTheFilterAndKeepTheCurrentFolder) {
    const char* filter = "Text|*.txt|All|*.*";
    EXPECT_EQ(FileDialog_DefaultExtension(filter), "txt");
    EXPECT_EQ(FileDialog_DefaultExtension("Maps|*"), "");
    std::string before = std::filesystem::current_path();

    dialogs.fileAnswers = {std::nullopt, std::string("/tmp/out.txt")};
    std::string path = "unchanged";
    EXPECT_FALSE(Dialog_GetOpenFileName(filter, "map.txt", "/tmp", "Open", &path));
    EXPECT_EQ(path, "unchanged") << "cancelled: no text";
    EXPECT_TRUE(Dialog_GetSaveFileName(filter, std::string(400, 'n').c_str(), nullptr, nullptr, &path));
    EXPECT_EQ(path, "/tmp/out.txt");
    EXPECT_EQ(std::filesystem::current_path(), before);

    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    const FileDialogRequest& open = dialogs.fileRequests[0];
    EXPECT_FALSE(open.save);
    ASSERT_EQ(open.filters.size(), 2u);
    EXPECT_EQ(open.filters[1], (std::pair<std::string, std::string>("All", "*.*")));
    EXPECT_EQ(open.defaultName, "map.txt");
    const FileDialogRequest& save = dialogs.fileRequests[1];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.defaultExtension, "txt");
    EXPECT_EQ(save.defaultName.size(), 259u) << "the default name fits the dialog's 260-unit buffer";
}

}  // namespace

namespace {

TEST_F(InputBuiltins, KeyTestsKnowNoKeyAndAnyKeyAndNothingOutsideTheTable) {
    EXPECT_EQ(Call("keyboard_check", {0}), 1) << "vk_nokey with nothing held";
    EXPECT_EQ(Call("keyboard_check", {1}), 0);
    Send(WindowMessage_Key(WM_KEYDOWN, 'Q', 'Q', 0, false, false));
    IO_Update();
    struct Case {
        const char* name;
        double key, expected;
    } cases[] = {
        {"keyboard_check", 0, 0},           {"keyboard_check", 1, 1},
        {"keyboard_check", 'Q', 1},         {"keyboard_check", 'R', 0},
        {"keyboard_check", 256, 0},         {"keyboard_check", -5, 0},
        {"keyboard_check_pressed", 1, 1},   {"keyboard_check_pressed", 300, 0},
        {"keyboard_check_released", 0, 1},  {"keyboard_check_released", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.name, {c.key}), c.expected) << c.name << " " << c.key;
    EXPECT_EQ(keyboard_check_direct_direct(1), 1);
    EXPECT_EQ(keyboard_check_direct_direct(0), 0);
    EXPECT_EQ(keyboard_check_direct_direct(256), 0);

    Call("keyboard_clear", {'Q'});
    EXPECT_EQ(Call("keyboard_check", {0}), 1) << "the cleared key no longer counts";
}

TEST_F(InputBuiltins, TheKeyMapMapsKeysInTheTableOnly) {
    Call("keyboard_set_map", {'A', 37});
    EXPECT_EQ(Call("keyboard_get_map", {'A'}), 37);
    Call("keyboard_unset_map");
    EXPECT_EQ(Call("keyboard_get_map", {'A'}), 65);
    Call("keyboard_set_map", {300, 5});
    EXPECT_EQ(Call("keyboard_get_map", {300}), 300);
    EXPECT_EQ(Call("keyboard_get_map", {-2}), -2);
}

TEST_F(InputBuiltins, ClearingDropsWhatWasGatheredAndOnlyWhatItNames) {
    Send({WindowMessage_Mouse(WM_LBUTTONDOWN, 1, 1), WindowMessage_Mouse(WM_RBUTTONDOWN, 1, 1)});
    IO_Update();
    Call("mouse_clear", {7});
    EXPECT_EQ(Call("mouse_check_button", {1}), 1) << "button 7 clears nothing";
    EXPECT_EQ(Call("mouse_check_button", {2}), 1);
    Call("mouse_clear", {1});
    EXPECT_EQ(Call("mouse_check_button", {1}), 0);
    EXPECT_EQ(Call("mouse_check_button", {2}), 1);
    Call("mouse_clear", {-1});
    EXPECT_EQ(Call("mouse_check_button", {-1}), 0);

    Send({WindowMessage_Make(WM_CHAR, 'h', 1), WindowMessage_Make(WM_CHAR, 'i', 1)});
    IO_Update();
    EXPECT_EQ(IO_GetKeyboardString(), std::string("hi"));
    Call("io_clear");
    EXPECT_EQ(IO_GetKeyboardString(), std::string(""));
}

}  // namespace
