// The graphics built-ins (the "Graphic.." step of the registration pass), in the order of their
// families: display, window and screen capture (Function_Display.cpp); the draw state, colour
// arithmetic and clears; shapes and user primitives; texture values and samplers
// (Function_Texture.cpp); text; sprite and background drawing (Function_Sprite.cpp,
// Function_Background.cpp); corner ids and legacy tiles (Function_Tile.cpp); surfaces; and the
// stored vector anti-aliasing setting. Their direct entries are declared in Function_Direct.h.
#pragma once

#include <cstdint>

// Adds every graphics built-in to the function table, in that order.
void Function_Draw_Register();
// Back to the process-start state: the stored vector anti-aliasing switch and level.
void Function_Display_Reset();
