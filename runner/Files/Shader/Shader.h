// Shaders: the shader table (SHDR chunk), the shader in force while drawing, and what the error
// report and the resource built-ins ask of them.
#pragma once

#include <cstdint>

class GameDataView;
struct Matrix4;

// Empties the shader table (before the chunks of every load).
void Shader_Init();
// The SHDR chunk; false, with the view's error set, when it is malformed.
bool SHDR_Load(GameDataView& file, uint32_t offset, uint32_t length);

// The index of the shader with exactly that name, or -1.
int32_t Shader_Find(const char* name);

// The shader whose compilation failed (reported as an event of type EVENT_TYPE_SHADER): its name,
// and in *fragment whether the fragment stage failed. Null when none.
const char* Shader_FailedCompileName(bool* fragment);

// A clear drawn as a quad runs without the script's shader: set it aside, then put it back.
void Shader_SuspendForClear();
void Shader_ResumeAfterClear();

// After every transform change: the matrices in TRANSFORM_* order (view, projection, world,
// world-view, world-view-projection) for the current shader's matrix uniform.
void Shader_SetMatrices(const Matrix4* matrices, int32_t count);
