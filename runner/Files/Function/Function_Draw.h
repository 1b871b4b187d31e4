// The drawing built-ins that forward to the 2-D graphics layer: the draw colour and alpha and the
// clears, shapes and user primitives, text (font, alignment, measuring, drawing), texture-slot
// queries, and surfaces. Also the direct entries that compiled game code calls with native
// arguments.
#pragma once

#include <cstdint>

// Adds the built-ins to the function table (the "Graphic.." step of the registration pass).
void Function_Draw_Register();

// Direct entries (no argument getters, no result value unless stated).
void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t align);
void draw_set_valign_direct(int32_t align);
bool surface_set_target_direct(int32_t id);
