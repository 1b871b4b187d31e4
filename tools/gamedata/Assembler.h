// A small assembler for the runtime's bytecode, for tests, fuzz seeds and benchmarks. It reads
// the disassembler's notation, one instruction a line:
//
//   ; a comment                       loop:            (a label: a branch target)
//   .src x = x + 1                    a line of source: the following instructions map to it
//   .src #line enemy.wql 10           a directive line in the source (no instructions map to it)
//   push.d 1.5    push.i 7    push.l 9    push.b true    push.s "text"    push.e -3
//   push.v self.$x$    push.v other.$hp$[]    push.v stack.$hp$    push.v inst:100003.$x$
//   push.v -13.$#0x102$ (a number in place of a variable: an argument scope's levels and argument)
//   push.l.v local.$i$    push.g.v global.$score$    push.b.v self.$argument0$
//   pop.v.v local.$i$    pop.i.d global.$g$    pop.e.v 2    popz.v    dup.v 0x8002
//   pop.v.del -12.$x$    pop.v.clr -12.$x$    (pop's delete and clear forms)
//   add.v.i    conv.i.v    neg.i.i    set.v.i LT    (LT LE EQ NE GE GT, or a kind 7 to 15)
//   add.v.v 1    not.v.v 2    conv.v.b 1    (an operator's mode: its script-object forms)
//   call.i fib(1)    call.i show_message(2)    call.v 2 (a function value)    ret.v    exit.i
//   b loop    bt done    bf done    pushenv end    popenv body    popenv leave    break -1
//   pushenv end object    (a with block over the object value on the stack)
//
// Types: the first suffix is type1 (the right operand, the value pushed), the second type2.
// Variables, functions and strings are given by name: a resolver turns them into ids (for a
// buffer made directly), or AddCode records them so that the game data's VARI, FUNC and STRG
// records carry them and the loader patches the ids in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameDataWriter.h"

namespace gamedata {

struct AssemblyUse {
    std::string name;
    int32_t target = 0;   // the variable's target (INT32_MIN: from the stack)
    uint32_t offset = 0;  // of the instruction (variables, functions) or of the operand (strings)
};

struct Assembly {
    std::vector<uint8_t> bytecode;
    std::vector<int32_t> debugPairs;  // {codeOffset, sourcePosition} ...
    std::string source;
    std::vector<AssemblyUse> variables, functions, strings;
    std::string error;  // "line N: ..." when the text does not assemble
};

// Ids for a buffer made directly (each may be empty: the operand stays 0).
struct AssemblyResolver {
    std::function<int32_t(const std::string& name, int32_t target)> variable;
    std::function<int32_t(const std::string& name)> function;
    std::function<int32_t(const std::string& text)> string;
};

// False, with out->error, when a line does not assemble.
bool Assemble(const std::string& text, Assembly* out, const AssemblyResolver* resolver = nullptr);

// Adds the assembly to the game as code entry `name` (writeCode is set): its variables must be
// declared in g.variables (matched by name and scope: global, local, else instance or built-in),
// its functions get entries in g.functions, its strings go to the string table. Answers the
// code entry's index, -1 with `error` set.
int32_t AddCode(GameData& g, const std::string& name, const Assembly& code, uint16_t locals, uint16_t arguments,
                std::string* error = nullptr);

}  // namespace gamedata
