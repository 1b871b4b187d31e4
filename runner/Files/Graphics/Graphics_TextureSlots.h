// Texture slots as the drawing code uses them, and the textured-quad builders that draw every 2-D
// image (sprite frames, backgrounds, surfaces, glyph pages, run-time images).
//
// The slots themselves are the texture table (Texture_Table.h): slot indices, the lowest free slot
// reused, a pixel copy per slot and the device record the device layer attaches. This file adds
// what drawing needs on top: creation from image data and bitmaps, the share of the device texture
// an image covers (uScale and vScale follow the device texture, which may be larger than the
// image), and the two families of quad builders: from a whole slot (surfaces, run-time images) and
// from a texture-page entry (a region of a page: sprite frames, backgrounds, fonts).
//
// Quads are six 24-byte vertices (DrawVertex) of a triangle list in the order TL, TR, BR, BR, BL,
// TL, allocated from the vertex batch one quad at a time, so consecutive quads on one page share a
// draw call. z is the current draw depth. Angles are radians; a positive angle turns the image
// counter-clockwise on screen. Colours are script colours (0xBBGGRR) with an alpha 0..1. Each draw
// answers false, drawing nothing, for a slot not in use or a null entry; otherwise true (also when
// clipping left nothing to draw).
#pragma once

#include <cstdint>

class CBitmap32;
struct CTexture;
struct TexturePageEntry;

// ---- Creation and queries ----

// An empty texture of the size: a render target (with a depth buffer when asked) or a plain one;
// format kind 1 and 2 give the device formats 12 and 13, anything else 32-bit ARGB. The slot is
// kept even when the device texture could not be made; -1 only when no slot could be made.
int32_t GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, bool withDepth,
                          int32_t formatKind);

// When `size` is width x height x 4 the bytes are 32-bit pixels 0xAARRGGBB; otherwise an image
// file in memory (PNG, JPEG or GIF), whose own size is used. -1 when nothing could be made.
int32_t GR_Texture_CreateFromData(int32_t width, int32_t height, const void* bytes, int64_t size);
// A texture page of the game data: a PNG (or JPEG, GIF) image in memory, its size divided by the
// texture global scale for PNG pages. The flag of the page is kept for the device layer.
int32_t GR_Texture_CreateFromImageFile(const uint8_t* bytes, uint32_t size, int32_t flag);
// -1 for a null or invalid bitmap.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap);
// width x uScale: the share of the device texture the image covers; 1.0 for a slot not in use.
float GR_Texture_GetUVWidth(int32_t slot);
float GR_Texture_GetUVHeight(int32_t slot);
// Sets the device texture's residency priority; nothing for a slot not in use or without one.
void GR_Texture_SetPriority(int32_t slot, int32_t priority);
// After the device layer attached or replaced a slot's texture: the scales follow the device
// texture's size (1 / its width and height). Nothing without a device texture.
void GR_Texture_SyncScales(int32_t slot);
// draw_texture_flush: every device texture made on demand gives its device objects back (they are
// made again at their next use). Nothing when textures are not made on demand.
void GR_Texture_FlushAll();
// The same for one slot (sprite_flush and the like); nothing for a slot without a device texture.
void GR_Texture_Flush(int32_t slot);
// Frees every slot and its texture, then forgets every surface record (their textures are gone).
void GR_Texture_FreeAll();
// The texture global scale (texture_global_scale): a power of two, 1 by default; texture pages
// made afterwards are shrunk by it.
void GR_Texture_SetGlobalScale(int32_t scale);
int32_t GR_Texture_GetGlobalScale();

// Quads carry their corner in the lowest bits of red and blue (TL 0, TR 1 = blue, BR 2 = red,
// BL 3 = both) while on (shader_enable_corner_id); off at start.
void GR_Texture_SetCornerIds(bool on);
bool GR_Texture_GetCornerIds();

// ---- Whole-slot quads ----

// Untransformed, white at the current draw alpha.
bool GR_Texture_Draw(int32_t slot, float x, float y);
bool GR_Texture_DrawExt(int32_t slot, float xOrigin, float yOrigin, float x, float y, float xScale,
                        float yScale, float angle, uint32_t colour, float alpha);
// A rectangle of the image (not clipped to it), scaled and turned about (x, y).
bool GR_Texture_DrawPart(int32_t slot, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colour, float alpha);
// As the part draw, with a colour per corner (TL, TR, BR, BL).
bool GR_Texture_DrawGeneral(int32_t slot, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colourTL, uint32_t colourTR,
                            uint32_t colourBR, uint32_t colourBL, float alpha);
// Tiles over the area (left, top, width, height): each tile a triangle fan of its own. False when
// a scaled tile is less than a pixel.
bool GR_Texture_DrawTiled(int32_t slot, float xOrigin, float yOrigin, float x, float y, float xScale,
                          float yScale, bool tileHorizontally, bool tileVertically, float areaLeft,
                          float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);

// ---- Texture-page entry quads ----

// The cropped image at its place in the frame, white at the current draw alpha. A crop width or
// height of 0 draws 1 pixel.
bool GR_Texture_DrawEntry(const TexturePageEntry* entry, float x, float y);
// The four points are TL, TR, BR, BL as given.
bool GR_Texture_DrawEntryPos(const TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3,
                             float y3, float x4, float y4, uint32_t colour, float alpha);
bool GR_Texture_DrawEntryExt(const TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                             float xScale, float yScale, float angle, uint32_t colour, float alpha);
// The rectangle is in frame pixels: a part that starts in the cropped-away border starts drawing
// at the first stored pixel, moved by whole pixels.
bool GR_Texture_DrawEntryPart(const TexturePageEntry* entry, float left, float top, float width, float height,
                              float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                              float alpha);
bool GR_Texture_DrawEntryGeneral(const TexturePageEntry* entry, float left, float top, float width,
                                 float height, float x, float y, float xScale, float yScale, float angle,
                                 uint32_t colourTL, uint32_t colourTR, uint32_t colourBR, uint32_t colourBL,
                                 float alpha);
// Tiles over the visible area of the current view (the area arguments are not used). With neither
// direction tiled, and while a camera that is not 2-D is active, the entry is drawn once. False
// for scales below 0.0001.
bool GR_Texture_DrawEntryTiled(const TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                               float xScale, float yScale, bool tileHorizontally, bool tileVertically,
                               float areaLeft, float areaTop, float areaWidth, float areaHeight,
                               uint32_t colour, float alpha);

// Back to a fresh process (tests, restart): corner ids off, scale 1.
void GR_TextureSlots_ResetGlobals();
