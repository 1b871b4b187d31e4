// Type checks and the array rows: the setters change the caller's array through the argument.
#include "Files/Code/Code_Error.h"
#include "runner/Function/MathFixture.h"

namespace {

using mathtest::MathTest;
using mathtest::Val;

// A one-row array of n elements 10, 20, 30 ...
Val Row(int n) {
    Val a;
    for (int i = 0; i < n; ++i) {
        ScriptValue e;
        ScriptValue_MakeReal(&e, 10.0 * (i + 1));
        ScriptValue_SetIndexed(&a.v, &e, i);
    }
    return a;
}

TEST_F(MathTest, TypeChecksTestTheKindOnly) {
    Val array = Row(1);
    ScriptValue p;
    ScriptValue_MakePointer(&p, nullptr);
    Val pointer;
    pointer.v = p;
    const struct {
        Val value;
        const char* kind;
    } values[] = {{1.0, "is_real"},        {"s", "is_string"},         {array, "is_array"},
                  {pointer, "is_ptr"},     {Val(), "is_undefined"},    {Val::Int64(3), "is_int64"},
                  {Val::Bool(true), "is_bool"}};
    const char* checks[] = {"is_real", "is_string", "is_array", "is_ptr", "is_vec3", "is_undefined",
                            "is_int32", "is_vec4", "is_matrix", "is_int64", "is_bool"};
    for (const auto& v : values)
        for (const char* check : checks)
            EXPECT_EQ(Real(check, {v.value}), std::string(check) == v.kind ? 1 : 0) << check << " of " << v.kind;
}

TEST_F(MathTest, ArrayMeasures) {
    Val a = Row(3);
    ScriptValue e;
    ScriptValue_MakeReal(&e, 1);
    ScriptValue_SetIndexed(&a.v, &e, 2 * ARRAY_ROW_STRIDE + 4);  // row 2 of 5, row 1 empty
    EXPECT_EQ(Real("array_length_1d", {a}), 3);
    EXPECT_EQ(Real("array_length_1d", {7}), 0);
    EXPECT_EQ(Real("array_height_2d", {a}), 3);
    EXPECT_EQ(Real("array_height_2d", {a, 1}), 0);  // only with one argument
    EXPECT_EQ(Real("array_length_2d", {a, 2}), 5);
    EXPECT_EQ(Real("array_length_2d", {a, 1}), 0);
    EXPECT_EQ(Real("array_length_2d", {a, 3}), 0);
    EXPECT_EQ(Real("array_length_2d", {a, -1}), 0);
    EXPECT_EQ(Real("array_length_2d", {"x", 0}), 0);
}

TEST_F(MathTest, ArrayGetCopiesOrReportsOutOfRange) {
    Val a = Row(3);
    EXPECT_EQ(Real("array_get", {a, 1}), 20);
    EXPECT_EQ(Call("array_get", {5, 1}).kind(), ValueKind::Undefined);  // not an array
    EXPECT_TRUE(fatal.messages().empty());

    EXPECT_EQ(Real("array_get", {a, 5}), 0);
    EXPECT_EQ(fatal.messages(), std::vector<std::string>{"array_get :: Index [0,5] out of range [1,3]"});
    EXPECT_EQ(Real("array_get", {a, ARRAY_ROW_STRIDE + 1}), 0);
    EXPECT_EQ(fatal.last(), "array_get :: Index [1,1] out of range [1,-1]");

    // With errors suppressed nothing is reported and the answer is 0 all the same.
    ErrorSuppressed = true;
    EXPECT_EQ(Real("array_get", {a, 7}), 0);
    ErrorSuppressed = false;
    EXPECT_EQ(fatal.messages().size(), 2u);

    EXPECT_EQ(Real("array_get_2D", {a, 0, 2}), 30);
    EXPECT_EQ(Real("array_get_2D", {a, 0, 9}), 0);  // no report
    EXPECT_EQ(Call("array_get_2D", {a, 2}).kind(), ValueKind::Undefined);
    EXPECT_EQ(fatal.messages().size(), 2u);
}

TEST_F(MathTest, SettersChangeTheCallersArray) {
    Val a = Row(3);
    Val index = 1, value = "new", far = 4;
    EXPECT_EQ(CallOn("array_set", {&a, &index, &value}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Text("array_get", {a, 1}), "new");

    Val pre = 99;
    EXPECT_EQ(CallOn("array_set_pre", {&a, &index, &pre}).real(), 99);
    EXPECT_EQ(Real("array_get", {a, 1}), 99);

    Val post = 7;
    EXPECT_EQ(CallOn("array_set_post", {&a, &index, &post}).real(), 99);  // the old value
    EXPECT_EQ(CallOn("array_set_post", {&a, &far, &post}).real(), 0);     // missing: 0, then made
    EXPECT_EQ(Real("array_length_1d", {a}), 5);
    EXPECT_EQ(Real("array_get", {a, 4}), 7);

    Val row = 2, column = 1, cell = "c";
    EXPECT_EQ(CallOn("array_set_2D", {&a, &row, &column, &cell}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Text("array_get_2D", {a, 2, 1}), "c");
    EXPECT_EQ(CallOn("array_set_2D_pre", {&a, &row, &column, &pre}).real(), 99);
    EXPECT_EQ(CallOn("array_set_2D_post", {&a, &row, &column, &post}).real(), 99);
    EXPECT_EQ(Real("array_get_2D", {a, 2, 1}), 7);
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(MathTest, SettersCheckTheirArguments) {
    Val a = Row(1), i = 0, v = 1, notArray = 3;
    struct Case {
        const char* name;
        std::vector<Val*> args;
        const char* report;
    } cases[] = {
        {"array_set", {&notArray, &i, &v}, "array_set :: argument 0 is not an array"},
        {"array_set", {&a, &i}, "array_set :: takes 3 arguments"},
        {"array_set_pre", {&a, &i, &v, &v}, "array_set :: takes 3 arguments"},
        {"array_set_2D", {&a, &i, &v}, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D_pre", {&notArray, &i, &i, &v}, "array_set_2d :: argument 0 is not an array"},
        {"array_set_2D_post", {&a, &i, &i}, "array_set_2d :: takes 4 arguments"},
        {"array_set_post", {&notArray, &i, &v}, "trying to index a variable which is not an array"},
    };
    for (const Case& c : cases) {
        ErrorCapture::Messages().clear();
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id));
        std::vector<ScriptValue> raw;
        for (Val* arg : c.args)
            raw.push_back(arg->v);
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id, raw.data());
        EXPECT_EQ(fatal.messages(), std::vector<std::string>{c.report}) << c.name;
    }
    EXPECT_EQ(Real("array_get", {a, 0}), 10);  // nothing was set
    EXPECT_EQ(Real("array_length_1d", {a}), 1);
    EXPECT_EQ(notArray.real(), 3);
}

}  // namespace
