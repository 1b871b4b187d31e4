// Numbers as text: shortest digits and the switch to exponent form, fixed precision, radix digits
// and the finiteness test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Files/ScriptObject/ScriptObject.h"

namespace {

std::string Text(double d, int precision = 0, int size = 256) {
    char buffer[512];
    char* end = JS_NumberToText(buffer, &d, precision, size);
    return end ? std::string(buffer, end) : "<null>";
}

TEST(NumberText, ShortestDigitsAndTheirLayout) {
    const struct {
        double value;
        const char* text;
    } kCases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {9007199254740992.0, "9007199254740992"},  // 2^53: sixteen digits, no exponent
        {-1e-7, "-1e-7"},
        {5e-324, "5e-324"},  // the smallest denormal
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},  // n = 2: fixed up to k = n + 20
        {1.5e22, "1.5e+22"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},  // k = -5: still fixed
        {123.456, "123.456"},
        {-42.0, "-42"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Text(c.value), c.text) << c.value;
}

TEST(NumberText, PrecisionGivesThatManyDigitsWithoutTrailingZeros) {
    EXPECT_EQ(Text(1.0 / 3.0, 3), "0.333");
    EXPECT_EQ(Text(2.0 / 3.0, 2), "0.67");
    EXPECT_EQ(Text(1234.5, 2), "1200");
    EXPECT_EQ(Text(1.5, 5), "1.5");
}

TEST(NumberText, SmallBuffersGiveNull) {
    EXPECT_EQ(Text(1.0, 0, 9), "<null>");     // below precision + 10
    EXPECT_EQ(Text(1.0, 20, 29), "<null>");
    char buffer[8];
    const char digits[] = "12345";
    EXPECT_EQ(JS_LayOutDigits(buffer, digits, digits + 5, 5, false, 10), nullptr) << "n + 6 bytes at least";
    char wide[32];
    // Fixed form with trailing zeros that do not fit.
    EXPECT_EQ(JS_LayOutDigits(wide, digits, digits + 5, 20, false, 12), nullptr);
    ASSERT_NE(JS_LayOutDigits(wide, digits, digits + 5, 20, true, 32), nullptr);
    EXPECT_STREQ(wide, "-12345000000000000000");
}

TEST(NumberText, RadixDigits) {
    char buffer[1280];
    const struct {
        double value;
        int radix;
        const char* text;
    } kIntegers[] = {{255, 16, "ff"}, {0, 2, "0"}, {0, 36, "0"}, {35, 36, "z"}, {5, 2, "101"}, {4294967296.0, 16, "100000000"}};
    for (const auto& c : kIntegers) {
        JS_IntegerToRadixText(buffer, c.value, c.radix);
        EXPECT_STREQ(buffer, c.text) << c.value << " in radix " << c.radix;
    }
    JS_FractionToRadixText(buffer, sizeof buffer, 0.5, 2);
    EXPECT_STREQ(buffer, "1");
    JS_FractionToRadixText(buffer, sizeof buffer, 0.75, 16);
    EXPECT_STREQ(buffer, "c");
    // One half in base 3 never ends: the capacity bounds it.
    JS_FractionToRadixText(buffer, 10, 0.5, 3);
    EXPECT_EQ(std::string(buffer).size(), 9u);
    EXPECT_EQ(std::string(buffer).substr(0, 4), "1111");
}

TEST(NumberText, NanOrInfinite) {
    const double kYes[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double d : kYes)
        EXPECT_TRUE(JS_IsNanOrInfinite(&d)) << d;
    const double kNo[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 0.0, 5e-324};
    for (double d : kNo)
        EXPECT_FALSE(JS_IsNanOrInfinite(&d)) << d;
}

}  // namespace
