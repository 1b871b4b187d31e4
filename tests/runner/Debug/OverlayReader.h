// Reads the debug overlay's drawing back from the recording device: glyph quads become texts again
// (by their place in the overlay font), untextured quads become rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics_API/RecordingDevice.h"

namespace overlaytest {

struct Quad {
    float x0, y0, x1, y1, z;
    uint32_t colour;  // as stored in the vertex (0xAARRGGBB)
    int32_t code;     // glyph code, -1 for an untextured quad
};

struct TextRun {
    float x, y;
    uint32_t colour;
    std::string text;
};

// The code whose glyph rectangle starts at texel (u, v) (upper case before lower case).
inline int32_t CodeAt(float u, float v) {
    const uint8_t* table = BuiltinImages_OverlayGlyphs();
    const int32_t tu = static_cast<int32_t>(std::lround(u * 256.0f)),
                  tv = static_cast<int32_t>(std::lround(v * 128.0f));
    for (int32_t c = 33; c <= BUILTIN_GLYPH_LAST; ++c) {
        const uint8_t* g = table + 4 * (c - BUILTIN_GLYPH_FIRST);
        if (g[0] == tu && g[1] == tv) return c;
    }
    return -1;
}

// Every quad of the recorded triangle lists (6 vertices each) and strips (4 vertices).
inline std::vector<Quad> Quads(const RecordingDevice& device) {
    std::vector<Quad> out;
    for (const RecordedDraw& d : device.draws) {
        const bool textured = d.stride == 24 && d.textures[0] != nullptr;
        if (d.kind == PRIM_TRIANGLELIST) {
            for (int32_t i = 0; i + 5 < d.vertexCount; i += 6) {
                Quad q{d.Float(i, 0),
                       d.Float(i, 4),
                       d.Float(i + 4, 0),
                       d.Float(i + 4, 4),
                       d.Float(i, 8),
                       d.Word(i, 12),
                       -1};
                if (textured) q.code = CodeAt(d.Float(i, 16), d.Float(i, 20));
                out.push_back(q);
            }
        } else if (d.kind == PRIM_TRIANGLESTRIP && d.vertexCount == 4) {
            out.push_back({d.Float(1, 0), d.Float(1, 4), d.Float(2, 0), d.Float(2, 4), d.Float(0, 8),
                           d.Word(0, 12), -1});
        }
    }
    return out;
}

// The texts drawn, one run per stretch of a line: glyphs of one colour on one line, a blank for every 7
// pixels between neighbours, a new run past four blanks.
inline std::vector<TextRun> Texts(const RecordingDevice& device) {
    std::vector<Quad> glyphs;
    for (const Quad& q : Quads(device))
        if (q.code >= 0) glyphs.push_back(q);
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Quad& a, const Quad& b) {
        if (a.colour != b.colour) return a.colour < b.colour;
        if (a.y0 != b.y0) return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    std::vector<TextRun> runs;
    const Quad* last = nullptr;
    for (const Quad& q : glyphs) {
        const bool sameLine = last && last->colour == q.colour && last->y0 == q.y0;
        const float gap = sameLine ? q.x0 - last->x1 : 1e9f;
        if (sameLine && gap >= 0 && gap < 29) {
            runs.back().text.append(static_cast<size_t>(std::lround(gap / 7.0f)), ' ');
        } else {
            runs.push_back({q.x0, q.y0, q.colour, ""});
        }
        runs.back().text.push_back(static_cast<char>(q.code));
        last = &q;
    }
    return runs;
}

// The runs of one colour, as "text@x,y".
inline std::vector<std::string> Lines(const RecordingDevice& device, uint32_t colour) {
    std::vector<std::string> out;
    for (const TextRun& r : Texts(device))
        if (r.colour == colour)
            out.push_back(r.text + "@" + std::to_string(static_cast<int>(r.x)) + "," +
                          std::to_string(static_cast<int>(r.y)));
    return out;
}

}  // namespace overlaytest
