#include <gtest/gtest.h>

#include <cmath>

#include "kit/Kit.h"

using wq::Value;

TEST(KitCompareTest, RealsCompareUnderTheGamesEpsilon) {
    const double nan = std::nan("");
    struct Case {
        double a, b;
        bool eq, ne, lt, le, gt, ge;
    };
    const Case cases[] = {
        {1.0, 1.0 + 5e-11, true, false, false, true, false, true},
        {1.0 + 5e-11, 1.0, true, false, false, true, false, true},
        {1.0, 1.0 + 2e-10, false, true, true, true, false, false},
        {1.0 + 2e-10, 1.0, false, true, false, false, true, true},
        {nan, 0.0, false, true, false, false, false, false},
        {0.0, nan, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(wq::Eq(c.a, c.b), c.eq);
        EXPECT_EQ(wq::Ne(c.a, c.b), c.ne);
        EXPECT_EQ(wq::Lt(c.a, c.b), c.lt);
        EXPECT_EQ(wq::Le(c.a, c.b), c.le);
        EXPECT_EQ(wq::Gt(c.a, c.b), c.gt);
        EXPECT_EQ(wq::Ge(c.a, c.b), c.ge);
    }
}

TEST(KitCompareTest, ValuesCompareByTheirKindsThroughTheRuntime) {
    struct Case {
        Value a, b;
        int32_t order;
    };
    const Case cases[] = {
        {Value(2), Value(2.0 + 5e-11), 0},               // reals within the epsilon
        {Value(0), Value("a"), -1},                      // a real orders before anything else
        {Value("a"), Value(0), 1},                       //
        {Value("abc"), Value("abd"), -1},                // texts byte by byte
        {Value(), Value(), 0},                           // two undefined values
        {Value::Int32(16777217), Value(16777216.0), 0},  // int32 with real in single precision
        {Value::Int64(5), Value(5.0 + 1e-12), 0},        // 64-bit: the real truncated, exact
        {Value::Int64(5), Value(5.9), 0},                //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wq::Compare(c.a, c.b), c.order) << c.a.Real() << " vs " << c.b.Real();
        EXPECT_EQ(wq::Eq(c.a, c.b), c.order == 0);
        EXPECT_EQ(wq::Lt(c.a, c.b), c.order < 0);
        EXPECT_EQ(wq::Ge(c.a, c.b), c.order >= 0);
    }
}
