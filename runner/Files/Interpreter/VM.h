// The bytecode of code objects that are not compiled ahead of time: the instruction word and its
// operand types, the opcode set, preparing (validating and decoding) a buffer once, the text
// disassembler, the offset-to-source table, and running a code object on the interpreter.
//
// An instruction is a 32-bit little-endian word, optionally followed by one operand:
//   bits 24-31 opcode (bit 30: an operand follows; bit 29: branch form; bit 31: one type)
//   bits 16-19 type1, bits 20-23 type2, bits 8-15 mode, bits 0-15 signed immediate
//   branch form: bits 0-22 a signed count of words from the branch itself.
// Bytecode is outside input: VMBuffer_Prepare checks every instruction once and refuses the
// buffer with a reason; a refused buffer never runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCode;
class CInstance;
struct tagIConsole;
struct ScriptValue;
struct VMInstr;

// ---- Types and opcodes ----
enum : uint8_t {
    VM_DOUBLE = 0,
    VM_FLOAT = 1,
    VM_INT = 2,
    VM_LONG = 3,
    VM_BOOL = 4,
    VM_VAR = 5,
    VM_STRING = 6,
    VM_DEBUG_STRING = 7,
    VM_DELETE = 8,  // pop's delete form
    VM_CLEAR = 9,   // pop's clear form
    VM_IMMEDIATE = 15,
};

enum : uint8_t {
    OP_POPV = 0x05,
    OP_CONV = 0x07,
    OP_MUL = 0x08,
    OP_DIV = 0x09,
    OP_REM = 0x0A,
    OP_MOD = 0x0B,
    OP_ADD = 0x0C,
    OP_SUB = 0x0D,
    OP_AND = 0x0E,
    OP_OR = 0x0F,
    OP_XOR = 0x10,
    OP_NEG = 0x11,
    OP_NOT = 0x12,
    OP_SHL = 0x13,
    OP_SHR = 0x14,
    OP_SET = 0x15,
    OP_POP = 0x45,
    OP_PUSHV = 0x80,
    OP_PUSHI = 0x84,
    OP_DUP = 0x86,
    OP_CALLV = 0x99,
    OP_RET = 0x9C,
    OP_EXIT = 0x9D,
    OP_POPZ = 0x9E,
    OP_B = 0xB6,
    OP_BT = 0xB7,
    OP_BF = 0xB8,
    OP_PUSHENV = 0xBA,
    OP_POPENV = 0xBB,
    OP_PUSH = 0xC0,
    OP_PUSHL = 0xC1,
    OP_PUSHG = 0xC2,
    OP_PUSHB = 0xC3,
    OP_CALL = 0xD9,
    OP_BREAK = 0xFF,
};

// Comparison kinds of `set` (mode bits 8-11).
enum : uint8_t { VM_CMP_LT = 1, VM_CMP_LE = 2, VM_CMP_EQ = 3, VM_CMP_NE = 4, VM_CMP_GE = 5, VM_CMP_GT = 6 };

// Bits of a variable reference (the operand of a type-5 instruction).
constexpr uint32_t VM_REF_ID_MASK = 0x0FFFFFFFu;
constexpr uint32_t VM_REF_NOT_CONFIGURABLE = 1u << 28;
constexpr uint32_t VM_REF_TARGET_IMMEDIATE = 1u << 29;
constexpr uint32_t VM_REF_INSTANCE_ID = 1u << 30;
constexpr uint32_t VM_REF_WHOLE = 1u << 31;

// The breakpoint word and the word a requested stop runs in place of the fetched one.
constexpr uint32_t VM_BREAKPOINT_WORD = 0xFFFF0000u;
constexpr uint32_t VM_REQUESTED_BREAK_WORD = 0xFF0F0000u;

// Operand bytes of a type (taken modulo 16): 8, 4, 4, 8, 4, 4, 4, 4, then 0.
int32_t VM_TypeSize(int32_t type);
// Bytes an entry of the type takes on the value stack. Every entry is a multiple of 8 bytes so
// that 16-byte values stay aligned on a 64-bit host: 4-byte numbers take 8, a string reference
// (a pointer) 8, a variable 16; types 8 to 14 take nothing.
int32_t VM_StackWidth(int32_t type);
// The disassembler's names: "unknown" for a byte outside the set; "" for a type without suffix.
const char* VM_OpcodeName(uint8_t opcode);
const char* VM_TypeSuffix(int32_t type);
// True for the opcode bytes of the set.
bool VM_OpcodeKnown(uint8_t opcode);
// Bytes of the instruction whose word is `word`: 4, plus the operand size of type1 with bit 30.
inline int32_t VM_InstructionLength(uint32_t word) {
    return 4 + ((word & 0x40000000u) ? VM_TypeSize(static_cast<int32_t>((word >> 16) & 0xF)) : 0);
}

// ---- Buffers ----
// One buffer of bytecode (or, for a debug table, of {codeOffset, sourcePosition} int32 pairs).
struct VMBuffer {
    int32_t size = 0;  // bytes
    int32_t localCount = 0;
    int32_t argumentCount = 0;
    const uint8_t* code = nullptr;  // borrowed from the game data unless `ownsCode`
    bool ownsCode = false;
    // Filled by VMBuffer_Prepare: one decoded instruction per instruction plus an end marker,
    // and for every 4-byte word the number of the instruction that starts there (-1 inside an
    // operand).
    VMInstr* prepared = nullptr;
    int32_t instructionCount = 0;
    int32_t* instructionIndex = nullptr;
    bool refused = false;  // Prepare found a fault: the buffer never runs
    std::string refusal;   // why
    // A debugger snippet's own string table (type 7 operands).
    std::vector<std::string> snippetStrings;
};

// A buffer over `size` bytes of code; `copy` makes it own a copy (a snippet), else it borrows.
VMBuffer* VMBuffer_Create(const uint8_t* code, int32_t size, int32_t localCount, int32_t argumentCount,
                          bool copy);
// A debug table over `pairs` {codeOffset, sourcePosition} (copied).
VMBuffer* VMBuffer_CreateDebugTable(const int32_t* pairs, int32_t pairCount);
void VMBuffer_Destroy(VMBuffer* buffer);

// Checks and decodes the buffer once; later calls answer the first answer. False (with
// `refusal` set) for an unknown opcode, an operand or branch outside the buffer, a type an
// instruction does not take, a variable, string or function id out of range.
bool VMBuffer_Prepare(VMBuffer* buffer);

// The buffer of code entry `index` of the loaded game data (over the file's bytes; one per entry,
// shared by its code objects), null outside the list. Prepares every entry at the end of a load:
// false, with the entry and the reason in `error`, when one is refused. The buffers are freed
// when the game data's tables are (and by Interpreter_Reset).
VMBuffer* Interpreter_BufferForCodeEntry(int32_t index);
bool Interpreter_PrepareLoadedCode(std::string* error);
void Interpreter_FreeCodeEntryBuffers();

// ---- Disassembler ----
// Prints the instruction at `offset` as one line and answers the next offset.
int32_t VM_DisassembleInstruction(const char* codeName, const uint8_t* code, int32_t size, int32_t offset,
                                  tagIConsole* console);
void VM_Disassemble(const char* codeName, const VMBuffer* buffer, tagIConsole* console);
// The whole listing as text (tests and tools); `codeName` names the locals.
std::string VM_DisassembleToText(const VMBuffer* buffer, const char* codeName = nullptr);

// ---- Source positions ----
struct DebugInfoPair {
    int32_t codeOffset;
    int32_t sourcePosition;
};
// The last pair whose code offset is not above `offset`; null for no table or none.
const DebugInfoPair* DebugInfo_FindEntry(const VMBuffer* table, int32_t offset);
// The source line of the pair's position ("#line <file> <n>" directives count); -1 for no pair.
// With `fileName`, a directive's file name is copied there (empty without one).
int32_t DebugInfo_GetLineNumber(const DebugInfoPair* pair, const char* source, std::string* fileName);
// The text of that line (one static buffer, overwritten by the next call).
const char* DebugInfo_GetSourceLine(const DebugInfoPair* pair, const char* source);
