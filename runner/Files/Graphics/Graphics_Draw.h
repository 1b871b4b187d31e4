// The drawing the asset code asks for (DrawInterface, Draw_Interface.h), done by the graphics
// layer: textured quads through the quad builders, user primitives and rectangles through the
// primitives, sprite frames through the sprite table, and raw vertices through the batch.
#pragma once

class DrawInterface;

// The graphics layer's implementation (one for the process).
DrawInterface* GR_Draw_Interface();

// Graphics start: installs that implementation for the asset code, builds the circle tables, gives
// the font table its built-in default font (the overlay font image with its glyph table), and
// gives the resource built-ins their screen and surface captures and texture prefetch and flush.
void Graphics2D_Install();
