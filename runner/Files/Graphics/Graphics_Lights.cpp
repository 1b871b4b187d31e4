#include "Files/Graphics/Graphics_Lights.h"

#include <cmath>

#include "Files/Function/Function_Frame.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/GfxDevice.h"

LightState g_Lights;

namespace {

bool CheckIndex(int32_t index) {
    if (static_cast<uint32_t>(index) <= 7) return true;
    Builtin_ReportError("Light index out of range - must be between 0 and 7 (inclusive)");
    return false;
}

// The colour with alpha forced on, into the uniform array; the device light's diffuse.
GfxColourValue StoreColour(int32_t index, int32_t colour) {
    uint32_t c = static_cast<uint32_t>(colour) | 0xFF000000u;
    float* out = &g_Lights.colour[index * 4];
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<float>((c >> (8 * k)) & 0xFF) * (1.0f / 255.0f);
    return {out[0], out[1], out[2], 0.0f};
}

}  // namespace

void GR_Lights_Reset() {
    g_Lights = LightState{};
}

void GR_Light_DefineAmbient(int32_t colour) {
    g_Lights.ambient = static_cast<uint32_t>(colour);
    GfxDevice* device = GR_Device();
    if (!device) return;
    GfxMaterial m = {};
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {1, 1, 1, 1};
    m.specular = {1, 1, 1, 1};
    m.emissive = {0, 0, 0, 0};
    m.power = 1.0f;
    device->SetMaterial(m);
    uint32_t c = g_Lights.ambient;
    uint32_t argb = (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
    device->SetRenderState(GFX_RS_AMBIENT, argb);
}

void GR_Light_DefineDirection(int32_t index, float dx, float dy, float dz, int32_t colour) {
    if (!CheckIndex(index)) return;
    float scale = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
    dx *= scale;
    dy *= scale;
    dz *= scale;
    float* d = &g_Lights.direction[index * 4];
    d[0] = -dx;
    d[1] = -dy;
    d[2] = -dz;
    d[3] = 1.0f;
    GfxColourValue diffuse = StoreColour(index, colour);
    for (int k = 0; k < 4; ++k)
        g_Lights.posRange[index * 4 + k] = 0.0f;
    g_Lights.type[index] = 0;
    if (GfxDevice* device = GR_Device()) {
        GfxLight light = {};
        light.type = GFX_LIGHT_DIRECTIONAL;
        light.diffuse = diffuse;
        light.direction = {dx, dy, dz};
        device->SetLight(index & 7, light);
    }
}

void GR_Light_DefinePoint(int32_t index, float x, float y, float z, float range, int32_t colour) {
    if (!CheckIndex(index)) return;
    float* p = &g_Lights.posRange[index * 4];
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = range;
    for (int k = 0; k < 4; ++k)
        g_Lights.direction[index * 4 + k] = 0.0f;
    GfxColourValue diffuse = StoreColour(index, colour);
    g_Lights.type[index] = 1;
    if (GfxDevice* device = GR_Device()) {
        GfxLight light = {};
        light.type = GFX_LIGHT_POINT;
        light.diffuse = diffuse;
        light.position = {x, y, z};
        light.range = range;
        light.attenuation0 = 1.0f;
        light.attenuation1 = range > 0.0f ? 1.0f / range : 0.0f;
        device->SetLight(index & 7, light);
    }
}

void GR_Light_Enable(int32_t index, bool on) {
    if (!CheckIndex(index)) return;
    g_Lights.enabled[index] = on ? 1.0f : 0.0f;
    if (GfxDevice* device = GR_Device()) device->LightEnable(index & 7, on);
}

void GR_Lights_SetLighting(bool on) {
    g_Lights.lighting = on;
    GR_SetLighting(on);
}

void GR_Lights_AmbientUniform(float out[4]) {
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<float>((g_Lights.ambient >> (8 * k)) & 0xFF) / 255.0f;
}

void GR_Lights_ColourUniform(float out[LIGHT_COUNT * 4]) {
    for (int i = 0; i < LIGHT_COUNT * 4; ++i)
        out[i] = g_Lights.colour[i] * g_Lights.enabled[i / 4];
}
