// The keyboard, mouse and joystick built-ins that read or drive input straight from the system,
// and the two blocking waits. Keys a script presses or releases go into the runtime's own message
// queue, never to the system. Joysticks: none are attached on this platform yet, so every
// joystick built-in gives its "no joystick" answer.
#pragma once

// Adds the built-ins to the function table; the joystick ones only for game data of major
// version 1 or less.
void Function_Input_Register();

// The sleep between polls of keyboard_wait and mouse_wait (50 ms). Tests shorten it.
void Function_Input_SetWaitSleep(int milliseconds);
// The usual sleep again.
void Function_Input_ResetState();
