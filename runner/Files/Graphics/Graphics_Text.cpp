#include "Files/Graphics/Graphics_Text.h"

#include <cmath>
#include <cstring>

#include "Files/Base/Base_Common.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint16_t kCR = 13;
constexpr uint16_t kLF = 10;
constexpr uint16_t kSpace = 32;

int32_t g_font = -1;
int32_t g_hAlign = 0;
int32_t g_vAlign = 0;

int32_t ValidAlign(int32_t align) {
    return (align >= 0 && align <= 2) ? align : 0;
}

// Ends the line [start, end) in place and appends it.
void Record(TStringList* list, uint16_t* buffer, int32_t start, int32_t end) {
    buffer[end] = 0;
    list->Add(buffer + start);
}

// Lines cut at every CR and LF; a CR LF or LF CR pair is one break, and a break at the very end
// adds no empty line.
void SplitAtBreaks(TStringList* list, uint16_t* buffer, int32_t n) {
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint16_t c = buffer[i];
        if (c != kCR && c != kLF) continue;
        bool pair = i + 1 < n && ((c == kCR && buffer[i + 1] == kLF) || (c == kLF && buffer[i + 1] == kCR));
        Record(list, buffer, start, i);
        if (pair) ++i;
        start = i + 1;
    }
    if (start < n) Record(list, buffer, start, n);
}

// Word wrapping at maxWidth: see the comment at each step.
void SplitWrapped(TStringList* list, int32_t n, int32_t maxWidth, CFontWq* font) {
    int32_t start = 0;
    while (start < n) {
        uint16_t* buffer = list->buffer;
        // Leading spaces stay in the line but are not measured.
        int32_t i = start;
        while (i < n && buffer[i] == kSpace)
            ++i;
        // Advances are added while the sum is below the width; a CR or the end stops early, and a
        // character that took the sum past the width is given back.
        int32_t j = i, sum = 0, last = 0;
        while (sum < maxWidth && j < n && buffer[j] != kCR) {
            last = font ? font->GetGlyphShift(buffer[j]) : 0;
            sum += last;
            ++j;
        }
        if (sum > maxWidth) {
            --j;
            sum -= last;
        }
        int32_t brk;
        if (j < n && buffer[j] == kCR) {
            brk = j;
        } else {
            if (j == i) break;  // not one character fits: the rest of the text is dropped
            brk = j;
            if (j < n && buffer[j] != kSpace) {
                // Stopped inside a word: break at the last space, or cut a word longer than the
                // line by inserting a space where it stopped.
                int32_t k = j - 1;
                while (k > start && buffer[k] != kSpace)
                    --k;
                if (k > start) {
                    brk = k;
                } else {
                    auto* grown = static_cast<uint16_t*>(
                        MM_ALLOC(sizeof(uint16_t) * static_cast<size_t>(n + 2), false));
                    memcpy(grown, buffer, sizeof(uint16_t) * static_cast<size_t>(j));
                    grown[j] = kSpace;
                    memcpy(grown + j + 1, buffer + j, sizeof(uint16_t) * static_cast<size_t>(n - j + 1));
                    for (TStringNode* node = list->head; node; node = node->next)
                        node->text = grown + (node->text - buffer);
                    MM_FREE(buffer);
                    list->buffer = grown;
                    buffer = grown;
                    ++n;
                }
            }
        }
        // Spaces before the break leave the line; an empty line is not recorded.
        int32_t end = brk;
        while (end > start && buffer[end - 1] == kSpace)
            --end;
        if (end > start) Record(list, buffer, start, end);
        start = brk + 1;
    }
}

// What every measuring and drawing call starts with: the font, the lines, the separation.
struct Layout {
    CFontWq* font = nullptr;
    TStringList lines;
    int32_t separation = 0;

    Layout(char* text, int32_t sep, int32_t maxWidth) {
        font = GR_Text_CurrentFont();
        GR_Text_SplitLines(text, maxWidth, &lines);
        separation = sep;
        if (separation < 0) separation = font ? font->GetHeight() : 0;
    }
    int32_t LineWidth(const uint16_t* line) const { return font ? font->GetTextWidth(line) : 0; }
};

}  // namespace

bool GR_Text_SetFont(int32_t font) {
    if (Font_Exists(font)) {
        g_font = font;
        return true;
    }
    Font_GetDefault();
    g_font = -1;
    return false;
}

int32_t GR_Text_GetFont() {
    return g_font;
}

void GR_Text_SetHAlign(int32_t align) {
    g_hAlign = ValidAlign(align);
}

void GR_Text_SetVAlign(int32_t align) {
    g_vAlign = ValidAlign(align);
}

int32_t GR_Text_GetHAlign() {
    return g_hAlign;
}

int32_t GR_Text_GetVAlign() {
    return g_vAlign;
}

void GR_Text_Reset() {
    g_font = -1;
    g_hAlign = g_vAlign = 0;
    GR_Draw_ResetColour();
}

void GR_Text_Shutdown() {
    Font_FreeDefault();
    GR_Text_Reset();
}

CFontWq* GR_Text_CurrentFont() {
    CFontWq* font = Font_Exists(g_font) ? Font_Get(g_font) : nullptr;
    return font ? font : Font_GetDefault();
}

void GR_Text_SplitLines(char* text, int32_t maxWidth, TStringList* list) {
    list->Clear();
    if (!text) return;
    int32_t n = String_HashToNewline(text);
    if (n <= 0) return;
    auto* buffer = static_cast<uint16_t*>(MM_ALLOC(sizeof(uint16_t) * static_cast<size_t>(n + 1), false));
    const char* p = text;
    for (int32_t i = 0; i < n; ++i)
        buffer[i] = UTF8_Decode(&p);
    buffer[n] = 0;
    list->buffer = buffer;
    if (maxWidth < 0) maxWidth = TEXT_NO_WIDTH_LIMIT;
    if (maxWidth == TEXT_NO_WIDTH_LIMIT)
        SplitAtBreaks(list, buffer, n);
    else
        SplitWrapped(list, n, maxWidth, GR_Text_CurrentFont());
}

int32_t GR_Text_Width(char* text, int32_t /*unused*/, int32_t maxWidth) {
    Layout layout(text, -1, maxWidth);
    int32_t widest = 0;
    for (TStringNode* n = layout.lines.head; n; n = n->next)
        widest = std::max(widest, layout.LineWidth(n->text));
    return widest;
}

int32_t GR_Text_Height(char* text, int32_t separation, int32_t maxWidth) {
    Layout layout(text, separation, maxWidth);
    if (layout.lines.count == 0) return 0;
    int32_t lineHeight = layout.font ? layout.font->GetHeight() : 0;
    return lineHeight + layout.separation * (layout.lines.count - 1);
}

namespace {

// The untransformed draws: whole-pixel alignment (integer halving).
template <typename DrawLine>
void DrawLines(float x, float y, char* text, int32_t separation, int32_t maxWidth, DrawLine drawLine) {
    Layout layout(text, separation, maxWidth);
    if (!layout.font) return;
    const int32_t count = layout.lines.count;
    if (g_vAlign == 1) y -= static_cast<float>((layout.separation * count) / 2);
    if (g_vAlign == 2) y -= static_cast<float>(layout.separation * count);
    for (TStringNode* n = layout.lines.head; n; n = n->next) {
        if (n->text[0]) {
            int32_t width = layout.LineWidth(n->text);
            int32_t offset = g_hAlign == 1 ? -(width / 2) : g_hAlign == 2 ? -width : 0;
            drawLine(layout.font, x + static_cast<float>(offset), y, n->text);
        }
        y += static_cast<float>(layout.separation);
    }
}

// The transformed draws: lines step along the turned vertical, alignment in floating point.
template <typename DrawLine>
void DrawLinesTransformed(float x, float y, char* text, int32_t separation, int32_t maxWidth, float xScale,
                          float yScale, float angle, DrawLine drawLine) {
    Layout layout(text, separation, maxWidth);
    if (!layout.font) return;
    const float radians = angle * 3.1415927f / 180.0f;
    const float s = std::sin(radians), c = std::cos(radians);
    const float stepX = s * yScale * static_cast<float>(layout.separation);
    const float stepY = c * yScale * static_cast<float>(layout.separation);
    const float count = static_cast<float>(layout.lines.count);
    if (g_vAlign == 1) {
        x -= count * stepX * 0.5f;
        y -= count * stepY * 0.5f;
    } else if (g_vAlign == 2) {
        x -= count * stepX;
        y -= count * stepY;
    }
    for (TStringNode* n = layout.lines.head; n; n = n->next) {
        if (n->text[0]) {
            float width = static_cast<float>(layout.LineWidth(n->text));
            float h = g_hAlign == 1 ? -width * xScale * 0.5f : g_hAlign == 2 ? -width * xScale : 0.0f;
            drawLine(layout.font, x + h * c, y - h * s, n->text);
        }
        x += stepX;
        y += stepY;
    }
}

}  // namespace

void GR_Text_Draw(float x, float y, char* text, int32_t separation, int32_t maxWidth) {
    DebugOverlay_BeginBar(0xFFFF00u, "Text");
    const uint32_t colour = GR_Draw_GetColour();
    const float alpha = GR_Draw_GetAlpha();
    DrawLines(x, y, text, separation, maxWidth, [&](CFontWq* font, float lx, float ly, const uint16_t* line) {
        font->Draw(lx, ly, line, colour, alpha);
    });
    DebugOverlay_EndBar();
}

void GR_Text_DrawColour(float x, float y, char* text, int32_t separation, int32_t maxWidth, uint32_t colour1,
                        uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
    DrawLines(x, y, text, separation, maxWidth, [&](CFontWq* font, float lx, float ly, const uint16_t* line) {
        font->DrawColour(lx, ly, line, colour1, colour2, colour3, colour4, alpha);
    });
}

void GR_Text_DrawTransformed(float x, float y, char* text, int32_t separation, int32_t maxWidth, float xScale,
                             float yScale, float angle) {
    DebugOverlay_BeginBar(0xFFFF00u, "Text");
    const uint32_t colour = GR_Draw_GetColour();
    const float alpha = GR_Draw_GetAlpha();
    DrawLinesTransformed(x, y, text, separation, maxWidth, xScale, yScale, angle,
                         [&](CFontWq* font, float lx, float ly, const uint16_t* line) {
                             font->DrawTransformed(lx, ly, line, xScale, yScale, angle, colour, alpha);
                         });
    DebugOverlay_EndBar();
}

void GR_Text_DrawTransformedColour(float x, float y, char* text, int32_t separation, int32_t maxWidth,
                                   float xScale, float yScale, float angle, uint32_t colour1,
                                   uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
    DrawLinesTransformed(x, y, text, separation, maxWidth, xScale, yScale, angle,
                         [&](CFontWq* font, float lx, float ly, const uint16_t* line) {
                             font->DrawTransformedColour(lx, ly, line, xScale, yScale, angle, colour1,
                                                         colour2, colour3, colour4, alpha);
                         });
}
