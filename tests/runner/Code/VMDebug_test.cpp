// The interpreter's debugger support: breakpoints, stops and steps, the packet writers, and the
// running bytecode's place in error reports.
#include <gtest/gtest.h>

#include <cstring>

#include "BytecodeTestSupport.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Interpreter/VM_Debug.h"

namespace {

// Reads back what a writer wrote.
class Reader {
public:
    explicit Reader(IBuffer& b) : b_(b) { b_.Seek(0, 0); }
    uint32_t U32() { return static_cast<uint32_t>(Read(5)); }
    int32_t S32() { return static_cast<int32_t>(Read(6)); }
    double F64() { return Read(9); }
    int64_t U64() {
        ScriptValue v;
        ScriptValue_SetUndefined(&v);
        b_.Read(12, &v);
        return v.Is(ValueKind::Int64) ? v.i64 : static_cast<int64_t>(v.real);
    }
    // A value as Debug_WriteValue writes a real: kind word, then the double.
    double RealValue() {
        EXPECT_EQ(U32(), 0u);
        return F64();
    }

private:
    double Read(int32_t type) {
        ScriptValue v;
        ScriptValue_SetUndefined(&v);
        b_.Read(type, &v);
        return ScriptValue_ToReal(&v);
    }
    IBuffer& b_;
};

class VMDebug : public BytecodeTest {
protected:
    Buffer_Standard buffer{4096, 1 /* grow */, 1};
};

TEST_F(VMDebug, BreakpointSlots) {
    std::string text;
    for (int k = 0; k < 300; ++k)
        text += "push.e 0\npopz.e\n";
    int32_t s = AddScript("long", text);
    Start();
    VMBuffer* b = Script_Get(s)->GetCode()->code;
    EXPECT_TRUE(VM_AddBreakpoint(b, 8));
    EXPECT_TRUE(VM_AddBreakpoint(b, 8));
    EXPECT_EQ(VM_BreakpointCount(), 1) << "the same place takes one slot";
    for (int32_t k = 1; k < 255; ++k)
        EXPECT_TRUE(VM_AddBreakpoint(b, 8 + 4 * k));
    EXPECT_EQ(VM_BreakpointCount(), 255);
    EXPECT_FALSE(VM_AddBreakpoint(b, 8 + 4 * 255)) << "the 256th is ignored";
    EXPECT_EQ(VM_BreakpointCount(), 255);
    VM_RemoveBreakpoint(b, 8);
    EXPECT_EQ(VM_BreakpointCount(), 254);
    // Only instruction starts of checked code can hold a breakpoint.
    EXPECT_FALSE(VM_AddBreakpoint(b, 2));
    EXPECT_FALSE(VM_AddBreakpoint(b, b->size));
    VM_ClearBreakpoints();
    EXPECT_EQ(VM_BreakpointCount(), 0);
}

TEST_F(VMDebug, APatchedBreakpointStopsThenRunsTheInstruction) {
    int32_t s = AddScript("three", "push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v");
    Start();
    VMBuffer* b = Script_Get(s)->GetCode()->code;
    ASSERT_TRUE(VM_AddBreakpoint(b, 28));  // the add
    EXPECT_EQ(Run(s).real, 3.0);
    EXPECT_EQ(VM_LastStop().count, 0u) << "not patched: no stop";
    VM_PatchBreakpoints();
    EXPECT_EQ(Run(s).real, 3.0) << "the real instruction runs after the stop";
    EXPECT_EQ(VM_LastStop().count, 1u);
    EXPECT_EQ(VM_LastStop().offset, 28);
    EXPECT_STREQ(VM_LastStop().codeName, "wql_Script_three");
    VM_UnpatchBreakpoints();
    Run(s);
    EXPECT_EQ(VM_LastStop().count, 1u);
    // The bytecode itself never changes.
    EXPECT_EQ(VM_DisassembleToText(b).find("break"), std::string::npos);
}

TEST_F(VMDebug, StepOverAndInto) {
    int32_t callee = AddScript("callee", ".src // callee\n.src x = 1\npush.d 1\nconv.d.v\n.src return x\nret.v");
    int32_t caller = AddScript("caller",
                               ".src // caller\n.src a = callee()\ncall.i callee(0)\npopz.v\n"
                               ".src b = 2\npush.e 2\npopz.e\n.src exit\nexit.i");
    Start();
    AttachDebugInfo(callee);
    AttachDebugInfo(caller);
    CCode* code = Script_Get(caller)->GetCode();
    auto stepFromLineTwo = [&](int32_t kind) {
        VMStepState& s = VM_StepState();
        s.kind = kind;
        s.source = code->sourceAgain;
        s.line = 2;
        s.depth = 0;
        VM_StepStateChanged();
        Run(caller);
    };
    stepFromLineTwo(VM_STEP_OVER);
    EXPECT_EQ(VM_LastStop().count, 1u);
    EXPECT_STREQ(VM_LastStop().codeName, "wql_Script_caller") << "not inside the callee";
    EXPECT_EQ(VM_LastStop().line, 3) << "the caller's next line";
    stepFromLineTwo(VM_STEP_INTO);
    EXPECT_EQ(VM_LastStop().count, 2u);
    EXPECT_STREQ(VM_LastStop().codeName, "wql_Script_callee");
    EXPECT_EQ(VM_LastStop().line, 2);
    EXPECT_EQ(VM_LastStop().depth, 1);
    // A step is used up by its stop.
    Run(caller);
    EXPECT_EQ(VM_LastStop().count, 2u);
}

TEST_F(VMDebug, RangesOfDataStructures) {
    Start();
    CDS_List* list = new CDS_List();
    const int32_t index = DsList_Register(list);
    for (int k = 0; k < 120; ++k) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, k);
        list->Add(&v);
    }
    struct Case {
        int32_t start;
        uint32_t count;
        double first;
    } cases[] = {{-1, 0, 0}, {100, 20, 100}, {10, 50, 10}, {0, 50, 0}, {120, 0, 0}};
    for (const Case& c : cases) {
        buffer.Seek(0, 0);
        Debug_WriteListRange(&buffer, index, c.start);
        Reader r(buffer);
        EXPECT_EQ(r.U32(), 120u) << c.start;
        ASSERT_EQ(r.U32(), c.count) << c.start;
        if (c.count) {
            EXPECT_EQ(r.RealValue(), c.first) << c.start;
        }
    }
    buffer.Seek(0, 0);
    Debug_WriteListRange(&buffer, index + 1, 0);
    EXPECT_EQ(Reader(buffer).U32(), 0xFFFFFFFFu) << "no such list";

    const int32_t grid = DsGrid_Create(30, 20);
    buffer.Seek(0, 0);
    Debug_WriteGridRange(&buffer, grid, -1);
    {
        Reader r(buffer);
        EXPECT_EQ(r.U32(), 30u);
        EXPECT_EQ(r.U32(), 20u);
        EXPECT_EQ(r.U32(), 0u) << "600 cells are over 400: no columns";
    }
    buffer.Seek(0, 0);
    Debug_WriteGridRange(&buffer, grid, 3);
    {
        Reader r(buffer);
        r.U32();
        r.U32();
        EXPECT_EQ(r.U32(), 1u);
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(r.RealValue(), 0.0);
        EXPECT_EQ(buffer.position, 12 + 20 * 12);
    }
}

TEST_F(VMDebug, ValuesCountsAndInstances) {
    Start();
    ScriptValue big;
    ScriptValue_MakeInt64(&big, 1234567890123ll);
    buffer.Seek(0, 0);
    Debug_WriteValue(&big, &buffer);
    {
        Reader r(buffer);
        EXPECT_EQ(r.U32(), 10u);
        EXPECT_EQ(r.U64(), 1234567890123ll);
    }
    ScriptValue text;
    ScriptValue_MakeString(&text, "hi");
    buffer.Seek(0, 0);
    Debug_WriteValue(&text, &buffer);
    {
        Reader r(buffer);
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.S32(), 3) << "the length counts the NUL";
    }
    ScriptValue_Release(&text);

    // Instance list and one instance's record, its variables at the end.
    CInstance* a = CurrentRoom->CreateInstance(4, 8, 0);
    ScriptValue hp;
    ScriptValue_MakeReal(&hp, 75);
    Variable_Set(a, VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &hp);
    buffer.Seek(0, 0);
    Debug_WriteInstanceList(&buffer, true);
    {
        Reader r(buffer);
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(a->id));
        EXPECT_EQ(r.U32(), 0u);
    }
    buffer.Seek(0, 0);
    Debug_WriteInstanceList(&buffer, false);
    EXPECT_EQ(Reader(buffer).U32(), 0u) << "the empty form";
    buffer.Seek(0, 0);
    Debug_WriteInstance(&buffer, a);
    const int32_t end = buffer.position;
    // The variable section closes the record: count 1, id 100000, the value.
    buffer.Seek(0, end - 4 - 4 - 12);
    Reader tail(buffer);
    buffer.Seek(0, end - 4 - 4 - 12);
    EXPECT_EQ(tail.U32(), 1u);
    EXPECT_EQ(tail.S32(), 100000);
    EXPECT_EQ(tail.RealValue(), 75.0);

    buffer.Seek(0, 0);
    Debug_WriteStructureCounts(&buffer);
    EXPECT_EQ(buffer.position, 24);
    buffer.Seek(0, 0);
    Debug_WriteCallStack(&buffer, nullptr, false);
    EXPECT_EQ(Reader(buffer).U32(), 0xFFFFFFFFu);
}

// A script error inside bytecode with debug information names the code, its line and its text.
TEST_F(VMDebug, ErrorReportsNameTheRunningLine) {
    int32_t s = AddScript("fails", ".src // fails\n.src x = 1\npush.e 1\npopz.e\n.src y = 7 div 0\n"
                                   "push.i 7\npush.i 0\ndiv.i.i\npopz.i");
    Start();
    AttachDebugInfo(s);
    // The real report (its text is kept as the last error); the run goes on.
    Error_SetHandlers({[](const char* m, bool abort) {
                           ErrorCapture::Messages().push_back(m);
                           Error_ReportScriptError(m, abort);
                       },
                       [](int) {}, nullptr});
    Run(s);
    const std::string report = TakeReport();
    EXPECT_NE(report.find("DoDiv :: Divide by zero"), std::string::npos) << report;
    EXPECT_NE(report.find("at wql_Script_fails (line 3) - y = 7 div 0"), std::string::npos) << report;
}

}  // namespace
