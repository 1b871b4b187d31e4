// Scope objects in a script-object game: the locals of running code live in a scope object that
// function objects made by @@script_ref@@ capture; a function called later (by call.v or from the
// runtime) runs within that scope, so target -12 reaches the enclosing functions' variables and
// target -13 their arguments. Uncaptured scopes end with their frames; captured ones live as long
// as a function holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Interpreter/VM_Collect.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "ScriptObjectTestSupport.h"
#include "runner/Code/BytecodeTestSupport.h"

namespace {

QzObjectBase*& PeekedScope() {
    static QzObjectBase* scope;
    return scope;
}

class Scopes : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        game.header.infoFlags = 0x8000;                  // script objects
        game.variables.push_back({"slot3", -1, 3, {}});  // an instance name for local slot 3
        PeekedScope() = nullptr;
        Function_Add("script_ref", F_JS_ScriptRef, 1, 1);
        Function_Add(
            "peek_scope",
            [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
                PeekedScope() = VM_Current ? VM_Current->scope : nullptr;
            },
            0, 0);
    }

    // Code that makes a function over script `script` (its index) and leaves it on the stack.
    static std::string Ref(int32_t script) {
        return "push.d " + std::to_string(100000 + script) + "\nconv.d.v\ncall.i script_ref(1)\n";
    }
    // Calls a function object from the runtime with `this` the global object.
    static ScriptValue Call(QzObjectBase* f, std::vector<ScriptValue> args = {}) {
        ScriptValue out;
        ScriptValue_SetUndefined(&out);
        EXPECT_EQ(JS_CallFunction(GlobalObject, &out, f, static_cast<int>(args.size()), args.data()),
                  JS_DONE);
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        return out;
    }
    static QzObjectBase* FunctionOf(const ScriptValue& v) {
        EXPECT_TRUE(v.Is(ValueKind::Object));
        EXPECT_TRUE(v.Is(ValueKind::Object) && JS_ObjectIsCallable(v.obj));
        return v.Is(ValueKind::Object) ? v.obj : nullptr;
    }
    static QzObjectBase* CapturedScope(QzObjectBase* f) {
        const ScriptValue* scope = JS_OwnStorage(f, "[[Scope]]");
        return scope ? JS_ObjectOf(scope) : nullptr;
    }
    const std::vector<std::string>& Errors() { return ErrorCapture::Messages(); }
};

// A counter: the maker's local j (slot 1) outlives the maker; each function it made reads and
// bumps it through the enclosing scope, whether the runtime or call.v calls it, and a second
// maker call makes an independent counter.
TEST_F(Scopes, AFunctionSharesTheVariablesOfTheCodeThatMadeIt) {
    const int32_t bump = AddScript("bump",
                                   "push.v -12.$count$\npush.d 1\nconv.d.v\nadd.v.v\npop.v.v -12.$count$\n"
                                   "push.v -12.$count$\nret.v");
    const int32_t maker =
        AddScript("maker", "push.d 10\nconv.d.v\npop.v.v local.$j$\n" + Ref(bump) + "ret.v");
    const int32_t callIt =
        AddScript("call_it", "push.b.v self.$argument1$\npush.b.v self.$argument0$\ncall.v 0\nret.v", 4, 2);
    Start();
    ErrorCapture::Messages().clear();

    QzObjectBase* f = FunctionOf(Run(maker));
    QzObjectBase* scope = CapturedScope(f);
    ASSERT_NE(scope, nullptr) << "the maker's scope";
    EXPECT_EQ(Call(f).real, 11.0);
    EXPECT_EQ(Call(f).real, 12.0);
    EXPECT_EQ(
        Run(callIt, {ScriptObjectTest::ObjectValue(f), ScriptObjectTest::ObjectValue(GlobalObject)}).real,
        13.0);
    EXPECT_EQ(scope->GetSlot(1)->real, 13.0)
        << "the stores reached the maker's variable, not the callee's own slot";

    QzObjectBase* g = FunctionOf(Run(maker));
    EXPECT_NE(CapturedScope(g), scope);
    EXPECT_EQ(Call(g).real, 11.0);
    EXPECT_EQ(Call(f).real, 14.0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Target -12 looks through the scopes for the first set value: the callee's own variable
// shadows the maker's; delete and clear act on the scope that holds the variable.
TEST_F(Scopes, TheNearestScopeHoldingTheVariableWins) {
    // Sets its own j (slot 1) to 1 and answers j: its own, not the maker's.
    const int32_t own = AddScript("own", "push.d 1\nconv.d.v\npop.v.v local.$j$\npush.v -12.$count$\nret.v");
    // Deletes j where it is held and answers whether it went.
    const int32_t remove = AddScript("remove", "pop.v.del -12.$count$\nconv.b.v\nret.v");
    const int32_t clear = AddScript("clear", "pop.v.clr -12.$count$\npush.d 1\nconv.d.v\nret.v");
    const int32_t maker =
        AddScript("maker", "push.d 10\nconv.d.v\npop.v.v local.$j$\n" + Ref(own) + "pop.v.v local.$k$\n" +
                               Ref(remove) + "pop.v.v local.$m$\n" + Ref(clear) + "ret.v");
    Start();
    ErrorCapture::Messages().clear();

    QzObjectBase* clearing = FunctionOf(Run(maker));
    QzObjectBase* scope = CapturedScope(clearing);
    QzObjectBase* shadowing = JS_ObjectOf(scope->GetSlot(2));
    QzObjectBase* removing = JS_ObjectOf(scope->GetSlot(3));
    ASSERT_NE(shadowing, nullptr);
    ASSERT_NE(removing, nullptr);
    EXPECT_EQ(Call(shadowing).real, 1.0);
    EXPECT_EQ(scope->GetSlot(1)->real, 10.0);
    Call(clearing);
    EXPECT_TRUE(scope->GetSlot(1)->Is(ValueKind::Undefined)) << "cleared where it was held";
    // A configurable variable goes; then nothing holds it; a fixed one stays.
    ScriptValue_MakeReal(scope->GetSlot(1), 10);
    scope->GetSlot(1)->flags = VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
    EXPECT_NE(Call(removing).real, 0.0);
    EXPECT_TRUE(scope->GetSlot(1)->Is(ValueKind::Unset));
    EXPECT_EQ(Call(removing).real, 0.0) << "nothing holds it now";
    ScriptValue_MakeReal(scope->GetSlot(1), 10);
    scope->GetSlot(1)->flags = VALUE_FLAG_WRITABLE;
    EXPECT_EQ(Call(removing).real, 0.0) << "not configurable: kept";
    EXPECT_EQ(scope->GetSlot(1)->real, 10.0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Target -13: argument (bits 0-7) of the scope (bits 8-15) levels up, through the Arguments
// object in that scope's slot 0; the runtime's calls give one as call.v does.
TEST_F(Scopes, ArgumentScopesReachTheArgumentsOfEnclosingCalls) {
    // Two levels down from the maker: its variable j plus its argument 0.
    const int32_t inner = AddScript("inner", "push.v -12.$count$\npush.v -13.$#512$\nadd.v.v\nret.v");
    const int32_t middle = AddScript("middle", Ref(inner) + "ret.v");
    const int32_t maker =
        AddScript("maker", "push.d 10\nconv.d.v\npop.v.v local.$j$\n" + Ref(middle) + "ret.v", 4, 1);
    // Its own argument 1 (level 0), then a store into the maker's argument 0 (level 1).
    const int32_t ownArgument = AddScript("own_argument", "push.v -13.$#1$\nret.v");
    const int32_t writer =
        AddScript("writer", "push.d 5\nconv.d.v\npop.v.v -13.$#256$\npush.v -13.$#256$\nret.v");
    const int32_t writerMaker = AddScript("writer_maker", Ref(writer) + "ret.v", 4, 1);
    const int32_t tooFar = AddScript("too_far", "push.v -13.$#1280$\npopz.v\npush.d 1\nconv.d.v\nret.v");
    const int32_t arguments = AddScript("arguments", "push.l.v local.$i$\nret.v");
    Start();
    ErrorCapture::Messages().clear();

    QzObjectBase* make = JS_NewScriptFunction(maker);
    QzObjectBase* m = FunctionOf(Call(make, {Real(5)}));
    QzObjectBase* i = FunctionOf(Call(m));
    EXPECT_EQ(Call(i).real, 15.0) << "10 from two scopes up, 5 from that call's arguments";

    QzObjectBase* own = JS_NewScriptFunction(ownArgument);
    EXPECT_EQ(Call(own, {Real(7), Real(8)}).real, 8.0);
    EXPECT_TRUE(Call(own, {Real(7)}).Is(ValueKind::Undefined)) << "an argument the call did not have";

    QzObjectBase* w = FunctionOf(Call(JS_NewScriptFunction(writerMaker), {Real(1)}));
    EXPECT_EQ(Call(w).real, 5.0);
    QzObjectBase* callArguments = JS_ObjectOf(CapturedScope(w)->GetSlot(0));
    ASSERT_NE(callArguments, nullptr);
    EXPECT_EQ(ScriptObjectTest::Get(callArguments, "0").real, 5.0) << "the maker's argument changed";

    ScriptValue result = Call(JS_NewScriptFunction(tooFar));
    EXPECT_EQ(result.real, 1.0) << "the run goes on";
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(), "Unable to find any instance for argument scope '0 / 5'");

    // The runtime's call gives the Arguments object (naming the function) in local slot 0.
    QzObjectBase* a = JS_NewScriptFunction(arguments);
    ScriptValue seen = Call(a, {Real(1), Real(2)});
    ASSERT_TRUE(seen.Is(ValueKind::Object));
    EXPECT_STREQ(JS_ClassOf(seen.obj), "Arguments");
    EXPECT_EQ(ScriptObjectTest::Get(seen.obj, "length").real, 2.0);
    EXPECT_EQ(ScriptObjectTest::Get(seen.obj, "callee").obj, a);

    // The disassembler writes the number as the assembler reads it.
    const std::string text = VM_DisassembleToText(Script_Get(inner)->GetCode()->code, "wql_Script_inner");
    EXPECT_NE(text.find("-13.$#512$"), std::string::npos) << text;
}

// Script getters and setters run within their function's scope, with fresh locals of their own.
TEST_F(Scopes, AccessorsRunWithinTheirFunctionsScope) {
    const int32_t getter =
        AddScript("getter", "push.d 99\nconv.d.v\npop.v.v local.$j$\npush.v -12.$slot3$\nret.v");
    const int32_t setter =
        AddScript("setter", "push.b.v self.$argument0$\npop.v.v -12.$slot3$\nexit.i", 4, 1);
    const int32_t maker = AddScript("maker", "push.d 3\nconv.d.v\npop.v.v local.$m$\n" + Ref(getter) +
                                                 "pop.v.v local.$k$\n" + Ref(setter) + "ret.v");
    Start();
    ErrorCapture::Messages().clear();

    QzObjectBase* set = FunctionOf(Run(maker));
    QzObjectBase* scope = CapturedScope(set);
    QzObjectBase* get = JS_ObjectOf(scope->GetSlot(2));
    ASSERT_NE(get, nullptr);
    QzObjectBase* pair = JS_NewAccessorPair();
    *pair->GetSlot(0) = ScriptObjectTest::ObjectValue(get);
    *pair->GetSlot(1) = ScriptObjectTest::ObjectValue(set);
    ScriptValue accessor;
    accessor.obj = pair;
    accessor.flags = 0;
    accessor.kindWord = static_cast<uint32_t>(ValueKind::Object);

    ScriptValue out;
    ScriptValue_SetUndefined(&out);
    JS_CallGetter(GlobalObject, &out, &accessor);
    EXPECT_EQ(out.real, 3.0);
    EXPECT_EQ(scope->GetSlot(1)->Kind(), ValueKind::Unset) << "the getter's own j went to its own locals";
    ScriptValue value = Real(8);
    JS_CallSetter(GlobalObject, &value, &accessor);
    EXPECT_EQ(scope->GetSlot(3)->real, 8.0);
    JS_CallGetter(GlobalObject, &out, &accessor);
    EXPECT_EQ(out.real, 8.0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A frame's scope goes back to the pool when nothing captured it; a captured one lives while a
// function holds it, and the collector follows the chain of enclosing scopes.
TEST_F(Scopes, CapturedScopesLiveAsLongAsTheirFunctions) {
    const int32_t inner = AddScript("inner", "push.v -12.$count$\nret.v");
    const int32_t middle = AddScript("middle", Ref(inner) + "ret.v");
    const int32_t maker =
        AddScript("maker", "push.d 10\nconv.d.v\npop.v.v local.$j$\n" + Ref(middle) + "ret.v");
    const int32_t plain = AddScript("plain", "call.i peek_scope(0)\npopz.v\npush.d 1\nconv.d.v\nret.v");
    const int32_t capturing = AddScript("capturing", "call.i peek_scope(0)\npopz.v\n" + Ref(inner) + "ret.v");
    Start();
    ErrorCapture::Messages().clear();

    Run(plain);
    ASSERT_NE(PeekedScope(), nullptr);
    EXPECT_EQ(PeekedScope()->tableIndex, -1) << "freed at the end of the run";
    ScriptValue kept = Run(capturing);
    ASSERT_NE(PeekedScope(), nullptr);
    EXPECT_GE(PeekedScope()->tableIndex, 0) << "kept: a function holds it";
    EXPECT_EQ(CapturedScope(kept.obj), PeekedScope());

    QzObjectBase* m = FunctionOf(Run(maker));
    QzObjectBase* i = FunctionOf(Call(m));
    QzObjectBase* innerScope = CapturedScope(i);
    QzObjectBase* makerScope = CapturedScope(m);
    ASSERT_NE(innerScope, nullptr);
    ASSERT_NE(makerScope, nullptr);
    EXPECT_NE(innerScope, makerScope);
    JS_SetOwnObject(GlobalObject, "keep", i, VALUE_FLAG_WRITABLE);
    EXPECT_FALSE(GarbageCollect(innerScope));
    EXPECT_FALSE(GarbageCollect(makerScope)) << "reached through the inner scope's link";
    EXPECT_EQ(Call(i).real, 10.0);
    JS_SetOwnReal(GlobalObject, "keep", 0, VALUE_FLAG_WRITABLE);
    EXPECT_TRUE(GarbageCollect(innerScope));
    EXPECT_TRUE(GarbageCollect(makerScope));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A target taken from the stack that happens to be -9 or -10 names no instance: the member
// forms take object values only with the target in the instruction, so the stack keeps its shape.
TEST_F(Scopes, MemberTargetsFromTheStackNameNoInstance) {
    const int32_t read = AddScript("read", "push.d 3\nconv.d.v\npush.i -9\npush.v stack.$hp$\npopz.v\nret.v");
    const int32_t store =
        AddScript("store", "push.d 3\nconv.d.v\npush.d 7\nconv.d.v\npush.i -10\npop.v.v stack.$hp$\nret.v");
    Start();
    ErrorCapture::Messages().clear();
    EXPECT_EQ(Run(read).real, 3.0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors().front().rfind("Unable to find any instance for object index '-9'", 0), 0u)
        << Errors().front();
    ErrorCapture::Messages().clear();
    EXPECT_EQ(Run(store).real, 3.0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors().front(), "Pop :: Execution Error - Variable references invalid object (-10).hp");
}

}  // namespace
