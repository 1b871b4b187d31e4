// 3-D model files (d3d_model_load): the line reader, the count and the number parsing, then the
// replay of the commands into a recorder (steps, kinds and texture handles from the file).
#include <string>

#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics3D/Graphics3D_Model.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
}
}  // namespace

FUZZ_TARGET(model) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    const int32_t m = Model_Create();
    Model_ReadText(m, data, size);
    size_t lines = 0;
    for (size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' || data[i] == '\r' || data[i] == 0;
    const size_t count = Model_Primitives(m)->size();
    if (count > lines + 1) __builtin_trap();  // never more commands than the text holds
    // What is written reads back as the same number of commands of the same kinds.
    const std::string text = Model_WriteText(m);
    const int32_t again = Model_Create();
    Model_ReadText(again, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (Model_Primitives(again)->size() != count) __builtin_trap();
    for (size_t i = 0; i < count; ++i)
        if ((*Model_Primitives(again))[i].kind != (*Model_Primitives(m))[i].kind) __builtin_trap();
    Model_Draw(m, 0, 0, 0, -1);
    Model_Draw(m, 0, 0, 0, 1 << 20);
    ResetForInput();
    return 0;
}
