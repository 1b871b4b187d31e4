// UTF-16 views of UTF-8 texts, the way back, code-unit access and search, and the text buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/ScriptObject/ScriptObject_Text.h"
#include "Platform/MemoryManager.h"
#include "ScriptObjectTestSupport.h"

namespace {

class Text16 : public ScriptObjectTest {};

std::vector<uint32_t> Units(const C_UTF16String& s) {
    return std::vector<uint32_t>(s.units, s.units + s.length);
}

TEST_F(Text16, CodePointsBecomeUnitsAndSurrogatePairs) {
    const struct {
        const char* text;
        std::vector<uint32_t> units;
    } kCases[] = {
        {"A\xF0\x9F\x98\x80", {0x41, 0xD83D, 0xDE00}},  // "A" U+1F600
        {"\xD0\x9F\xD1\x80\xD0\xB8", {0x41F, 0x440, 0x438}},  // Cyrillic: two-byte sequences
        {"\xE2\x82\xAC" "1", {0x20AC, 0x31}},
        {"", {}},
    };
    for (const auto& c : kCases) {
        C_UTF16String s(c.text);
        EXPECT_EQ(Units(s), c.units) << c.text;
    }
    ScriptValue v = Str("A\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF8_CodeUnitAt(&v, 0), 0x41u);
    EXPECT_EQ(UTF8_CodeUnitAt(&v, 1), 0xD83Du);
    EXPECT_EQ(UTF8_CodeUnitAt(&v, 2), 0xDE00u);
    EXPECT_EQ(UTF8_CodeUnitAt(&v, 3), 0u);
}

TEST_F(Text16, UnitsBackToUtf8) {
    const struct {
        std::vector<char16_t> units;
        const char* text;
    } kCases[] = {
        {{0x7F}, "\x7F"},
        {{0x7FF}, "\xDF\xBF"},
        {{0xFFFF}, "\xEF\xBF\xBF"},
        {{0xE000}, "\xEE\x80\x80"},
        {{0xDC00}, "\xED\xB0\x80"},  // a lone low surrogate as its own value
        {{0x41, 0xD83D}, "A\xED\xA0\xBD"},  // a high surrogate in the last position
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : kCases) {
        C_UTF16String s("");
        s.units = static_cast<char16_t*>(MM_ALLOC(sizeof(char16_t) * c.units.size(), true));
        std::copy(c.units.begin(), c.units.end(), s.units);
        s.length = static_cast<int32_t>(c.units.size());
        ScriptValue out = Kind(ValueKind::Undefined);
        UTF16_ToStringValue(&s, &out, 0, s.length);
        EXPECT_EQ(Text(out), c.text);
        ScriptValue_Release(&out);
    }
    // A range inside the string: a pair cut at the range's end is written unit by unit.
    C_UTF16String s("xA\xF0\x9F\x98\x80");
    ScriptValue out = Kind(ValueKind::Undefined);
    UTF16_ToStringValue(&s, &out, 1, 2);
    EXPECT_EQ(Text(out), "A\xED\xA0\xBD");
    ScriptValue_Release(&out);
}

TEST_F(Text16, IndexOf) {
    C_UTF16String hay("abcabc"), bc("bc"), none("zz"), empty(""), three("abc");
    EXPECT_EQ(hay.IndexOf(bc, 0), 1);
    EXPECT_EQ(hay.IndexOf(bc, 2), 4);
    EXPECT_EQ(hay.IndexOf(bc, 5), -1);
    EXPECT_EQ(hay.IndexOf(none, 0), -1);
    EXPECT_EQ(three.IndexOf(empty, 5), 3);
    EXPECT_EQ(three.IndexOf(empty, 1), 1);
    EXPECT_EQ(three.IndexOf(three, 3), -1);
}

TEST_F(Text16, TheReaderStopsAtTheTerminator) {
    const char cut[] = "\xE2\x82";  // a three-byte sequence cut short
    UTF8Cursor c{cut, cut};
    UTF8_NextCodePoint(&c);
    EXPECT_EQ(c.current, cut + 2);
    EXPECT_EQ(UTF8_NextCodePoint(&c), 0u);
    EXPECT_EQ(c.current, cut + 2);
}

TEST_F(Text16, BuilderGrowsByHalfAndKeepsItsText) {
    TextBuilder b;
    b.Append("abc");
    EXPECT_EQ(b.used, 3);
    EXPECT_EQ(b.size, 6);  // (3 + 1) * 3 / 2
    b.Append("defg");
    EXPECT_STREQ(b.data, "abcdefg");
    EXPECT_EQ(b.size, 12);  // (5 + 3) * 3 / 2 beats 6 * 3 / 2
    b.Append(nullptr);
    EXPECT_EQ(b.used, 7);
    b.Clear();
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.used, 0);
}

TEST_F(Text16, FixedBufferCutsAtItsCapacity) {
    FixedTextBuffer f;
    EXPECT_EQ(f.Append("ab"), 3);
    EXPECT_EQ(f.AppendChar('c'), 2);
    EXPECT_STREQ(f.data, "abc");
    std::string big(40000, 'x');
    f.Append(big.c_str());
    EXPECT_EQ(std::string(f.data).size(), 32767u);
}

}  // namespace
