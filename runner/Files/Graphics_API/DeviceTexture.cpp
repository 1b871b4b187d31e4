#include "Files/Graphics_API/DeviceTexture.h"

namespace {
const GfxTexture* g_lastBound = nullptr;
int32_t g_switches = 0;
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
        ++g_switches;
    }
}

int32_t GR_TextureSwitchCount() { return g_switches; }
void GR_ResetTextureSwitchCount() { g_switches = 0; }

void DeviceTexture_ResetGlobals() {
    g_lastBound = nullptr;
    g_switches = 0;
}
