// Conversions: the number grammar of strings, numbers as strings, the integer forms, booleans,
// primitives of objects through valueOf and toString, and the white-space set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ScriptObjectTestSupport.h"

namespace {

class Convert : public ScriptObjectTest {
protected:
    double Number(const ScriptValue& v) {
        ScriptValue out = Real(-99);
        EXPECT_EQ(F_JS_ToNumber(&out, &v), JS_DONE);
        EXPECT_TRUE(out.Is(ValueKind::Real));
        return out.real;
    }
    std::string String(const ScriptValue& v) {
        ScriptValue out = Kind(ValueKind::Unset);
        EXPECT_EQ(F_JS_ToString(&out, &v), JS_DONE);
        std::string s = Text(out);
        ScriptValue_Release(&out);
        return s;
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(Convert, StringsToNumbers) {
    const struct {
        const char* text;
        double number;  // NaN: expect NaN
    } kCases[] = {
        {"  12  ", 12},
        {"12px", NAN},
        {"", 0},
        {"   ", 0},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0xG", NAN},
        {"0x100000000", 0},           // nine digits wrap in 32 bits
        {"0x80000000", -2147483648.0},  // and from 0x80000000 on come out negative
        {"0x1F  ", 31},
        {"0x1Fz", NAN},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"+Infinity", kInf},
        {"infinity", NAN},
        {"Infinityx", NAN},
        {".5", 0.5},
        {"+7", 7},
        {"-2.5e3", -2500},
        {"5.", 5},
        {"1e", NAN},
        {"+", NAN},
        {"- 1", NAN},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"\xEF\xBB\xBF" "42", 42},        // a leading U+FEFF (Cf) is white space
        {"\xE3\x80\x80" "3\xE2\x80\xA8", 3},  // U+3000 (Zs) before, U+2028 after
        {"\t\n\v\f\r 8", 8},
        {"\xC2\xA0" "9", 9},  // U+00A0
        {"nan", NAN},
        {"0x", NAN},
    };
    for (const auto& c : kCases) {
        const double d = Number(Str(c.text));
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(d)) << "|" << c.text << "| gave " << d;
        else
            EXPECT_EQ(d, c.number) << "|" << c.text << "|";
    }
    EXPECT_TRUE(std::signbit(Number(Str("-0"))));
    EXPECT_FALSE(std::signbit(Number(Str("  "))));
}

TEST_F(Convert, OtherKindsToNumbers) {
    EXPECT_TRUE(std::isnan(Number(Kind(ValueKind::Undefined))));
    EXPECT_EQ(Number(Kind(ValueKind::Null)), 0.0);
    EXPECT_EQ(Number(Bool(true)), 1.0);
    ScriptValue i;
    ScriptValue_MakeInt64(&i, int64_t{1} << 40);
    EXPECT_EQ(Number(i), 1099511627776.0);
    // Kinds outside the language leave the result as it was.
    ScriptValue out = Real(-99);
    ScriptValue pointer = Kind(ValueKind::Pointer);
    EXPECT_EQ(F_JS_ToNumber(&out, &pointer), JS_DONE);
    EXPECT_EQ(out.real, -99.0);
    // The runtime's NaN has every payload bit set.
    const double nan = Number(Str("x"));
    uint64_t bits;
    memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

TEST_F(Convert, NumbersAndOthersToStrings) {
    const struct {
        double number;
        const char* text;
    } kNumbers[] = {
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-kInf, "-Infinity"},
        {NAN, "NaN"},
    };
    for (const auto& c : kNumbers)
        EXPECT_EQ(String(Real(c.number)), c.text) << c.number;
    ScriptValue i32;
    ScriptValue_MakeInt32(&i32, -17);
    EXPECT_EQ(String(i32), "-17");
    EXPECT_EQ(String(Kind(ValueKind::Undefined)), "undefined");
    EXPECT_EQ(String(Kind(ValueKind::Null)), "null");
    EXPECT_EQ(String(Bool(true)), "true");
    EXPECT_EQ(String(Bool(false)), "false");
    EXPECT_EQ(String(Str("same")), "same");
    EXPECT_EQ(String(Kind(ValueKind::Vec3)), "[[unknown]]");
}

TEST_F(Convert, IntegerForms) {
    const struct {
        double in;
        double int32;
        double uint32;
        double integer;
    } kCases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0, 2147483648.0},
        {4294967295.0, -1, 4294967295.0, 4294967295.0},
        {-1.5, -1, 4294967295.0, -1},
        {4294967296.0 * 3 + 5.9, 5, 5, 4294967296.0 * 3 + 5},
        {1e300, 0, 0, 1e300},  // a multiple of 2^32
        {NAN, 0, 0, 0},
        {kInf, 0, 0, kInf},
    };
    for (const auto& c : kCases) {
        ScriptValue out = Kind(ValueKind::Undefined);
        EXPECT_EQ(JS_ToInt32(&out, &held.emplace_back(Real(c.in))), JS_DONE);
        EXPECT_EQ(out.real, c.int32) << c.in;
        EXPECT_EQ(JS_ToUint32(&out, &held.back()), JS_DONE);
        EXPECT_EQ(out.real, c.uint32) << c.in;
        EXPECT_EQ(JS_ToInteger(&held.back()), c.integer) << c.in;
    }
}

TEST_F(Convert, Booleans) {
    const ScriptValue zero = Str("0"), empty = Str("");
    EXPECT_TRUE(JS_ToBoolean(&zero));
    EXPECT_FALSE(JS_ToBoolean(&empty));
    const ScriptValue kFalse[] = {Real(NAN), Real(0), Real(-0.0), Kind(ValueKind::Undefined), Kind(ValueKind::Null), Bool(false)};
    for (const ScriptValue& v : kFalse)
        EXPECT_FALSE(JS_ToBoolean(&v)) << static_cast<int>(v.Kind());
    const ScriptValue kTrue[] = {Real(-3), Bool(true), ObjectValue(NewObject())};
    for (const ScriptValue& v : kTrue)
        EXPECT_TRUE(JS_ToBoolean(&v)) << static_cast<int>(v.Kind());
    EXPECT_TRUE(errors.messages().empty());
    ScriptValue array = Kind(ValueKind::Pointer);
    EXPECT_FALSE(JS_ToBoolean(&array));
    EXPECT_EQ(errors.last(), "unhandled type (3) for JS_ToBoolean");
}

// Records which method ran; answers per the object's "answer" property.
std::string& Calls() {
    static std::string calls;
    return calls;
}
void ValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    Calls() += "v";
    ScriptValue answer = ScriptObjectTest::Get(JS_This(self), "valueAnswer");
    ScriptValue_Release(result);
    *result = answer;
}
void ToString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Calls() += "s";
    ScriptValue_SetString(result, "text");
}

TEST_F(Convert, ObjectsThroughTheirMethods) {
    QzObjectBase* o = NewObject();
    JS_SetOwnObject(o, "valueOf", JS_NewNativeFunction(ValueOf, 0, false));
    JS_SetOwnObject(o, "toString", JS_NewNativeFunction(ToString, 0, false));
    JS_SetOwnReal(o, "valueAnswer", 8);
    const ScriptValue v = ObjectValue(o);

    Calls().clear();
    EXPECT_EQ(Number(v), 8.0);
    EXPECT_EQ(String(v), "text");
    EXPECT_EQ(Calls(), "vs");

    // No hint: a Date tries toString first.
    Calls().clear();
    ScriptValue out = Kind(ValueKind::Unset);
    JS_SetOwnString(o, "[[Class]]", "Date");
    EXPECT_EQ(F_JS_ToPrimitive(&out, &v, static_cast<int>(ValueKind::Undefined)), JS_DONE);
    EXPECT_EQ(Text(out), "text");
    EXPECT_EQ(Calls(), "s");
    ScriptValue_Release(&out);

    // valueOf answering an object falls through to toString; both answering objects fail.
    Calls().clear();
    JS_SetOwnString(o, "[[Class]]", "Object");
    JS_SetOwn(o, "valueAnswer", &v);
    EXPECT_TRUE(std::isnan(Number(v))) << "the number of \"text\"";
    EXPECT_EQ(Calls(), "vs");
    JS_SetOwnObject(o, "toString", nullptr);
    EXPECT_EQ(F_JS_ToPrimitive(&out, &v, static_cast<int>(ValueKind::Real)), JS_FAILED);
    ScriptValue_Release(&out);
}

TEST_F(Convert, ToObject) {
    ScriptValue out = Kind(ValueKind::Unset);
    const ScriptValue o = ObjectValue(NewObject());
    EXPECT_EQ(F_JS_ToObject(&out, &o), JS_DONE);
    EXPECT_EQ(out.obj, o.obj);
    const ScriptValue kFail[] = {Kind(ValueKind::Undefined), Kind(ValueKind::Null)};
    for (const ScriptValue& v : kFail)
        EXPECT_EQ(F_JS_ToObject(&out, &v), JS_FAILED);
    EXPECT_TRUE(errors.messages().empty());
    const ScriptValue pointer = Kind(ValueKind::Pointer);
    EXPECT_EQ(F_JS_ToObject(&out, &pointer), JS_FAILED);
    EXPECT_EQ(errors.last(), "unhandled type (3) for F_JS_ToObject");
}

TEST_F(Convert, WhiteSpaceAndDigits) {
    const uint32_t kWhite[] = {32, 9, 10, 11, 12, 13, 160, 0x2028, 0x2029, 0xFEFF, 0x3000, 0x1680, 0x200B, 0xE000};
    for (uint32_t cp : kWhite)
        EXPECT_TRUE(JS_IsWhiteSpace(cp)) << std::hex << cp;
    const uint32_t kNot[] = {'a', '0', 0x85, 0x110000, 0x4E00, 0x1F600};
    for (uint32_t cp : kNot)
        EXPECT_FALSE(JS_IsWhiteSpace(cp)) << std::hex << cp;
    EXPECT_EQ(JS_DigitValue('f', 16), 15);
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    EXPECT_EQ(JS_DigitValue('g', 16), -1);
    EXPECT_EQ(JS_DigitValue('Z', 36), 35);
    EXPECT_EQ(JS_DigitValue('2', 2), -1);
    EXPECT_TRUE(JS_IsDigitOfRadix('1', 2));
}

}  // namespace
