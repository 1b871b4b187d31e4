// The ds_* built-ins and the routines through which other runtime code makes and fills lists and
// maps by index. Every routine here checks the index like its built-in and reports
// "Data structure with index does not exist." (non-fatal) for one that names nothing.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Adds every ds_* row to the built-in table, in the fixed order scripts are resolved against.
void RegisterDataStructureFunctions();

extern const char* const DsMissingIndexText;

// Switches the single-cell grid checks (SetReleaseMode: on unless the game runs in release mode):
// DsGrid_GetCellRef and DsGrid_SetCell follow the flag, and ds_grid_set and ds_grid_get are bound
// to their checked routines, or to ones that report nothing and touch nothing outside the grid.
void SetDsGridAccessChecks(bool on);

// Runtime routines for queues (the store's deferred requests, queued script callbacks). Each does
// nothing (or answers 0) for a negative index, else calls the built-in of the same name.
int32_t DsQueue_Create();
// One value per pair: a pointer value when the pointer is set, else the real number.
struct DsQueueArg {
    double number;
    void* pointer;
};
void DsQueue_EnqueueFromArgs(int32_t queue, int32_t n, const DsQueueArg* pairs);
// The dequeued value into `out` (released first).
void DsQueue_Dequeue(int32_t queue, ScriptValue* out);
int32_t DsQueue_Size(int32_t queue);
void DsQueue_Clear(int32_t queue);

// Runtime routines for lists.
int32_t DsList_Create();
void DsList_Clear(int32_t list);
void DsList_AddInt64(int32_t list, int64_t value);
// Appends the map index, then marks the item so the list owns the map.
void DsList_AddMap(int32_t list, int32_t map);

// Runtime routines for maps.
int32_t DsMap_Create();
void DsMap_Clear(int32_t map);
void DsMap_DestroyByIndex(int32_t map);
void DsMap_AddInt(int32_t map, const char* key, int32_t value);
void DsMap_AddReal(int32_t map, const char* key, double value);
void DsMap_AddInt64(int32_t map, const char* key, int64_t value);
void DsMap_AddString(int32_t map, const char* key, const char* value);
void DsMap_AddList(int32_t map, const char* key, int32_t list);
// Straight to the map, without the built-in's report: the caller passes a map it has just made
// (an index that names none adds nothing and answers false).
bool DsMap_AddRealUnchecked(int32_t map, const char* key, double value);
bool DsMap_AddStringUnchecked(int32_t map, const char* key, const char* value);
