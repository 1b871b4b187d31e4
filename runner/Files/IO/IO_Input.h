// Keyboard and mouse input, kept twice: the window side, written by the message procedure as
// messages arrive, and the step state that scripts read, which changes once per step when the
// window side is latched into it (or through script writes).
#pragma once

#include <cstdint>

constexpr int IO_KEY_COUNT = 256;
constexpr int IO_MOUSE_DEVICES = 10;
constexpr int IO_MOUSE_BUTTONS = 3;
constexpr int IO_STRING_UNITS = 1025;  // 1024 characters and a terminator
constexpr int IO_STRING_MAX = 1024;
constexpr int POINTER_RECORD_COUNT = 128;

struct PointerRecord {
    int32_t state;  // 0x80000003 while the left button is down
    int32_t x, y;
    int32_t word4, word5;
};
static_assert(sizeof(PointerRecord) == 20, "pointer records are 20 bytes");

// The live pointer table the window writes, and the copy the main loop takes before every tick.
struct InputStateTablesRecord {
    PointerRecord live[POINTER_RECORD_COUNT];
    PointerRecord tick[POINTER_RECORD_COUNT];
};
extern InputStateTablesRecord InputStateTables;
// The main loop's copy before every tick.
void InputStateTables_CopyForTick();

// The step's key tables, indexed by (mapped) virtual-key code, 1 = true.
struct IOKeyTables {
    uint8_t down[IO_KEY_COUNT];
    uint8_t pressed[IO_KEY_COUNT];
    uint8_t released[IO_KEY_COUNT];
};
extern IOKeyTables IO_KeyTables;

// The rest of the step state. Mouse button b (1..3) of device d is at d * 3 + b - 1.
struct IOStepState {
    int32_t key;
    int32_t lastKey;
    uint16_t lastChar;
    uint16_t keyboardString[IO_STRING_UNITS];
    int32_t mouseButton[IO_MOUSE_DEVICES];
    int32_t mouseLastButton[IO_MOUSE_DEVICES];
    uint8_t buttonDown[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
    uint8_t buttonPressed[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
    uint8_t buttonReleased[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
    uint8_t wheelUp[IO_MOUSE_DEVICES];
    uint8_t wheelDown[IO_MOUSE_DEVICES];
    int32_t screenX, screenY;                                    // pointer position on the screen
    int32_t mouseX[IO_MOUSE_DEVICES], mouseY[IO_MOUSE_DEVICES];  // window-space, per device
    int32_t latchedX, latchedY;  // device 0 as latched (recorded; shown by the debug overlay)
};
extern IOStepState IO_Step;

// The window side, written only by the message procedure and read only by the latch.
struct IOWindowState {
    uint8_t keyDown[IO_KEY_COUNT];
    uint8_t keyPressed[IO_KEY_COUNT];
    uint8_t keyReleased[IO_KEY_COUNT];
    int32_t key;
    int32_t previousKey;
    int32_t lastKey;
    uint16_t lastChar;
    uint16_t keyboardString[IO_STRING_UNITS];
    int32_t mouseX, mouseY;
    int32_t button, lastButton;
    uint8_t buttonDown[IO_MOUSE_BUTTONS];
    uint8_t buttonPressed[IO_MOUSE_BUTTONS];
    uint8_t buttonReleased[IO_MOUSE_BUTTONS];
    uint8_t wheelUp, wheelDown;
    bool firstLatch;
};
extern IOWindowState IO_WindowSide;
// Units in keyboard_string, shared by both copies.
extern int32_t IO_KeyboardStringCount;
// Steps counted by IO_Update.
extern uint32_t IO_StepCount;

// The input tables also start and end the virtual keys (VirtualKey.h) and the gamepads
// (Gamepad.h), and read both once per step after the window's state.

// ---- Window side ----
void IO_WindowKeyDown(int key, int modifiers, bool repeat);
void IO_WindowKeyUp(int key, int modifiers);
void IO_WindowChar(uint16_t unit);
void IO_WindowMouseDown(int button, int x, int y);
void IO_WindowMouseUp(int button, int x, int y);
void IO_WindowMouseMove(int x, int y);
// Both answer that the message was handled.
int IO_WindowWheelUp();
int IO_WindowWheelDown();

// ---- Step side ----
void IO_Init();
void IO_Update();
void IO_End();
void IO_Clear();
void IO_ClearKeyboard();
void IO_LatchWindowState();
// The start sequence's names for the same operations.
inline void Input_Update() {
    IO_Update();
}
inline void Input_Clear() {
    IO_Clear();
}

int IO_KeyCheck(int key);
int IO_KeyCheckPressed(int key);
int IO_KeyCheckReleased(int key);
void IO_KeyClear(int key);
int IO_GetKey();
void IO_SetKey(int key);
int IO_GetLastKey();
void IO_SetLastKey(int key);
uint16_t IO_GetLastChar();
void IO_SetLastChar(uint8_t byte);
// UTF-8 text owned by the input layer, valid until the next call.
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* utf8);
inline int IO_GetKeyboardKey() {
    return IO_GetKey();
}
inline void IO_SetKeyboardKey(int key) {
    IO_SetKey(key);
}

int IO_GetMouseButton(int device);
int IO_GetMouseLastButton(int device);
void IO_SetMouseButton(int button, int device);
void IO_SetMouseLastButton(int button, int device);
int IO_MouseButtonDown(int button, int device);
int IO_MouseButtonPressed(int button, int device);
int IO_MouseButtonReleased(int button, int device);
int IO_MouseWheelUp(int device);
int IO_MouseWheelDown(int device);
void IO_MouseClear(int button, int device);
// The device's window-space position as latched; 0 for a device outside 0..9.
int IO_GetRawMouseX(int device);
int IO_GetRawMouseY(int device);

int IO_GetKeyMap(int key);
void IO_SetKeyMap(int key, int mapped);

// Everything back to the state before IO_Init (tests, a chained game's restart).
void IO_ResetState();
