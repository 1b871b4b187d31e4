// The debug overlay: drawn over every frame, in back-buffer pixels, with its own bitmap font (the
// built-in overlay font image and its glyph table). It shows the frame-rate line with the frame's
// texture switches and batches, the timing bars of the frame's record (IO_FrameTiming.h), a hidden
// info panel with a two-item menu opened by tap sequences, and the audio engine's two debug views.
// Its frame end also closes the frame's timing record and updates the frame-rate statistics.
//
// What shows is the flag word RunConfig.debugFlags: bit 1 the info panel, bit 2 the frame-rate
// line and bars, bit 8 the panel's menu, 0x10 the voice view, 0x20 the sync group view.
#pragma once

#include <cstdint>

struct CTexture;

enum : int32_t {
    DEBUG_OVERLAY_PANEL = 1,
    DEBUG_OVERLAY_FPS = 2,
    DEBUG_OVERLAY_MENU = 8,
    DEBUG_OVERLAY_AUDIO = 0x10,
    DEBUG_OVERLAY_AUDIO_SYNC = 0x20,
};

// One tap of a sequence: a cell of the 10 x 10 grid over the screen and how far off it may be.
struct DebugTapCell {
    int32_t column, row, tolerance;
};
// The sequences' settings: seven cells open the panel, eight open its menu.
extern const DebugTapCell DebugOverlay_PanelSequence[7];
extern const DebugTapCell DebugOverlay_MenuSequence[8];

// Bar scale, font texture (made when missing), line height.
void DebugOverlay_Init();
// Once per frame, after the game has drawn (the frame end).
void DebugOverlay_EndFrame();

// The drawing operations, in back-buffer pixels; colours in the engine's layout (0xAABBGGRR).
void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour);
// Draws up to `maximum` characters; the advance in pixels.
float DebugOverlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text,
                            int32_t maximum);
float DebugOverlay_DrawTextF(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The text in the outline colour one pixel off in the four diagonals, then in its colour; the
// advance + 2.
float DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format,
                                    ...) __attribute__((format(printf, 5, 6)));
void DebugOverlay_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Sum of the glyph widths, unscaled (tabs and codes without a glyph count 0).
float DebugOverlay_TextWidth(const char* text, int32_t maximum);
// The overlay's line step: the at sign's height + 2.
int32_t DebugOverlay_LineHeight();

// Switch the renderer to overlay drawing (pixels from the top-left corner, no depth, culling, fog
// or lighting, blending on) and back.
void DebugOverlay_BeginState();
void DebugOverlay_EndState();

// A release of the left button at (x, y) in drawing-area pixels: the panel's buttons, or the
// next tap of a sequence.
void DebugOverlay_HandleRelease(float x, float y);
// The tap sequences' shared step counter.
int32_t DebugOverlay_TapStep();

// The font texture (null before DebugOverlay_Init).
CTexture* DebugOverlay_FontTexture();

// Frees the font texture and returns the overlay to its start.
void DebugOverlay_Reset();

// The audio engine's debug switches and views. audio_debug: the flag word becomes 0x10 (enable
// above 0) or 0; audio_sync_group_debug: 0 for -1, else 0x20 with the group shown.
void Audio_SetDebug(double enable);
void Audio_SetSyncDebug(int32_t group);
// Drawn by the frame end under bits 0x10 and 0x20.
void Audio_DrawVoiceOverlay();
void AudioSync_DrawDebug();
