#include "Files/Function/Function_DataStructures.h"

#include <cmath>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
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

template <typename T>
T* Arg(ScriptValue* args, int i, T* (*get)(int32_t)) {
    T* structure = get(QZGI32(args, i));
    if (!structure) ReportMissing();
    return structure;
}

CDS_Stack* StackArg(ScriptValue* args, int i) {
    return Arg(args, i, DsStack_Get);
}
CDS_Queue* QueueArg(ScriptValue* args, int i) {
    return Arg(args, i, DsQueue_Get);
}
CDS_Priority* PriorityArg(ScriptValue* args, int i) {
    return Arg(args, i, DsPriority_Get);
}
CDS_Grid* GridArg(ScriptValue* args, int i) {
    return Arg(args, i, DsGrid_Get);
}

// The destination and the source of a _copy: both must be live, or the common error.
template <typename T>
bool CopyArgs(ScriptValue* args, T* (*get)(int32_t), T** destination, T** source) {
    *destination = get(QZGI32(args, 0));
    *source = get(QZGI32(args, 1));
    if (*destination && *source) return true;
    ReportMissing();
    return false;
}

// The text of a _read (null when the argument holds none).
const char* ReadText(ScriptValue* args) {
    return QZGS(args, 1);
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

// ---- Stacks ----

BUILTIN(F_DsStackCreate) {
    Result_SetReal(result, DsStack_Register(new CDS_Stack()));
}

BUILTIN(F_DsStackDestroy) {
    if (!DsStack_Delete(QZGI32(args, 0))) ReportMissing();
}

BUILTIN(F_DsStackClear) {
    if (CDS_Stack* stack = StackArg(args, 0)) stack->Clear();
}

BUILTIN(F_DsStackCopy) {
    CDS_Stack *destination, *source;
    if (CopyArgs(args, DsStack_Get, &destination, &source)) destination->Copy(source);
}

BUILTIN(F_DsStackSize) {
    if (CDS_Stack* stack = StackArg(args, 0)) Result_SetReal(result, stack->Size());
}

BUILTIN(F_DsStackEmpty) {
    if (CDS_Stack* stack = StackArg(args, 0)) Result_SetReal(result, stack->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsStackPush) {
    CDS_Stack* stack = DsStack_Get(QZGI32(args, 0));
    if (!stack || argc < 2) {
        ReportMissing();
        return;
    }
    for (int i = 1; i < argc; ++i)
        stack->Push(&args[i]);
}

BUILTIN(F_DsStackPop) {
    if (CDS_Stack* stack = StackArg(args, 0)) ResultFromStored(result, stack->Pop());
}

BUILTIN(F_DsStackTop) {
    if (CDS_Stack* stack = StackArg(args, 0)) ResultFromStored(result, stack->Top());
}

BUILTIN(F_DsStackWrite) {
    if (CDS_Stack* stack = StackArg(args, 0)) ResultFromText(result, stack->WriteToString());
}

BUILTIN(F_DsStackRead) {
    CDS_Stack* stack = StackArg(args, 0);
    const char* text = stack ? ReadText(args) : nullptr;
    if (text) stack->ReadFromString(text, LegacyFlag(argc, args));
}

// ---- Queues ----

BUILTIN(F_DsQueueCreate) {
    Result_SetReal(result, DsQueue_Register(new CDS_Queue()));
}

BUILTIN(F_DsQueueDestroy) {
    if (!DsQueue_Delete(QZGI32(args, 0))) ReportMissing();
}

BUILTIN(F_DsQueueClear) {
    if (CDS_Queue* queue = QueueArg(args, 0)) queue->Clear();
}

BUILTIN(F_DsQueueCopy) {
    CDS_Queue *destination, *source;
    if (CopyArgs(args, DsQueue_Get, &destination, &source)) destination->Copy(source);
}

BUILTIN(F_DsQueueSize) {
    if (CDS_Queue* queue = QueueArg(args, 0)) Result_SetReal(result, queue->Size());
}

BUILTIN(F_DsQueueEmpty) {
    if (CDS_Queue* queue = QueueArg(args, 0)) Result_SetReal(result, queue->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsQueueEnqueue) {
    if (CDS_Queue* queue = QueueArg(args, 0)) {
        for (int i = 1; i < argc; ++i)
            queue->Enqueue(&args[i]);
    }
}

BUILTIN(F_DsQueueDequeue) {
    if (CDS_Queue* queue = QueueArg(args, 0)) ResultFromStored(result, queue->Dequeue());
}

BUILTIN(F_DsQueueHead) {
    if (CDS_Queue* queue = QueueArg(args, 0)) ResultFromStored(result, queue->Head());
}

BUILTIN(F_DsQueueTail) {
    if (CDS_Queue* queue = QueueArg(args, 0)) ResultFromStored(result, queue->Tail());
}

BUILTIN(F_DsQueueWrite) {
    if (CDS_Queue* queue = QueueArg(args, 0)) ResultFromText(result, queue->WriteToString());
}

BUILTIN(F_DsQueueRead) {
    CDS_Queue* queue = QueueArg(args, 0);
    const char* text = queue ? ReadText(args) : nullptr;
    if (text) queue->ReadFromString(text, LegacyFlag(argc, args));
}

// ---- Priority queues ----

BUILTIN(F_DsPriorityCreate) {
    Result_SetReal(result, DsPriority_Register(new CDS_Priority()));
}

BUILTIN(F_DsPriorityDestroy) {
    if (!DsPriority_Delete(QZGI32(args, 0))) ReportMissing();
}

BUILTIN(F_DsPriorityClear) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) queue->Clear();
}

BUILTIN(F_DsPriorityCopy) {
    CDS_Priority *destination, *source;
    if (CopyArgs(args, DsPriority_Get, &destination, &source)) destination->Copy(source);
}

BUILTIN(F_DsPrioritySize) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) Result_SetReal(result, queue->Size());
}

BUILTIN(F_DsPriorityEmpty) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) Result_SetReal(result, queue->Empty() ? 1.0 : 0.0);
}

BUILTIN(F_DsPriorityAdd) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) queue->Add(&args[1], &args[2]);
}

BUILTIN(F_DsPriorityChangePriority) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) queue->ChangePriority(&args[1], &args[2]);
}

BUILTIN(F_DsPriorityFindPriority) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) ResultFromStored(result, queue->FindPriority(&args[1]));
}

BUILTIN(F_DsPriorityDeleteValue) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) queue->DeleteValue(&args[1]);
}

BUILTIN(F_DsPriorityDeleteMin) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) {
        queue->DeleteMin(result);
        Ds_ClearTopBits(result);
    }
}

BUILTIN(F_DsPriorityFindMin) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) ResultFromStored(result, queue->FindMin());
}

BUILTIN(F_DsPriorityDeleteMax) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) {
        queue->DeleteMax(result);
        Ds_ClearTopBits(result);
    }
}

BUILTIN(F_DsPriorityFindMax) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) ResultFromStored(result, queue->FindMax());
}

BUILTIN(F_DsPriorityWrite) {
    if (CDS_Priority* queue = PriorityArg(args, 0)) ResultFromText(result, queue->WriteToString());
}

// The one read whose legacy flag is a bool (a real above 0.5), where the others truncate.
BUILTIN(F_DsPriorityRead) {
    CDS_Priority* queue = PriorityArg(args, 0);
    const char* text = queue ? ReadText(args) : nullptr;
    if (text) queue->ReadFromString(text, argc > 2 && QZGB(args, 2));
}

// ---- Grids ----

BUILTIN(F_DsGridCreate) {
    Result_SetReal(result, DsGrid_Create(QZGI32(args, 0), QZGI32(args, 1)));
}

BUILTIN(F_DsGridDestroy) {
    if (!DsGrid_Delete(QZGI32(args, 0))) ReportMissing();
}

BUILTIN(F_DsGridCopy) {
    CDS_Grid *destination, *source;
    if (CopyArgs(args, DsGrid_Get, &destination, &source)) destination->Copy(source);
}

BUILTIN(F_DsGridResize) {
    const int32_t width = QZGI32(args, 1), height = QZGI32(args, 2);
    CDS_Grid* grid = GridArg(args, 0);
    if (!grid) return;
    if (width <= 0 || height <= 0) {
        Error_Fatal("%s", "Error: Can not resize a grid with a dimension of <=0\n");
        return;
    }
    if (static_cast<int64_t>(width) * height > INT32_MAX) {
        Builtin_ReportError("ds_grid_resize: Illegal size");
        return;
    }
    grid->Resize(width, height);
}

BUILTIN(F_DsGridWidth) {
    Result_SetReal(result, 0.0);
    if (CDS_Grid* grid = GridArg(args, 0)) Result_SetReal(result, grid->Width());
}

BUILTIN(F_DsGridHeight) {
    Result_SetReal(result, 0.0);
    if (CDS_Grid* grid = GridArg(args, 0)) Result_SetReal(result, grid->Height());
}

BUILTIN(F_DsGridClear) {
    if (CDS_Grid* grid = GridArg(args, 0)) grid->Clear(&args[1]);
}

// The single-cell reads and writes: the grid and the cell, or null after the common error or the
// out-of-range message (which names the grid's index).
ScriptValue* CheckedCell(ScriptValue* args, const char* outOfBounds) {
    const int32_t index = QZGI32(args, 0), x = QZGI32(args, 1), y = QZGI32(args, 2);
    CDS_Grid* grid = DsGrid_Get(index);
    if (!grid) {
        ReportMissing();
        return nullptr;
    }
    if (!grid->Contains(x, y)) {
        MessageConsole->Output(outOfBounds, index, x, y, grid->Width(), grid->Height());
        return nullptr;
    }
    return grid->Cell(x, y);
}

// Without checks: no message and no report, and a miss touches nothing (a read gives undefined).
ScriptValue* UncheckedCell(ScriptValue* args) {
    CDS_Grid* grid = DsGrid_Get(QZGI32(args, 0));
    const int32_t x = QZGI32(args, 1), y = QZGI32(args, 2);
    return grid && grid->Contains(x, y) ? grid->Cell(x, y) : nullptr;
}

BUILTIN(F_DsGridSet) {
    if (ScriptValue* cell = CheckedCell(args, DsGridWriteOutOfBounds)) Ds_StoreCopy(cell, &args[3]);
}

BUILTIN(F_DsGridSetUnchecked) {
    if (ScriptValue* cell = UncheckedCell(args)) Ds_StoreCopy(cell, &args[3]);
}

BUILTIN(F_DsGridGet) {
    if (ScriptValue* cell = CheckedCell(args, DsGridReadOutOfBounds)) ResultFromStored(result, cell);
}

BUILTIN(F_DsGridGetUnchecked) {
    ResultFromStored(result, UncheckedCell(args));
}

BUILTIN(F_DsGridSetPre) {
    if (ScriptValue* cell = CheckedCell(args, DsGridWriteOutOfBounds)) {
        Ds_StoreCopy(cell, &args[3]);
        ResultFromStored(result, &args[3]);
    }
}

BUILTIN(F_DsGridSetPost) {
    if (ScriptValue* cell = CheckedCell(args, DsGridWriteOutOfBounds)) {
        ResultFromStored(result, cell);
        Ds_StoreCopy(cell, &args[3]);
    }
}

void OperateCell(ScriptValue* args, DsGridOp op) {
    const int32_t index = QZGI32(args, 0), x = QZGI32(args, 1), y = QZGI32(args, 2);
    if (CDS_Grid* grid = DsGrid_Get(index))
        grid->OperateCell(index, op, x, y, &args[3]);
    else
        ReportMissing();
}

BUILTIN(F_DsGridAdd) {
    OperateCell(args, DsGridOp_Add);
}

BUILTIN(F_DsGridMultiply) {
    OperateCell(args, DsGridOp_Multiply);
}

// Rectangle corners (arguments 1 to 4) and disks (centre and radius, arguments 1 to 3).
struct Rect {
    int32_t x1, y1, x2, y2;
};
Rect RectArgs(ScriptValue* args) {
    return {QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4)};
}
struct Disk {
    double xm, ym, r;
};
Disk DiskArgs(ScriptValue* args) {
    return {QZGR(args, 1), QZGR(args, 2), QZGR(args, 3)};
}

void OperateRegion(ScriptValue* args, DsGridOp op) {
    const Rect r = RectArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) grid->OperateRegion(op, r.x1, r.y1, r.x2, r.y2, &args[5]);
}

void OperateDisk(ScriptValue* args, DsGridOp op) {
    const Disk d = DiskArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) grid->OperateDisk(op, d.xm, d.ym, d.r, &args[4]);
}

void OperateGridRegion(ScriptValue* args, DsGridOp op) {
    const int32_t x1 = QZGI32(args, 2), y1 = QZGI32(args, 3), x2 = QZGI32(args, 4), y2 = QZGI32(args, 5);
    const int32_t x = QZGI32(args, 6), y = QZGI32(args, 7);
    CDS_Grid *grid, *source;
    if (CopyArgs(args, DsGrid_Get, &grid, &source)) grid->OperateGridRegion(op, source, x1, y1, x2, y2, x, y);
}

BUILTIN(F_DsGridSetRegion) {
    OperateRegion(args, DsGridOp_Set);
}
BUILTIN(F_DsGridAddRegion) {
    OperateRegion(args, DsGridOp_Add);
}
BUILTIN(F_DsGridMultiplyRegion) {
    OperateRegion(args, DsGridOp_Multiply);
}
BUILTIN(F_DsGridSetDisk) {
    OperateDisk(args, DsGridOp_Set);
}
BUILTIN(F_DsGridAddDisk) {
    OperateDisk(args, DsGridOp_Add);
}
BUILTIN(F_DsGridMultiplyDisk) {
    OperateDisk(args, DsGridOp_Multiply);
}
BUILTIN(F_DsGridSetGridRegion) {
    OperateGridRegion(args, DsGridOp_Set);
}
BUILTIN(F_DsGridAddGridRegion) {
    OperateGridRegion(args, DsGridOp_Add);
}
BUILTIN(F_DsGridMultiplyGridRegion) {
    OperateGridRegion(args, DsGridOp_Multiply);
}

using RegionQuery = void (CDS_Grid::*)(ScriptValue*, int32_t, int32_t, int32_t, int32_t) const;
using DiskQuery = void (CDS_Grid::*)(ScriptValue*, double, double, double) const;
using RegionSearch = void (CDS_Grid::*)(ScriptValue*, int32_t, int32_t, int32_t, int32_t,
                                        const ScriptValue*) const;
using DiskSearch = void (CDS_Grid::*)(ScriptValue*, double, double, double, const ScriptValue*) const;

template <RegionQuery query>
BUILTIN(F_DsGridRegionQuery) {
    const Rect r = RectArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) (grid->*query)(result, r.x1, r.y1, r.x2, r.y2);
}

template <DiskQuery query>
BUILTIN(F_DsGridDiskQuery) {
    const Disk d = DiskArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) (grid->*query)(result, d.xm, d.ym, d.r);
}

template <RegionSearch search>
BUILTIN(F_DsGridRegionSearch) {
    const Rect r = RectArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) (grid->*search)(result, r.x1, r.y1, r.x2, r.y2, &args[5]);
}

template <DiskSearch search>
BUILTIN(F_DsGridDiskSearch) {
    const Disk d = DiskArgs(args);
    if (CDS_Grid* grid = GridArg(args, 0)) (grid->*search)(result, d.xm, d.ym, d.r, &args[4]);
}

BUILTIN(F_DsGridShuffle) {
    if (CDS_Grid* grid = GridArg(args, 0)) grid->Shuffle();
}

BUILTIN(F_DsGridWrite) {
    if (CDS_Grid* grid = GridArg(args, 0)) ResultFromText(result, grid->WriteToString());
}

BUILTIN(F_DsGridRead) {
    CDS_Grid* grid = GridArg(args, 0);
    const char* text = grid ? ReadText(args) : nullptr;
    if (text) grid->ReadFromString(text, LegacyFlag(argc, args));
}

BUILTIN(F_DsGridSort) {
    const int32_t column = QZGI32(args, 1);
    const int sign = QZGB(args, 2) ? 1 : -1;
    if (CDS_Grid* grid = GridArg(args, 0)) grid->Sort(column, sign);
}

// A routine reached with fewer arguments than its row names does nothing: the values past argc
// are not the caller's.
template <int count, BuiltinRoutine routine>
BUILTIN(AtLeast) {
    if (argc >= count) routine(result, self, other, argc, args);
}

// The order is part of the contract: names resolve to their first row.
const BuiltinRow kRows[] = {
    {"ds_set_precision", Bind<DsPrecision_Set>, 1, 1},
    {"ds_exists", AtLeast<2, F_DsExists>, 2, 1},
    {"ds_stack_create", F_DsStackCreate, 0, 1},
    {"ds_stack_destroy", AtLeast<1, F_DsStackDestroy>, 1, 1},
    {"ds_stack_clear", AtLeast<1, F_DsStackClear>, 1, 1},
    {"ds_stack_copy", AtLeast<2, F_DsStackCopy>, 2, 1},
    {"ds_stack_size", AtLeast<1, F_DsStackSize>, 1, 1},
    {"ds_stack_empty", AtLeast<1, F_DsStackEmpty>, 1, 1},
    {"ds_stack_push", F_DsStackPush, -1, 1},
    {"ds_stack_pop", AtLeast<1, F_DsStackPop>, 1, 1},
    {"ds_stack_top", AtLeast<1, F_DsStackTop>, 1, 1},
    {"ds_stack_write", AtLeast<1, F_DsStackWrite>, 1, 1},
    {"ds_stack_read", AtLeast<2, F_DsStackRead>, 2, 1},
    {"ds_queue_create", F_DsQueueCreate, 0, 1},
    {"ds_queue_destroy", AtLeast<1, F_DsQueueDestroy>, 1, 1},
    {"ds_queue_clear", AtLeast<1, F_DsQueueClear>, 1, 1},
    {"ds_queue_copy", AtLeast<2, F_DsQueueCopy>, 2, 1},
    {"ds_queue_size", AtLeast<1, F_DsQueueSize>, 1, 1},
    {"ds_queue_empty", AtLeast<1, F_DsQueueEmpty>, 1, 1},
    {"ds_queue_enqueue", F_DsQueueEnqueue, -1, 1},
    {"ds_queue_dequeue", AtLeast<1, F_DsQueueDequeue>, 1, 1},
    {"ds_queue_head", AtLeast<1, F_DsQueueHead>, 1, 1},
    {"ds_queue_tail", AtLeast<1, F_DsQueueTail>, 1, 1},
    {"ds_queue_write", AtLeast<1, F_DsQueueWrite>, 1, 1},
    {"ds_queue_read", AtLeast<2, F_DsQueueRead>, 2, 1},
    {"ds_list_create", F_DsListCreate, 0, 1},
    {"ds_list_destroy", AtLeast<1, F_DsListDestroy>, 1, 1},
    {"ds_list_clear", AtLeast<1, F_DsListClear>, 1, 1},
    {"ds_list_copy", AtLeast<2, F_DsListCopy>, 2, 1},
    {"ds_list_size", AtLeast<1, F_DsListSize>, 1, 1},
    {"ds_list_empty", AtLeast<1, F_DsListEmpty>, 1, 1},
    {"ds_list_add", F_DsListAdd, -1, 1},
    {"ds_list_insert", AtLeast<3, F_DsListInsert>, 3, 1},
    {"ds_list_replace", AtLeast<3, F_DsListReplace>, 3, 1},
    {"ds_list_delete", AtLeast<2, F_DsListDelete>, 2, 1},
    {"ds_list_find_index", AtLeast<2, F_DsListFindIndex>, 2, 1},
    {"ds_list_find_value", AtLeast<2, F_DsListFindValue>, 2, 1},
    {"ds_list_mark_as_list", AtLeast<2, F_DsListMarkAsList>, 2, 1},
    {"ds_list_mark_as_map", AtLeast<2, F_DsListMarkAsMap>, 2, 1},
    {"ds_list_sort", AtLeast<2, F_DsListSort>, 2, 1},
    {"ds_list_shuffle", AtLeast<1, F_DsListShuffle>, 1, 1},
    {"ds_list_write", AtLeast<1, F_DsListWrite>, 1, 1},
    {"ds_list_read", AtLeast<2, F_DsListRead>, 2, 1},
    {"ds_list_set", AtLeast<3, F_DsListSet>, 3, 1},
    {"ds_list_set_post", AtLeast<3, F_DsListSetPost>, 3, 1},
    {"ds_list_set_pre", AtLeast<3, F_DsListSetPre>, 3, 1},
    {"ds_map_create", F_DsMapCreate, 0, 1},
    {"ds_map_destroy", AtLeast<1, F_DsMapDestroy>, 1, 1},
    {"ds_map_clear", AtLeast<1, F_DsMapClear>, 1, 1},
    {"ds_map_copy", AtLeast<2, F_DsMapCopy>, 2, 1},
    {"ds_map_size", AtLeast<1, F_DsMapSize>, 1, 1},
    {"ds_map_empty", AtLeast<1, F_DsMapEmpty>, 1, 1},
    {"ds_map_add", AtLeast<3, F_DsMapAdd>, 3, 1},
    {"ds_map_set", AtLeast<3, F_DsMapSet>, 3, 1},
    {"ds_map_set_pre", AtLeast<3, F_DsMapSetPre>, 3, 1},
    {"ds_map_set_post", AtLeast<3, F_DsMapSetPost>, 3, 1},
    {"ds_map_add_list", AtLeast<3, F_DsMapAddList>, 3, 1},
    {"ds_map_add_map", AtLeast<3, F_DsMapAddMap>, 3, 1},
    {"ds_map_replace", AtLeast<3, F_DsMapReplace>, 3, 1},
    {"ds_map_replace_list", AtLeast<3, F_DsMapReplaceList>, 3, 1},
    {"ds_map_replace_map", AtLeast<3, F_DsMapReplaceMap>, 3, 1},
    {"ds_map_delete", AtLeast<2, F_DsMapDelete>, 2, 1},
    {"ds_map_exists", AtLeast<2, F_DsMapExists>, 2, 1},
    {"ds_map_find_value", AtLeast<2, F_DsMapFindValue>, 2, 1},
    {"ds_map_find_previous", AtLeast<2, F_DsMapFindPrevious>, 2, 1},
    {"ds_map_find_next", AtLeast<2, F_DsMapFindNext>, 2, 1},
    {"ds_map_find_first", AtLeast<1, F_DsMapFindFirst>, 1, 1},
    {"ds_map_find_last", AtLeast<1, F_DsMapFindLast>, 1, 1},
    {"ds_map_write", AtLeast<1, F_DsMapWrite>, 1, 1},
    {"ds_map_read", AtLeast<2, F_DsMapRead>, 2, 1},
    {"ds_map_secure_save", F_DsMapSecureSave, 2, 1},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, 1},
    {"ds_priority_create", F_DsPriorityCreate, 0, 1},
    {"ds_priority_destroy", AtLeast<1, F_DsPriorityDestroy>, 1, 1},
    {"ds_priority_clear", AtLeast<1, F_DsPriorityClear>, 1, 1},
    {"ds_priority_copy", AtLeast<2, F_DsPriorityCopy>, 2, 1},
    {"ds_priority_size", AtLeast<1, F_DsPrioritySize>, 1, 1},
    {"ds_priority_empty", AtLeast<1, F_DsPriorityEmpty>, 1, 1},
    {"ds_priority_add", AtLeast<3, F_DsPriorityAdd>, 3, 1},
    {"ds_priority_change_priority", AtLeast<3, F_DsPriorityChangePriority>, 3, 1},
    {"ds_priority_find_priority", AtLeast<2, F_DsPriorityFindPriority>, 2, 1},
    {"ds_priority_delete_value", AtLeast<2, F_DsPriorityDeleteValue>, 2, 1},
    {"ds_priority_delete_min", AtLeast<1, F_DsPriorityDeleteMin>, 1, 1},
    {"ds_priority_find_min", AtLeast<1, F_DsPriorityFindMin>, 1, 1},
    {"ds_priority_delete_max", AtLeast<1, F_DsPriorityDeleteMax>, 1, 1},
    {"ds_priority_find_max", AtLeast<1, F_DsPriorityFindMax>, 1, 1},
    {"ds_priority_write", AtLeast<1, F_DsPriorityWrite>, 1, 1},
    {"ds_priority_read", AtLeast<2, F_DsPriorityRead>, 2, 1},
    {"ds_grid_create", AtLeast<2, F_DsGridCreate>, 2, 1},
    {"ds_grid_destroy", AtLeast<1, F_DsGridDestroy>, 1, 1},
    {"ds_grid_copy", AtLeast<2, F_DsGridCopy>, 2, 1},
    {"ds_grid_resize", AtLeast<3, F_DsGridResize>, 3, 1},
    {"ds_grid_width", AtLeast<1, F_DsGridWidth>, 1, 1},
    {"ds_grid_height", AtLeast<1, F_DsGridHeight>, 1, 1},
    {"ds_grid_clear", AtLeast<2, F_DsGridClear>, 2, 1},
    {"ds_grid_set", AtLeast<4, F_DsGridSet>, 4, 1},
    {"ds_grid_set_pre", AtLeast<4, F_DsGridSetPre>, 4, 1},
    {"ds_grid_set_post", AtLeast<4, F_DsGridSetPost>, 4, 1},
    {"ds_grid_add", AtLeast<4, F_DsGridAdd>, 4, 1},
    {"ds_grid_multiply", AtLeast<4, F_DsGridMultiply>, 4, 1},
    {"ds_grid_set_region", AtLeast<6, F_DsGridSetRegion>, 6, 1},
    {"ds_grid_add_region", AtLeast<6, F_DsGridAddRegion>, 6, 1},
    {"ds_grid_multiply_region", AtLeast<6, F_DsGridMultiplyRegion>, 6, 1},
    {"ds_grid_set_disk", AtLeast<5, F_DsGridSetDisk>, 5, 1},
    {"ds_grid_add_disk", AtLeast<5, F_DsGridAddDisk>, 5, 1},
    {"ds_grid_multiply_disk", AtLeast<5, F_DsGridMultiplyDisk>, 5, 1},
    {"ds_grid_set_grid_region", AtLeast<8, F_DsGridSetGridRegion>, 8, 1},
    {"ds_grid_add_grid_region", AtLeast<8, F_DsGridAddGridRegion>, 8, 1},
    {"ds_grid_multiply_grid_region", AtLeast<8, F_DsGridMultiplyGridRegion>, 8, 1},
    {"ds_grid_get", AtLeast<3, F_DsGridGet>, 3, 1},
    {"ds_grid_get_sum", AtLeast<5, F_DsGridRegionQuery<&CDS_Grid::RegionSum>>, 5, 1},
    {"ds_grid_get_max", AtLeast<5, F_DsGridRegionQuery<&CDS_Grid::RegionMax>>, 5, 1},
    {"ds_grid_get_min", AtLeast<5, F_DsGridRegionQuery<&CDS_Grid::RegionMin>>, 5, 1},
    {"ds_grid_get_mean", AtLeast<5, F_DsGridRegionQuery<&CDS_Grid::RegionMean>>, 5, 1},
    {"ds_grid_get_disk_sum", AtLeast<4, F_DsGridDiskQuery<&CDS_Grid::DiskSum>>, 4, 1},
    {"ds_grid_get_disk_max", AtLeast<4, F_DsGridDiskQuery<&CDS_Grid::DiskMax>>, 4, 1},
    {"ds_grid_get_disk_min", AtLeast<4, F_DsGridDiskQuery<&CDS_Grid::DiskMin>>, 4, 1},
    {"ds_grid_get_disk_mean", AtLeast<4, F_DsGridDiskQuery<&CDS_Grid::DiskMean>>, 4, 1},
    {"ds_grid_value_exists", AtLeast<6, F_DsGridRegionSearch<&CDS_Grid::ValueExists>>, 6, 1},
    {"ds_grid_value_x", AtLeast<6, F_DsGridRegionSearch<&CDS_Grid::ValueX>>, 6, 1},
    {"ds_grid_value_y", AtLeast<6, F_DsGridRegionSearch<&CDS_Grid::ValueY>>, 6, 1},
    {"ds_grid_value_disk_exists", AtLeast<5, F_DsGridDiskSearch<&CDS_Grid::ValueDiskExists>>, 5, 1},
    {"ds_grid_value_disk_x", AtLeast<5, F_DsGridDiskSearch<&CDS_Grid::ValueDiskX>>, 5, 1},
    {"ds_grid_value_disk_y", AtLeast<5, F_DsGridDiskSearch<&CDS_Grid::ValueDiskY>>, 5, 1},
    {"ds_grid_shuffle", AtLeast<1, F_DsGridShuffle>, 1, 1},
    {"ds_grid_write", AtLeast<1, F_DsGridWrite>, 1, 1},
    {"ds_grid_read", AtLeast<2, F_DsGridRead>, 2, 1},
    {"ds_grid_sort", AtLeast<3, F_DsGridSort>, 3, 1},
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
    // The rows carry the checked routines; a release switch made before registration still holds.
    if (!DsGridAccessChecks) SetDsGridAccessChecks(false);
}

void SetDsGridAccessChecks(bool on) {
    DsGridAccessChecks = on;
    Function_Replace("ds_grid_set", on ? AtLeast<4, F_DsGridSet> : AtLeast<4, F_DsGridSetUnchecked>);
    Function_Replace("ds_grid_get", on ? AtLeast<3, F_DsGridGet> : AtLeast<3, F_DsGridGetUnchecked>);
}

int32_t DsQueue_Create() {
    ArgPack none;
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    F_DsQueueCreate(&result, nullptr, nullptr, 0, none.v);
    return static_cast<int32_t>(std::lround(result.real));
}

void DsQueue_EnqueueFromArgs(int32_t queue, int32_t n, const DsQueueArg* pairs) {
    if (queue < 0 || n <= 0) return;
    for (int32_t i = 0; i < n; ++i) {
        ArgPack pack;
        pack.Real(queue);
        if (pairs[i].pointer)
            ScriptValue_MakePointer(&pack.v[pack.count++], pairs[i].pointer);
        else
            pack.Real(pairs[i].number);
        Call(F_DsQueueEnqueue, pack);
    }
}

void DsQueue_Dequeue(int32_t queue, ScriptValue* out) {
    if (queue < 0) return;
    ArgPack pack;
    pack.Real(queue);
    ScriptValue_Release(out);
    F_DsQueueDequeue(out, nullptr, nullptr, pack.count, pack.v);
}

int32_t DsQueue_Size(int32_t queue) {
    if (queue < 0) return 0;
    ArgPack pack;
    pack.Real(queue);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    F_DsQueueSize(&result, nullptr, nullptr, pack.count, pack.v);
    const int32_t size = result.Is(ValueKind::Real) ? static_cast<int32_t>(std::lround(result.real)) : 0;
    ScriptValue_Release(&result);
    return size;
}

void DsQueue_Clear(int32_t queue) {
    if (queue < 0) return;
    ArgPack pack;
    Call(F_DsQueueClear, pack.Real(queue));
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
