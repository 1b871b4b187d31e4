// The highscore table, its file format and the reader of damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/IO/FileSandbox.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Highscore : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }

    static std::vector<std::pair<std::string, int32_t>> Table() {
        std::vector<std::pair<std::string, int32_t>> out;
        for (int place = 1; place <= HIGHSCORE_PLACES; ++place)
            out.emplace_back(Highscore_GetName(place), Highscore_GetValue(place));
        return out;
    }
    static void PutU32(Bytes* b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

TEST_F(Highscore, InsertionKeepsEqualScoresInTheOrderAdded) {
    Highscore_Add("first", 50);
    Highscore_Add("second", 50);
    Highscore_Add("third", 40);
    const auto table = Table();
    EXPECT_EQ(table[0], std::make_pair(std::string("first"), 50));
    EXPECT_EQ(table[1], std::make_pair(std::string("second"), 50));
    EXPECT_EQ(table[2], std::make_pair(std::string("third"), 40));
    for (int i = 3; i < HIGHSCORE_PLACES; ++i)
        EXPECT_EQ(table[i], std::make_pair(std::string("<nobody>"), 0)) << "place " << i + 1;
    EXPECT_TRUE(Highscores.changed);
    EXPECT_EQ(Highscores.lastInsert, 2);
}

TEST_F(Highscore, ScoresThatReachNoPlaceChangeNothing) {
    for (int32_t score : {0, -1, -2147483647 - 1}) {
        Highscore_Add("x", score);
        const std::vector<std::pair<std::string, int32_t>> cleared(10, {"<nobody>", 0});
        EXPECT_EQ(Table(), cleared) << score;
        EXPECT_FALSE(Highscores.changed) << score;
    }
    // A full table: equal to the tenth is not entered, the eleventh drops out.
    for (int i = 0; i < 10; ++i)
        Highscore_Add("p", 100 - i);
    Highscore_Add("equal", 91);
    EXPECT_EQ(Highscore_GetName(10), std::string("p"));
    Highscore_Add("top", 1000);
    EXPECT_EQ(Highscore_GetName(1), std::string("top"));
    EXPECT_EQ(Highscore_GetValue(10), 92);
    EXPECT_EQ(Highscore_GetValue(0), 0);
    EXPECT_EQ(Highscore_GetName(11), std::string(""));
}

TEST_F(Highscore, NamesOverTheLimitAreCutWithoutSplittingACharacter) {
    Highscore_Add(std::string(300, 'a').c_str(), 10);
    EXPECT_EQ(std::string(Highscore_GetName(1)).size(), HIGHSCORE_NAME_MAX);
    // 255 ASCII bytes and a two-byte character across the limit: the character goes whole.
    const std::string name = std::string(255, 'b') + "\xC3\xA9" + "tail";
    Highscore_Add(name.c_str(), 20);
    EXPECT_EQ(std::string(Highscore_GetName(1)), std::string(255, 'b'));
    // And the cut names load back.
    const Bytes bytes = Highscore_Encode();
    Highscore_Reset();
    EXPECT_EQ(Highscore_Decode(bytes.data(), bytes.size()), 10);
    EXPECT_EQ(std::string(Highscore_GetName(2)).size(), HIGHSCORE_NAME_MAX);
}

TEST_F(Highscore, ThePlaceRecordPadsNamesToFourBytesWithF0) {
    Highscore_Add("abcde", 7);
    Highscore_Add("abcd", 5);
    const Bytes b = Highscore_Encode();
    ASSERT_GE(b.size(), 8u + 16 + 12);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "HISC");
    EXPECT_EQ(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24, static_cast<int>(b.size()));
    const Bytes place1(b.begin() + 8, b.begin() + 24);
    EXPECT_EQ(place1, (Bytes{5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0xF0, 0xF0, 0xF0, 7, 0, 0, 0}));
    const Bytes place2(b.begin() + 24, b.begin() + 36);
    EXPECT_EQ(place2, (Bytes{4, 0, 0, 0, 'a', 'b', 'c', 'd', 5, 0, 0, 0}));
}

TEST_F(Highscore, DamagedFilesLoadWhatIsWholeAndNeverReadPastTheEnd) {
    Highscore_Add("one", 30);
    Highscore_Add("two", 20);
    Highscore_Add("three", 10);
    const Bytes good = Highscore_Encode();  // places 1-3 named, 4-10 "<nobody>"
    auto withSize = [](Bytes b, size_t keep) {
        b.resize(keep);
        const uint32_t size = static_cast<uint32_t>(b.size());
        if (b.size() >= 8)
            for (int i = 0; i < 4; ++i)
                b[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        return b;
    };
    Bytes longName;  // place 1 fine, place 2 claims 257 bytes
    longName.insert(longName.end(), {'H', 'I', 'S', 'C', 0, 0, 0, 0});
    PutU32(&longName, 1);
    longName.insert(longName.end(), {'A', 0xF0, 0xF0, 0xF0});
    PutU32(&longName, 99);
    PutU32(&longName, 257);
    longName.resize(longName.size() + 300, 'z');
    longName = withSize(longName, longName.size());
    Bytes hugeLength = withSize(good, 12);
    hugeLength[8] = hugeLength[9] = hugeLength[10] = hugeLength[11] = 0xFF;
    hugeLength.resize(40, 0);
    hugeLength = withSize(hugeLength, 40);

    struct Case {
        const char* what;
        Bytes bytes;
        int32_t placesRead;
        const char* firstName;  // place 1 afterwards (the table starts as "old" 5 everywhere)
    } cases[] = {
        {"whole", good, 10, "one"},
        {"empty", {}, 0, "old"},
        {"magic only", Bytes(good.begin(), good.begin() + 4), 0, "old"},
        {"foreign magic", [&] { Bytes b = good; b[0] = 'X'; return b; }(), 0, "old"},
        {"size above the bytes", Bytes(good.begin(), good.end() - 1), 0, "old"},
        {"cut inside place 2's name", withSize(good, 8 + 12 + 6), 1, "one"},
        {"cut before place 1's score", withSize(good, 8 + 8), 0, "old"},
        {"cut after place 3", withSize(good, 8 + 12 + 12 + 16), 3, "one"},
        {"a name over 256 bytes", longName, 1, "A"},
        {"a length near 4 GiB", hugeLength, 0, "old"},
    };
    for (const Case& c : cases) {
        for (int place = 1; place <= HIGHSCORE_PLACES; ++place)
            Highscore_SetEntry(place, "old", 5);
        Highscores.changed = true;
        EXPECT_EQ(Highscore_Decode(c.bytes.data(), c.bytes.size()), c.placesRead) << c.what;
        EXPECT_EQ(std::string(Highscore_GetName(1)), c.firstName) << c.what;
        EXPECT_FALSE(Highscores.changed) << c.what;
        // The places not read keep what they had.
        for (int place = c.placesRead + 1; place <= HIGHSCORE_PLACES; ++place)
            EXPECT_EQ(Highscore_GetValue(place), 5) << c.what << ", place " << place;
    }
}

TEST_F(Highscore, TheFileInTheSaveAreaIsWrittenOnlyAfterAChange) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("highscore_save_" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    file_test::ScopedEnv env("PLOVIK_SAVE_ROOT", root.c_str());
    LoadSave_Reset();
    const std::filesystem::path file = root / "hiscore.dat";

    Highscore_Clear();
    Highscore_SaveIfChanged();
    EXPECT_FALSE(std::filesystem::exists(file)) << "clearing alone does not save";

    Highscore_Add("saved", 77);
    Highscore_SaveIfChanged();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(Highscores.changed);

    Highscore_Reset();
    Highscore_LoadDefaultFile();
    EXPECT_EQ(std::string(Highscore_GetName(1)), "saved");
    EXPECT_EQ(Highscore_GetValue(1), 77);
    EXPECT_EQ(std::string(Highscore_GetName(2)), "<nobody>");
    std::filesystem::remove_all(root);
    LoadSave_Reset();
}

}  // namespace
