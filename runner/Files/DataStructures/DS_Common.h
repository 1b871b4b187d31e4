// What every data-structure container shares: the comparison precision, the ownership marks by
// which a list or map owns a nested list or map, slot storage helpers and the collector visitor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

// Source tag of the containers' allocations in the memory log.
extern const char* const DsSourceTag;

// Every comparison a container makes is ScriptValue_Compare(a, b, DsPrecision).
extern double DsPrecision;
constexpr double DsPrecisionDefault = 1e-08;
void DsPrecision_Set(double precision);

// A real whose kind word carries one of these bits holds the index of a nested structure that the
// holding list or map owns. Both set counts as a map.
constexpr uint32_t DsMarkMap = 0x80000000u;
constexpr uint32_t DsMarkList = 0x40000000u;

inline bool Ds_IsMarked(const ScriptValue* v) {
    return (v->kindWord & 0xFFFFu) == 0 && (v->kindWord & (DsMarkMap | DsMarkList)) != 0;
}
// Values handed to scripts lose the top 8 bits of their kind word (the marks among them).
inline void Ds_ClearTopBits(ScriptValue* v) {
    v->kindWord &= 0x00FFFFFFu;
}

// Destroys the structure a marked value owns, when its index still names one (see DS_Tables).
void Ds_DestroyOwned(const ScriptValue* value);

// Stores a counted copy of `value` in `slot`, releasing what the slot held afterwards, so a value
// that shares its string or array with the slot survives the store.
void Ds_StoreCopy(ScriptValue* slot, const ScriptValue* value);

// Resizes a container's slot array from `oldCount` to `newCount` slots. Slots given up are released
// and zeroed; slots gained read as the real 0.
void Ds_ResizeSlots(ScriptValue** items, int32_t oldCount, int32_t newCount);
// Releases `count` slots and frees the array.
void Ds_FreeSlots(ScriptValue* items, int32_t count);

// The collector's mark pass hands each value a container holds to this visitor.
using DsMarkFn = void (*)(const ScriptValue* value, void* context);

// Module reset of the precision (the tables have their own, DsTables_Reset).
void DsCommon_Reset();

// Containers live in memory-manager blocks (tagged as the containers' allocations).
struct DsAllocated {
    static void* operator new(size_t size);
    static void operator delete(void* p);
};

// Moves a value from one slot to another without touching reference counts; an array keeps
// knowing which slot owns it. The source is left as it was (the caller overwrites or forgets it).
inline void Ds_MoveSlot(ScriptValue* to, const ScriptValue* from) {
    *to = *from;
    if (to->Is(ValueKind::Array) && to->arr && to->arr->owner == from) to->arr->owner = to;
}
