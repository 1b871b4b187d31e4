#include "Files/Graphics/Image_Colour.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

uint8_t ToByte(double v) {
    // Truncated after adding a half, clamped.
    double t = std::trunc(v);
    return static_cast<uint8_t>(std::clamp(t, 0.0, 255.0));
}

}  // namespace

HSVTriple Colour_ToHSV(uint32_t colour) {
    double r = (colour & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0,
           b = ((colour >> 16) & 0xFF) / 255.0;
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    double v = max;
    double s = max != 0.0 ? (max - min) / max : 0.0;
    double h = 0.0;
    if (s != 0.0) {
        double d = max - min;
        if (r == max)
            h = 60.0 * (g - b) / d;
        else if (g == max)
            h = 120.0 + 60.0 * (b - r) / d;
        else
            h = 240.0 + 60.0 * (r - g) / d;
        if (h < 0.0) h += 360.0;
    }
    return {ToByte(h * 255.0 / 360.0 + 0.5), ToByte(s * 255.0 + 0.5), ToByte(v * 255.0 + 0.5)};
}

uint32_t Colour_FromHSV(HSVTriple hsv) {
    double s = hsv.saturation / 255.0, v = hsv.value / 255.0;
    double r, g, b;
    if (s == 0.0) {
        r = g = b = v;
    } else {
        double hue = hsv.hue * 360.0 / 255.0;
        if (hue >= 360.0) hue = 0.0;
        hue /= 60.0;
        int sector = static_cast<int>(std::floor(hue));
        double f = hue - sector;
        double p = (1.0 - s) * v, q = (1.0 - f * s) * v, t = (1.0 - (1.0 - f) * s) * v;
        switch (sector) {
            case 0:
                r = v, g = t, b = p;
                break;
            case 1:
                r = q, g = v, b = p;
                break;
            case 2:
                r = p, g = v, b = t;
                break;
            case 3:
                r = p, g = q, b = v;
                break;
            case 4:
                r = t, g = p, b = v;
                break;
            default:
                r = v, g = p, b = q;
                break;
        }
    }
    return static_cast<uint32_t>(ToByte(r * 255.0 + 0.5)) |
           (static_cast<uint32_t>(ToByte(g * 255.0 + 0.5)) << 8) |
           (static_cast<uint32_t>(ToByte(b * 255.0 + 0.5)) << 16);
}

HSVTriple Colour_MakeHSV(uint8_t hue, uint8_t saturation, uint8_t value) {
    return {hue, saturation, value};
}

HSVTriple Colour_MakeHSVReversed(uint8_t b0, uint8_t b1, uint8_t b2) {
    return {b2, b1, b0};
}

uint32_t Colour_PackBytes(uint8_t b0, uint8_t b1, uint8_t b2) {
    return static_cast<uint32_t>(b0) * 65536u + static_cast<uint32_t>(b1) * 256u + b2;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, double amount) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The default rounding mode takes halves to even.
        double mixed = std::nearbyint(ca * (1.0 - amount) + cb * amount);
        out |= static_cast<uint32_t>(std::clamp(mixed, 0.0, 255.0)) << shift;
    }
    return out;
}

void Vec3_Normalise(Vec3* v) {
    float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    float inverse = 1.0f / length;
    v->x *= inverse;
    v->y *= inverse;
    v->z *= inverse;
}
