// Variable ids and names, the built-in variable table, access on one instance and on the global
// object, and the globals block of a game save.
#include "Files/Variable/Variable.h"

#include <cstring>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Variable/Variable_List.h"
#include "Platform/MemoryManager.h"

QzObjectBase* GlobalObject = nullptr;
bool TargetNotFound = false;
uint8_t* GlobalVarFlags = nullptr;
int32_t GlobalVarFlagCount = 0;
bool Code_Variable_NewLayout = false;

// ---- Built-in variable table ----
namespace {
BuiltinVariableEntry g_builtins[VARIABLE_BUILTIN_MAX_ROWS];
int32_t g_builtinCount = 0;
}  // namespace

void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    if (g_builtinCount >= VARIABLE_BUILTIN_MAX_ROWS) {
        ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    BuiltinVariableEntry& e = g_builtins[g_builtinCount++];
    e.name = String_Duplicate(name);
    e.getter = getter;
    e.setter = setter;
    e.settable = setter != nullptr;
}

int32_t Variable_BuiltIn_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_builtinCount; ++i)
        if (g_builtins[i].name && strcmp(g_builtins[i].name, name) == 0) return i;
    return -1;
}

const char* Variable_BuiltIn_GetName(int32_t row) {
    if (row < 0 || row >= g_builtinCount) return "<unknown built-in variable>";
    return g_builtins[row].name;
}

int32_t Variable_BuiltIn_Count() {
    return g_builtinCount;
}

const BuiltinVariableEntry* Variable_BuiltIn_Entry(int32_t row) {
    return (row >= 0 && row < g_builtinCount) ? &g_builtins[row] : nullptr;
}

void Variable_BuiltIn_Clear() {
    for (int32_t i = 0; i < VARIABLE_BUILTIN_MAX_ROWS; ++i) {
        if (g_builtins[i].name) MM_FREE(g_builtins[i].name);
        g_builtins[i] = BuiltinVariableEntry{};
    }
    g_builtinCount = 0;
    if (GlobalVarFlags) MM_FREE(GlobalVarFlags);
    GlobalVarFlags = nullptr;
    GlobalVarFlagCount = 0;
}

// ---- Names and ids ----
namespace {
struct NameArray {
    char** names = nullptr;
    int32_t count = 0;

    void Resize(int32_t n) {
        Free();
        if (n <= 0) return;
        names = static_cast<char**>(MM_ALLOC(sizeof(char*) * static_cast<size_t>(n), true));
        count = n;
    }
    void Free() {
        for (int32_t i = 0; i < count; ++i)
            if (names[i]) MM_FREE(names[i]);
        if (names) MM_FREE(names);
        names = nullptr;
        count = 0;
    }
    void Store(int32_t slot, const char* name) {
        if (slot < 0 || slot >= count) return;
        if (names[slot]) MM_FREE(names[slot]);
        names[slot] = String_Duplicate(name);
    }
    const char* At(int32_t slot) const { return (slot >= 0 && slot < count) ? names[slot] : nullptr; }
    int32_t Find(const char* name) const {
        for (int32_t i = 0; i < count; ++i)
            if (names[i] && strcmp(names[i], name) == 0) return i;
        return -1;
    }
};

struct LocalNames {
    char* codeName;
    std::vector<char*> names;
};

// The variable names of the game data: by slot per scope, the old-style list, each code entry's
// locals.
struct VariableNames {
    NameArray globals;
    NameArray instances;
    std::vector<char*> old;  // position + 100,000 is the id
    std::vector<LocalNames> locals;
};
VariableNames g_names;

const char* OrUnknown(const char* name) {
    return name ? name : "<unknown variable>";
}
}  // namespace

void Code_Variable_SetCounts(int32_t globals, int32_t instances) {
    g_names.globals.Resize(globals);
    g_names.instances.Resize(instances);
}

int32_t Code_Variable_GlobalCount() {
    return g_names.globals.count;
}
int32_t Code_Variable_InstanceCount() {
    return g_names.instances.count;
}

int32_t Code_Variable_Register(const char* name, int32_t scope, int32_t slot) {
    switch (scope) {
        case VARIABLE_SCOPE_BUILTIN:
            return Variable_BuiltIn_Find(name);
        case VARIABLE_SCOPE_GLOBAL:
            g_names.globals.Store(slot, name);
            break;
        case VARIABLE_SCOPE_INSTANCE:
            g_names.instances.Store(slot, name);
            break;
        default:
            break;
    }
    return VARIABLE_SLOT_BASE + slot;
}

int32_t Code_Variable_FindOld(const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < g_names.old.size(); ++i)
        if (strcmp(g_names.old[i], name) == 0) return VARIABLE_SLOT_BASE + static_cast<int32_t>(i);
    return -1;
}

int32_t Code_Variable_Find(const char* name) {
    int32_t row = Variable_BuiltIn_Find(name);
    if (row >= 0) return row;
    int32_t id = Code_Variable_FindOld(name);
    if (id >= 0) return id;
    g_names.old.push_back(String_Duplicate(name ? name : ""));
    return VARIABLE_SLOT_BASE + static_cast<int32_t>(g_names.old.size() - 1);
}

int32_t Code_Variable_FindInstanceSlot(const char* name) {
    return name ? g_names.instances.Find(name) : -1;
}
int32_t Code_Variable_FindGlobalSlot(const char* name) {
    return name ? g_names.globals.Find(name) : -1;
}

int32_t Code_Variable_FindSlotFor(const QzObjectBase* object, const char* name) {
    if (object && object == GlobalObject && !ScriptObjectMode) return Code_Variable_FindGlobalSlot(name);
    return Code_Variable_FindInstanceSlot(name);
}

void Code_Variable_AddLocalNames(const char* codeName, int32_t count, const char* const* names) {
    LocalNames record;
    record.codeName = String_Duplicate(codeName ? codeName : "");
    for (int32_t i = 0; i < count; ++i)
        record.names.push_back(String_Duplicate(names[i] ? names[i] : ""));
    g_names.locals.push_back(std::move(record));
}

const char* Code_Variable_GetName(const char* codeName, int32_t scope, int32_t id) {
    if (id < VARIABLE_SLOT_BASE) return Variable_BuiltIn_GetName(id);
    return Code_Variable_GetSlotName(codeName, scope, id);
}

const char* Code_Variable_GetSlotName(const char* codeName, int32_t scope, int32_t id) {
    int32_t slot = id - VARIABLE_SLOT_BASE;
    if (Code_Variable_NewLayout) {
        if (scope == VARIABLE_SCOPE_GLOBAL) return OrUnknown(g_names.globals.At(slot));
        if (scope == VARIABLE_SCOPE_LOCAL || scope == VARIABLE_SCOPE_LOCAL_ALT) {
            if (!codeName) return "<unknown variable>";
            for (const LocalNames& r : g_names.locals) {
                if (strcmp(r.codeName, codeName) != 0) continue;
                if (slot >= 0 && slot < static_cast<int32_t>(r.names.size())) return r.names[slot];
                break;
            }
            return "<unknown variable>";
        }
        if (scope == VARIABLE_SCOPE_INSTANCE || scope == VARIABLE_SCOPE_INSTANCE_OTHER ||
            scope == VARIABLE_SCOPE_INSTANCE_ALT || scope > VARIABLE_SLOT_BASE)
            return OrUnknown(g_names.instances.At(slot));
    }
    if (slot >= 0 && slot < static_cast<int32_t>(g_names.old.size())) return g_names.old[slot];
    return "<unknown variable>";
}

void Code_Variable_Free() {
    g_names.globals.Free();
    g_names.instances.Free();
    for (char* n : g_names.old)
        MM_FREE(n);
    g_names.old.clear();
    for (LocalNames& r : g_names.locals) {
        MM_FREE(r.codeName);
        for (char* n : r.names)
            MM_FREE(n);
    }
    g_names.locals.clear();
}

void Code_Variable_Shutdown() {}

// ---- Access on one instance ----
namespace {
bool HasNumberedSlots(const QzObjectBase* object) {
    return object->slots || object->slotCount > 0;
}
bool UsesNamedList(const QzObjectBase* object) {
    return !HasNumberedSlots(object) && object->names;
}
}  // namespace

bool Variable_Get(CInstance* instance, int32_t id, int32_t index, ScriptValue* result) {
    if (id < VARIABLE_BUILTIN_LIMIT) {
        const BuiltinVariableEntry* row = Variable_BuiltIn_Entry(id);
        if (!row || !row->getter) return false;
        return row->getter(instance, index, result);
    }
    if (!instance) return false;
    if (UsesNamedList(instance)) return instance->names->GetById(id, index, result);
    return ScriptValue_GetIndexed(result, instance->GetSlot(id - VARIABLE_SLOT_BASE), index);
}

bool Variable_Set(CInstance* instance, int32_t id, int32_t index, const ScriptValue* value) {
    if (id >= VARIABLE_BUILTIN_LIMIT) {
        if (!instance) return false;
        if (UsesNamedList(instance))
            instance->names->SetById(id, index, value);
        else
            ScriptValue_SetIndexed(instance->GetSlot(id - VARIABLE_SLOT_BASE), value, index);
        return true;
    }
    const BuiltinVariableEntry* row = Variable_BuiltIn_Entry(id);
    if (!row || !row->settable) return false;
    return row->setter(instance, index, const_cast<ScriptValue*>(value));
}

// ---- Global object ----
void Variable_Global_Create(int32_t slotCount) {
    Variable_Global_Free();
    GlobalObject = QzObjectBase_Alloc(slotCount, static_cast<uint32_t>(ValueKind::Unset), false);
}

void Variable_Global_Free() {
    if (GlobalObject) QzObjectBase_Free(GlobalObject);
    GlobalObject = nullptr;
}

void Variable_Global_Set(int32_t id, int32_t index, const ScriptValue* value) {
    if (!GlobalObject) return;
    if (HasNumberedSlots(GlobalObject) || !GlobalObject->names) {
        ScriptValue* slot = GlobalObject->GetSlot(id - VARIABLE_SLOT_BASE);
        uint32_t flags = slot->flags;
        bool wasUnset = slot->Is(ValueKind::Unset);
        ScriptValue_SetIndexed(slot, value, index);
        // The cell may have moved into an array element; the slot itself keeps its attributes.
        slot->flags = flags;
        if (wasUnset) slot->flags = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
    } else {
        GlobalObject->names->SetById(id, index, value);
    }
}

bool Variable_Global_Get(int32_t id, int32_t index, ScriptValue* result) {
    if (!GlobalObject) return false;
    if (UsesNamedList(GlobalObject)) return GlobalObject->names->GetById(id, index, result);
    bool answer = ScriptValue_GetIndexed(result, GlobalObject->GetSlot(id - VARIABLE_SLOT_BASE), index);
    if (!GlobalObject->names || !result->Is(ValueKind::Unset)) return answer;
    const char* name = Code_Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, id);
    if (CVariableListNode* node = GlobalObject->names->Find(name)) {
        ScriptValue_Assign(result, &node->value);
        return true;
    }
    int functionId;
    if (Function_Find(name, &functionId)) {
        BuiltinRoutine routine = nullptr;
        Function_GetInfo(functionId, nullptr, &routine, nullptr, nullptr);
        ScriptValue_Release(result);
        ScriptValue_MakeObject(result);
        result->obj->AddPointer("[[Call_Cpp]]", reinterpret_cast<void*>(routine), 0);
        return true;
    }
    return answer;
}

void Variable_Global_InitFlags() {
    if (GlobalVarFlags) MM_FREE(GlobalVarFlags);
    GlobalVarFlags = static_cast<uint8_t*>(MM_ALLOC(VARIABLE_GLOBAL_FLAG_COUNT, true));
    GlobalVarFlagCount = VARIABLE_GLOBAL_FLAG_COUNT;
}

bool Variable_Global_IsFlagged(int32_t id) {
    int32_t i = id - VARIABLE_SLOT_BASE;
    return GlobalVarFlags && i >= 0 && i < GlobalVarFlagCount && GlobalVarFlags[i] != 0;
}

// ---- Game save ----
namespace {
void WriteS32(IBuffer* buffer, int32_t n) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, n);
    buffer->Write(buffer_s32, &v);
}

// A count read from the save; false when the data has ended. Every stored element takes at least
// four bytes, so a count beyond what is left is damaged data and reads as 0.
bool ReadCount(IBuffer* buffer, int32_t* count) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, 0.0);
    if (buffer->Read(buffer_s32, &v) != 0) return false;
    int32_t n = ScriptValue_ToInt32(&v);
    int32_t remaining = buffer->size - buffer->position;
    if (n < 0 || remaining < 0 || n > remaining / 4) n = 0;
    *count = n;
    return true;
}
}  // namespace

void Variable_Global_Save(IBuffer* buffer) {
    int32_t count = Code_Variable_GlobalCount();
    WriteS32(buffer, count);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* slot = GlobalObject ? GlobalObject->GetSlot(i) : nullptr;
        ScriptValue none;
        ScriptValue_MakeKind(&none, ValueKind::Unset);
        ScriptValue_WriteToBuffer(slot ? slot : &none, buffer);
    }
    WriteS32(buffer, GlobalVarFlagCount);
    for (int32_t i = 0; i < GlobalVarFlagCount; ++i)
        WriteS32(buffer, GlobalVarFlags[i] ? 1 : 0);
}

void Variable_Global_Load(IBuffer* buffer) {
    int32_t stored = 0;
    if (!ReadCount(buffer, &stored)) return;
    int32_t count = Code_Variable_GlobalCount();
    if (stored != count) Error_Fatal("Save game format has changed");
    for (int32_t i = 0; i < stored; ++i) {
        ScriptValue value;
        ScriptValue_SetUndefined(&value);
        ScriptValue_ReadFromBuffer(&value, buffer);
        if (GlobalObject && i < count) {
            ScriptValue* slot = GlobalObject->GetSlot(i);
            ScriptValue_Release(slot);
            *slot = value;  // the slot takes over the value's reference
            if (slot->Is(ValueKind::Array) && slot->arr && slot->arr->owner == &value)
                slot->arr->owner = slot;
        } else {
            ScriptValue_Release(&value);
        }
    }
    int32_t flagCount = 0;
    if (!ReadCount(buffer, &flagCount)) return;
    if (GlobalVarFlags) MM_FREE(GlobalVarFlags);
    GlobalVarFlags = nullptr;
    GlobalVarFlagCount = 0;
    if (flagCount > 0) {
        GlobalVarFlags = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(flagCount), true));
        GlobalVarFlagCount = flagCount;
    }
    for (int32_t i = 0; i < flagCount; ++i) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, 0.0);
        if (buffer->Read(buffer_s32, &v) != 0) break;
        GlobalVarFlags[i] = ScriptValue_ToReal(&v) != 0.0 ? 1 : 0;
    }
}
