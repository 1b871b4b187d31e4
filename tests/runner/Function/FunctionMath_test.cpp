// Arithmetic, trigonometry, aggregates, random numbers, the epsilon and the conversions, through
// the table; and the direct entries against their table twins.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Files/Function/Function_Direct.h"
#include "runner/Function/MathFixture.h"

namespace {

using mathtest::MathTest;
using mathtest::Reports;
using mathtest::Val;

TEST_F(MathTest, RoundingArithmeticAndAggregates) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"round", {0.5}, 0},
        {"round", {1.5}, 2},
        {"round", {2.5}, 2},
        {"round", {3.5}, 4},
        {"round", {-2.5}, -2},
        {"round", {-0.6}, -1},
        {"floor", {-1.5}, -2},
        {"ceil", {-1.5}, -1},
        {"sign", {-3}, -1},
        {"sign", {0}, 0},
        {"sign", {0.1}, 1},
        {"frac", {-1.25}, -0.25},
        {"abs", {-4.5}, 4.5},
        {"sqr", {-3}, 9},
        {"sqrt", {16}, 4},
        {"logn", {2, 8}, 3},
        {"log2", {8}, 3},
        {"log10", {1000}, 3},
        {"power", {2, 10}, 1024},
        {"median", {3, 1, 2, 4}, 3},
        {"median", {5, 1, 3}, 3},
        {"median", {}, 0},
        {"mean", {1, 2, 6}, 3},
        {"mean", {}, 0},
        {"clamp", {5, 10, 1}, 1},
        {"clamp", {5, 1, 10}, 5},
        {"clamp", {-5, 1, 10}, 1},
        {"lerp", {10, 20, 1.5}, 25},
        {"degtorad", {180}, 3.1415927410125732},
        {"radtodeg", {3.1415927410125732}, 180},
    };
    for (Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name << " of " << c.args.size() << " arguments";
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(MathTest, MinAndMaxAnswerTheArgumentItselfTheFirstOnTies) {
    const Val& biggest = Call("max", {"10", 9});
    ASSERT_EQ(biggest.kind(), ValueKind::String);
    EXPECT_EQ(biggest.text(), "10");
    // Equal numbers: the first argument, kind and all.
    EXPECT_EQ(Call("min", {Val::Int32(5), 5.0}).kind(), ValueKind::Int32);
    EXPECT_EQ(Call("min", {5.0, Val::Int32(5)}).kind(), ValueKind::Real);
    EXPECT_EQ(Call("min", {5, "5"}).kind(), ValueKind::Real);
    EXPECT_EQ(Call("min", {"5", 5.0}).kind(), ValueKind::String);
    EXPECT_EQ(Call("max", {Val::Bool(true), 1}).kind(), ValueKind::Bool);
    EXPECT_EQ(Real("min", {3, -1, 2}), -1);
    EXPECT_EQ(Real("max3", {3, 7, 2}), 7);
    EXPECT_EQ(Real("min", {}), 0);
}

TEST_F(MathTest, NonFatalReportsLeaveZero) {
    struct Case {
        const char* name;
        double x;
        const char* report;
    } cases[] = {
        {"arcsin", 1.5, "Error in function arcsin()."},
        {"arccos", -1.5, "Error in function arccos()."},
        {"darcsin", 2, "Error in function arcsin()."},
        {"darccos", 2, "Error in function arccos()."},
        {"sqrt", -1, "Cannot apply sqrt to negative number."},
    };
    for (const Case& c : cases) {
        Reports().clear();
        EXPECT_EQ(Real(c.name, {c.x}), 0) << c.name;
        EXPECT_EQ(Reports(), std::vector<std::string>{c.report}) << c.name;
    }
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(MathTest, TrigonometryRoundsToFloatAndSnapsTinyResultsToZero) {
    const double pi = 3.141592653589793;
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"sin", {pi}, 0.0},  // -8.7e-8 for the float pi: snapped
        {"cos", {pi / 2}, 0.0},
        {"dcos", {90}, 0.0},
        {"dsin", {180}, 0.0},
        {"dsin", {90}, 1.0},
        {"sin", {0.5}, static_cast<float>(std::sin(static_cast<double>(0.5f)))},
        {"tan", {1}, static_cast<float>(std::tan(1.0))},
        {"arcsin", {1}, static_cast<float>(std::asin(1.0))},
        {"darcsin", {1}, 90},
        {"darccos", {0}, 90},
        {"darctan", {1}, 45},
        {"arctan2", {1, 1}, static_cast<float>(std::atan2(1.0, 1.0))},
        {"darctan2", {-1, 0}, -90},
        {"sin", {0.000001}, 0.0},  // below the snap
    };
    for (Case& c : cases) {
        const double r = Real(c.name, c.args);
        EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(r, static_cast<float>(r)) << c.name << " is a float widened";
    }
    EXPECT_FALSE(std::signbit(Real("sin", {pi})));
}

TEST_F(MathTest, RealParsesAsFarAsANumberGoesWhileTheGettersDoNot) {
    EXPECT_EQ(Real("real", {"12px"}), 12);
    EXPECT_EQ(Real("real", {" -3.5e1"}), -35);
    EXPECT_EQ(Real("real", {Val::Undefined()}), 0);
    EXPECT_TRUE(std::isnan(Real("floor", {"12px"})));
    EXPECT_EQ(Real("floor", {"12.5"}), 12);  // a whole number text reads through the getter
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(MathTest, StringInt64AndPtrConvert) {
    struct Case {
        Val value;
        const char* text;
    } cases[] = {{5, "5"}, {2.5, "2.50"}, {"abc", "abc"}, {Val::Bool(true), "1"}, {Val::Undefined(), "undefined"}};
    for (Case& c : cases)
        EXPECT_EQ(Text("string", {c.value}), c.text);
    const Val& n = Call("int64", {"42"});
    ASSERT_EQ(n.kind(), ValueKind::Int64);
    EXPECT_EQ(n.v.i64, 42);
    const Val& p = Call("ptr", {"ff"});
    ASSERT_EQ(p.kind(), ValueKind::Pointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.v.ptr), 0xFFu);
}

TEST_F(MathTest, TheEpsilonTakesOnlyValuesFromZeroToBelowOne) {
    struct Case {
        double set, expected;
    } cases[] = {{0.001, 0.001}, {1, 0.001}, {-0.5, 0.001}, {0, 1e-11}, {0.5, 0.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Call("math_set_epsilon", {c.set}).kind(), ValueKind::Undefined);
        EXPECT_EQ(Real("math_get_epsilon"), c.expected) << c.set;
    }
}

TEST_F(MathTest, UnseededDrawsAreZero) {
    EXPECT_EQ(Real("random", {10}), 0);
    EXPECT_EQ(Real("irandom", {10}), 0);
    EXPECT_EQ(Real("irandom_range", {5, 9}), 5);
    EXPECT_EQ(Real("random_range", {3, 8}), 3);
    EXPECT_EQ(Real("choose", {7, 8, 9}), 7);
    EXPECT_EQ(Real("random_get_seed"), 0);
}

TEST_F(MathTest, ASeedRepeatsItsSequence) {
    auto draw = [this]() {
        std::vector<double> seen;
        seen.push_back(Real("random", {100}));
        seen.push_back(Real("irandom", {1000}));
        seen.push_back(Real("irandom", {-3}));
        seen.push_back(Real("random_range", {10, -10}));
        seen.push_back(Real("irandom_range", {50, -50}));
        seen.push_back(Real("choose", {1, 2, 3, 4}));
        return seen;
    };
    EXPECT_EQ(Real("random_set_seed", {4000000000.0}), 0);
    EXPECT_EQ(Real("random_get_seed"), 4000000000.0);  // unsigned
    const std::vector<double> first = draw();
    Call("random_set_seed", {4000000000.0});
    EXPECT_EQ(draw(), first);
    EXPECT_NE(first[0], 0);
    EXPECT_GE(first[0], 0);
    EXPECT_LT(first[0], 100);
    EXPECT_GE(first[2], -3);
    EXPECT_LE(first[2], 0);
    EXPECT_GE(first[3], -10);
    EXPECT_LT(first[3], 10);
    EXPECT_GE(first[4], -50);
    EXPECT_LE(first[4], 50);

    // randomize reseeds only the cosmetic generator: the simulation sequence goes on.
    Call("random_set_seed", {4000000000.0});
    const double before = Real("random", {100});
    Call("random_set_seed", {4000000000.0});
    const double seed = Real("randomize");
    EXPECT_EQ(Real("random_get_seed"), 4000000000.0);
    EXPECT_EQ(Real("random", {100}), before);
    Random_Select(RandomStream::Cosmetic);
    EXPECT_EQ(static_cast<uint32_t>(Random_GetSeed()), static_cast<uint32_t>(seed));
    Random_Select(RandomStream::Simulation);
}

// How many generator words each row consumes: the next raw word shows where the sequence stands.
TEST_F(MathTest, EachRowAdvancesTheGeneratorByItsCount) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        int draws;
    } cases[] = {
        {"random", {1}, 1},       {"random_range", {0, 1}, 1},     {"irandom", {0}, 2},
        {"irandom", {9}, 2},      {"irandom_range", {3, 3}, 2},    {"choose", {5}, 1},
        {"choose", {5, 5, 5}, 1}, {"choose", {}, 0},
    };
    for (Case& c : cases) {
        Random_SetSeed(77);
        for (int i = 0; i < c.draws; ++i)
            Random_Next32();
        const uint32_t expected = Random_Next32();
        Random_SetSeed(77);
        const double r = Real(c.name, c.args);
        EXPECT_EQ(Random_Next32(), expected) << c.name;
        if (std::string(c.name) == "irandom" && c.args[0].real() == 0) {
            EXPECT_EQ(r, 0);
        }
    }
}

TEST_F(MathTest, DirectEntriesMatchTheirTableTwins) {
    Random_SetSeed(123);
    const double viaTable = Real("random", {50});
    Random_SetSeed(123);
    EXPECT_EQ(random_direct(50), viaTable);

    Random_SetSeed(5);
    const double rangeTable = Real("irandom_range", {-7, 7});
    Random_SetSeed(5);
    EXPECT_EQ(static_cast<double>(irandom_range_direct(7, -7)), rangeTable);
    // The whole int32 range wraps to an empty span: the low end.
    EXPECT_EQ(irandom_range_direct(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(abs_direct(-2), 2);

    Val a = "10", b = 9, c = -1;
    ScriptValue* values[] = {&a.v, &b.v, &c.v};
    Val result;
    EXPECT_EQ(max_direct(&result.v, 3, values), &result.v);
    ASSERT_EQ(result.kind(), ValueKind::String);
    EXPECT_EQ(result.text(), "10");
    min_direct(&result.v, 3, values);
    EXPECT_EQ(result.real(), -1);
    min_direct(&result.v, 0, values);
    EXPECT_EQ(result.kind(), ValueKind::Real);
    EXPECT_EQ(result.real(), 0);
    // No argument checks on this path: an undefined value reads as 0.
    Val u;
    ScriptValue* withUndefined[] = {&b.v, &u.v};
    min_direct(&result.v, 2, withUndefined);
    EXPECT_EQ(result.kind(), ValueKind::Undefined);
    EXPECT_TRUE(fatal.messages().empty());

    Random_SetSeed(11);
    const Val& chosen = Call("choose", {"x", "y", "z"});
    Random_SetSeed(11);
    choose_direct(&result.v, 3, values);
    const char* picks[] = {"x", "y", "z"};
    const ScriptValue* picked = values[0];
    for (int i = 0; i < 3; ++i)
        if (chosen.text() == picks[i]) picked = values[i];
    EXPECT_EQ(ScriptValue_TextForm(&result.v), ScriptValue_TextForm(const_cast<ScriptValue*>(picked)));
}

TEST_F(MathTest, AWrongKindIsReportedWithTheRowsName) {
    Call("floor", {Val::Undefined()});
    EXPECT_EQ(fatal.last(), "floor argument 1 incorrect type (5) expecting a Number (QZGR)");
    Call("sin", {"1"});
    EXPECT_EQ(fatal.last(), "sin argument 1 incorrect type (1) expecting a Number (QZGF)");
}

}  // namespace
