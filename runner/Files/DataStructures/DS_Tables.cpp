#include "Files/DataStructures/DS_Tables.h"

#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Platform/MemoryManager.h"

DsIndexTable DsMapTable;
DsIndexTable DsListTable;
DsIndexTable DsStackTable;
DsIndexTable DsQueueTable;
DsIndexTable DsGridTable;
DsIndexTable DsPriorityTable;

int32_t DsIndexTable_NewIndex(DsIndexTable* table) {
    for (int32_t i = table->firstFree; i < table->used; ++i) {
        if (!table->slots[i]) {
            table->firstFree = i + 1;
            return i;
        }
    }
    const int32_t index = table->used;
    if (table->used >= table->capacity) {
        const int32_t capacity = table->used + 16;
        MemoryManager::SetLength(&table->slots, sizeof(void*) * static_cast<size_t>(capacity), DsSourceTag,
                                 __LINE__);
        table->capacity = capacity;
    }
    ++table->used;
    table->firstFree = table->used;
    return index;
}

void* DsIndexTable_Take(DsIndexTable* table, int32_t index) {
    if (index < 0 || index >= table->used) return nullptr;
    void* held = table->slots[index];
    table->slots[index] = nullptr;
    if (held && index < table->firstFree) table->firstFree = index;
    return held;
}

DsIndexTable* DsIndexTable_OfKind(int32_t kind) {
    switch (kind) {
        case ds_type_map:
            return &DsMapTable;
        case ds_type_list:
            return &DsListTable;
        case ds_type_stack:
            return &DsStackTable;
        case ds_type_queue:
            return &DsQueueTable;
        case ds_type_grid:
            return &DsGridTable;
        case ds_type_priority:
            return &DsPriorityTable;
        default:
            return nullptr;
    }
}

int32_t DsMap_NewIndex() {
    return DsIndexTable_NewIndex(&DsMapTable);
}
int32_t DsList_NewIndex() {
    return DsIndexTable_NewIndex(&DsListTable);
}

int32_t DsMap_Register(CDS_Map* map) {
    const int32_t index = DsMap_NewIndex();
    DsMapTable.slots[index] = map;
    return index;
}

int32_t DsList_Register(CDS_List* list) {
    const int32_t index = DsList_NewIndex();
    DsListTable.slots[index] = list;
    return index;
}

// The slot is emptied before the structure goes, so a mark that leads back to it finds nothing.
bool DsMap_Delete(int32_t index) {
    CDS_Map* map = DsMap_Get(index);
    if (!map || map->busy) return false;
    DsIndexTable_Take(&DsMapTable, index);
    delete map;
    return true;
}

bool DsList_Delete(int32_t index) {
    CDS_List* list = DsList_Get(index);
    if (!list || list->busy) return false;
    DsIndexTable_Take(&DsListTable, index);
    delete list;
    return true;
}

void Ds_DestroyOwned(const ScriptValue* value) {
    const int32_t index = Real_TruncToInt32(value->real);
    if (value->kindWord & DsMarkMap) {
        DsMap_Delete(index);
    } else if (value->kindWord & DsMarkList) {
        DsList_Delete(index);
    }
}

CDS_Map** DsMap_GetAll(int32_t* count) {
    *count = DsMapTable.used;
    return reinterpret_cast<CDS_Map**>(DsMapTable.slots);
}
CDS_List** DsList_GetAll(int32_t* count) {
    *count = DsListTable.used;
    return reinterpret_cast<CDS_List**>(DsListTable.slots);
}
CDS_Stack** DsStack_GetAll(int32_t* count) {
    *count = DsStackTable.used;
    return reinterpret_cast<CDS_Stack**>(DsStackTable.slots);
}
CDS_Queue** DsQueue_GetAll(int32_t* count) {
    *count = DsQueueTable.used;
    return reinterpret_cast<CDS_Queue**>(DsQueueTable.slots);
}
CDS_Grid** DsGrid_GetAll(int32_t* count) {
    *count = DsGridTable.used;
    return reinterpret_cast<CDS_Grid**>(DsGridTable.slots);
}
CDS_Priority** DsPriority_GetAll(int32_t* count) {
    *count = DsPriorityTable.used;
    return reinterpret_cast<CDS_Priority**>(DsPriorityTable.slots);
}

int32_t DsMap_CreateFromPairs(const DsMapPair* pairs, int32_t n) {
    auto* map = new CDS_Map(CDS_Map::DefaultBuckets);
    for (int32_t i = 0; i < n; ++i)
        map->AddRealOrString(pairs[i].key, pairs[i].number, pairs[i].text);
    return DsMap_Register(map);
}

int32_t DsMap_CreateFromPairs(std::initializer_list<DsMapPair> pairs) {
    return DsMap_CreateFromPairs(pairs.begin(), static_cast<int32_t>(pairs.size()));
}

namespace {

void EmptyTable(DsIndexTable* table, bool (*destroy)(int32_t)) {
    for (int32_t i = 0; i < table->used; ++i) {
        if (destroy) destroy(i);
    }
    MemoryManager::Free(table->slots);
    *table = DsIndexTable{};
}

}  // namespace

void DataStructures_Reset() {
    EmptyTable(&DsMapTable, DsMap_Delete);
    EmptyTable(&DsListTable, DsList_Delete);
    // The stack, queue, grid and priority containers have no creation path yet, so their tables
    // never hold anything to destroy.
    EmptyTable(&DsStackTable, nullptr);
    EmptyTable(&DsQueueTable, nullptr);
    EmptyTable(&DsGridTable, nullptr);
    EmptyTable(&DsPriorityTable, nullptr);
    DsCommon_Reset();
}
