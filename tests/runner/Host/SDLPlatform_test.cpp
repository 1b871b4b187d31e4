// SDL events as window messages: key codes, characters, resizes and closing. Runs on SDL's dummy
// video driver, which needs no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Host/Host_KeyCodes.h"
#include "Host/Host_SDLPlatform.h"
#include "runner/IO/InputFixture.h"

namespace {

TEST(HostKeys, LettersAndDigitsFollowTheLayoutAndTheRestTheirPosition) {
    struct Case {
        int scancode, keycode;
        bool numLock;
        int vk, sided, scan;
        bool extended;
    } cases[] = {
        {SDL_SCANCODE_A, 'a', false, 'A', 'A', 0x1E, false},
        {SDL_SCANCODE_Q, 'a', false, 'A', 'A', 0x10, false},  // an A on the Q key (AZERTY)
        {SDL_SCANCODE_1, '&', false, '1', '1', 0x02, false},  // a digit-row key typing '&'
        {SDL_SCANCODE_SEMICOLON, 'm', false, 'M', 'M', 0x27, false},
        {SDL_SCANCODE_SLASH, '-', false, 0xBF, 0xBF, 0x35, false},  // punctuation by position
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, 0x10, 0xA0, 0x2A, false},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, 0x10, 0xA1, 0x36, false},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, 0x11, 0xA3, 0x1D, true},
        {SDL_SCANCODE_LALT, SDLK_LALT, false, 0x12, 0xA4, 0x38, false},
        {SDL_SCANCODE_RALT, SDLK_RALT, false, 0x12, 0xA5, 0x38, true},
        {SDL_SCANCODE_F4, SDLK_F4, false, 0x73, 0x73, 0x3E, false},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, 0x25, 0x25, 0x4B, true},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, true, 0x64, 0x64, 0x4B, false},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, false, 0x25, 0x25, 0x4B, false},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 0x0D, 0x0D, 0x1C, true},
    };
    for (const Case& c : cases) {
        HostKey k = HostKeys_Translate(c.scancode, c.keycode, c.numLock);
        EXPECT_EQ(k.vk, c.vk) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
        EXPECT_EQ(k.sidedVk, c.sided) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
        EXPECT_EQ(k.scan, c.scan) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
        EXPECT_EQ(k.extended, c.extended) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
    }
    EXPECT_EQ(HostKeys_Translate(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, false).vk, 0);
}

class SDLTranslate : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        sdl = SDLPlatform::Create(false, &error);
        if (!sdl) GTEST_SKIP() << "SDL video unavailable: " << error;
        Platform_Set(sdl.get());
        Window_Options.flags = OPTION_RESIZABLE;
        CreateMainWindow(320, 240);
        ASSERT_TRUE(MainWindow.created);
    }
    void TearDown() override {
        InputTest::TearDown();  // closes the window while the SDL platform is still set
        sdl.reset();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    void Key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        sdl->Translate(e);
    }
    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        sdl->Translate(e);
    }
    void WindowEvent(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(sdl->NativeWindow()));
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        sdl->Translate(e);
    }
    std::unique_ptr<SDLPlatform> sdl;
};

TEST_F(SDLTranslate, TypedTextBackspaceAndRepeatsReachTheInputState) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_H, 'h', KMOD_NONE);
    Text("h\xC3\xA9\xF0\x9D\x84\x9E");  // h, e acute, and a character outside the 16-bit range
    Key(SDL_KEYUP, SDL_SCANCODE_H, 'h', KMOD_NONE);
    PumpWindowMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyCheckPressed('H'));
    EXPECT_EQ(IO_KeyboardStringCount, 4) << "the last character arrives as two units";
    EXPECT_EQ(IO_Step.keyboardString[1], 0xE9);
    EXPECT_EQ(IO_Step.keyboardString[2], 0xD834);

    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true);
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true);
    PumpWindowMessages();
    IO_Update();
    EXPECT_EQ(IO_KeyboardStringCount, 1);
    EXPECT_TRUE(IO_KeyCheckPressed(VK_BACK));
    EXPECT_EQ(IO_GetLastChar(), 8);
}

TEST_F(SDLTranslate, AltEnterAndAltF4AreTheSystemKeysTheWindowExpects) {
    Window_Options.altEnterFullscreen = 1;
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    Text("\r");
    PumpWindowMessages();
    EXPECT_TRUE(Window_GetFullscreen());
    EXPECT_EQ(IO_KeyboardStringCount, 0) << "Alt+Enter types nothing";

    Key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
    PumpWindowMessages();
    EXPECT_TRUE(RunStopped());
    EXPECT_FALSE(sdl->HasWindow());
}

TEST_F(SDLTranslate, ForeignResizesRestartTheCountdownAndOurOwnDoNot) {
    sdl->ShowWindow();  // reports the size once; the procedure skips that first report
    PumpWindowMessages();
    EXPECT_EQ(DisplayState.resetCountdown, 0);
    sdl->SetClientSize(400, 300);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
    PumpWindowMessages();
    EXPECT_EQ(DisplayState.resetCountdown, 0);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 350);
    PumpWindowMessages();
    EXPECT_EQ(DisplayState.resetCountdown, 10);
    EXPECT_EQ(DisplayState.requestedWidth, 500);
    EXPECT_EQ(DisplayState.requestedHeight, 350);

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpWindowMessages();
    EXPECT_TRUE(Window_HasFocus());
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    PumpWindowMessages();
    EXPECT_TRUE(RunStopped());
}

TEST_F(SDLTranslate, TheDesktopReportsThirtyTwoBitsAndItsModes) {
    DisplayModeInfo mode;
    ASSERT_TRUE(sdl->GetDesktopMode(&mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_TRUE(mode.bitsPerPixel == 32 || mode.bitsPerPixel == 16) << mode.bitsPerPixel;
    EXPECT_EQ(Display_GetWidth(), mode.width);
    EXPECT_FALSE(sdl->GetMonitorWorkAreas().empty());
}

}  // namespace
