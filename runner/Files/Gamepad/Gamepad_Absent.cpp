// Until gamepads are built: no gamepad and no joystick is connected.
#include "Files/Gamepad/Gamepad.h"

void Gamepad_Start() {}
void Gamepad_Poll() {}
void Gamepad_Reset() {}
void Gamepad_Free() {}
bool Gamepad_JoystickPresent(int32_t) {
    return false;
}
bool Gamepad_JoystickRead(int32_t, int32_t*, int32_t*, uint32_t*) {
    return false;
}
