// The drawing the asset code asks for (DrawInterface, Draw_Interface.h), done by the graphics
// layer: textured quads through the quad builders, user primitives and rectangles through the
// primitives, sprite frames through the sprite table, and raw vertices through the batch.
#pragma once

#include <cstdint>

class CBitmap32;
class DrawInterface;

// The graphics layer's implementation (one for the process).
DrawInterface* GR_Draw_Interface();

// Graphics start: installs that implementation for the asset code, builds the circle tables and
// hands the font table the glyph table of its built-in default font.
void Graphics2D_Install();
// A new texture slot holding the overlay font image (256 × 128), which the built-in font draws
// from; -1 when the built-in image table lacks it.
int32_t GR_BuiltinFontTexture();

// Captures for the resource built-ins: a new bitmap of the rectangle of the current render target
// (made opaque), or of a surface (with its alpha); null when nothing can be captured (no device, a
// missing surface, an empty rectangle). The caller deletes it.
CBitmap32* GR_Screen_CaptureBitmap(int32_t x, int32_t y, int32_t w, int32_t h);
CBitmap32* GR_Surface_CaptureBitmap(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h);
