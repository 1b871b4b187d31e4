#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "support/ErrorCapture.h"

namespace {
ScriptValue Real(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}
ScriptValue Bool(double d) {
    ScriptValue v = Real(d);
    v.kindWord = static_cast<uint32_t>(ValueKind::Bool);
    return v;
}
ScriptValue I32(int32_t n) {
    ScriptValue v;
    ScriptValue_MakeInt32(&v, n);
    return v;
}
ScriptValue I64(int64_t n) {
    ScriptValue v;
    ScriptValue_MakeInt64(&v, n);
    return v;
}
ScriptValue Kind(ValueKind k) {
    ScriptValue v;
    ScriptValue_MakeKind(&v, k);
    return v;
}
ScriptValue Pointer(uintptr_t p) {
    ScriptValue v;
    ScriptValue_MakePointer(&v, reinterpret_cast<void*>(p));
    return v;
}

// Runs `body` inside a built-in named "probe_fn" with the given arguments, as compiled code would.
std::function<void(ScriptValue*)> g_body;
void Probe(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    g_body(args);
}

class ArgumentGetters : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Function_Add("probe_fn", Probe, -1, 0);
    }
    void TearDown() override { Runtime_ResetAll(); }

    // Calls the probe with `args` (argument i at position i) and `body` reading them.
    void Call(std::vector<ScriptValue> args, std::function<void(ScriptValue*)> body) {
        g_body = std::move(body);
        ScriptValue r;
        ScriptValue_SetUndefined(&r);
        Function_CallByIndexArray(nullptr, nullptr, &r, static_cast<int>(args.size()), 0, args.data());
    }
    ErrorCapture errors;
};

TEST_F(ArgumentGetters, ConvertNumbersByKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        ScriptValue arg;
        std::function<double(ScriptValue*)> get;
        double expected;
    } cases[] = {
        {"QZGB real 0.5", Real(0.5), [](ScriptValue* a) { return double(QZGB(a, 0)); }, 0},
        {"QZGB real 0.51", Real(0.51), [](ScriptValue* a) { return double(QZGB(a, 0)); }, 1},
        {"QZGB bool 0.5", Bool(0.5), [](ScriptValue* a) { return double(QZGB(a, 0)); }, 1},
        {"QZGB int64 -1", I64(-1), [](ScriptValue* a) { return double(QZGB(a, 0)); }, 0},
        {"QZGB int32 1", I32(1), [](ScriptValue* a) { return double(QZGB(a, 0)); }, 1},
        {"QZGI32 real -3.9", Real(-3.9), [](ScriptValue* a) { return double(QZGI32(a, 0)); }, -3},
        {"QZGI32 NaN", Real(nan), [](ScriptValue* a) { return double(QZGI32(a, 0)); }, 0},
        {"QZGI32 -inf", Real(-inf), [](ScriptValue* a) { return double(QZGI32(a, 0)); }, 0},
        {"QZGI32 int64 low bits", I64(0x100000005LL), [](ScriptValue* a) { return double(QZGI32(a, 0)); }, 5},
        {"QZGU32 real -1", Real(-1), [](ScriptValue* a) { return double(QZGU32(a, 0)); }, 4294967295.0},
        {"QZGU32 real 2^32+7", Real(4294967303.0), [](ScriptValue* a) { return double(QZGU32(a, 0)); }, 7},
        {"QZGI64 int32 sign-extended", I32(-5), [](ScriptValue* a) { return double(QZGI64(a, 0)); }, -5},
        {"QZGI64 real 1e15+0.7", Real(1e15 + 0.75), [](ScriptValue* a) { return double(QZGI64(a, 0)); },
         1e15},
        {"QZGR int64", I64(1LL << 40), [](ScriptValue* a) { return QZGR(a, 0); }, 1099511627776.0},
        {"QZGF real 0.1", Real(0.1), [](ScriptValue* a) { return double(QZGF(a, 0)); }, double(0.1f)},
        {"QZGF inf", Real(inf), [](ScriptValue* a) { return double(QZGF(a, 0)); }, 0},
        {"QZGPointer real -2.9", Real(-2.9), [](ScriptValue* a) { return double(QZGPointer(a, 0)); }, -2},
        {"QZGPointer int32", I32(-9), [](ScriptValue* a) { return double(QZGPointer(a, 0)); }, -9},
    };
    for (Case& c : cases) {
        double got = -12345;
        Call({c.arg}, [&](ScriptValue* a) { got = c.get(a); });
        EXPECT_EQ(got, c.expected) << c.what;
    }
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(ArgumentGetters, StringArgumentsGoThroughTheScriptNumberConversion) {
    ScriptValue text;
    ScriptValue_MakeString(&text, "42");
    ScriptValue hex;
    ScriptValue_MakeString(&hex, " 0x10 ");
    int32_t i32 = 0;
    double r = 0;
    uint32_t u32 = 0;
    Call({Real(9), Kind(ValueKind::Undefined), text, hex}, [&](ScriptValue* a) {
        i32 = QZGI32(a, 2);
        r = QZGR(a, 3);
        u32 = QZGU32(a, 3);
    });
    EXPECT_EQ(i32, 42);
    EXPECT_EQ(r, 16.0);
    EXPECT_EQ(u32, 16u);
    EXPECT_TRUE(errors.messages().empty());
    ScriptValue_Release(&text);
    ScriptValue_Release(&hex);
}

TEST_F(ArgumentGetters, WrongKindsReportWithTheBuiltinsNameAndGiveNeutralValues) {
    ScriptValue text;
    ScriptValue_MakeString(&text, "abc");
    struct Case {
        ScriptValue arg;
        std::function<double(ScriptValue*)> get;
        double neutral;
        std::string message;
    } cases[] = {
        {text, [](ScriptValue* a) { return double(QZGB(a, 1)); }, 0,
         "probe_fn argument 2 incorrect type (1) expecting a Number (QZGB)"},
        {Pointer(8), [](ScriptValue* a) { return double(QZGI32(a, 1)); }, 0,
         "probe_fn argument 2 incorrect type (3) expecting a Number (QZGI32)"},
        {Kind(ValueKind::Undefined), [](ScriptValue* a) { return double(QZGU32(a, 1)); }, 0,
         "probe_fn argument 2 incorrect type (5) expecting a Number (QZGU32)"},
        {Kind(ValueKind::Null), [](ScriptValue* a) { return double(QZGI64(a, 1)); }, 0,
         "probe_fn argument 2 incorrect type expecting a Number"},
        {Kind(ValueKind::Unset), [](ScriptValue* a) { return QZGR(a, 1); }, 0,
         "probe_fn argument 2 incorrect type (16777215) expecting a Number (QZGR)"},
        {text, [](ScriptValue* a) { return double(QZGF(a, 1)); }, 0,
         "probe_fn argument 2 incorrect type (1) expecting a Number (QZGF)"},
        {Bool(1), [](ScriptValue* a) { return double(QZGPointer(a, 1)); }, -1,
         "probe_fn argument 2 incorrect type (13) expecting a Number or Pointer"},
    };
    for (Case& c : cases) {
        double got = 99;
        Call({Real(0), c.arg}, [&](ScriptValue* a) { got = c.get(a); });
        EXPECT_EQ(got, c.neutral) << c.message;
        EXPECT_EQ(errors.last(), c.message);
    }
    ScriptValue_Release(&text);
}

TEST_F(ArgumentGetters, StringsPointersAndObjects) {
    ScriptValue text;
    ScriptValue_MakeString(&text, "hello");
    ScriptValue object = Kind(ValueKind::Object);
    const uintptr_t high = uintptr_t{0x7F1234567890};
    const char* s = nullptr;
    const char* fromObject = "x";
    const char* fromUndefined = "x";
    intptr_t p = 0;
    Call({text, object, Kind(ValueKind::Undefined), Pointer(high)}, [&](ScriptValue* a) {
        s = QZGS(a, 0);
        fromObject = QZGS(a, 1);
        size_t before = errors.messages().size();
        EXPECT_EQ(before, 0u);
        fromUndefined = QZGS(a, 2);
        p = QZGPointer(a, 3);
    });
    EXPECT_STREQ(s, "hello");
    EXPECT_EQ(fromObject, nullptr);
    EXPECT_EQ(fromUndefined, nullptr);
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.last(), "probe_fn argument 3 incorrect type (5) expecting a String (QZGS)");
    EXPECT_EQ(static_cast<uintptr_t>(p), high) << "a pointer keeps all 64 bits";
    ScriptValue_Release(&text);
}
}  // namespace
