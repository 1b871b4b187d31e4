// Gamepads and the legacy joysticks 0 and 1, as the window, the input tables and the step phases
// call them.
#pragma once

#include <cstdint>

// The window exists: gamepads may be detected from now on.
void Gamepad_Start();
// Once per step, with the input tables: every gamepad's state is read.
void Gamepad_Poll();
// The game restarts: every gamepad's state is forgotten.
void Gamepad_Reset();
// Input end: the gamepads are released.
void Gamepad_Free();

// The legacy joystick `index` (0 or 1): whether one is connected, and a read of its axes
// (0..65535, centre 32767) and button bits; false when nothing could be read.
bool Gamepad_JoystickPresent(int32_t index);
bool Gamepad_JoystickRead(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons);
