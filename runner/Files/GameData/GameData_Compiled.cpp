#include "Files/GameData/GameData_Compiled.h"

namespace {
CompiledGameInfo* g_info = nullptr;
}  // namespace

void GameData_SetCompiledGame(CompiledGameInfo* info) {
    g_info = info;
    CompiledCode = info && info->codeTable;
    CodeSource source;
    if (CompiledCode) {
        source.compiled = info->codeTable;
        source.compiledCount = info->codeCount;
    }
    Code_SetSource(source);
}

CompiledGameInfo* GameData_GetCompiledGame() {
    return g_info;
}
