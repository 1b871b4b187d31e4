// The debug overlay on the recording device: its font and glyph table, text geometry, the frame-rate
// statistics and line, the timing bars, the info panel's menu and the tap sequences.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Files/Debug/Debug.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_Run.h"
#include "Platform/MemoryManager.h"
#include "runner/Debug/OverlayReader.h"
#include "runner/Graphics_API/GraphicsFixture.h"

namespace {

using overlaytest::Lines;
using overlaytest::Quads;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

int64_t g_now = 0;
int64_t FakeClock() {
    return g_now;
}

class DebugOverlay : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_D3D.backBufferWidth = 640;
        g_D3D.backBufferHeight = 480;
        BuiltinImages_Register(BuiltinImages_Table(nullptr));
        g_now = 1000000;
        FrameTiming_SetClock(FakeClock);
        RunConfig.debugFlags = 0;
    }
    // One frame whose "Total" bar lasts `micros`, the overlay drawn into a fresh log.
    void Frame(int64_t micros) {
        DebugOverlay_BeginFrame();
        g_now += micros;
        device.ClearLog();
        Debug_OverlayEndFrame();
        GraphicsFlush();
    }
    const uint8_t* Glyph(int32_t code) {
        return BuiltinImages_OverlayGlyphs() + 4 * (code - BUILTIN_GLYPH_FIRST);
    }
};

TEST_F(DebugOverlay, TheGlyphTableAndTheFontImageAgree) {
    struct Case {
        int32_t code, u, v, width, height;
    } cases[] = {{32, 255, 2, 7, 13},
                 {48, 0, 17, 11, 13},
                 {64, 0, 32, 13, 13},
                 {65, 14, 32, 11, 13},
                 {87, 81, 48, 15, 15}};
    for (const Case& c : cases) {
        const uint8_t* g = Glyph(c.code);
        EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3]}), (std::vector<int>{c.u, c.v, c.width, c.height}))
            << c.code;
    }
    DebugOverlay_Init();
    EXPECT_EQ(DebugOverlay_LineHeight(), 15);

    // Decoded, the image has ink inside every drawn glyph's rectangle and nowhere else; lower case
    // shares the upper-case rectangles and 128..136 the box of 127.
    size_t size = 0;
    const uint8_t* table = BuiltinImages_Table(&size);
    auto word = [table](size_t at) {
        return static_cast<uint32_t>(table[at]) | (static_cast<uint32_t>(table[at + 1]) << 8) |
               (static_cast<uint32_t>(table[at + 2]) << 16) | (static_cast<uint32_t>(table[at + 3]) << 24);
    };
    int32_t w = 0, h = 0;
    uint32_t* pixels = Image_DecodeFile(table + word(8 + 8 * 15), word(4 + 8 * 15), &w, &h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 128);
    std::vector<int> owner(256 * 128, -1);
    for (int32_t c = 33; c <= 127; ++c) {
        const uint8_t* g = Glyph(c);
        if (c >= 'a' && c <= 'z') {
            EXPECT_EQ(std::vector<uint8_t>(g, g + 4), std::vector<uint8_t>(Glyph(c - 32), Glyph(c - 32) + 4))
                << c;
            continue;
        }
        int ink = 0;
        for (int y = g[1]; y < g[1] + g[3]; ++y)
            for (int x = g[0]; x < g[0] + g[2]; ++x) {
                EXPECT_EQ(owner[y * 256 + x], -1)
                    << "glyphs " << c << " and " << owner[y * 256 + x] << " overlap";
                owner[y * 256 + x] = c;
                if (pixels[y * 256 + x] >> 24) ++ink;
            }
        EXPECT_GT(ink, 2) << c;
    }
    for (int32_t c = 128; c <= 136; ++c)
        EXPECT_EQ(std::vector<uint8_t>(Glyph(c), Glyph(c) + 4),
                  std::vector<uint8_t>(Glyph(127), Glyph(127) + 4));
    int stray = 0;
    for (int i = 0; i < 256 * 128; ++i)
        if ((pixels[i] >> 24) && owner[i] < 0) ++stray;
    EXPECT_EQ(stray, 0);
    MemoryManager::Free(pixels);
}

TEST_F(DebugOverlay, TextQuadsFollowTheGlyphTable) {
    DebugOverlay_Init();
    device.ClearLog();
    // x and y are truncated; a tab goes to the next multiple of 64; a blank advances without a quad.
    const float advance = DebugOverlay_DrawText(3.7f, 5.2f, 1.0f, 1.0f, 0xFF0000FFu, "A\tB W", 100);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.kind, PRIM_TRIANGLELIST);
    EXPECT_EQ(d.vertexCount, 18) << "three glyphs; the tab's and the blank's vertices are given back";
    EXPECT_EQ(d.textures[0] != nullptr, true);
    struct Vertex {
        int32_t i;
        float x, y, z, u, v;
    } vertices[] = {
        {0, 3, 5, 0.7f, 14 / 256.0f, 32 / 128.0f},     // A, top left
        {4, 14, 18, 0.7f, 25 / 256.0f, 45 / 128.0f},   // A, bottom right
        {6, 64, 5, 0.7f, 26 / 256.0f, 32 / 128.0f},    // B after the tab
        {12, 82, 5, 0.7f, 81 / 256.0f, 48 / 128.0f},   // W after B (11) and a blank (7)
        {16, 97, 20, 0.7f, 96 / 256.0f, 63 / 128.0f},  // W is 15 x 15
    };
    for (const Vertex& v : vertices) {
        EXPECT_FLOAT_EQ(d.Float(v.i, 0), v.x) << v.i;
        EXPECT_FLOAT_EQ(d.Float(v.i, 4), v.y) << v.i;
        EXPECT_FLOAT_EQ(d.Float(v.i, 8), v.z) << v.i;
        EXPECT_FLOAT_EQ(d.Float(v.i, 16), v.u) << v.i;
        EXPECT_FLOAT_EQ(d.Float(v.i, 20), v.v) << v.i;
        EXPECT_EQ(d.Word(v.i, 12), 0xFFFF0000u) << "red and blue exchanged";
    }
    EXPECT_FLOAT_EQ(advance, 97 - 3);

    struct Width {
        const char* text;
        int32_t maximum;
        float width;
    } widths[] = {
        {"0@", 100, 24}, {"A\tB", 100, 22}, {"W W", 1, 15}, {"\x89\x41", 100, 11}, {"", 100, 0},
    };
    for (const Width& w : widths)
        EXPECT_FLOAT_EQ(DebugOverlay_TextWidth(w.text, w.maximum), w.width) << w.text;
    device.ClearLog();
    EXPECT_FLOAT_EQ(DebugOverlay_DrawText(0, 0, 2.0f, 3.0f, kWhite, "AB", 1), 22.0f)
        << "scaled, one character";
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertexCount, 6);
    EXPECT_FLOAT_EQ(device.draws[0].Float(4, 4), 39.0f);
}

TEST_F(DebugOverlay, StatisticsWaitAHundredFramesAndThirtyFpsFillsHalfTheBar) {
    for (int i = 0; i < 100; ++i) {
        Frame(i % 2 ? 10000 : 50000);
        ASSERT_EQ(DebugOverlay_Stats.minFps, 2147483647) << i;
        ASSERT_EQ(DebugOverlay_Stats.maxFps, -2147483647 - 1) << i;
        ASSERT_EQ(DebugOverlay_Stats.avgFps, 30) << i;
    }
    RunConfig.debugFlags = DEBUG_OVERLAY_FPS;
    Frame(33333);
    EXPECT_EQ(DebugOverlay_Stats.framesCounted, 101u);
    EXPECT_EQ(DebugOverlay_Stats.minFps, 30);
    EXPECT_EQ(DebugOverlay_Stats.maxFps, 30);
    EXPECT_EQ(DebugOverlay_Stats.avgFps, 30);
    Frame(10000);
    EXPECT_EQ(DebugOverlay_Stats.minFps, 30);
    EXPECT_EQ(DebugOverlay_Stats.maxFps, 100);
    EXPECT_EQ(DebugOverlay_Stats.avgFps, 65);

    Frame(33333);
    // The "Total" bar: dark red (engine 0xFF000080 stored as 0xFF800000), from 0 to half of 640.
    std::vector<overlaytest::Quad> bars;
    for (const auto& q : Quads(device))
        if (q.code < 0 && q.z == 0.5f) bars.push_back(q);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].x0, 0.0f);
    EXPECT_NEAR(bars[0].x1, 320.0f, 0.01f);
    EXPECT_FLOAT_EQ(bars[0].y0, 10.0f);
    EXPECT_FLOAT_EQ(bars[0].y1, 20.0f);
    EXPECT_EQ(bars[0].colour, 0xFF800000u);
    // The frame-rate line: "30fps" is 55 pixels wide, the first tab takes "(switches)(batches)" to
    // 64 and the second, already on a multiple of 64, leaves it there.
    const std::vector<std::string> lines = Lines(device, kWhite);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 7), "30FPS (");
    int white = 0, black = 0;
    for (const auto& q : Quads(device)) {
        if (q.code == '(' && q.colour == kWhite && q.x0 < 70) {
            EXPECT_FLOAT_EQ(q.x0, 64.0f);
        }
        if (q.code >= 0) (q.colour == kWhite ? white : black) += 1;
    }
    EXPECT_EQ(black, 4 * white) << "the outline: four copies one pixel off";
    EXPECT_FALSE(DebugOverlay_Bars.begun) << "the frame's record is closed";
}

TEST_F(DebugOverlay, NothingIsDrawnWithTheWordClear) {
    Frame(16000);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(DebugOverlay, TheMenuTurnsTheFrameRateLineOff) {
    RunConfig.debugFlags = DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU | DEBUG_OVERLAY_FPS;
    Frame(16000);
    std::vector<std::string> lines = Lines(device, kWhite);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FPS : ON@10,10"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AUDIO : OFF@10,30"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CLOSE@560,80"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("62FPS", 0) == 0; }),
              1);

    DebugOverlay_HandleRelease(20, 15);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU);
    Frame(16000);
    lines = Lines(device, kWhite);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FPS : OFF@10,10"), lines.end());
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("62FPS"), std::string::npos) << "the frame-rate line is hidden";

    DebugOverlay_HandleRelease(20, 35);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU | DEBUG_OVERLAY_AUDIO);
    DebugOverlay_HandleRelease(300, 300);  // elsewhere: nothing
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU | DEBUG_OVERLAY_AUDIO);
    DebugOverlay_HandleRelease(600, 90);  // CLOSE
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_AUDIO);
}

TEST_F(DebugOverlay, TheFrameEndTakesALeftButtonReleaseOfTheStep) {
    RunConfig.debugFlags = DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU | DEBUG_OVERLAY_FPS;
    IO_WindowMouseMove(20, 15);
    IO_WindowMouseDown(1, 20, 15);
    IO_Update();
    Frame(16000);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU | DEBUG_OVERLAY_FPS)
        << "a press";
    IO_WindowMouseUp(1, 20, 15);
    IO_Update();
    Frame(16000);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU);
    IO_Update();
    Frame(16000);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU) << "one release, one toggle";
}

// The pixel centre of a cell of the 10 x 10 grid over the 640 x 480 back buffer.
void Tap(const DebugTapCell& cell, int dc = 0, int dr = 0) {
    DebugOverlay_HandleRelease((static_cast<float>(cell.column + dc) + 0.5f) * 64.0f,
                               (static_cast<float>(cell.row + dr) + 0.5f) * 48.0f);
}

TEST_F(DebugOverlay, TapSequencesOpenThePanelAndItsMenu) {
    // Within the tolerance each tap counts; a stray tap restarts the count; a tap off the grid is
    // ignored.
    for (int i = 0; i < 4; ++i)
        Tap(DebugOverlay_PanelSequence[i], 0,
            i % 2
                ? (DebugOverlay_PanelSequence[i].row >= 5 ? -1 : 1) * DebugOverlay_PanelSequence[i].tolerance
                : 0);
    EXPECT_EQ(DebugOverlay_TapStep(), 4);
    DebugOverlay_HandleRelease(-70, 10);  // column -1
    EXPECT_EQ(DebugOverlay_TapStep(), 4);
    const DebugTapCell& next = DebugOverlay_PanelSequence[4];
    DebugOverlay_HandleRelease(((next.column + 5) % 10 + 0.5f) * 64.0f, ((next.row + 5) % 10 + 0.5f) * 48.0f);
    EXPECT_EQ(DebugOverlay_TapStep(), 0);
    EXPECT_EQ(RunConfig.debugFlags, 0);
    for (const DebugTapCell& cell : DebugOverlay_PanelSequence)
        Tap(cell);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL);
    EXPECT_EQ(DebugOverlay_TapStep(), 0);
    for (const DebugTapCell& cell : DebugOverlay_MenuSequence)
        Tap(cell);
    EXPECT_EQ(RunConfig.debugFlags, DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU);
}

TEST_F(DebugOverlay, OverlayStateIsGivenBack) {
    RunConfig.debugFlags = DEBUG_OVERLAY_FPS;
    g_GPUState.SetRenderState(GPU_ZTESTENABLE, 1);
    g_GPUState.SetRenderState(GPU_CULLMODE, 2);
    g_GPUState.SetRenderState(GPU_FOGENABLE, 1);
    g_GPUState.SetRenderState(GPU_LIGHTING, 1);
    Matrix4 view;
    Matrix_Translation(&view, 5, 6, 7);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    Matrix4 projection;
    GR_D3D_GetTransform(TRANSFORM_PROJECTION, &projection);
    Frame(16000);
    ASSERT_FALSE(device.draws.empty());
    const RecordedDraw& d = device.draws.back();
    EXPECT_EQ(d.RenderState(GFX_RS_ZENABLE), 0u);
    EXPECT_EQ(d.RenderState(GFX_RS_CULLMODE), 1u) << "none";
    EXPECT_EQ(d.RenderState(GFX_RS_LIGHTING), 0u);
    EXPECT_EQ(d.RenderState(GFX_RS_FOGENABLE), 0u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 1u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_CULLMODE), 2u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGENABLE), 1u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_LIGHTING), 1u);
    Matrix4 after;
    GR_D3D_GetTransform(TRANSFORM_VIEW, &after);
    EXPECT_EQ(std::vector<float>(after.m, after.m + 16), std::vector<float>(view.m, view.m + 16));
    GR_D3D_GetTransform(TRANSFORM_PROJECTION, &after);
    EXPECT_EQ(std::vector<float>(after.m, after.m + 16), std::vector<float>(projection.m, projection.m + 16));
}

}  // namespace
