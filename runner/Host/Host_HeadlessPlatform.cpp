#include "Host/Host_HeadlessPlatform.h"

#include "Files/IO/IO_Window.h"

bool HeadlessPlatform::CreateWindow(const WindowCreateParams& p) {
    if (failCreate || hasWindow) return false;
    hasWindow = true;
    visible = false;
    clientX = p.x;
    clientY = p.y;
    clientWidth = p.clientWidth;
    clientHeight = p.clientHeight;
    borderless = p.borderless;
    resizable = p.resizable;
    fullscreen = p.fullscreen;
    return true;
}

void HeadlessPlatform::DestroyWindow() {
    hasWindow = false;
    visible = false;
}

void HeadlessPlatform::ShowWindow() {
    if (hasWindow) visible = true;
}

bool HeadlessPlatform::GetClientSize(int* width, int* height) const {
    if (!hasWindow) return false;
    *width = clientWidth;
    *height = clientHeight;
    return true;
}

void HeadlessPlatform::SetClientSize(int width, int height) {
    if (!hasWindow || width <= 0 || height <= 0) return;
    clientWidth = width;
    clientHeight = height;
}

bool HeadlessPlatform::GetClientOrigin(int* x, int* y) const {
    if (!hasWindow) return false;
    *x = clientX;
    *y = clientY;
    return true;
}

void HeadlessPlatform::SetClientOrigin(int x, int y) {
    clientX = x;
    clientY = y;
}

void HeadlessPlatform::SetWindowStyle(bool isBorderless, bool isResizable) {
    borderless = isBorderless;
    resizable = isResizable;
}

void HeadlessPlatform::SetSizeLimits(int minW, int minH, int maxW, int maxH) {
    minWidth = minW;
    minHeight = minH;
    maxWidth = maxW;
    maxHeight = maxH;
}

void HeadlessPlatform::GetScreenSize(int* width, int* height) const {
    *width = desktop.width;
    *height = desktop.height;
}

bool HeadlessPlatform::GetDesktopMode(DisplayModeInfo* mode) const {
    *mode = desktop;
    return true;
}

bool HeadlessPlatform::GetCursorScreenPos(int* x, int* y) const {
    *x = cursorX;
    *y = cursorY;
    return true;
}

void HeadlessPlatform::SetCursorScreenPos(int x, int y) {
    cursorX = x;
    cursorY = y;
}

bool HeadlessPlatform::SetClipboardText(const char* utf8) {
    clipboard = utf8 ? utf8 : "";
    ++clipboardWrites;
    return true;
}

void HeadlessPlatform::PollEvents() {
    ++polls;
    if (onPoll) onPoll(*this);
    while (!pending.empty()) {
        Window_PostMessage(pending.front());
        pending.pop_front();
    }
}
