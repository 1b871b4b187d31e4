// The drawing built-ins that forward to the 2-D graphics layer: the draw colour and alpha and the
// clears, shapes and user primitives, text (font, alignment, measuring, drawing), texture-slot
// queries, and surfaces. Their direct entries are declared in Function_Direct.h.
#pragma once

#include <cstdint>

// Adds the built-ins to the function table (the "Graphic.." step of the registration pass).
void Function_Draw_Register();
