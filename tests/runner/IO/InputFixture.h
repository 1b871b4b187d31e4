// A clean window, input and display state over the headless backend and scripted dialogs, with
// helpers that deliver messages the way the system would (posted, then pumped).
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Record.h"
#include "Files/IO/IO_Window.h"
#include "Files/Run/Run_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"

// Collects what is written to a console.
class InputConsoleCapture : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        out += text;
    }
    std::string out;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Platform_Set(&platform);
        Dialog_Set(&dialogs);
        TraceConsole = &trace;
        MessageConsole = &message;
        Running = true;  // WM_QUIT at the pump stops the run
        IO_Init();
        // The first latch only takes the step state as the window side's start, as the game's
        // first step does; input sent after it reaches the step state.
        IO_Update();
    }
    void TearDown() override { Runtime_ResetAll(); }
    // A quit reached the window's pump: the run stopped.
    static bool RunStopped() { return !Running; }

    // Window creation with the given options (flags as the game data gives them).
    void MakeWindow(int width, int height, uint32_t flags = OPTION_ALLOW_CURSOR) {
        Window_Options.flags = flags;
        CreateMainWindow(width, height);
        ASSERT_TRUE(MainWindow.created);
    }

    void Send(const WindowMessage& m) {
        platform.Inject(m);
        PumpWindowMessages();
    }
    void Send(std::initializer_list<WindowMessage> ms) {
        for (const WindowMessage& m : ms)
            platform.Inject(m);
        PumpWindowMessages();
    }
    // Key messages as the system sends them for the common keys.
    static WindowMessage Down(int vk, int sided = 0, int scan = 0, bool extended = false,
                              bool repeat = false) {
        return WindowMessage_Key(WM_KEYDOWN, vk, sided, scan, extended, repeat);
    }
    static WindowMessage Up(int vk, int sided = 0, int scan = 0, bool extended = false) {
        return WindowMessage_Key(WM_KEYUP, vk, sided, scan, extended, false);
    }
    void Type(const std::string& ascii) {
        for (char c : ascii)
            platform.Inject(WindowMessage_Make(WM_CHAR, static_cast<uint8_t>(c), 1));
        PumpWindowMessages();
    }
    static std::string KeyboardString() { return IO_GetKeyboardString(); }

    HeadlessPlatform platform;
    ScriptedDialogs dialogs;
    InputConsoleCapture trace, message;
};
