// The 2-D draw state every drawing routine reads (current colour and alpha, circle precision) and
// the untextured shapes built on it: points, lines, thick lines, triangles, rectangles, circles,
// ellipses, rounded rectangles, arrows, bevelled buttons, health bars, and the user primitive that
// scripts fill vertex by vertex.
//
// Colours: scripts pass 0x00BBGGRR; vertices carry 0xAARRGGBB. Shapes are written straight into
// the vertex batch (VertexBatcher.h) with the 1 x 1 white blank texture of graphics start-up
// (Device_Display.h), so runs of one kind share
// a draw call; z is the current draw depth. Points, lines and rectangle edges add the 2-D pixel
// offset of the transforms (Transforms.h) so that they light the pixels they name.
#pragma once

#include <cstdint>

struct CTexture;

// ---- Colour conversions ----

// 0x00BBGGRR from the three channels, each masked to 8 bits.
uint32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue);
// alpha clamped to 0..1, times 255, truncated.
uint32_t Colour_AlphaToByte(float alpha);
// 0xAARRGGBB from a script colour and an alpha byte.
uint32_t Colour_ToARGB(uint32_t colour, uint32_t alphaByte);
// The device colour with its alpha byte replaced.
uint32_t Colour_SetAlphaByte(uint32_t argb, uint32_t alphaByte);
// Per channel round(b x amount + a x (1 - amount)); script colours in and out, alpha 0.
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float amount);

// ---- Draw state ----

// Current colour = the script colour with the current alpha byte.
void GR_Draw_SetColour(int32_t colour);
// Clamped to 0..1; alpha byte = alpha x 255 truncated, also written into the colour's top byte.
void GR_Draw_SetAlpha(float alpha);
// The current colour as 0xAABBGGRR (the alpha byte stays on top).
uint32_t GR_Draw_GetColour();
// The current colour as 0xAARRGGBB.
uint32_t GR_Draw_GetColourARGB();
float GR_Draw_GetAlpha();
uint32_t GR_Draw_GetAlphaByte();
// Colour back to opaque black, alpha 255 (game end and teardown).
void GR_Draw_ResetColour();

// Flushes, then clears colour, depth (1.0) and stencil (0) of the current target; the script
// colour reaches the device with alpha 0, or with the alpha of the second form.
void GR_Draw_Clear(int32_t colour);
void GR_Draw_ClearAlpha(int32_t colour, float alpha);

// n clamped to 4..64 and rounded down to a multiple of 4; the unit-circle tables follow.
void GR_Draw_SetCirclePrecision(int32_t n);
int32_t GR_Draw_GetCirclePrecision();
// Start-up: precision 24.
void GR_Draw_Init();

// ---- Shapes (floats; plain forms in the current colour, colour forms take script colours with
// the current alpha) ----

void GR_Draw_Point(float x, float y);
void GR_Draw_PointColour(float x, float y, int32_t colour);
void GR_Draw_Line(float x1, float y1, float x2, float y2);
void GR_Draw_LineColour(float x1, float y1, float x2, float y2, int32_t colour1, int32_t colour2);
void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, int32_t colour1,
                             int32_t colour2);
void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, int32_t colour1,
                            int32_t colour2, int32_t colour3, bool outline);
void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_RectangleColour(float x1, float y1, float x2, float y2, int32_t colourTL, int32_t colourTR,
                             int32_t colourBR, int32_t colourBL, bool outline);
void GR_Draw_Circle(float x, float y, float radius, bool outline);
void GR_Draw_CircleColour(float x, float y, float radius, int32_t centreColour, int32_t edgeColour,
                          bool outline);
void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, int32_t centreColour, int32_t edgeColour,
                           bool outline);
void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius, bool outline);
void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                             int32_t centreColour, int32_t edgeColour, bool outline);
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up);
// amount 0..100; direction 0 from the left, 1 right, 2 top, 3 bottom.
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, int32_t backColour,
                       int32_t minColour, int32_t midColour, int32_t maxColour, int32_t direction,
                       bool showBack, bool showBorder);

// ---- User primitive ----

constexpr int32_t USER_PRIMITIVE_MAX_VERTICES = 1001;

// `texture`: -1 none, a texture slot, or a texture-page handle (Texture_Table.h). Anything else is
// the script error "Illegal texture supplied." (abort) and the primitive keeps no texture.
void GR_Draw_PrimitiveBegin(int32_t kind, int32_t texture);
void GR_Draw_Vertex(float x, float y);
void GR_Draw_VertexColour(float x, float y, int32_t colour, float alpha);
void GR_Draw_VertexTexture(float x, float y, float u, float v);
void GR_Draw_VertexTextureColour(float x, float y, float u, float v, int32_t colour, float alpha);
// Submits every held vertex when they make at least one primitive of the kind; the vertices stay
// until the next begin.
void GR_Draw_PrimitiveEnd();
int32_t GR_Draw_PrimitiveVertexCount();

// Back to a fresh process (tests, restart): colour, alpha, precision 24, an empty primitive.
void GR_Draw_ResetGlobals();
