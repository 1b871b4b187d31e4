#include "Files/Function/Function_DataStructures.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Platform/MemoryManager.h"

const char* const DsMissingIndexText = "Data structure with index does not exist.";

namespace {

void ReportMissing() {
    Builtin_ReportError(DsMissingIndexText);
}

CDS_List* ListArg(ScriptValue* args, int i) {
    CDS_List* list = DsList_Get(QZGI32(args, i));
    if (!list) ReportMissing();
    return list;
}

CDS_Map* MapArg(ScriptValue* args, int i) {
    CDS_Map* map = DsMap_Get(QZGI32(args, i));
    if (!map) ReportMissing();
    return map;
}

// A stored value handed to a script: a counted copy without the top 8 bits of its kind word, so
// ownership marks never reach a script variable.
void ResultFromStored(ScriptValue* result, const ScriptValue* stored) {
    if (!stored) {
        Result_SetUndefined(result);
        return;
    }
    Ds_StoreCopy(result, stored);
    Ds_ClearTopBits(result);
}

void ResultFromText(ScriptValue* result, char* text) {
    Result_SetString(result, text);
    MemoryManager::Free(text);
}

bool LegacyFlag(int argc, ScriptValue* args) {
    return argc > 2 && QZGI32(args, 2) > 0;
}

// Rows whose containers arrive with their own work: the names bind, a call is a fatal error.
BUILTIN(F_DsNotBuilt) {
    Error_Fatal("%s: not yet built", CurrentBuiltin ? CurrentBuiltin->name : "data structure function");
}

// ---- Shared ----

BUILTIN(F_DsExists) {
    const int32_t index = QZGI32(args, 0);
    const DsIndexTable* table = DsIndexTable_OfKind(QZGI32(args, 1));
    Result_SetReal(result, (table && DsIndexTable_Get(table, index)) ? 1.0 : 0.0);
}

// ---- Lists ----

BUILTIN(F_DsListCreate) {
    Result_SetReal(result, DsList_Register(new CDS_List()));
}

BUILTIN(F_DsListDestroy) {
    const int32_t index = QZGI32(args, 0);
    if (index < 0 || index >= DsListTable.used) {
        ReportMissing();
        return;
    }
    DsList_Delete(index);  // an already emptied slot: nothing, silently
}

BUILTIN(F_DsListClear) {
    if (CDS_List* list = ListArg(args, 0)) list->Clear();
}

BUILTIN(F_DsListCopy) {
    CDS_List* destination = DsList_Get(QZGI32(args, 0));
    CDS_List* source = DsList_Get(QZGI32(args, 1));
    if (!destination || !source) {
        ReportMissing();
        return;
    }
    destination->Copy(source);
}

BUILTIN(F_DsListSize) {
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->Size());
}

BUILTIN(F_DsListEmpty) {
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsListAdd) {
    CDS_List* list = DsList_Get(QZGI32(args, 0));
    if (!list || argc < 2) {
        ReportMissing();
        return;
    }
    for (int i = 1; i < argc; ++i)
        list->Add(&args[i]);
}

BUILTIN(F_DsListInsert) {
    if (CDS_List* list = ListArg(args, 0)) list->Insert(QZGI32(args, 1), &args[2]);
}

BUILTIN(F_DsListReplace) {
    if (CDS_List* list = ListArg(args, 0)) list->Replace(QZGI32(args, 1), &args[2]);
}

BUILTIN(F_DsListDelete) {
    if (CDS_List* list = ListArg(args, 0)) list->Delete(QZGI32(args, 1));
}

BUILTIN(F_DsListFindIndex) {
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->FindIndex(&args[1]));
}

BUILTIN(F_DsListFindValue) {
    if (CDS_List* list = ListArg(args, 0)) ResultFromStored(result, list->GetItem(QZGI32(args, 1)));
}

void MarkListItem(ScriptValue* result, ScriptValue* args, uint32_t mark) {
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    ScriptValue* item = list->GetItem(QZGI32(args, 1));
    if (item) item->kindWord |= mark;
    ResultFromStored(result, item);
}

BUILTIN(F_DsListMarkAsList) {
    MarkListItem(result, args, DsMarkList);
}

BUILTIN(F_DsListMarkAsMap) {
    MarkListItem(result, args, DsMarkMap);
}

BUILTIN(F_DsListSort) {
    if (CDS_List* list = ListArg(args, 0)) list->Sort(QZGB(args, 1));
}

BUILTIN(F_DsListShuffle) {
    if (CDS_List* list = ListArg(args, 0)) list->Shuffle();
}

BUILTIN(F_DsListWrite) {
    if (CDS_List* list = ListArg(args, 0)) ResultFromText(result, list->WriteToString());
}

BUILTIN(F_DsListRead) {
    CDS_List* list = ListArg(args, 0);
    if (!list || !args[1].Is(ValueKind::String)) return;
    list->ReadFromString(ScriptValue_GetText(&args[1]), LegacyFlag(argc, args));
}

BUILTIN(F_DsListSet) {
    if (CDS_List* list = ListArg(args, 0)) list->Set(QZGI32(args, 1), &args[2], nullptr);
}

BUILTIN(F_DsListSetPost) {
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    list->Set(QZGI32(args, 1), &args[2], result);
    Ds_ClearTopBits(result);
}

BUILTIN(F_DsListSetPre) {
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    list->Set(QZGI32(args, 1), &args[2], nullptr);
    ResultFromStored(result, &args[2]);
}

// ---- Maps ----

BUILTIN(F_DsMapCreate) {
    const int32_t buckets = argc == 1 ? QZGI32(args, 0) : CDS_Map::DefaultBuckets;
    Result_SetReal(result, DsMap_Register(new CDS_Map(buckets)));
}

BUILTIN(F_DsMapDestroy) {
    const int32_t index = QZGI32(args, 0);
    if (index < 0 || index >= DsMapTable.used) {
        ReportMissing();
        return;
    }
    DsMap_Delete(index);  // an already emptied slot: nothing, silently
}

BUILTIN(F_DsMapClear) {
    if (CDS_Map* map = MapArg(args, 0)) map->Clear();
}

BUILTIN(F_DsMapCopy) {
    CDS_Map* destination = DsMap_Get(QZGI32(args, 0));
    CDS_Map* source = DsMap_Get(QZGI32(args, 1));
    if (!destination || !source) {
        ReportMissing();
        return;
    }
    destination->Copy(source);
}

BUILTIN(F_DsMapSize) {
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Size());
}

BUILTIN(F_DsMapEmpty) {
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsMapAdd) {
    Result_SetReal(result, 0.0);
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Add(&args[1], &args[2]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapSet) {
    if (CDS_Map* map = MapArg(args, 0)) map->Set(&args[1], &args[2], nullptr);
}

BUILTIN(F_DsMapSetPre) {
    ResultFromStored(result, &args[2]);
    if (CDS_Map* map = MapArg(args, 0)) map->Set(&args[1], &args[2], nullptr);
}

BUILTIN(F_DsMapSetPost) {
    CDS_Map* map = MapArg(args, 0);
    if (!map) return;
    map->Set(&args[1], &args[2], result);
    Ds_ClearTopBits(result);
}

// ds_map_add_list, ds_map_add_map, ds_map_replace_list and ds_map_replace_map: the value must be a
// plain real naming a live structure of the kind; the stored copy carries the ownership mark.
void AddOwned(ScriptValue* result, ScriptValue* args, bool replace, bool ofMap) {
    Result_SetReal(result, 0.0);
    CDS_Map* map = MapArg(args, 0);
    if (!map) return;
    const ScriptValue* value = &args[2];
    const int32_t index = value->kindWord == 0 ? Real_TruncToInt32(value->real) : -1;
    const bool exists =
        value->kindWord == 0 && (ofMap ? DsMap_Get(index) != nullptr : DsList_Get(index) != nullptr);
    if (!exists) {
        Builtin_ReportError(ofMap ? "Invalid map index for value" : "Invalid list index for value");
        return;
    }
    ScriptValue marked = *value;
    marked.kindWord |= ofMap ? DsMarkMap : DsMarkList;
    const bool stored = replace ? map->Replace(&args[1], &marked) : map->Add(&args[1], &marked);
    Result_SetReal(result, stored ? 1.0 : 0.0);
}

BUILTIN(F_DsMapAddList) {
    AddOwned(result, args, false, false);
}

BUILTIN(F_DsMapAddMap) {
    AddOwned(result, args, false, true);
}

BUILTIN(F_DsMapReplaceList) {
    AddOwned(result, args, true, false);
}

BUILTIN(F_DsMapReplaceMap) {
    AddOwned(result, args, true, true);
}

BUILTIN(F_DsMapReplace) {
    Result_SetReal(result, 0.0);
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapDelete) {
    if (CDS_Map* map = MapArg(args, 0)) map->Delete(&args[1]);
}

BUILTIN(F_DsMapExists) {
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

BUILTIN(F_DsMapFindValue) {
    if (CDS_Map* map = MapArg(args, 0)) {
        CDS_MapEntry* entry = map->Find(&args[1]);
        ResultFromStored(result, entry ? &entry->value : nullptr);
    }
}

void ResultKey(ScriptValue* result, const CDS_MapEntry* entry) {
    ResultFromStored(result, entry ? &entry->key : nullptr);
}

BUILTIN(F_DsMapFindPrevious) {
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindPrevious(&args[1]));
}

BUILTIN(F_DsMapFindNext) {
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindNext(&args[1]));
}

BUILTIN(F_DsMapFindFirst) {
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindFirst());
}

BUILTIN(F_DsMapFindLast) {
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindLast());
}

BUILTIN(F_DsMapWrite) {
    if (CDS_Map* map = MapArg(args, 0)) ResultFromText(result, map->WriteToString());
}

BUILTIN(F_DsMapRead) {
    CDS_Map* map = MapArg(args, 0);
    if (!map) return;
    const char* text = QZGS(args, 1);
    map->ReadFromString(text, LegacyFlag(argc, args));
}

// The order is part of the contract: names resolve to their first row.
const BuiltinRow kRows[] = {
    {"ds_set_precision", Bind<DsPrecision_Set>, 1, 1},
    {"ds_exists", F_DsExists, 2, 1},
    {"ds_stack_create", F_DsNotBuilt, 0, 1},
    {"ds_stack_destroy", F_DsNotBuilt, 1, 1},
    {"ds_stack_clear", F_DsNotBuilt, 1, 1},
    {"ds_stack_copy", F_DsNotBuilt, 2, 1},
    {"ds_stack_size", F_DsNotBuilt, 1, 1},
    {"ds_stack_empty", F_DsNotBuilt, 1, 1},
    {"ds_stack_push", F_DsNotBuilt, -1, 1},
    {"ds_stack_pop", F_DsNotBuilt, 1, 1},
    {"ds_stack_top", F_DsNotBuilt, 1, 1},
    {"ds_stack_write", F_DsNotBuilt, 1, 1},
    {"ds_stack_read", F_DsNotBuilt, 2, 1},
    {"ds_queue_create", F_DsNotBuilt, 0, 1},
    {"ds_queue_destroy", F_DsNotBuilt, 1, 1},
    {"ds_queue_clear", F_DsNotBuilt, 1, 1},
    {"ds_queue_copy", F_DsNotBuilt, 2, 1},
    {"ds_queue_size", F_DsNotBuilt, 1, 1},
    {"ds_queue_empty", F_DsNotBuilt, 1, 1},
    {"ds_queue_enqueue", F_DsNotBuilt, -1, 1},
    {"ds_queue_dequeue", F_DsNotBuilt, 1, 1},
    {"ds_queue_head", F_DsNotBuilt, 1, 1},
    {"ds_queue_tail", F_DsNotBuilt, 1, 1},
    {"ds_queue_write", F_DsNotBuilt, 1, 1},
    {"ds_queue_read", F_DsNotBuilt, 2, 1},
    {"ds_list_create", F_DsListCreate, 0, 1},
    {"ds_list_destroy", F_DsListDestroy, 1, 1},
    {"ds_list_clear", F_DsListClear, 1, 1},
    {"ds_list_copy", F_DsListCopy, 2, 1},
    {"ds_list_size", F_DsListSize, 1, 1},
    {"ds_list_empty", F_DsListEmpty, 1, 1},
    {"ds_list_add", F_DsListAdd, -1, 1},
    {"ds_list_insert", F_DsListInsert, 3, 1},
    {"ds_list_replace", F_DsListReplace, 3, 1},
    {"ds_list_delete", F_DsListDelete, 2, 1},
    {"ds_list_find_index", F_DsListFindIndex, 2, 1},
    {"ds_list_find_value", F_DsListFindValue, 2, 1},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2, 1},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2, 1},
    {"ds_list_sort", F_DsListSort, 2, 1},
    {"ds_list_shuffle", F_DsListShuffle, 1, 1},
    {"ds_list_write", F_DsListWrite, 1, 1},
    {"ds_list_read", F_DsListRead, 2, 1},
    {"ds_list_set", F_DsListSet, 3, 1},
    {"ds_list_set_post", F_DsListSetPost, 3, 1},
    {"ds_list_set_pre", F_DsListSetPre, 3, 1},
    {"ds_map_create", F_DsMapCreate, 0, 1},
    {"ds_map_destroy", F_DsMapDestroy, 1, 1},
    {"ds_map_clear", F_DsMapClear, 1, 1},
    {"ds_map_copy", F_DsMapCopy, 2, 1},
    {"ds_map_size", F_DsMapSize, 1, 1},
    {"ds_map_empty", F_DsMapEmpty, 1, 1},
    {"ds_map_add", F_DsMapAdd, 3, 1},
    {"ds_map_set", F_DsMapSet, 3, 1},
    {"ds_map_set_pre", F_DsMapSetPre, 3, 1},
    {"ds_map_set_post", F_DsMapSetPost, 3, 1},
    {"ds_map_add_list", F_DsMapAddList, 3, 1},
    {"ds_map_add_map", F_DsMapAddMap, 3, 1},
    {"ds_map_replace", F_DsMapReplace, 3, 1},
    {"ds_map_replace_list", F_DsMapReplaceList, 3, 1},
    {"ds_map_replace_map", F_DsMapReplaceMap, 3, 1},
    {"ds_map_delete", F_DsMapDelete, 2, 1},
    {"ds_map_exists", F_DsMapExists, 2, 1},
    {"ds_map_find_value", F_DsMapFindValue, 2, 1},
    {"ds_map_find_previous", F_DsMapFindPrevious, 2, 1},
    {"ds_map_find_next", F_DsMapFindNext, 2, 1},
    {"ds_map_find_first", F_DsMapFindFirst, 1, 1},
    {"ds_map_find_last", F_DsMapFindLast, 1, 1},
    {"ds_map_write", F_DsMapWrite, 1, 1},
    {"ds_map_read", F_DsMapRead, 2, 1},
    {"ds_map_secure_save", F_DsMapSecureSave, 2, 1},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, 1},
    {"ds_priority_create", F_DsNotBuilt, 0, 1},
    {"ds_priority_destroy", F_DsNotBuilt, 1, 1},
    {"ds_priority_clear", F_DsNotBuilt, 1, 1},
    {"ds_priority_copy", F_DsNotBuilt, 2, 1},
    {"ds_priority_size", F_DsNotBuilt, 1, 1},
    {"ds_priority_empty", F_DsNotBuilt, 1, 1},
    {"ds_priority_add", F_DsNotBuilt, 3, 1},
    {"ds_priority_change_priority", F_DsNotBuilt, 3, 1},
    {"ds_priority_find_priority", F_DsNotBuilt, 2, 1},
    {"ds_priority_delete_value", F_DsNotBuilt, 2, 1},
    {"ds_priority_delete_min", F_DsNotBuilt, 1, 1},
    {"ds_priority_find_min", F_DsNotBuilt, 1, 1},
    {"ds_priority_delete_max", F_DsNotBuilt, 1, 1},
    {"ds_priority_find_max", F_DsNotBuilt, 1, 1},
    {"ds_priority_write", F_DsNotBuilt, 1, 1},
    {"ds_priority_read", F_DsNotBuilt, 2, 1},
    {"ds_grid_create", F_DsNotBuilt, 2, 1},
    {"ds_grid_destroy", F_DsNotBuilt, 1, 1},
    {"ds_grid_copy", F_DsNotBuilt, 2, 1},
    {"ds_grid_resize", F_DsNotBuilt, 3, 1},
    {"ds_grid_width", F_DsNotBuilt, 1, 1},
    {"ds_grid_height", F_DsNotBuilt, 1, 1},
    {"ds_grid_clear", F_DsNotBuilt, 2, 1},
    {"ds_grid_set", F_DsNotBuilt, 4, 1},
    {"ds_grid_set_pre", F_DsNotBuilt, 4, 1},
    {"ds_grid_set_post", F_DsNotBuilt, 4, 1},
    {"ds_grid_add", F_DsNotBuilt, 4, 1},
    {"ds_grid_multiply", F_DsNotBuilt, 4, 1},
    {"ds_grid_set_region", F_DsNotBuilt, 6, 1},
    {"ds_grid_add_region", F_DsNotBuilt, 6, 1},
    {"ds_grid_multiply_region", F_DsNotBuilt, 6, 1},
    {"ds_grid_set_disk", F_DsNotBuilt, 5, 1},
    {"ds_grid_add_disk", F_DsNotBuilt, 5, 1},
    {"ds_grid_multiply_disk", F_DsNotBuilt, 5, 1},
    {"ds_grid_set_grid_region", F_DsNotBuilt, 8, 1},
    {"ds_grid_add_grid_region", F_DsNotBuilt, 8, 1},
    {"ds_grid_multiply_grid_region", F_DsNotBuilt, 8, 1},
    {"ds_grid_get", F_DsNotBuilt, 3, 1},
    {"ds_grid_get_sum", F_DsNotBuilt, 5, 1},
    {"ds_grid_get_max", F_DsNotBuilt, 5, 1},
    {"ds_grid_get_min", F_DsNotBuilt, 5, 1},
    {"ds_grid_get_mean", F_DsNotBuilt, 5, 1},
    {"ds_grid_get_disk_sum", F_DsNotBuilt, 4, 1},
    {"ds_grid_get_disk_max", F_DsNotBuilt, 4, 1},
    {"ds_grid_get_disk_min", F_DsNotBuilt, 4, 1},
    {"ds_grid_get_disk_mean", F_DsNotBuilt, 4, 1},
    {"ds_grid_value_exists", F_DsNotBuilt, 6, 1},
    {"ds_grid_value_x", F_DsNotBuilt, 6, 1},
    {"ds_grid_value_y", F_DsNotBuilt, 6, 1},
    {"ds_grid_value_disk_exists", F_DsNotBuilt, 5, 1},
    {"ds_grid_value_disk_x", F_DsNotBuilt, 5, 1},
    {"ds_grid_value_disk_y", F_DsNotBuilt, 5, 1},
    {"ds_grid_shuffle", F_DsNotBuilt, 1, 1},
    {"ds_grid_write", F_DsNotBuilt, 1, 1},
    {"ds_grid_read", F_DsNotBuilt, 2, 1},
    {"ds_grid_sort", F_DsNotBuilt, 3, 1},
};

// Arguments built by the runtime routines below; released when done.
struct ArgPack {
    ScriptValue v[3];
    int count = 0;
    ArgPack& Real(double d) {
        ScriptValue_MakeReal(&v[count++], d);
        return *this;
    }
    ArgPack& Text(const char* text) {
        ScriptValue_MakeString(&v[count++], text);
        return *this;
    }
    ArgPack& Int64(int64_t n) {
        ScriptValue_MakeInt64(&v[count++], n);
        return *this;
    }
    ~ArgPack() {
        for (int i = 0; i < count; ++i)
            ScriptValue_Release(&v[i]);
    }
};

void Call(BuiltinRoutine routine, ArgPack& pack) {
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    routine(&result, nullptr, nullptr, pack.count, pack.v);
    ScriptValue_Release(&result);
}

}  // namespace

void RegisterDataStructureFunctions() {
    Builtin_AddRows(kRows);
}

int32_t DsList_Create() {
    return DsList_Register(new CDS_List());
}

void DsList_Clear(int32_t list) {
    ArgPack pack;
    Call(F_DsListClear, pack.Real(list));
}

void DsList_AddInt64(int32_t list, int64_t value) {
    ArgPack pack;
    Call(F_DsListAdd, pack.Real(list).Int64(value));
}

void DsList_AddMap(int32_t list, int32_t map) {
    ArgPack add;
    Call(F_DsListAdd, add.Real(list).Real(map));
    CDS_List* target = DsList_Get(list);
    if (!target) return;
    ArgPack mark;
    Call(F_DsListMarkAsMap, mark.Real(list).Real(target->Size() - 1));
}

int32_t DsMap_Create() {
    return DsMap_Register(new CDS_Map(CDS_Map::DefaultBuckets));
}

void DsMap_Clear(int32_t map) {
    ArgPack pack;
    Call(F_DsMapClear, pack.Real(map));
}

void DsMap_DestroyByIndex(int32_t map) {
    ArgPack pack;
    Call(F_DsMapDestroy, pack.Real(map));
}

void DsMap_AddInt(int32_t map, const char* key, int32_t value) {
    ArgPack pack;
    Call(F_DsMapAdd, pack.Real(map).Text(key).Real(value));
}

void DsMap_AddReal(int32_t map, const char* key, double value) {
    ArgPack pack;
    Call(F_DsMapAdd, pack.Real(map).Text(key).Real(value));
}

void DsMap_AddInt64(int32_t map, const char* key, int64_t value) {
    ArgPack pack;
    Call(F_DsMapAdd, pack.Real(map).Text(key).Int64(value));
}

void DsMap_AddString(int32_t map, const char* key, const char* value) {
    ArgPack pack;
    Call(F_DsMapAdd, pack.Real(map).Text(key).Text(value));
}

void DsMap_AddList(int32_t map, const char* key, int32_t list) {
    ArgPack pack;
    Call(F_DsMapAddList, pack.Real(map).Text(key).Real(list));
}

bool DsMap_AddRealUnchecked(int32_t map, const char* key, double value) {
    CDS_Map* target = DsMap_Get(map);
    return target && target->AddRealOrString(key, value, nullptr);
}

bool DsMap_AddStringUnchecked(int32_t map, const char* key, const char* value) {
    // AddRealOrString takes a null text as "use the number": keep a string value for null too.
    CDS_Map* target = DsMap_Get(map);
    return target && target->AddRealOrString(key, 0.0, value ? value : "");
}
