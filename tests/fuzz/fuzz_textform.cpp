// The containers' text forms (ds_map_read, ds_list_read): current, previous and legacy layouts,
// and the old colon form of maps.
#include <string>

#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Platform/MemoryManager.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
}
}  // namespace

FUZZ_TARGET(textform) {
    ResetForInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool legacy : {false, true}) {
        const int32_t map = DsMap_Register(new CDS_Map());
        if (DsMap_Get(map)->ReadFromString(text.c_str(), legacy)) MemoryManager::Free(DsMap_Get(map)->WriteToString());
        const int32_t list = DsList_Register(new CDS_List());
        if (DsList_Get(list)->ReadFromString(text.c_str(), legacy))
            MemoryManager::Free(DsList_Get(list)->WriteToString());
    }
    ResetForInput();
    return 0;
}
