// The ds_* built-ins and the routines through which other runtime code makes and fills lists and
// maps by index. Every routine here checks the index like its built-in and reports
// "Data structure with index does not exist." (non-fatal) for one that names nothing.
#pragma once

#include <cstdint>

// Adds every ds_* row to the built-in table, in the fixed order scripts are resolved against.
void RegisterDataStructureFunctions();

extern const char* const DsMissingIndexText;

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
