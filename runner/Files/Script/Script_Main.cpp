#include "Files/Script/Script_Main.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Object/Object_Base.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Script/Script_Class.h"
#include "Platform/NamedTable.h"

ScriptValue* ScriptArguments = nullptr;
int32_t ScriptArgumentCount = 0;

namespace {
NamedTable<CScript> g_scripts("script");
std::vector<int32_t> g_globalInit;
}  // namespace

void Script_FreeAll() {
    g_scripts.Free();
    g_globalInit.clear();
}

void Script_Free() {
    Script_FreeAll();
}

bool SCPT_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 8, "script", &count, &entries))
        return false;
    Script_FreeAll();
    g_scripts.Reset(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        CScript* script = new CScript("");
        ok = script->Load(file, entries[i]);
        g_scripts.Place(i, script, ok ? script->name : nullptr);
    }
    delete[] entries;
    return ok;
}

bool GLOB_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    uint32_t count;
    if (length < 4 || !file.U32(offset, &count, "the global-initialisation list"))
        return file.Fail("the global-initialisation list is cut short");
    if (static_cast<uint64_t>(count) * 4 > length - 4)
        return file.Fail("the global-initialisation list claims %u entries, more than it holds", count);
    g_globalInit.clear();
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = GameData_LoadI32(file.Data() + offset + 4 + 4ull * i);
        if (id < 0 || !GameData_CodeIdValid(id))
            return file.Fail("the global-initialisation list names code %d, outside the game's code", id);
        g_globalInit.push_back(id);
    }
    return true;
}

int32_t Script_GetCount() {
    return g_scripts.Count();
}

CScript* Script_Get(int32_t index) {
    return g_scripts.Get(index);
}

bool Script_Exists(int32_t index) {
    return g_scripts.Exists(index);
}

const char* Script_GetName(int32_t index) {
    return g_scripts.Name(index);
}

int32_t Script_FindByName(const char* name) {
    return g_scripts.FindLast(name);
}

int32_t Script_GlobalInitCount() {
    return static_cast<int32_t>(g_globalInit.size());
}

// Global-initialisation code and a script's top level run with the global object as self and
// other. Code routines take instances, and the global object is not one: until the world gives
// the global object an instance view, that code runs with no self and no other.
bool Script_Prepare() {
    for (int32_t i = 0; i < g_scripts.Count(); ++i) {
        CScript* script = g_scripts.Get(i);
        if (!script || script->Compile()) continue;
        char text[1024];
        const char* last = Error_GetLastErrorText();
        snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", script->name, last ? last : "");
        Error_ShowMessage(text, true);
        return false;
    }
    for (int32_t id : g_globalInit) {
        CCode* code = new CCode(id, 0);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Code_ExecuteWithReport(nullptr, nullptr, code, &result, 0);
        ScriptValue_Release(&result);
        delete code;
    }
    if (ScriptObjectMode) {
        for (int32_t i = 0; i < Script_GetCount(); ++i) {
            CScript* script = g_scripts.Get(i);
            if (!script || !script->code || script->codeIndex < 0) continue;
            GameDataCodeEntry entry;
            if (!GameData_GetCodeEntry(script->codeIndex, &entry) || entry.field16 != 0) continue;
            ScriptValue result;
            ScriptValue_SetUndefined(&result);
            Script_Perform(i, nullptr, nullptr, 0, &result, nullptr);
            ScriptValue_Release(&result);
        }
    }
    return true;
}

bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                    ScriptValue* arguments) {
    ScriptValue* savedArguments = ScriptArguments;
    int32_t savedCount = ScriptArgumentCount;
    CScript* script = Script_Get(index);
    if (!script) return false;
    // A code object without bytecode to run (or that names a compiled entry) has nothing to do.
    if (script->code && (script->code->entry || !script->code->code)) return true;
    if (argc < 0 || !arguments) argc = 0;
    ScriptArguments = arguments;
    ScriptArgumentCount = argc;
    bool ok = true;
    if (script->code) {
        ok = Code_ExecuteScript(self, other, script->code, result, 1);
        if (!ok) {
            const char* last = Error_GetLastErrorText();
            TraceConsole->Output("In script %s:\n%s\n", script->name, last ? last : "");
        }
    } else if (script->compiledEntry && script->compiledEntry->routine) {
        ScriptValue* pointers[64];
        std::vector<ScriptValue*> many;
        ScriptValue** argv = pointers;
        if (argc > 64) {
            many.resize(static_cast<size_t>(argc));
            argv = many.data();
        }
        for (int32_t i = 0; i < argc; ++i)
            argv[i] = &arguments[i];
        script->compiledEntry->routine(self, other, result, argc, argv);
    }
    for (int32_t i = 0; i < argc; ++i) {
        ScriptValue_Release(&arguments[i]);
        ScriptValue_SetUndefined(&arguments[i]);
    }
    ScriptArguments = savedArguments;
    ScriptArgumentCount = savedCount;
    return ok;
}
