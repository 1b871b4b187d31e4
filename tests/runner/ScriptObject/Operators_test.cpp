// The operator routines: typeof, for-in, == and the relational comparison; and the dates'
// arithmetic, reader and constructor functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LibraryTestSupport.h"

namespace {

class ScriptOperators : public LibraryTest {
public:
    std::string TypeOf(ScriptValue v) {
        ScriptValue out = Kind(ValueKind::Undefined);
        F_JS_TypeOf(&out, nullptr, nullptr, 1, &v);
        std::string s = Text(out);
        ScriptValue_Release(&out);
        return s;
    }
    // The names a for-in loop over the value lists.
    std::vector<std::string> ForIn(ScriptValue v) {
        ScriptValue it = Kind(ValueKind::Undefined);
        F_JS_ForInIterator(&it, nullptr, nullptr, 1, &v);
        std::vector<std::string> names;
        for (;;) {
            ScriptValue name = Kind(ValueKind::Undefined);
            F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &it);
            if (!name.Is(ValueKind::String)) break;
            names.push_back(Text(name));
            ScriptValue_Release(&name);
        }
        F_JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &it);
        return names;
    }
};

TEST_F(ScriptOperators, TypeOfNamesEveryKind) {
    ScriptValue runtimeArray = Kind(ValueKind::Undefined);
    F_JS_NewWQLArray(&runtimeArray, nullptr, nullptr, 0, nullptr);
    ScriptValue instance = ObjectValue(QzObjectBase_Alloc(2, static_cast<uint32_t>(ValueKind::Unset), true));
    instance.obj->objectClass = OBJECT_CLASS_INSTANCE;
    ScriptValue i32;
    ScriptValue_MakeInt32(&i32, 5);
    EXPECT_EQ(TypeOf(runtimeArray), "[[unknown]]");
    EXPECT_EQ(TypeOf(instance), "object");
    EXPECT_EQ(TypeOf(ObjectValue(Global("Math"))), "object");
    EXPECT_EQ(TypeOf(ObjectValue(Global("Object"))), "function");
    EXPECT_EQ(TypeOf(i32), "number");
    EXPECT_EQ(TypeOf(Str("x")), "string");
    EXPECT_EQ(TypeOf(Kind(ValueKind::Unset)), "undefined");
    EXPECT_EQ(TypeOf(Kind(ValueKind::Null)), "object");
    EXPECT_EQ(TypeOf(Bool(true)), "boolean");
    ScriptValue_Release(&runtimeArray);
    QzObjectBase_Free(instance.obj);  // an instance-class object is deleted, not pooled
}

TEST_F(ScriptOperators, ForInListsElementsThenNamesAndShadowedNamesOnce) {
    QzObjectBase* a = ArrayOf({Real(1), Real(2)});
    ScriptValue tag = Real(3);
    tag.flags = VALUE_FLAG_ENUMERABLE;
    JS_SetOwn(a, "tag", &tag, VALUE_FLAG_ENUMERABLE);
    EXPECT_EQ(ForIn(ObjectValue(a)), (std::vector<std::string>{"0", "1", "tag"}));

    QzObjectBase* proto = NewObject();
    JS_SetOwnReal(proto, "shared", 1, VALUE_FLAG_ENUMERABLE);
    JS_SetOwnReal(proto, "inherited", 1, VALUE_FLAG_ENUMERABLE);
    QzObjectBase* o = NewObject();
    JS_SetOwnObject(o, "[[Prototype]]", proto);
    JS_SetOwnReal(o, "shared", 2, VALUE_FLAG_ENUMERABLE);
    JS_SetOwnReal(o, "hidden", 2, 0);
    std::vector<std::string> names = ForIn(ObjectValue(o));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inherited", "shared"}));
    EXPECT_TRUE(ForIn(Kind(ValueKind::Null)).empty());
}

TEST_F(ScriptOperators, EqualityAndRelationalComparison) {
    ScriptValue five32, five32b;
    ScriptValue_MakeInt32(&five32, 5);
    ScriptValue_MakeInt32(&five32b, 5);
    auto eq = [&](ScriptValue x, ScriptValue y) {
        ScriptValue r = Real(-1);
        EXPECT_EQ(JS_AbstractEquality(&r, &x, &y), JS_DONE);
        return r.real;
    };
    EXPECT_EQ(eq(five32, five32b), 0.0);
    EXPECT_EQ(eq(Str("5"), Real(5)), 1.0);
    EXPECT_EQ(eq(Kind(ValueKind::Undefined), Kind(ValueKind::Null)), 1.0);
    EXPECT_EQ(eq(Bool(true), Real(1)), 1.0);
    EXPECT_EQ(eq(Real(NAN), Real(NAN)), 0.0);
    EXPECT_EQ(eq(ObjectValue(NumberObject(7)), Real(7)), 1.0);

    auto lt = [&](ScriptValue x, ScriptValue y) {
        ScriptValue r = Kind(ValueKind::Undefined);
        EXPECT_EQ(JS_AbstractRelationalComparison(&r, &x, &y, true), JS_DONE);
        std::string s = r.Is(ValueKind::Undefined) ? "undefined" : (r.real != 0 ? "true" : "false");
        ScriptValue_Release(&r);
        return s;
    };
    EXPECT_EQ(lt(Str("b"), Str("ba")), "true");
    EXPECT_EQ(lt(Str("ba"), Str("b")), "false");
    EXPECT_EQ(lt(Str("a"), Str("a")), "false");
    EXPECT_EQ(lt(Str("a\xc3\xa9"), Str("a\xc3\xb6")), "true");
    EXPECT_EQ(lt(Real(1), Real(NAN)), "undefined");
    EXPECT_EQ(lt(Real(-INFINITY), Real(1)), "true");
    EXPECT_EQ(lt(Str("10"), Real(9)), "false");
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(ScriptOperators, ObjectLiteralsRefuseInternalNames) {
    ScriptValue pairs[2] = {Str("[[Prototype]]"), Kind(ValueKind::Null)};
    ScriptValue out = Kind(ValueKind::Undefined);
    Catch([&] { F_JS_NewObject(&out, nullptr, nullptr, 2, pairs); });
    EXPECT_EQ(thrown, "TypeError: NoMessage");
    EXPECT_EQ(JS_PrototypeOf(out.obj), JS_Prototypes.object);
}

TEST_F(ScriptOperators, DateArithmetic) {
    const double leapDay = Date_MakeDate(Date_MakeDay(2000, 1, 29), 0);
    EXPECT_EQ(Date_YearFromTime(0), 1970);
    EXPECT_EQ(Date_YearFromTime(-1), 1969);
    EXPECT_EQ(Date_YearFromTime(leapDay), 2000);
    EXPECT_EQ(Date_MonthFromTime(leapDay), 1);
    EXPECT_EQ(Date_DateFromTime(leapDay), 29);
    EXPECT_EQ(Date_MakeDay(2000, 2, 1), Date_MakeDay(2000, 1, 29) + 1);
    EXPECT_EQ(Date_MakeDay(1970, -1, 1), -31);  // 1969-12-01
    EXPECT_EQ(Date_MakeDay(1970, 12, 1), 365);  // 1971-01-01
    EXPECT_TRUE(std::isnan(Date_MakeTime(NAN, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(Date_TimeClip(8.65e15)));
}

TEST_F(ScriptOperators, DateReaderConstructorAndIsoText) {
    auto parse = [&](const char* text) {
        ScriptValue arg = Str(text), out = Kind(ValueKind::Undefined);
        JS_Date_Parse(&out, nullptr, nullptr, 1, &arg);
        return out.real;
    };
    const double day = Date_MakeDay(2001, 1, 3) * 86400000.0;
    EXPECT_EQ(parse("2001-02-03T04:05:06:007"), day + Date_MakeTime(4, 5, 6, 7));
    EXPECT_EQ(parse("2001-02-03T04:05:06.007"), day + Date_MakeTime(4, 5, 6, 0));
    EXPECT_EQ(parse("2001"), Date_MakeDay(2001, 0, 1) * 86400000.0);
    EXPECT_EQ(parse("abc"), 0.0);

    auto utc = [&](std::vector<ScriptValue> args) {
        ScriptValue out = Kind(ValueKind::Undefined);
        JS_Date_UTC(&out, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return Date_YearFromTime(out.real);
    };
    EXPECT_EQ(utc({Real(99), Real(0)}), 1999);
    EXPECT_EQ(utc({Real(100), Real(0)}), 100);

    auto iso = [&](double t) {
        ScriptValue d = Construct("Date", {Real(t)});
        std::string s = CallText(d.obj, "toISOString");
        return s;
    };
    EXPECT_EQ(iso(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(iso(1000.0 * 86400 * 365 + 1), "1971-01-01T00:00:00.001Z");
    ScriptValue big = Construct("Date", {Real(1e20)});
    EXPECT_EQ(JS_OwnStorage(big.obj, "[[PrimitiveValue]]")->real, 1e20);
    // Any object with a time value will do; one without raises.
    const ScriptValue toISO = Get(JS_Prototypes.date, "toISOString");
    ScriptValue text = CallValue(NumberObject(0), toISO, {});
    EXPECT_EQ(Text(text), "1970-01-01T00:00:00.000Z");
    ScriptValue_Release(&text);
    CallValue(NewObject(), toISO, {});
    EXPECT_EQ(thrown, "RangeError: NoMessage");
    EXPECT_EQ(CallText(big.obj, "getTime"), "threw ReferenceError: unimplemented function");
    Construct("RegExp");
    EXPECT_EQ(thrown, "ReferenceError: unimplemented function");
}

}  // namespace
