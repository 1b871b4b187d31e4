#include "Files/Base/Base_Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Base_Common.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"

namespace {

class Random : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
};

TEST_F(Random, UnseededGeneratorYieldsZero) {
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Random_Next32(), 0u);
    EXPECT_EQ(Random_Real(100.0), 0.0);
    EXPECT_EQ(Random_Int(7), 0u);
}

TEST_F(Random, KnownSequences) {
    EXPECT_EQ(Random_SetSeed(2101988), 2101988);
    EXPECT_EQ(Random_GetSeed(), 2101988);
    for (uint32_t expected : {3255950009u, 692655584u, 3714899727u, 1745209893u, 1484111426u}) {
        EXPECT_EQ(Random_Next32(), expected);
    }
    Random_SetSeed(1);
    for (uint32_t expected : {0x176C4976u, 0x67312AE8u, 0xE23C7AB9u})
        EXPECT_EQ(Random_Next32(), expected);
    // Reseeding restarts the sequence from the first word.
    Random_SetSeed(1);
    EXPECT_EQ(Random_Next32(), 0x176C4976u);
}

TEST_F(Random, IntDrawsModuloTheBoundsMagnitude) {
    std::vector<uint32_t> draws;
    Random_SetSeed(77);
    for (int i = 0; i < 200; ++i)
        draws.push_back(Random_Next32());
    const int32_t bounds[] = {6, -6, 1, INT_MIN, 0};
    for (int32_t n : bounds) {
        Random_SetSeed(77);
        const uint32_t magnitude = n == INT_MIN ? 0x80000000u : static_cast<uint32_t>(n < 0 ? -n : n);
        for (uint32_t raw : draws)
            EXPECT_EQ(Random_Int(n), magnitude ? raw % magnitude : 0u) << n;
    }
}

TEST_F(Random, RealScalesTheDrawIntoTheRange) {
    Random_SetSeed(5);
    const uint32_t raw = Random_Next32();
    Random_SetSeed(5);
    const double r = Random_Real(10.0);
    EXPECT_EQ(r, 10.0 * (raw / 4294967296.0));
    for (int i = 0; i < 1000; ++i) {
        const double x = Random_Real(3.0);
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 3.0);
    }
}

// The two generators keep their own sequences: draws from one never move the other, and the
// selection decides where the draws (and Random_SetSeed) go.
TEST_F(Random, StreamsKeepTheirOwnSequences) {
    EXPECT_EQ(Random_Selected(), RandomStream::Simulation);
    Random_SetSeed(1);
    const uint32_t first = Random_Next32(), second = Random_Next32();
    Random_SetSeed(1);
    EXPECT_EQ(Random_Next32(), first);

    // Cosmetic draws in between leave the simulation sequence where it was.
    Random_SetStreamSeed(RandomStream::Cosmetic, 1);
    EXPECT_EQ(Random_Select(RandomStream::Cosmetic), RandomStream::Simulation);
    EXPECT_EQ(Random_Next32(), first);
    Random_Next32();
    Random_SetSeed(9);  // the selected one: cosmetic
    EXPECT_EQ(Random_GetSeed(), 9);
    EXPECT_EQ(Random_Select(RandomStream::Simulation), RandomStream::Cosmetic);
    EXPECT_EQ(Random_GetSeed(), 1);
    EXPECT_EQ(Random_Next32(), second);

    // Seeding a stream by name leaves the selected one's position alone.
    Random_SetStreamSeed(RandomStream::Cosmetic, 2);
    Random_SetSeed(1);
    Random_Next32();
    Random_SetStreamSeed(RandomStream::Cosmetic, 3);
    EXPECT_EQ(Random_Next32(), second);

    // The reset empties both and selects the simulation generator.
    Random_Select(RandomStream::Cosmetic);
    Random_Reset();
    EXPECT_EQ(Random_Selected(), RandomStream::Simulation);
    EXPECT_EQ(Random_Next32(), 0u);
    Random_Select(RandomStream::Cosmetic);
    EXPECT_EQ(Random_Next32(), 0u);
}

TEST(Common, HashToNewline) {
    const struct {
        const char* in;
        const char* out;
        int32_t count;
    } cases[] = {
        {"a#b", "a\rb", 3},  {"a\\#b", "a#b", 3},     {"#x", "\rx", 2},
        {"\\\\#", "\\#", 2}, {"\\##", "#\r", 2},      {"\xC3\xA9#\xE2\x82\xAC", "\xC3\xA9\r\xE2\x82\xAC", 3},
        {"", "", 0},         {"ab\xE2", "ab\xE2", 3},  // a sequence cut by the end is kept as it is
    };
    for (const auto& c : cases) {
        std::vector<char> text(c.in, c.in + strlen(c.in) + 1);
        EXPECT_EQ(String_HashToNewline(text.data()), c.count) << c.in;
        EXPECT_STREQ(text.data(), c.out) << c.in;
    }
    EXPECT_EQ(String_HashToNewline(nullptr), 0);
}

TEST(Common, WideToNarrowKeepsTheLowByte) {
    char* narrow = Text_WideToNarrow(u"A\u00E9\u20AC");
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "A\xE9\xAC");
    MM_FREE(narrow);
    EXPECT_EQ(Text_WideToNarrow(nullptr), nullptr);
}

int64_t g_waited;

TEST(Common, SleepForwardsToTheFrameWait) {
    Timing_SetWaitHook([](int64_t us) { g_waited += us; });
    g_waited = 0;
    Timing_Sleep(1500);
    Timing_Sleep(20);
    EXPECT_EQ(g_waited, 1520);
    Timing_SetWaitHook(nullptr);
    Timing_Sleep(1);  // the default wait returns
    EXPECT_EQ(g_waited, 1520);
    EXPECT_FALSE(ReturnFalse());
}

}  // namespace
