// Shaders: the shader table (SHDR chunk), each shader's compiled program and uniform table, the
// shader in force while drawing (chosen lazily: the switch happens, with a batch flush, only when
// the wanted shader differs from the one in force), the uniform setters, and what the error report
// and the resource built-ins ask of them.
//
// A record keeps every word of the file. The device compiles the desktop GLSL (1.20) pair, else
// the GLSL ES pair; the HLSL texts are kept and never compiled. A uniform handle is the index of
// an entry in the shader's uniform table; an entry's register is the device's register index for
// it, and its count the registers it spans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"

class GameDataView;
struct Matrix4;

// The runtime's built-in uniforms, fed on every switch to a shader that declares them.
enum ShaderBuiltinUniform : int32_t {
    SHADER_U_BASE_TEXTURE = 0,  // the sampler's texture stage, not a uniform index
    SHADER_U_MATRICES,
    SHADER_U_LIGHTS_DIRECTION,
    SHADER_U_LIGHTS_POSRANGE,
    SHADER_U_LIGHTS_COLOUR,
    SHADER_U_AMBIENT_COLOUR,
    SHADER_U_LIGHTING_ENABLED,
    SHADER_U_COUNT,
};
// Their names in the shaders ("wq_BaseTexture", "wq_Matrices", ...).
extern const char* const kShaderBuiltinUniformNames[SHADER_U_COUNT];

struct CShader {
    int32_t index = 0;
    std::string name;
    int32_t type = 0;  // bit 31 cleared
    bool extended = false;
    // Words 2..9: GLSL ES vertex and fragment, GLSL vertex and fragment, HLSL vertex and pixel,
    // and two more. Empty for a 0 offset.
    std::string sources[8];
    int32_t version = 0;          // of the extension
    uint32_t blobs[4][2] = {};    // (offset, size) of the precompiled programs, kept unused
    uint32_t further[2] = {};     // the two offsets of version 2 and later, kept unused
    std::vector<std::string> attributes;
    // Empty when the shader is usable.
    std::string error;
    bool failed = false;
    int32_t failedStage = 0;  // 0 vertex, 1 fragment
    GfxShader* native = nullptr;
    std::vector<GfxShaderConstant> uniforms;  // names point into uniformNames
    std::vector<std::string> uniformNames;
    int32_t builtin[SHADER_U_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
};

// Empties the shader table (before the chunks of every load, and at reset). Also clears the
// pending and current shader.
void Shader_Init();
// The SHDR chunk; false, with the view's error set, when it is malformed.
bool SHDR_Load(GameDataView& file, uint32_t offset, uint32_t length);

int32_t Shader_GetCount();
// Null outside the table or for an empty slot.
CShader* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
// The index of the first shader with exactly that name, or -1.
int32_t Shader_Find(const char* name);

// Compiles on the current device (false without one); fills the uniform table. The load calls it
// for every record (the device exists by then).
bool Shader_Compile(CShader* shader);

// Selection: the wanted shader (null: none) and, when it differs from the one in force, the
// switch: flush, bind, feed the built-in uniforms.
void Shader_SetPending(CShader* shader);
CShader* Shader_GetPending();
CShader* Shader_GetCurrent();
bool Shader_Changed();
void Shader_Apply();

// Uniform handle (index in the table) by name: "_" + name first, then name; -1 when none.
int32_t ShaderM_GetUniform(const CShader* shader, const char* name);
// The sampler's texture stage, by the same search; -1 when none.
int32_t ShaderM_GetSamplerIndex(const CShader* shader, const char* name);
// Setters on the current shader; false when nothing reached the device. The entry's own register
// file (float, integer or boolean) takes the values, converted to it.
bool ShaderM_SetUniformB(int32_t index, int32_t count, float a, float b, float c, float d);
bool ShaderM_SetUniformI(int32_t index, int32_t count, float a, float b, float c, float d);
bool ShaderM_SetUniformF(int32_t index, int32_t count, float a, float b, float c, float d);
bool ShaderM_SetUniformFArray(int32_t index, int32_t count, const float* values);
bool ShaderM_SetUniformIArray(int32_t index, int32_t count, const int32_t* values);
bool ShaderM_SetUniformMatrix(int32_t index, int32_t matrices, const float* values);

// The shader whose compilation failed (reported as an event of type EVENT_TYPE_SHADER): its name,
// and in *fragment whether the fragment stage failed. Null when none.
const char* Shader_FailedCompileName(bool* fragment);

// A clear drawn as a quad runs without the script's shader: set it aside, then put it back.
void Shader_SuspendForClear();
void Shader_ResumeAfterClear();

// After every transform change: the matrices in TRANSFORM_* order (view, projection, world,
// world-view, world-view-projection) for the current shader's matrix uniform.
void Shader_SetMatrices(const Matrix4* matrices, int32_t count);
