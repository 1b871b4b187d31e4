// The resource built-ins: scripts reach the game's sprites, backgrounds, sounds, fonts, paths,
// scripts, timelines, objects and rooms by index, and look assets up by name. One registration
// adds every family in its fixed order.
//
// What the built-ins need of the graphics layer (captures, device textures, shaders) comes through
// ResourceGraphicsServices, installed by that layer; an entry left null behaves as if the device
// had nothing to give (a capture yields no bitmap).
#pragma once

#include <cstdint>

class CBitmap32;

// Registers every resource built-in. Generation 800 (a GEN8 header) gets the newer argument lists
// and sprite_add_sprite & co., below 800 the older lists and the *_alpha rows; version-2 games get
// room_get_camera instead of object_get_depth and object_set_depth. Reads GameData_Generation and
// GameVersion2 (set before registration).
void ResourceFunctions_Register();

struct ResourceGraphicsServices {
    // A new bitmap of the rectangle of the current render target, or of a surface; null when
    // nothing can be captured. The caller deletes it.
    CBitmap32* (*screenToBitmap)(int32_t x, int32_t y, int32_t w, int32_t h) = nullptr;
    CBitmap32* (*surfaceToBitmap)(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) = nullptr;
    // Makes the device texture of a slot resident now, or releases it. Null prefetch: the texture
    // table's preload request; null flush: nothing.
    void (*prefetchTexture)(int32_t slot) = nullptr;
    void (*flushTexture)(int32_t slot) = nullptr;
    // The index of the shader with exactly that name, or -1.
    int32_t (*findShader)(const char* name) = nullptr;
};
ResourceGraphicsServices& Resource_GraphicsServices();
