#include "Files/Function/Function_Input.h"

#include "Files/Base/Thread.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Table.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"

namespace {

constexpr int kDefaultWaitSleepMs = 50;
int g_waitSleepMs = kDefaultWaitSleepMs;

// Built-ins registered with a fixed count may still be reached with fewer arguments through the
// call entry; they then answer their neutral value.
#define NEED_ARGS(n) \
    if (argc < (n)) return

void Real(ScriptValue* result, double v) {
    ScriptValue_MakeReal(result, v);
}

// The scan code the system assigns to a key a script presses (Shift sides must be told apart).
int ScanFor(int vk) {
    switch (vk) {
        case VK_LSHIFT:
            return 0x2A;
        case VK_RSHIFT:
            return 0x36;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return 0x1D;
        case VK_LMENU:
        case VK_RMENU:
            return 0x38;
        default:
            return 0;
    }
}

// Posts the messages a key event injected into the system would produce: the key message, and
// for typing keys the character (letters follow Shift).
void PostKey(int key, bool down) {
    if (key < 0 || key > 255) return;
    int generic = key, sided = key;
    switch (key) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            generic = VK_SHIFT;
            break;
        case VK_LCONTROL:
        case VK_RCONTROL:
            generic = VK_CONTROL;
            break;
        case VK_LMENU:
        case VK_RMENU:
            generic = VK_MENU;
            break;
        case VK_SHIFT:
            sided = VK_LSHIFT;
            break;
        case VK_CONTROL:
            sided = VK_LCONTROL;
            break;
        case VK_MENU:
            sided = VK_LMENU;
            break;
        default:
            break;
    }
    bool extended = sided == VK_RCONTROL || sided == VK_RMENU;
    bool alt = (Window_GetAsyncKeyState(VK_MENU) & 0x8000) || generic == VK_MENU;
    bool ctrl = (Window_GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    bool sys = alt && !ctrl;
    uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    bool repeat = down && (Window_GetAsyncKeyState(sided) & 0x8000);
    Window_PostMessage(WindowMessage_Key(message, generic, sided, ScanFor(sided), extended, repeat));
    if (!down || sys || ctrl) return;
    uint16_t unit = 0;
    if (key >= 'A' && key <= 'Z')
        unit = static_cast<uint16_t>((Window_GetAsyncKeyState(VK_SHIFT) & 0x8000) ? key : key - 'A' + 'a');
    else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_TAB ||
             key == VK_RETURN || key == VK_ESCAPE)
        unit = static_cast<uint16_t>(key);
    if (unit) Window_PostMessage(WindowMessage_Make(WM_CHAR, unit, 1));
}

BUILTIN(F_KeyboardGetNumlock) {
    int16_t state = Window_GetKeyState(VK_NUMLOCK);
    Real(result, state > 0 ? 1.0 : 0.0);
}

BUILTIN(F_KeyboardSetNumlock) {
    NEED_ARGS(1);
    bool want = QZGB(args, 0);
    PlatformBackend* platform = Platform_Get();
    if (!platform || platform->IsNumLockOn() == want) return;
    PostKey(VK_NUMLOCK, true);
    PostKey(VK_NUMLOCK, false);
    platform->ToggleNumLock();
}

BUILTIN(F_KeyboardKeyPress) {
    NEED_ARGS(1);
    PostKey(QZGI32(args, 0), true);
}

BUILTIN(F_KeyboardKeyRelease) {
    NEED_ARGS(1);
    PostKey(QZGI32(args, 0), false);
}

BUILTIN(F_KeyboardCheckDirect) {
    NEED_ARGS(1);
    Real(result, (Window_GetAsyncKeyState(QZGI32(args, 0)) & 0x8000) ? 1.0 : 0.0);
}

// Device 0, button b: 0 none held, 1..3 that button, -1 any.
double MouseCheck(ScriptValue* args, int (*flag)(int button, int device)) {
    int b = QZGI32(args, 0);
    bool any = flag(1, 0) || flag(2, 0) || flag(3, 0);
    if (b == 0) return any ? 0.0 : 1.0;
    if (b == -1) return any ? 1.0 : 0.0;
    if (b >= 1 && b <= 3) return flag(b, 0) ? 1.0 : 0.0;
    return 0.0;
}

BUILTIN(F_MouseCheckButton) {
    NEED_ARGS(1);
    Real(result, MouseCheck(args, IO_MouseButtonDown));
}

BUILTIN(F_MouseCheckButtonPressed) {
    NEED_ARGS(1);
    Real(result, MouseCheck(args, IO_MouseButtonPressed));
}

BUILTIN(F_MouseCheckButtonReleased) {
    NEED_ARGS(1);
    Real(result, MouseCheck(args, IO_MouseButtonReleased));
}

// Both waits also end when the window is closed meanwhile, so a closed game never hangs here.
BUILTIN(F_KeyboardWait) {
    IO_SetLastKey(0);
    for (;;) {
        Window_PumpMessages();
        if (IO_WindowSide.lastKey != 0 || Window_QuitReceived()) return;
        Thread_Sleep(g_waitSleepMs);
    }
}

BUILTIN(F_MouseWait) {
    IO_Step.mouseLastButton[0] = 0;
    IO_WindowSide.lastButton = 0;
    for (;;) {
        Window_PumpMessages();
        if (IO_WindowSide.lastButton != 0 || Window_QuitReceived()) return;
        Thread_Sleep(g_waitSleepMs);
    }
}

// ---- Key tests with the special codes: 0 no key, 1 any key ----

// The answer of a key test on one table: vk_nokey when no byte is 1, vk_anykey when one is, keys
// 2..255 their byte; anything else 0.
int KeyTest(const uint8_t* table, int key) {
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < IO_KEY_COUNT && !any; ++k)
            any = table[k] == 1;
        return (key == 1) == any ? 1 : 0;
    }
    if (key < 2 || key >= IO_KEY_COUNT) return 0;
    return table[key] == 1 ? 1 : 0;
}

BUILTIN(F_KeyboardCheck) {
    NEED_ARGS(1);
    Real(result, KeyTest(IO_KeyTables.down, QZGI32(args, 0)));
}

BUILTIN(F_KeyboardCheckPressed) {
    NEED_ARGS(1);
    Real(result, KeyTest(IO_KeyTables.pressed, QZGI32(args, 0)));
}

BUILTIN(F_KeyboardCheckReleased) {
    NEED_ARGS(1);
    Real(result, KeyTest(IO_KeyTables.released, QZGI32(args, 0)));
}

BUILTIN(F_KeyboardSetMap) {
    NEED_ARGS(2);
    IO_SetKeyMap(QZGI32(args, 0), QZGI32(args, 1));
}

BUILTIN(F_KeyboardGetMap) {
    NEED_ARGS(1);
    Real(result, IO_GetKeyMap(QZGI32(args, 0)));
}

BUILTIN(F_KeyboardUnsetMap) {
    for (int k = 0; k < IO_KEY_COUNT; ++k)
        IO_SetKeyMap(k, k);
}

BUILTIN(F_MouseWheelUp) {
    Real(result, IO_MouseWheelUp(0) ? 1.0 : 0.0);
}

BUILTIN(F_MouseWheelDown) {
    Real(result, IO_MouseWheelDown(0) ? 1.0 : 0.0);
}

// The clearing members apply the key and button messages already queued first, so that they are
// cleared rather than applied after the clear.
BUILTIN(F_KeyboardClear) {
    NEED_ARGS(1);
    Window_PumpMessages();
    IO_KeyClear(QZGI32(args, 0));
}

BUILTIN(F_MouseClear) {
    NEED_ARGS(1);
    Window_PumpMessages();
    const int button = QZGI32(args, 0);
    if (button == -1) {
        for (int b = 1; b <= IO_MOUSE_BUTTONS; ++b)
            IO_MouseClear(b, 0);
    } else if (button >= 1 && button <= IO_MOUSE_BUTTONS) {
        IO_MouseClear(button, 0);
    }
}

BUILTIN(F_IoClear) {
    Window_PumpMessages();
    IO_Clear();
}

BUILTIN(F_IoHandle) {
    Window_PumpMessages();
}

bool g_doubleClick = false;

BUILTIN(F_DeviceMouseDbclickEnable) {
    NEED_ARGS(1);
    g_doubleClick = QZGB(args, 0);
}

// Browser capture and the GPIO pins do not exist here.
BUILTIN(F_Nothing) {}

// ---- Joysticks: the system's first two (Gamepad.h) ----

// Joystick 2 is the second; every other number the first.
bool ReadJoystick(int argc, ScriptValue* args, GamepadJoystick* j) {
    const int32_t index = (argc >= 1 && QZGI32(args, 0) == 2) ? 1 : 0;
    return Gamepad_JoystickReadAll(index, j);
}

BUILTIN(F_JoystickExists) {
    GamepadJoystick j;
    Real(result, ReadJoystick(argc, args, &j) ? 1.0 : 0.0);
}

BUILTIN(F_JoystickName) {
    GamepadJoystick j;
    ScriptValue_MakeString(result, ReadJoystick(argc, args, &j) ? j.name.c_str() : "");
}

BUILTIN(F_JoystickAxes) {
    GamepadJoystick j;
    Real(result, ReadJoystick(argc, args, &j) ? j.axes : 0);
}

BUILTIN(F_JoystickButtons) {
    GamepadJoystick j;
    Real(result, ReadJoystick(argc, args, &j) ? j.buttons : 0);
}

BUILTIN(F_JoystickHasPov) {
    GamepadJoystick j;
    Real(result, ReadJoystick(argc, args, &j) && j.hasPov ? 1.0 : 0.0);
}

BUILTIN(F_JoystickCheckButton) {
    GamepadJoystick j;
    const int32_t n = argc >= 2 ? QZGI32(args, 1) : 0;
    const bool down = n >= 1 && n <= 32 && ReadJoystick(argc, args, &j) && (j.buttonBits >> (n - 1)) & 1;
    Real(result, down ? 1.0 : 0.0);
}

// Axis k (x, y, z, r, u, v) of 0..65535 as -1..1.
template <int k>
BUILTIN(F_JoystickPos) {
    GamepadJoystick j;
    Real(result, ReadJoystick(argc, args, &j) ? j.position[k] / 32767.0 - 1.0 : 0.0);
}

BUILTIN(F_JoystickPov) {
    GamepadJoystick j;
    if (!ReadJoystick(argc, args, &j) || j.pov < 0 || j.pov / 100 > 360) {
        Real(result, -1.0);
        return;
    }
    Real(result, j.pov / 100);
}

// The numeric-keypad code of the stick's direction: 97..105 laid out as on the keypad.
BUILTIN(F_JoystickDirection) {
    GamepadJoystick j;
    if (!ReadJoystick(argc, args, &j)) {
        Real(result, 101.0);
        return;
    }
    const int32_t x = j.position[0], y = j.position[1];
    const int32_t row = y <= 19999 ? 6 : (y < 44001 ? 3 : 0);
    const int32_t column = x < 20000 ? 97 : (x < 44001 ? 98 : 99);
    Real(result, column + row);
}

const BuiltinRow kRows[] = {
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0, 1},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1, 1},
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1, 1},
    {"mouse_check_button", F_MouseCheckButton, 1, 1},
    {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1, 1},
    {"mouse_check_button_released", F_MouseCheckButtonReleased, 1, 1},
    {"joystick_exists", F_JoystickExists, 1, 1, BuiltinData::Version1},
    {"joystick_direction", F_JoystickDirection, 1, 1, BuiltinData::Version1},
    {"joystick_name", F_JoystickName, 1, 1, BuiltinData::Version1},
    {"joystick_axes", F_JoystickAxes, 1, 1, BuiltinData::Version1},
    {"joystick_buttons", F_JoystickButtons, 1, 1, BuiltinData::Version1},
    {"joystick_has_pov", F_JoystickHasPov, 1, 1, BuiltinData::Version1},
    {"joystick_check_button", F_JoystickCheckButton, 2, 1, BuiltinData::Version1},
    {"joystick_xpos", F_JoystickPos<0>, 1, 1, BuiltinData::Version1},
    {"joystick_ypos", F_JoystickPos<1>, 1, 1, BuiltinData::Version1},
    {"joystick_zpos", F_JoystickPos<2>, 1, 1, BuiltinData::Version1},
    {"joystick_rpos", F_JoystickPos<3>, 1, 1, BuiltinData::Version1},
    {"joystick_upos", F_JoystickPos<4>, 1, 1, BuiltinData::Version1},
    {"joystick_vpos", F_JoystickPos<5>, 1, 1, BuiltinData::Version1},
    {"joystick_pov", F_JoystickPov, 1, 1, BuiltinData::Version1},
    {"keyboard_wait", F_KeyboardWait, 0, 1},
    {"mouse_wait", F_MouseWait, 0, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2, 0},
    {"keyboard_get_map", F_KeyboardGetMap, 1, 0},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0, 0},
    {"keyboard_check", F_KeyboardCheck, 1, 0},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1, 0},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1, 0},
    {"mouse_wheel_up", F_MouseWheelUp, 0, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0, 0},
    {"keyboard_clear", F_KeyboardClear, 1, 0},
    {"mouse_clear", F_MouseClear, 1, 0},
    {"io_clear", F_IoClear, 0, 0},
    {"io_handle", F_IoHandle, 0, 0},
    {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 1, 0},
    {"browser_input_capture", F_Nothing, 1, 0},
    {"gpio_set", F_Nothing, 2, 0},
    {"gpio_clear", F_Nothing, 1, 0},
    {"gpio_get", F_Nothing, 1, 0},
    {"gpio_set_mode", F_Nothing, 2, 0},
    {"F_GPIO_Set_Function", F_Nothing, 2, 0},
};

}  // namespace

void Function_Input_SetWaitSleep(int milliseconds) {
    g_waitSleepMs = milliseconds;
}

void Function_Input_ResetState() {
    g_waitSleepMs = kDefaultWaitSleepMs;
    g_doubleClick = false;
}

bool Function_Input_DoubleClickEnabled() {
    return g_doubleClick;
}

uint8_t keyboard_check_direct_direct(int32_t key) {
    // The same test as keyboard_check; code 1 stops at the first held key.
    return static_cast<uint8_t>(KeyTest(IO_KeyTables.down, key));
}

void Function_Input_Register() {
    Builtin_AddRows(kRows);
}
