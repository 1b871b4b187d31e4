// The gamepad_* built-ins over the gamepad slots (Files/Gamepad).
#pragma once

void GamepadFunctions_Register();
