#include "Files/Graphics_API/DeviceTexture.h"

#include "Files/IO/IO_FrameTiming.h"

namespace {
const GfxTexture* g_lastBound = nullptr;
}  // namespace

void SetD3DTexture(int32_t stage, CTexture* record) {
    GfxDevice* device = GR_Device();
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || !device) return;
    if (!record) {
        device->SetTexture(stage, nullptr);
        return;
    }
    device->SetTexture(stage, record->texture);
    if (record->texture != g_lastBound) {
        g_lastBound = record->texture;
        DebugOverlay_CountTextureSwitch();
    }
}

void DeviceTexture_ResetGlobals() {
    g_lastBound = nullptr;
}
