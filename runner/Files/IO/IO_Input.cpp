#include "Files/IO/IO_Input.h"

#include <cstring>

#include "Files/Code/Code_UTF8.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Record.h"
#include "Files/VirtualKey/VirtualKey.h"

InputStateTablesRecord InputStateTables;
IOKeyTables IO_KeyTables;
IOStepState IO_Step;
IOWindowState IO_WindowSide = [] {
    IOWindowState w{};
    w.firstLatch = true;
    return w;
}();
int32_t IO_KeyboardStringCount = 0;
uint32_t IO_StepCount = 0;

namespace {

int32_t g_keyMap[IO_KEY_COUNT];
bool g_keyMapReady = false;
// UTF-8 form of keyboard_string after each read: three bytes per unit at most, and the NUL.
char g_stringOut[3076];

constexpr int32_t kPointerLeftDown = static_cast<int32_t>(0x80000003u);

void EnsureKeyMap() {
    if (g_keyMapReady) return;
    for (int i = 0; i < IO_KEY_COUNT; ++i)
        g_keyMap[i] = i;
    g_keyMapReady = true;
}

bool ValidButton(int button, int device) {
    return button >= 1 && button <= IO_MOUSE_BUTTONS && device >= 0 && device < IO_MOUSE_DEVICES;
}
int ButtonIndex(int button, int device) {
    return device * IO_MOUSE_BUTTONS + button - 1;
}

// The mapped code of a key the window reports, or -1 when it is dropped.
int MapKey(int key) {
    EnsureKeyMap();
    if (key < 0 || key >= IO_KEY_COUNT) return -1;
    int k = g_keyMap[key];
    return (k >= 0 && k < IO_KEY_COUNT) ? k : -1;
}

void WritePointerRecord0(int x, int y, int32_t state) {
    PointerRecord& r = InputStateTables.live[0];
    r.x = x;
    r.y = y;
    r.word5 = 0;
    r.state = state;
}

}  // namespace

void InputStateTables_CopyForTick() {
    memcpy(InputStateTables.tick, InputStateTables.live, sizeof InputStateTables.live);
}

// ---------------------------------------------------------------------------------------------
// Window side

void IO_WindowKeyDown(int key, int /*modifiers*/, bool repeat) {
    int k = MapKey(key);
    if (k < 0) return;
    IOWindowState& w = IO_WindowSide;
    w.previousKey = w.key;
    w.lastKey = k;
    w.key = k;
    if (!w.keyDown[k] && !repeat) w.keyPressed[k] = 1;
    w.keyDown[k] = 1;
}

void IO_WindowKeyUp(int key, int /*modifiers*/) {
    int k = MapKey(key);
    if (k < 0) return;
    IOWindowState& w = IO_WindowSide;
    if (k == w.key) {
        int prev = w.previousKey;
        bool prevDown = prev >= 0 && prev < IO_KEY_COUNT && w.keyDown[prev];
        if (prevDown)
            w.key = (prev == k) ? 0 : prev;
        else
            w.key = 0;
    }
    w.keyDown[k] = 0;
    w.keyReleased[k] = 1;
}

void IO_WindowChar(uint16_t unit) {
    IOWindowState& w = IO_WindowSide;
    uint16_t* s = w.keyboardString;
    int32_t& count = IO_KeyboardStringCount;
    w.lastChar = unit;
    if (count >= IO_STRING_MAX - 1) {
        // Restart: keep the unit at 1023 (a character only after a script set 1024 units).
        uint16_t kept = s[IO_STRING_MAX - 1];
        memset(s, 0, sizeof w.keyboardString);
        s[0] = kept;
        count = kept ? 1 : 0;
    }
    if (unit == 8 && count > 0) {
        --count;
        s[count] = 0;
        return;
    }
    if (unit < 32) {
        s[count] = 0;
        return;
    }
    s[count] = unit;
    ++count;
    s[count] = 0;
}

void IO_WindowMouseDown(int button, int x, int y) {
    if (button < 1 || button > IO_MOUSE_BUTTONS) return;
    IOWindowState& w = IO_WindowSide;
    w.button = button;
    w.lastButton = button;
    if (!w.buttonDown[button - 1]) w.buttonPressed[button - 1] = 1;
    w.buttonDown[button - 1] = 1;
    if (button == 1) WritePointerRecord0(x, y, kPointerLeftDown);
}

void IO_WindowMouseUp(int button, int x, int y) {
    if (button < 1 || button > IO_MOUSE_BUTTONS) return;
    IOWindowState& w = IO_WindowSide;
    w.button = 0;
    w.buttonDown[button - 1] = 0;
    w.buttonPressed[button - 1] = 0;
    w.buttonReleased[button - 1] = 1;
    if (button == 1) WritePointerRecord0(x, y, 0);
}

void IO_WindowMouseMove(int x, int y) {
    IO_WindowSide.mouseX = x;
    IO_WindowSide.mouseY = y;
}

int IO_WindowWheelUp() {
    IO_WindowSide.wheelUp = 1;
    return 0;
}

int IO_WindowWheelDown() {
    IO_WindowSide.wheelDown = 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Step side

void IO_Init() {
    memset(InputStateTables.tick, 0, sizeof InputStateTables.tick);
    IO_Clear();
    for (int i = 0; i < IO_KEY_COUNT; ++i)
        g_keyMap[i] = i;
    g_keyMapReady = true;
    IO_OpenRecording();
    VirtualKey_Create();
}

void IO_End() {
    Gamepad_Free();
    IO_CloseRecording();
    VirtualKey_Free();
}

void IO_ClearKeyboard() {
    IO_Step.key = IO_Step.lastKey = 0;
    IO_Step.lastChar = 0;
    IO_WindowSide.key = IO_WindowSide.lastKey = 0;
    IO_WindowSide.lastChar = 0;
    memset(&IO_KeyTables, 0, sizeof IO_KeyTables);
    memset(IO_WindowSide.keyDown, 0, sizeof IO_WindowSide.keyDown);
    memset(IO_WindowSide.keyPressed, 0, sizeof IO_WindowSide.keyPressed);
    memset(IO_WindowSide.keyReleased, 0, sizeof IO_WindowSide.keyReleased);
}

void IO_Clear() {
    IO_KeyboardStringCount = 0;
    IO_Step.keyboardString[0] = 0;
    IO_WindowSide.keyboardString[0] = 0;
    IO_ClearKeyboard();
    IO_Step.mouseButton[0] = IO_Step.mouseLastButton[0] = 0;
    IO_WindowSide.button = IO_WindowSide.lastButton = 0;
    IO_Step.wheelUp[0] = IO_Step.wheelDown[0] = 0;
    IO_WindowSide.wheelUp = IO_WindowSide.wheelDown = 0;
    for (int b = 0; b < IO_MOUSE_BUTTONS; ++b) {
        IO_Step.buttonDown[b] = IO_Step.buttonPressed[b] = IO_Step.buttonReleased[b] = 0;
        IO_WindowSide.buttonDown[b] = IO_WindowSide.buttonPressed[b] = IO_WindowSide.buttonReleased[b] = 0;
    }
}

void IO_LatchWindowState() {
    IOWindowState& w = IO_WindowSide;
    IOStepState& s = IO_Step;
    if (w.firstLatch) {
        // What scripts set before the first step survives into the window side.
        memcpy(w.keyboardString, s.keyboardString, sizeof w.keyboardString);
        w.lastKey = s.lastKey;
        w.lastChar = s.lastChar;
        memcpy(w.keyDown, IO_KeyTables.down, sizeof w.keyDown);
        memcpy(w.keyReleased, IO_KeyTables.released, sizeof w.keyReleased);
        memcpy(w.keyPressed, IO_KeyTables.pressed, sizeof w.keyPressed);
        w.key = s.key;
        w.button = s.mouseButton[0];
        w.lastButton = s.mouseLastButton[0];
        for (int b = 0; b < IO_MOUSE_BUTTONS; ++b) {
            w.buttonDown[b] = s.buttonDown[b];
            w.buttonPressed[b] = s.buttonPressed[b];
            w.buttonReleased[b] = s.buttonReleased[b];
        }
        w.wheelUp = s.wheelUp[0];
        w.wheelDown = s.wheelDown[0];
        w.firstLatch = false;
    }

    if (PlatformBackend* platform = Platform_Get()) {
        int x, y;
        if (platform->GetCursorScreenPos(&x, &y)) {
            s.screenX = x;
            s.screenY = y;
        }
    }

    s.mouseX[0] = s.latchedX = InputStateTables.live[0].x = w.mouseX;
    s.mouseY[0] = s.latchedY = InputStateTables.live[0].y = w.mouseY;
    s.lastChar = w.lastChar;
    memcpy(s.keyboardString, w.keyboardString, sizeof s.keyboardString);
    s.key = w.key;
    memcpy(IO_KeyTables.down, w.keyDown, sizeof IO_KeyTables.down);
    s.lastKey = w.lastKey;
    InputStateTables.live[0].word5 = 0;

    for (int k = 0; k < IO_KEY_COUNT; ++k) {
        if (w.keyPressed[k]) IO_KeyTables.pressed[k] = 1;
        if (w.keyReleased[k]) IO_KeyTables.released[k] = 1;
    }

    s.mouseButton[0] = w.button;
    s.mouseLastButton[0] = w.lastButton;
    for (int b = 0; b < IO_MOUSE_BUTTONS; ++b) {
        s.buttonDown[b] = w.buttonDown[b];
        if (w.buttonPressed[b]) s.buttonPressed[b] = 1;
        if (w.buttonReleased[b]) s.buttonReleased[b] = 1;
    }
    s.wheelUp[0] = w.wheelUp;
    s.wheelDown[0] = w.wheelDown;

    memset(w.keyPressed, 0, sizeof w.keyPressed);
    memset(w.keyReleased, 0, sizeof w.keyReleased);
    memset(w.buttonPressed, 0, sizeof w.buttonPressed);
    memset(w.buttonReleased, 0, sizeof w.buttonReleased);
    w.wheelUp = w.wheelDown = 0;
}

void IO_Update() {
    ++IO_StepCount;
    memset(IO_KeyTables.pressed, 0, sizeof IO_KeyTables.pressed);
    memset(IO_KeyTables.released, 0, sizeof IO_KeyTables.released);
    memset(IO_Step.buttonPressed, 0, sizeof IO_Step.buttonPressed);
    memset(IO_Step.buttonReleased, 0, sizeof IO_Step.buttonReleased);
    memset(IO_Step.wheelUp, 0, sizeof IO_Step.wheelUp);
    memset(IO_Step.wheelDown, 0, sizeof IO_Step.wheelDown);

    if (IO_IsPlayingBack()) {
        IO_PlaybackRead();
        return;
    }
    IO_LatchWindowState();
    Gamepad_Poll();
    VirtualKey_Evaluate();
    if (IO_IsRecording()) IO_RecordWrite();
}

// ---------------------------------------------------------------------------------------------
// Readers and writers

int IO_KeyCheck(int key) {
    return (key >= 0 && key < IO_KEY_COUNT) ? IO_KeyTables.down[key] : 0;
}
int IO_KeyCheckPressed(int key) {
    return (key >= 0 && key < IO_KEY_COUNT) ? IO_KeyTables.pressed[key] : 0;
}
int IO_KeyCheckReleased(int key) {
    return (key >= 0 && key < IO_KEY_COUNT) ? IO_KeyTables.released[key] : 0;
}

void IO_KeyClear(int key) {
    if (key < 0 || key >= IO_KEY_COUNT) return;
    IO_KeyTables.down[key] = IO_KeyTables.pressed[key] = IO_KeyTables.released[key] = 0;
    IO_WindowSide.keyDown[key] = IO_WindowSide.keyPressed[key] = IO_WindowSide.keyReleased[key] = 0;
}

int IO_GetKey() {
    return IO_Step.key;
}
void IO_SetKey(int key) {
    if (key >= 0 && key < IO_KEY_COUNT) IO_Step.key = key;
}
int IO_GetLastKey() {
    return IO_Step.lastKey;
}
void IO_SetLastKey(int key) {
    IO_Step.lastKey = key;
    IO_WindowSide.lastKey = key;
    IO_WindowSide.key = 0;
}
uint16_t IO_GetLastChar() {
    return IO_Step.lastChar;
}
void IO_SetLastChar(uint8_t byte) {
    // The byte is taken as a signed character and widened.
    uint16_t unit = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
    IO_Step.lastChar = unit;
    IO_WindowSide.lastChar = unit;
}

const char* IO_GetKeyboardString() {
    char* cursor = g_stringOut;
    for (int i = 0; i < IO_STRING_UNITS && IO_Step.keyboardString[i] != 0; ++i)
        UTF8_Encode(&cursor, IO_Step.keyboardString[i]);
    *cursor = '\0';
    return g_stringOut;
}

void IO_SetKeyboardString(const char* utf8) {
    int n = 0;
    if (utf8) {
        const char* cursor = utf8;
        while (n < IO_STRING_MAX && *cursor)
            IO_Step.keyboardString[n++] = UTF8_Decode(&cursor);
    }
    IO_Step.keyboardString[n] = 0;
    IO_KeyboardStringCount = n;
    memcpy(IO_WindowSide.keyboardString, IO_Step.keyboardString, sizeof IO_Step.keyboardString);
}

int IO_GetMouseButton(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.mouseButton[device] : 0;
}
int IO_GetMouseLastButton(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.mouseLastButton[device] : 0;
}
void IO_SetMouseButton(int button, int device) {
    if (ValidButton(button, device)) IO_Step.mouseButton[device] = button;
}
void IO_SetMouseLastButton(int button, int device) {
    if (ValidButton(button, device)) IO_Step.mouseLastButton[device] = button;
}
int IO_MouseButtonDown(int button, int device) {
    return ValidButton(button, device) ? IO_Step.buttonDown[ButtonIndex(button, device)] : 0;
}
int IO_MouseButtonPressed(int button, int device) {
    return ValidButton(button, device) ? IO_Step.buttonPressed[ButtonIndex(button, device)] : 0;
}
int IO_MouseButtonReleased(int button, int device) {
    return ValidButton(button, device) ? IO_Step.buttonReleased[ButtonIndex(button, device)] : 0;
}
int IO_MouseWheelUp(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.wheelUp[device] : 0;
}
int IO_MouseWheelDown(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.wheelDown[device] : 0;
}

void IO_MouseClear(int button, int device) {
    if (!ValidButton(button, device)) return;
    int i = ButtonIndex(button, device);
    IO_Step.buttonDown[i] = IO_Step.buttonPressed[i] = IO_Step.buttonReleased[i] = 0;
    if (device == 0) {
        IO_WindowSide.buttonDown[button - 1] = 0;
        IO_WindowSide.buttonPressed[button - 1] = 0;
        IO_WindowSide.buttonReleased[button - 1] = 0;
    }
}

int IO_GetRawMouseX(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.mouseX[device] : 0;
}
int IO_GetRawMouseY(int device) {
    return (device >= 0 && device < IO_MOUSE_DEVICES) ? IO_Step.mouseY[device] : 0;
}

int IO_GetKeyMap(int key) {
    EnsureKeyMap();
    return (key >= 0 && key < IO_KEY_COUNT) ? g_keyMap[key] : key;
}
void IO_SetKeyMap(int key, int mapped) {
    EnsureKeyMap();
    if (key >= 0 && key < IO_KEY_COUNT) g_keyMap[key] = mapped;
}

void IO_ResetState() {
    IO_CloseRecording();
    memset(&InputStateTables, 0, sizeof InputStateTables);
    memset(&IO_KeyTables, 0, sizeof IO_KeyTables);
    memset(&IO_Step, 0, sizeof IO_Step);
    memset(&IO_WindowSide, 0, sizeof IO_WindowSide);
    IO_WindowSide.firstLatch = true;
    IO_KeyboardStringCount = 0;
    IO_StepCount = 0;
    g_keyMapReady = false;
}
