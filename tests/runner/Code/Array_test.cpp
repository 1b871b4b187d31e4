#include <gtest/gtest.h>

#include "Files/Code/Code_Value.h"
#include "Platform/MemoryManager.h"
#include "support/ErrorCapture.h"

namespace {
struct Val {
    ScriptValue v;
    Val() { ScriptValue_SetUndefined(&v); }
    explicit Val(double d) { ScriptValue_MakeReal(&v, d); }
    ~Val() { ScriptValue_Release(&v); }
    ScriptValue* operator&() { return &v; }
    ScriptValue* operator->() { return &v; }
};

void Set(ScriptValue* cell, int32_t index, double d) {
    Val src(d);
    ScriptValue_SetIndexed(cell, &src, index);
}

double Get(ScriptValue* cell, int32_t index, bool* ok = nullptr) {
    Val out;
    bool r = ScriptValue_GetIndexed(&out, cell, index);
    if (ok) *ok = r;
    return ScriptValue_ToReal(&out);
}
}  // namespace

TEST(ScriptArray, GrowsExactlyAndZeroFills) {
    Val a;
    Set(&a, 2, 7);
    ASSERT_EQ(a->arr->rowCount, 1);
    EXPECT_EQ(a->arr->rows[0].length, 3);
    EXPECT_EQ(Get(&a, 0), 0.0);
    EXPECT_TRUE(a->arr->rows[0].items[1].Is(ValueKind::Real));

    Val b;
    Set(&b, 32000 * 3 + 5, 1);
    ASSERT_EQ(b->arr->rowCount, 4);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(b->arr->rows[r].length, 0);
    EXPECT_EQ(b->arr->rows[3].length, 6);
}

TEST(ScriptArray, CopyOnWrite) {
    Val a, b;
    Set(&a, 0, 1);
    ScriptValue_Assign(&b, &a);
    EXPECT_EQ(a->arr, b->arr);
    Set(&b, 0, 2);  // B is not the owner: it takes its own copy
    EXPECT_NE(a->arr, b->arr);
    EXPECT_EQ(Get(&a, 0), 1.0);
    EXPECT_EQ(Get(&b, 0), 2.0);

    Val c;
    ScriptValue_Assign(&c, &a);
    Set(&a, 0, 3);  // A owns the record: it writes in place, and C sees it
    EXPECT_EQ(a->arr, c->arr);
    EXPECT_EQ(Get(&c, 0), 3.0);
}

TEST(ScriptArray, AssignmentGivesOwnershipOnlyWhenNone) {
    Val a, b;
    Set(&a, 0, 1);
    ScriptValue_Assign(&b, &a);
    EXPECT_EQ(a->arr->owner, &a.v);
    ScriptValue_Release(&a);  // releasing the owner clears the field
    EXPECT_EQ(b->arr->owner, nullptr);
    EXPECT_EQ(b->arr->refCount, 1);
    Val c;
    ScriptValue_Assign(&c, &b);
    EXPECT_EQ(c->arr->owner, &c.v);
}

TEST(ScriptArray, FailedReadsAndWritesFillTheFault) {
    ErrorCapture errors;
    Val a;
    Set(&a, 0, 1);
    bool ok = true;
    EXPECT_EQ(Get(&a, -1, &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ArrayAccessFault.row, 0);
    EXPECT_EQ(ArrayAccessFault.column, -1);
    EXPECT_EQ(ArrayAccessFault.rowLength, 1);

    Get(&a, 32000 * 5, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ArrayAccessFault.rowCount, 1);
    EXPECT_EQ(ArrayAccessFault.rowLength, -1);

    Set(&a, -32000 * 2, 4);  // negative row: nothing stored
    EXPECT_EQ(a->arr->rowCount, 1);

    Val scalar(4);
    EXPECT_EQ(Get(&scalar, ARRAY_INDEX_WHOLE), 4.0);
    EXPECT_TRUE(errors.messages().empty());
    Get(&scalar, 3);
    EXPECT_EQ(errors.last(), "trying to index a variable which is not an array");
}

TEST(ScriptArray, ElementAtReportsBounds) {
    ErrorCapture errors;
    Val a;
    Set(&a, 1, 1);
    EXPECT_NE(ScriptValue_ElementAt(&a, 1), nullptr);
    EXPECT_EQ(ScriptValue_ElementAt(&a, 32000), nullptr);
    EXPECT_EQ(errors.last(), "first index out of bounds request 1 maximum size is 1");
    EXPECT_EQ(ScriptValue_ElementAt(&a, 5), nullptr);
    EXPECT_EQ(errors.last(), "second index out of bounds request 0,5 maximum size is 2");
    Val scalar(1);
    EXPECT_EQ(ScriptValue_ElementAt(&scalar, 0), &scalar.v);
    EXPECT_EQ(errors.last(), "trying to index variable that is not an array");
}

TEST(ScriptArray, ReleasingTheLastHolderReleasesNestedValues) {
    Val outer, inner, keep;
    Set(&inner, 0, 9);
    ScriptValue_Assign(&keep, &inner);
    ScriptValue_SetIndexed(&outer, &inner, 0);
    EXPECT_EQ(inner->arr->refCount, 3);
    ScriptValue_Release(&outer);
    EXPECT_EQ(inner->arr->refCount, 2);
    ScriptValue_Release(&inner);
    EXPECT_EQ(keep->arr->refCount, 1);
    EXPECT_EQ(Get(&keep, 0), 9.0);
}

TEST(ScriptString, DuplicateAndConcat) {
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    char* a = String_Concat("ab", nullptr);
    EXPECT_STREQ(a, "ab");
    char* b = String_Concat("ab", "cd");
    EXPECT_STREQ(b, "abcd");
    EXPECT_EQ(String_Duplicate(nullptr), nullptr);
    MM_FREE(a);
    MM_FREE(b);
}
