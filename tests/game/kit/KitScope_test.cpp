#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Arguments.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "kit/Kit.h"
#include "support/ErrorCapture.h"

using namespace wq;

namespace {
// What the recording built-in saw of its last call.
struct Seen {
    std::vector<std::string> texts;  // each argument in text form
    std::vector<int32_t> refCounts;  // of string arguments, during the call
    CInstance* self = nullptr;
    std::string builtin;
    std::string frame;
    int32_t line = 0;
};
Seen& Last() {
    static Seen seen;
    return seen;
}

void Record(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    Seen& s = Last();
    s = Seen();
    for (int i = 0; i < argc; ++i) {
        s.texts.push_back(ScriptValue_TextForm(&args[i]));
        s.refCounts.push_back(args[i].Is(ValueKind::String) && args[i].str ? args[i].str->refCount : 0);
    }
    s.self = self;
    s.builtin = CurrentBuiltin ? CurrentBuiltin->name : "";
    s.frame = TraceFrameHead ? TraceFrameHead->name : "";
    s.line = TraceFrameHead ? TraceFrameHead->line : -1;
    ScriptValue_MakeString(result, "done");
}
void Text(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    QZGS(args, 0);
}

CompiledBuiltinName g_names[] = {{"kt_record", -1}, {"kt_text", -1}, {"kt_absent", -1}, {nullptr, -1}};
const Builtin kRecord{&g_names[0]};
const Builtin kText{&g_names[1]};
const Builtin kAbsent{&g_names[2]};

// A script that doubles its first argument and returns nothing when given none.
void wql_Script_kt_double(CInstance* self, CInstance* other, ScriptValue* result, int argc,
                          ScriptValue** argv) {
    ScriptScope s(__func__, self, other, result, argc, argv);
    s.Line(2);
    Last().frame = std::string(TraceFrameHead->name) + " over " + TraceFrameHead->previous->name;
    Last().line = TraceFrameHead->previous->line;
    if (s.ArgCount() == 0) return;
    s.Line(3);
    return s.Return(s.Arg(0) * 2);
}

class KitScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Function_Add("kt_record", Record, -1, 0);
        Function_Add("kt_text", Text, 1, 0);
        Function_Add("event_perform", Record, 2, 0);
        Function_ResolveCompiledNames(g_names);
    }
    void TearDown() override { Runtime_ResetAll(); }

    CInstance* self = nullptr;
    CInstance* other = nullptr;
    ErrorCapture errors;
};
}  // namespace

TEST_F(KitScopeTest, CallPassesItsArgumentsInOrderAndReturnsAFreshResult) {
    Scope s("wql_Object_kt_Draw_0", self, other);
    s.Line(12);
    Value name = "name";
    int counter = 0;
    auto next = [&] { return Value(++counter); };
    Value result = s.Call(kRecord, {next(), "two", name, next(), 3.5, next()});

    const Seen& seen = Last();
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"1", "two", "name", "2", "3.50", "3"}));
    EXPECT_EQ(seen.refCounts[2], 1);  // a Value is lent, not copied
    EXPECT_EQ(seen.builtin, "kt_record");
    EXPECT_EQ(seen.frame, "wql_Object_kt_Draw_0");  // a built-in links no frame of its own
    EXPECT_EQ(seen.line, 12);
    EXPECT_STREQ(result.Text(), "done");
    EXPECT_EQ(name.Raw()->str->refCount, 1);
    EXPECT_EQ(CurrentBuiltin, nullptr);
}

TEST_F(KitScopeTest, AVariableArgumentIsCopiedForTheCall) {
    CInstance instance(0, 0, 100001, 0, false);
    CInstance* selfInstance = &instance;
    Scope s("wql_Object_kt_Draw_0", selfInstance, other);
    SlotName row{"label", 3};
    InstanceVar label{&row};
    s.Self(label) = Value("label");

    s.Call(kRecord, {s.Self(label)});
    EXPECT_EQ(Last().refCounts[0], 2);  // the variable's reference and the call's copy
    EXPECT_EQ(Last().self, &instance);
    EXPECT_EQ(s.Self(label).Raw()->str->refCount, 1);
}

TEST_F(KitScopeTest, ABuiltinThatDoesNotExistIsAFatalErrorAndGivesUndefined) {
    Scope s("wql_Object_kt_Draw_0", self, other);
    Value result = s.Call(kAbsent, {1});
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
    EXPECT_EQ(errors.last(), "Unknown built-in function called, index -1");
    s.Call(kText, {4});
    EXPECT_EQ(errors.last(), "kt_text argument 1 incorrect type (0) expecting a String (QZGS)");
}

TEST_F(KitScopeTest, AScriptLinksItsOwnFrameAboveTheCallersAndUnlinksIt) {
    {
        Scope s("wql_Object_kt_Step_0", self, other);
        s.Line(40);
        Value doubled = s.Script(wql_Script_kt_double, {21});
        EXPECT_EQ(doubled.Real(), 42);
        EXPECT_EQ(Last().frame, "wql_Script_kt_double over wql_Object_kt_Step_0");
        EXPECT_EQ(Last().line, 40);
        ASSERT_NE(TraceFrameHead, nullptr);
        EXPECT_STREQ(TraceFrameHead->name, "wql_Object_kt_Step_0");

        Value nothing = s.Script(wql_Script_kt_double);
        EXPECT_TRUE(nothing.Is(ValueKind::Undefined));
    }
    EXPECT_EQ(TraceFrameHead, nullptr);
}

TEST_F(KitScopeTest, AScriptReadsMissingArgumentsAsUndefinedAndLeavesAnUnwrittenResultAlone) {
    ScriptValue arg;
    ScriptValue_MakeReal(&arg, 8);
    ScriptValue* argv[] = {&arg};
    CInstance* none = nullptr;
    ScriptScope s("wql_Script_kt", none, none, nullptr, 1, argv);
    EXPECT_EQ(s.ArgCount(), 1);
    EXPECT_EQ(s.Arg(0).Real(), 8);
    EXPECT_TRUE(s.Arg(1).Is(ValueKind::Undefined));
    EXPECT_TRUE(s.Arg(-1).Is(ValueKind::Undefined));

    ScriptValue result;
    ScriptValue_MakeReal(&result, 99);
    wql_Script_kt_double(nullptr, nullptr, &result, 0, nullptr);
    EXPECT_EQ(result.real, 99);
    wql_Script_kt_double(nullptr, nullptr, &result, 1, argv);
    EXPECT_EQ(result.real, 16);
}

TEST_F(KitScopeTest, AUserEventIsOtherEventTenPlusItsNumberThroughEventPerform) {
    // The kit's own name table, bound as the game's is.
    Function_ResolveCompiledNames(kit::BuiltinNames);
    Scope s("wql_Object_kt_Step_0", self, other);
    s.UserEvent(3);
    EXPECT_EQ(Last().builtin, "event_perform");
    EXPECT_EQ(Last().texts, (std::vector<std::string>{"7", "13"}));
}
