// The window procedure as the game step sees it: messages in, latched step state out.
#include "Files/Code/Code_Error.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "runner/IO/InputFixture.h"

namespace {

constexpr int kLShiftScan = 0x2A, kRShiftScan = 0x36;

using WindowInput = InputTest;

// Holding left Shift, then right Shift, and releasing them in either order.
TEST_F(WindowInput, ShiftSidesAreRecordedApartAndGenericShiftHoldsUntilTheLastRelease) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left released first" : "right released first");
        IO_ClearKeyboard();
        Send({Down(VK_SHIFT, VK_LSHIFT, kLShiftScan), Down(VK_SHIFT, VK_RSHIFT, kRShiftScan)});
        IO_Update();
        EXPECT_TRUE(IO_KeyCheck(VK_SHIFT));
        EXPECT_TRUE(IO_KeyCheck(VK_LSHIFT));
        EXPECT_TRUE(IO_KeyCheck(VK_RSHIFT));

        int firstSided = leftFirst ? VK_LSHIFT : VK_RSHIFT, secondSided = leftFirst ? VK_RSHIFT : VK_LSHIFT;
        int firstScan = leftFirst ? kLShiftScan : kRShiftScan,
            secondScan = leftFirst ? kRShiftScan : kLShiftScan;
        Send(Up(VK_SHIFT, firstSided, firstScan));
        IO_Update();
        EXPECT_FALSE(IO_KeyCheck(firstSided));
        EXPECT_TRUE(IO_KeyCheck(secondSided));
        EXPECT_TRUE(IO_KeyCheck(VK_SHIFT)) << "generic Shift stays down while one Shift is held";
        EXPECT_FALSE(IO_KeyCheckReleased(VK_SHIFT));

        Send(Up(VK_SHIFT, secondSided, secondScan));
        IO_Update();
        EXPECT_FALSE(IO_KeyCheck(VK_SHIFT));
        EXPECT_FALSE(IO_KeyCheck(VK_LSHIFT));
        EXPECT_FALSE(IO_KeyCheck(VK_RSHIFT));
        EXPECT_TRUE(IO_KeyCheckReleased(VK_SHIFT));
    }
}

TEST_F(WindowInput, CtrlAndAltRecordTheirGenericAndSidedCodesByTheExtendedBit) {
    struct Case {
        int vk;
        bool extended;
        int sided;
    } cases[] = {{VK_CONTROL, false, VK_LCONTROL},
                 {VK_CONTROL, true, VK_RCONTROL},
                 {VK_MENU, false, VK_LMENU},
                 {VK_MENU, true, VK_RMENU}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sided);
        IO_ClearKeyboard();
        uint32_t down = c.vk == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
        uint32_t up = c.vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP;
        Send(WindowMessage_Key(down, c.vk, c.sided, 0, c.extended, false));
        IO_Update();
        EXPECT_TRUE(IO_KeyCheck(c.vk));
        EXPECT_TRUE(IO_KeyCheck(c.sided));
        Send(WindowMessage_Key(up, c.vk, c.sided, 0, c.extended, false));
        IO_Update();
        EXPECT_FALSE(IO_KeyCheck(c.vk));
        EXPECT_TRUE(IO_KeyCheckReleased(c.sided));
    }
    // Ctrl without the extended bit, then Alt with it.
    IO_ClearKeyboard();
    Send(
        {Down(VK_CONTROL, VK_LCONTROL), WindowMessage_Key(WM_SYSKEYDOWN, VK_MENU, VK_RMENU, 0, true, false)});
    IO_Update();
    for (int k : {0x11, 0xA2, 0x12, 0xA5})
        EXPECT_TRUE(IO_KeyCheck(k)) << k;
}

TEST_F(WindowInput, WhatHappensBetweenTwoStepsIsSeenInTheNextStep) {
    // A key tapped between steps: pressed and released, not down.
    Send({Down('K'), Up('K')});
    IO_Update();
    EXPECT_TRUE(IO_KeyCheckPressed('K'));
    EXPECT_TRUE(IO_KeyCheckReleased('K'));
    EXPECT_FALSE(IO_KeyCheck('K'));
    IO_Update();
    EXPECT_FALSE(IO_KeyCheckPressed('K'));
    EXPECT_FALSE(IO_KeyCheckReleased('K'));

    // A click between steps: only released, no current button, last button 1.
    Send({WindowMessage_Mouse(WM_LBUTTONDOWN, 5, 6), WindowMessage_Mouse(WM_LBUTTONUP, 5, 6)});
    IO_Update();
    EXPECT_FALSE(IO_MouseButtonPressed(1, 0));
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_EQ(IO_GetMouseLastButton(0), 1);

    // A key held over many steps is pressed in the first only; repeats carry the repeat flag.
    Send(Down('H'));
    IO_Update();
    EXPECT_TRUE(IO_KeyCheckPressed('H'));
    Send(Down('H', 0, 0, false, true));
    IO_Update();
    EXPECT_FALSE(IO_KeyCheckPressed('H'));
    EXPECT_TRUE(IO_KeyCheck('H'));
}

TEST_F(WindowInput, KeyboardKeyFallsBackToTheKeyStillHeld) {
    Send({Down('A'), Down('B'), Up('B')});
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'A');
    Send(Up('A'));
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);

    // B auto-repeated before its release: each repeat made B its own previous key.
    Send({Down('A'), Down('B'), Down('B', 0, 0, false, true), Up('B')});
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);
    Send(Up('A'));

    // Releasing a key that is not the current key leaves keyboard_key alone.
    Send({Down('A'), Down('B'), Up('A')});
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'B');
    EXPECT_EQ(IO_GetLastKey(), 'B');
}

TEST_F(WindowInput, KeyboardStringRestartsAt1024AndIgnoresControlCharacters) {
    Type(std::string(1023, 'x'));
    IO_Update();
    EXPECT_EQ(KeyboardString().size(), 1023u);
    Type("y");
    IO_Update();
    EXPECT_EQ(KeyboardString(), "y") << "the 1024th typed character restarts the string";
    EXPECT_EQ(IO_GetLastChar(), 'y');

    // Backspace removes one; on an empty string it changes nothing.
    Send({WindowMessage_Make(WM_CHAR, 8), WindowMessage_Make(WM_CHAR, 8)});
    IO_Update();
    EXPECT_EQ(KeyboardString(), "");
    EXPECT_EQ(IO_KeyboardStringCount, 0);
    Type("ab");
    Send(WindowMessage_Make(WM_CHAR, 8));
    Send(WindowMessage_Make(WM_CHAR, 13));  // control characters are not typed text
    IO_Update();
    EXPECT_EQ(KeyboardString(), "a");
    EXPECT_EQ(IO_GetLastChar(), 13);

    // A script's text keeps its first 1024 characters; typing then keeps the 1024th.
    IO_SetKeyboardString(std::string(2000, 'q').c_str());
    EXPECT_EQ(KeyboardString().size(), 1024u);
    Type("z");
    IO_Update();
    EXPECT_EQ(KeyboardString(), "qz");
    IO_SetKeyboardString(nullptr);
    EXPECT_EQ(KeyboardString(), "");

    // Units are kept as UTF-16 and given back as UTF-8.
    IO_SetKeyboardString("a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(IO_KeyboardStringCount, 3);
    EXPECT_EQ(KeyboardString(), "a\xC3\xA9\xE2\x82\xAC");
}

TEST_F(WindowInput, ScriptWritesOfKeysLastOnlyAsTheyShould) {
    Send(Down('Q'));
    IO_Update();
    IO_SetKey('W');
    EXPECT_EQ(IO_GetKey(), 'W');
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'Q') << "keyboard_key lasts until the next latch";

    IO_SetLastKey('E');
    IO_Update();
    EXPECT_EQ(IO_GetLastKey(), 'E');
    EXPECT_EQ(IO_GetKey(), 0) << "setting keyboard_lastkey clears the window-side current key";

    IO_SetKeyMap('A', 'B');
    Send(Down('A'));
    IO_Update();
    EXPECT_TRUE(IO_KeyCheck('B'));
    EXPECT_TRUE(IO_KeyCheckPressed('B'));
    EXPECT_FALSE(IO_KeyCheck('A'));
    EXPECT_EQ(IO_GetKey(), 'B');
    EXPECT_EQ(IO_GetKeyMap(300), 300);

    // Out-of-range keys, buttons and devices read as 0 and ignore writes.
    IO_SetMouseButton(4, 0);
    IO_SetMouseButton(1, 10);
    EXPECT_EQ(IO_GetMouseButton(10), 0);
    EXPECT_EQ(IO_MouseButtonDown(0, 0), 0);
    EXPECT_EQ(IO_KeyCheck(256), 0);
    EXPECT_EQ(IO_KeyCheck(-1), 0);
}

TEST_F(WindowInput, AltF4ClosesTheWindowUnlessAChainedGameRuns) {
    MakeWindow(320, 240);
    Send({WindowMessage_Key(WM_SYSKEYDOWN, VK_MENU, VK_LMENU, 0x38, false, false),
          WindowMessage_Key(WM_SYSKEYDOWN, VK_F4, VK_F4, 0x3E, false, false)});
    EXPECT_FALSE(MainWindow.created);
    EXPECT_FALSE(platform.hasWindow);
    EXPECT_TRUE(RunStopped()) << "WM_CLOSE, WM_DESTROY, WM_QUIT in one pump";
    IO_Update();
    EXPECT_FALSE(IO_KeyCheck(VK_F4));

    Window_ResetState();
    PendingRoom = ROOM_NONE;
    ChainedGameRunning = true;
    MakeWindow(320, 240);
    Send(WindowMessage_Key(WM_SYSKEYDOWN, VK_F4, VK_F4, 0x3E, false, false));
    ChainedGameRunning = false;
    EXPECT_TRUE(MainWindow.created);
    EXPECT_EQ(PendingRoom, ROOM_END_GAME) << "the chained game ends";
    PendingRoom = ROOM_NONE;
    IO_Update();
    EXPECT_TRUE(IO_KeyCheck(VK_F4));
}

TEST_F(WindowInput, AltEnterSwitchesFullscreenOnlyWhenTheOptionAllowsIt) {
    MakeWindow(320, 240);
    auto altEnter = [&] {
        Send({WindowMessage_Key(WM_SYSKEYDOWN, VK_RETURN, VK_RETURN, 0x1C, false, false),
              WindowMessage_Key(WM_SYSKEYUP, VK_RETURN, VK_RETURN, 0x1C, false, false)});
    };
    altEnter();
    EXPECT_FALSE(Window_GetFullscreen());
    Window_Options.altEnterFullscreen = 1;
    altEnter();
    EXPECT_TRUE(Window_GetFullscreen());
    EXPECT_EQ(DisplayState.resetCountdown, 1);
    altEnter();
    EXPECT_FALSE(Window_GetFullscreen());
}

TEST_F(WindowInput, SizeMessagesSetTheDisplaySizeAndRestartTheCountdown) {
    MakeWindow(320, 240);
    auto size = [](uint64_t kind, int w, int h) {
        return WindowMessage_Make(WM_SIZE, kind, WindowMessage_PackPoint(w, h));
    };
    Send(size(SIZE_RESTORED, 320, 240));
    EXPECT_EQ(DisplayState.resetCountdown, 0) << "the first size message after start-up is skipped";
    Send(size(SIZE_MAXIMIZED, 800, 600));
    EXPECT_EQ(DisplayState.resetCountdown, 10);
    EXPECT_EQ(DisplayState.requestedWidth, 800);
    EXPECT_TRUE(DisplayState.windowPlaced);
    Send(size(SIZE_RESTORED, 0, 600));
    EXPECT_EQ(DisplayState.requestedWidth, -1);
    EXPECT_EQ(DisplayState.requestedHeight, -1);
    DisplayState.resetCountdown = 0;
    Send(size(SIZE_MINIMIZED, 0, 0));
    EXPECT_EQ(DisplayState.resetCountdown, 0);

    // Dragging the frame: many size messages, one reset after the drag ends.
    platform.clientWidth = 500;
    platform.clientHeight = 400;
    Send({WindowMessage_Make(WM_SIZING), size(SIZE_RESTORED, 450, 350), size(SIZE_RESTORED, 500, 400)});
    EXPECT_EQ(DisplayState.resetCountdown, 0);
    Send(WindowMessage_Make(WM_EXITSIZEMOVE));
    EXPECT_EQ(DisplayState.resetCountdown, 10);
    EXPECT_EQ(DisplayState.requestedWidth, 500);
    EXPECT_EQ(DisplayState.requestedHeight, 400);
    EXPECT_FALSE(MainWindow.interactiveSizing);

    DisplayState.resetCountdown = 0;
    DisplayState.fullscreen = true;
    Send(size(SIZE_RESTORED, 640, 480));
    EXPECT_EQ(DisplayState.resetCountdown, 0) << "ignored in fullscreen";
}

TEST_F(WindowInput, MouseCaptureFollowsTheButtonsPressedInside) {
    MakeWindow(320, 240);
    Send({WindowMessage_Mouse(WM_LBUTTONDOWN, 1, 1), WindowMessage_Mouse(WM_RBUTTONDOWN, 1, 1),
          WindowMessage_Mouse(WM_LBUTTONUP, 1, 1)});
    EXPECT_TRUE(platform.captured);
    EXPECT_EQ(MainWindow.captureCount, 1);
    Send({WindowMessage_Mouse(WM_RBUTTONUP, 1, 1), WindowMessage_Mouse(WM_MBUTTONUP, 1, 1)});
    EXPECT_FALSE(platform.captured);
    EXPECT_EQ(MainWindow.captureCount, 0) << "a release without a press inside never goes below 0";

    // Positions are signed 16-bit words; the left button writes pointer record 0.
    Send({WindowMessage_Mouse(WM_MOUSEMOVE, -5, -7), WindowMessage_Mouse(WM_LBUTTONDOWN, 12, -3)});
    IO_Update();
    EXPECT_EQ(IO_GetRawMouseX(0), -5);
    EXPECT_EQ(IO_GetRawMouseY(0), -7);
    EXPECT_EQ(InputStateTables.live[0].state, static_cast<int32_t>(0x80000003u));
    EXPECT_EQ(InputStateTables.live[0].y, -7) << "the latch writes the pointer position";
    EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
}

TEST_F(WindowInput, WheelMessagesRecordTheirDirectionAndAZeroDeltaNothing) {
    EXPECT_EQ(MainWindowProc(WindowMessage_Wheel(0, 0, 0)), 1);
    EXPECT_EQ(MainWindowProc(WindowMessage_Wheel(-WHEEL_DELTA, 0, 0)), 0);
    IO_Update();
    EXPECT_FALSE(IO_MouseWheelUp(0));
    EXPECT_TRUE(IO_MouseWheelDown(0));
    IO_Update();
    EXPECT_FALSE(IO_MouseWheelDown(0)) << "wheel flags last one step";
}

TEST_F(WindowInput, CreationClampsCentresCaptionsAndSetsTheCursor) {
    platform.desktop = {1024, 768, 60, 32};
    platform.metrics = {20, 3, 2};  // caption, side border, top and bottom border
    Window_Options.showCursor = 1;
    MakeWindow(2000, 2000, OPTION_ALLOW_CURSOR | OPTION_RESIZABLE);
    EXPECT_EQ(platform.clientWidth, 1024);
    EXPECT_EQ(platform.clientHeight, 768 - (20 + 2 * 2));
    EXPECT_EQ(MainWindow.windowedStyle, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(platform.resizable);
    EXPECT_EQ(MainWindow.outerWidth, 1024 + 2 * 3);
    EXPECT_EQ(platform.clientX, (1024 - MainWindow.outerWidth) / 2 + 3);
    EXPECT_EQ(platform.caption, "Made with Plovik");
    EXPECT_EQ(platform.cursor, CursorShape::Arrow);
    EXPECT_EQ(Window_GetCursor(), 0);
    EXPECT_NE(trace.out.find("AdjustWindowRectEx\nRegisterClassEx\nCreateWindowEx\n"), std::string::npos);

    Window_ResetState();
    platform.hasWindow = false;
    Window_Options.displayName = "Isofront";
    Window_Options.showCursor = 1;
    MakeWindow(320, 240, OPTION_BORDERLESS);  // cursor not allowed
    EXPECT_EQ(platform.caption, "Isofront");
    EXPECT_EQ(platform.cursor, CursorShape::None);
    EXPECT_EQ(Window_GetCursor(), -1);
    EXPECT_TRUE(platform.borderless);

    Window_ResetState();
    platform.hasWindow = false;
    platform.failCreate = true;
    Window_Options.flags = 0;
    Window_CreateMain(320, 240);
    EXPECT_FALSE(MainWindow.created);
    EXPECT_NE(message.out.find("Failed to create mainwindow\n"), std::string::npos);
}

TEST_F(WindowInput, SizeLimitsAddTheFrameToTheTrackingSizes) {
    platform.metrics = {20, 3, 2};
    MakeWindow(320, 240);
    Window_SetMaxWidth(800);
    Window_SetMaxHeight(600);
    Window_SetMinWidth(0);
    EXPECT_EQ(platform.maxWidth, 800) << "the backend takes client sizes";
    MinMaxInfo info;
    WindowMessage m = WindowMessage_Make(WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    MainWindowProc(m);
    EXPECT_EQ(info.maxTrackX, 800 + 6);
    EXPECT_EQ(info.maxTrackY, 600 + 24);
    EXPECT_EQ(info.minTrackX, 0) << "a limit of 0 leaves the bound to the system";
}

// Losing the focus to another application also asks a linked debugger to pause (Debug.h); none is
// linked here, so the game is not paused.
TEST_F(WindowInput, FocusFollowsActivation) {
    Send({WindowMessage_Make(WM_ACTIVATEAPP, 1), WindowMessage_Make(WM_SETFOCUS)});
    EXPECT_TRUE(Window_HasFocus());
    Send({WindowMessage_Make(WM_ACTIVATE, WA_INACTIVE, 0), WindowMessage_Make(WM_KILLFOCUS)});
    EXPECT_FALSE(Window_HasFocus());
    EXPECT_FALSE(DebuggerPaused);
}

}  // namespace
