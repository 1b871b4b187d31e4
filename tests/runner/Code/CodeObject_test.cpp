#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Table.h"
#include "Files/Interpreter/VM.h"
#include "Files/Runner/Runner_Reset.h"

namespace {
struct Call {
    CInstance* self;
    CInstance* other;
    ScriptValue* result;
    int argc;
};
std::vector<Call> g_calls;
void Entry(CInstance* self, CInstance* other, ScriptValue* result, int argc, ScriptValue**) {
    g_calls.push_back({self, other, result, argc});
}

const CompiledCodeEntry kEntries[] = {
    {"wql_Object_obj_a_Step_0", Entry},
    {"wql_Script_walk", Entry},
};

// push.d 42; conv.d.v; ret.v
const uint32_t kBytecode[] = {0xC0000000u, 0x00000000u, 0x40450000u, 0x07500000u, 0x9C050000u};
std::vector<VMBuffer*> g_buffers;
void LoadEntry(CCode* code, int32_t index) {
    code->name = index == 0 ? "wql_first" : "wql_second";
    g_buffers.push_back(VMBuffer_Create(reinterpret_cast<const uint8_t*>(kBytecode), sizeof kBytecode, 0, 0, false));
    code->code = g_buffers.back();
}

class CodeObjects : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        g_calls.clear();
    }
    void TearDown() override {
        Runtime_ResetAll();
        for (VMBuffer* b : g_buffers)
            VMBuffer_Destroy(b);
        g_buffers.clear();
    }
    static void UseCompiledGame() {
        CompiledCode = true;
        CodeSource source;
        source.compiled = kEntries;
        source.compiledCount = 2;
        Code_SetSource(source);
    }
};

TEST_F(CodeObjects, CompiledEntriesRunWithSelfAndOther) {
    UseCompiledGame();
    int32_t pos = Code_Add(0, 0);
    CCode* code = Code_Get(pos);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(code->name, "wql_Object_obj_a_Step_0");
    EXPECT_EQ(code->kind, CODE_KIND_CODE);
    EXPECT_STREQ(code->source, "");

    auto* self = reinterpret_cast<CInstance*>(0x100);
    auto* other = reinterpret_cast<CInstance*>(0x200);
    ScriptValue result;
    ScriptValue_MakeReal(&result, 3.0);
    ScriptErrorPending = true;
    EXPECT_TRUE(Code_ExecuteWithReport(self, other, code, &result, 1));
    EXPECT_FALSE(ScriptErrorPending);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].self, self);
    EXPECT_EQ(g_calls[0].other, other);
    EXPECT_EQ(g_calls[0].result, nullptr) << "events write no result";
    EXPECT_EQ(result.real, 3.0);

    // An index beyond the compiled table names nothing and runs nothing.
    CCode* stray = Code_Get(Code_Add(7, 1));
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->entry, nullptr);
    EXPECT_EQ(stray->kind, CODE_KIND_FLAGGED);
    EXPECT_TRUE(Code_Execute(self, other, stray, &result, 0));
    EXPECT_EQ(g_calls.size(), 1u);
}

// Bytecode goes to the interpreter, whose answer is the result; "-oldexec" runs nothing and
// leaves the result alone.
TEST_F(CodeObjects, BytecodeGoesToTheInterpreterAndOldExecRunsNothing) {
    CodeSource source;
    source.bytecodeEntryCount = 2;
    source.loadEntry = LoadEntry;
    Code_SetSource(source);
    CCode* code = Code_Get(Code_Add(1, 0));
    EXPECT_STREQ(code->name, "wql_second");
    EXPECT_EQ(code->entry, nullptr);
    ScriptValue result;
    ScriptValue_MakeReal(&result, 11.0);
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, code, &result, 0));
    EXPECT_EQ(result.real, 42.0);
    EXPECT_TRUE(g_calls.empty());

    ScriptValue_MakeReal(&result, 11.0);

    Code_OldExecution = true;
    EXPECT_TRUE(Code_ExecuteScript(nullptr, nullptr, code, &result, 1));
    EXPECT_EQ(result.real, 11.0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CodeObjects, ConstantCodeGivesACountedCopyOfItsValue) {
    UseCompiledGame();
    CCode* code = Code_Get(Code_Add(1, 0));
    code->kind = CODE_KIND_CONSTANT;
    ScriptValue_MakeString(&code->value, "stored");
    ScriptString* record = code->value.str;
    ScriptValue result;
    ScriptValue_MakeReal(&result, 1.0);
    Code_Execute(nullptr, nullptr, code, &result, 0);
    EXPECT_EQ(result.str, record);
    EXPECT_EQ(record->refCount, 2);
    EXPECT_TRUE(g_calls.empty());
    ScriptValue_Release(&result);
}

TEST_F(CodeObjects, TableAndGlobalList) {
    UseCompiledGame();
    int32_t listBefore = Code_ListCount();
    EXPECT_EQ(Code_Add(-1, 0), 0);
    EXPECT_EQ(Code_Get(0), nullptr);
    EXPECT_EQ(Code_Add(0, 0), 1);
    EXPECT_EQ(Code_Add(1, 0), 2);
    EXPECT_EQ(Code_Add(0, 0), 3);  // beyond the first capacity (the list's length, 2)
    EXPECT_EQ(Code_Get(4), nullptr);
    EXPECT_EQ(Code_Get(-1), nullptr);
    EXPECT_EQ(Code_ListCount(), listBefore + 3);
    EXPECT_EQ(Code_ListHead(), Code_Get(3)) << "newest first";

    // Destroyed objects leave the list, kept ones too; the count follows what was listed.
    CCode* outside = new CCode(-1, 0);
    delete outside;
    EXPECT_EQ(Code_ListCount(), listBefore + 3);
    CCode* kept = new CCode(0, 0);
    kept->kept = true;
    EXPECT_EQ(Code_ListHead(), kept);
    delete kept;
    EXPECT_EQ(Code_ListCount(), listBefore + 3);
    EXPECT_EQ(Code_ListHead(), Code_Get(3));
}

TEST_F(CodeObjects, AGameWithoutCodeGetsNullEntries) {
    EXPECT_EQ(Code_Add(0, 0), 0);
    EXPECT_EQ(Code_Get(0), nullptr);
    EXPECT_EQ(Code_Add(3, 0), 1);
    EXPECT_EQ(Code_Count(), 2);
}
}  // namespace
