// Script functions and exceptions on the bytecode interpreter: calling and constructing script
// functions, try blocks with catch and finally targets, throws that no block catches, and native
// errors surfacing through calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/ScriptObject/ScriptObject.h"
#include "ScriptObjectTestSupport.h"
#include "runner/Code/BytecodeTestSupport.h"

namespace {

std::vector<double>& Marks() {
    static std::vector<double> marks;
    return marks;
}

class ScriptCalls : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        Marks().clear();
        Function_Add("try_hook", F_JS_TryHook, 2, 1);
        Function_Add("try_unhook", F_JS_TryUnhook, 0, 1);
        Function_Add("throw", F_JS_ThrowValue, 1, 1);
        Function_Add("finish_catch", F_JS_FinishCatch, 0, 1);
        Function_Add("finish_finally", F_JS_FinishFinally, 0, 1);
        Function_Add("mark", [](ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
            Marks().push_back(argc > 0 ? args[0].real : -1);
        }, 1, 0);
        Function_Add("make_object", [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
            JS_NewObject(result);
        }, 0, 0);
        Function_Add("tag_self", [](ScriptValue*, CInstance* self, CInstance*, int, ScriptValue*) {
            JS_SetOwnReal(JS_This(self), "tagged", 1, VALUE_FLAG_WRITABLE);
        }, 0, 0);
        // Calls a native function that raises a TypeError and marks the call's status.
        Function_Add("call_thrower", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
            QzObjectBase* thrower = JS_NewNativeFunction([](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
                JS_ThrowTypeError("boom");
            }, 0, false);
            ScriptValue out;
            ScriptValue_SetUndefined(&out);
            Marks().push_back(JS_CallFunction(GlobalObject, &out, thrower, 0, nullptr));
        }, 0, 0);
    }

    // The script text with each {label} replaced by the code offset of the line "label:": the
    // size of the code before that line, assembled with every {label} as 0.
    static std::string WithOffsets(const std::string& text) {
        auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
            for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
                s.replace(at, from.size(), to);
            return s;
        };
        auto zeroed = [](std::string s) {
            for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open)) {
                const size_t close = s.find('}', open);
                s.replace(open, close - open + 1, "0");
            }
            return s;
        };
        std::string out = text;
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            const std::string label = text.substr(open + 1, text.find('}', open) - open - 1);
            const size_t line = text.find("\n" + label + ":");
            EXPECT_NE(line, std::string::npos) << label;
            gamedata::Assembly a;
            EXPECT_TRUE(gamedata::Assemble(zeroed(text.substr(0, line)), &a)) << a.error;
            out = replaceAll(out, "{" + label + "}", std::to_string(a.bytecode.size()));
        }
        return out;
    }
    const std::vector<std::string>& Errors() { return ErrorCapture::Messages(); }
};

// Pushes a number as a value argument.
std::string Push(const std::string& n) {
    return "push.i " + n + "\nconv.i.v\n";
}
std::string Mark(int n) {
    return "push.d " + std::to_string(n) + "\nconv.d.v\ncall.i mark(1)\npopz.v\n";
}

TEST_F(ScriptCalls, CallingAndConstructingScriptFunctions) {
    int32_t add = AddScript("add", "push.b.v self.$argument0$\npush.b.v self.$argument1$\nadd.v.v\nret.v", 4, 2);
    // A constructor that tags its `this` and returns another object.
    int32_t ctor = AddScript("ctor", "call.i tag_self(0)\npopz.v\ncall.i make_object(0)\nret.v");
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();

    QzObjectBase* f = JS_NewScriptFunction(add);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(JS_ClassOf(f), "Function");
    EXPECT_EQ(ScriptObjectTest::Get(f, "length").real, 2.0);
    const ScriptValue fv = ScriptObjectTest::ObjectValue(f);
    EXPECT_TRUE(JS_IsCallable(&fv));
    QzObjectBase* prototype = JS_ObjectOf(f->GetSlot(0));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(f->GetSlot(0)->flags, uint32_t{VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE});
    EXPECT_EQ(ScriptObjectTest::Get(prototype, "constructor").obj, f);

    ScriptValue args[2] = {Real(3), Real(4)};
    ScriptValue out;
    ScriptValue_SetUndefined(&out);
    EXPECT_EQ(JS_CallFunction(GlobalObject, &out, f, 2, args), JS_DONE);
    EXPECT_EQ(out.real, 7.0);

    // new: the fresh object, whatever the function returns.
    QzObjectBase* c = JS_NewScriptFunction(ctor);
    ScriptValue newArgs[1] = {ScriptObjectTest::ObjectValue(c)};
    F_JS_New(&out, nullptr, nullptr, 1, newArgs);
    ASSERT_TRUE(out.Is(ValueKind::Object));
    EXPECT_EQ(JS_PrototypeOf(out.obj), JS_ObjectOf(c->GetSlot(0)));
    EXPECT_EQ(ScriptObjectTest::Get(out.obj, "tagged").real, 1.0) << "the script ran with the fresh object as this";

    // @@script_ref@@ takes script ids; an unknown one leaves the result alone.
    ScriptValue id = Real(100000 + add);
    ScriptValue_Release(&out);
    F_JS_ScriptRef(&out, nullptr, nullptr, 1, &id);
    ASSERT_TRUE(out.Is(ValueKind::Object));
    EXPECT_TRUE(JS_ObjectIsCallable(out.obj));
    ScriptValue unknown = Real(100999);
    ScriptValue_MakeReal(&out, -1);
    F_JS_ScriptRef(&out, nullptr, nullptr, 1, &unknown);
    EXPECT_EQ(out.real, -1.0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScriptCalls, AFinallyOnlyBlockRunsAndRethrowsOutward) {
    AddScript("inner", WithOffsets(Push("{fin}") + Push("-1") + "call.i try_hook(2)\npopz.v\n" +
                                   "push.d 5\nconv.d.v\ncall.i throw(1)\npopz.v\n" + Mark(8) + "exit.i\n" +
                                   "fin:\ncall.i try_unhook(0)\npopz.v\n" + Mark(1) +
                                   "call.i finish_finally(0)\npopz.v\n" + Mark(7) + "exit.i"));
    int32_t outer = AddScript("outer", WithOffsets(Push("-1") + Push("{caught}") + "call.i try_hook(2)\npopz.v\n" +
                                                   "call.i inner(0)\npopz.v\n" + Mark(9) +
                                                   "call.i try_unhook(0)\npopz.v\nexit.i\n" +
                                                   "caught:\ncall.i try_unhook(0)\npopz.v\n" + Mark(2) +
                                                   "call.i finish_catch(0)\npopz.v\n" + Mark(3) + "exit.i"));
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();
    Run(outer);
    EXPECT_EQ(Marks(), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(JS_Exception.inFlight);
    EXPECT_FALSE(JS_Exception.exceptionPending);
    EXPECT_EQ(JS_Exception.pending.real, 5.0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScriptCalls, AnUncaughtThrowIsFatalWithTheValuesText) {
    int32_t lone = AddScript("lone", "push.d 5\nconv.d.v\ncall.i throw(1)\npopz.v\n" + Mark(1) + "exit.i");
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();
    Run(lone);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(), "Unable to find a handler for exception 5");
    EXPECT_TRUE(Marks().empty()) << "the run stopped";
    EXPECT_FALSE(JS_Exception.exceptionPending);
}

TEST_F(ScriptCalls, ANativeErrorInsideACallSurfacesAsPending) {
    int32_t guarded = AddScript("guarded", WithOffsets(Push("-1") + Push("{caught}") + "call.i try_hook(2)\npopz.v\n" +
                                                       "call.i call_thrower(0)\npopz.v\n" + Mark(9) + "exit.i\n" +
                                                       "caught:\ncall.i try_unhook(0)\npopz.v\n" + Mark(2) +
                                                       "call.i finish_catch(0)\npopz.v\nexit.i"));
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();
    Run(guarded);
    EXPECT_EQ(Marks(), (std::vector<double>{JS_PENDING, 2}));
    ASSERT_TRUE(JS_Exception.pending.Is(ValueKind::Object));
    EXPECT_EQ(ScriptObjectTest::GetText(JS_Exception.pending.obj, "message"), "boom");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScriptCalls, TheResourceObjectNamesEveryResource) {
    AddScript("helper", "exit.i");
    AddScript("rm", "exit.i");  // script 1, named as room 0: the later kind (rooms) wins
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();
    JS_CreateResourceObject();
    ScriptValue* resource = JS_OwnStorage(GlobalObject, "resource");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->flags, uint32_t{VALUE_FLAG_ENUMERABLE});
    QzObjectBase* r = JS_ObjectOf(resource);
    ASSERT_NE(r, nullptr);
    const struct {
        const char* name;
        double index;
    } kNames[] = {{"obj_a", 0}, {"obj_b", 1}, {"helper", 0}, {"rm", 0}};
    for (const auto& n : kNames) {
        ScriptValue* v = JS_OwnStorage(r, n.name);
        ASSERT_NE(v, nullptr) << n.name;
        EXPECT_EQ(v->real, n.index) << n.name;
        EXPECT_EQ(v->flags, uint32_t{VALUE_FLAG_ENUMERABLE}) << n.name;
    }
}

TEST_F(ScriptCalls, ErrorObjects) {
    Start();
    ScriptObjectMode = true;
    ScriptObjectTest::BuildPrototypes();
    JS_Prototypes.error[JS_RANGE_ERROR] = ScriptObjectTest::NewObject();  // after the object prototype
    ScriptValue e;
    ScriptValue_SetUndefined(&e);
    JS_RangeError(&e, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(e.Is(ValueKind::Object));
    EXPECT_EQ(ScriptObjectTest::GetText(e.obj, "message"), "");
    EXPECT_EQ(ScriptObjectTest::GetText(e.obj, "name"), "RangeError");
    EXPECT_STREQ(JS_ClassOf(e.obj), "Error");
    EXPECT_EQ(JS_PrototypeOf(e.obj), JS_Prototypes.error[JS_RANGE_ERROR]);
    EXPECT_EQ(JS_OwnStorage(e.obj, "message")->flags, 0u);
    QzObjectBase* holder = JS_ObjectOf(e.obj->GetSlot(0));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ScriptObjectTest::Get(holder, "constructor").obj, e.obj);

    // $ERROR and its siblings report their text literally.
    ScriptValue text;
    ScriptValue_MakeString(&text, "50% done");
    F_JS_TestFailed(nullptr, nullptr, nullptr, 1, &text);
    ScriptValue_Release(&text);
    EXPECT_EQ(Errors().back(), "50% done");
}

}  // namespace
