// Audio group files ("audiogroup<n>.dat"): a file is taken whole or not at all, and every entry
// it hands out lies inside it with its byte count.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Files/Sound/Sound_Data.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(audiogroup) {
    if (size > (1u << 20)) return 0;
    Fuzz_ResetRuntime();
    std::vector<uint8_t> file(data, data + size);
    std::vector<const uint8_t*> entries;
    const bool ok = SoundData_ReadGroupFile(file.data(), static_cast<int64_t>(file.size()), &entries);
    if (!ok && !entries.empty()) __builtin_trap();
    for (const uint8_t* entry : entries) {
        if (!entry) continue;
        if (entry < file.data() || entry + 4 > file.data() + file.size()) __builtin_trap();
        uint32_t bytes;
        memcpy(&bytes, entry, 4);
        if (bytes > static_cast<size_t>(file.data() + file.size() - (entry + 4))) __builtin_trap();
    }
    Fuzz_ResetRuntime();
    return 0;
}
