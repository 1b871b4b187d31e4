// The game-data file: the header pre-pass, then the main pass over every chunk, with the readers
// of sprites, backgrounds, paths and fonts installed and a small compiled code table; a file that
// loads then has its sounds prepared (WAV images, Ogg images decoded whole) on a loopback output.
#include <vector>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Console.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/Path/Path_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "Files/Sprite/Sprite_Main.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Routine(CInstance*, CInstance*, ScriptValue* result, int, ScriptValue**) {
    if (result) ScriptValue_MakeReal(result, 1);
}
const CompiledCodeEntry kCode[] = {{"a", Routine}, {"b", Routine}, {"c", Routine}, {"d", Routine},
                                   {"e", Routine}, {"f", Routine}, {"g", Routine}, {"h", Routine}};
CompiledGameInfo g_info;

void NoBuiltin(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

// A clean runtime, then the readers and services a load uses.
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    HeadlessMode = true;
    g_info = CompiledGameInfo{};
    g_info.codeTable = kCode;
    g_info.codeCount = 8;
    GameData_SetCompiledGame(&g_info);
    for (const char* name : {"show_message", "instance_create", "draw_text"})
        Function_Add(name, NoBuiltin, 1, 0);
}

}  // namespace

FUZZ_TARGET(gamedata) {
    if (size > (16u << 20)) return 0;
    ResetForInput();
    // The passes patch the file in place: a copy of its own.
    std::vector<uint8_t> file(data, data + size);
    const uint32_t n = static_cast<uint32_t>(size);
    if (GameData_PrePass(file.data(), n) && GameData_ProcessChunks(file.data(), n)) {
        SoundOutput_Set(SoundOutput_Loopback());
        Sound_Prepare();
        // An asset's data lies inside the file.
        for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
            const AudioAsset* a = Audio_Asset(i);
            if (a && a->data && (a->data < file.data() || a->data + 4 > file.data() + n)) __builtin_trap();
        }
        Sound_Update();
    }
    Fuzz_ResetRuntime();
    return 0;
}
