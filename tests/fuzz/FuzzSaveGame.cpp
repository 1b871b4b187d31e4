#include "fuzz/FuzzSaveGame.h"

#include <stdlib.h>

#include <string>

#include "Files/IO/IO_Process.h"
#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Run.h"
#include "Files/Variable/Variable_Builtin.h"
#include "GameDataWriter.h"
#include "fuzz/FuzzTarget.h"

namespace {
void Routine(CInstance*, CInstance*, ScriptValue*, int, ScriptValue**) {}
const CompiledCodeEntry kCode[] = {{"a", Routine}, {"b", Routine}, {"c", Routine}, {"d", Routine}};
CompiledGameInfo g_info;

const std::vector<uint8_t>& GameBytes() {
    static const std::vector<uint8_t> bytes = [] {
        namespace gd = gamedata;
        gd::GameData g;
        gd::Object a, b;
        a.name = "a";
        b.name = "b";
        g.objects = {a, b};
        gd::Room kept, other;
        kept.name = "kept";
        kept.persistent = true;
        kept.instances = {{10, 20, 0, 100001}, {30, 40, 1, 100002}};
        other.name = "other";
        other.instances = {{5, 5, 1, 100003}};
        g.rooms = {kept, other};
        g.header.lastInstanceId = 100010;
        g.globalVariables = 4;
        g.instanceVariables = 3;
        return gd::Write(g);
    }();
    return bytes;
}
}  // namespace

bool Fuzz_StartSaveGame() {
    static std::vector<uint8_t> game;
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    HeadlessMode = true;
    static bool saveArea = false;
    if (!saveArea) {
        const std::string save = std::string(Fuzz_ScratchFolder()) + "/save";
        setenv("PLOVIK_SAVE_ROOT", save.c_str(), 1);
        LoadSave_SetBundleRoot(Fuzz_ScratchFolder());
        saveArea = true;
    }
    LoadSave_Reset();
    g_info = CompiledGameInfo{};
    g_info.codeTable = kCode;
    g_info.codeCount = 4;
    GameData_SetCompiledGame(&g_info);
    Process_SetExitRoutine([](int) {});
    Variable_BuiltIn_Init();
    game = GameBytes();  // the passes patch it in place
    const uint32_t n = static_cast<uint32_t>(game.size());
    if (!GameData_PrePass(game.data(), n) || !GameData_ProcessChunks(game.data(), n)) return false;
    BuildObjectEventLists();
    Room_StartFirst();
    return true;
}
