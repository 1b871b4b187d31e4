// Text layout: the text state (current font, horizontal and vertical alignment), splitting a text
// into lines (explicit breaks and word wrapping at a maximum width), measuring, and placing each
// line by the alignment, plain or scaled and rotated, in the current colour or with four corner
// colours. The glyphs of a line are the font's business (CFontWq, Font_Class.h): this file asks it
// for advances, line widths and the line height, and hands it each line to draw at its place.
//
// Texts are UTF-8 and are rewritten in place by the "#" convention ("#" breaks a line, "\#" is a
// plain "#"): callers pass a scratch copy. A separation below 0 means the font's line height; a
// maximum width below 0 means no limit.
#pragma once

#include <cstdint>

class CFontWq;
struct TStringList;

// Stands for "no limit"; a maximum width of exactly this turns wrapping off.
constexpr int32_t TEXT_NO_WIDTH_LIMIT = 10000000;

// True, and the font becomes current, when the index is a loaded font; otherwise the built-in
// default font is made if needed and the current index becomes -1.
bool GR_Text_SetFont(int32_t font);
int32_t GR_Text_GetFont();
// 0 left, 1 centre, 2 right (0 top, 1 middle, 2 bottom); other values are stored as 0.
void GR_Text_SetHAlign(int32_t align);
void GR_Text_SetVAlign(int32_t align);
int32_t GR_Text_GetHAlign();
int32_t GR_Text_GetVAlign();
// Game end: font -1, alignments 0, draw colour opaque black.
void GR_Text_Reset();
// Teardown: the built-in default font is deleted, then as GR_Text_Reset.
void GR_Text_Shutdown();
// The font calls use: the current one when loaded, else the built-in default (null without one).
CFontWq* GR_Text_CurrentFont();

// Fills the list with the lines of the text (rewritten in place); the list owns the decoded text.
void GR_Text_SplitLines(char* text, int32_t maxWidth, TStringList* list);
// The widest line's width in pixels (the middle argument is not used).
int32_t GR_Text_Width(char* text, int32_t unused, int32_t maxWidth);
// 0 for no lines, else line height + separation x (lines - 1).
int32_t GR_Text_Height(char* text, int32_t separation, int32_t maxWidth);

void GR_Text_Draw(float x, float y, char* text, int32_t separation, int32_t maxWidth);
// Angle in degrees.
void GR_Text_DrawTransformed(float x, float y, char* text, int32_t separation, int32_t maxWidth, float xScale,
                             float yScale, float angle);
// Colours are script colours at the corners top-left, top-right, bottom-right, bottom-left.
void GR_Text_DrawColour(float x, float y, char* text, int32_t separation, int32_t maxWidth, uint32_t colour1,
                        uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
void GR_Text_DrawTransformedColour(float x, float y, char* text, int32_t separation, int32_t maxWidth,
                                   float xScale, float yScale, float angle, uint32_t colour1,
                                   uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
