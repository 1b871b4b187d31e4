// The built-in function table, name lookup and the call-by-index entry of compiled code.
#include "Files/Function/Function_Table.h"

#include <cstring>
#include <memory>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Extension/Extension.h"
#include "Files/Script/Script_Main.h"
#include "Platform/MemoryManager.h"

BuiltinFunctionEntry* CurrentBuiltin = nullptr;
bool CompiledCode = false;

namespace {
BuiltinFunctionEntry* g_table = nullptr;
int g_count = 0;
int g_capacity = 0;

// Allocations made inside a built-in are labelled with its name in the allocation log.
struct InstallLogHook {
    InstallLogHook() { MemoryManager_SetLogHooks(Function_CurrentBuiltinName, nullptr); }
} g_installLogHook;
}  // namespace

const char* Function_CurrentBuiltinName() {
    return CurrentBuiltin ? CurrentBuiltin->name : nullptr;
}

void Function_Add(const char* name, BuiltinRoutine routine, int argumentCount, int flag) {
    if (!name) return;
    if (g_count == g_capacity) {
        g_capacity += FUNCTION_TABLE_GROWTH;
        MemoryManager::SetLength(&g_table, sizeof(BuiltinFunctionEntry) * static_cast<size_t>(g_capacity),
                                 "Files/Code/Code_Function", 71);
    }
    BuiltinFunctionEntry& e = g_table[g_count++];
    size_t length = strlen(name);
    if (length >= FUNCTION_NAME_SIZE) {
        // No registration passes such a name; keep the table consistent and say so.
        TraceConsole->Output(
            "WARNING: built-in function name \"%s\" is longer than %d characters and was cut\n", name,
            FUNCTION_NAME_SIZE - 1);
        length = FUNCTION_NAME_SIZE - 1;
    }
    memcpy(e.name, name, length);
    e.name[length] = '\0';
    e.routine = routine;
    e.argumentCount = argumentCount;
    e.flag = static_cast<uint8_t>(flag);
    e.id = -1;
}

void Function_Replace(const char* name, BuiltinRoutine routine) {
    if (!name) return;
    for (int i = 0; i < g_count; ++i) {
        if (strcmp(g_table[i].name, name) == 0) {
            g_table[i].routine = routine;
            return;
        }
    }
}

bool Function_Find(const char* name, int* id) {
    *id = -1;
    if (!name || !*name) return false;
    if (int n = Script_FindByName(name); n >= 0) {
        *id = FUNCTION_ID_SCRIPT + n;
        return true;
    }
    if (int n = Extension_FindFunction(name); n >= 0) {
        *id = FUNCTION_ID_EXTENSION + n;
        return true;
    }
    if (!CompiledCode && strcmp(name, "script_execute") == 0) {
        *id = FUNCTION_ID_SCRIPT_EXECUTE;
        return true;
    }
    for (int i = 0; i < g_count; ++i) {
        if (strcmp(g_table[i].name, name) == 0) {
            *id = i;
            return true;
        }
    }
    return false;
}

bool Function_GetInfo(int index, const char** name, BuiltinRoutine* routine, int* argumentCount, int* flag) {
    if (index < 0 || index >= g_count) return false;
    const BuiltinFunctionEntry& e = g_table[index];
    if (name) *name = e.name;
    if (routine) *routine = e.routine;
    if (argumentCount) *argumentCount = e.argumentCount;
    if (flag) *flag = e.flag;
    return true;
}

namespace {
ScriptValue* CallEntry(CInstance* self, CInstance* other, ScriptValue* result, int argc, int index,
                       ScriptValue* args) {
    ProfileZone profileZone(PROFILE_BUILTIN, index);
    ScriptValue_Release(result);
    // Extension functions answer nothing for an id outside their tables.
    if (index >= FUNCTION_ID_EXTENSION) {
        Extension_CallFunction(index - FUNCTION_ID_EXTENSION, argc, args, result);
        return result;
    }
    if (index < 0 || index >= g_count || !g_table[index].routine) {
        Error_Fatal("Unknown built-in function called, index %d", index);
        return result;
    }
    BuiltinFunctionEntry* saved = CurrentBuiltin;
    CurrentBuiltin = &g_table[index];
    CurrentBuiltin->routine(result, self, other, argc, args);
    CurrentBuiltin = saved;
    return result;
}
}  // namespace

ScriptValue* Function_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int argc, int index,
                                  ScriptValue** args) {
    if (argc < 0) argc = 0;
    // The built-in borrows bit-for-bit copies: no references are taken.
    constexpr int kInline = 16;
    ScriptValue inlineArgs[kInline];
    std::unique_ptr<ScriptValue[]> heapArgs;
    ScriptValue* copies = inlineArgs;
    if (argc > kInline) {
        heapArgs.reset(new ScriptValue[argc]);
        copies = heapArgs.get();
    }
    for (int i = 0; i < argc; ++i)
        memcpy(&copies[i], args[i], sizeof(ScriptValue));
    return CallEntry(self, other, result, argc, index, copies);
}

ScriptValue* Function_CallByIndexArray(CInstance* self, CInstance* other, ScriptValue* result, int argc,
                                       int index, ScriptValue* args) {
    ScriptValue none;
    ScriptValue_SetUndefined(&none);
    return CallEntry(self, other, result, argc < 0 ? 0 : argc, index, args ? args : &none);
}

void Function_Clear() {
    if (g_table) MemoryManager::Free(g_table);
    g_table = nullptr;
    g_count = 0;
    g_capacity = 0;
    CurrentBuiltin = nullptr;
}

int Function_Count() {
    return g_count;
}
int Function_Capacity() {
    return g_capacity;
}

const BuiltinFunctionEntry* Function_Entry(int index) {
    return (index >= 0 && index < g_count) ? &g_table[index] : nullptr;
}

int Function_ResolveCompiledNames(CompiledBuiltinName* names) {
    if (!names) return 0;
    int notBuiltins = 0;
    for (CompiledBuiltinName* r = names; r->name; ++r) {
        int id;
        Function_Find(r->name, &id);
        r->index = id;
        if (id < 0) {
            TraceConsole->Output(
                "WARNING: the compiled game calls the built-in function \"%s\", which does not exist\n",
                r->name);
            ++notBuiltins;
        } else if (id >= g_count) {
            TraceConsole->Output(
                "WARNING: the compiled game calls the built-in function \"%s\", but that name is a script or "
                "extension function (id %d)\n",
                r->name, id);
            ++notBuiltins;
        }
    }
    return notBuiltins;
}
