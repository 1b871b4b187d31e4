// Function objects without bytecode: native calls, construction and the instance test, Arguments
// objects, `new`, and the function prototype's apply, call and toString.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Variable/Variable.h"
#include "ScriptObjectTestSupport.h"

namespace {

constexpr uint32_t kAll = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;

struct Call {
    QzObjectBase* self;
    std::vector<double> args;
};
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}
void Record(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    Call c{JS_This(self), {}};
    for (int i = 0; i < argc; ++i)
        c.args.push_back(args[i].Is(ValueKind::Real) ? args[i].real : -1);
    Calls().push_back(c);
    ScriptValue_Release(result);
    ScriptValue_MakeReal(result, argc);
}

class Calling : public ScriptObjectTest {
public:
    void SetUp() override {
        ScriptObjectTest::SetUp();
        Calls().clear();
        Code_Variable_SetCounts(0, 2);
        Variable_Global_Create(0);
        BuildPrototypes();
    }
    static std::string Thrown() {
        if (!JS_Exception.pending.Is(ValueKind::Object)) return "<nothing thrown>";
        return GetText(JS_Exception.pending.obj, "name") + ": " + GetText(JS_Exception.pending.obj, "message");
    }
};

TEST_F(Calling, NativeFunctionsAndCallability) {
    QzObjectBase* f = JS_NewNativeFunction(Record, 2, true);
    EXPECT_EQ(JS_PrototypeOf(f), JS_Prototypes.function);
    EXPECT_STREQ(JS_ClassOf(f), "Function");
    EXPECT_EQ(Get(f, "length").real, 2.0);
    EXPECT_NE(JS_OwnStorage(f, "[[Construct]]"), nullptr);
    EXPECT_EQ(JS_OwnStorage(JS_NewNativeFunction(Record, 0, false), "[[Construct]]"), nullptr);
    const ScriptValue fv = ObjectValue(f);
    EXPECT_TRUE(JS_IsCallable(&fv));
    const ScriptValue plain = ObjectValue(NewObject());
    EXPECT_FALSE(JS_IsCallable(&plain));
    // A built-in variable's function is no callable object.
    const ScriptValue builtin = ObjectValue(JS_NewBuiltinFunction(reinterpret_cast<void*>(&Record), 0));
    EXPECT_FALSE(JS_IsCallable(&builtin));
    // Only own call routes count.
    EXPECT_FALSE(JS_ObjectIsCallable(ScriptObjectTest::NewObject()));
    const ScriptValue kNot[] = {Real(1), Kind(ValueKind::Undefined), Kind(ValueKind::Null), Bool(true)};
    for (const ScriptValue& v : kNot)
        EXPECT_FALSE(JS_IsCallable(&v));
    EXPECT_TRUE(errors.messages().empty());

    QzObjectBase* self = NewObject();
    ScriptValue args[2] = {Real(4), Real(5)};
    ScriptValue out = Kind(ValueKind::Undefined);
    EXPECT_EQ(JS_CallFunction(self, &out, f, 2, args), JS_DONE);
    EXPECT_EQ(out.real, 2.0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, self);
    EXPECT_EQ(Calls()[0].args, (std::vector<double>{4, 5}));
    EXPECT_EQ(JS_CallFunctionValue(self, &out, &args[0], 0, nullptr), JS_FAILED) << "no object: nothing called";
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(Calling, ConstructionAndTheInstanceTest) {
    // A function whose slot 0 holds a number constructs objects with a null prototype.
    QzObjectBase* f = NewObject();
    JS_SetOwnPointer(f, "[[Call_Script]]", nullptr);
    ScriptValue_MakeReal(f->GetSlot(0), 3);
    ScriptValue made = Kind(ValueKind::Undefined);
    JS_ScriptFunctionConstruct(&made, JS_AsSelf(f), nullptr, 0, nullptr);
    ASSERT_TRUE(made.Is(ValueKind::Object));
    ScriptValue* prototype = JS_OwnStorage(made.obj, "[[Prototype]]");
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(prototype->Is(ValueKind::Null)) << "not the standard object prototype";
    EXPECT_EQ(JS_DefaultHasInstance(f, &made), 2);

    // With an object in slot 0: instances reach it through their prototypes.
    QzObjectBase* p = NewObject();
    *f->GetSlot(0) = ObjectValue(p, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
    JS_ScriptFunctionConstruct(&made, JS_AsSelf(f), nullptr, 0, nullptr);
    EXPECT_EQ(JS_PrototypeOf(made.obj), p);
    EXPECT_EQ(JS_DefaultHasInstance(f, &made), 1);
    QzObjectBase* grandchild = NewObject();
    JS_SetOwnObject(grandchild, "[[Prototype]]", made.obj);
    const ScriptValue g = ObjectValue(grandchild);
    EXPECT_EQ(JS_DefaultHasInstance(f, &g), 1);
    const ScriptValue stranger = ObjectValue(NewObject());
    EXPECT_EQ(JS_DefaultHasInstance(f, &stranger), 0);
    const ScriptValue number = Real(1);
    EXPECT_EQ(JS_DefaultHasInstance(f, &number), 0);
}

TEST_F(Calling, ArgumentsObjects) {
    QzObjectBase* f = JS_NewNativeFunction(Record, 3, false);
    ScriptValue args[1] = {Real(7)};
    ScriptValue a = Kind(ValueKind::Undefined);
    JS_CreateArgumentsObject(&a, f, 1, args, false);
    ASSERT_TRUE(a.Is(ValueKind::Object));
    EXPECT_STREQ(JS_ClassOf(a.obj), "Arguments");
    EXPECT_EQ(Get(a.obj, "length").real, 1.0);
    QzObjectBase* elements = JS_ObjectOf(a.obj->GetSlot(1));
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->slotCount, 3) << "as many elements as the function's length";
    EXPECT_EQ(Get(a.obj, "0").real, 7.0);
    EXPECT_EQ(Get(a.obj, "").real, 7.0) << "the empty name is element 0";
    EXPECT_TRUE(Get(a.obj, "1").Is(ValueKind::Undefined));
    EXPECT_TRUE(Get(a.obj, "2").Is(ValueKind::Undefined));
    EXPECT_EQ(Get(a.obj, "callee").obj, f);
    EXPECT_EQ(JS_OwnStorage(a.obj, "callee")->flags, uint32_t{VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE});

    // Stores go to the elements; the count never changes.
    ScriptValue nine = Real(9);
    JS_Object_Put(a.obj, &nine, "0", false);
    EXPECT_EQ(Get(a.obj, "0").real, 9.0);
    EXPECT_EQ(args[0].real, 7.0) << "elements are copies";
    // The element store never grows: an index at or beyond the count is not read back ...
    JS_Arguments_PutElement(a.obj, &nine, "4");
    EXPECT_TRUE(Get(a.obj, "4").Is(ValueKind::Unset));
    EXPECT_EQ(elements->slotCount, 3);
    // ... while [[Put]] of an absent index defines an ordinary property, which is.
    JS_Object_Put(a.obj, &nine, "5", false);
    EXPECT_EQ(Get(a.obj, "5").real, 9.0);
    JS_Object_Put(a.obj, &nine, "extra", false);
    EXPECT_EQ(Get(a.obj, "extra").real, 9.0);

    ScriptValue strict = Kind(ValueKind::Undefined);
    JS_CreateArgumentsObject(&strict, f, 1, args, true);
    EXPECT_TRUE(Get(strict.obj, "callee").Is(ValueKind::Unset));
}

TEST_F(Calling, ApplyAndCall) {
    QzObjectBase* f = JS_NewNativeFunction(Record, 0, false);
    QzObjectBase* list = NewObject();
    JS_SetOwnReal(list, "length", 2.5, kAll);
    JS_SetOwnReal(list, "0", 10, kAll);
    JS_SetOwnReal(list, "1", 11, kAll);
    JS_SetOwnReal(list, "2", 12, kAll);
    QzObjectBase* thisObject = NewObject();
    ScriptValue args[3] = {ObjectValue(thisObject), ObjectValue(list), Real(1)};
    ScriptValue out = Kind(ValueKind::Undefined);
    JS_Function_Apply(&out, JS_AsSelf(f), nullptr, 2, args);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, thisObject);
    EXPECT_EQ(Calls()[0].args, (std::vector<double>{10, 11})) << "length 2.5 passes 2";

    // call with nothing: the global scope object and no arguments.
    JS_Function_Call(&out, JS_AsSelf(f), nullptr, 0, nullptr);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1].self, JS_GlobalScopeObject());
    EXPECT_NE(Calls()[1].self, nullptr);
    EXPECT_TRUE(Calls()[1].args.empty());
    // call passes what follows this; an undefined this also means the global scope.
    ScriptValue callArgs[3] = {Kind(ValueKind::Undefined), Real(1), Real(2)};
    JS_Function_Call(&out, JS_AsSelf(f), nullptr, 3, callArgs);
    EXPECT_EQ(Calls()[2].self, JS_GlobalScopeObject());
    EXPECT_EQ(Calls()[2].args, (std::vector<double>{1, 2}));
    // apply with a null list calls with no arguments.
    ScriptValue nullList[2] = {ObjectValue(thisObject), Kind(ValueKind::Null)};
    JS_Function_Apply(&out, JS_AsSelf(f), nullptr, 2, nullList);
    EXPECT_TRUE(Calls()[3].args.empty());
    EXPECT_TRUE(errors.messages().empty());
    EXPECT_FALSE(JS_Exception.inFlight);

    // A number as the list, and a non-callable this, raise TypeErrors.
    ScriptValue badList[2] = {ObjectValue(thisObject), Real(3)};
    JS_Function_Apply(&out, JS_AsSelf(f), nullptr, 2, badList);
    EXPECT_EQ(Thrown(), "TypeError: Second argument to Function.prototype.apply is not an object");
    JS_Function_Call(&out, JS_AsSelf(NewObject()), nullptr, 0, nullptr);
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.call on a non-callable object");
    EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(Calling, NewAndToString) {
    QzObjectBase* f = JS_NewNativeFunction(Record, 0, true);
    ScriptValue args[2] = {ObjectValue(f), Real(1)};
    ScriptValue out = Kind(ValueKind::Undefined);
    F_JS_New(&out, nullptr, nullptr, 2, args);
    ASSERT_TRUE(out.Is(ValueKind::Object)) << "the native [[Construct]] made a plain object";
    EXPECT_STREQ(JS_ClassOf(out.obj), "Object");
    EXPECT_TRUE(Calls().empty()) << "construct does not call";

    const struct {
        ScriptValue constructor;
        const char* thrown;
    } kFailures[] = {
        {Kind(ValueKind::Unset), "ReferenceError: Trying to find a constructor which does not exist"},
        {Real(3), "TypeError: Trying to construct something which isn't an object"},
        {ObjectValue(JS_NewNativeFunction(Record, 0, false)), "TypeError: Trying to construct something that isn't a function"},
    };
    for (const auto& c : kFailures) {
        ScriptValue a = c.constructor;
        F_JS_New(&out, nullptr, nullptr, 1, &a);
        EXPECT_EQ(Thrown(), c.thrown);
    }
    // [[Construct]] must be the constructor's own.
    QzObjectBase* heir = NewObject();
    JS_SetOwnObject(heir, "[[Prototype]]", f);
    ScriptValue h = ObjectValue(heir);
    F_JS_New(&out, nullptr, nullptr, 1, &h);
    EXPECT_EQ(Thrown(), "TypeError: Trying to construct something that isn't a function");

    JS_Function_ToString(&out, JS_AsSelf(f), nullptr, 0, nullptr);
    EXPECT_EQ(Text(out), "function () {}");
    ScriptValue_Release(&out);
    JS_Function_ToString(&out, JS_AsSelf(NewObject()), nullptr, 0, nullptr);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

}  // namespace
