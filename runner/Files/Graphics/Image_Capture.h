// Moving pixels between the device and memory: a rectangle of the back buffer or of the bound
// surface, a rectangle of a texture read or written, and a rectangle copied between textures.
// Pixel buffers are width x height words in the device's A8R8G8B8 memory order (bytes blue,
// green, red, alpha), rows packed, allocated with the memory manager; the caller frees them.
// Every call flushes the vertex batch first, so pending drawing is in the pixels.
#pragma once

#include <cstdint>
#include <string>

struct CTexture;

// Swaps bytes 0 and 2 of every pixel in place (device order to red, green, blue, alpha bytes).
void Pixels_SwapRedBlue(uint32_t* pixels, int32_t width, int32_t rows);
// screen_save: the back buffer as a PNG file in the save area, every pixel opaque. A null or empty name is a
// script error; false when nothing was read or the file could not be written (a name outside the save area is
// refused).
bool Screen_Save(const char* name);
// A test's capture: the back buffer, opaque, shrunk by `divisor` in each direction (the mean of
// each divisor x divisor block), as a PNG file at `path` on the host (not the save area). False
// when nothing was read or the file could not be written.
bool Screen_CaptureFile(const std::string& path, int32_t divisor);

// Clips (x, y, *w, *h) to the limit and to the source (the back buffer, or the surface bound on
// render target 0), writes the clipped size back, and reads it; null when nothing is left or the
// device fails.
uint32_t* GR_D3D_ReadScreenPixels(int32_t limitWidth, int32_t limitHeight, int32_t x, int32_t y,
                                  int32_t* width, int32_t* height);
// A buffer of the requested width x height; what lies past the texture is 0 for lockable textures.
uint32_t* GR_D3D_ReadTexturePixels(CTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t* GR_Texture_ReadPixels(CTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Writes a block (rows `width` pixels apart) into the texture, clipped to it.
void GR_D3D_WriteTexturePixels(const uint32_t* pixels, CTexture* texture, int32_t x, int32_t y, int32_t width,
                               int32_t height);
// Copies a rectangle; negative corners are clipped on both sides.
void GR_D3D_CopyTextureRect(CTexture* destination, int32_t dx, int32_t dy, CTexture* source, int32_t sx,
                            int32_t sy, int32_t width, int32_t height);
