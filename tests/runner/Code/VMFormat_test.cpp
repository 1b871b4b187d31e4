// The bytecode's form: instruction lengths, the handlers Prepare picks, the disassembler and its
// round trip with the assembler, source lines, and buffers refused at load.
#include <gtest/gtest.h>

#include <cstring>

#include "BytecodeTestSupport.h"

namespace {

// Ids for buffers made directly from assembler text, once the game is loaded.
gamedata::AssemblyResolver Resolver() {
    gamedata::AssemblyResolver r;
    r.variable = [](const std::string& name, int32_t target) {
        int32_t row = Variable_BuiltIn_Find(name.c_str());
        if (row >= 0) return row;
        if (target == -7) {
            static const char* const kLocals[] = {"i", "j", "k", "m"};
            for (int k = 0; k < 4; ++k)
                if (name == kLocals[k]) return VARIABLE_SLOT_BASE + k;
        }
        int32_t slot = target == -5 ? Code_Variable_FindGlobalSlot(name.c_str()) : Code_Variable_FindInstanceSlot(name.c_str());
        return slot < 0 ? 999999 : VARIABLE_SLOT_BASE + slot;
    };
    r.function = [](const std::string& name) {
        int id = -1;
        Function_Find(name.c_str(), &id);
        return id;
    };
    r.string = [](const std::string& text) {
        for (int32_t i = 0; i < GameData_StringCount(); ++i)
            if (const char* s = GameData_String(i); s && text == s) return i;
        return -1;
    };
    return r;
}

class VMFormat : public BytecodeTest {
protected:
    // A buffer over assembled text (owned by the test).
    VMBuffer* Buffer(const std::string& text, int32_t locals = 4) {
        gamedata::Assembly a;
        gamedata::AssemblyResolver r = Resolver();
        EXPECT_TRUE(gamedata::Assemble(text, &a, &r)) << a.error;
        return Keep(VMBuffer_Create(a.bytecode.data(), static_cast<int32_t>(a.bytecode.size()), locals, 0, true));
    }
    VMBuffer* Words(std::vector<uint32_t> words, int32_t locals = 4) {
        return Keep(VMBuffer_Create(reinterpret_cast<const uint8_t*>(words.data()), static_cast<int32_t>(4 * words.size()),
                                    locals, 0, true));
    }
    VMBuffer* Keep(VMBuffer* b) {
        kept.push_back(b);
        return b;
    }
    void TearDown() override {
        for (VMBuffer* b : kept)
            VMBuffer_Destroy(b);
        BytecodeTest::TearDown();
    }
    std::vector<VMBuffer*> kept;
};

TEST_F(VMFormat, InstructionLengthFollowsTheFirstTypeWhenAnOperandFollows) {
    struct Case {
        uint32_t word;
        int32_t length;
    } cases[] = {
        {0xC0000000u, 12},  // push.d: 8-byte operand
        {0xC0050000u, 8},   // push.v: a 4-byte reference
        {0xC0020000u, 8},   {0xC0030000u, 12},
        {0xFF0F0000u, 4},  // break: bit 30 with type 15 has no operand bytes
        {0xC0080000u, 4},   {0xC00E0000u, 4},
        {0x80020000u, 4},  // no operand bit
        {0xB6FFFFFFu, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VM_InstructionLength(c.word), c.length) << std::hex << c.word;
    for (int32_t t = 8; t < 16; ++t)
        EXPECT_EQ(VM_TypeSize(t), 0);
}

TEST_F(VMFormat, PrepareChoosesTheHandlers) {
    Function_Add("f_last", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}, 0, 0);
    AddScript("first", "push.e 1\nret.e");
    AddScript("second", "exit.i");
    Start();
    const int32_t lastBuiltin = Function_Count() - 1;
    struct Case {
        int32_t function;
        uint16_t handler;
    } cases[] = {
        {lastBuiltin, H_CALL_BUILTIN},
        {FUNCTION_ID_SCRIPT, H_CALL_SCRIPT},
        {FUNCTION_ID_SCRIPT + 1, H_CALL_SCRIPT},
        {FUNCTION_ID_SCRIPT_EXECUTE, H_CALL_GENERAL},
        {FUNCTION_ID_EXTENSION, H_CALL_GENERAL},
    };
    for (const Case& c : cases) {
        // One argument for the call.
        VMBuffer* withArgument = Words({0xC00F0003u, 0x07520000u, 0xD9020001u, static_cast<uint32_t>(c.function), 0x9E050000u});
        ASSERT_TRUE(VMBuffer_Prepare(withArgument)) << c.function << ": " << withArgument->refusal;
        EXPECT_EQ(withArgument->prepared[2].h, c.handler) << c.function;
    }
    // A built-in id past the table is refused, not run.
    VMBuffer* missing = Words({0xD9020000u, static_cast<uint32_t>(lastBuiltin + 1), 0x9E050000u});
    EXPECT_FALSE(VMBuffer_Prepare(missing));

    // pop.v.v to local -7 gets the local store; the same word with target -1 does not.
    VMBuffer* local = Buffer("push.e 1\nconv.i.v\npop.v.v local.$i$");
    VMBuffer* self = Buffer("push.e 1\nconv.i.v\npop.v.v self.$hp$");
    ASSERT_TRUE(VMBuffer_Prepare(local) && VMBuffer_Prepare(self));
    EXPECT_EQ(local->prepared[2].h, H_POP_LOCAL);
    EXPECT_EQ(self->prepared[2].h, H_POP);
    // conv from int to variable is the widening handler; other conversions the general one.
    EXPECT_EQ(local->prepared[1].h, H_CONV_INT_TO_VAR);
    VMBuffer* toDouble = Buffer("push.e 1\nconv.i.d\npopz.d");
    ASSERT_TRUE(VMBuffer_Prepare(toDouble));
    EXPECT_EQ(toDouble->prepared[1].h, H_CONV);
}

TEST_F(VMFormat, BranchOffsetsCountWordsFromTheBranch) {
    Start();
    std::vector<uint32_t> words(10, 0x9D020000u);  // exit.i
    words.push_back(0xB6FFFFFFu);                  // b -1 word, at offset 40
    VMBuffer* b = Words(words);
    ASSERT_TRUE(VMBuffer_Prepare(b)) << b->refusal;
    EXPECT_EQ(b->prepared[10].h, H_B);
    EXPECT_EQ(b->prepared[b->prepared[10].a].offset, 36);
    const std::string listing = VM_DisassembleToText(b);
    const size_t line = listing.find("00000028 : ffffffb6 ");
    ASSERT_NE(line, std::string::npos) << listing;
    EXPECT_EQ(listing.substr(line + 36), "b         0x00000024\n");
}

TEST_F(VMFormat, DisassemblerLines) {
    Start();
    // push.b true: the name, the suffix and "true", nothing after it.
    VMBuffer* b = Words({0xC0040000u, 1u, 0x9E040000u});
    EXPECT_EQ(VM_DisassembleToText(b),
              "00000000 : 000004c001000000         push.b    true\n"
              "00000008 : 0000049e                 popz.b\n");
    double d = 2.5;
    uint32_t lo, hi;
    memcpy(&lo, &d, 4);
    memcpy(&hi, reinterpret_cast<uint8_t*>(&d) + 4, 4);
    EXPECT_NE(VM_DisassembleToText(Words({0xC0000000u, lo, hi})).find("push.d    2.500000"), std::string::npos);
    // Bytes of an unknown opcode print as "unknown".
    EXPECT_NE(VM_DisassembleToText(Words({0x01000000u})).find("unknown"), std::string::npos);
}

// Assembling, disassembling and reading the listing back gives the same instructions.
TEST_F(VMFormat, AssemblerAndDisassemblerRoundTrip) {
    Function_Add("show", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}, -1, 0);
    AddScript("other", "exit.i");
    Start();
    const char* program[] = {
        "push.d 1.500000",      "push.i 7",           "push.l 9",              "push.b true",
        "push.e -3",            "push.v self.$hp$",   "push.v other.$hp$",     "push.l.v local.$i$",
        "push.g.v global.$score$", "push.b.v self.$argument0$", "pop.e.v 2",     "popz.v",
        "add.v.i",              "sub.i.d",            "mul.d.v",               "div.l.l",
        "rem.i.i",              "mod.v.v",            "and.b.b",               "or.i.i",
        "xor.l.l",              "shl.i.i",            "shr.i.i",               "neg.i.i",
        "not.b.b",              "conv.i.v",           "set.v.i LT",            "set.d.d NE",
        "set.v.v GE",           "dup.v 0x8002",       "dup.i 0x0000",          "call.i show(2)",
        "call.i other(0)",      "pop.v.v self.$hp$",  "pop.v.v other.$list$[]", "pop.i.d global.$g$",
        "push.v stack.$count$", "push.v inst:100003.$hp$", "ret.v",            "exit.i",
        "break -1",             "popenv leave",
    };
    std::string text;
    for (const char* line : program)
        text += std::string(line) + "\n";
    VMBuffer* b = Buffer(text);
    std::string listing = VM_DisassembleToText(b, "wql_Script_other");
    std::vector<std::string> columns;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        std::string line = listing.substr(at, end - at);
        at = end + 1;
        std::string rest = line.substr(36);
        std::string name = rest.substr(0, rest.find(' '));
        std::string operand = rest.size() > 10 ? rest.substr(10) : "";
        columns.push_back(operand.empty() ? name : name + " " + operand);
    }
    ASSERT_EQ(columns.size(), std::size(program)) << listing;
    for (size_t k = 0; k < columns.size(); ++k)
        EXPECT_EQ(columns[k], program[k]);
}

TEST_F(VMFormat, SourcePositionsAndLines) {
    Start();
    const int32_t pairs[] = {8, 0, 20, 5, 32, 11};
    VMBuffer* table = Keep(VMBuffer_CreateDebugTable(pairs, 3));
    EXPECT_EQ(DebugInfo_FindEntry(table, 4), nullptr);
    ASSERT_NE(DebugInfo_FindEntry(table, 20), nullptr);
    EXPECT_EQ(DebugInfo_FindEntry(table, 20)->sourcePosition, 5);
    EXPECT_EQ(DebugInfo_FindEntry(table, 31)->sourcePosition, 5);
    EXPECT_EQ(DebugInfo_FindEntry(table, 1000)->sourcePosition, 11);
    EXPECT_EQ(DebugInfo_FindEntry(nullptr, 8), nullptr);

    // Four CR LF lines, the third a "#line" directive: the fourth line is line 10 of file f.
    const char* directive = "one\r\ntwo\r\n#line f 10\r\nfour\r\n";
    DebugInfoPair fourth{0, static_cast<int32_t>(strstr(directive, "four") - directive) + 1};
    std::string file;
    EXPECT_EQ(DebugInfo_GetLineNumber(&fourth, directive, &file), 10);
    EXPECT_EQ(file, "f");
    EXPECT_STREQ(DebugInfo_GetSourceLine(&fourth, directive), "four");
    const char* plain = "one\r\ntwo\r\nthree\r\nfour\r\n";
    DebugInfoPair third{0, static_cast<int32_t>(strstr(plain, "three") - plain) + 2};
    EXPECT_EQ(DebugInfo_GetLineNumber(&third, plain, &file), 3);
    EXPECT_EQ(file, "");
    EXPECT_EQ(DebugInfo_GetLineNumber(nullptr, plain, nullptr), -1);
    EXPECT_STREQ(DebugInfo_GetSourceLine(nullptr, plain), "<unknown source line>");

    // The assembler's ".src" lines make the same table: each instruction maps to its line.
    gamedata::Assembly a;
    ASSERT_TRUE(gamedata::Assemble(".src // enemy\n.src #line enemy 20\n.src x = 1\npush.e 1\npopz.e\n.src y = 2\npush.e 2\npopz.e\n", &a));
    EXPECT_EQ(a.source, "// enemy\n#line enemy 20\nx = 1\ny = 2\n");
    VMBuffer* t = Keep(VMBuffer_CreateDebugTable(a.debugPairs.data(), static_cast<int32_t>(a.debugPairs.size() / 2)));
    EXPECT_EQ(DebugInfo_GetLineNumber(DebugInfo_FindEntry(t, 0), a.source.c_str(), &file), 20);
    EXPECT_EQ(file, "enemy");
    EXPECT_EQ(DebugInfo_GetLineNumber(DebugInfo_FindEntry(t, 8), a.source.c_str(), nullptr), 21);
}

// Every fault Prepare finds, each in a small buffer.
TEST_F(VMFormat, MalformedBuffersAreRefused) {
    AddScript("only", "exit.i");
    Start();
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        const char* why;
    } cases[] = {
        {"branch past the end", {0xB6000005u}, "outside the code"},
        {"branch backwards out", {0xB67FFFFFu}, "outside the code"},
        {"branch into an operand", {0xC0020000u, 0u, 0xB67FFFFFu}, "outside the code"},
        {"operand past the end", {0xC0000000u, 0u}, "runs past the end"},
        {"unknown opcode", {0x01000000u}, "unknown opcode 0x01"},
        {"length not in words", {}, "whole number of words"},
        {"variable id between the ranges", {0xC005FFFFu, 0xA0000000u | 50000u, 0x9E050000u}, "neither built-in nor a slot"},
        {"instance slot out of range", {0xC005FFFFu, 0xA0000000u | (100000u + 500u), 0x9E050000u}, "out of range"},
        {"local slot out of range", {0xC105FFF9u, 0xA0000000u | (100000u + 4u), 0x9E050000u}, "out of range"},
        {"built-in row out of range", {0xC305FFFFu, 0xA0000000u | 9999u, 0x9E050000u}, "does not exist"},
        {"string not in the table", {0xC0060000u, 100000u, 0x9E060000u}, "string table"},
        {"script that does not exist", {0xD9020000u, 100000u + 7u, 0x9E050000u}, "script 7"},
        {"taking from an empty stack", {0x9E050000u}, "more from the stack"},
        {"a number taken as a value", {0xC00F0001u, 0x9E050000u}, "another kind"},
        {"paths meet with different stacks", {0xC0040000u, 1u, 0xB7000002u, 0xC00F0001u, 0x9D020000u}, "different stacks"},
        {"a loop that grows the stack", {0xC00F0001u, 0xB6FFFFFFu}, "different stacks"},
        {"popenv outside a with block", {0xBB000000u}, "outside a with block"},
        {"break with another operation", {0xFF0F0003u}, "not an operation"},
        {"a script-object operator form", {0xC00F0001u, 0xC00F0001u, 0x0C220100u, 0x9E020000u}, "mode 1"},
    };
    for (const Case& c : cases) {
        VMBuffer* b = Words(c.words);
        if (c.words.empty()) {
            b->size = 6;
            b->code = reinterpret_cast<const uint8_t*>("abcdef");
            b->ownsCode = false;
        }
        EXPECT_FALSE(VMBuffer_Prepare(b)) << c.name;
        EXPECT_NE(b->refusal.find(c.why), std::string::npos) << c.name << ": " << b->refusal;
        EXPECT_EQ(b->prepared, nullptr) << c.name;
        // A refused buffer stays refused and never runs.
        EXPECT_FALSE(VMBuffer_Prepare(b)) << c.name;
    }
}

// The game data's bytecode is checked at load: a bad entry fails the load with its reason.
TEST_F(VMFormat, ABadCodeEntryFailsTheLoad) {
    AddScript("good", "push.e 1\nret.e");
    AddScript("bad", "popz.v");
    ASSERT_FALSE(Load(game));
    EXPECT_NE(std::string(GameData_LastError()).find("the bytecode of wql_Script_bad is refused"), std::string::npos)
        << GameData_LastError();
    EXPECT_NE(std::string(GameData_LastError()).find("more from the stack"), std::string::npos);
}

// Names in the bytecode reach the runtime's ids through the loader: the listing shows them.
TEST_F(VMFormat, LoadedCodeNamesItsVariablesFunctionsAndStrings) {
    Function_Add("show", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}, -1, 0);
    int32_t s = AddScript("names", "push.s \"hello\"\nconv.s.v\npush.v self.$hp$\ncall.i show(2)\npopz.v\npush.g.v global.$g$\nret.v");
    Start();
    VMBuffer* b = Script_Get(s)->GetCode()->code;
    ASSERT_TRUE(VMBuffer_Prepare(b)) << b->refusal;
    std::string listing = VM_DisassembleToText(b);
    EXPECT_NE(listing.find("push.s    \"hello\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("push.v    self.$hp$"), std::string::npos) << listing;
    EXPECT_NE(listing.find("call.i    show(2)"), std::string::npos) << listing;
    EXPECT_NE(listing.find("push.g.v  global.$g$"), std::string::npos) << listing;
}

}  // namespace
