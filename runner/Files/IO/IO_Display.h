// The display and the window's state as the game sees them: the monitor's mode, the fullscreen
// switch, caption, size, position, limits, colour, cursor and the letterbox. Nothing here touches
// the graphics device: size and fullscreen changes record what is wanted and start the
// display-reset countdown that the frame routine carries out.
//
// This platform never switches the monitor to another mode: fullscreen is the desktop's own
// mode with the game image scaled, and a mode change is answered as failed unless the mode asked
// for is the one in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/IO/IO_PlatformBackend.h"

struct DisplayStateRecord {
    bool fullscreen = false;
    int windowedWidth = 0, windowedHeight = 0;        // remembered on entering fullscreen; 0 none
    int32_t resetCountdown = 0;                       // 10: reset ten frames later; 1: on the next frame
    bool windowPlaced = false;                        // the user or a script sized or placed the window
    int32_t surfaceLeft = 0, surfaceRight = 0;        // drawn application-surface edges
    int32_t requestedWidth = 0, requestedHeight = 0;  // applied by the next reset when positive
    int32_t clientWidth = 0, clientHeight = 0;        // as the display layer keeps it
    std::string caption;
    uint32_t colour = 0xFFFFFFFF;  // 0x00BBGGRR with the top byte forced to 0xFF
    int32_t cursor = 0;            // the script-visible cursor value
    int multisample = 0;           // 0, 2, 4, 8 or 16
    int swapEffect = 1;            // 1 discard, 3 copy
    bool vsync = false;
    bool manualClear[2] = {false, false};  // adapter workarounds
    bool vanillaGraphics = false;          // "-vanillaGFX": no adapter workarounds
};
extern DisplayStateRecord DisplayState;

constexpr int SWAP_EFFECT_DISCARD = 1;
constexpr int SWAP_EFFECT_COPY = 3;

// ---- Display ----
int Display_GetWidth();
int Display_GetHeight();
int Display_GetFrequency();
int Display_GetColourDepth();
bool Display_TestMode(int width, int height, int frequency, int bits);
bool Display_SetMode(int width, int height, int frequency, int bits);
bool Display_SetSize(int width, int height);
bool Display_SetFrequency(int frequency);
bool Display_SetColourDepth(int bits);
int Display_GetMouseX();
int Display_GetMouseY();
void Display_SetMouse(int x, int y);
void Display_MessageBox(const char* text);
void Display_SetAntialias(int level);
void Display_SetVsync(bool on);
// The index of the mode to use for a fullscreen size; -1 for an empty list.
int Display_ChooseFullscreenMode(const std::vector<DisplayModeInfo>& modes, int width, int height);
// Turns on the manual-clear workaround for an Intel adapter (unless vanillaGraphics is set).
void Display_CheckAdapterWorkarounds(const char* adapterDescription);
void Display_Prepare();

// ---- Window ----
void Window_SetFullscreen(bool on);
bool Window_GetFullscreen();
void Window_SetCaption(const char* text);
const char* Window_GetCaption();
void Window_SetPosition(int x, int y);
int Window_GetX();
int Window_GetY();
int Window_GetClientWidth();
int Window_GetClientHeight();
void Window_SetSize(int width, int height);
void Window_SetRectangle(int x, int y, int width, int height);
void Window_SetMinWidth(int v);
void Window_SetMaxWidth(int v);
void Window_SetMinHeight(int v);
void Window_SetMaxHeight(int v);
int Window_GetGameWidth();
int Window_GetGameHeight();
void Window_SetMouse(int x, int y);
uint32_t Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
void Window_SetCursor(int type);
int Window_GetCursor();
bool Window_HasFocus();
bool window_get_visible();
// For each monitor, 8 doubles: the part of (x1, y1)-(x2, y2) inside its work area, then the work
// area. Answers the monitor count.
int Window_GetVisibleRects(int x1, int y1, int x2, int y2, std::vector<double>* out);

// ---- Letterbox ----
// The rectangle of a W x H client area the game image fills; with keepAspect the image of
// surfaceWidth x surfaceHeight keeps its shape, centred with bars.
void Display_ComputeLetterbox(int clientWidth, int clientHeight, bool keepAspect, int surfaceWidth,
                              int surfaceHeight, int* left, int* top, int* right, int* bottom);
// The letterbox of the client area: bars only while frame drawing sends the image through the
// application surface with its aspect kept (GR_Frame_Letterbox).
void Display_GetLetterbox(int* left, int* top, int* right, int* bottom);

void Display_ResetState();
