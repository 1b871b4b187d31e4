#include "Files/Code/Code_UTF8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"

namespace {

// The text in a heap block of exactly its length plus the NUL, so a read past the terminator is
// caught by the address sanitizer.
std::vector<char> Exact(const char* text) {
    return std::vector<char>(text, text + strlen(text) + 1);
}

TEST(UTF8, LengthCountsCodePoints) {
    const struct {
        const char* text;
        int32_t length;
    } cases[] = {
        {"", 0},
        {"h\xC3\xA9llo", 5},              // one two-byte letter
        {"a\xF0\x9F\x98\x80", 3},         // a four-byte emoji reads as two characters
        {"a\xF0\x9F\x98\x80\x62", 3},     // a, emoji, b: the emoji's 4th byte (lead 0x80) takes the b along
        {"\xE2\x82\xAC\xE2\x82\xAC", 2},  // two euro signs
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTF8_Length(c.text), c.length) << c.text;
}

TEST(UTF8, EncodeDecodeRoundTrip) {
    const struct {
        uint32_t codePoint;
        const char* bytes;
    } cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x1F600, "\xEF\x98\x80"},  // only the low 16 bits are written
    };
    for (const auto& c : cases) {
        char out[8] = {};
        char* cursor = out;
        UTF8_Encode(&cursor, c.codePoint);
        EXPECT_STREQ(out, c.bytes);
        EXPECT_EQ(cursor - out, UTF8_EncodedLength(c.codePoint));
        const char* in = out;
        EXPECT_EQ(UTF8_Peek(in), c.codePoint & 0xFFFF);
        EXPECT_EQ(UTF8_Decode(&in), c.codePoint & 0xFFFF);
        EXPECT_EQ(in, cursor);
    }
}

TEST(UTF8, FourByteSequenceDecodesAsThreeBytesAndOneMore) {
    const char* text = "\xF0\x9F\x98\x80";
    EXPECT_EQ(UTF8_Decode(&text), ((0xF0 * 64 + 0x1F) * 64 + 0x18) & 0xFFFF);
    EXPECT_EQ(UTF8_Decode(&text), (0x80 & 0x1F) * 64);  // the 4th byte leads a 2-byte read cut by the NUL
    EXPECT_EQ(*text, '\0');
}

TEST(UTF8, TruncatedSequenceStopsAtTheTerminator) {
    for (const char* text : {"\xE2\x82", "\xE2", "\xC3", "x\xF0\x9F"}) {
        std::vector<char> exact = Exact(text);
        const char* cursor = exact.data();
        while (*cursor)
            UTF8_Decode(&cursor);
        EXPECT_EQ(cursor, exact.data() + exact.size() - 1);
        EXPECT_GT(UTF8_Length(exact.data()), 0);
        EXPECT_EQ(UTF8_CompareNoCase(exact.data(), exact.data()), 0);
        EXPECT_NE(UTF8_FindSubstring(exact.data(), exact.data()), nullptr);
    }
}

TEST(UTF8, CompareNoCase) {
    const struct {
        const char* a;
        const char* b;
        int32_t result;
    } cases[] = {
        {"HELLO", "hello", 0}, {"", "", 0},         {"a", "B", 0x61 - 0x42},  // unlowered difference
        {"abc", "ab", 'c'},    {"ab", "abC", -'C'}, {"\xC3\x89", "\xC3\xA9", 0xC9 - 0xE9},  // only A-Z fold
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTF8_CompareNoCase(c.a, c.b), c.result) << c.a << " / " << c.b;
}

TEST(UTF8, CompareN) {
    const struct {
        const char* a;
        const char* b;
        int32_t n;
        int32_t result;
    } cases[] = {
        {"abc", "xyz", 0, 0},
        {"abcx", "abcy", 3, 0},
        {"abcx", "abcy", 4, 'x' - 'y'},
        {"ab", "abc", 5, -'c'},
        {"ab", "ab", 5, 0},
        {"\xE2\x82\xAC\x61", "\xE2\x82\xAC\x62", 1, 0},  // euro a / euro b
        {"\xE2\x82\xAC", "A", 1, 0x20AC - 'A'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTF8_CompareN(c.a, c.b, c.n), c.result) << c.a << " / " << c.b;
}

TEST(UTF8, FindSubstring) {
    const char* abc = "abcabc";
    EXPECT_EQ(UTF8_FindSubstring(abc, "ca"), abc + 2);
    EXPECT_EQ(UTF8_FindSubstring(abc, ""), abc);
    EXPECT_EQ(UTF8_FindSubstring(abc, "cab"), abc + 2);
    EXPECT_EQ(UTF8_FindSubstring(abc, "abcabcd"), nullptr);
    EXPECT_EQ(UTF8_FindSubstring(abc, "x"), nullptr);
    EXPECT_EQ(UTF8_FindSubstring("", ""), nullptr);
    const char* wide = "x\xC3\xA9\xE2\x82\xAC\x79";                     // x e-acute euro y
    EXPECT_EQ(UTF8_FindSubstring(wide, "\xE2\x82\xAC\x79"), wide + 3);  // euro y
}

TEST(UTF8, EnvironmentValueIsACopyInAMemoryBlock) {
    ASSERT_EQ(setenv("PLOVIK_UTF8_TEST", "caf\xC3\xA9", 1), 0);
    char* value = GetEnvironmentUtf8("PLOVIK_UTF8_TEST");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "caf\xC3\xA9");
    MM_FREE(value);
    unsetenv("PLOVIK_UTF8_TEST");
    EXPECT_EQ(GetEnvironmentUtf8("PLOVIK_UTF8_TEST"), nullptr);
    EXPECT_EQ(GetEnvironmentUtf8(nullptr), nullptr);
}

}  // namespace
