// CTexture, the runtime's record of one device texture, and binding it for drawing.
//
// This is the part of the texture layer that the state cache and the batcher need: the record's
// device texture and the stage binder with its switch count. Creation, uploads, on-demand textures
// and the render-target stack build on it.
#pragma once

#include <cstdint>

#include "Files/Graphics_API/GfxDevice.h"

struct CTexture {
    GfxTexture* texture = nullptr;  // owned reference; null while not created
};

// Binds the record's texture (or none) to a stage 0..8 for the next draws; nothing for other
// stages or without a device. Counts a texture switch of the frame statistics when the texture
// differs from the last one bound.
void SetD3DTexture(int32_t stage, CTexture* record);

// Forgets the last bound texture (tests, restart).
void DeviceTexture_ResetGlobals();
