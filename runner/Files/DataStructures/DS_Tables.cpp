#include "Files/DataStructures/DS_Tables.h"

#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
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

namespace {

template <typename T>
int32_t Register(DsIndexTable* table, T* structure) {
    const int32_t index = DsIndexTable_NewIndex(table);
    table->slots[index] = structure;
    return index;
}

template <typename T>
bool Delete(DsIndexTable* table, int32_t index) {
    T* structure = static_cast<T*>(DsIndexTable_Take(table, index));
    delete structure;
    return structure != nullptr;
}

template <typename T>
void MarkTable(const DsIndexTable& table, DsMarkFn mark, void* context) {
    for (int32_t i = 0; i < table.used; ++i) {
        if (const T* structure = static_cast<const T*>(table.slots[i])) structure->MarkObjects(mark, context);
    }
}

}  // namespace

int32_t DsStack_Register(CDS_Stack* stack) {
    return Register(&DsStackTable, stack);
}
int32_t DsQueue_Register(CDS_Queue* queue) {
    return Register(&DsQueueTable, queue);
}
int32_t DsPriority_Register(CDS_Priority* priority) {
    return Register(&DsPriorityTable, priority);
}
bool DsStack_Delete(int32_t index) {
    return Delete<CDS_Stack>(&DsStackTable, index);
}
bool DsQueue_Delete(int32_t index) {
    return Delete<CDS_Queue>(&DsQueueTable, index);
}
bool DsPriority_Delete(int32_t index) {
    return Delete<CDS_Priority>(&DsPriorityTable, index);
}
bool DsGrid_Delete(int32_t index) {
    return Delete<CDS_Grid>(&DsGridTable, index);
}

void DataStructures_MarkAll(DsMarkFn mark, void* context) {
    MarkTable<CDS_Map>(DsMapTable, mark, context);
    MarkTable<CDS_List>(DsListTable, mark, context);
    MarkTable<CDS_Stack>(DsStackTable, mark, context);
    MarkTable<CDS_Queue>(DsQueueTable, mark, context);
    MarkTable<CDS_Priority>(DsPriorityTable, mark, context);
    MarkTable<CDS_Grid>(DsGridTable, mark, context);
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
    EmptyTable(&DsStackTable, DsStack_Delete);
    EmptyTable(&DsQueueTable, DsQueue_Delete);
    EmptyTable(&DsGridTable, DsGrid_Delete);
    EmptyTable(&DsPriorityTable, DsPriority_Delete);
    DsCommon_Reset();
    DsGrid_ResetState();
}
