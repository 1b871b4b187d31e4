// The string rows through the table: characters are 16-bit code points of UTF-8 texts, positions
// 1-based.
#include "runner/Function/MathFixture.h"

namespace {

using mathtest::MathTest;
using mathtest::Reports;
using mathtest::Val;

TEST_F(MathTest, StringRowsAnswerTexts) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        const char* expected;
    } cases[] = {
        {"chr", {65}, "A"},
        {"chr", {321}, "\xC5\x81"},
        {"chr", {0x20AC}, "\xE2\x82\xAC"},
        {"chr", {0x10041}, "A"},  // low 16 bits
        {"chr", {0}, ""},
        {"chr", {-191}, "A"},  // below 128: the low 7 bits
        {"ansi_char", {0x141}, "A"},
        {"ansi_char", {0}, ""},
        {"string_copy", {"hello", 0, 2}, "he"},
        {"string_copy", {"hello", 4, 10}, "lo"},
        {"string_copy", {"hello", 9, 1}, ""},
        {"string_copy", {"hello", 2, -1}, ""},
        {"string_copy", {"h\xC3\xA9llo", 2, 2}, "\xC3\xA9l"},
        {"string_char_at", {"abc", 0}, "a"},
        {"string_char_at", {"abc", 4}, ""},
        {"string_char_at", {"h\xC3\xA9llo", 2}, "\xC3\xA9"},
        {"string_delete", {"hello", 2, 2}, "hlo"},
        {"string_delete", {"hello", 2, 0}, "hello"},
        {"string_delete", {"hello", 6, 1}, "hello"},
        {"string_delete", {"hello", 0, 2}, "hello"},
        {"string_delete", {"hello", 4, 99}, "hel"},
        {"string_insert", {"XY", "abc", 10}, "abcXY"},
        {"string_insert", {"XY", "abc", 0}, "XYabc"},
        {"string_insert", {"XY", "abc", 2}, "aXYbc"},
        {"string_replace", {"abcabc", "bc", ""}, "aabc"},
        {"string_replace", {"abc", "", "x"}, "abc"},
        {"string_replace_all", {"aaa", "a", "aa"}, "aaaaaa"},
        {"string_replace_all", {"h\xC3\xA9-h\xC3\xA9", "\xC3\xA9", "e"}, "he-he"},
        {"string_replace_all", {"abc", "x", "y"}, "abc"},
        {"string_repeat", {"ab", 3}, "ababab"},
        {"string_repeat", {"ab", 0}, ""},
        {"string_letters", {"a1-B2"}, "aB"},
        {"string_digits", {"a1-B2"}, "12"},
        {"string_lettersdigits", {"a1-B2\xC3\xA9"}, "a1B2"},
        {"string_upper", {"abC1"}, "ABC1"},
        {"string_lower", {"AbC1"}, "abc1"},
        {"string_format", {3.14159, 3, 2}, " 3.14"},
        {"string_format", {1.5, 3, 2}, " 1.50"},
        {"string_format", {-12345.678, 1, 1}, "-12345.7"},  // never cut
        {"string_format", {"x", 3, 2}, "x"},
        {"string_set_byte_at", {"abc", 2, 0x41}, "aAc"},
        {"string_set_byte_at", {"abc", 2, 0}, "a"},  // a 0 byte ends the string
    };
    for (Case& c : cases)
        EXPECT_EQ(Text(c.name, c.args), c.expected) << c.name << " case " << (&c - cases);
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(MathTest, StringRowsAnswerNumbers) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"string_length", {"h\xC3\xA9llo"}, 5},
        {"string_byte_length", {"h\xC3\xA9llo"}, 6},
        {"string_length", {""}, 0},
        {"ord", {"\xC3\xA9"}, 0xE9},
        {"ord", {""}, 0},
        {"string_pos", {"", "abc"}, 0},
        {"string_pos", {"c", "abc"}, 3},
        {"string_pos", {"l", "h\xC3\xA9llo"}, 3},  // characters, not bytes
        {"string_pos", {"x", ""}, 0},
        {"string_count", {"aa", "aaaa"}, 3},
        {"string_count", {"aa", "aaa"}, 2},
        {"string_count", {"", "abc"}, 3},
        {"string_count", {"a", ""}, 0},
        {"string_ord_at", {"abc", 4}, -1},
        {"string_ord_at", {"abc", -2}, 'a'},
        {"string_byte_at", {"\xC3\xA9", 1}, -61},
        {"string_byte_at", {"abc", 9}, 'c'},
        {"string_byte_at", {"", 1}, 0},
    };
    for (Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name << " case " << (&c - cases);
}

TEST_F(MathTest, SetByteOutsideTheTextReportsAndAnswersTheCopy) {
    for (int index : {0, 4}) {
        Reports().clear();
        EXPECT_EQ(Text("string_set_byte_at", {"abc", index, 65}), "abc");
        EXPECT_EQ(Reports(), std::vector<std::string>{"string_set_byte_at : index beyond end of string"});
    }
}

TEST_F(MathTest, FormatCountsOver255AreClamped) {
    // 255 + 255 characters wide, 255 decimals: built whole, nothing cut.
    const std::string wide = Text("string_format", {1, 1000, 1000});
    EXPECT_EQ(wide.size(), 510u);
    EXPECT_EQ(wide.substr(wide.size() - 257, 3), "1.0");
}

TEST_F(MathTest, TextArgumentsOfOtherKindsAreReportedAndReadAsEmpty) {
    EXPECT_EQ(Real("string_length", {5}), 0);
    EXPECT_EQ(fatal.last(), "string_length argument 1 incorrect type (0) expecting a String (QZGS)");
    EXPECT_EQ(Text("string_upper", {Val::Undefined()}), "");
}

}  // namespace
