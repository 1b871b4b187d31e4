// Colour-space conversions for scripts: hue, saturation and value of a script colour (0x00BBGGRR)
// as three bytes (hue 0..255 covering 0..360 degrees), a colour from such a triple, and merging
// two colours; and normalising a 3-vector in place.
#pragma once

#include <cstdint>

#include "Files/Graphics/Matrix.h"

struct HSVTriple {
    uint8_t hue;
    uint8_t saturation;
    uint8_t value;
};

HSVTriple Colour_ToHSV(uint32_t colour);
uint32_t Colour_FromHSV(HSVTriple hsv);
HSVTriple Colour_MakeHSV(uint8_t hue, uint8_t saturation, uint8_t value);
// A triple holding the three bytes in reverse order.
HSVTriple Colour_MakeHSVReversed(uint8_t b0, uint8_t b1, uint8_t b2);
// b0 x 65536 + b1 x 256 + b2.
uint32_t Colour_PackBytes(uint8_t b0, uint8_t b1, uint8_t b2);
// Each channel round(a x (1 - amount) + b x amount), halves to even; the top byte 0.
uint32_t Colour_Merge(uint32_t a, uint32_t b, double amount);
// x, y and z times 1 / sqrt(x² + y² + z²), in single precision.
void Vec3_Normalise(Vec3* v);
