#include "Files/Function/Function_DataStructures.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Platform/MemoryManager.h"

const char* const DsMissingIndexText = "Data structure with index does not exist.";

namespace {

#define DS_ROUTINE(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
#define DS_UNUSED_FRAME \
    (void)self;         \
    (void)other;        \
    (void)argc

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
DS_ROUTINE(F_DsNotBuilt) {
    DS_UNUSED_FRAME;
    (void)result;
    (void)args;
    Error_Fatal("%s: not yet built", CurrentBuiltin ? CurrentBuiltin->name : "data structure function");
}

// ---- Shared ----

DS_ROUTINE(F_DsSetPrecision) {
    DS_UNUSED_FRAME;
    (void)result;
    DsPrecision_Set(QZGR(args, 0));
}

DS_ROUTINE(F_DsExists) {
    DS_UNUSED_FRAME;
    const int32_t index = QZGI32(args, 0);
    const DsIndexTable* table = DsIndexTable_OfKind(QZGI32(args, 1));
    Result_SetReal(result, (table && DsIndexTable_Get(table, index)) ? 1.0 : 0.0);
}

// ---- Lists ----

DS_ROUTINE(F_DsListCreate) {
    DS_UNUSED_FRAME;
    (void)args;
    Result_SetReal(result, DsList_Register(new CDS_List()));
}

DS_ROUTINE(F_DsListDestroy) {
    DS_UNUSED_FRAME;
    (void)result;
    const int32_t index = QZGI32(args, 0);
    if (index < 0 || index >= DsListTable.used) {
        ReportMissing();
        return;
    }
    DsList_Delete(index);  // an already emptied slot: nothing, silently
}

DS_ROUTINE(F_DsListClear) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Clear();
}

DS_ROUTINE(F_DsListCopy) {
    DS_UNUSED_FRAME;
    (void)result;
    CDS_List* destination = DsList_Get(QZGI32(args, 0));
    CDS_List* source = DsList_Get(QZGI32(args, 1));
    if (!destination || !source) {
        ReportMissing();
        return;
    }
    destination->Copy(source);
}

DS_ROUTINE(F_DsListSize) {
    DS_UNUSED_FRAME;
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->Size());
}

DS_ROUTINE(F_DsListEmpty) {
    DS_UNUSED_FRAME;
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->Empty() ? 1.0 : 0.0);
}

DS_ROUTINE(F_DsListAdd) {
    DS_UNUSED_FRAME;
    (void)result;
    CDS_List* list = DsList_Get(QZGI32(args, 0));
    if (!list || argc < 2) {
        ReportMissing();
        return;
    }
    for (int i = 1; i < argc; ++i)
        list->Add(&args[i]);
}

DS_ROUTINE(F_DsListInsert) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Insert(QZGI32(args, 1), &args[2]);
}

DS_ROUTINE(F_DsListReplace) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Replace(QZGI32(args, 1), &args[2]);
}

DS_ROUTINE(F_DsListDelete) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Delete(QZGI32(args, 1));
}

DS_ROUTINE(F_DsListFindIndex) {
    DS_UNUSED_FRAME;
    if (CDS_List* list = ListArg(args, 0)) Result_SetReal(result, list->FindIndex(&args[1]));
}

DS_ROUTINE(F_DsListFindValue) {
    DS_UNUSED_FRAME;
    if (CDS_List* list = ListArg(args, 0)) ResultFromStored(result, list->GetItem(QZGI32(args, 1)));
}

void MarkListItem(ScriptValue* result, ScriptValue* args, uint32_t mark) {
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    ScriptValue* item = list->GetItem(QZGI32(args, 1));
    if (item) item->kindWord |= mark;
    ResultFromStored(result, item);
}

DS_ROUTINE(F_DsListMarkAsList) {
    DS_UNUSED_FRAME;
    MarkListItem(result, args, DsMarkList);
}

DS_ROUTINE(F_DsListMarkAsMap) {
    DS_UNUSED_FRAME;
    MarkListItem(result, args, DsMarkMap);
}

DS_ROUTINE(F_DsListSort) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Sort(QZGB(args, 1));
}

DS_ROUTINE(F_DsListShuffle) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Shuffle();
}

DS_ROUTINE(F_DsListWrite) {
    DS_UNUSED_FRAME;
    if (CDS_List* list = ListArg(args, 0)) ResultFromText(result, list->WriteToString());
}

DS_ROUTINE(F_DsListRead) {
    DS_UNUSED_FRAME;
    (void)result;
    CDS_List* list = ListArg(args, 0);
    if (!list || !args[1].Is(ValueKind::String)) return;
    list->ReadFromString(ScriptValue_GetText(&args[1]), LegacyFlag(argc, args));
}

DS_ROUTINE(F_DsListSet) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_List* list = ListArg(args, 0)) list->Set(QZGI32(args, 1), &args[2], nullptr);
}

DS_ROUTINE(F_DsListSetPost) {
    DS_UNUSED_FRAME;
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    list->Set(QZGI32(args, 1), &args[2], result);
    Ds_ClearTopBits(result);
}

DS_ROUTINE(F_DsListSetPre) {
    DS_UNUSED_FRAME;
    CDS_List* list = ListArg(args, 0);
    if (!list) return;
    list->Set(QZGI32(args, 1), &args[2], nullptr);
    ResultFromStored(result, &args[2]);
}

// ---- Maps ----

DS_ROUTINE(F_DsMapCreate) {
    DS_UNUSED_FRAME;
    const int32_t buckets = argc == 1 ? QZGI32(args, 0) : CDS_Map::DefaultBuckets;
    Result_SetReal(result, DsMap_Register(new CDS_Map(buckets)));
}

DS_ROUTINE(F_DsMapDestroy) {
    DS_UNUSED_FRAME;
    (void)result;
    const int32_t index = QZGI32(args, 0);
    if (index < 0 || index >= DsMapTable.used) {
        ReportMissing();
        return;
    }
    DsMap_Delete(index);  // an already emptied slot: nothing, silently
}

DS_ROUTINE(F_DsMapClear) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_Map* map = MapArg(args, 0)) map->Clear();
}

DS_ROUTINE(F_DsMapCopy) {
    DS_UNUSED_FRAME;
    (void)result;
    CDS_Map* destination = DsMap_Get(QZGI32(args, 0));
    CDS_Map* source = DsMap_Get(QZGI32(args, 1));
    if (!destination || !source) {
        ReportMissing();
        return;
    }
    destination->Copy(source);
}

DS_ROUTINE(F_DsMapSize) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Size());
}

DS_ROUTINE(F_DsMapEmpty) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Empty() ? 1.0 : 0.0);
}

DS_ROUTINE(F_DsMapAdd) {
    DS_UNUSED_FRAME;
    Result_SetReal(result, 0.0);
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Add(&args[1], &args[2]) ? 1.0 : 0.0);
}

DS_ROUTINE(F_DsMapSet) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_Map* map = MapArg(args, 0)) map->Set(&args[1], &args[2], nullptr);
}

DS_ROUTINE(F_DsMapSetPre) {
    DS_UNUSED_FRAME;
    ResultFromStored(result, &args[2]);
    if (CDS_Map* map = MapArg(args, 0)) map->Set(&args[1], &args[2], nullptr);
}

DS_ROUTINE(F_DsMapSetPost) {
    DS_UNUSED_FRAME;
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

DS_ROUTINE(F_DsMapAddList) {
    DS_UNUSED_FRAME;
    AddOwned(result, args, false, false);
}

DS_ROUTINE(F_DsMapAddMap) {
    DS_UNUSED_FRAME;
    AddOwned(result, args, false, true);
}

DS_ROUTINE(F_DsMapReplaceList) {
    DS_UNUSED_FRAME;
    AddOwned(result, args, true, false);
}

DS_ROUTINE(F_DsMapReplaceMap) {
    DS_UNUSED_FRAME;
    AddOwned(result, args, true, true);
}

DS_ROUTINE(F_DsMapReplace) {
    DS_UNUSED_FRAME;
    Result_SetReal(result, 0.0);
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

DS_ROUTINE(F_DsMapDelete) {
    DS_UNUSED_FRAME;
    (void)result;
    if (CDS_Map* map = MapArg(args, 0)) map->Delete(&args[1]);
}

DS_ROUTINE(F_DsMapExists) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) Result_SetReal(result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

DS_ROUTINE(F_DsMapFindValue) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) {
        CDS_MapEntry* entry = map->Find(&args[1]);
        ResultFromStored(result, entry ? &entry->value : nullptr);
    }
}

void ResultKey(ScriptValue* result, const CDS_MapEntry* entry) {
    ResultFromStored(result, entry ? &entry->key : nullptr);
}

DS_ROUTINE(F_DsMapFindPrevious) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindPrevious(&args[1]));
}

DS_ROUTINE(F_DsMapFindNext) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindNext(&args[1]));
}

DS_ROUTINE(F_DsMapFindFirst) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindFirst());
}

DS_ROUTINE(F_DsMapFindLast) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) ResultKey(result, map->FindLast());
}

DS_ROUTINE(F_DsMapWrite) {
    DS_UNUSED_FRAME;
    if (CDS_Map* map = MapArg(args, 0)) ResultFromText(result, map->WriteToString());
}

DS_ROUTINE(F_DsMapRead) {
    DS_UNUSED_FRAME;
    (void)result;
    CDS_Map* map = MapArg(args, 0);
    if (!map) return;
    const char* text = QZGS(args, 1);
    map->ReadFromString(text, LegacyFlag(argc, args));
}

struct Row {
    const char* name;
    BuiltinRoutine routine;
    int argc;
};

// The order is part of the contract: names resolve to their first row.
const Row kRows[] = {
    {"ds_set_precision", F_DsSetPrecision, 1},
    {"ds_exists", F_DsExists, 2},
    {"ds_stack_create", F_DsNotBuilt, 0},
    {"ds_stack_destroy", F_DsNotBuilt, 1},
    {"ds_stack_clear", F_DsNotBuilt, 1},
    {"ds_stack_copy", F_DsNotBuilt, 2},
    {"ds_stack_size", F_DsNotBuilt, 1},
    {"ds_stack_empty", F_DsNotBuilt, 1},
    {"ds_stack_push", F_DsNotBuilt, -1},
    {"ds_stack_pop", F_DsNotBuilt, 1},
    {"ds_stack_top", F_DsNotBuilt, 1},
    {"ds_stack_write", F_DsNotBuilt, 1},
    {"ds_stack_read", F_DsNotBuilt, 2},
    {"ds_queue_create", F_DsNotBuilt, 0},
    {"ds_queue_destroy", F_DsNotBuilt, 1},
    {"ds_queue_clear", F_DsNotBuilt, 1},
    {"ds_queue_copy", F_DsNotBuilt, 2},
    {"ds_queue_size", F_DsNotBuilt, 1},
    {"ds_queue_empty", F_DsNotBuilt, 1},
    {"ds_queue_enqueue", F_DsNotBuilt, -1},
    {"ds_queue_dequeue", F_DsNotBuilt, 1},
    {"ds_queue_head", F_DsNotBuilt, 1},
    {"ds_queue_tail", F_DsNotBuilt, 1},
    {"ds_queue_write", F_DsNotBuilt, 1},
    {"ds_queue_read", F_DsNotBuilt, 2},
    {"ds_list_create", F_DsListCreate, 0},
    {"ds_list_destroy", F_DsListDestroy, 1},
    {"ds_list_clear", F_DsListClear, 1},
    {"ds_list_copy", F_DsListCopy, 2},
    {"ds_list_size", F_DsListSize, 1},
    {"ds_list_empty", F_DsListEmpty, 1},
    {"ds_list_add", F_DsListAdd, -1},
    {"ds_list_insert", F_DsListInsert, 3},
    {"ds_list_replace", F_DsListReplace, 3},
    {"ds_list_delete", F_DsListDelete, 2},
    {"ds_list_find_index", F_DsListFindIndex, 2},
    {"ds_list_find_value", F_DsListFindValue, 2},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2},
    {"ds_list_sort", F_DsListSort, 2},
    {"ds_list_shuffle", F_DsListShuffle, 1},
    {"ds_list_write", F_DsListWrite, 1},
    {"ds_list_read", F_DsListRead, 2},
    {"ds_list_set", F_DsListSet, 3},
    {"ds_list_set_post", F_DsListSetPost, 3},
    {"ds_list_set_pre", F_DsListSetPre, 3},
    {"ds_map_create", F_DsMapCreate, 0},
    {"ds_map_destroy", F_DsMapDestroy, 1},
    {"ds_map_clear", F_DsMapClear, 1},
    {"ds_map_copy", F_DsMapCopy, 2},
    {"ds_map_size", F_DsMapSize, 1},
    {"ds_map_empty", F_DsMapEmpty, 1},
    {"ds_map_add", F_DsMapAdd, 3},
    {"ds_map_set", F_DsMapSet, 3},
    {"ds_map_set_pre", F_DsMapSetPre, 3},
    {"ds_map_set_post", F_DsMapSetPost, 3},
    {"ds_map_add_list", F_DsMapAddList, 3},
    {"ds_map_add_map", F_DsMapAddMap, 3},
    {"ds_map_replace", F_DsMapReplace, 3},
    {"ds_map_replace_list", F_DsMapReplaceList, 3},
    {"ds_map_replace_map", F_DsMapReplaceMap, 3},
    {"ds_map_delete", F_DsMapDelete, 2},
    {"ds_map_exists", F_DsMapExists, 2},
    {"ds_map_find_value", F_DsMapFindValue, 2},
    {"ds_map_find_previous", F_DsMapFindPrevious, 2},
    {"ds_map_find_next", F_DsMapFindNext, 2},
    {"ds_map_find_first", F_DsMapFindFirst, 1},
    {"ds_map_find_last", F_DsMapFindLast, 1},
    {"ds_map_write", F_DsMapWrite, 1},
    {"ds_map_read", F_DsMapRead, 2},
    {"ds_map_secure_save", F_DsNotBuilt, 2},
    {"ds_map_secure_load", F_DsNotBuilt, 1},
    {"ds_map_secure_load_buffer", F_DsNotBuilt, 1},
    {"ds_map_secure_save_buffer", F_DsNotBuilt, 2},
    {"ds_priority_create", F_DsNotBuilt, 0},
    {"ds_priority_destroy", F_DsNotBuilt, 1},
    {"ds_priority_clear", F_DsNotBuilt, 1},
    {"ds_priority_copy", F_DsNotBuilt, 2},
    {"ds_priority_size", F_DsNotBuilt, 1},
    {"ds_priority_empty", F_DsNotBuilt, 1},
    {"ds_priority_add", F_DsNotBuilt, 3},
    {"ds_priority_change_priority", F_DsNotBuilt, 3},
    {"ds_priority_find_priority", F_DsNotBuilt, 2},
    {"ds_priority_delete_value", F_DsNotBuilt, 2},
    {"ds_priority_delete_min", F_DsNotBuilt, 1},
    {"ds_priority_find_min", F_DsNotBuilt, 1},
    {"ds_priority_delete_max", F_DsNotBuilt, 1},
    {"ds_priority_find_max", F_DsNotBuilt, 1},
    {"ds_priority_write", F_DsNotBuilt, 1},
    {"ds_priority_read", F_DsNotBuilt, 2},
    {"ds_grid_create", F_DsNotBuilt, 2},
    {"ds_grid_destroy", F_DsNotBuilt, 1},
    {"ds_grid_copy", F_DsNotBuilt, 2},
    {"ds_grid_resize", F_DsNotBuilt, 3},
    {"ds_grid_width", F_DsNotBuilt, 1},
    {"ds_grid_height", F_DsNotBuilt, 1},
    {"ds_grid_clear", F_DsNotBuilt, 2},
    {"ds_grid_set", F_DsNotBuilt, 4},
    {"ds_grid_set_pre", F_DsNotBuilt, 4},
    {"ds_grid_set_post", F_DsNotBuilt, 4},
    {"ds_grid_add", F_DsNotBuilt, 4},
    {"ds_grid_multiply", F_DsNotBuilt, 4},
    {"ds_grid_set_region", F_DsNotBuilt, 6},
    {"ds_grid_add_region", F_DsNotBuilt, 6},
    {"ds_grid_multiply_region", F_DsNotBuilt, 6},
    {"ds_grid_set_disk", F_DsNotBuilt, 5},
    {"ds_grid_add_disk", F_DsNotBuilt, 5},
    {"ds_grid_multiply_disk", F_DsNotBuilt, 5},
    {"ds_grid_set_grid_region", F_DsNotBuilt, 8},
    {"ds_grid_add_grid_region", F_DsNotBuilt, 8},
    {"ds_grid_multiply_grid_region", F_DsNotBuilt, 8},
    {"ds_grid_get", F_DsNotBuilt, 3},
    {"ds_grid_get_sum", F_DsNotBuilt, 5},
    {"ds_grid_get_max", F_DsNotBuilt, 5},
    {"ds_grid_get_min", F_DsNotBuilt, 5},
    {"ds_grid_get_mean", F_DsNotBuilt, 5},
    {"ds_grid_get_disk_sum", F_DsNotBuilt, 4},
    {"ds_grid_get_disk_max", F_DsNotBuilt, 4},
    {"ds_grid_get_disk_min", F_DsNotBuilt, 4},
    {"ds_grid_get_disk_mean", F_DsNotBuilt, 4},
    {"ds_grid_value_exists", F_DsNotBuilt, 6},
    {"ds_grid_value_x", F_DsNotBuilt, 6},
    {"ds_grid_value_y", F_DsNotBuilt, 6},
    {"ds_grid_value_disk_exists", F_DsNotBuilt, 5},
    {"ds_grid_value_disk_x", F_DsNotBuilt, 5},
    {"ds_grid_value_disk_y", F_DsNotBuilt, 5},
    {"ds_grid_shuffle", F_DsNotBuilt, 1},
    {"ds_grid_write", F_DsNotBuilt, 1},
    {"ds_grid_read", F_DsNotBuilt, 2},
    {"ds_grid_sort", F_DsNotBuilt, 3},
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
    for (const Row& row : kRows)
        Function_Add(row.name, row.routine, row.argc, 1);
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
