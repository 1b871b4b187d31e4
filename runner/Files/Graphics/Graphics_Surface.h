// Surfaces: off-screen images that scripts draw into and then draw, save, copy or read back. Each
// surface is a render-target texture slot with an id of its own. This file keeps the table of
// surfaces, creates, resizes and frees them, switches the render target to a surface and back
// (saving and restoring the viewport and 2-D view around it), and draws surfaces through the
// whole-slot quad builders (Graphics_TextureSlots.h). The room renderer keeps the application
// surface, the surface the room is drawn into, in the same table.
//
// Ids count up from 0 and are never given out twice while the program runs. Everything answers
// -1, false or null for an unknown id and draws nothing, except GR_Surface_DrawPart, which reports
// "Trying to use non-existing surface.".
#pragma once

#include <cstdint>

class TBitmap;

struct CSurface {
    int32_t id;
    int32_t texture;  // texture slot; -1 while released
    int32_t width;
    int32_t height;
};

// The application surface's id while none exists.
constexpr int32_t SURFACE_NO_APPLICATION = static_cast<int32_t>(0xFEEEDEADu);
// Words of the saved view state: one set target pushes 14; a push is refused above 496.
constexpr int32_t SURFACE_VIEW_STACK_WORDS = 516;

CSurface* GR_Surface_Get(int32_t id);
bool GR_Surface_Exists(int32_t id);
// The id the next surface will get: every surface's id is below it.
int32_t GR_Surface_NextId();
// id -1: a new surface under the next id; otherwise the existing record of that id gets a new
// texture (-1 when there is none). The result is the id, or -1 when no texture slot could be made.
int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id = -1);
// With a depth buffer and the given texture format kind.
int32_t GR_Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t formatKind);
// Frees the texture (after resetting the target when the surface is bound); the record stays.
CSurface* GR_Surface_ReleaseTexture(int32_t id);
// Nothing for the application surface unless forced.
void GR_Surface_Free(int32_t id, bool force);
// A new texture of the size under the same id; false when the id does not exist or no texture
// could be made.
bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height);
// The application surface answers its stored size; -1 when absent.
int32_t GR_Surface_GetWidth(int32_t id);
int32_t GR_Surface_GetHeight(int32_t id);
int32_t GR_Surface_GetTexture(int32_t id);

// Render-target index 0..3. Index 0 saves the view state and pushes the render target; the ninth
// nested set shows "surface stack is full - ensure surface_reset_target() is called for each
// surface_set_target()." and fails. Then the viewport and 2-D view cover the surface.
bool GR_Surface_SetTarget(int32_t index, int32_t id);
// Pops the render target and restores the saved view state; false when nothing was set.
bool GR_Surface_ResetTarget();
// The surface bound on a render-target index 0..3, -1 for none.
int32_t GR_Surface_GetBound(int32_t index);
// Words held by the saved view state.
int32_t GR_Surface_ViewStackWords();

// Angles in degrees; colours script colours.
void GR_Surface_Draw(int32_t id, float x, float y);
void GR_Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle,
                        uint32_t colour, float alpha);
void GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour,
                              float alpha);
bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, uint32_t colour, float alpha);
void GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colourTL, uint32_t colourTR,
                            uint32_t colourBR, uint32_t colourBL, float alpha);
void GR_Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                          bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                          float areaHeight, uint32_t colour, float alpha);

// A new 32-bit bitmap of the rectangle of the surface's texture, or null.
TBitmap* GR_Surface_ToBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// Releases every surface's texture and deletes every record; the application surface id becomes
// SURFACE_NO_APPLICATION. Run before every device reset and at shut-down.
void GR_Surface_FreeAll();
// Deletes every record without touching textures (the texture table is being emptied).
void GR_Surface_ForgetAll();

// The application surface: its id and stored size.
int32_t GR_Surface_GetApplicationSurface();
void GR_Surface_SetApplicationSurface(int32_t id);
void GR_Surface_GetApplicationSize(int32_t* width, int32_t* height);

// Back to a fresh process (tests, restart): no records, ids from 0, nothing bound, empty stack.
void GR_Surface_ResetGlobals();
