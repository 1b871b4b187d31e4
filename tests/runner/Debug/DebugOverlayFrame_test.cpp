// One frame of the debug overlay (timing bars, frame-rate line, sync view) on the head-less GL
// device, compared with a reviewed image, DebugOverlayFrame_golden.png beside this file
// (PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn, to review and put in its place when the
// drawing changes on purpose).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/Option/Option_Run.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Host/GLTestSupport.h"

namespace {

int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}

class DebugOverlayFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(implementation_);
        TraceConsole = &trace_;
    }
    void TearDown() override {
        if (implementation_) End_Frame(false);
        Runtime_ResetAll();
    }
    std::unique_ptr<GfxDevice> implementation_;
    CapturingConsole trace_;
};

TEST_F(DebugOverlayFrame, BarsTheFrameRateLineAndTheSyncViewMatchTheReviewedImage) {
    const int w = 320, h = 120;
    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, w, h, 0}));
    Graphics2D_Install();
    BuiltinImages_Register(BuiltinImages_Table(nullptr));
    g_now = 5000000;
    FrameTiming_SetClock(Clock);
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF403020u, 1.0f, 0, 7);
    // A frame of 25 ms: 8 ms of "Update" inside it, then 12 ms of "Draw".
    g_now += 1000;
    DebugOverlay_BeginBar(0xFF00FF00u, "Update");
    g_now += 8000;
    DebugOverlay_EndBar();
    DebugOverlay_BeginBar(0xFFFFFF00u, "Draw");
    g_now += 12000;
    DebugOverlay_EndBar();
    g_now += 4000;
    // The bars and the frame-rate line, and the sync view with no group 0: its count alone.
    RunConfig.debugFlags = DEBUG_OVERLAY_FPS | DEBUG_OVERLAY_AUDIO_SYNC;
    Debug_OverlayEndFrame();
    GraphicsFlush();
    GfxSurface* back = nullptr;
    g_GfxDevice->GetBackBuffer(&back);
    const std::vector<uint32_t> px = GL_ReadSurface(g_GfxDevice, back);
    back->Release();
    golden::ExpectMatches(px, w, h, "../Debug/DebugOverlayFrame_golden.png");
}

}  // namespace
