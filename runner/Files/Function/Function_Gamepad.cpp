// The gamepad_* built-ins: the slot is argument 0, a slot outside the table answers 0 or does
// nothing, and the pad constants 0x8001.. become each slot kind's own button and axis numbers.
#include "Files/Function/Function_Gamepad.h"

#include <algorithm>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Gamepad/Gamepad.h"

namespace {

// Buttons of the standard slots for 0x8001..0x8010: A B X Y, shoulders, triggers, back, start,
// stick presses, then the pad's up, down, left, right.
constexpr int32_t kStandardButtons[] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
// The other slots: buttons 0-11, the pad is hat 0 read as axes 32 and 33.
constexpr int32_t kOtherButtons[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x1021, 0x3021, 0x3020, 0x1020};
// Axes for 0x8011..0x8014: left x, left y, right x, right y (the standard y axes inverted).
constexpr int32_t kStandardAxes[] = {0, 0x8001, 2, 0x8003};
constexpr int32_t kOtherAxes[] = {0, 1, 2, 5};

int32_t ButtonCode(int32_t slot, int32_t code) {
    if (code < 0x8000) return code;
    if (code < 0x8001 || code > 0x8010) return 0;
    return (Gamepad_IsStandardSlot(slot) ? kStandardButtons : kOtherButtons)[code - 0x8001];
}

int32_t AxisCode(int32_t slot, int32_t code) {
    if (code < 0x8000) return code;
    if (code < 0x8011 || code > 0x8014) return 0;
    return (Gamepad_IsStandardSlot(slot) ? kStandardAxes : kOtherAxes)[code - 0x8011];
}

Gamepad* SlotArgument(int argc, ScriptValue* args) {
    return argc >= 1 ? Gamepad_Slot(QZGI32(args, 0)) : nullptr;
}

BUILTIN(F_GamepadIsSupported) {
    Result_SetReal(result, Gamepad_IsSupported() ? 1 : 0);
}

BUILTIN(F_GamepadGetDeviceCount) {
    Result_SetReal(result, Gamepad_SlotCount());
}

BUILTIN(F_GamepadIsConnected) {
    Gamepad* pad = SlotArgument(argc, args);
    Result_SetReal(result, pad && pad->Connected() ? 1 : 0);
}

BUILTIN(F_GamepadGetDescription) {
    Gamepad* pad = SlotArgument(argc, args);
    Result_SetString(result, pad ? pad->Description().c_str() : "");
}

BUILTIN(F_GamepadGetButtonThreshold) {
    Gamepad* pad = SlotArgument(argc, args);
    Result_SetReal(result, pad ? pad->threshold : 0.0f);
}

BUILTIN(F_GamepadSetButtonThreshold) {
    Gamepad* pad = SlotArgument(argc, args);
    if (!pad || argc < 2) return;
    const double v = QZGR(args, 1);
    if (v >= 0.0 && v <= 1.0)
        pad->threshold = static_cast<float>(v);
    else
        Builtin_ReportError("Button threshold is outside the accepted range");
}

BUILTIN(F_GamepadGetAxisDeadzone) {
    Gamepad* pad = SlotArgument(argc, args);
    Result_SetReal(result, pad ? pad->deadZone : 0.0f);
}

BUILTIN(F_GamepadSetAxisDeadzone) {
    Gamepad* pad = SlotArgument(argc, args);
    if (!pad || argc < 2) return;
    const double v = QZGR(args, 1);
    if (v >= 0.0 && v <= 1.0)
        pad->deadZone = static_cast<float>(v);
    else
        Builtin_ReportError("Axis dead zone is outside the accepted range");
}

// The button and axis readers: 0 for a bad slot or when pads are not supported.
template <typename Read>
void ReadPad(ScriptValue* result, int argc, ScriptValue* args, int needed, Read read) {
    Result_SetReal(result, 0);
    if (!Gamepad_CheckSupported() || argc < needed) return;
    const int32_t slot = QZGI32(args, 0);
    if (Gamepad* pad = Gamepad_Slot(slot)) Result_SetReal(result, read(*pad, slot));
}

BUILTIN(F_GamepadButtonCount) {
    ReadPad(result, argc, args, 1, [](Gamepad& p, int32_t) { return p.ButtonCount(); });
}
BUILTIN(F_GamepadButtonCheck) {
    ReadPad(result, argc, args, 2,
            [&](Gamepad& p, int32_t s) { return p.ButtonDown(ButtonCode(s, QZGI32(args, 1))) ? 1 : 0; });
}
BUILTIN(F_GamepadButtonCheckPressed) {
    ReadPad(result, argc, args, 2,
            [&](Gamepad& p, int32_t s) { return p.ButtonPressed(ButtonCode(s, QZGI32(args, 1))) ? 1 : 0; });
}
BUILTIN(F_GamepadButtonCheckReleased) {
    ReadPad(result, argc, args, 2,
            [&](Gamepad& p, int32_t s) { return p.ButtonReleased(ButtonCode(s, QZGI32(args, 1))) ? 1 : 0; });
}
BUILTIN(F_GamepadButtonValue) {
    ReadPad(result, argc, args, 2,
            [&](Gamepad& p, int32_t s) { return p.ButtonValue(ButtonCode(s, QZGI32(args, 1))); });
}
BUILTIN(F_GamepadAxisCount) {
    ReadPad(result, argc, args, 1, [](Gamepad& p, int32_t) { return p.AxisCount(); });
}
BUILTIN(F_GamepadAxisValue) {
    ReadPad(result, argc, args, 2,
            [&](Gamepad& p, int32_t s) { return p.AxisValue(AxisCode(s, QZGI32(args, 1))); });
}

BUILTIN(F_GamepadSetVibration) {
    Gamepad* pad = SlotArgument(argc, args);
    if (!pad || argc < 3) return;
    pad->vibrationLeft = std::clamp(static_cast<float>(QZGR(args, 1)), 0.0f, 1.0f);
    pad->vibrationRight = std::clamp(static_cast<float>(QZGR(args, 2)), 0.0f, 1.0f);
}

BUILTIN(F_GamepadSetColour) {
    if (argc < 2) return;
    const int32_t slot = QZGI32(args, 0);
    const uint32_t bgr = QZGU32(args, 1);
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    TraceConsole->Output("setting pad color to 0x%x\n", 0x01000000u | rgb);
    if (Gamepad_Slot(slot)) Gamepad_SetLight(slot, rgb);
}

const BuiltinRow kRows[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0, 0},
    {"gamepad_is_connected", F_GamepadIsConnected, 1, 0},
    {"gamepad_get_description", F_GamepadGetDescription, 1, 0},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1, 0},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2, 1},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1, 0},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2, 1},
    {"gamepad_button_count", F_GamepadButtonCount, 1, 0},
    {"gamepad_button_check", F_GamepadButtonCheck, 2, 0},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2, 0},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2, 0},
    {"gamepad_button_value", F_GamepadButtonValue, 2, 0},
    {"gamepad_axis_count", F_GamepadAxisCount, 1, 0},
    {"gamepad_axis_value", F_GamepadAxisValue, 2, 0},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3, 1},
    {"gamepad_set_colour", F_GamepadSetColour, 2, 1},
    {"gamepad_set_color", F_GamepadSetColour, 2, 1},
};

}  // namespace

void GamepadFunctions_Register() {
    Builtin_AddRows(kRows);
}
