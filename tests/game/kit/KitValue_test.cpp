#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "support/ErrorCapture.h"

using wq::Value;

namespace {
int32_t RefCount(const Value& v) {
    return v.Raw()->str->refCount;
}
}  // namespace

TEST(KitValueTest, CopiesCountReferencesAndDestructionReleasesThem) {
    Value a = "text";
    ScriptString* record = a.Raw()->str;
    {
        Value b = a;
        Value c;
        c = b;
        EXPECT_EQ(record->refCount, 3);
        c = 5;  // assignment releases the string it held
        EXPECT_EQ(record->refCount, 2);
    }
    EXPECT_EQ(RefCount(a), 1);

    Value moved = std::move(a);
    EXPECT_EQ(moved.Raw()->str, record);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_TRUE(a.Is(ValueKind::Undefined));  // NOLINT: the moved-from value is defined as undefined
}

TEST(KitValueTest, AnArrayFollowsItsOwnerThroughMovesAndCopiesOnWriteWhenShared) {
    std::vector<Value> values;
    values.emplace_back();
    values[0].Set(0, 1);
    ScriptArray* array = values[0].Raw()->arr;
    for (int i = 0; i < 40; ++i)
        values.emplace_back(i);  // reallocations move the owner
    ASSERT_EQ(values[0].Raw()->arr, array);
    EXPECT_EQ(array->owner, values[0].Raw());

    values[0].Set(1, 2);  // the owner writes in place
    EXPECT_EQ(values[0].Raw()->arr, array);

    Value copy = values[0];
    copy.Set(0, 9);  // a holder that does not own a shared array writes into its own copy
    EXPECT_NE(copy.Raw()->arr, array);
    EXPECT_EQ(values[0].At(0).Real(), 1);
    EXPECT_EQ(copy.At(0).Real(), 9);
    EXPECT_EQ(copy.At(1).Real(), 2);
}

TEST(KitValueTest, ConversionsTruncateAndTruthIsAboveOneHalf) {
    struct Case {
        Value v;
        int32_t integer;
        bool truth;
    };
    const Case cases[] = {
        {Value(0.5), 0, false}, {Value(0.51), 0, true},    {Value(-2.7), -2, false},
        {Value(), 0, false},    {Value("12ab"), 12, true}, {Value::Bool(true), 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.Int(), c.integer) << c.v.Real();
        EXPECT_EQ(c.v.Truth(), c.truth) << c.v.Real();
    }
}

TEST(KitValueTest, ConversionsReportWithTheRuntimesMessages) {
    ErrorCapture errors;
    ScriptValue raw;
    ScriptValue_MakeKind(&raw, ValueKind::Unset);
    Value unset = Value::Adopt(&raw);
    EXPECT_EQ(unset.Real(), 0);
    EXPECT_EQ(errors.last(), "REAL argument is unset");
}

// The operator follows the operands' static types, as the compiled code chose its routine: a
// number operand takes the number form, whose rules differ on other kinds.
TEST(KitValueTest, OperatorsRouteToTheRoutineOfTheirOperandTypes) {
    ErrorCapture errors;
    Value text = "abc";

    Value joined = text + Value("def");  // ScriptValue_Add joins texts
    EXPECT_STREQ(joined.Text(), "abcdef");
    Value prefixed = "Icon: " + Value("3");
    EXPECT_STREQ(prefixed.Text(), "Icon: 3");

    errors.Messages().clear();
    Value unchanged = text + 1;  // ScriptValue_AddInt refuses a string
    EXPECT_STREQ(unchanged.Text(), "abc");
    EXPECT_EQ(errors.last(), "unable to add a number to string");

    Value seven = Value::Int32(7);
    Value quotient = seven / 2.0;  // the left operand's kind decides: integer division
    EXPECT_TRUE(quotient.Is(ValueKind::Int32));
    EXPECT_EQ(quotient.Int(), 3);
    Value real = 7.0 / Value::Int32(2);  // ScriptValue_RealDiv: a real
    EXPECT_TRUE(real.Is(ValueKind::Real));
    EXPECT_EQ(real.Real(), 3.5);

    Value difference = 5 - Value("3");  // ScriptValue_IntSub converts the string
    EXPECT_EQ(difference.Real(), 2);

    errors.Messages().clear();
    Value none;
    Value stillNone = none - 1;
    EXPECT_TRUE(stillNone.Is(ValueKind::Undefined));
    EXPECT_EQ(errors.last(), "invalid type for -= lhs=undefined (type=5), rhs=1 (type=0)");

    Value flag = Value::Bool(true) + 2;
    EXPECT_TRUE(flag.Is(ValueKind::Bool));
    EXPECT_EQ(flag.Real(), 3);
}

TEST(KitValueTest, IncrementsAndCompoundAssignmentsChangeTheValueInPlace) {
    Value n = 1;
    Value old = n++;
    EXPECT_EQ(old.Real(), 1);
    EXPECT_EQ(n.Real(), 2);
    ++n;
    n *= 10;
    n -= Value(5);
    n /= 5;
    EXPECT_EQ(n.Real(), 5);

    Value text = "a";
    text += "b";
    EXPECT_STREQ(text.Text(), "ab");
}

TEST(KitValueTest, ReadingOutsideAnArrayIsFatalAndYieldsUndefined) {
    ErrorCapture errors;
    Value a;
    a.Set(1, 2, 7);  // row 1, column 2
    EXPECT_EQ(a.At(1, 2).Real(), 7);
    EXPECT_EQ(a.At(1, 1).Real(), 0);  // grown elements read as real 0

    Value missing = a.At(3, 0);
    EXPECT_TRUE(missing.Is(ValueKind::Undefined));
    EXPECT_EQ(errors.last(), "first index out of bounds request 3 maximum size is 2");
    a.At(1, 5);
    EXPECT_EQ(errors.last(), "second index out of bounds request 1,5 maximum size is 3");
}
