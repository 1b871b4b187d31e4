// Running bytecode: control flow, script calls and frames, with blocks, dup and break, variable
// access by target, and the operators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BytecodeTestSupport.h"
#include "Files/IO/IO_Window.h"

namespace {

// Built-ins the scripts call: a probe of the stack pointer and a recorder of self.
std::vector<int64_t>& Probes() {
    static std::vector<int64_t> probes;
    return probes;
}
std::vector<CInstance*>& Visits() {
    static std::vector<CInstance*> visits;
    return visits;
}

class VMRun : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        Probes().clear();
        Visits().clear();
        Function_Add("probe", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
            Probes().push_back(StackEnd(VM_Current) - VM_Current->sp);
        }, 0, 0);
        Function_Add("visit", [](ScriptValue*, CInstance* self, CInstance*, int, ScriptValue*) {
            Visits().push_back(self);
        }, 0, 0);
    }
    const std::vector<std::string>& Errors() { return ErrorCapture::Messages(); }
};

TEST_F(VMRun, ScriptsReturnAndExit) {
    int32_t silent = AddScript("silent", "push.e 1\npopz.e");  // no ret
    int32_t leaves = AddScript("leaves", "exit.i\npush.d 9\nconv.d.v\nret.v");
    int32_t caller = AddScript("caller", "call.i silent(0)\ncall.i leaves(0)\nadd.v.v\npush.d 5\nadd.d.v\nret.v");
    int32_t nothing = AddScript("nothing", "push.e 1\npopz.e");
    Start();
    ScriptValue r = Run(caller);
    EXPECT_TRUE(r.Is(ValueKind::Real));
    EXPECT_EQ(r.real, 5.0);  // 0 + 0 + 5: both callees gave real 0 and the caller went on
    r = Run(silent);
    EXPECT_TRUE(r.Is(ValueKind::Undefined)) << "nothing left on the stack: the result is not written";
    (void)leaves;
    (void)nothing;
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VMRun, CallsTakeTheirArgumentsAndLeaveOneValue) {
    AddScript("sub2", "push.b.v self.$argument0$\npush.b.v self.$argument1$\nsub.v.v\nret.v");
    AddScript("pad1", "exit.i");
    AddScript("pad2", "exit.i");
    AddScript("diff", "push.v self.$argument0$\npush.v self.$argument1$\nsub.v.v\nret.v");  // script 3
    int32_t caller = AddScript("caller",
                               "call.i probe(0)\npopz.v\n"
                               "push.d 3\nconv.d.v\npush.d 10\nconv.d.v\ncall.i sub2(2)\n"
                               "call.i probe(0)\npopz.v\n"
                               // script_execute(3, 10, 4): script 3 gets (10, 4)
                               "push.d 4\nconv.d.v\npush.d 10\nconv.d.v\npush.e 3\nconv.i.v\ncall.i script_execute(3)\n"
                               "add.v.v\nret.v");
    Start();
    ScriptValue r = Run(caller);
    EXPECT_EQ(r.real, 7.0 + 6.0);
    ASSERT_EQ(Probes().size(), 2u);
    EXPECT_EQ(Probes()[1] - Probes()[0], 16) << "two arguments in, one 16-byte value out";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Recursion deep enough to grow the stack many times; each frame reads its argument after its
// callee returned, so arguments must move with the stack.
TEST_F(VMRun, DeepRecursionGrowsTheStack) {
    int32_t sum = AddScript("sum",
                            "push.b.v self.$argument0$\npush.i 0\nset.i.v LE\nbf more\npush.d 0\nconv.d.v\nret.v\n"
                            "more:\npush.b.v self.$argument0$\npush.d 1\nsub.d.v\ncall.i sum(1)\n"
                            "push.b.v self.$argument0$\nadd.v.v\nret.v");
    Start();
    ScriptValue r = Run(sum, {Real(3000)});
    EXPECT_EQ(r.real, 3000.0 * 3001.0 / 2.0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VMRun, WithVisitsTheObjectsInstances) {
    const char* with =
        "push.b.v self.$argument0$\nconv.v.i\npushenv done\nbody:\ncall.i visit(0)\npopz.v\ndone:\npopenv body\n"
        "push.e 1\nconv.i.v\nret.v";
    int32_t script = AddScript("with", with);
    Start();
    CInstance* outer = CurrentRoom->CreateInstance(0, 0, 1);
    auto visits = [&](int32_t target) {
        Visits().clear();
        Run(script, {Real(target)}, outer);
        return Visits();
    };
    EXPECT_TRUE(visits(-4).empty()) << "noone";
    CInstance* a1 = CurrentRoom->CreateInstance(0, 0, 0);
    CInstance* a2 = CurrentRoom->CreateInstance(0, 0, 0);
    EXPECT_EQ(visits(0), (std::vector<CInstance*>{a1, a2}));
    CInstance* a3 = CurrentRoom->CreateInstance(0, 0, 0);
    CInstance* a4 = CurrentRoom->CreateInstance(0, 0, 0);
    EXPECT_EQ(visits(0), (std::vector<CInstance*>{a4, a3, a2, a1}));
    EXPECT_EQ(visits(a3->id), (std::vector<CInstance*>{a3}));
    EXPECT_EQ(visits(-1), (std::vector<CInstance*>{outer}));
    a2->deactivated = true;
    EXPECT_EQ(visits(0), (std::vector<CInstance*>{a4, a3, a1}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VMRun, DupBreakAndBranchPumping) {
    int32_t dup = AddScript("dup", "push.d 1\nconv.d.v\npush.d 2\nconv.d.v\npush.d 3\nconv.d.v\ndup.v 0x8002\nret.v");
    int32_t index = AddScript("index", "push.b.v self.$argument0$\nconv.v.i\nbreak -1\npopz.i");
    std::string branches;
    for (int k = 0; k < 4095; ++k)
        branches += "b l" + std::to_string(k) + "\nl" + std::to_string(k) + ":\n";
    int32_t many = AddScript("many", branches);
    int32_t one = AddScript("one", "b end\nend:");
    Start();
    EXPECT_EQ(Run(dup).real, 1.0) << "the copy of the value two entries below the top";

    Run(index, {Real(31999)});
    EXPECT_TRUE(Errors().empty());
    Run(index, {Real(32000)});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Array index must be < 32000");
    Run(index, {Real(-1)});
    EXPECT_EQ(Errors().back(), "Array index must be +'ve");

    WindowMessage m{};
    Window_PostMessage(m);
    Run(many);
    EXPECT_EQ(Window_PendingMessageCount(), 1) << "4095 branches do not pump";
    Run(one);
    EXPECT_EQ(Window_PendingMessageCount(), 0) << "the 4096th does";
}

TEST_F(VMRun, VariablesByTarget) {
    int32_t sizes = AddScript("sizes",
                              "call.i probe(0)\npopz.v\npush.i 1\ncall.i probe(0)\npopz.v\npush.d 1\ncall.i probe(0)\n"
                              "popz.v\npush.v self.$hp$\ncall.i probe(0)\npopz.v\npopz.v\npopz.d\npopz.i");
    int32_t unset = AddScript("unset", "push.v self.$count$\nret.v");
    int32_t noone = AddScript("noone", "push.v noone.$hp$\nret.v");
    int32_t all = AddScript("all", "push.d 1\nconv.d.v\npop.v.v all.$hp$");
    int32_t kinds = AddScript("kinds",
                              "push.d 1.5\npop.v.d self.$hp$\npush.v self.$hp$\n"
                              "push.l 7\npop.v.l self.$hp$\npush.v self.$hp$\n"
                              "push.l 8\npop.i.l self.$hp$\npush.v self.$hp$\n"
                              "push.b true\npop.v.b self.$hp$\npush.v self.$hp$\n"
                              "call.i visit(0)\npopz.v\npopz.v\npopz.v\npopz.v\npopz.v");
    int32_t element = AddScript("element", "push.d 5\nconv.d.v\npush.i 32002\npop.v.v self.$list$[]\n"
                                           "push.i 32002\npush.v self.$list$[]\nret.v");
    int32_t globals = AddScript("globals", "push.d 4\nconv.d.v\npop.v.v global.$g$\npush.g.v global.$g$\n"
                                           "push.d 2\nconv.d.v\npop.v.v local.$j$\npush.l.v local.$j$\nmul.v.v\nret.v");
    Start();
    CInstance* self = CurrentRoom->CreateInstance(0, 0, 0);
    ScriptValue hp;
    ScriptValue_MakeReal(&hp, 3);
    Variable_Set(self, VARIABLE_SLOT_BASE + 0, ARRAY_INDEX_WHOLE, &hp);

    Run(sizes, {}, self);
    ASSERT_EQ(Probes().size(), 4u);
    EXPECT_EQ(Probes()[1] - Probes()[0], 8) << "a 4-byte int takes one 8-byte cell";
    EXPECT_EQ(Probes()[2] - Probes()[1], 8);
    EXPECT_EQ(Probes()[3] - Probes()[2], 16);

    Run(unset, {}, self);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(), "Variable obj_a.count(100001, -2147483648) not set before reading it.");
    Run(noone, {}, self);
    EXPECT_EQ(Errors().back(), "Unable to find any instance for object index '-4' name '<unknown_object>'");
    Run(all, {}, self);
    EXPECT_EQ(Errors().back(), "Pop :: Execution Error - Variable references invalid object (-3).hp");
    const size_t before = Errors().size();

    // The kind a store leaves: pop.v.d real, pop.v.l int64, pop.i.l real, pop.v.b bool.
    struct Kinds {
        static void Check(CInstance* self) {
            ScriptValue v;
            ScriptValue_MakeKind(&v, ValueKind::Unset);
            Variable_Get(self, VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &v);
            EXPECT_TRUE(v.Is(ValueKind::Bool));
            ScriptValue_Release(&v);
        }
    };
    Run(kinds, {}, self);
    Kinds::Check(self);
    EXPECT_EQ(Errors().size(), before);

    ScriptValue r = Run(element, {}, self);
    EXPECT_EQ(r.real, 5.0);
    ScriptValue list;
    ScriptValue_MakeKind(&list, ValueKind::Unset);
    Variable_Get(self, VARIABLE_SLOT_BASE + 2, ARRAY_INDEX_WHOLE, &list);
    ASSERT_TRUE(list.Is(ValueKind::Array));
    ASSERT_GE(list.arr->rowCount, 2);
    ASSERT_GE(list.arr->rows[1].length, 3);
    EXPECT_EQ(list.arr->rows[1].items[2].real, 5.0) << "row 1, column 2 is index 32002";
    ScriptValue_Release(&list);

    EXPECT_EQ(Run(globals, {}, self).real, 8.0);
    EXPECT_EQ(Errors().size(), before);
}

// The pop kinds, one store each, read back through the variable.
TEST_F(VMRun, PopStoresByType) {
    struct Case {
        const char* text;
        ValueKind kind;
        double value;
    } cases[] = {
        {"push.d 1.5\npop.v.d self.$hp$", ValueKind::Real, 1.5},
        {"push.l 7\npop.v.l self.$hp$", ValueKind::Int64, 7},
        {"push.l 8\npop.i.l self.$hp$", ValueKind::Real, 8},
        {"push.i 9\npop.i.i self.$hp$", ValueKind::Real, 9},
        {"push.b true\npop.v.b self.$hp$", ValueKind::Bool, 1},
    };
    std::vector<int32_t> scripts;
    for (const Case& c : cases)
        scripts.push_back(AddScript("s" + std::to_string(scripts.size()), c.text));
    Start();
    CInstance* self = CurrentRoom->CreateInstance(0, 0, 0);
    for (size_t k = 0; k < scripts.size(); ++k) {
        Run(scripts[k], {}, self);
        ScriptValue v;
        ScriptValue_MakeKind(&v, ValueKind::Unset);
        Variable_Get(self, VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &v);
        EXPECT_EQ(v.Kind(), cases[k].kind) << cases[k].text;
        const double got = v.Is(ValueKind::Int64) ? static_cast<double>(v.i64) : v.real;
        EXPECT_EQ(got, cases[k].value) << cases[k].text;
        ScriptValue_Release(&v);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VMRun, Operators) {
    const double kText = -12345.0;  // the answer is a text
    struct Case {
        const char* name;
        const char* text;  // leaves one value for ret.v
        double real;
        const char* string;
        const char* error;
    } cases[] = {
        {"int32 wraps", "push.i 2147483647\npush.i 1\nadd.i.i\nconv.i.v", -2147483648.0, nullptr, nullptr},
        {"concatenation", "push.s \"ab\"\npush.s \"cd\"\nadd.s.s\nconv.s.v", kText, "abcd", nullptr},
        {"number times text", "push.i 3\npush.s \"ab\"\nmul.s.i\nconv.s.v", kText, "ababab", nullptr},
        {"text times number", "push.s \"ab\"\npush.i 3\nmul.i.s\nconv.d.v", 0, nullptr, "DoMul :: Execution Error"},
        {"int division", "push.i 7\npush.i 2\ndiv.i.i\nconv.i.v", 3, nullptr, nullptr},
        {"double division", "push.d 7\npush.d 2\ndiv.d.d\nconv.d.v", 3.5, nullptr, nullptr},
        {"int division by zero", "push.i 7\npush.i 0\ndiv.i.i\nconv.i.v", 0, nullptr, "DoDiv :: Divide by zero"},
        {"double division by zero", "push.d 7\npush.d 0\ndiv.d.d\nconv.d.v", HUGE_VAL, nullptr, nullptr},
        {"rem truncates", "push.d -7.5\npush.d 2\nrem.d.d\nconv.d.v", -3, nullptr, nullptr},
        {"rem by a fraction", "push.d 3\npush.d 0.5\nrem.d.d\nconv.d.v", 0, nullptr, "DoRem :: Divide by zero"},
        {"mod keeps the sign", "push.i -7\npush.i 3\nmod.i.i\nconv.i.v", -1, nullptr, nullptr},
        {"mod by almost zero", "push.d 1\npush.d 0.00000000001\nmod.d.d\nconv.d.v", 0, nullptr, "DoMod :: Divide by zero"},
        {"epsilon equality", "push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d EQ\nconv.b.v", 1, nullptr, nullptr},
        {"text against number", "push.s \"a\"\npush.i 1\nset.i.s EQ\nconv.b.v", 0, nullptr, nullptr},
        {"text against number, unequal", "push.s \"a\"\npush.i 1\nset.i.s NE\nconv.b.v", 1, nullptr, nullptr},
        {"half is false", "push.d 0.5\nconv.d.b\nconv.b.v", 0, nullptr, nullptr},
        {"above half is true", "push.d 0.51\nconv.d.b\nconv.b.v", 1, nullptr, nullptr},
        {"\"true\" is true", "push.s \"true\"\nconv.s.b\nconv.b.v", 1, nullptr, nullptr},
        {"\"True\" is false", "push.s \"True\"\nconv.s.b\nconv.b.v", 0, nullptr, nullptr},
        {"not of an int", "push.i 5\nnot.i.i\nconv.i.v", -6, nullptr, nullptr},
        {"not of a bool", "push.b false\nnot.b.b\nconv.b.v", 1, nullptr, nullptr},
        {"neg", "push.d 2.5\nneg.d.d\nconv.d.v", -2.5, nullptr, nullptr},
        {"shl", "push.i 1\npush.i 4\nshl.i.i\nconv.i.v", 16, nullptr, nullptr},
        {"shr of a double", "push.d -16\npush.d 2\nshr.d.d\nconv.d.v", -4, nullptr, nullptr},
        {"and, or, xor", "push.i 12\npush.i 10\nand.i.i\npush.i 1\nor.i.i\npush.i 3\nxor.i.i\nconv.i.v", 10, nullptr, nullptr},
        {"int64 arithmetic", "push.l 4000000000\npush.i 2\nmul.i.l\nconv.l.v", 8000000000.0, nullptr, nullptr},
        {"values add", "push.d 1.5\nconv.d.v\npush.d 2\nconv.d.v\nadd.v.v", 3.5, nullptr, nullptr},
        {"value and int", "push.d 1.5\nconv.d.v\npush.i 2\nsub.i.v", -0.5, nullptr, nullptr},
        {"text minus number", "push.s \"a\"\npush.i 1\nsub.i.s\nconv.d.v", 0, nullptr,
         "DoSub :: Execution Engine - Cannot operate on string type"},
        {"float operands", "push.f 1.5\npush.f 2\nadd.f.f\nconv.d.v", 0, nullptr, "DoAdd :: Execution Error"},
        {"number to text", "push.d 2.5\nconv.d.s\nconv.s.v", kText, "2.5", nullptr},
        {"text to number", "push.s \"42\"\nconv.s.i\nconv.i.v", 42, nullptr, nullptr},
    };
    std::vector<int32_t> scripts;
    for (const Case& c : cases)
        scripts.push_back(AddScript("op" + std::to_string(scripts.size()), std::string(c.text) + "\nret.v"));
    Start();
    for (size_t k = 0; k < scripts.size(); ++k) {
        const Case& c = cases[k];
        ErrorCapture::Messages().clear();
        ScriptValue r = Run(scripts[k]);
        if (c.error) {
            ASSERT_EQ(Errors().size(), 1u) << c.name;
            EXPECT_EQ(Errors()[0], c.error) << c.name;
        } else {
            EXPECT_TRUE(Errors().empty()) << c.name << ": " << Errors().front();
        }
        if (c.string) {
            ASSERT_TRUE(r.Is(ValueKind::String)) << c.name;
            EXPECT_STREQ(ScriptValue_GetText(&r), c.string) << c.name;
        } else {
            EXPECT_EQ(ScriptValue_ToReal(&r), c.real) << c.name;
        }
        ScriptValue_Release(&r);
    }
}

TEST_F(VMRun, NestingAndStackHaveLimits) {
    Function_Add("again", [](ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue*) {
        // Runs script 0 again from inside a built-in: a nested run each time.
        Script_Perform(0, self, other, 0, result, nullptr);
    }, 0, 0);
    AddScript("nest", "call.i again(0)\nret.v");
    int32_t forever = AddScript("forever", "call.i forever(0)\nret.v");
    Start();
    Run(0);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors()[0].find("Native recursion too deep"), std::string::npos) << Errors()[0];
    ErrorCapture::Messages().clear();
    Run(forever);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors()[0].find("Stack overflow"), std::string::npos) << Errors()[0];
}

}  // namespace
