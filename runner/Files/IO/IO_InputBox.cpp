#include "Files/IO/IO_InputBox.h"

#include <cstring>

#include "Files/Base/Thread.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"

namespace {

constexpr int kFrameMs = 15;
constexpr float kBoxWidth = 400, kBoxHeight = 100;

// The typed text as UTF-8 (the window side of keyboard_string).
std::string Typed() {
    memcpy(IO_Step.keyboardString, IO_WindowSide.keyboardString, sizeof IO_Step.keyboardString);
    return IO_GetKeyboardString();
}

// A text drawn as it reads: "#" is not a line break here.
void DrawPlain(float x, float y, const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '#') shown += '\\';
        shown += c;
    }
    GR_Text_Draw(x, y, shown.data(), -1, -1);
}

size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

void DrawBox(const char* title, const char* prompt, const std::string& text, bool hidden) {
    Start_Frame();
    const int w = Window_GetClientWidth(), h = Window_GetClientHeight();
    GR_SetViewport(0, 0, w, h);
    GR_SetProjectionOrtho(0, 0, static_cast<float>(w), static_cast<float>(h), 0);
    GR_World_SetIdentity();
    GR_Draw_SetAlpha(1);
    const float x = static_cast<float>(w) / 2 - kBoxWidth / 2, y = static_cast<float>(h) / 2 - kBoxHeight / 2;
    GR_Draw_SetColour(0x202020);
    GR_Draw_Rectangle(0, 0, static_cast<float>(w), static_cast<float>(h), false);
    GR_Draw_SetColour(0xE0E0E0);
    GR_Draw_Rectangle(x, y, x + kBoxWidth, y + kBoxHeight, false);
    GR_Draw_SetColour(0xFFFFFF);
    GR_Draw_Rectangle(x + 8, y + 48, x + kBoxWidth - 8, y + 70, false);
    GR_Draw_SetColour(0x000000);
    GR_Draw_Rectangle(x, y, x + kBoxWidth, y + kBoxHeight, true);
    GR_Draw_Rectangle(x + 8, y + 48, x + kBoxWidth - 8, y + 70, true);
    DrawPlain(x + 8, y + 6, title ? title : "");
    DrawPlain(x + 8, y + 26, prompt ? prompt : "");
    DrawPlain(x + 12, y + 51, (hidden ? std::string(CharacterCount(text), '*') : text) + "_");
    DrawPlain(x + 8, y + 78, "Enter: OK    Escape: Cancel");
    End_Frame(true);
}

}  // namespace

bool InputBox_Available() {
    PlatformBackend* platform = Platform_Get();
    return g_GfxDevice && platform && platform->HasWindow();
}

bool InputBox_Run(const char* title, const char* prompt, const char* initial, bool hidden, std::string* text) {
    if (!InputBox_Available()) return false;
    // What the game was drawing with, to put back afterwards.
    const bool inScene = g_D3D.sceneDepth != 0;
    if (inScene) End_Frame(false);
    const TransformState transforms = g_Transforms;
    const uint32_t colour = GR_Draw_GetColour();
    const float alpha = GR_Draw_GetAlpha();
    const int32_t font = GR_Text_GetFont(), halign = GR_Text_GetHAlign(), valign = GR_Text_GetVAlign();
    GR_Text_SetFont(-1);
    GR_Text_SetHAlign(0);
    GR_Text_SetVAlign(0);

    IO_Clear();
    IO_SetKeyboardString(initial);
    bool confirmed = false;
    for (;;) {
        Window_PumpMessages();
        if (Window_QuitReceived() || !Platform_Get() || !Platform_Get()->HasWindow()) break;
        if (IO_WindowSide.keyPressed[VK_RETURN]) {
            confirmed = true;
            break;
        }
        if (IO_WindowSide.keyPressed[VK_ESCAPE]) break;
        memset(IO_WindowSide.keyPressed, 0, sizeof IO_WindowSide.keyPressed);
        DrawBox(title, prompt, Typed(), hidden);
        Thread_Sleep(kFrameMs);
    }
    if (confirmed) *text = Typed();
    IO_Clear();

    GR_Text_SetFont(font);
    GR_Text_SetHAlign(halign);
    GR_Text_SetVAlign(valign);
    GR_Draw_SetColour(static_cast<int32_t>(colour));
    GR_Draw_SetAlpha(alpha);
    if (inScene) Start_Frame();
    // The stored projection already carries the half-pixel shift: sent again without adding it.
    g_Transforms.halfPixelShift = false;
    GR_D3D_SetTransform(TRANSFORM_VIEW, transforms.matrices[TRANSFORM_VIEW]);
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, transforms.matrices[TRANSFORM_PROJECTION]);
    GR_D3D_SetTransform(TRANSFORM_WORLD, transforms.matrices[TRANSFORM_WORLD]);
    GR_SetViewport(transforms.viewport[0], transforms.viewport[1], transforms.viewport[2], transforms.viewport[3]);
    g_Transforms = transforms;
    return confirmed;
}
