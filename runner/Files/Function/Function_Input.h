// The keyboard, mouse and joystick built-ins that read or drive input straight from the system,
// the key tests, key map and clearing members over the step's input tables, and the two blocking
// waits. The key tests know two special codes: 0 (vk_nokey, true while no key counts) and 1
// (vk_anykey, true while one does); keys outside 0..255 are never held. Keys a script presses or releases go into the runtime's own message
// queue, never to the system. Joysticks: none are attached on this platform yet, so every
// joystick built-in gives its "no joystick" answer.
#pragma once

// Adds the built-ins to the function table; the joystick ones only for game data of major
// version 1 or less.
void Function_Input_Register();

// The sleep between polls of keyboard_wait and mouse_wait (50 ms). Tests shorten it.
void Function_Input_SetWaitSleep(int milliseconds);
// The usual sleep again, and the double-click switch off.
void Function_Input_ResetState();
// The switch device_mouse_dbclick_enable stores (nothing else reads it).
bool Function_Input_DoubleClickEnabled();
