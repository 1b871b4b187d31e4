// The graphics device on OpenGL 3.3 (compatibility profile), in an SDL window or headless on EGL:
// the device core (DeviceCore.h) over the GL backend.
//
// How the backend keeps the device model of GfxDevice.h:
// - Everything renders into framebuffers of its own whose row 0 is the top row (clip control
//   with an upper-left origin and depth 0..1); Present copies the back buffer into the window,
//   flipped, and swaps.
// - Every vertex is moved by half a pixel right and down after projection, so that the pixel
//   centres of the device model (integer coordinates) land on GL's pixel centres.
// - Without a shader of the game's, one program emulates the fixed-function stage: texture stage
//   0 (disable, select, modulate), alpha test, linear fog (start equal to end gives the full fog
//   colour), flat shading (first vertex), fixed-function lights with the material, and
//   pre-transformed (XYZRHW) vertices. The common states (the texture, or none, modulated by the
//   vertex colour; unlit, unfogged, no alpha test) draw with small programs of their own.
// - Each draw's vertices reach GL at draw time, in one stream buffer; state reaches GL at draw
//   time too, only where it differs from what GL holds.
// - Block-compressed textures are decoded to 32-bit pixels when they are written.
#pragma once

#include <memory>
#include <string>

#include "Files/Graphics_API/GfxDevice.h"
#include "Host/Host_GLContext.h"

// A device drawing with the context (which it owns).
std::unique_ptr<GfxDevice> GLDevice_Create(std::unique_ptr<GLContext> context);
// A device on a surfaceless EGL context; null with the reason when there is none.
std::unique_ptr<GfxDevice> GLDevice_CreateHeadless(std::string* error);
// A device drawing into an SDL window made for OpenGL (the SDL backend's NativeWindow()); null
// with the reason when no context can be made.
std::unique_ptr<GfxDevice> GLDevice_CreateForWindow(void* sdlWindow, std::string* error);
// GL draw calls the device has made (0 for a device that is not a GL device).
int64_t GLDevice_DrawCalls(GfxDevice* device);
