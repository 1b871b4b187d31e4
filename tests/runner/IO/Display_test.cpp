// Display modes, window state requests and the letterbox.
#include "runner/IO/InputFixture.h"

namespace {

using DisplayTest = InputTest;

TEST(DisplayModes, FullscreenModeChoiceTakesTheSmallestLargeEnoughModeElseTheNearestArea) {
    std::vector<DisplayModeInfo> modes = {{800, 600, 60, 32}, {1024, 768, 60, 32}, {1280, 720, 60, 32}};
    EXPECT_EQ(Display_ChooseFullscreenMode(modes, 1000, 700), 1);
    EXPECT_EQ(Display_ChooseFullscreenMode(modes, 800, 600), 0);

    // Nothing is large enough: nearest area to 6,000,000; ties prefer 32 bits, then 60 Hz.
    std::vector<DisplayModeInfo> small = {
        {2000, 1500, 60, 16},  // area 3,000,000
        {2400, 2400, 75, 16},  // 5,760,000
        {2400, 2400, 85, 32},  // same area, 32-bit
        {2400, 2400, 60, 32},  // same area, 32-bit and 60 Hz
        {2400, 2400, 59, 32},  // same area, no nearer to 60
        {1920, 1080, 60, 32},
    };
    EXPECT_EQ(Display_ChooseFullscreenMode(small, 3000, 2000), 3);
    EXPECT_EQ(Display_ChooseFullscreenMode({}, 640, 480), -1);
}

TEST(DisplayLetterbox, TheImageKeepsItsShapeCentredBetweenBars) {
    struct Case {
        int w, h;
        bool keep;
        int sw, sh;
        int left, top, right, bottom;
    } cases[] = {
        {1280, 720, true, 640, 480, 160, 0, 1120, 720},  // bars left and right
        {640, 960, true, 640, 480, 0, 240, 640, 720},    // bars above and below
        {1280, 720, false, 640, 480, 0, 0, 1280, 720},   // stretched
        {800, 600, true, 640, 480, 0, 0, 800, 600},      // same shape
    };
    for (const Case& c : cases) {
        int l, t, r, b;
        Display_ComputeLetterbox(c.w, c.h, c.keep, c.sw, c.sh, &l, &t, &r, &b);
        EXPECT_EQ(l, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(t, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(r, c.right) << c.w << "x" << c.h;
        EXPECT_EQ(b, c.bottom) << c.w << "x" << c.h;
    }
}

TEST_F(DisplayTest, WindowSizeRequestsStartTheCountdownOnlyForARealChange) {
    MakeWindow(640, 480);
    Window_SetSize(640, 480);
    EXPECT_EQ(DisplayState.resetCountdown, 0) << "the current size starts no reset";
    EXPECT_EQ(DisplayState.requestedWidth, 640);
    Window_SetSize(0, 300);
    Window_SetSize(300, -1);
    EXPECT_EQ(DisplayState.requestedHeight, 480) << "non-positive sizes do nothing at all";

    Window_SetSize(800, 600);
    EXPECT_EQ(DisplayState.resetCountdown, 10);
    for (int pending : {1, 12}) {
        DisplayState.resetCountdown = pending;
        Window_SetSize(1024, 768);
        EXPECT_EQ(DisplayState.resetCountdown, pending);
    }
    DisplayState.resetCountdown = 0;
    DisplayState.fullscreen = true;
    Window_SetSize(1024, 768);
    EXPECT_EQ(DisplayState.resetCountdown, 0);
    EXPECT_EQ(DisplayState.requestedWidth, 1024);
}

TEST_F(DisplayTest, EnteringFullscreenRemembersTheWindowedSizeOnce) {
    MakeWindow(640, 480);
    Window_SetFullscreen(true);
    EXPECT_EQ(DisplayState.resetCountdown, 1);
    DisplayState.clientWidth = 1920;
    DisplayState.clientHeight = 1080;
    DisplayState.resetCountdown = 0;
    Window_SetFullscreen(true);
    EXPECT_EQ(DisplayState.windowedWidth, 640);
    EXPECT_EQ(DisplayState.windowedHeight, 480);
    EXPECT_EQ(DisplayState.resetCountdown, 0) << "no change, no reset";
    Window_SetFullscreen(false);
    EXPECT_FALSE(Window_GetFullscreen());
    EXPECT_EQ(DisplayState.resetCountdown, 1);
}

TEST_F(DisplayTest, CursorValuesMapOntoTheSystemCursorsAndOthersAreOnlyRemembered) {
    Window_Options.showCursor = 1;
    MakeWindow(320, 240);
    struct Case {
        int type;
        CursorShape shape;
    } cases[] = {{0, CursorShape::Arrow},   {-2, CursorShape::Arrow}, {-1, CursorShape::None},
                 {-5, CursorShape::None},   {-3, CursorShape::Cross}, {-4, CursorShape::IBeam},
                 {-9, CursorShape::SizeWE}, {-21, CursorShape::Hand}, {-13, CursorShape::No},
                 {-18, CursorShape::No},    {-20, CursorShape::Help}, {-22, CursorShape::SizeAll}};
    for (const Case& c : cases) {
        Window_SetCursor(c.type);
        EXPECT_EQ(platform.cursor, c.shape) << c.type;
    }
    Window_SetCursor(-3);
    Window_SetCursor(-23);
    EXPECT_EQ(Window_GetCursor(), -23);
    EXPECT_EQ(platform.cursor, CursorShape::Cross);

    Window_Options.showCursor = 0;
    Window_SetCursor(-4);
    EXPECT_EQ(platform.cursor, CursorShape::Cross) << "cursor hidden by the options";
}

TEST_F(DisplayTest, TheDesktopModeIsTheOnlyModeThereIs) {
    platform.desktop = {1920, 1080, 60, 32};
    EXPECT_EQ(Display_GetWidth(), 1920);
    EXPECT_EQ(Display_GetColourDepth(), 32);
    EXPECT_EQ(Display_GetFrequency(), 60);
    EXPECT_TRUE(Display_TestMode(1920, 1080, -1, 32));
    EXPECT_TRUE(Display_SetMode(-1, -1, 60, -1));
    EXPECT_FALSE(Display_SetMode(1280, 720, 60, 32));
    EXPECT_FALSE(Display_SetColourDepth(16));
    Platform_Set(nullptr);
    EXPECT_EQ(Display_GetFrequency(), -1);
    EXPECT_FALSE(Display_TestMode(1920, 1080, 60, 32));
}

TEST_F(DisplayTest, WindowColourAntialiasAndAdapterWorkarounds) {
    EXPECT_EQ(Window_SetColour(0x12345678), 0x345678u);
    EXPECT_EQ(DisplayState.colour, 0xFF345678u);
    EXPECT_EQ(Window_GetColour(), 0x345678u);

    Display_SetAntialias(4);
    EXPECT_EQ(DisplayState.multisample, 4);
    EXPECT_EQ(DisplayState.swapEffect, SWAP_EFFECT_DISCARD);
    Display_SetAntialias(3);
    EXPECT_EQ(DisplayState.multisample, 0);
    EXPECT_EQ(DisplayState.swapEffect, SWAP_EFFECT_COPY);

    Display_CheckAdapterWorkarounds("Mesa llvmpipe");
    EXPECT_FALSE(DisplayState.manualClear[0]);
    DisplayState.vanillaGraphics = true;
    Display_CheckAdapterWorkarounds("INTEL(R) HD Graphics");
    EXPECT_FALSE(DisplayState.manualClear[0]);
    DisplayState.vanillaGraphics = false;
    Display_CheckAdapterWorkarounds("INTEL(R) HD Graphics");
    EXPECT_TRUE(DisplayState.manualClear[0] && DisplayState.manualClear[1]);
    EXPECT_NE(trace.out.find("Switching to manual clears\n"), std::string::npos);
}

TEST_F(DisplayTest, VisibleRectanglesClipToEachMonitorsWorkArea) {
    platform.workAreas = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    std::vector<double> out;
    ASSERT_EQ(Window_GetVisibleRects(1800, 100, 2000, 300, &out), 2);
    std::vector<double> expected = {1800, 100, 1920, 300, 0,    0, 1920, 1040,
                                    1920, 100, 2000, 300, 1920, 0, 3200, 1024};
    EXPECT_EQ(out, expected);
    Window_GetVisibleRects(0, 0, 100, 100, &out);
    EXPECT_EQ(std::vector<double>(out.begin() + 8, out.begin() + 12), std::vector<double>(4, 0.0));
}

TEST_F(DisplayTest, PointerMovesOnlyWhileTheWindowHasFocus) {
    MakeWindow(320, 240);
    platform.clientX = 100;
    platform.clientY = 50;
    Window_SetMouse(10, 20);
    EXPECT_EQ(platform.cursorX, 0);
    MainWindow.focus = true;
    Window_SetMouse(10, 20);
    EXPECT_EQ(platform.cursorX, 110);
    EXPECT_EQ(platform.cursorY, 70);
    Display_SetMouse(5, 6);
    EXPECT_EQ(Display_GetMouseX(), 5);
    IO_Update();
    EXPECT_EQ(IO_Step.screenX, 5) << "the latch reads the screen position";
}

}  // namespace
