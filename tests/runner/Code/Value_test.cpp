#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Value.h"
#include "support/ErrorCapture.h"

namespace {
// A value that releases itself, so tests read as plain code.
struct Val {
    ScriptValue v;
    Val() { ScriptValue_SetUndefined(&v); }
    explicit Val(double d) { ScriptValue_MakeReal(&v, d); }
    explicit Val(const char* s) { ScriptValue_MakeString(&v, s); }
    ~Val() { ScriptValue_Release(&v); }
    ScriptValue* operator&() { return &v; }
    ScriptValue* operator->() { return &v; }
};

std::string Text(ScriptValue* v) { return ScriptValue_TextForm(v); }

void SetElement(ScriptValue* cell, int32_t index, double d) {
    Val src(d);
    ScriptValue_SetIndexed(cell, &src, index);
}
}  // namespace

TEST(ScriptValue, StaysSixteenBytesAndCopiesWholePointers) {
    static_assert(sizeof(ScriptValue) == 16);
    int anchor = 0;
    Val a, b;
    ScriptValue_MakePointer(&a, &anchor);
    ScriptValue_Assign(&b, &a);
    EXPECT_EQ(b->ptr, &anchor);
    EXPECT_EQ(ScriptValue_ToPointer(&b), reinterpret_cast<uintptr_t>(&anchor));
}

TEST(ScriptValue, TextForm) {
    ErrorCapture errors;
    struct Case {
        double value;
        const char* text;
    } cases[] = {{7.0, "7"}, {7.25, "7.25"}, {-0.5, "-0.50"}, {2.5, "2.50"}, {1e300, nullptr}, {-3.0, "-3"}};
    for (const auto& c : cases) {
        Val v(c.value);
        if (c.text) {
            EXPECT_EQ(Text(&v), c.text) << c.value;
        }
        else EXPECT_EQ(Text(&v).substr(0, 4), "1000") << c.value;
    }
    Val nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Text(&nan), "NaN");
    Val b;
    ScriptValue_MakeBool(&b, false);
    b->real = 0.5;
    EXPECT_EQ(Text(&b), "1");
    Val i, l, u;
    ScriptValue_MakeInt32(&i, -12);
    ScriptValue_MakeInt64(&l, 1LL << 40);
    EXPECT_EQ(Text(&i), "-12");
    EXPECT_EQ(Text(&l), "1099511627776");
    EXPECT_EQ(Text(&u), "undefined");

    Val arr;
    SetElement(&arr, 0, 1);
    SetElement(&arr, 1, 2);
    EXPECT_EQ(Text(&arr), "{ { 1,2 },  }");

    Val unset;
    ScriptValue_MakeKind(&unset, ValueKind::Unset);
    EXPECT_EQ(Text(&unset), "");
    EXPECT_EQ(errors.last(), "STRING argument is unset");
}

TEST(ScriptValue, SelfContainingArrayWritesInnerOccurrenceEmpty) {
    Val a;
    SetElement(&a, 0, 5);
    ScriptValue_SetIndexed(&a, &a, 1);  // a[1] = a: the owner writes in place, so a holds itself
    EXPECT_EQ(Text(&a), "{ { 5,{  } },  }");
    // A second conversion starts a new epoch and writes the same text.
    EXPECT_EQ(Text(&a), "{ { 5,{  } },  }");
    // Break the cycle so the records are freed.
    SetElement(&a, 1, 0);
}

TEST(ScriptValue, StringSharingAndRelease) {
    Val a("hello"), b;
    ScriptValue_Assign(&b, &a);
    EXPECT_EQ(a->str, b->str);
    EXPECT_EQ(a->str->refCount, 2);
    ScriptValue_Assign(&b, &b);
    EXPECT_EQ(a->str->refCount, 2);
    ScriptValue_SetString(&b, ScriptValue_GetText(&b));  // the text lives in the record being replaced
    EXPECT_STREQ(ScriptValue_GetText(&b), "hello");
    EXPECT_EQ(a->str->refCount, 1);
    EXPECT_EQ(ScriptValue_GetText(&b) == nullptr, false);
    Val r(1.0);
    EXPECT_EQ(ScriptValue_GetText(&r), nullptr);
}

TEST(ScriptValue, OwnedPointerIsNotSharedByCopies) {
    static int deleted = 0;
    struct Probe : OwnedObject {
        ~Probe() override { ++deleted; }
    };
    deleted = 0;
    {
        Val owner, copy;
        ScriptValue_MakePointer(&owner, new Probe, VALUE_FLAG_OWNED);
        ScriptValue_Assign(&copy, &owner);
        EXPECT_EQ(copy->flags & VALUE_FLAG_OWNED, 0u);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(ScriptValue, Conversions) {
    ErrorCapture errors;
    Val s1("12abc"), s2("0x1A"), s3("ff"), s4("  -3.5e2xyz"), s5("99999999999");
    EXPECT_EQ(ScriptValue_ToInt32(&s1), 12);
    EXPECT_EQ(ScriptValue_ToInt32(&s2), 0);
    EXPECT_EQ(ScriptValue_ToPointer(&s3), 255u);
    EXPECT_EQ(ScriptValue_ToPointer(&s2), 26u);
    EXPECT_EQ(ScriptValue_ToReal(&s4), -350.0);
    EXPECT_EQ(ScriptValue_ToInt32(&s5), INT32_MAX);
    EXPECT_EQ(ScriptValue_ToInt64(&s5), 99999999999LL);

    Val big(1e20), neg(-2.9), nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ScriptValue_ToInt32(&neg), -2);
    EXPECT_EQ(ScriptValue_ToInt32(&big), INT32_MIN);  // out of range: one defined answer
    EXPECT_EQ(ScriptValue_ToInt64(&nan), INT64_MIN);
    EXPECT_TRUE(errors.messages().empty());

    Val ptr;
    ScriptValue_MakePointer(&ptr, nullptr);
    EXPECT_EQ(ScriptValue_ToReal(&ptr), 0.0);
    EXPECT_EQ(errors.last(), "REAL argument incorrect type 3");
    Val unset;
    ScriptValue_MakeKind(&unset, ValueKind::Unset);
    EXPECT_EQ(ScriptValue_ToInt64(&unset), 0);
    EXPECT_EQ(errors.last(), "I64 argument is unset");
}

TEST(ScriptValue, ToRealOfEmptyArrayCreatesElementZero) {
    Val a;
    ScriptValue_MakeKind(&a, ValueKind::Array);
    a->arr = ScriptArray_Create(&a);
    EXPECT_EQ(ScriptValue_ToReal(&a), 0.0);
    ASSERT_EQ(a->arr->rowCount, 1);
    EXPECT_EQ(a->arr->rows[0].length, 1);
    EXPECT_TRUE(a->arr->rows[0].items[0].Is(ValueKind::Real));
}

TEST(ScriptValue, HashByKind) {
    ErrorCapture errors;
    Val r(-7.9), s("abc"), u;
    Val i;
    ScriptValue_MakeInt64(&i, 0x1234567800000042LL);
    EXPECT_EQ(ScriptValue_Hash(&r), static_cast<uint32_t>(-7));
    EXPECT_EQ(ScriptValue_Hash(&s), 0xCADBBE3Du);
    EXPECT_EQ(ScriptValue_Hash(&u), 0u);
    EXPECT_EQ(ScriptValue_Hash(&i), 0x42u);
    Val unset;
    ScriptValue_MakeKind(&unset, ValueKind::Unset);
    ScriptValue_Hash(&unset);
    EXPECT_EQ(errors.last(), "HASH argument is unset");
}

TEST(ScriptValue, ByteFormRoundTrip) {
    Buffer_Standard buffer(16, buffer_grow, 1);
    Val real(2.5), text("save me"), arr, vec;
    SetElement(&arr, 0, 1);
    Val inner("in");
    ScriptValue_SetIndexed(&arr, &inner, 32001);
    ScriptValue_MakeKind(&vec, ValueKind::Vec3);
    vec->real = 9.0;
    for (ScriptValue* v : {&real, &text, &arr, &vec}) ScriptValue_WriteToBuffer(v, &buffer);

    buffer.Seek(0, 0);
    Val back[4];
    for (auto& b : back) {
        b->bits = 0;
        ScriptValue_ReadFromBuffer(&b, &buffer);
    }
    EXPECT_EQ(back[0]->real, 2.5);
    EXPECT_STREQ(ScriptValue_GetText(&back[1]), "save me");
    EXPECT_EQ(Text(&back[2]), "{ { 1 }, { 0,in },  }");
    EXPECT_TRUE(back[3]->Is(ValueKind::Vec3));
    EXPECT_EQ(back[3]->bits, 0u);  // the payload is not stored
}

TEST(ScriptValue, ByteFormOfDamagedDataStaysInBounds) {
    // An array claiming a billion rows in a 12-byte buffer.
    Buffer_Standard buffer(12, buffer_fixed, 1);
    ScriptValue n;
    ScriptValue_MakeReal(&n, 2);
    buffer.Write(buffer_s32, &n);
    ScriptValue_MakeReal(&n, 1e9);
    buffer.Write(buffer_s32, &n);
    buffer.Seek(0, 0);
    Val v;
    ScriptValue_ReadFromBuffer(&v, &buffer);
    EXPECT_TRUE(v->Is(ValueKind::Array));
    EXPECT_EQ(v->arr->rowCount, 0);
}
