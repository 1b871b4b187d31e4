// Extension packages: a game-data file through both passes, then the packages' preparation over
// whatever the EXTN chunk declared, the name lookups and a call of every id the tables hold. The
// bundle folder is an empty scratch folder: no library is ever opened.
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Extension/Extension.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_LoadSave.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Routine(CInstance*, CInstance*, ScriptValue* result, int, ScriptValue**) {
    if (result) ScriptValue_MakeReal(result, 1);
}
const CompiledCodeEntry kCode[] = {{"a", Routine}, {"b", Routine}, {"c", Routine}, {"d", Routine},
                                   {"e", Routine}, {"f", Routine}, {"g", Routine}, {"h", Routine}};
CompiledGameInfo g_info;

void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    HeadlessMode = true;
    Fuzz_EmptyScratchFolder();
    LoadSave_SetBundleRoot(Fuzz_ScratchFolder());
    g_info = CompiledGameInfo{};
    g_info.codeTable = kCode;
    g_info.codeCount = 8;
    GameData_SetCompiledGame(&g_info);
}

}  // namespace

FUZZ_TARGET(extension) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    std::vector<uint8_t> file(data, data + size);
    const uint32_t n = static_cast<uint32_t>(size);
    if (GameData_PrePass(file.data(), n) && GameData_ProcessChunks(file.data(), n)) {
        if (!Extension_Prepare()) __builtin_trap();
        // No library can be bound here: every call of every id answers real 0 or leaves the result.
        for (int32_t id = -1; id <= 70000; ++id) {
            ScriptValue result;
            ScriptValue_SetUndefined(&result);
            if (Extension_CallFunction(id, 0, nullptr, &result) &&
                !(result.Is(ValueKind::Undefined) || (result.Is(ValueKind::Real) && result.real == 0)))
                __builtin_trap();
            ScriptValue_Release(&result);
        }
        if (DLL_Count() != 0) __builtin_trap();
        for (const char* name : {"pkg_add", "pkg_text", "pkg_many", "pkg_init", "qx_fn", ""})
            if (Extension_FindFunction(name) < -1) __builtin_trap();
        Extension_RunInitFunctions();
        Extension_RunFinalFunctions();
    }
    Fuzz_ResetRuntime();
    return 0;
}
