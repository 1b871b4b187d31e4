// Properties of script objects: [[Get]] along prototypes and through accessors, [[Put]] and
// [[CanPut]], the default [[DefineOwnProperty]] and [[Delete]], hooks found on prototypes,
// descriptors, internal names and cycles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Interpreter/VM_Collect.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Variable/Variable.h"
#include "ScriptObjectTestSupport.h"

namespace {

constexpr uint32_t kAll = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;

class Properties : public ScriptObjectTest {
public:
    // An accessor property value over native getter and setter routines (null: none).
    static ScriptValue Accessor(JSNativeRoutine getter, JSNativeRoutine setter, uint32_t flags = 0) {
        QzObjectBase* pair = JS_NewAccessorPair();
        JSNativeRoutine routines[2] = {getter, setter};
        for (int slot = 0; slot < 2; ++slot) {
            if (!routines[slot]) continue;
            ScriptValue* cell = pair->GetSlot(slot);
            cell->obj = JS_NewNativeFunction(routines[slot], slot, false);
            cell->flags = 0;
            cell->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
        }
        return ObjectValue(pair, flags);
    }
    static std::vector<QzObjectBase*>& Seen() {
        static std::vector<QzObjectBase*> seen;
        return seen;
    }
    static std::vector<double>& Stored() {
        static std::vector<double> stored;
        return stored;
    }
    static void Getter(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
        Seen().push_back(JS_This(self));
        ScriptValue_Release(result);
        ScriptValue_MakeReal(result, 41);
    }
    static void Setter(ScriptValue*, CInstance* self, CInstance*, int argc, ScriptValue* args) {
        Seen().push_back(JS_This(self));
        Stored().push_back(argc > 0 ? args[0].real : -1);
    }
    void SetUp() override {
        ScriptObjectTest::SetUp();
        Seen().clear();
        Stored().clear();
    }
    static QzObjectBase* Child(QzObjectBase* prototype) {
        QzObjectBase* o = NewObject();
        JS_SetOwnObject(o, "[[Prototype]]", prototype);
        return o;
    }
    static int Define(QzObjectBase* o, const char* name, ScriptValue d, uint32_t flags, bool doThrow = false) {
        d.flags = flags;
        return JS_Object_DefineOwnProperty(o, name, &d, doThrow);
    }
    static bool Delete(QzObjectBase* o, const char* name, bool doThrow = false) {
        ScriptValue out = Kind(ValueKind::Unset);
        JS_Object_Delete(o, &out, name ? name : "", doThrow);
        return out.Is(ValueKind::Bool) && out.real != 0.0;
    }
};

TEST_F(Properties, NewObjectsCarryTheirInternalProperties) {
    JS_Prototypes.object = NewObject();
    QzObjectBase* o = NewObject();
    EXPECT_EQ(JS_PrototypeOf(o), JS_Prototypes.object);
    EXPECT_STREQ(JS_ClassOf(o), "Object");
    ScriptValue* extensible = JS_OwnStorage(o, "[[Extensible]]");
    ASSERT_NE(extensible, nullptr);
    EXPECT_EQ(extensible->real, 1.0);
    const char* const kHooks[] = {"[[GetOwnProperty]]", "[[Delete]]", "[[DefineOwnProperty]]"};
    for (const char* h : kHooks) {
        ScriptValue* hook = JS_OwnStorage(o, h);
        ASSERT_NE(hook, nullptr) << h;
        EXPECT_TRUE(hook->Is(ValueKind::Pointer));
        EXPECT_EQ(hook->flags, 0u);
    }
}

TEST_F(Properties, GetFollowsThePrototypeChain) {
    QzObjectBase* base = NewObject();
    QzObjectBase* middle = Child(base);
    QzObjectBase* leaf = Child(middle);
    JS_SetOwnReal(base, "deep", 1, kAll);
    JS_SetOwnReal(middle, "deep", 2, kAll);
    JS_SetOwnReal(base, "only", 3, kAll);
    JS_SetOwn(middle, "hole", &held.emplace_back(Kind(ValueKind::Undefined)), kAll);
    JS_SetOwnReal(base, "hole", 4, kAll);
    EXPECT_EQ(Get(leaf, "deep").real, 2.0);
    EXPECT_EQ(Get(leaf, "only").real, 3.0);
    EXPECT_TRUE(Get(leaf, "hole").Is(ValueKind::Undefined)) << "a property holding undefined ends the walk";
    EXPECT_TRUE(Get(leaf, "none").Is(ValueKind::Unset));
}

TEST_F(Properties, AccessorsCallTheirGetterWithTheOwnerAsThis) {
    QzObjectBase* prototype = NewObject();
    QzObjectBase* child = Child(prototype);
    ScriptValue accessor = Accessor(Getter, nullptr, kAll);
    JS_SetOwn(prototype, "answer", &accessor, kAll);
    EXPECT_EQ(Get(child, "answer").real, 41.0);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0], prototype) << "an inherited accessor's getter gets the prototype";
    JS_SetOwn(child, "own", &accessor, kAll);
    EXPECT_EQ(Get(child, "own").real, 41.0);
    EXPECT_EQ(Seen().back(), child);

    ScriptValue setterOnly = Accessor(nullptr, Setter, kAll);
    JS_SetOwn(child, "sink", &setterOnly, kAll);
    EXPECT_TRUE(Get(child, "sink").Is(ValueKind::Undefined)) << "no getter reads undefined";
    // The pair reads as undefined, so [[Put]] takes the property for absent and stores data.
    ScriptValue seven = Real(7);
    JS_Object_Put(child, &seven, "sink", false);
    EXPECT_TRUE(Stored().empty());
    ScriptValue* sink = JS_OwnStorage(child, "sink");
    ASSERT_TRUE(sink->Is(ValueKind::Real));
    EXPECT_EQ(sink->real, 7.0);
    EXPECT_EQ(sink->flags, kAll);
}

TEST_F(Properties, PutThroughAHookThatHandsOutThePair) {
    // A custom [[GetOwnProperty]] that answers the stored pair itself, as an instance's would.
    QzObjectBase* o = NewObject();
    JS_SetOwnPointer(o, "[[GetOwnProperty]]", reinterpret_cast<void*>(+[](QzObjectBase* object, ScriptValue* out, const char* name) {
        ScriptValue_Release(out);
        ScriptValue_MakeKind(out, ValueKind::Unset);
        if (ScriptValue* own = JS_OwnStorage(object, name)) ScriptValue_CopyInto(out, own), out->flags = own->flags;
    }));
    ScriptValue both = Accessor(Getter, Setter, kAll);
    JS_SetOwn(o, "x", &both, kAll);
    EXPECT_TRUE(JS_Object_CanPut(o, "x"));
    ScriptValue nine = Real(9);
    JS_Object_Put(o, &nine, "x", false);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0], 9.0);
    EXPECT_EQ(Seen().back(), o);
    EXPECT_EQ(Get(o, "x").real, 41.0) << "[[Get]] calls the getter of a pair a hook handed out";
    ScriptValue getterOnly = Accessor(Getter, nullptr, kAll);
    JS_SetOwn(o, "ro", &getterOnly, kAll);
    EXPECT_FALSE(JS_Object_CanPut(o, "ro"));
}

TEST_F(Properties, PutReplacesUndefinedAsAbsentAndRespectsWritable) {
    QzObjectBase* o = NewObject();
    JS_SetOwn(o, "empty", &held.emplace_back(Kind(ValueKind::Undefined)), 0);  // not writable
    JS_SetOwnReal(o, "fixed", 1, 0);
    ScriptValue two = Real(2);
    JS_Object_Put(o, &two, "empty", false);
    EXPECT_EQ(JS_OwnStorage(o, "empty")->real, 2.0);
    EXPECT_EQ(JS_OwnStorage(o, "empty")->flags, kAll);
    JS_Object_Put(o, &two, "fixed", false);
    EXPECT_EQ(JS_OwnStorage(o, "fixed")->real, 1.0);
    // An existing writable property keeps its attributes.
    JS_SetOwnReal(o, "w", 1, VALUE_FLAG_WRITABLE);
    JS_Object_Put(o, &two, "w", false);
    EXPECT_EQ(JS_OwnStorage(o, "w")->real, 2.0);
    EXPECT_EQ(JS_OwnStorage(o, "w")->flags, uint32_t{VALUE_FLAG_WRITABLE});
    // An inherited read-only property blocks a new own one.
    QzObjectBase* child = Child(o);
    JS_Object_Put(child, &two, "fixed", false);
    EXPECT_EQ(JS_OwnStorage(child, "fixed"), nullptr);
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(Properties, NonExtensibleObjectsChangeOnlyTheirSlots) {
    Code_Variable_SetCounts(0, 3);
    Code_Variable_Register("hp", VARIABLE_SCOPE_INSTANCE, 2);
    QzObjectBase* o = NewObject();
    JS_SetOwnReal(o, "hp", 1, kAll);
    JS_SetOwnReal(o, "title", 1, kAll);
    EXPECT_EQ(JS_OwnStorage(o, "hp"), o->GetSlot(2)) << "a name with a slot lives in the slot";
    JS_SetOwnReal(o, "[[Extensible]]", 0);
    ScriptValue two = Real(2);
    EXPECT_EQ(Define(o, "title", two, kAll), 1) << "accepted";
    EXPECT_EQ(JS_OwnStorage(o, "title")->real, 1.0) << "but a list node does not change";
    EXPECT_EQ(Define(o, "hp", two, kAll), 1);
    EXPECT_EQ(o->GetSlot(2)->real, 2.0);
    EXPECT_EQ(Define(o, "fresh", two, kAll), 0) << "no new property";
    EXPECT_EQ(Define(o, "fresh", two, kAll, true), 2);
    EXPECT_FALSE(JS_Object_CanPut(o, "fresh"));
}

TEST_F(Properties, DefineRefusesChangesToFixedProperties) {
    QzObjectBase* o = NewObject();
    const struct {
        const char* name;
        ScriptValue current;
        ScriptValue next;
        uint32_t flags;
        int answer;
    } kCases[] = {
        {"bool", Bool(true), Bool(true), 0, 0},  // booleans are never the same value
        {"nan", Real(NAN), Real(NAN), 0, 0},
        {"zero", Real(0.0), Real(-0.0), 0, 1},  // +0 and -0 are
        {"same", Real(3), Real(3), 0, 1},
        {"other", Real(3), Real(4), 0, 0},
        {"enum", Real(3), Real(3), VALUE_FLAG_ENUMERABLE, 0},      // gains enumerable
        {"conf", Real(3), Real(3), VALUE_FLAG_CONFIGURABLE, 0},    // gains configurable
        {"write", Real(3), Real(3), VALUE_FLAG_WRITABLE, 0},       // gains writable
        {"null", Kind(ValueKind::Null), Kind(ValueKind::Null), 0, 1},
    };
    for (const auto& c : kCases) {
        JS_SetOwn(o, c.name, &c.current, 0);
        EXPECT_EQ(Define(o, c.name, c.next, c.flags), c.answer) << c.name;
    }
    // A non-configurable but writable property takes new values and may drop enumerable.
    JS_SetOwnReal(o, "open", 1, VALUE_FLAG_WRITABLE | VALUE_FLAG_ENUMERABLE);
    EXPECT_EQ(Define(o, "open", Real(5), VALUE_FLAG_WRITABLE), 1);
    EXPECT_EQ(JS_OwnStorage(o, "open")->real, 5.0);
    // A generic descriptor changes nothing.
    EXPECT_EQ(Define(o, "open", Kind(ValueKind::Unset), 0), 1);
    EXPECT_TRUE(errors.messages().empty());
    // Data over accessor: the runtime's own fatal report, then stored when configurable.
    JS_SetOwnReal(o, "flex", 1, kAll);
    EXPECT_EQ(Define(o, "flex", Accessor(Getter, nullptr), kAll), 1);
    EXPECT_EQ(errors.last(), "one of these is an accessor i guess??");
}

TEST_F(Properties, DeleteElementsAndConfigurableProperties) {
    Code_Variable_SetCounts(0, 2);
    QzObjectBase* array = NewObject();
    JS_SetOwnString(array, "[[Class]]", "Array");
    ScriptValue storage;
    storage.obj = QzObjectBase_Alloc(2, static_cast<uint32_t>(ValueKind::Undefined), true);
    storage.flags = 0;
    storage.kindWord = static_cast<uint32_t>(ValueKind::Object);
    ScriptValue_MakeReal(storage.obj->GetSlot(0), 10);
    ScriptValue_MakeString(storage.obj->GetSlot(1), "b");
    *array->GetSlot(1) = storage;
    EXPECT_FALSE(Delete(array, "3"));
    EXPECT_TRUE(Delete(array, "1"));
    EXPECT_TRUE(storage.obj->GetSlot(1)->Is(ValueKind::Undefined));
    EXPECT_EQ(storage.obj->slotCount, 2) << "the length stays";
    EXPECT_EQ(storage.obj->GetSlot(0)->real, 10.0);

    QzObjectBase* o = NewObject();
    JS_SetOwnReal(o, "gone", 1, VALUE_FLAG_CONFIGURABLE);
    JS_SetOwnReal(o, "kept", 1, VALUE_FLAG_WRITABLE);
    EXPECT_TRUE(Delete(o, "gone"));
    EXPECT_EQ(JS_OwnStorage(o, "gone"), nullptr);
    EXPECT_TRUE(Delete(o, "never"));
    EXPECT_FALSE(Delete(o, "kept"));
    EXPECT_FALSE(Delete(o, "[[Prototype]]"));
    EXPECT_TRUE(errors.messages().empty()) << "no throw asked: nothing raised";
    EXPECT_FALSE(JS_Exception.inFlight);
    EXPECT_FALSE(Delete(o, "kept", true));
    EXPECT_TRUE(JS_Exception.inFlight) << "a TypeError was thrown";
    ASSERT_TRUE(JS_Exception.pending.Is(ValueKind::Object));
    EXPECT_EQ(GetText(JS_Exception.pending.obj, "message"), "Trying to delete a non-configurable variable in a strict mode script.");
    EXPECT_EQ(GetText(JS_Exception.pending.obj, "name"), "TypeError");
}

TEST_F(Properties, HooksOnAPrototypeServeTheObject) {
    QzObjectBase* prototype = NewObject();
    JS_SetOwnPointer(prototype, "[[GetOwnProperty]]", reinterpret_cast<void*>(+[](QzObjectBase* object, ScriptValue* out, const char* name) {
        Seen().push_back(object);
        ScriptValue_Release(out);
        if (std::string(name) == "magic")
            ScriptValue_MakeReal(out, 5);
        else
            ScriptValue_MakeKind(out, ValueKind::Unset);
    }));
    // A bare object without hooks of its own, as a script function's `prototype` object.
    ScriptValue bare;
    ScriptValue_MakeObject(&bare);
    JS_SetOwnObject(bare.obj, "[[Prototype]]", prototype);
    EXPECT_EQ(Get(bare.obj, "magic").real, 5.0);
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen()[0], bare.obj) << "the hook is called with the object asked about";
    // A null hook answers nothing for its object: [[GetProperty]] goes on to the prototype, whose
    // hook is then asked about the prototype itself.
    JS_SetOwnPointer(bare.obj, "[[GetOwnProperty]]", nullptr);
    EXPECT_EQ(Get(bare.obj, "magic").real, 5.0);
    EXPECT_EQ(Seen().back(), prototype);
}

TEST_F(Properties, ScriptsCannotStoreInternalNamesNorMakeCycles) {
    QzObjectBase* a = NewObject();
    QzObjectBase* b = Child(a);
    ScriptValue toB = ObjectValue(b);
    JS_Object_Put(a, &toB, "[[Prototype]]", false);
    EXPECT_EQ(Define(a, "[[Prototype]]", toB, kAll), 0);
    EXPECT_EQ(JS_PrototypeOf(a), nullptr) << "no cycle a -> b -> a";
    EXPECT_FALSE(JS_Exception.inFlight);
    JS_Object_Put(a, &toB, "[[Class]]", true);
    EXPECT_TRUE(JS_Exception.inFlight) << "a throwing store raises";
    EXPECT_STREQ(JS_ClassOf(a), "Object");

    // A cycle made inside the runtime ends the walk with a TypeError instead of hanging.
    ScriptValue_Release(&JS_Exception.pending);
    JS_Exception.inFlight = false;
    JS_SetOwnObject(a, "[[Prototype]]", b);
    EXPECT_TRUE(Get(b, "missing").Is(ValueKind::Unset));
    EXPECT_TRUE(JS_Exception.inFlight);
    EXPECT_EQ(GetText(JS_Exception.pending.obj, "message"), "NoMessage");
    JS_SetOwnObject(a, "[[Prototype]]", nullptr);
}

TEST_F(Properties, SameValue) {
    const struct {
        ScriptValue a, b;
        bool same;
    } kCases[] = {
        {Real(1), Real(1), true},
        {Real(0.0), Real(-0.0), true},
        {Real(NAN), Real(NAN), false},
        {Bool(true), Bool(true), false},
        {Kind(ValueKind::Undefined), Kind(ValueKind::Undefined), true},
        {Kind(ValueKind::Null), Kind(ValueKind::Null), true},
        {Kind(ValueKind::Null), Kind(ValueKind::Undefined), false},
        {Real(1), Kind(ValueKind::Int32), false},
        {Kind(ValueKind::Unset), Kind(ValueKind::Unset), false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(JS_SameValue(&c.a, &c.b), c.same) << static_cast<int>(c.a.Kind()) << " " << static_cast<int>(c.b.Kind());
    const ScriptValue x = Str("ab"), y = Str("ab"), z = Str("abc");
    EXPECT_TRUE(JS_SameValue(&x, &y));
    EXPECT_FALSE(JS_SameValue(&x, &z));
    QzObjectBase* o = NewObject();
    const ScriptValue p = ObjectValue(o), q = ObjectValue(o), r = ObjectValue(NewObject());
    EXPECT_TRUE(JS_SameValue(&p, &q));
    EXPECT_FALSE(JS_SameValue(&p, &r));
}

TEST_F(Properties, DescriptorsToAndFromObjects) {
    QzObjectBase* fields = NewObject();
    JS_SetOwnReal(fields, "value", 3, kAll);
    JS_SetOwn(fields, "writable", &held.emplace_back(Bool(true)), kAll);
    JS_SetOwnString(fields, "enumerable", "yes", kAll);  // converted with ToBoolean
    ScriptValue d = Kind(ValueKind::Unset);
    ASSERT_EQ(JS_ToPropertyDescriptor(&d, &held.emplace_back(ObjectValue(fields))), 0);
    EXPECT_TRUE(JS_IsDataDescriptor(&d));
    EXPECT_EQ(d.real, 3.0);
    EXPECT_EQ(d.flags, uint32_t{VALUE_FLAG_WRITABLE | VALUE_FLAG_ENUMERABLE});

    ScriptValue back = Kind(ValueKind::Unset);
    JS_FromPropertyDescriptor(&back, &d);
    ASSERT_TRUE(back.Is(ValueKind::Object));
    EXPECT_EQ(Get(back.obj, "value").real, 3.0);
    const struct {
        const char* name;
        bool value;
    } kBools[] = {{"writable", true}, {"enumerable", true}, {"configurable", false}};
    for (const auto& b : kBools) {
        ScriptValue v = Get(back.obj, b.name);
        EXPECT_TRUE(v.Is(ValueKind::Bool)) << b.name;
        EXPECT_EQ(v.real != 0.0, b.value) << b.name;
    }

    // An accessor descriptor: get given, set undefined.
    QzObjectBase* accessorFields = NewObject();
    JS_SetOwnObject(accessorFields, "get", JS_NewNativeFunction(Getter, 0, false), kAll);
    JS_SetOwn(accessorFields, "set", &held.emplace_back(Kind(ValueKind::Undefined)), kAll);
    ASSERT_EQ(JS_ToPropertyDescriptor(&d, &held.emplace_back(ObjectValue(accessorFields))), 0);
    ASSERT_TRUE(JS_IsAccessorDescriptor(&d));
    EXPECT_TRUE(d.obj->GetSlot(0)->Is(ValueKind::Accessor));
    EXPECT_TRUE(d.obj->GetSlot(1)->Is(ValueKind::Unset));
    JS_FromPropertyDescriptor(&back, &d);
    EXPECT_TRUE(Get(back.obj, "get").Is(ValueKind::Object));
    EXPECT_TRUE(Get(back.obj, "set").Is(ValueKind::Undefined));

    // Contradictions and non-objects give 1.
    JS_SetOwnReal(accessorFields, "value", 1, kAll);
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &held.emplace_back(ObjectValue(accessorFields))), 1);
    QzObjectBase* badGet = NewObject();
    JS_SetOwnReal(badGet, "get", 1, kAll);
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &held.emplace_back(ObjectValue(badGet))), 1);
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &held.emplace_back(Real(1))), 1);
    ScriptValue_Release(&d);
}

TEST_F(Properties, BuiltinVariablesAsAccessors) {
    BuildPrototypes();
    const char* const kGlobal[] = {"room", "argument15", "view_yview", "plovik_version", "undefined"};
    for (const char* name : kGlobal)
        EXPECT_TRUE(IsGlobalBuiltinVariable(name)) << name;
    const char* const kInstance[] = {"x", "image_index", "argument16", "Room", ""};
    for (const char* name : kInstance)
        EXPECT_FALSE(IsGlobalBuiltinVariable(name)) << name;

    auto getter = [](CInstance*, int32_t, ScriptValue* out) {
        ScriptValue_Release(out);
        ScriptValue_MakeReal(out, 12);
        return true;
    };
    auto setter = [](CInstance*, int32_t, ScriptValue* value) {
        Stored().push_back(value->real);
        return true;
    };
    Variable_BuiltIn_Add("x", getter, setter);
    Variable_BuiltIn_Add("fps", getter, nullptr);
    QzObjectBase* instanceLike = NewObject();
    JS_AddBuiltinVariableAccessors(instanceLike, false);
    EXPECT_EQ(JS_OwnStorage(instanceLike, "fps"), nullptr) << "a global name stays off instances";
    ScriptValue* x = JS_OwnStorage(instanceLike, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(JS_IsAccessorPair(x));
    EXPECT_EQ(x->flags, uint32_t{VALUE_FLAG_ENUMERABLE});
    EXPECT_EQ(Get(instanceLike, "x").real, 12.0);
    ScriptValue five = Real(5);
    JS_CallSetter(instanceLike, &five, x);
    EXPECT_EQ(Stored(), std::vector<double>{5.0});

    QzObjectBase* global = NewObject();
    JS_AddBuiltinVariableAccessors(global, true);
    ScriptValue* fps = JS_OwnStorage(global, "fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->obj->GetSlot(1)->Is(ValueKind::Unset)) << "read-only: no setter";
    ScriptValue length = Get(fps->obj->GetSlot(0)->obj, "length");
    EXPECT_EQ(length.real, 0.0);

    // Instances made in script-object mode get theirs at creation.
    CInstance* instance = new CInstance(0, 0, 100001, -1, false);
    ScriptValue* ix = JS_OwnStorage(instance, "x");
    ASSERT_TRUE(JS_IsAccessorPair(ix));
    EXPECT_EQ(JS_OwnStorage(instance, "fps"), nullptr);
    ScriptValue got = Kind(ValueKind::Unset);
    JS_CallGetter(instance, &got, ix);
    EXPECT_EQ(got.real, 12.0);
    delete instance;
}

TEST_F(Properties, TheCollectorKeepsWhatTheRuntimeHolds) {
    Variable_Global_Create(0);
    QzObjectBase* prototype = NewObject();
    QzObjectBase* thrown = NewObject();
    QzObjectBase* loose = NewObject();
    JS_Prototypes.error[JS_URI_ERROR] = prototype;
    JS_Exception.pending = ObjectValue(thrown);
    EXPECT_FALSE(GarbageCollect(prototype));
    EXPECT_FALSE(GarbageCollect(thrown));
    EXPECT_TRUE(GarbageCollect(loose));
}

}  // namespace
