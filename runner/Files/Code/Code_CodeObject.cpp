// Code objects, the code table and the execution entries of events and scripts.
#include "Files/Code/Code_CodeObject.h"

#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Table.h"
#include "Files/Interpreter/Interpreter.h"
#include "Platform/MemoryManager.h"

bool Code_OldExecution = false;

namespace {
CodeSource g_source;

// Every code object made, in a list; and the code table of the game data, by position.
struct CodeObjects {
    CCode* listHead = nullptr;
    int32_t listCount = 0;
    CCode** table = nullptr;
    int32_t tableCount = 0;
    int32_t tableCapacity = 0;
};
CodeObjects g_code;
}  // namespace

void Code_SetSource(const CodeSource& source) {
    g_source = source;
}
const CodeSource& Code_GetSource() {
    return g_source;
}

CCode* Code_ListHead() {
    return g_code.listHead;
}
int32_t Code_ListCount() {
    return g_code.listCount;
}

CCode::CCode(int32_t index, int32_t flag) : index(index) {
    ScriptValue_MakeReal(&value, 0.0);
    value.kindWord = 0;
    if (CompiledCode) {
        if (index >= 0 && index < g_source.compiledCount && g_source.compiled) {
            entry = &g_source.compiled[index];
            name = entry->name;
        }
    } else if (index >= 0 && index < g_source.bytecodeEntryCount && g_source.loadEntry) {
        g_source.loadEntry(this, index);
    }
    if (!source) source = "";
    sourceAgain = source;
    state = 1;
    kind = (flag == 1) ? CODE_KIND_FLAGGED : CODE_KIND_CODE;
    if (index >= 0) {
        next = g_code.listHead;
        g_code.listHead = this;
        ++g_code.listCount;
    }
}

CCode::~CCode() {
    ScriptValue_Release(&value);
    // A destroyed object never stays on the list (even a kept one), and the count follows what
    // is removed, so that walking the list by its count stays safe.
    CCode** link = &g_code.listHead;
    while (*link && *link != this)
        link = &(*link)->next;
    if (*link) {
        *link = next;
        --g_code.listCount;
    }
}

int32_t Code_Add(int32_t index, int32_t flag) {
    if (g_code.tableCount == g_code.tableCapacity) {
        int32_t listLength = CompiledCode ? g_source.compiledCount : g_source.bytecodeEntryCount;
        int32_t capacity = g_code.tableCapacity == 0 ? listLength : (g_code.tableCapacity * 3 + 1) / 2;
        if (capacity <= g_code.tableCount)
            capacity = g_code.tableCount + 1;  // an empty code list still takes entries
        MemoryManager::SetLength(&g_code.table, sizeof(CCode*) * static_cast<size_t>(capacity),
                                 "Files/Code/Code_Main", 137);
        g_code.tableCapacity = capacity;
    }
    bool hasCode = CompiledCode || g_source.bytecodeEntryCount > 0;
    g_code.table[g_code.tableCount] = (hasCode && index != -1) ? new CCode(index, flag) : nullptr;
    return g_code.tableCount++;
}

CCode* Code_Get(int32_t position) {
    return (position >= 0 && position < g_code.tableCount) ? g_code.table[position] : nullptr;
}

int32_t Code_Count() {
    return g_code.tableCount;
}

void Code_FreeAll() {
    for (int32_t i = 0; i < g_code.tableCount; ++i)
        delete g_code.table[i];
    if (g_code.table) MemoryManager::Free(g_code.table);
    g_code.table = nullptr;
    g_code.tableCount = g_code.tableCapacity = 0;
}

void Code_Main_Shutdown() {}

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags) {
    if (Code_OldExecution) return true;
    ScriptErrorPending = false;
    if (!code) return true;
    ProfileZone profileZone(PROFILE_CODE, code->index);
    switch (code->kind) {
        case CODE_KIND_CODE:
        case CODE_KIND_FLAGGED:
            if (code->entry && code->entry->routine)
                code->entry->routine(self, other, nullptr, 0, nullptr);
            else if (code->code)
                Interpreter_RunBytecode(code, self, other, result, flags);
            break;
        case CODE_KIND_CONSTANT:
            if (result) ScriptValue_Assign(result, &code->value);
            break;
        default:
            break;
    }
    return true;
}

bool Code_ExecuteWithReport(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags) {
    return Code_Execute(self, other, code, result, flags);
}

bool Code_ExecuteScript(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags) {
    return Code_Execute(self, other, code, result, flags);
}
