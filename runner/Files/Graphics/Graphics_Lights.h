// Eight numbered lights, an ambient colour and the lighting switch for 3-D drawing. Each definition
// is kept twice: in arrays laid out as the shader uniforms that a shader switch uploads, and in the
// device's fixed-function lights, which are set at once.
#pragma once

#include <cstdint>

constexpr int32_t LIGHT_COUNT = 8;

struct LightState {
    uint32_t ambient = 0xFFFFFFFFu;  // as the script passed it (0xBBGGRR, top byte as passed)
    bool lighting = false;
    int32_t type[LIGHT_COUNT] = {};   // 0 directional, 1 point
    float enabled[LIGHT_COUNT] = {};  // 1 on, 0 off
    float direction[LIGHT_COUNT * 4] = {};
    float posRange[LIGHT_COUNT * 4] = {};
    float colour[LIGHT_COUNT * 4] = {};
};
extern LightState g_Lights;

void GR_Lights_Reset();

// Each reports "Light index out of range - must be between 0 and 7 (inclusive)" (not fatal) and
// changes nothing for an index outside 0..7.
void GR_Light_DefineAmbient(int32_t colour);
void GR_Light_DefineDirection(int32_t index, float dx, float dy, float dz, int32_t colour);
void GR_Light_DefinePoint(int32_t index, float x, float y, float z, float range, int32_t colour);
void GR_Light_Enable(int32_t index, bool on);
void GR_Lights_SetLighting(bool on);

// The uniforms of a shader switch: four floats each; colours times the light's on value.
void GR_Lights_AmbientUniform(float out[4]);
void GR_Lights_ColourUniform(float out[LIGHT_COUNT * 4]);
