// QzObjectBase: slots, named properties, marking; the slot-cell pool, the object pool and the
// object table.
#include "Files/Object/Object_Base.h"
#include "Files/GameData/GameData_File.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "Platform/MemoryManager.h"

uint32_t GC_CurrentPass = 0;

// ---- Slot cells: 65,535 values per chunk, never released ----
namespace {
constexpr int kCellsPerChunk = 65535;

struct SlotChunk {
    SlotChunk* next;
    alignas(16) ScriptValue cells[kCellsPerChunk];
};

struct FreeCell {
    FreeCell* next;
};

struct SlotCellPoolState {
    SlotChunk* chunks = nullptr;
    FreeCell* freeCells = nullptr;
    int64_t cellsInUse = 0;
    int64_t cellsFree = 0;
    int32_t chunkCount = 0;
};
SlotCellPoolState g_cells;

void AddChunk() {
    auto* chunk = static_cast<SlotChunk*>(malloc(sizeof(SlotChunk)));
    if (!chunk) abort();
    chunk->next = g_cells.chunks;
    g_cells.chunks = chunk;
    ++g_cells.chunkCount;
    // Thread the cells onto the free list so that the first cell is taken first.
    for (int i = kCellsPerChunk - 1; i >= 0; --i) {
        auto* cell = reinterpret_cast<FreeCell*>(&chunk->cells[i]);
        cell->next = g_cells.freeCells;
        g_cells.freeCells = cell;
    }
    g_cells.cellsFree += kCellsPerChunk;
}
}  // namespace

ScriptValue* SlotCellPool_Take() {
    if (!g_cells.freeCells) AddChunk();
    FreeCell* cell = g_cells.freeCells;
    g_cells.freeCells = cell->next;
    ++g_cells.cellsInUse;
    --g_cells.cellsFree;
    return reinterpret_cast<ScriptValue*>(cell);
}

void SlotCellPool_Return(ScriptValue* value) {
    auto* cell = reinterpret_cast<FreeCell*>(value);
    cell->next = g_cells.freeCells;
    g_cells.freeCells = cell;
    --g_cells.cellsInUse;
    ++g_cells.cellsFree;
}

bool SlotCellPool_Owns(const ScriptValue* cell) {
    for (SlotChunk* c = g_cells.chunks; c; c = c->next)
        if (cell >= c->cells && cell < c->cells + kCellsPerChunk) return true;
    return false;
}

SlotCellPoolStats SlotCellPool_Stats() {
    return {g_cells.cellsInUse, g_cells.cellsFree, g_cells.chunkCount};
}

// ---- Object table ----
namespace {
struct ObjectTableState {
    QzObjectBase** entries = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t searchStart = 0;
};
ObjectTableState g_table;
constexpr int32_t kTableInitialCapacity = 128;
}  // namespace

int32_t ObjectTable_Add(QzObjectBase* object) {
    if (!g_table.entries) {
        g_table.capacity = kTableInitialCapacity;
        g_table.entries = static_cast<QzObjectBase**>(Code_Alloc(sizeof(QzObjectBase*) * g_table.capacity));
        memset(g_table.entries, 0, sizeof(QzObjectBase*) * g_table.capacity);
        g_table.count = 0;
        g_table.searchStart = 0;
    }
    if (g_table.count >= g_table.capacity) {
        int32_t old = g_table.capacity;
        g_table.capacity = old * 3 / 2;
        g_table.entries = static_cast<QzObjectBase**>(
            Code_Realloc(g_table.entries, sizeof(QzObjectBase*) * g_table.capacity));
        memset(g_table.entries + old, 0, sizeof(QzObjectBase*) * (g_table.capacity - old));
    }
    int32_t index = g_table.searchStart;
    for (int32_t n = 0; n < g_table.capacity; ++n, index = (index + 1) % g_table.capacity)
        if (!g_table.entries[index]) break;
    g_table.entries[index] = object;
    object->tableIndex = index;
    ++g_table.count;
    g_table.searchStart = index;
    return index;
}

void ObjectTable_Remove(QzObjectBase* object) {
    int32_t index = object->tableIndex;
    if (index < 0 || index >= g_table.capacity || g_table.entries[index] != object) return;
    g_table.entries[index] = nullptr;
    --g_table.count;
    g_table.searchStart = index;
    object->tableIndex = -1;
}

int32_t ObjectTable_Capacity() {
    return g_table.capacity;
}
int32_t ObjectTable_Count() {
    return g_table.count;
}
QzObjectBase* ObjectTable_Get(int32_t index) {
    return (index >= 0 && index < g_table.capacity) ? g_table.entries[index] : nullptr;
}

void ObjectTable_Free() {
    for (int32_t i = 0; i < g_table.capacity; ++i)
        if (g_table.entries[i]) g_table.entries[i]->tableIndex = -1;
    if (g_table.entries) Code_Free(g_table.entries);
    g_table = ObjectTableState{};
}

// ---- QzObjectBase ----
QzObjectBase::QzObjectBase(int slotCount, uint32_t defaultKind)
    : slotCount(slotCount), slotCapacity(slotCount), defaultKind(defaultKind) {
    if (ScriptObjectMode) names = new CVariableList();
}

QzObjectBase::~QzObjectBase() {
    if (tableIndex >= 0) ObjectTable_Remove(this);
    if (slotMap) {
        slotMap->ForEach([](int32_t, ScriptValue* cell) {
            ScriptValue_Release(cell);
            if (SlotCellPool_Owns(cell)) SlotCellPool_Return(cell);
        });
        delete slotMap;
        slotMap = nullptr;
    }
    if (slots) {
        for (int32_t i = 0; i < slotCapacity; ++i)
            ScriptValue_Release(&slots[i]);
        MM_FREE(slots);
        slots = nullptr;
    }
    delete names;
    names = nullptr;
    slotCount = 0;
}

ScriptValue* QzObjectBase::VariableRef(int slot) {
    return GetSlot(slot);
}

ScriptValue* QzObjectBase::GetSlot(int slot) {
    if (slots) {
        assert(slot >= 0 && slot < slotCapacity);
        return &slots[slot];
    }
    if (slot < 0) {
        // Only a faulty caller asks for a negative slot: report it and hand out a scratch cell.
        static ScriptValue scratch;
        Error_Fatal("Invalid variable slot %d", slot);
        ScriptValue_Release(&scratch);
        return &scratch;
    }
    if (!slotMap) slotMap = new HashMap<ScriptValue>();
    if (ScriptValue* cell = slotMap->Find(slot)) return cell;
    ScriptValue* cell = SlotCellPool_Take();
    cell->bits = 0;
    cell->flags = 0;
    cell->kindWord = defaultKind;
    slotMap->Insert(slot, cell);
    return cell;
}

ScriptValue* QzObjectBase::FindSlot(int slot) const {
    if (slots) return (slot >= 0 && slot < slotCapacity) ? &slots[slot] : nullptr;
    if (!slotMap || slot < 0) return nullptr;
    return slotMap->Find(slot);
}

void QzObjectBase::ReleaseSlots() {
    if (slots)
        for (int32_t i = 0; i < slotCapacity; ++i)
            ScriptValue_Release(&slots[i]);
    if (slotMap) {
        slotMap->ForEach([](int32_t, ScriptValue* cell) {
            ScriptValue_Release(cell);
            if (SlotCellPool_Owns(cell)) SlotCellPool_Return(cell);
        });
        delete slotMap;
        slotMap = nullptr;
    }
    if (names && names->Count() > 0) names->Clear();
}

namespace {
void MarkValue(const ScriptValue* v, uint8_t* markBuffer, int bufferSize) {
    if ((v->Is(ValueKind::Object) || v->Is(ValueKind::Accessor)) && v->obj)
        v->obj->Mark(markBuffer, bufferSize);
}
}  // namespace

void QzObjectBase::Mark(uint8_t* markBuffer, int bufferSize) {
    if (markStamp >= GC_CurrentPass) return;
    markStamp = GC_CurrentPass;
    if (tableIndex >= 0 && tableIndex < bufferSize) markBuffer[tableIndex] = 1;
    if (slotMap)
        slotMap->ForEach([&](int32_t, ScriptValue* cell) { MarkValue(cell, markBuffer, bufferSize); });
    if (names) {
        CVariableListIterator it(names);
        while (CVariableListNode* n = it.Next()) {
            MarkValue(&n->key, markBuffer, bufferSize);
            MarkValue(&n->value, markBuffer, bufferSize);
        }
    }
    if (slots)
        for (int32_t i = 0; i < slotCount; ++i)
            MarkValue(&slots[i], markBuffer, bufferSize);
}

void ScriptValue_GCMark(const ScriptValue* value, uint8_t* markBuffer, int bufferSize) {
    MarkValue(value, markBuffer, bufferSize);
}

bool QzObjectBase::IsExtensible() {
    ScriptValue property;
    ScriptValue_MakeKind(&property, ValueKind::Unset);
    CVariableListNode* own = names ? names->Find("[[Extensible]]") : nullptr;
    if (own)
        ScriptValue_CopyInto(&property, &own->value);
    else
        JS_Object_GetProperty(this, &property, "[[Extensible]]");
    bool extensible = true;
    if (!property.Is(ValueKind::Unset)) extensible = property.real != 0.0;
    ScriptValue_Release(&property);
    return extensible;
}

ScriptValue* QzObjectBase::FindOrAddProperty(const char* name) {
    int32_t slot = Code_Variable_FindSlotFor(this, name);
    if (slot != -1 && slot < slotCount) return GetSlot(slot);
    if (!names) names = new CVariableList();
    CVariableListNode* node = names->Find(name);
    if (!node) {
        node = CVariableList_NewNameNode(name);
        names->Insert(node);
    }
    return &node->value;
}

ScriptValue* QzObjectBase::PrepareProperty(const char* name) {
    if (!IsExtensible()) return nullptr;
    ScriptValue* p = FindOrAddProperty(name);
    ScriptValue_Release(p);
    return p;
}

void QzObjectBase::AddObject(const char* name, QzObjectBase* object, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) {
        p->obj = object;
        p->kindWord = static_cast<uint32_t>(ValueKind::Object);
        p->flags = flags;
    }
}

void QzObjectBase::AddBool(const char* name, bool value, uint32_t flags) {
    AddReal(name, value ? 1.0 : 0.0, flags);
}

void QzObjectBase::AddInt(const char* name, int32_t value, uint32_t flags) {
    AddReal(name, value, flags);
}

void QzObjectBase::AddReal(const char* name, double value, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) {
        ScriptValue_MakeReal(p, value);
        p->flags = flags;
    }
}

void QzObjectBase::AddString(const char* name, const char* text, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) {
        ScriptValue_MakeString(p, text);
        p->flags = flags;
    }
}

void QzObjectBase::AddPointer(const char* name, void* pointer, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) ScriptValue_MakePointer(p, pointer, flags);
}

void QzObjectBase::AddNull(const char* name, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) {
        ScriptValue_MakeKind(p, ValueKind::Null);
        p->flags = flags;
    }
}

void QzObjectBase::AddValue(const char* name, const ScriptValue* value, uint32_t flags) {
    if (ScriptValue* p = PrepareProperty(name)) {
        ScriptValue_CopyInto(p, value);
        p->flags = flags;
    }
}

// ---- Object pool ----
namespace {
struct ObjectPoolState {
    QzObjectBase* head = nullptr;
    int size = 0;
};
ObjectPoolState g_pool;
constexpr uint32_t kUnsetKind = static_cast<uint32_t>(ValueKind::Unset);
}  // namespace

QzObjectBase* QzObjectBase_Alloc(int slotCount, uint32_t defaultKind, bool withSlots) {
    QzObjectBase* object;
    if (g_pool.head) {
        object = g_pool.head;
        g_pool.head = object->poolNext;
        object->poolNext = nullptr;
        --g_pool.size;
        if (object->slotCapacity < slotCount) {
            // A kept flat array must cover every slot the object presents, so it grows too when
            // the new user asks for none.
            if (object->slots)
                MemoryManager::SetLength(&object->slots, sizeof(ScriptValue) * static_cast<size_t>(slotCount),
                                         "Platform/MemoryManager", 74);
            object->slotCapacity = slotCount;
        }
        object->slotCount = slotCount;
        object->defaultKind = defaultKind;
        object->markStamp = 0;
        if (object->slots)
            for (int32_t i = 0; i < object->slotCapacity; ++i)
                object->slots[i].kindWord = defaultKind;
    } else {
        object = new QzObjectBase(slotCount, defaultKind);
    }
    if (withSlots && !object->slots && slotCount > 0) {
        object->slots = static_cast<ScriptValue*>(MemoryManager::Alloc(
            sizeof(ScriptValue) * static_cast<size_t>(slotCount), "Platform/MemoryManager", 74, true));
        for (int32_t i = 0; i < slotCount; ++i)
            object->slots[i].kindWord = defaultKind;
        object->slotCapacity = slotCount;
    }
    ObjectTable_Add(object);
    return object;
}

void QzObjectBase_Free(QzObjectBase* object) {
    if (!object) return;
    ObjectTable_Remove(object);
    if (object->objectClass != OBJECT_CLASS_PLAIN) {
        delete object;
        return;
    }
    object->ReleaseSlots();
    object->poolNext = g_pool.head;
    g_pool.head = object;
    ++g_pool.size;
}

void QzObjectBase_FreePool() {
    while (g_pool.head) {
        QzObjectBase* next = g_pool.head->poolNext;
        delete g_pool.head;
        g_pool.head = next;
    }
    g_pool = ObjectPoolState{};
}

int QzObjectBase_PoolSize() {
    return g_pool.size;
}

void ScriptValue_MakeObject(ScriptValue* value) {
    value->obj = QzObjectBase_Alloc(Code_Variable_InstanceCount(), kUnsetKind, false);
    value->flags = 0;
    value->kindWord = static_cast<uint32_t>(ValueKind::Object);
}
