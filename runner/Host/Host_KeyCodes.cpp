#include "Host/Host_KeyCodes.h"

#include <SDL.h>

namespace {

struct Entry {
    SDL_Scancode scancode;
    int vk;
    int scan;
    bool extended;
    int sidedVk;
};

// Keys by position. Letters and digits appear too: their scan code comes from here, their code
// from the layout.
constexpr Entry kTable[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false, 0},
    {SDL_SCANCODE_B, 'B', 0x30, false, 0},
    {SDL_SCANCODE_C, 'C', 0x2E, false, 0},
    {SDL_SCANCODE_D, 'D', 0x20, false, 0},
    {SDL_SCANCODE_E, 'E', 0x12, false, 0},
    {SDL_SCANCODE_F, 'F', 0x21, false, 0},
    {SDL_SCANCODE_G, 'G', 0x22, false, 0},
    {SDL_SCANCODE_H, 'H', 0x23, false, 0},
    {SDL_SCANCODE_I, 'I', 0x17, false, 0},
    {SDL_SCANCODE_J, 'J', 0x24, false, 0},
    {SDL_SCANCODE_K, 'K', 0x25, false, 0},
    {SDL_SCANCODE_L, 'L', 0x26, false, 0},
    {SDL_SCANCODE_M, 'M', 0x32, false, 0},
    {SDL_SCANCODE_N, 'N', 0x31, false, 0},
    {SDL_SCANCODE_O, 'O', 0x18, false, 0},
    {SDL_SCANCODE_P, 'P', 0x19, false, 0},
    {SDL_SCANCODE_Q, 'Q', 0x10, false, 0},
    {SDL_SCANCODE_R, 'R', 0x13, false, 0},
    {SDL_SCANCODE_S, 'S', 0x1F, false, 0},
    {SDL_SCANCODE_T, 'T', 0x14, false, 0},
    {SDL_SCANCODE_U, 'U', 0x16, false, 0},
    {SDL_SCANCODE_V, 'V', 0x2F, false, 0},
    {SDL_SCANCODE_W, 'W', 0x11, false, 0},
    {SDL_SCANCODE_X, 'X', 0x2D, false, 0},
    {SDL_SCANCODE_Y, 'Y', 0x15, false, 0},
    {SDL_SCANCODE_Z, 'Z', 0x2C, false, 0},
    {SDL_SCANCODE_1, '1', 0x02, false, 0},
    {SDL_SCANCODE_2, '2', 0x03, false, 0},
    {SDL_SCANCODE_3, '3', 0x04, false, 0},
    {SDL_SCANCODE_4, '4', 0x05, false, 0},
    {SDL_SCANCODE_5, '5', 0x06, false, 0},
    {SDL_SCANCODE_6, '6', 0x07, false, 0},
    {SDL_SCANCODE_7, '7', 0x08, false, 0},
    {SDL_SCANCODE_8, '8', 0x09, false, 0},
    {SDL_SCANCODE_9, '9', 0x0A, false, 0},
    {SDL_SCANCODE_0, '0', 0x0B, false, 0},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false, 0},
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false, 0},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false, 0},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false, 0},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false, 0},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false, 0},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false, 0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false, 0},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false, 0},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0x2B, false, 0},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false, 0},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false, 0},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false, 0},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false, 0},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false, 0},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false, 0},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false, 0},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false, 0},
    {SDL_SCANCODE_F2, 0x71, 0x3C, false, 0},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false, 0},
    {SDL_SCANCODE_F4, 0x73, 0x3E, false, 0},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false, 0},
    {SDL_SCANCODE_F6, 0x75, 0x40, false, 0},
    {SDL_SCANCODE_F7, 0x76, 0x41, false, 0},
    {SDL_SCANCODE_F8, 0x77, 0x42, false, 0},
    {SDL_SCANCODE_F9, 0x78, 0x43, false, 0},
    {SDL_SCANCODE_F10, 0x79, 0x44, false, 0},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false, 0},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false, 0},
    {SDL_SCANCODE_F13, 0x7C, 0x64, false, 0},
    {SDL_SCANCODE_F14, 0x7D, 0x65, false, 0},
    {SDL_SCANCODE_F15, 0x7E, 0x66, false, 0},
    {SDL_SCANCODE_F16, 0x7F, 0x67, false, 0},
    {SDL_SCANCODE_F17, 0x80, 0x68, false, 0},
    {SDL_SCANCODE_F18, 0x81, 0x69, false, 0},
    {SDL_SCANCODE_F19, 0x82, 0x6A, false, 0},
    {SDL_SCANCODE_F20, 0x83, 0x6B, false, 0},
    {SDL_SCANCODE_F21, 0x84, 0x6C, false, 0},
    {SDL_SCANCODE_F22, 0x85, 0x6D, false, 0},
    {SDL_SCANCODE_F23, 0x86, 0x6E, false, 0},
    {SDL_SCANCODE_F24, 0x87, 0x76, false, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false, 0},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false, 0},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true, 0},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true, 0},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true, 0},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true, 0},
    {SDL_SCANCODE_END, 0x23, 0x4F, true, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true, 0},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true, 0},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true, 0},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true, 0},
    {SDL_SCANCODE_UP, 0x26, 0x48, true, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false, 0},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false, 0},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false, 0},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true, 0},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true, 0},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true, 0},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false, 0xA2},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true, 0xA3},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false, 0xA0},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false, 0xA1},
    {SDL_SCANCODE_LALT, 0x12, 0x38, false, 0xA4},
    {SDL_SCANCODE_RALT, 0x12, 0x38, true, 0xA5},
    {SDL_SCANCODE_MODE, 0x12, 0x38, true, 0xA5},
};

// Keypad digits and the decimal point: the number codes with NumLock on, the navigation codes
// (not extended) with it off.
struct PadEntry {
    SDL_Scancode scancode;
    int numberVk;
    int navigationVk;
    int scan;
};
constexpr PadEntry kPad[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D, 0x52},      {SDL_SCANCODE_KP_1, 0x61, 0x23, 0x4F},
    {SDL_SCANCODE_KP_2, 0x62, 0x28, 0x50},      {SDL_SCANCODE_KP_3, 0x63, 0x22, 0x51},
    {SDL_SCANCODE_KP_4, 0x64, 0x25, 0x4B},      {SDL_SCANCODE_KP_5, 0x65, 0x0C, 0x4C},
    {SDL_SCANCODE_KP_6, 0x66, 0x27, 0x4D},      {SDL_SCANCODE_KP_7, 0x67, 0x24, 0x47},
    {SDL_SCANCODE_KP_8, 0x68, 0x26, 0x48},      {SDL_SCANCODE_KP_9, 0x69, 0x21, 0x49},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E, 0x53},
};

}  // namespace

HostKey HostKeys_Translate(int scancode, int keycode, bool numLockOn) {
    HostKey key;
    for (const PadEntry& p : kPad) {
        if (p.scancode == scancode) {
            key.vk = key.sidedVk = numLockOn ? p.numberVk : p.navigationVk;
            key.scan = p.scan;
            return key;
        }
    }
    for (const Entry& e : kTable) {
        if (e.scancode == scancode) {
            key.vk = e.vk;
            key.scan = e.scan;
            key.extended = e.extended;
            key.sidedVk = e.sidedVk ? e.sidedVk : e.vk;
            break;
        }
    }
    // Letters and digits follow the layout.
    int code = 0;
    if (keycode >= 'a' && keycode <= 'z') code = keycode - 'a' + 'A';
    if (keycode >= '0' && keycode <= '9') code = keycode;
    if (code && key.sidedVk == key.vk) key.vk = key.sidedVk = code;
    return key;
}
