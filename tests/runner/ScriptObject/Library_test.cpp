// The standard objects: Object, String, Array, Number, Math, Boolean, the errors, JSON and the
// global functions, called as scripts call them (methods looked up by name, `this` the subject).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LibraryTestSupport.h"

namespace {

using Library = LibraryTest;

// The elements of an Array as text ("<hole>" for an absent one).
std::vector<std::string> Elements(QzObjectBase* a) {
    std::vector<std::string> out;
    QzObjectBase* storage = JS_ArrayStorage(a);
    for (int i = 0; storage && i < storage->slotCount; ++i) {
        const ScriptValue* cell = storage->GetSlot(i);
        out.push_back(cell->Is(ValueKind::Unset) ? "<hole>" : LibraryTest::AsText(*cell));
    }
    return out;
}

// ---- Object ----
TEST_F(Library, ObjectStaticsAndPrototype) {
    QzObjectBase* object = Global("Object");
    EXPECT_EQ(CallText(object, "getPrototypeOf", {ObjectValue(JS_Prototypes.object)}), "null");
    EXPECT_EQ(CallText(object, "getPrototypeOf", {Real(1)}), "threw TypeError: NoMessage");

    QzObjectBase* o = NewObject();
    JS_SetOwnReal(o, "shown", 1, VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE);
    JS_SetOwnReal(o, "hidden", 2, VALUE_FLAG_CONFIGURABLE);
    ScriptValue keys = Call(object, "keys", {ObjectValue(o)});
    EXPECT_EQ(Elements(keys.obj), (std::vector<std::string>{"shown"}));
    ScriptValue names = Call(object, "getOwnPropertyNames", {ObjectValue(o)});
    EXPECT_EQ(names.obj ? Elements(names.obj).size() : 0u, 2u);  // no internal names

    EXPECT_EQ(Call(o, "propertyIsEnumerable", {Str("shown")}).Kind(), ValueKind::Real);
    EXPECT_EQ(Call(o, "propertyIsEnumerable", {Str("shown")}).real, 1.0);
    EXPECT_EQ(Call(o, "hasOwnProperty", {Str("hidden")}).Kind(), ValueKind::Bool);
    EXPECT_EQ(Call(o, "isPrototypeOf", {Real(1)}).Kind(), ValueKind::Real);
    EXPECT_EQ(CallText(JS_Prototypes.object, "isPrototypeOf", {ObjectValue(o)}), "true");
    EXPECT_EQ(CallText(o, "toString"), "[object Object]");

    // isSealed/isFrozen look at enumerable properties only.
    QzObjectBase* quiet = NewObject();
    JS_SetOwnReal(quiet, "p", 1, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
    Call(object, "preventExtensions", {ObjectValue(quiet)});
    EXPECT_EQ(CallText(object, "isSealed", {ObjectValue(quiet)}), "true");
    EXPECT_EQ(CallText(object, "isFrozen", {ObjectValue(quiet)}), "true");
    QzObjectBase* holder = NewObject();
    const ScriptValue undefined = Kind(ValueKind::Undefined);
    JS_SetOwn(holder, "u", &undefined, VALUE_FLAG_ENUMERABLE | VALUE_FLAG_WRITABLE);
    JS_SetOwnReal(holder, "[[Extensible]]", 0.0);
    EXPECT_EQ(CallText(object, "isFrozen", {ObjectValue(holder)}), "true");
    EXPECT_EQ(CallText(object, "isFrozen", {ObjectValue(o)}), "false");
    Call(object, "freeze", {ObjectValue(o)});
    EXPECT_EQ(CallText(object, "isFrozen", {ObjectValue(o)}), "true");
    EXPECT_EQ(CallText(object, "isExtensible", {ObjectValue(o)}), "false");

    // create(null), create with a descriptor map, new Object(o).
    ScriptValue bare = Call(object, "create", {Kind(ValueKind::Null)});
    const ScriptValue* bareProto = JS_OwnStorage(bare.obj, "[[Prototype]]");
    ASSERT_NE(bareProto, nullptr);
    EXPECT_TRUE(bareProto->Is(ValueKind::Object) && bareProto->obj == nullptr);
    QzObjectBase* map = NewObject();
    QzObjectBase* descriptor = NewObject();
    JS_SetOwnReal(descriptor, "value", 42, VALUE_FLAG_ENUMERABLE);
    JS_SetOwnObject(map, "answer", descriptor, VALUE_FLAG_ENUMERABLE);
    QzObjectBase* p = NewObject();
    ScriptValue made = Call(object, "create", {ObjectValue(p), ObjectValue(map)});
    EXPECT_EQ(JS_PrototypeOf(made.obj), p);
    EXPECT_EQ(Get(made.obj, "answer").real, 42.0);
    EXPECT_EQ(JS_OwnStorage(p, "answer"), nullptr);
    ScriptValue same = Construct("Object", {ObjectValue(o)});
    EXPECT_EQ(same.obj, o);
    ScriptValue wrapped = Construct("Object", {Real(3)});
    EXPECT_STREQ(JS_ClassOf(wrapped.obj), "Number");
    EXPECT_EQ(CallText(object, "defineProperty", {ObjectValue(o), Str("[[Class]]"), ObjectValue(descriptor)}),
              "threw TypeError: NoMessage");
    EXPECT_STREQ(JS_ClassOf(o), "Object");
}

// ---- String ----
TEST_F(Library, StringObjectsAndMethods) {
    QzObjectBase* ab = StringObject("ab");
    EXPECT_EQ(Length(ab), 2.0);
    ScriptValue d = Call(Global("Object"), "getOwnPropertyDescriptor", {ObjectValue(ab), Str("1")});
    EXPECT_EQ(GetText(d.obj, "value"), "b");
    EXPECT_EQ(AsText(Get(d.obj, "enumerable")), "true");
    EXPECT_EQ(AsText(Get(d.obj, "writable")), "false");
    EXPECT_EQ(Get(ab, "01").Kind(), ValueKind::Unset);

    QzObjectBase* abc = StringObject("abc");
    struct Case {
        QzObjectBase* subject;
        const char* method;
        std::vector<ScriptValue> args;
        const char* expected;
    } cases[] = {
        {abc, "charAt", {Real(5)}, ""},
        {abc, "charAt", {Real(-1)}, ""},
        {abc, "charCodeAt", {Real(5)}, "0"},
        {StringObject("a"), "concat", {Real(1), Bool(true)}, "a1true"},
        {StringObject("abcabc"), "indexOf", {Str("c"), Real(3)}, "5"},
        {StringObject("abcabc"), "lastIndexOf", {Str("a")}, "3"},
        {abc, "indexOf", {Str("")}, "0"},
        {abc, "indexOf", {Str(""), Real(10)}, "3"},
        {abc, "lastIndexOf", {Str("a"), Real(-1)}, "-1"},
        {StringObject("xAx"), "replace", {Str("A"), Str("[$&]")}, "x[A]x"},
        {StringObject("xAx"), "replace", {Str("A"), Str("$$")}, "x$x"},
        {StringObject("xAx"), "replace", {Str("A"), Str("$1")}, "x$1x"},
        {StringObject("xAx"), "replace", {Str("A"), Str("$`$'")}, "xxxx"},
        {StringObject("aa"), "replace", {Str("a"), Str("b")}, "ba"},
        {abc, "replace", {Str("z"), Str("b")}, "abc"},
        {abc, "slice", {Real(-2)}, "bc"},
        {abc, "substring", {Real(2), Real(0)}, "ab"},
        {StringObject("  x \xc2\xa0"), "trim", {}, "x"},
        {StringObject("\vx"), "trim", {}, "\vx"},
        {StringObject("\xc3\x84" "b"), "toLowerCase", {}, "\xc3\xa4" "b"},
        {abc, "toUpperCase", {}, "ABC"},
        {abc, "localeCompare", {Str("abd")}, "-1"},
        {abc, "match", {Str("a")}, "threw ReferenceError: unimplemented function"},
        {abc, "search", {Str("a")}, "threw ReferenceError: unimplemented function"},
        {JS_Prototypes.string, "toString", {}, "threw TypeError: NoMessage"},
    };
    for (Case& c : cases)
        EXPECT_EQ(CallText(c.subject, c.method, c.args), c.expected) << c.method;

    struct Split {
        const char* subject;
        std::vector<ScriptValue> args;
        std::vector<std::string> expected;
    } splits[] = {
        {"a,b,c", {Str(",")}, {"a", "b", "c"}},
        {"a,b,c", {Str(","), Real(2)}, {"a", "b"}},
        {"abc", {Str("")}, {"a", "b", "c"}},
        {"abc", {}, {"abc"}},
        {"abc", {Str(","), Kind(ValueKind::Undefined)}, {}},
        {"", {Str(",")}, {""}},
    };
    for (Split& s : splits) {
        ScriptValue parts = Call(StringObject(s.subject), "split", s.args);
        EXPECT_EQ(Elements(parts.obj), s.expected) << s.subject;
    }

    QzObjectBase* string = Global("String");
    EXPECT_EQ(CallText(string, "fromCharCode", {Real(0xD83D), Real(0xDE00)}), "\xf0\x9f\x98\x80");
    EXPECT_EQ(CallText(string, "fromCharCode", {Real(0xD83D), Real(0x41)}), "A");
    EXPECT_EQ(CallText(string, "fromCharCode", {Real(0xE000), Real(0x41)}), "\xee\x80\x80" "A");
    EXPECT_EQ(CallText(string, "fromCharCode", {Real(65), Real(0), Real(66)}), "A");
}

// ---- Array ----
TEST_F(Library, ArrayElementsAndLength) {
    QzObjectBase* a = Construct("Array").obj;
    ScriptValue five = Real(5);
    JS_Object_Put(a, &five, "5", false);
    EXPECT_EQ(Length(a), 6.0);
    EXPECT_EQ(Elements(a), (std::vector<std::string>{"undefined", "undefined", "undefined", "undefined", "undefined", "5"}));

    Construct("Array", {Real(-1)});
    EXPECT_EQ(thrown, "RangeError: NoMessage");
    Construct("Array", {Real(1.5)});
    EXPECT_EQ(thrown, "RangeError: NoMessage");
    QzObjectBase* three = Construct("Array", {Real(3)}).obj;
    EXPECT_EQ(Elements(three), (std::vector<std::string>{"<hole>", "<hole>", "<hole>"}));
    EXPECT_EQ(Elements(ArrayOf({Real(3)})), (std::vector<std::string>{"3"}));

    // "length" writes grow with undefined and release from the end.
    QzObjectBase* b = ArrayOf({Real(1), Real(2)});
    JS_Object_Put(b, &five, "length", false);
    EXPECT_EQ(Elements(b), (std::vector<std::string>{"1", "2", "undefined", "undefined", "undefined"}));
    ScriptValue one = Real(1);
    JS_Object_Put(b, &one, "length", false);
    EXPECT_EQ(Elements(b), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Get(b, "10").Kind(), ValueKind::Undefined);  // past the end: no prototype walk

    // A store far beyond the end raises instead of allocating.
    ScriptValue far = Real(1073741824.0);
    const ScriptValue bv = ObjectValue(b);
    Catch([&] { JS_Array_PutIndex(&bv, &far, &one); });
    EXPECT_EQ(thrown, "RangeError: Unable to resize array");
    EXPECT_EQ(Length(b), 1.0);

    QzObjectBase* ctor = Global("Array");
    EXPECT_EQ(CallText(ctor, "isArray", {ObjectValue(b)}), "true");
    EXPECT_EQ(CallText(ctor, "isArray", {ObjectValue(JS_Prototypes.array)}), "false");
    EXPECT_EQ(CallText(ctor, "isArray", {ObjectValue(NewObject())}), "false");
}

TEST_F(Library, ArrayMethods) {
    QzObjectBase* holes = Construct("Array", {Real(3)}).obj;
    ScriptValue one = Real(1), three = Real(3);
    JS_Object_Put(holes, &one, "0", false);
    JS_Object_Put(holes, &three, "2", false);
    EXPECT_EQ(CallText(holes, "join"), "1,3");
    EXPECT_EQ(CallText(Construct("Array", {Real(3)}).obj, "join"), "");
    QzObjectBase* withUndefined = ArrayOf({Real(1), Kind(ValueKind::Undefined), Real(3)});
    EXPECT_EQ(CallText(withUndefined, "join"), "1,,3");
    EXPECT_EQ(CallText(withUndefined, "join", {Kind(ValueKind::Undefined)}), "1undefinedundefined3");
    EXPECT_EQ(CallText(withUndefined, "toString"), "1,,3");

    QzObjectBase* empty = ArrayOf({});
    EXPECT_EQ(CallText(empty, "pop"), "undefined");
    EXPECT_EQ(CallText(empty, "shift"), "undefined");
    EXPECT_EQ(Length(empty), 0.0);
    EXPECT_EQ(CallText(empty, "every", {ObjectValue(Global("isNaN"))}), "true");
    EXPECT_EQ(CallText(empty, "some", {ObjectValue(Global("isNaN"))}), "false");

    QzObjectBase* list = ArrayOf({Real(1), Real(2), Real(3)});
    EXPECT_EQ(CallText(list, "push", {Real(4)}), "4");
    EXPECT_EQ(CallText(list, "join", {Str("-")}), "1-2-3-4");
    EXPECT_EQ(CallText(list, "pop"), "4");
    EXPECT_EQ(CallText(list, "shift"), "1");
    EXPECT_EQ(Elements(list), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(CallText(list, "unshift", {Real(0), Real(1)}), "4");
    EXPECT_EQ(CallText(list, "reverse", {}), "3,2,1,0");
    EXPECT_EQ(CallText(list, "indexOf", {Real(2)}), "1");
    EXPECT_EQ(CallText(list, "lastIndexOf", {Real(7)}), "-1");
    ScriptValue sliced = Call(list, "slice", {Real(-2)});
    EXPECT_EQ(Elements(sliced.obj), (std::vector<std::string>{"1", "0"}));
    ScriptValue removed = Call(list, "splice", {Real(1), Real(2), Str("x")});
    EXPECT_EQ(Elements(removed.obj), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(CallText(list, "join"), "3,x,0");

    ScriptValue joined = Call(holes, "concat", {Real(1)});
    EXPECT_EQ(Elements(joined.obj), (std::vector<std::string>{"1", "3", "1"}));
    EXPECT_EQ(JS_ArrayStorage(joined.obj)->GetSlot(2)->Kind(), ValueKind::String);

    // reduce with one element and no initial value calls nothing (isNaN would give a bool).
    QzObjectBase* single = ArrayOf({Real(9)});
    ScriptValue reduced = Call(single, "reduce", {ObjectValue(Global("isNaN"))});
    EXPECT_EQ(reduced.Kind(), ValueKind::Real);
    EXPECT_EQ(reduced.real, 9.0);
    EXPECT_EQ(CallText(single, "map", {Real(1)}),
              "threw TypeError: Could not call comparison function from Array.prototype.map");
    ScriptValue mapped = Call(holes, "map", {ObjectValue(Global("isNaN"))});
    EXPECT_EQ(Elements(mapped.obj), (std::vector<std::string>{"false", "<hole>", "false"}));
    ScriptValue kept = Call(holes, "filter", {ObjectValue(Global("isFinite"))});
    EXPECT_EQ(Elements(kept.obj), (std::vector<std::string>{"1", "3"}));

    QzObjectBase* words = ArrayOf({Str("pear"), Kind(ValueKind::Undefined), Str("apple"), Real(10), Real(9)});
    Call(words, "sort");
    EXPECT_EQ(Elements(words), (std::vector<std::string>{"10", "9", "apple", "pear", "undefined"}));
}

TEST_F(Library, SortingALongSortedArrayCompletes) {
    constexpr int kCount = 100000;
    QzObjectBase* a = Construct("Array", {Real(kCount)}).obj;
    QzObjectBase* storage = JS_ArrayStorage(a);
    for (int i = 0; i < kCount; ++i) {
        ScriptValue v;
        ScriptValue_MakeString(&v, std::to_string(1000000 + i).c_str());
        JS_ArrayStorage_Put(storage, i, &v);
        ScriptValue_Release(&v);
    }
    Call(a, "sort");
    EXPECT_EQ(thrown, "");
    EXPECT_EQ(Text(*storage->GetSlot(0)), "1000000");
    EXPECT_EQ(Text(*storage->GetSlot(kCount - 1)), std::to_string(1000000 + kCount - 1));
}

// ---- Number, Math, Boolean ----
TEST_F(Library, NumberAndMath) {
    struct Case {
        double subject;
        const char* method;
        std::vector<ScriptValue> args;
        const char* expected;
    } numbers[] = {
        {255, "toString", {Real(16)}, "ff"},
        {-2.5, "toString", {Real(2)}, "-10.1"},
        {255, "toString", {Real(16), Real(0)}, "255"},
        {255, "toString", {}, "255"},
        {1, "toString", {Real(1)}, "threw RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, "toString", {Real(37)}, "threw RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1.5, "toFixed", {Real(0)}, "2"},
        {1.5, "toFixed", {Real(21)}, "threw RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {1e21, "toFixed", {Real(2)}, "1e+21"},
        {123.456, "toExponential", {}, "1.23456e+02"},
        {1, "toExponential", {Real(0)}, "1e+00"},
        {5, "toPrecision", {Real(3)}, "5.00"},
        {1.5, "toPrecision", {Real(5)}, "1.5"},
        {5, "toPrecision", {}, "5"},
        {5, "toPrecision", {Real(0)}, "threw RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
    };
    for (Case& c : numbers)
        EXPECT_EQ(CallText(NumberObject(c.subject), c.method, c.args), c.expected) << c.subject << " " << c.method;

    QzObjectBase* math = Global("Math");
    struct MathCase {
        const char* function;
        std::vector<ScriptValue> args;
        double expected;  // NaN: the answer is NaN
    } maths[] = {
        {"round", {Real(0.5)}, 0},
        {"round", {Real(1.5)}, 2},
        {"round", {Real(2.5)}, 2},
        {"round", {Real(3e10)}, -2147483648.0},
        {"max", {}, -INFINITY},
        {"max", {Real(1), Real(NAN), Real(3)}, NAN},
        {"min", {Real(2), Real(1)}, 1},
        {"pow", {Real(NAN), Real(0)}, 1},
        {"pow", {Real(-8), Real(1.0 / 3)}, NAN},
        {"pow", {Real(-INFINITY), Real(3)}, -INFINITY},
        {"pow", {Real(1), Real(INFINITY)}, NAN},
        {"pow", {Real(-2), Real(1e10)}, NAN},
        {"pow", {Real(2), Real(10)}, 1024},
        {"abs", {}, NAN},
        {"sqrt", {}, NAN},
        {"atan2", {Real(1)}, NAN},
    };
    for (MathCase& m : maths) {
        ScriptValue r = Call(math, m.function, m.args);
        if (std::isnan(m.expected))
            EXPECT_TRUE(std::isnan(r.real)) << m.function;
        else
            EXPECT_EQ(r.real, m.expected) << m.function;
    }
    ScriptValue negativeHalf = Call(math, "round", {Real(-0.5)});
    EXPECT_FALSE(std::signbit(negativeHalf.real));
    ScriptValue random = Call(math, "random");
    EXPECT_TRUE(random.real >= 0 && random.real <= 1);

    EXPECT_EQ(Get(Global("Number"), "call").Kind(), ValueKind::Unset);
    ScriptValue falseObject = Construct("Boolean", {Bool(false)});
    EXPECT_EQ(CallText(falseObject.obj, "toString"), "false");
    EXPECT_EQ(CallText(JS_Prototypes.boolean, "toString"), "false");
    const ScriptValue booleanToString = Get(JS_Prototypes.boolean, "toString");
    CallValue(NewObject(), booleanToString, {});
    EXPECT_EQ(thrown, "TypeError: Boolean.toString : object is not a Boolean");
}

// ---- Errors ----
TEST_F(Library, ErrorTexts) {
    ScriptValue bad = Construct("TypeError", {Str("bad")});
    EXPECT_EQ(AsText(bad), "TypeError: bad");
    EXPECT_EQ(AsText(Construct("Error")), "Error");
    ScriptValue unnamed = Construct("Error", {Str("only")});
    ScriptValue emptyName = Str("");
    JS_SetOwn(unnamed.obj, "name", &emptyName, 7);
    EXPECT_EQ(AsText(unnamed), "only");
    ScriptValue undefinedName = Construct("Error", {Str("m")});
    ScriptValue undefined = Kind(ValueKind::Undefined);
    JS_SetOwn(undefinedName.obj, "name", &undefined, 7);
    EXPECT_EQ(AsText(undefinedName), "undefined: m");
    CallValue(NewObject(), Get(JS_Prototypes.error[JS_ERROR], "toString"), {});
    EXPECT_EQ(thrown, "TypeError: NoMessage");
    EXPECT_EQ(JS_PrototypeOf(JS_Prototypes.error[JS_RANGE_ERROR]), JS_Prototypes.error[JS_ERROR]);
    EXPECT_EQ(JS_PrototypeOf(JS_Prototypes.error[JS_ERROR]), JS_Prototypes.object);
    EXPECT_NE(Get(JS_Prototypes.error[JS_RANGE_ERROR], "toString").obj, Get(JS_Prototypes.error[JS_ERROR], "toString").obj);
}

// ---- JSON ----
TEST_F(Library, JsonParseAndStringify) {
    QzObjectBase* json = Global("JSON");
    ScriptValue parsed = Call(json, "parse", {Str(R"({"s": "t", "n": 2.5, "b": true, "z": null, "o": {"k": 1}, "a": [1, 2]})")});
    ASSERT_TRUE(parsed.Is(ValueKind::Object));
    EXPECT_EQ(GetText(parsed.obj, "s"), "t");
    EXPECT_EQ(Get(parsed.obj, "n").real, 2.5);
    EXPECT_EQ(Get(parsed.obj, "b").real, 1.0);
    EXPECT_EQ(Get(parsed.obj, "z").Kind(), ValueKind::Unset);
    EXPECT_EQ(Get(Get(parsed.obj, "o").obj, "k").real, 1.0);
    EXPECT_EQ(Get(parsed.obj, "a").real, 0.0);
    EXPECT_EQ(Get(parsed.obj, "a").Kind(), ValueKind::Real);

    Call(json, "parse", {Str("{} x")});
    EXPECT_EQ(thrown, "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input");
    ScriptValue trailingBlank = Call(json, "parse", {Str("{} \n")});
    EXPECT_EQ(thrown, "");
    EXPECT_TRUE(trailingBlank.Is(ValueKind::Object));
    std::string deep(600, '{');
    deep += std::string(600, '}');
    Call(json, "parse", {Str(deep.c_str())});
    EXPECT_EQ(thrown.rfind("SyntaxError: JSON.parse", 0), 0u) << thrown;

    QzObjectBase* o = NewObject();
    JS_SetOwnObject(o, "inner", NewObject(), VALUE_FLAG_ENUMERABLE);
    ScriptValue undefined = Kind(ValueKind::Undefined);
    JS_SetOwn(o, "u", &undefined, VALUE_FLAG_ENUMERABLE);
    JS_SetOwnReal(o, "n", 1, VALUE_FLAG_ENUMERABLE);
    const std::string text = CallText(json, "stringify", {ObjectValue(o)});
    EXPECT_NE(text.find("\"inner\": null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"u\": { }"), std::string::npos) << text;
    EXPECT_NE(text.find("\"n\": 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("[["), std::string::npos) << text;
}

// ---- Global functions and the "wq" object ----
TEST_F(Library, GlobalFunctions) {
    struct Case {
        const char* function;
        std::vector<ScriptValue> args;
        double expected;  // NaN: the answer is NaN
    } cases[] = {
        {"parseInt", {Str("0x1f")}, 31},
        {"parseInt", {Str("0x1f"), Real(16)}, 31},
        {"parseInt", {Str("0x1f"), Real(10)}, 0},
        {"parseInt", {Str("12abc")}, 12},
        {"parseInt", {Str("-7")}, -7},
        {"parseInt", {Str("abc")}, NAN},
        {"parseInt", {Str("10"), Real(1)}, NAN},
        {"parseInt", {Str("10"), Real(37)}, NAN},
        {"parseInt", {Str("10"), Real(36)}, 36},
        {"parseInt", {Str("4294967296")}, 0},
        {"parseInt", {Str("2147483648")}, -2147483648.0},
        {"parseInt", {Str("\v5")}, NAN},
        {"parseInt", {}, NAN},
        {"parseFloat", {Str("\v5")}, 5},
        {"parseFloat", {Str("3.5e2x")}, 350},
        {"parseFloat", {Str(".5")}, 0.5},
        {"parseFloat", {Str("1e999")}, NAN},
        {"parseFloat", {Str("x")}, NAN},
    };
    for (Case& c : cases) {
        ScriptValue r = Call(GlobalObject, c.function, c.args);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(r.real)) << c.function << " " << (c.args.empty() ? "" : Text(c.args[0]));
        else
            EXPECT_EQ(r.real, c.expected) << c.function << " " << Text(c.args[0]);
    }
    EXPECT_EQ(CallText(GlobalObject, "isNaN"), "true");
    EXPECT_EQ(CallText(GlobalObject, "isFinite", {Real(INFINITY)}), "false");
    EXPECT_EQ(CallText(GlobalObject, "isFinite", {Str("12")}), "true");
    EXPECT_EQ(CallText(GlobalObject, "decodeURI", {Str("x")}), "threw ReferenceError: unimplemented function");
    EXPECT_EQ(CallText(JS_Prototypes.function, "bind"), "threw ReferenceError: unimplemented function");
    EXPECT_EQ(Get(GlobalObject, "global").obj, GlobalObject);
}

}  // namespace
