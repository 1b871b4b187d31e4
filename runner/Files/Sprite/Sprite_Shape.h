// The parts of a sprite that instance geometry and animation need, without the sprite's class.
#pragma once

#include <cstdint>

struct SpriteShape {
    int32_t width = 0, height = 0;
    int32_t xorigin = 0, yorigin = 0;
    // Bounding box of the collision mask, inclusive.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t frameCount = 0;
    bool precise = false;
};

// False when no sprite has that index (a negative one included); `out` is then untouched.
bool Sprite_GetShape(int32_t sprite, SpriteShape* out);
// Version-2 games: the sprite's playback speed in frames per second; false without the sprite.
bool Sprite_PlaybackSpeed(int32_t sprite, float* speed);
