// The per-kind index tables through which scripts name data structures: an index is a slot number,
// handed out lowest-free-first; a destroyed structure leaves a null slot below the high-water mark.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Files/DataStructures/DS_Common.h"

class CDS_Map;
class CDS_List;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;

// The kind numbers scripts pass to ds_exists (also the script constants ds_type_*).
enum DsKind : int32_t {
    ds_type_map = 1,
    ds_type_list = 2,
    ds_type_stack = 3,
    ds_type_queue = 4,
    ds_type_grid = 5,
    ds_type_priority = 6,
};

struct DsIndexTable {
    int32_t capacity = 0;    // slots allocated
    void** slots = nullptr;  // null for a destroyed structure
    int32_t used = 0;        // slots handed out so far; never decreases
    int32_t firstFree = 0;   // no null slot lies below this index
};

extern DsIndexTable DsMapTable;
extern DsIndexTable DsListTable;
extern DsIndexTable DsStackTable;
extern DsIndexTable DsQueueTable;
extern DsIndexTable DsGridTable;
extern DsIndexTable DsPriorityTable;

// The lowest null slot below `used`, else a new slot at `used` (the array grows by 16 slots). The
// caller stores its structure there before anything else asks for an index of that kind.
int32_t DsIndexTable_NewIndex(DsIndexTable* table);
inline void* DsIndexTable_Get(const DsIndexTable* table, int32_t index) {
    return (index >= 0 && index < table->used) ? table->slots[index] : nullptr;
}
// Empties a slot and hands back what it held (null when out of range or already empty).
void* DsIndexTable_Take(DsIndexTable* table, int32_t index);
// The table of a kind number, or null for a number that names no kind.
DsIndexTable* DsIndexTable_OfKind(int32_t kind);

int32_t DsMap_NewIndex();
int32_t DsList_NewIndex();
// The live structure at `index`, or null.
inline CDS_Map* DsMap_Get(int32_t index) {
    return static_cast<CDS_Map*>(DsIndexTable_Get(&DsMapTable, index));
}
inline CDS_List* DsList_Get(int32_t index) {
    return static_cast<CDS_List*>(DsIndexTable_Get(&DsListTable, index));
}
inline CDS_Stack* DsStack_Get(int32_t index) {
    return static_cast<CDS_Stack*>(DsIndexTable_Get(&DsStackTable, index));
}
inline CDS_Queue* DsQueue_Get(int32_t index) {
    return static_cast<CDS_Queue*>(DsIndexTable_Get(&DsQueueTable, index));
}
inline CDS_Priority* DsPriority_Get(int32_t index) {
    return static_cast<CDS_Priority*>(DsIndexTable_Get(&DsPriorityTable, index));
}
// Stores a new structure in the lowest free slot of its table; returns the index.
int32_t DsMap_Register(CDS_Map* map);
int32_t DsList_Register(CDS_List* list);
int32_t DsStack_Register(CDS_Stack* stack);
int32_t DsQueue_Register(CDS_Queue* queue);
int32_t DsPriority_Register(CDS_Priority* priority);
// Deletes the stack, queue, priority queue or grid at `index` and empties its slot; false when
// the index names none.
bool DsStack_Delete(int32_t index);
bool DsQueue_Delete(int32_t index);
bool DsPriority_Delete(int32_t index);
bool DsGrid_Delete(int32_t index);
// Deletes the structure at `index` and empties its slot. False when the index names none, or names
// one that is being cleared right now (a mark leading back to it from inside its own clear).
bool DsMap_Delete(int32_t index);
bool DsList_Delete(int32_t index);

// Each kind's slot array, with `used` stored in *count; null entries are destroyed structures.
CDS_Map** DsMap_GetAll(int32_t* count);
CDS_List** DsList_GetAll(int32_t* count);
CDS_Stack** DsStack_GetAll(int32_t* count);
CDS_Queue** DsQueue_GetAll(int32_t* count);
CDS_Grid** DsGrid_GetAll(int32_t* count);
CDS_Priority** DsPriority_GetAll(int32_t* count);

// The collector's mark pass: every value that every live container of every kind holds, as each
// container's MarkObjects hands them over.
void DataStructures_MarkAll(DsMarkFn mark, void* context);

// One key of an async_load map: the text when `text` is not null, else the number.
struct DsMapPair {
    const char* key;
    double number;
    const char* text;
};
// A new 4096-bucket map holding the pairs (a repeated key keeps its first value), stored in the
// lowest free map slot; returns the index.
int32_t DsMap_CreateFromPairs(const DsMapPair* pairs, int32_t n);
int32_t DsMap_CreateFromPairs(std::initializer_list<DsMapPair> pairs);

// Destroys every structure of every kind and empties all tables; the grid checks are on again and
// the precision returns to its default.
void DataStructures_Reset();
