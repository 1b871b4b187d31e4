#include "Files/Debug/Debug_Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Files/Debug/Debug.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_Run.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"

const DebugTapCell DebugOverlay_PanelSequence[7] = {
    {0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1}, {0, 0, 1}, {5, 5, 1}, {9, 9, 1},
};
const DebugTapCell DebugOverlay_MenuSequence[8] = {
    {0, 9, 1}, {9, 9, 1}, {9, 0, 1}, {0, 0, 1}, {5, 5, 1}, {0, 9, 1}, {5, 5, 1}, {9, 0, 1},
};

namespace {

// The states the overlay switches and gives back: z test, culling, fog, lighting.
constexpr int32_t kSavedStates[4] = {GPU_ZTESTENABLE, GPU_CULLMODE, GPU_FOGENABLE, GPU_LIGHTING};

struct OverlayState {
    float barScale = 66666.664f;
    float barDepth = 0.0f;
    CTexture* font = nullptr;
    int32_t lineHeight = 15;
    int32_t tapStep = 0;
    bool initialised = false;
    // Saved by BeginState.
    uint32_t savedStates[4] = {};
    Matrix4 savedView = MATRIX4_IDENTITY, savedProjection = MATRIX4_IDENTITY, savedWorld = MATRIX4_IDENTITY;
};
OverlayState O;

struct TexturedVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct PlainVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(TexturedVertex) == 24 && sizeof(PlainVertex) == 16, "the fixed layouts");

// Engine colour (0xAABBGGRR) to the vertex's 0xAARRGGBB.
uint32_t VertexColour(uint32_t colour) {
    return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

const uint8_t* Glyph(uint8_t c) {
    if (c < BUILTIN_GLYPH_FIRST || c > BUILTIN_GLYPH_LAST) return nullptr;
    return BuiltinImages_OverlayGlyphs() + 4 * (c - BUILTIN_GLYPH_FIRST);
}

float BackBufferWidth() {
    return static_cast<float>(g_D3D.backBufferWidth);
}
float BackBufferHeight() {
    return static_cast<float>(g_D3D.backBufferHeight);
}

void Vformat(char* out, size_t size, const char* format, va_list args) {
    vsnprintf(out, size, format, args);
}

// A tap of a sequence; true when it completed the sequence.
bool Feed(const DebugTapCell* cells, int32_t length, float x, float y) {
    const float w = BackBufferWidth(), h = BackBufferHeight();
    if (w <= 0.0f || h <= 0.0f) return false;
    const int32_t column = static_cast<int32_t>(x / w * 10.0f);
    const int32_t row = static_cast<int32_t>(y / h * 10.0f);
    if (column < 0 || column > 9 || row < 0 || row > 9) return false;
    const DebugTapCell& cell = cells[std::min(O.tapStep, length - 1)];
    if (std::abs(column - cell.column) <= cell.tolerance && std::abs(row - cell.row) <= cell.tolerance) {
        if (++O.tapStep >= length) {
            O.tapStep = 0;
            return true;
        }
        return false;
    }
    O.tapStep = 0;
    return false;
}

// The drawing area the mouse is scaled to: view 0's port when the room shows it, else the room.
void DrawingArea(float* w, float* h) {
    *w = BackBufferWidth();
    *h = BackBufferHeight();
    const CLiveRoom* room = CurrentRoom;
    if (!room) return;
    if (room->enableViews && room->views[0].enabled) {
        *w = static_cast<float>(room->views[0].wport);
        *h = static_cast<float>(room->views[0].hport);
    } else {
        *w = static_cast<float>(room->width);
        *h = static_cast<float>(room->height);
    }
}

// The font texture is made on first use: a frame end that draws nothing makes none.
void EnsureFont() {
    if (!O.font) O.font = BuiltinImages_CreateTexture(BUILTIN_IMAGE_OVERLAY_FONT);
}

void HandleMouse() {
    if (!IO_MouseButtonReleased(1, 0)) return;
    float x = static_cast<float>(IO_GetRawMouseX(0)), y = static_cast<float>(IO_GetRawMouseY(0));
    float areaW = 0.0f, areaH = 0.0f;
    DrawingArea(&areaW, &areaH);
    const int clientW = Window_GetClientWidth(), clientH = Window_GetClientHeight();
    if (clientW > 0 && clientH > 0 && areaW > 0.0f && areaH > 0.0f) {
        x = x * areaW / static_cast<float>(clientW);
        y = y * areaH / static_cast<float>(clientH);
    }
    DebugOverlay_HandleRelease(x, y);
}

void DrawBars() {
    const FrameTimingRecord& r = DebugOverlay_Bars;
    const float w = BackBufferWidth();
    if (r.count > 0) {
        auto* v =
            static_cast<PlainVertex*>(GR_Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, 16, 6 * r.count));
        for (int32_t i = 0; i < r.count; ++i) {
            const TimingBar& bar = r.bars[i];
            const uint64_t end = bar.end >= bar.start ? bar.end : bar.start;
            const float x0 =
                static_cast<float>(static_cast<double>(bar.start - r.frameStart) / O.barScale * w);
            const float x1 = static_cast<float>(static_cast<double>(end - r.frameStart) / O.barScale * w);
            const uint32_t c = VertexColour(bar.colour);
            PlainVertex* q = v + 6 * i;
            q[0] = {x0, 10, 0.5f, c};
            q[1] = {x1, 10, 0.5f, c};
            q[2] = {x0, 20, 0.5f, c};
            q[3] = {x1, 10, 0.5f, c};
            q[4] = {x1, 20, 0.5f, c};
            q[5] = {x0, 20, 0.5f, c};
        }
    }
    const int32_t quarter = g_D3D.backBufferWidth / 4;
    auto* t = static_cast<PlainVertex*>(GR_Batch_AllocVertices(PRIM_LINELIST, nullptr, 16, 10));
    for (int32_t i = 0; i < 5; ++i) {
        const float x = static_cast<float>(quarter * i);
        t[2 * i] = {x, 8, 0.4f, 0xFFFFFFFFu};
        t[2 * i + 1] = {x, 20, 0.4f, 0xFFFFFFFFu};
    }
}

void DrawPanel() {
    const float w = BackBufferWidth();
    DebugOverlay_DrawRect(0, 0, w, 100, 0xC0000000u);
    DebugOverlay_DrawTextCentred(40, w, 0xFFFFFFFFu, "Quexo Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999,
                                 "r32908", ' ');
    if (GameData_Header.present) {
        const char* name =
            GameData_Header.displayName ? GameData_Header.displayName : GameData_Header.projectName;
        DebugOverlay_DrawTextCentred(54, w, 0xFFFFFFFFu, "Game : %s v%d.%d", name ? name : "",
                                     GameData_Header.major, GameData_Header.minor);
    }
    DebugOverlay_DrawTextF(w - 80, 80, 0xFFFFFFFFu, "CLOSE");
    if (RunConfig.debugFlags & DEBUG_OVERLAY_MENU) {
        DebugOverlay_DrawTextF(10, 10, 0xFFFFFFFFu, "%s",
                               (RunConfig.debugFlags & DEBUG_OVERLAY_FPS) ? "FPS : ON" : "FPS : OFF");
        DebugOverlay_DrawTextF(10, 30, 0xFFFFFFFFu, "%s",
                               (RunConfig.debugFlags & DEBUG_OVERLAY_AUDIO) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

}  // namespace

void DebugOverlay_Init() {
    O.barScale = 66666.664f;
    O.barDepth = 0.0f;
    O.lineHeight = Glyph('@')[3] + 2;
    O.initialised = true;
    EnsureFont();
}

CTexture* DebugOverlay_FontTexture() {
    return O.font;
}

int32_t DebugOverlay_LineHeight() {
    return O.lineHeight;
}

int32_t DebugOverlay_TapStep() {
    return O.tapStep;
}

void DebugOverlay_HandleRelease(float x, float y) {
    int32_t& flags = RunConfig.debugFlags;
    const float w = BackBufferWidth();
    if (flags & DEBUG_OVERLAY_PANEL) {
        if (x > w - 80 && x < w - 16 && y >= 81 && y <= 95) {
            flags &= ~(DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_MENU);
            return;
        }
        if (flags & DEBUG_OVERLAY_MENU) {
            if (x >= 11 && x <= 73 && y >= 11 && y <= 25)
                flags ^= DEBUG_OVERLAY_FPS;
            else if (x > 10 && x < 74 && y > 30 && y < 46)
                flags ^= DEBUG_OVERLAY_AUDIO;
            return;
        }
        if (Feed(DebugOverlay_MenuSequence, 8, x, y)) flags |= DEBUG_OVERLAY_MENU;
        return;
    }
    if (Feed(DebugOverlay_PanelSequence, 7, x, y)) flags |= DEBUG_OVERLAY_PANEL;
}

void DebugOverlay_EndFrame() {
    if (!O.initialised) {
        O.lineHeight = Glyph('@')[3] + 2;
        O.initialised = true;
    }
    if (!DebugOverlay_Bars.begun) DebugOverlay_BeginFrame();
    DebugOverlay_EndBar();

    const TimingBar& total = DebugOverlay_Bars.bars[0];
    int64_t duration = static_cast<int64_t>(total.end - total.start) + g_D3D.presentTime;
    if (duration < 1) duration = 1;
    const float rate = 1000000.0f / static_cast<float>(duration);
    const int32_t whole = static_cast<int32_t>(std::min(rate, 2147483520.0f));
    FrameStatistics& s = DebugOverlay_Stats;
    if (s.framesCounted >= 100) {
        s.minFps = std::min(s.minFps, whole);
        s.maxFps = std::max(s.maxFps, whole);
        s.avgFps = (s.avgFps + whole) / 2;
    }
    ++s.framesCounted;

    HandleMouse();
    s.fps = rate;
    const int32_t flags = RunConfig.debugFlags;
    if (flags & (DEBUG_OVERLAY_PANEL | DEBUG_OVERLAY_FPS | DEBUG_OVERLAY_AUDIO | DEBUG_OVERLAY_AUDIO_SYNC)) {
        DebugOverlay_BeginState();
        if (flags & DEBUG_OVERLAY_FPS) {
            if (!DebuggerPaused) DrawBars();
            DebugOverlay_DrawTextOutlined(0, 0, 0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)", whole,
                                          static_cast<int32_t>(s.textureSwitches),
                                          static_cast<int32_t>(s.batchesDrawn));
        }
        if (flags & DEBUG_OVERLAY_PANEL) DrawPanel();
        if (flags & DEBUG_OVERLAY_AUDIO) Audio_DrawVoiceOverlay();
        if (flags & DEBUG_OVERLAY_AUDIO_SYNC) AudioSync_DrawDebug();
        DebugOverlay_EndState();
    }
    DebugOverlay_DiscardFrame();
}

void Debug_OverlayEndFrame() {
    DebugOverlay_EndFrame();
}

float DebugOverlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text,
                            int32_t maximum) {
    if (!text) return 0.0f;
    EnsureFont();
    x = std::trunc(x);
    y = std::trunc(y);
    const float startX = x;
    size_t length = strlen(text);
    if (maximum >= 0 && length > static_cast<size_t>(maximum)) length = static_cast<size_t>(maximum);
    if (length == 0) return 0.0f;
    auto* v = static_cast<TexturedVertex*>(
        GR_Batch_AllocVertices(PRIM_TRIANGLELIST, O.font, 24, static_cast<int32_t>(6 * length)));
    const uint32_t c = VertexColour(colour);
    int32_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (ch == '\t') {
            x = std::floor((x + 63.0f) / 64.0f) * 64.0f;
            continue;
        }
        const uint8_t* g = Glyph(ch);
        if (!g) continue;
        const float gw = static_cast<float>(g[2]) * scaleX, gh = static_cast<float>(g[3]) * scaleY;
        if (ch > 32) {
            const float u0 = g[0] / 256.0f, u1 = (g[0] + g[2]) / 256.0f;
            const float v0 = g[1] / 128.0f, v1 = (g[1] + g[3]) / 128.0f;
            TexturedVertex* q = v + 6 * used++;
            q[0] = {x, y, 0.7f, c, u0, v0};
            q[1] = {x + gw, y, 0.7f, c, u1, v0};
            q[2] = {x, y + gh, 0.7f, c, u0, v1};
            q[3] = {x + gw, y, 0.7f, c, u1, v0};
            q[4] = {x + gw, y + gh, 0.7f, c, u1, v1};
            q[5] = {x, y + gh, 0.7f, c, u0, v1};
        }
        x += gw;
    }
    const int32_t left = static_cast<int32_t>(6 * length) - 6 * used;
    if (left > 0) GR_Batch_GiveBack(left);
    return x - startX;
}

float DebugOverlay_DrawTextF(float x, float y, uint32_t colour, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    Vformat(text, sizeof text, format, args);
    va_end(args);
    return DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, 2147483647);
}

float DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format,
                                    ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    Vformat(text, sizeof text, format, args);
    va_end(args);
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets)
        DebugOverlay_DrawText(x + o[0], y + o[1], 1.0f, 1.0f, outline, text, 2147483647);
    return DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, 2147483647) + 2.0f;
}

void DebugOverlay_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    Vformat(text, sizeof text, format, args);
    va_end(args);
    const float x = (width + 1.0f - DebugOverlay_TextWidth(text, 2147483647)) / 2.0f;
    DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, 2147483647);
}

float DebugOverlay_TextWidth(const char* text, int32_t maximum) {
    if (!text) return 0.0f;
    float width = 0.0f;
    for (int32_t i = 0; text[i] && (maximum < 0 || i < maximum); ++i)
        if (const uint8_t* g = Glyph(static_cast<uint8_t>(text[i]))) width += g[2];
    return width;
}

void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour) {
    auto* v = static_cast<PlainVertex*>(GR_Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
    const uint32_t c = VertexColour(colour);
    v[0] = {x, y + height, 0.0f, c};
    v[1] = {x, y, 0.0f, c};
    v[2] = {x + width, y + height, 0.0f, c};
    v[3] = {x + width, y, 0.0f, c};
}

void DebugOverlay_BeginState() {
    EnsureFont();
    GraphicsFlush();
    for (int32_t i = 0; i < 4; ++i)
        O.savedStates[i] = g_GPUState.GetRenderState(kSavedStates[i]);
    GR_D3D_GetTransform(TRANSFORM_VIEW, &O.savedView);
    GR_D3D_GetTransform(TRANSFORM_PROJECTION, &O.savedProjection);
    GR_D3D_GetTransform(TRANSFORM_WORLD, &O.savedWorld);
    const float w = BackBufferWidth(), h = BackBufferHeight();
    Matrix4 view, projection;
    Matrix_Translation(&view, -w / 2.0f, -h / 2.0f, 16000.0f);
    Matrix_Ortho(&projection, w, -h, 1.0f, 32000.0f);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, projection);
    GR_D3D_SetTransform(TRANSFORM_WORLD, MATRIX4_IDENTITY);
    g_GPUState.SetRenderState(GPU_CULLMODE, 0);
    g_GPUState.SetRenderState(GPU_ZTESTENABLE, 0);
    g_GPUState.SetRenderState(GPU_LIGHTING, 0);
    g_GPUState.SetRenderState(GPU_FOGENABLE, 0);
    g_GPUState.SetRenderState(GPU_BLENDENABLE, 1);
}

void DebugOverlay_EndState() {
    GraphicsFlush();
    // The saved projection already holds the half-pixel shift: give it back as it was.
    const bool shift = g_Transforms.halfPixelShift;
    g_Transforms.halfPixelShift = false;
    GR_D3D_SetTransform(TRANSFORM_VIEW, O.savedView);
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, O.savedProjection);
    GR_D3D_SetTransform(TRANSFORM_WORLD, O.savedWorld);
    g_Transforms.halfPixelShift = shift;
    for (int32_t i = 0; i < 4; ++i)
        g_GPUState.SetRenderState(kSavedStates[i], O.savedStates[i]);
    g_GPUState.SetRenderState(GPU_BLENDENABLE, 1);
}

void DebugOverlay_Reset() {
    if (O.font) CTexture_Free(O.font);
    O = OverlayState{};
}

void Audio_SetDebug(double enable) {
    RunConfig.debugFlags = enable > 0 ? DEBUG_OVERLAY_AUDIO : 0;
}
