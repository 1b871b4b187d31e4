// Until the shader area is built: no shaders in the game data or in force; the SHDR chunk is skipped.
#include "Files/Shader/Shader.h"

#include "Files/GameData/GameData_File.h"

void Shader_Init() {}

bool SHDR_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("SHDR");
}

int32_t Shader_Find(const char*) {
    return -1;
}

const char* Shader_FailedCompileName(bool*) {
    return nullptr;
}

void Shader_SuspendForClear() {}
void Shader_ResumeAfterClear() {}

void Shader_SetMatrices(const Matrix4*, int32_t) {}
