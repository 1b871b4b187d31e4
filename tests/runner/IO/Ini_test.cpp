#include "Files/IO/IO_Ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FileSandbox.h"

namespace {

using file_test::FileSandbox;
namespace fs = std::filesystem;

struct Expect {
    const char* section;
    const char* key;
    const char* value;  // null: the key is absent
};

TEST(IniParse, CasesOfTheFormat) {
    const struct {
        const char* text;
        std::vector<Expect> expect;
    } cases[] = {
        {"[a]\r\nx=1\r\n[b]\r\ny = 'two' ; c\r\n", {{"a", "x", "1"}, {"b", "y", "two"}}},
        {"[s]\nk=  v  # note\n", {{"s", "k", "v"}}},
        {"[s]\nk=\"  v  \"\n", {{"s", "k", "  v"}}},
        {"[s]\nk='a;b' trailing\n", {{"s", "k", "a;b"}}},
        {"[s]\nk=\nv\n", {{"s", "k", nullptr}, {"s", "v", nullptr}}},
        {"[s]\n; comment\nlongkey=3\n# another\nk2 = x\n", {{"s", "longkey", "3"}, {"s", "k2", "x"}}},
        {"[d]\nk=first\n[d]\nk=second\n", {{"d", "k", "second"}}},
        {"[s]\nKey=1\n", {{"s", "key", nullptr}, {"s", "Key", "1"}}},
        {"\xEF\xBB\xBF[s]\nk=1", {{"s", "k", "1"}}},
        {"k=0\n[ spaced name ]\nk=1", {{" spaced name ", "k", "1"}}},
        {"[s]\nk=1\n[open\nj=2\n", {{"s", "k", "1"}, {"s", "j", nullptr}}},
        {"[s]\nk=v\r\n=empty name\n", {{"s", "k", "v"}, {"s", "", "empty name"}}},
        {"[s]\nk=1\nno equals at all", {{"s", "k", "1"}}},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.LoadFromText(c.text);
        for (const Expect& e : c.expect) {
            const IniKey* key = ini.FindKey(e.section, e.key);
            if (!e.value) {
                EXPECT_EQ(key, nullptr) << c.text << " / " << e.key;
            } else {
                EXPECT_NE(key, nullptr) << c.text << " / " << e.key;
                if (key) {
                    EXPECT_EQ(key->value, e.value) << c.text;
                }
            }
        }
    }
}

TEST(IniParse, TextListsNewestFirstWithQuotedValues) {
    IniFile ini;
    ini.LoadFromText("[a]\r\nx=1\r\n[b]\r\ny = 'two' ; c\r\n");
    EXPECT_EQ(ini.GetText(), "[b]\r\ny=\"two\"\r\n[a]\r\nx=\"1\"\r\n");
    EXPECT_TRUE(ini.WriteString("a", "z", nullptr));
    EXPECT_TRUE(ini.WriteString("c", "k", "v"));
    EXPECT_FALSE(ini.WriteString(nullptr, "k", "v"));
    EXPECT_EQ(ini.GetText(), "[c]\r\nk=\"v\"\r\n[b]\r\ny=\"two\"\r\n[a]\r\nz=\"\"\r\nx=\"1\"\r\n");
    EXPECT_TRUE(ini.DeleteKey("a", "x"));
    EXPECT_FALSE(ini.DeleteKey("a", "x"));
    EXPECT_FALSE(ini.DeleteSection("missing"));
    EXPECT_TRUE(ini.DeleteSection("b"));
    EXPECT_EQ(ini.GetText(), "[c]\r\nk=\"v\"\r\n[a]\r\nz=\"\"\r\n");
}

TEST(IniParse, ReadIntReadsLikeAtoi) {
    IniFile ini;
    ini.LoadFromText("[n]\na= -12abc\nb=x\nc=99999999999\nd=-99999999999\n");
    EXPECT_EQ(ini.ReadInt("n", "a", 7), -12);
    EXPECT_EQ(ini.ReadInt("n", "b", 7), 0);
    EXPECT_EQ(ini.ReadInt("n", "c", 7), INT_MAX);
    EXPECT_EQ(ini.ReadInt("n", "d", 7), INT_MIN);
    EXPECT_EQ(ini.ReadInt("n", "missing", 7), 7);
    EXPECT_STREQ(ini.ReadString("n", "missing", "def"), "def");
}

using IniFiles = FileSandbox;

TEST_F(IniFiles, ReadsTheSaveAreaFirstAndWritesThere) {
    Put(bundle / "o.ini", "[s]\nk=bundle\n");
    {
        IniFile ini("o.ini", true);
        EXPECT_STREQ(ini.ReadString("s", "k", ""), "bundle");
        EXPECT_EQ(trace.lines, "o.ini file contents: [s]\nk=bundle\n\n");
        ini.WriteString("s", "k", "changed");
        // Flushing writes at once and stores nothing of its own.
        EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
        EXPECT_EQ(Get(save / "o.ini"), "[s]\r\nk=\"changed\"\r\n");
        EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
        EXPECT_FALSE(ini.Dirty());
    }
    EXPECT_EQ(Get(bundle / "o.ini"), "[s]\nk=bundle\n");
    IniFile again("o.ini", false);
    EXPECT_STREQ(again.ReadString("s", "k", ""), "changed");
    IniFile missing("none.ini", false);
    EXPECT_EQ(missing.Sections(), nullptr);
    EXPECT_EQ(missing.GetText(), "");
    EXPECT_FALSE(fs::exists(save / "none.ini"));
}

}  // namespace
