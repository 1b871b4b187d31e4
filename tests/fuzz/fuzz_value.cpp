// The byte form of script values (buffers, saves), of an instance's named variables, and of the
// global variables.
#include <cstring>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Value.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "fuzz/FuzzTarget.h"

namespace {
// A clean runtime, and a game of three globals with a few variable names.
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    for (const char* name : {"hp", "mana", "name"})
        Code_Variable_Find(name);
    Code_Variable_SetCounts(3, 3);
    Variable_Global_Create(3);
}

// A fixed buffer holding the input, read from its start.
struct InputBuffer {
    InputBuffer(const uint8_t* data, size_t size) : buffer(static_cast<int32_t>(size ? size : 1), buffer_fixed, 1) {
        if (size) memcpy(buffer.Data(), data, size);
        buffer.usedSize = static_cast<int32_t>(size);
        buffer.Seek(0, 0);
    }
    Buffer_Standard buffer;
};
}  // namespace

FUZZ_TARGET(value) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    {
        // Values back to back until the data ends.
        InputBuffer in(data, size);
        for (int k = 0; k < 64 && in.buffer.position < in.buffer.usedSize; ++k) {
            ScriptValue value;
            ScriptValue_SetUndefined(&value);
            const int32_t before = in.buffer.position;
            ScriptValue_ReadFromBuffer(&value, &in.buffer);
            (void)ScriptValue_TextForm(&value);
            ScriptValue_Release(&value);
            if (in.buffer.position <= before) break;
        }
    }
    {
        InputBuffer in(data, size);
        CVariableList list;
        list.Deserialise(&in.buffer);
        list.Clear();
    }
    {
        InputBuffer in(data, size);
        Variable_Global_Load(&in.buffer);
    }
    ResetForInput();
    return 0;
}
