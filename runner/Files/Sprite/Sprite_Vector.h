// Vector sprites (kind 1): pre-triangulated shapes with solid, gradient and bitmap fills, frames of
// shape instances with transforms, colour transforms and clip masks, read from the game data or a
// ".qzs" file and drawn into the vertex batch. The data's coordinates are twentieths of a pixel.
// The reader checks every count, index and size against the bytes it holds; a bad record fails
// the load with an error and leaves the sprite as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSprite;
struct SpriteRect;

struct VectorGradientStop {
    uint8_t ratio;
    uint32_t colour;  // 0xAARRGGBB
};

// Reads vector data into the sprite (kindData). False, with `error` set and the sprite untouched,
// when the data is malformed.
bool Vector_Load(CSprite* sprite, const uint8_t* data, size_t length, int32_t xOrigin, int32_t yOrigin,
                 std::string* error);
// A vector file from the save area, else the bundle; on success the sprite is cleared first and
// becomes kind 1. False when the file is found nowhere or does not read.
bool Vector_LoadFile(CSprite* sprite, const char* path, int32_t xOrigin, int32_t yOrigin);
// Frees the vector data and its textures.
void Vector_Free(CSprite* sprite);
// Draws one frame (reduced modulo the frame count); angle in degrees, colour 0xBBGGRR, alpha 0..1.
void Vector_Draw(CSprite* sprite, int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale,
                 float yscale, float angle, uint32_t colour, float alpha);
// Copies of a frame tiled over the area (left, top, width, height) from (x, y), horizontally and
// or vertically; nothing for a scale of 0.
void Vector_DrawTiled(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                      bool tileHorizontally, bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                      float areaHeight, uint32_t colour, float alpha);
// The frames' bounds (pixels) as a box; false when the sprite has no vector data.
bool Vector_Bounds(CSprite* sprite, SpriteRect* box);
// The number of triangles the last Vector_Draw emitted (fills, lines and fringes).
int32_t Vector_LastTriangleCount();

// The colour at a ratio 0..255 between the stops (0 without stops).
uint32_t VectorGradient_ColourAt(const std::vector<VectorGradientStop>& stops, int32_t ratio);
// The pixels of a gradient texture: kind 0 linear (256 × 1), kind 1 radial (64 × 64); empty for
// other kinds.
std::vector<uint32_t> VectorGradient_Pixels(const std::vector<VectorGradientStop>& stops, int32_t kind,
                                            int32_t* width, int32_t* height);
// Run-length mask bytes: each byte is a run of (low 7 bits + 1) bytes of value bit 7. Fills at
// most `outLength` bytes; answers how many were written.
size_t Vector_DecodeMask(const uint8_t* bytes, size_t length, uint8_t* out, size_t outLength);

// The value wrapped into 0..period (the value itself for a period of 0 or less).
float Sprite_WrapOffset(float value, float period);

// draw_enable_swf_aa and draw_set_swf_aa_level (clamped to 0..1, 1 at start).
void Vector_SetAntialias(bool on);
bool Vector_GetAntialias();
void Vector_SetAntialiasLevel(float level);
float Vector_GetAntialiasLevel();
// Back to the first values (antialiasing off, level 1).
void Vector_Reset();
