// The start map m012 as the build writes it beside isofront.
#include <cmath>
#include <cstring>

#include "game/content/ContentFiles.h"

namespace {
using namespace content_test;

constexpr size_t kGridLine = 3465624;  // (12 + 380 * 380 * 12) * 2 hexadecimal digits

const std::string& MapText() {
    static const std::string text = ReadFile(ContentDir() / "m012.txt");
    return text;
}
const std::vector<std::string>& MapLines() {
    static const std::vector<std::string> lines = CrLfLines(MapText());
    return lines;
}
size_t LineOf(const std::string& header) {
    const auto& lines = MapLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == header) return i;
    ADD_FAILURE() << "no line " << header;
    return 0;
}

const char* const kHeaders[] = {"[Map Properties]",      "[Tile Data]",          "[Light Mapping]",
                                "[Light Instances]",     "[Resource Instances]", "[Trigger Instances]",
                                "[Waypoint Instances]",  "[Foliage Instances]",  "[Unit Instances]",
                                "[Soundscape Instances]"};

// One cell of a light grid line: the kind word (0, a real) and the double, little-endian.
double GridCell(const std::string& line, int x, int y) {
    const size_t at = 24 + (static_cast<size_t>(x) * 380 + static_cast<size_t>(y)) * 24;
    EXPECT_EQ(line.substr(at, 8), "00000000");
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= static_cast<uint64_t>(
                    std::stoul(line.substr(at + 8 + 2 * static_cast<size_t>(k), 2), nullptr, 16))
                << (8 * k);
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(StartMap, PropertiesAreOneLineOf190NumbersThenRulesetNoteAndVersion) {
    const auto& lines = MapLines();
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[Map Properties]");
    const std::vector<double> p = Numbers(lines[1]);
    ASSERT_EQ(p.size(), 190u);
    EXPECT_EQ(lines[1].back(), ' ');
    EXPECT_EQ(lines[2], "tasty5");
    EXPECT_FALSE(lines[3].empty()) << "a note";
    EXPECT_EQ(lines[4], "2 ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "[Tile Data]");

    // Slots 1 and 2 (positions 11 to 16): faction, in play, start structure. Side 1 is the player,
    // side 2 the computer with its properties and response time.
    EXPECT_EQ(std::vector<double>(p.begin() + 10, p.begin() + 16), (std::vector<double>{1, 1, 1, 2, 1, 1}));
    for (size_t i = 16; i < 34; ++i) {
        EXPECT_EQ(p[i], 0) << "slots 3 to 8 are unused";
    }
    EXPECT_EQ(std::vector<double>(p.begin() + 115 + 14, p.begin() + 115 + 21),
              (std::vector<double>{1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(p[181 + 2], 45) << "side 2's response";
    for (int a = 0; a < 9; ++a)
        EXPECT_EQ(p[static_cast<size_t>(34 + a * 9 + a)], 1) << "side " << a << " is its own ally";
    EXPECT_LT(p[5], p[6]);
    EXPECT_LT(p[7], p[8]);
}

TEST(StartMap, SectionHeadersAppearOnceEachInOrder) {
    const auto& lines = MapLines();
    size_t last = 0;
    for (const char* header : kHeaders) {
        size_t count = 0, at = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == header) {
                ++count;
                at = i;
            }
        EXPECT_EQ(count, 1u) << header;
        EXPECT_GE(at, last) << header << " is out of order";
        last = at;
    }
}

TEST(StartMap, LightLinesAreThreeSerialisedGridsOfTheLightsDisks) {
    const auto& lines = MapLines();
    const size_t at = LineOf("[Light Mapping]");
    ASSERT_LT(at + 5, lines.size());
    EXPECT_EQ(lines[at + 1], "");
    EXPECT_EQ(lines[at + 5], "");
    for (size_t g = 0; g < 3; ++g) {
        const std::string& line = lines[at + 2 + g];
        ASSERT_EQ(line.size(), kGridLine);
        EXPECT_EQ(line.rfind("5A0200007C0100007C010000", 0), 0u);
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
    // The first light stands on cell (155, 85) with radius 14, dropoff 1 and red 6: its disks of
    // radius 14, 13 ... 1 all cover its own cell (84), a cell about 4.5 away gets the ten of radius
    // 5 to 14 (60), a cell 14.5 away none. The far corner stays dark.
    const std::string& red = lines[at + 2];
    EXPECT_EQ(GridCell(red, 155, 85), 84);
    EXPECT_EQ(GridCell(red, 160, 85), 10 * 6);
    EXPECT_EQ(GridCell(red, 170, 85), 0);  // 14.5 away
    EXPECT_EQ(GridCell(red, 0, 0), 0);
    EXPECT_EQ(GridCell(lines[at + 4], 155, 85), 14 * 2) << "blue";
}

TEST(StartMap, TileRecordsHoldTheCellAndItsCliffPieces) {
    const auto& lines = MapLines();
    const size_t at = LineOf("[Tile Data]");
    size_t water = 0, raised = 0, records = 0;
    int lastC = -1, lastR = -1;
    size_t i = at + 1;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        const std::vector<double> n = Numbers(lines[i]);
        ASSERT_GE(n.size(), 9u) << "line " << i;
        const int c = static_cast<int>(n[4]), r = static_cast<int>(n[5]);
        const double h = n[8];
        ASSERT_EQ(n.size(), 9 + 2 * static_cast<size_t>(h)) << "line " << i;
        EXPECT_EQ(n[0], 5888 + 32 * (c - r));
        EXPECT_EQ(n[1], 16 * (c + r) - 1952);
        EXPECT_EQ(n[7], 16 * (c + r) - 1968);
        EXPECT_TRUE(c > lastC || (c == lastC && r > lastR)) << "column by column";
        lastC = c;
        lastR = r;
        EXPECT_FALSE(n[6] == 8 && h <= 0) << "plain ground grass is left out";
        EXPECT_NE(n[6], 14);
        water += n[6] == 9 && n[2] == 0 && n[3] == 64;
        raised += h > 0;
        ++records;
    }
    EXPECT_EQ(lines[i], "") << "an empty line ends the section";
    EXPECT_EQ(lines[i + 1], "[Light Mapping]");
    EXPECT_GT(water, 0u);
    EXPECT_GT(raised, 0u);
    EXPECT_LT(records, 380u * 380u);
}

// The instance sections: an empty line, the count, that many records, an empty line; the last
// section ends the file with its last record's line end.
TEST(StartMap, InstanceSectionsCountTheirRecordsAndTheFileEndsWithTheSoundscapes) {
    const auto& lines = MapLines();
    const size_t sizes[] = {8, 3, 0, 3, 4, 10, 8};
    for (size_t s = 0; s < 7; ++s) {
        SCOPED_TRACE(kHeaders[3 + s]);
        const size_t at = LineOf(kHeaders[3 + s]);
        ASSERT_LT(at + 2, lines.size());
        EXPECT_EQ(lines[at + 1], "");
        const std::vector<double> count = Numbers(lines[at + 2]);
        ASSERT_EQ(count.size(), 1u);
        const size_t n = static_cast<size_t>(count[0]);
        ASSERT_LT(at + 3 + n, lines.size());
        for (size_t k = 0; k < n; ++k) {
            const std::vector<double> rec = Numbers(lines[at + 3 + k]);
            if (sizes[s]) {
                EXPECT_EQ(rec.size(), sizes[s]);
            }
            EXPECT_EQ(rec[0], static_cast<double>(k + 1)) << "u_id";
        }
        if (s < 6) {
            EXPECT_EQ(lines[at + 3 + n], "");
        } else {
            EXPECT_GT(n, 0u);
            EXPECT_EQ(at + 3 + n, lines.size() - 1) << "the file ends after the last soundscape";
            EXPECT_EQ(lines.back(), "");
            EXPECT_NE(MapText().substr(MapText().size() - 4), "\r\n\r\n");
        }
        if (s == 0 || s == 1 || s == 4) {
            EXPECT_GT(n, 0u) << "lights, resource fields and trees";
        }
    }
}

// The start map's trigger: its cell's point, fire once, enabled, one condition (time elapsed, 120)
// and one action (string 1 shown for 600 ticks), each row its kind then its parameters.
TEST(StartMap, TheTriggerRecordCountsItsRowsAndListsKindsThenParameters) {
    const auto& lines = MapLines();
    const size_t at = LineOf("[Trigger Instances]");
    ASSERT_LT(at + 3, lines.size());
    EXPECT_EQ(Numbers(lines[at + 2]), std::vector<double>{1});
    const double x = 5888.0 + 32.0 * (125 - 245), y = 16.0 * (125 + 245) - 1952.0;
    const std::vector<double> record = Numbers(lines[at + 3]);
    ASSERT_EQ(record.size(), 14u);
    EXPECT_EQ(std::vector<double>(record.begin(), record.begin() + 3), (std::vector<double>{1, x, y}));
    EXPECT_EQ(std::vector<double>(record.begin() + 3, record.end()),
              (std::vector<double>{1, 0, 1, 1, 1, 0, 120, 11, 0, 1, 600}));
}

// The playable rectangle's corners lie on cells without a tile record: plain ground grass.
TEST(StartMap, BoundsCornersStandOnFreeCells) {
    const auto& lines = MapLines();
    const std::vector<double> p = Numbers(lines[1]);
    std::vector<bool> recorded(380 * 380, false);
    for (size_t i = LineOf("[Tile Data]") + 1; i < lines.size() && !lines[i].empty(); ++i) {
        const std::vector<double> n = Numbers(lines[i]);
        recorded[static_cast<size_t>(n[4]) * 380 + static_cast<size_t>(n[5])] = true;
    }
    for (double x : {p[5], p[6]})
        for (double y : {p[7], p[8]}) {
            const int c = static_cast<int>(std::floor((y + 1970) / 32 + (x - 5888) / 64));
            const int r = static_cast<int>(std::floor((y + 1970) / 32 - (x - 5888) / 64));
            ASSERT_TRUE(c >= 0 && c < 380 && r >= 0 && r < 380) << x << ", " << y;
            EXPECT_FALSE(recorded[static_cast<size_t>(c) * 380 + static_cast<size_t>(r)]) << x << ", " << y;
        }
}

}  // namespace
