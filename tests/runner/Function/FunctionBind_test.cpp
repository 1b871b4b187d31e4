// Bound forwarders: the getter of each parameter's type, left to right, and the answer written
// as a hand-written routine would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Table.h"
#include "support/ErrorCapture.h"

namespace {

struct Seen {
    int calls = 0;
    double real = 0;
    int32_t i32 = 0;
    bool flag = false;
    std::string text;
    float f = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
} g_seen;

double Mix(double real, int32_t i32, bool flag, const char* text, float f, uint32_t u32, int64_t i64) {
    ++g_seen.calls;
    g_seen.real = real;
    g_seen.i32 = i32;
    g_seen.flag = flag;
    g_seen.text = text ? text : "<null>";
    g_seen.f = f;
    g_seen.u32 = u32;
    g_seen.i64 = i64;
    return real + i32;
}
const char* Greeting(int32_t which) {
    ++g_seen.calls;
    return which == 0 ? nullptr : "hello";
}
bool IsPositive(double v) {
    ++g_seen.calls;
    return v > 0;
}
void Touch() {
    ++g_seen.calls;
}

ScriptValue Real(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}
ScriptValue Text(const char* t) {
    ScriptValue v;
    ScriptValue_MakeString(&v, t);
    return v;
}
ScriptValue Undefined() {
    ScriptValue v;
    ScriptValue_SetUndefined(&v);
    return v;
}

class BoundBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        Function_Clear();
        g_seen = {};
        Function_Add("bind_mix", Bind<Mix>, 7, 0);
        Function_Add("bind_greeting", Bind<Greeting>, 1, 0);
        Function_Add("bind_positive", Bind<IsPositive>, 1, 0);
        Function_Add("bind_touch", Bind<Touch>, 0, 0);
    }
    void TearDown() override {
        Function_Clear();
        ScriptValue_Release(&result);
        for (ScriptValue& v : held)
            ScriptValue_Release(&v);
    }
    // Calls the named built-in with `args` (kept until the end of the test) into `result`.
    ScriptValue* Call(const char* name, std::vector<ScriptValue> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        held.insert(held.end(), args.begin(), args.end());
        ScriptValue* first = held.data() + (held.size() - args.size());
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(args.size()), id, first);
        return &result;
    }

    ScriptValue result = Undefined();
    std::vector<ScriptValue> held;
    ErrorCapture errors;
};

TEST_F(BoundBuiltins, ReadEachParameterWithItsGetterAndAnswerARealOrAText) {
    ScriptValue* r = Call("bind_mix", {Real(1.5), Real(-3.9), Real(0.51), Text("name"), Real(0.1), Real(-1),
                                       Text("42")});
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.real, 1.5);
    EXPECT_EQ(g_seen.i32, -3);  // QZGI32 truncates
    EXPECT_TRUE(g_seen.flag);   // QZGB: above 0.5
    EXPECT_EQ(g_seen.text, "name");
    EXPECT_EQ(g_seen.f, 0.1f);
    EXPECT_EQ(g_seen.u32, 4294967295u);  // QZGU32 wraps
    EXPECT_EQ(g_seen.i64, 42);           // a text goes through the number conversion
    ASSERT_TRUE(r->Is(ValueKind::Real));
    EXPECT_EQ(r->real, -1.5);

    r = Call("bind_greeting", {Real(1)});
    ASSERT_TRUE(r->Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(r), "hello");
    r = Call("bind_greeting", {Real(0)});  // null reads as ""
    ASSERT_TRUE(r->Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(r), "");

    r = Call("bind_positive", {Real(2)});
    ASSERT_TRUE(r->Is(ValueKind::Real));
    EXPECT_EQ(r->real, 1.0);

    r = Call("bind_touch", {});
    EXPECT_TRUE(r->Is(ValueKind::Undefined));
    EXPECT_EQ(g_seen.calls, 5);
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(BoundBuiltins, FewerArgumentsThanParametersCallNothing) {
    ScriptValue* r = Call("bind_mix", {Real(1), Real(2), Real(3), Text("x"), Real(5), Real(6)});
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_TRUE(r->Is(ValueKind::Undefined));
    r = Call("bind_greeting", {});
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_TRUE(r->Is(ValueKind::Undefined));
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(BoundBuiltins, WrongKindsReportLikeTheGettersFromTheFirstArgumentOn) {
    Call("bind_mix", {Undefined(), Real(2), Text("abc"), Text("t"), Real(1), Real(1), Real(1)});
    // The getters' own texts, first argument first; the function runs with the neutral values.
    const std::vector<std::string> expected = {
        "bind_mix argument 1 incorrect type (5) expecting a Number (QZGR)",
        "bind_mix argument 3 incorrect type (1) expecting a Number (QZGB)",
    };
    EXPECT_EQ(errors.messages(), expected);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.real, 0.0);
    EXPECT_FALSE(g_seen.flag);
}

}  // namespace
