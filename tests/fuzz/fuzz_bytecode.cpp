// Bytecode: a buffer of arbitrary bytes is prepared (checked and decoded) and disassembled. A
// buffer that prepares must hold only instructions whose branches land on instructions.
#include <string>

#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Table.h"
#include "Files/Interpreter/VM.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "fuzz/FuzzTarget.h"

namespace {
// A clean runtime with the built-in variables, three instance and three global slots and two
// built-in functions.
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_IgnoreFatalErrors();
    Variable_BuiltIn_Init();
    Code_Variable_SetCounts(3, 3);
    auto none = [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {};
    Function_Add("first", none, -1, 0);
    Function_Add("second", none, -1, 0);
}
}  // namespace

FUZZ_TARGET(bytecode) {
    if (size > (1u << 16)) return 0;
    ResetForInput();
    VMBuffer* b = VMBuffer_Create(data, static_cast<int32_t>(size), 4, 0, true);
    if (VMBuffer_Prepare(b)) {
        for (int32_t n = 0; n < b->instructionCount; ++n) {
            const VMInstr& in = b->prepared[n];
            if (in.offset < 0 || in.offset >= b->size || b->instructionIndex[in.offset / 4] != n) __builtin_trap();
            const bool branch = in.h == H_B || in.h == H_BT || in.h == H_BF || in.h == H_PUSHENV ||
                                (in.h == H_POPENV && in.a >= 0);
            if (branch && (in.a < 0 || in.a > b->instructionCount)) __builtin_trap();
        }
        if (b->prepared[b->instructionCount].h != H_END) __builtin_trap();
    } else if (b->refusal.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    const std::string listing = VM_DisassembleToText(b);
    if (size >= 4 && listing.empty()) __builtin_trap();
    VMBuffer_Destroy(b);
    ResetForInput();
    return 0;
}
