#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "support/ErrorCapture.h"

namespace {
void Noop(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
void Other(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

// What the last call of the recording built-in saw.
struct Seen {
    ScriptValue result;
    int argc = -1;
    ScriptValue* args = nullptr;
    ScriptValue firstArg;
    std::string current;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
} g_seen;

void Record(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    g_seen.result = *result;
    g_seen.argc = argc;
    g_seen.args = args;
    if (argc > 0) g_seen.firstArg = args[0];
    g_seen.current = CurrentBuiltin ? CurrentBuiltin->name : "";
    g_seen.self = self;
    g_seen.other = other;
    ScriptValue_MakeReal(result, 7.0);
}

int g_innerIndex = -1;
std::vector<std::string> g_namesDuringCall;
void Inner(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    g_namesDuringCall.push_back(CurrentBuiltin->name);
}
void Outer(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue*) {
    g_namesDuringCall.push_back(CurrentBuiltin->name);
    ScriptValue r;
    ScriptValue_SetUndefined(&r);
    Function_CallByIndex(self, other, &r, 0, g_innerIndex, nullptr);
    g_namesDuringCall.push_back(CurrentBuiltin->name);
}

class FunctionTable : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
    ErrorCapture errors;
};

// Function_Find looks at the game's scripts first: a loaded game whose script 4 is "shared_name".
class FunctionNames : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        gamedata::GameData g = SampleGame();
        g.scripts = {
            {true, "s0", 0}, {true, "s1", 0}, {true, "s2", 0}, {true, "s3", 0}, {true, "shared_name", 0}};
        ASSERT_TRUE(Load(g)) << GameData_LastError();
        ASSERT_EQ(Script_FindByName("shared_name"), 4);
        Function_Clear();
        CompiledCode = false;
    }
    void TearDown() override {
        Function_Clear();
        CompiledCode = false;
        GameDataTest::TearDown();
    }
};

TEST_F(FunctionTable, GrowsBy500AndKeepsRegistrationOrder) {
    char name[32];
    for (int i = 0; i < 500; ++i) {
        snprintf(name, sizeof name, "fn_%d", i);
        Function_Add(name, Noop, i % 3 - 1, i & 1);
    }
    EXPECT_EQ(Function_Capacity(), 500);
    Function_Add("fn_500", Other, 2, 1);
    EXPECT_EQ(Function_Capacity(), 1000);
    EXPECT_EQ(Function_Count(), 501);

    int id;
    ASSERT_TRUE(Function_Find("fn_377", &id));
    EXPECT_EQ(id, 377);
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0, flag = 0;
    ASSERT_TRUE(Function_GetInfo(500, &n, &routine, &argc, &flag));
    EXPECT_STREQ(n, "fn_500");
    EXPECT_EQ(routine, &Other);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Function_Entry(0)->id, -1);

    // Outside the table the outputs stay as they were.
    argc = 99;
    EXPECT_FALSE(Function_GetInfo(501, &n, &routine, &argc, &flag));
    EXPECT_FALSE(Function_GetInfo(-1, &n, &routine, &argc, &flag));
    EXPECT_EQ(argc, 99);
}

// Scripts, then extension functions (none here: no package is loaded; Extension_test.cpp shows
// them ahead of the table), then script_execute, then the table.
TEST_F(FunctionNames, FindPrefersScriptsThenExtensionsThenScriptExecute) {
    Function_Add("shared_name", Noop, 0, 0);
    Function_Add("ext_fn", Noop, 0, 0);
    Function_Add("script_execute", Noop, -1, 0);
    Function_Add("Draw_Text", Noop, 3, 0);

    struct Case {
        const char* name;
        bool compiled;
        bool found;
        int id;
    } cases[] = {
        {"shared_name", false, true, FUNCTION_ID_SCRIPT + 4},
        {"ext_fn", false, true, 1},
        {"script_execute", false, true, FUNCTION_ID_SCRIPT_EXECUTE},
        {"script_execute", true, true, 2},
        {"Draw_Text", false, true, 3},
        {"draw_text", false, false, -1},  // exact case only
        {"", false, false, -1},
        {"missing", false, false, -1},
    };
    for (const Case& c : cases) {
        CompiledCode = c.compiled;
        int id = 12345;
        EXPECT_EQ(Function_Find(c.name, &id), c.found) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    int id = 5;
    EXPECT_FALSE(Function_Find(nullptr, &id));
    EXPECT_EQ(id, -1);
}

TEST_F(FunctionTable, ReplaceChangesOnlyTheFirstMatch) {
    Function_Add("twin", Noop, 0, 0);
    Function_Add("twin", Noop, 0, 0);
    Function_Replace("twin", Other);
    Function_Replace("absent", Other);
    EXPECT_EQ(Function_Entry(0)->routine, &Other);
    EXPECT_EQ(Function_Entry(1)->routine, &Noop);
    EXPECT_EQ(Function_Count(), 2);
}

TEST_F(FunctionTable, CallByIndexLendsBitCopiesAndHandsAnUndefinedResult) {
    Function_Add("recorder", Record, -1, 0);
    ScriptValue text;
    ScriptValue_MakeString(&text, "shared");
    ScriptValue number;
    ScriptValue_MakeReal(&number, 2.5);
    ScriptValue* argv[] = {&text, &number};

    ScriptValue result;
    ScriptValue_MakeString(&result, "old result");
    ScriptString* oldRecord = result.str;
    ++oldRecord->refCount;  // keep it alive to watch the release

    auto* self = reinterpret_cast<CInstance*>(0x10);
    auto* other = reinterpret_cast<CInstance*>(0x20);
    ScriptValue* answer = Function_CallByIndex(self, other, &result, 2, 0, argv);
    EXPECT_EQ(answer, &result);
    EXPECT_EQ(oldRecord->refCount, 1) << "the previous result is released";
    EXPECT_TRUE(g_seen.result.Is(ValueKind::Undefined));
    EXPECT_EQ(g_seen.argc, 2);
    EXPECT_EQ(g_seen.firstArg.str, text.str);
    EXPECT_EQ(text.str->refCount, 1) << "arguments are borrowed, not counted";
    EXPECT_EQ(g_seen.current, "recorder");
    EXPECT_EQ(g_seen.self, self);
    EXPECT_EQ(g_seen.other, other);
    EXPECT_EQ(CurrentBuiltin, nullptr);
    EXPECT_EQ(result.real, 7.0);

    // No arguments: an empty array, not a null one.
    Function_CallByIndex(nullptr, nullptr, &result, 0, 0, nullptr);
    EXPECT_EQ(g_seen.argc, 0);
    EXPECT_NE(g_seen.args, nullptr);

    oldRecord->DecRef();
    ScriptValue_Release(&text);
}

TEST_F(FunctionTable, NestedCallsRestoreTheCurrentBuiltin) {
    Function_Add("outer_fn", Outer, 0, 0);
    Function_Add("inner_fn", Inner, 0, 0);
    g_innerIndex = 1;
    g_namesDuringCall.clear();
    ScriptValue r;
    ScriptValue_SetUndefined(&r);
    Function_CallByIndex(nullptr, nullptr, &r, 0, 0, nullptr);
    EXPECT_EQ(g_namesDuringCall, (std::vector<std::string>{"outer_fn", "inner_fn", "outer_fn"}));
    EXPECT_EQ(CurrentBuiltin, nullptr);
}

TEST_F(FunctionTable, BadIndexIsAFatalErrorNotACrash) {
    Function_Add("only", Noop, 0, 0);
    for (int index : {-1, 1, FUNCTION_ID_SCRIPT + 3}) {
        ScriptValue r;
        ScriptValue_MakeReal(&r, 4.0);
        Function_CallByIndex(nullptr, nullptr, &r, 0, index, nullptr);
        EXPECT_TRUE(r.Is(ValueKind::Undefined));
        EXPECT_EQ(errors.last(), "Unknown built-in function called, index " + std::to_string(index));
    }
}

TEST_F(FunctionNames, CompiledNamesResolveAndReportNonBuiltins) {
    Function_Add("draw_self", Noop, 0, 0);
    Function_Add("shared_name", Noop, 0, 0);
    trace.out.clear();  // the fixture's trace console, head-less

    CompiledBuiltinName names[] = {{"draw_self", 0}, {"shared_name", 0}, {"no_such_fn", 0}, {nullptr, 0}};
    EXPECT_EQ(Function_ResolveCompiledNames(names), 2);

    EXPECT_EQ(names[0].index, 0);
    EXPECT_EQ(names[1].index, FUNCTION_ID_SCRIPT + 4);
    EXPECT_EQ(names[2].index, -1);
    EXPECT_NE(
        trace.out.find(
            "WARNING: the compiled game calls the built-in function \"no_such_fn\", which does not exist"),
        std::string::npos);
    EXPECT_NE(trace.out.find("\"shared_name\", but that name is a script"), std::string::npos);
}
}  // namespace
