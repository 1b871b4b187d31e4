// Secure maps (ds_map_secure_load, ds_map_secure_load_buffer): the input as a file and as a
// buffer, once as it is (which almost never carries this machine's stamp) and once behind this
// machine's stamp, so the Base64 and JSON readers behind the stamp check see it too.
#include <stdlib.h>

#include <string>

#include "Files/Buffer/Buffer_SecureMap.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/OS/OS_MachineId.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    setenv("PLOVIK_SAVE_ROOT", (std::string(Fuzz_ScratchFolder()) + "/save").c_str(), 1);
}

// A load gives -1 or a live map.
void CheckResult(int32_t map) {
    if (map != -1 && !DsMap_Get(map)) __builtin_trap();
}

void LoadBoth(const std::string& bytes) {
    if (!LoadSave_WriteSaveFile("secure.dat", bytes.data(), static_cast<int64_t>(bytes.size()))) __builtin_trap();
    CheckResult(DsSecure_LoadFile("secure.dat"));
    const int32_t index = Buffer_Create(bytes.empty() ? 1 : static_cast<int32_t>(bytes.size()), buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    buffer->WriteBytes(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
    buffer->Seek(0, 0);
    const int32_t map = DsSecure_LoadBuffer(index);
    CheckResult(map);
    if (buffer->position > buffer->size) __builtin_trap();
    // What loaded saves again and loads again.
    if (map >= 0) {
        const int32_t copy = Buffer_Create(16, buffer_grow, 1);
        if (DsSecure_SaveBuffer(map, copy) != 0) __builtin_trap();
        Buffer_Get(copy)->Seek(0, 0);
        CheckResult(DsSecure_LoadBuffer(copy));
    }
}
}  // namespace

FUZZ_TARGET(securemap) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    const std::string input(reinterpret_cast<const char*>(data), size);
    LoadBoth(input);
    LoadBoth(DsSecure_MachineStamp(Platform_MachineId().c_str()) + input);
    Fuzz_ResetRuntime();
    return 0;
}
