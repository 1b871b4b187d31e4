#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_Operators.h"
#include "support/ErrorCapture.h"

namespace {
struct Val {
    ScriptValue v;
    Val() { ScriptValue_SetUndefined(&v); }
    static Val Real(double d) {
        Val x;
        ScriptValue_MakeReal(&x.v, d);
        return x;
    }
    static Val I32(int32_t n) {
        Val x;
        ScriptValue_MakeInt32(&x.v, n);
        return x;
    }
    static Val I64(int64_t n) {
        Val x;
        ScriptValue_MakeInt64(&x.v, n);
        return x;
    }
    static Val Bool(double d) {
        Val x;
        ScriptValue_MakeBool(&x.v, false);
        x.v.real = d;
        return x;
    }
    static Val Str(const char* s) {
        Val x;
        ScriptValue_MakeString(&x.v, s);
        return x;
    }
    Val(Val&& o) noexcept : v(o.v) { ScriptValue_SetUndefined(&o.v); }
    ~Val() { ScriptValue_Release(&v); }
    ScriptValue* operator&() { return &v; }
    ScriptValue* operator->() { return &v; }
};
}  // namespace

TEST(Operators, ResultKindsFollowTheLeftOperand) {
    ErrorCapture errors;
    {
        Val b = Val::Bool(1.0), two = Val::I32(2), r;
        ScriptValue_Add(&r, &b, &two);
        EXPECT_TRUE(r->Is(ValueKind::Bool));
        EXPECT_EQ(r->real, 3.0);
        EXPECT_EQ(ScriptValue_TextForm(&r), "1");
    }
    {
        Val seven = Val::I32(7), two = Val::Real(2.0), r;
        ScriptValue_Div(&r, &seven, &two);
        EXPECT_TRUE(r->Is(ValueKind::Int32));
        EXPECT_EQ(r->i32, 3);
    }
    {
        Val seven = Val::Real(7.0), two = Val::I32(2), r;
        ScriptValue_Div(&r, &seven, &two);
        EXPECT_TRUE(r->Is(ValueKind::Real));
        EXPECT_EQ(r->real, 3.5);
    }
    {
        Val five = Val::I32(5), three = Val::Str("3"), r;
        ScriptValue_Sub(&r, &five, &three);
        EXPECT_EQ(r->i32, 2);
    }
    {
        Val a = Val::Str("ab"), b = Val::Str("cd"), r;
        ScriptValue_Add(&r, &a, &b);
        EXPECT_STREQ(ScriptValue_GetText(&r), "abcd");
        EXPECT_STREQ(ScriptValue_GetText(&a), "ab");
    }
    {
        Val n = Val::I64(INT64_MIN), r;
        ScriptValue_MulInt(&r, &n, 1);
        EXPECT_TRUE(r->Is(ValueKind::Int64));
        ScriptValue_Release(&r);
        Val r2;
        ScriptValue_IntSub(&r2, 10, &n);
        EXPECT_TRUE(r2->Is(ValueKind::Real));
    }
    EXPECT_TRUE(errors.messages().empty());
}

TEST(Operators, WrappingIntegerEdges) {
    ErrorCapture errors;
    Val min32 = Val::I32(INT32_MIN), minus1 = Val::Real(-1), r1;
    ScriptValue_Div(&r1, &min32, &minus1);
    EXPECT_EQ(r1->i32, INT32_MIN);
    Val min64 = Val::I64(INT64_MIN), r2;
    ScriptValue_Div(&r2, &min64, &minus1);
    EXPECT_EQ(r2->i64, INT64_MIN);
    Val max32 = Val::I32(INT32_MAX), r3;
    ScriptValue_PostIncrement(&max32, &r3);
    EXPECT_EQ(max32->i32, INT32_MIN);
    EXPECT_EQ(r3->i32, INT32_MAX);
    EXPECT_TRUE(errors.messages().empty());
}

TEST(Operators, Reports) {
    ErrorCapture errors;
    {
        Val u, r;
        ScriptValue_AddInt(&r, &u, 1);
        EXPECT_TRUE(r->Is(ValueKind::Undefined));
        EXPECT_TRUE(errors.messages().empty());
        Val r2;
        ScriptValue_SubInt(&r2, &u, 1);
        EXPECT_EQ(errors.last(), "invalid type for -= lhs=undefined (type=5), rhs=1 (type=0)");
        EXPECT_TRUE(r2->Is(ValueKind::Undefined));
    }
    {
        Val s = Val::Str("x"), r;
        ScriptValue_AddReal(&r, &s, 1.0);
        EXPECT_EQ(errors.last(), "unable to add a number to string");
        EXPECT_STREQ(ScriptValue_GetText(&r), "x");
    }
    {
        Val n = Val::I32(9), zero = Val::Str("0"), r;
        ScriptValue_Div(&r, &n, &zero);
        EXPECT_EQ(errors.last(), "DoDiv :: Divide by zero");
        EXPECT_EQ(r->i32, 9);
        Val big = Val::I64(9), r2;
        ScriptValue_DivReal(&r2, &big, 0.0);
        EXPECT_EQ(r2->i64, 9);
    }
    {
        Val s = Val::Str("t"), r;
        ScriptValue_PostDecrement(&s, &r);
        EXPECT_EQ(errors.last(), "invalid type for -- lhs=t (type=1), rhs=t (type=1)");
        EXPECT_STREQ(ScriptValue_GetText(&r), "t");
    }
    {
        Val real = Val::Real(1), zero = Val::Real(0), r;
        ScriptValue_Div(&r, &real, &zero);  // real division by zero is not an error
        EXPECT_TRUE(std::isinf(r->real));
    }
}

TEST(Operators, Compare) {
    struct Case {
        Val a, b;
        double eps;
        int expected;
    };
    Case cases[] = {
        {Val::I32(1), Val::Real(1 + 1e-7), 1e-5, 0},
        {Val::I32((1 << 24) + 1), Val::Real(1 << 24), 0.0, 0},  // single precision
        {Val::Real(1.0), Val::Real(1.000005), 1e-5, 0},
        {Val::Real(1.0), Val::Real(1.1), 1e-5, -1},
        {Val::Real(NAN), Val::Real(1), 1e-5, 1},
        {Val::I32(3), Val::I32(2), 0.5, 1},
        {Val::I64(1LL << 40), Val::I32(5), 0, 1},
        {Val::I64(3), Val::Real(3.9), 1.0, 0},  // the real is truncated, no epsilon
        {Val::I64(3), Val::Real(2.9), 1.0, 1},
        {Val::Bool(1), Val::I32(1), 0, 0},
        {Val::Real(1), Val::Str("1"), 0, -1},
        {Val::Str("1"), Val::Real(1), 0, 1},
        {Val(), Val::Real(1), 0, 1},
        {Val(), Val(), 0, 0},
        {Val::Str("abc"), Val::Str("abd"), 0, -1},
        {Val::Str("\xE9"), Val::Str("a"), 0, 1},  // bytes compare unsigned
        {Val::Str("same"), Val::Str("same"), 0, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(ScriptValue_Compare(&c.a, &c.b, c.eps), c.expected)
            << ScriptValue_TextForm(&c.a) << " vs " << ScriptValue_TextForm(&c.b);

    Val s1, s2;
    ScriptValue_MakeKind(&s1, ValueKind::String);
    ScriptValue_MakeKind(&s2, ValueKind::String);
    EXPECT_EQ(ScriptValue_Compare(&s1, &s2, 0), 1);  // strings without records never compare equal
}
