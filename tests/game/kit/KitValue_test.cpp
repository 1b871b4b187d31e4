#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

namespace {
// Same kind, and the same text or number.
bool Same(const Value& a, const Value& b) {
    if (a.Kind() != b.Kind()) return false;
    if (a.Is(ValueKind::String)) return std::string(a.Text()) == b.Text();
    if (a.Is(ValueKind::Undefined)) return true;
    return a.Real() == b.Real();
}
// A bool value holding another number, as arithmetic on a bool leaves it.
Value BoolHolding(double d) {
    Value b = Value::Bool(true);
    b.Raw()->real = d;
    return b;
}
std::string Shown(const Value& v) {
    return ScriptValue_TextForm(v.Raw()) + " (kind " + std::to_string(static_cast<int>(v.Kind())) + ")";
}
}  // namespace

// Every operator of Kit_Value.h, one row or more each. The routine follows the operands' static
// types, as the compiled code chose it, so operands of other kinds show where the forms differ
// (see the table at the top of Kit_Value.h).
TEST(KitValueTest, EveryOperatorTakesTheRoutineOfItsSpelling) {
    struct Case {
        const char* spelling;  // v: the Value operand; the runtime routine in brackets
        Value v;
        Value (*op)(Value& v);
        Value result;
        const char* error = "";                     // the last error the operator reported, "" for none
        std::optional<Value> after = std::nullopt;  // v afterwards; none: unchanged
    };
    const Case cases[] = {
        {"v + w [Add]: texts join", "abc", [](Value& v) { return v + Value("def"); }, "abcdef"},
        {"v + w [Add]: undefined reports", Value(), [](Value& v) { return v + Value(1); }, Value(),
         "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"},
        {"v + 1 [AddInt]: a text refuses", "abc", [](Value& v) { return v + 1; }, "abc",
         "unable to add a number to string"},
        {"v + 1 [AddInt]: undefined stays, silently", Value(), [](Value& v) { return v + 1; }, Value()},
        {"v + 1 [AddInt]: the kind stays", Value::Bool(true), [](Value& v) { return v + 2; }, BoolHolding(3)},
        {"v + 1.0 [AddReal]: truncated for an integer", Value::Int32(7), [](Value& v) { return v + 2.9; },
         Value::Int32(9)},
        {"v + 1.0f [AddFloat]: the float widened", 0.1, [](Value& v) { return v + 0.1f; },
         0.1 + static_cast<double>(0.1f)},
        {"1 + v [IntAdd]: always a real", Value::Int32(2), [](Value& v) { return 1 + v; }, 3},
        {"1 + v [IntAdd]: a text converts", "3", [](Value& v) { return 1 + v; }, 4},
        {"1.0 + v [RealAdd]: always a real", Value::Int32(2), [](Value& v) { return 0.5 + v; }, 2.5},
        {"\"text\" + v [Add]: texts join", "3", [](Value& v) { return "Icon: " + v; }, "Icon: 3"},
        {"\"text\" + v [Add]: a number adds nothing", 3, [](Value& v) { return "n = " + v; }, "n = "},

        {"v - w [Sub]: an integer stays one", Value::Int32(7), [](Value& v) { return v - Value(2.9); },
         Value::Int32(5)},
        {"v - 1 [SubInt]: undefined reports", Value(), [](Value& v) { return v - 1; }, Value(),
         "invalid type for -= lhs=undefined (type=5), rhs=1 (type=0)"},
        {"v - 1.0 [SubReal]: truncated for an integer", Value::Int32(7), [](Value& v) { return v - 2.9; },
         Value::Int32(5)},
        {"5 - v [IntSub]: a text converts", "3", [](Value& v) { return 5 - v; }, 2},
        {"5.0 - v [RealSub]: always a real", Value::Int32(2), [](Value& v) { return 0.5 - v; }, -1.5},

        {"v * w [Mul]: an integer stays one", Value::Int32(3), [](Value& v) { return v * Value(2.5); },
         Value::Int32(6)},
        {"v * w [Mul]: a text reports", "a", [](Value& v) { return v * Value(2); }, "a",
         "invalid type for *= lhs=a (type=1), rhs=2 (type=0)"},
        {"v * 2 [MulInt]", Value::Int32(3), [](Value& v) { return v * 2; }, Value::Int32(6)},
        {"v * 2.0 [MulReal]: truncated for an integer", Value::Int32(3), [](Value& v) { return v * 2.5; },
         Value::Int32(6)},
        {"2 * v [IntMul]: always a real", Value::Int32(3), [](Value& v) { return 2 * v; }, 6},
        {"2.0 * v [Mul of a real]: always a real", Value::Int32(3), [](Value& v) { return 2.5 * v; }, 7.5},

        {"v / w [Div]: integer division", Value::Int32(7), [](Value& v) { return v / Value(2); },
         Value::Int32(3)},
        {"v / w [Div]: by zero reports, v stays", Value::Int32(7), [](Value& v) { return v / Value(0); },
         Value::Int32(7), "DoDiv :: Divide by zero"},
        {"v / 2.0 [DivReal]: the left kind decides", Value::Int32(7), [](Value& v) { return v / 2.0; },
         Value::Int32(3)},
        {"v / 2 [DivReal]", 7, [](Value& v) { return v / 2; }, 3.5},
        {"7.0 / v [RealDiv]: always a real", Value::Int32(2), [](Value& v) { return 7.0 / v; }, 3.5},
        {"7 / v [RealDiv]: always a real", Value::Int32(2), [](Value& v) { return 7 / v; }, 3.5},

        {"v += w [AddAssign]", "a", [](Value& v) -> Value { return v += "b"; }, "ab", "", Value("ab")},
        {"v += 1 [AddAssign]: a number adds nothing to a text", "a", [](Value& v) -> Value { return v += 1; },
         "a", "", Value("a")},
        {"v -= w [SubAssign]", 30, [](Value& v) -> Value { return v -= Value(5); }, 25, "", Value(25)},
        {"v *= w [MulAssign]", 3, [](Value& v) -> Value { return v *= 10; }, 30, "", Value(30)},
        {"v /= w [DivAssign]", 25, [](Value& v) -> Value { return v /= 5; }, 5, "", Value(5)},
        {"v++ [PostIncrement]: the old value", 1, [](Value& v) { return v++; }, 1, "", Value(2)},
        {"v-- [PostDecrement]: the kind stays", Value::Int32(1), [](Value& v) { return v--; },
         Value::Int32(1), "", Value::Int32(0)},
        {"++v [PostIncrement]: the new value", 2, [](Value& v) -> Value { return ++v; }, 3, "", Value(3)},
        {"--v [PostDecrement]: a text reports", "a", [](Value& v) -> Value { return --v; }, "a",
         "invalid type for -- lhs=a (type=1), rhs=a (type=1)", Value("a")},
    };
    ErrorCapture errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelling);
        errors.Messages().clear();
        Value v = c.v;
        Value result = c.op(v);
        EXPECT_TRUE(Same(result, c.result)) << Shown(result) << " wanted " << Shown(c.result);
        EXPECT_EQ(errors.last(), c.error);
        EXPECT_LE(errors.messages().size(), 1u);
        const Value& after = c.after ? *c.after : c.v;
        EXPECT_TRUE(Same(v, after)) << Shown(v) << " wanted " << Shown(after);
    }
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
