#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/IO/IO_Display.h"
#include "Files/Language/Language_Main.h"
#include "Files/Option/Option_Main.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

// A record at offset 8 of a small buffer, with texts appended after it.
class Record {
public:
    explicit Record(size_t words) : bytes(8 + 4 * words, 0) {}
    void Set(size_t wordOffset, uint32_t v) { memcpy(&bytes[8 + wordOffset], &v, 4); }
    uint32_t Text(const char* s) {
        uint32_t length = static_cast<uint32_t>(strlen(s));
        size_t at = bytes.size();
        bytes.resize((at + 4 + length + 1 + 3) & ~size_t{3});
        memcpy(&bytes[at], &length, 4);
        memcpy(&bytes[at + 4], s, length);
        return static_cast<uint32_t>(at + 4);
    }
    uint32_t Length() const { return length ? length : static_cast<uint32_t>(bytes.size() - 8); }
    GameDataView View() { return GameDataView(bytes.data(), static_cast<uint32_t>(bytes.size())); }
    std::vector<uint8_t> bytes;
    uint32_t length = 0;  // of the record; 0: to the end of the buffer
};

class OptionTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
    bool Load(Record& r) {
        GameDataView view = r.View();
        return OPTN_Load(view, 8, r.Length());
    }
};

Record Layout2(uint32_t flags, uint32_t version = 2) {
    Record r(16);
    r.Set(0, 0x80000000u);
    r.Set(4, version);
    r.Set(8, flags);
    r.Set(20, 0x80123456u);
    r.Set(24, 2);
    r.Set(28, 4);
    r.Set(32, 1);
    return r;
}

}  // namespace

TEST_F(OptionTest, TheGamesOwnFlagsGiveItsOptionSet) {
    Record r = Layout2(0x4CC7A26);
    ASSERT_EQ(r.Length(), 64u);
    ASSERT_TRUE(Load(r));
    EXPECT_TRUE(Option_NewAudio);
    EXPECT_FALSE(Option_ShowCursor);
    EXPECT_FALSE(Option_SetDisplayMode);
    EXPECT_TRUE(Option_FullscreenSwitch);
    EXPECT_FALSE(Option_FreezeWhenInactive);
    EXPECT_FALSE(Option_AbortOnAllErrors);
    EXPECT_TRUE(Option_MarkUnsetVariables);
    EXPECT_TRUE(Option_CollisionTree);
    EXPECT_EQ(Option_ConstantCount, 0);
    EXPECT_EQ(Option_ColourDepth, 2);
    EXPECT_EQ(Option_Resolution, 4);
    EXPECT_EQ(Option_Frequency, 1);
    // The window takes the colour's low 24 bits, opaque.
    EXPECT_EQ(Option_WindowColour, 0x80123456u);
    EXPECT_EQ(DisplayState.colour, 0xFF123456u);
}

TEST_F(OptionTest, AnotherLayoutVersionKeepsTheDefaults) {
    Option_CollisionTree = true;
    Record r = Layout2(0xFFFFFFFF, 1);
    EXPECT_TRUE(Load(r));  // not a failure of the load
    EXPECT_TRUE(Option_ShowCursor);
    EXPECT_TRUE(Option_FullscreenSwitch);
    EXPECT_FALSE(Option_NewAudio);
    EXPECT_FALSE(Option_MarkUnsetVariables);
    EXPECT_EQ(Option_Resolution, 0);
    EXPECT_TRUE(Option_CollisionTree);
}

TEST_F(OptionTest, OldLayoutReadsOneWordPerOptionAndLeavesTheCollisionMode) {
    for (bool tree : {false, true}) {
        Options_ResetAll();
        Option_CollisionTree = tree;
        FormatVersion = 4;
        Record r(36);
        r.Set(8, 1);   // new audio
        r.Set(16, 0);  // cursor hidden
        r.Set(32, 0x00FF00);
        r.Set(36, 7);   // set display mode
        r.Set(44, 3);   // resolution
        r.Set(60, 0);   // no Alt+Enter
        r.Set(88, 1);   // freeze
        r.Set(128, 1);  // abort on all errors
        r.Set(132, 1);  // mark unset variables
        r.Set(136, 1);  // no effect
        ASSERT_TRUE(Load(r));
        EXPECT_TRUE(Option_NewAudio);
        EXPECT_FALSE(Option_ShowCursor);
        EXPECT_EQ(Option_WindowColour, 0x00FF00u);
        EXPECT_TRUE(Option_SetDisplayMode);
        EXPECT_EQ(Option_Resolution, 3);
        EXPECT_FALSE(Option_FullscreenSwitch);
        EXPECT_TRUE(Option_FreezeWhenInactive);
        EXPECT_TRUE(Option_AbortOnAllErrors);
        EXPECT_TRUE(Option_MarkUnsetVariables);
        EXPECT_EQ(Option_CollisionTree, tree);
    }
}

TEST_F(OptionTest, ConstantsAndTheVersionNumbers) {
    Record r = Layout2(0);
    r.Set(60, 3);
    r.bytes.resize(8 + 64 + 24);
    uint32_t texts[] = {
        r.Text("VersionMajor"), r.Text("3"), r.Text("versionminor"), r.Text("9"), r.Text("TILE"), 0};
    for (int i = 0; i < 6; ++i)
        memcpy(&r.bytes[8 + 64 + 4 * i], &texts[i], 4);
    r.length = 64 + 24;
    ASSERT_TRUE(Load(r));
    EXPECT_EQ(GameVersionMajor, 3);
    EXPECT_EQ(GameVersionMinor, 0);  // the name differs in letter case
    ASSERT_EQ(Option_ConstantCount, 3);
    EXPECT_STREQ(Option_ConstantNames[1], "versionminor");
    EXPECT_STREQ(Option_ConstantValues[1], "9");
    EXPECT_STREQ(Option_ConstantNames[2], "TILE");
    EXPECT_EQ(Option_ConstantValues[2], nullptr);

    // The versions survive the next load's defaults; the constants do not.
    Options_SetDefaults();
    EXPECT_EQ(GameVersionMajor, 3);
    EXPECT_EQ(Option_ConstantCount, 0);
}

TEST_F(OptionTest, ShortRecordsFail) {
    struct Case {
        const char* name;
        Record record;
    };
    Record shortLayout2 = Layout2(0);
    shortLayout2.length = 40;
    Record tooManyConstants = Layout2(0);
    tooManyConstants.Set(60, 5);
    Record shortOld(20);
    Record badText = Layout2(0);
    badText.Set(60, 1);
    badText.bytes.resize(8 + 72);
    badText.Set(64, 9999);
    Case cases[] = {{"layout 2 of 40 bytes", shortLayout2},
                    {"constants beyond the record", tooManyConstants},
                    {"old layout of 80 bytes", shortOld},
                    {"a constant's text outside the file", badText}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDataView view = c.record.View();
        EXPECT_FALSE(OPTN_Load(view, 8, c.record.Length()));
        EXPECT_TRUE(view.Failed());
    }
}

TEST_F(OptionTest, DefaultsTurnErrorDialogsBackOn) {
    Option_ShowErrors = false;  // "-noerrors"
    Options_SetDefaults();
    EXPECT_TRUE(Option_ShowErrors);
}

TEST_F(OptionTest, LanguageTables) {
    // The game's own record: no languages, no entries.
    for (auto counts : {std::pair<uint32_t, uint32_t>{0, 0}, {2, 0}, {0, 3}}) {
        Record r(3);
        r.Set(0, 1);
        r.Set(4, counts.first);
        r.Set(8, counts.second);
        GameDataView view = r.View();
        ASSERT_TRUE(LANG_Load(view, 8, 12));
        EXPECT_EQ(LanguageCount, 0);
        EXPECT_EQ(LanguageEntryCount, 0);
        EXPECT_EQ(CurrentLanguage, -1);
    }

    Record r(3 + 1 + 2 * 3);
    r.Set(4, 2);
    r.Set(8, 1);
    uint32_t key = r.Text("greeting");
    uint32_t en = r.Text("English"), hi = r.Text("Hi"), fr = r.Text("Francais"), salut = r.Text("Salut");
    uint32_t words[] = {key, en, 0, hi, fr, 0, salut};
    for (int i = 0; i < 7; ++i)
        r.Set(12 + 4 * i, words[i]);
    r.length = 12 + 4 * 7;
    GameDataView view = r.View();
    ASSERT_TRUE(LANG_Load(view, 8, r.length));
    EXPECT_EQ(CurrentLanguage, 0);
    EXPECT_STREQ(LanguageKeys[0], "greeting");
    EXPECT_STREQ(Languages[1].first, "Francais");
    EXPECT_EQ(Languages[1].second, nullptr);
    EXPECT_STREQ(Languages[1].entries[0], "Salut");

    // Counts larger than the record fail.
    r.Set(4, 3);
    view = r.View();
    EXPECT_FALSE(LANG_Load(view, 8, r.length));
}
