// The containers' text forms (ds_map_read, ds_list_read, ds_stack_read, ds_queue_read,
// ds_priority_read, ds_grid_read): current, previous and legacy layouts, and the old colon form of
// maps. A text a reader takes must write a text that reads back.
#include <string>

#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Platform/MemoryManager.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
}

// Reads the text into a fresh container; when it is taken, the container's own text must read
// back into another one.
template <typename T, typename... Made>
void ReadAndRewrite(const std::string& text, bool legacy, Made... made) {
    T* first = new T(made...);
    if (first->ReadFromString(text.c_str(), legacy)) {
        char* written = first->WriteToString();
        T* second = new T(made...);
        if (!second->ReadFromString(written, false)) __builtin_trap();
        delete second;
        MemoryManager::Free(written);
    }
    delete first;
}
}  // namespace

FUZZ_TARGET(textform) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool legacy : {false, true}) {
        const int32_t map = DsMap_Register(new CDS_Map());
        if (DsMap_Get(map)->ReadFromString(text.c_str(), legacy))
            MemoryManager::Free(DsMap_Get(map)->WriteToString());
        const int32_t list = DsList_Register(new CDS_List());
        if (DsList_Get(list)->ReadFromString(text.c_str(), legacy))
            MemoryManager::Free(DsList_Get(list)->WriteToString());
        ReadAndRewrite<CDS_Stack>(text, legacy);
        ReadAndRewrite<CDS_Priority>(text, legacy);
        ReadAndRewrite<CDS_Grid>(text, legacy, 1, 1);

        // A queue taken from a text keeps its slots in order: head <= tail <= capacity.
        CDS_Queue* queue = new CDS_Queue();
        if (queue->ReadFromString(text.c_str(), legacy)) {
            if (queue->HeadSlot() < 0 || queue->HeadSlot() > queue->TailSlot() ||
                queue->TailSlot() > queue->Capacity())
                __builtin_trap();
            while (queue->Dequeue()) {
            }
        }
        delete queue;
        ReadAndRewrite<CDS_Queue>(text, legacy);
    }
    ResetForInput();
    return 0;
}
