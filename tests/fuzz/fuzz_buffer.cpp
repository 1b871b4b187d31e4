// Buffer files (buffer_load, buffer_load_ext): the input is a file in the save area, loaded into a
// buffer of each type and alignment and read back with every typed read until the reads fail.
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/IO/IO_LoadSave.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    setenv("PLOVIK_SAVE_ROOT", (std::string(Fuzz_ScratchFolder()) + "/save").c_str(), 1);
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// Every typed read from the start, as a script parsing the file would, then reads at offsets.
void ReadEverything(IBuffer* b) {
    ScriptValue value;
    ScriptValue_SetUndefined(&value);
    b->Seek(0, 0);
    for (int step = 0; step < 4096; ++step) {
        const int32_t type = 1 + step % 13;
        const int32_t before = b->position;
        if (b->Read(type, &value) != 0 && b->position >= b->size) break;
        Check(b->position >= 0);
        if (value.Is(ValueKind::String)) Check(strlen(ScriptValue_GetText(&value)) <= static_cast<size_t>(b->size));
        if (b->type != buffer_wrap && b->position < before) __builtin_trap();
    }
    for (int32_t offset = -2; offset < b->size + 2; offset += 7)
        for (int32_t type = 0; type <= 14; ++type)
            b->Peek(offset, type, &value);
    b->MD5(&value, 3, -1);
    b->SHA1(&value, -1, 5);
    ScriptValue_Release(&value);
    Check(b->usedSize <= b->size && b->usedSize >= 0);
}
}  // namespace

FUZZ_TARGET(buffer) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    if (!LoadSave_WriteSaveFile("input.bin", size ? static_cast<const void*>(data) : "", static_cast<int64_t>(size)))
        __builtin_trap();
    // buffer_load: a grow buffer of exactly the file.
    auto* loaded = new Buffer_Standard();
    Check(loaded->Load("input.bin", 0, -1, 0) == 1);
    Check(loaded->size == static_cast<int32_t>(size));
    Check(size == 0 || memcmp(loaded->data, data, size) == 0);
    ReadEverything(loaded);
    delete loaded;
    // buffer_load_ext into each type, at an offset the input picks.
    const int32_t offset = size ? data[0] % 8 : 0;
    for (int32_t type = buffer_fixed; type <= buffer_vbuffer; ++type) {
        const int32_t index = Buffer_Create(8, type, size > 1 ? data[1] : 1);
        IBuffer* b = Buffer_Get(index);
        b->Load("input.bin", 0, -1, offset);
        if (type == buffer_grow && size > 0) Check(b->size == std::max(8, offset + static_cast<int32_t>(size)));
        if (type != buffer_grow) Check(b->size == 8);
        ReadEverything(b);
    }
    Fuzz_ResetRuntime();
    return 0;
}
