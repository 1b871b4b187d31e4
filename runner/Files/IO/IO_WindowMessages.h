// The window-message records that the platform backends post and the window procedure handles.
// Numbers and packing follow the Windows message set the runtime was written against, so the
// procedure reads the same fields: key messages carry the virtual-key code in wParam and the
// repeat bit (30), extended bit (24) and scan code (16-23) in lParam; mouse messages pack the
// client position as x in the low and y in the high 16 bits of lParam.
#pragma once

#include <cstdint>

struct WindowMessage {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    // Key messages: the side-specific code of the key behind a generic one (0xA0/0xA1 for Shift,
    // 0xA2/0xA3 Ctrl, 0xA4/0xA5 Alt), else the key itself. Feeds the key-state tables that stand
    // in for the system's; the procedure never reads it.
    int32_t sidedKey;
};

// Message numbers.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr uint32_t WM_NCMBUTTONUP = 0x00A8;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_DEVICECHANGE = 0x0219;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// wParam values.
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;
constexpr uint64_t WA_INACTIVE = 0;
constexpr uint64_t WA_ACTIVE = 1;
constexpr uint64_t SC_KEYMENU = 0xF100;
constexpr int64_t HTCLIENT = 1;
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes the runtime names.
enum : int32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_F4 = 0x73,
    VK_F10 = 0x79,
    VK_NUMLOCK = 0x90,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
};

// Bits of a key message's lParam.
constexpr int64_t KEY_LPARAM_EXTENDED = 1 << 24;
constexpr int64_t KEY_LPARAM_REPEAT = 1 << 30;
constexpr int64_t KEY_LPARAM_SCAN_MASK = 0x00FF0000;

// Builders used by the backends and by tests.
inline WindowMessage WindowMessage_Make(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
    return WindowMessage{message, wParam, lParam, 0};
}
// A key message: `key` the code the system reports (generic for Shift, Ctrl, Alt), `sidedKey`
// the side-specific one, `scan` the scan code.
inline WindowMessage WindowMessage_Key(uint32_t message, int32_t key, int32_t sidedKey, int scan,
                                       bool extended, bool repeat) {
    int64_t lParam = 1 | (static_cast<int64_t>(scan & 0xFF) << 16);
    if (extended) lParam |= KEY_LPARAM_EXTENDED;
    if (repeat) lParam |= KEY_LPARAM_REPEAT;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) lParam |= int64_t{3} << 30;
    return WindowMessage{message, static_cast<uint64_t>(key), lParam, sidedKey ? sidedKey : key};
}
inline int64_t WindowMessage_PackPoint(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}
inline WindowMessage WindowMessage_Mouse(uint32_t message, int x, int y, uint64_t wParam = 0) {
    return WindowMessage{message, wParam, WindowMessage_PackPoint(x, y), 0};
}
// A wheel message: the delta (multiples of 120, positive away from the user) in the high word.
inline WindowMessage WindowMessage_Wheel(int delta, int x, int y) {
    return WindowMessage{WM_MOUSEWHEEL, (static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16),
                         WindowMessage_PackPoint(x, y), 0};
}
