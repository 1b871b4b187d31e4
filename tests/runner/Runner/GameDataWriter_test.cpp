// The records the writer lays out for chunks whose readers other areas build: their fields sit
// where those readers look for them.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/GameData/GameData_View.h"
#include "GameDataWriter.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

class Chunks {
public:
    explicit Chunks(const std::vector<uint8_t>& d) : d(d) {}
    uint32_t Data(const char* tag) const {  // offset of a chunk's data
        for (uint32_t at = 8; at + 8 <= d.size(); at += 8 + Word(at + 4))
            if (memcmp(&d[at], tag, 4) == 0) return at + 8;
        ADD_FAILURE() << "no chunk " << tag;
        return 0;
    }
    uint32_t Length(const char* tag) const { return Word(Data(tag) - 4); }
    uint32_t Word(uint32_t at) const {
        uint32_t v;
        memcpy(&v, &d[at], 4);
        return v;
    }
    int16_t Half(uint32_t at) const {
        int16_t v;
        memcpy(&v, &d[at], 2);
        return v;
    }
    float Real(uint32_t at) const {
        float v;
        memcpy(&v, &d[at], 4);
        return v;
    }
    std::string Text(uint32_t ref) const { return reinterpret_cast<const char*>(&d[ref]); }
    // The record of entry i of a resource chunk.
    uint32_t Entry(const char* tag, uint32_t i) const { return Word(Data(tag) + 4 + 4 * i); }
    const std::vector<uint8_t>& d;
};

}  // namespace

TEST(GameDataWriterTest, AssetRecordsSitWhereTheirReadersLook) {
    gamedata::GameData g = SampleGame();
    g.header.major = 2;
    gamedata::Sprite s;
    s.name = "spr";
    s.width = 9;
    s.height = 2;
    s.xorigin = 4;
    s.frames = {1, -1};
    s.masks = {std::vector<uint8_t>(4, 0xAA)};
    gamedata::Sprite none;
    none.name = "spr_empty";
    g.sprites = {s, none};
    gamedata::Background b;
    b.name = "bg";
    b.page = 0;
    b.tileVersion = 2;
    b.tileCount = 2;
    b.framesPerTile = 1;
    b.frameTime = 1000;
    b.tileIds = {5, 6};
    g.backgrounds = {b};
    g.paths = {{true, "pth", 1, false, 3, {{1, 2, 50}, {3, 4, 100}}}};
    gamedata::Font f;
    f.name = "fnt";
    f.displayName = "Arial";
    f.first = 32;
    f.charset = 1;
    f.antialias = 3;
    f.page = 1;
    f.glyphs = {{65, 1, 2, 3, 4, 5, 6, {{66, -1}}}, {66, 0, 0, 1, 1, 1, 0, {}}};
    g.fonts = {f};
    std::string error;
    std::vector<uint8_t> d = gamedata::Write(g, &error);
    ASSERT_TRUE(error.empty()) << error;
    Chunks c(d);
    uint32_t pages = c.Data("TPAG");

    uint32_t sprite = c.Entry("SPRT", 0);
    EXPECT_EQ(c.Text(c.Word(sprite)), "spr");
    EXPECT_EQ(c.Word(sprite + 4), 9u);
    EXPECT_EQ(c.Word(sprite + 48), 4u);
    EXPECT_EQ(c.Word(sprite + 56), 2u);                         // frame count
    EXPECT_EQ(c.Word(sprite + 60), c.Word(pages + 4 + 4 * 1));  // frame 0: texture page 1
    EXPECT_EQ(c.Word(sprite + 64), 0u);                         // frame 1: none
    EXPECT_EQ(c.Word(sprite + 68), 1u);                         // one mask of 2 rows x 2 bytes
    EXPECT_EQ(c.Word(sprite + 72), 0xAAAAAAAAu);
    // A version-2 sprite without frames carries the frame count a second time.
    uint32_t empty = c.Entry("SPRT", 1);
    EXPECT_EQ(c.Word(empty + 56), 0u);
    EXPECT_EQ(c.Word(empty + 60), 0u);
    EXPECT_EQ(c.Word(empty + 64), 0u);
    EXPECT_EQ(c.Entry("SPRT", 1) + 68, c.Data("SPRT") + c.Length("SPRT"));

    uint32_t background = c.Entry("BGND", 0);
    EXPECT_EQ(c.Word(background + 16), c.Word(pages + 4));
    EXPECT_EQ(c.Word(background + 20), 2u);  // tile data version
    EXPECT_EQ(c.Word(background + 48), 2u);  // tile count
    EXPECT_EQ(c.Word(background + 56), 1000u);
    EXPECT_EQ(c.Word(background + 68), 6u);

    uint32_t path = c.Entry("PATH", 0);
    EXPECT_EQ(c.Word(path + 4), 1u);
    EXPECT_EQ(c.Word(path + 8), 0u);
    EXPECT_EQ(c.Word(path + 16), 2u);
    EXPECT_EQ(c.Real(path + 20 + 12 + 8), 100.0f);

    uint32_t font = c.Entry("FONT", 0);
    EXPECT_EQ(c.Text(c.Word(font + 4)), "Arial");
    EXPECT_EQ(c.Word(font + 20), 32u | (1u << 16) | (3u << 24));
    EXPECT_EQ(c.Word(font + 28), c.Word(pages + 8));
    EXPECT_EQ(c.Word(font + 40), 2u);
    uint32_t glyph = c.Word(font + 44);
    EXPECT_EQ(c.Half(glyph), 65);
    EXPECT_EQ(c.Half(glyph + 12), 6);
    EXPECT_EQ(c.Half(glyph + 14), 1);  // kerning pairs
    EXPECT_EQ(c.Half(glyph + 18), -1);
    uint32_t codes = c.Data("FONT") + c.Length("FONT") - 512;
    EXPECT_EQ(c.Half(codes + 2 * 65), 65);
    EXPECT_EQ(c.Half(codes + 2 * 200), '?');

    uint32_t entry = c.Word(pages + 4 + 4 * 1);
    EXPECT_EQ(c.Half(entry), 16);      // x
    EXPECT_EQ(c.Half(entry + 20), 0);  // texture
    uint32_t texture = c.Entry("TXTR", 1);
    EXPECT_EQ(c.Word(texture), 0u);
    EXPECT_EQ(d[c.Word(texture + 4) + 4], 1);  // the second texture's fifth byte
}

TEST(GameDataWriterTest, SoundRecordsAudioEntriesAndGroupsSitWhereTheirReadersLook) {
    gamedata::GameData g = SampleGame();
    gamedata::Sound s;
    s.name = "snd";
    s.kind = 103;
    s.fileName = "snd.ogg";
    s.effects = 2;
    s.volume = 0.5f;
    s.pan = -1;
    s.groupOrPreload = 1;
    s.audio = 1;
    gamedata::Sound none;
    none.present = false;
    g.sounds = {none, s};
    g.audioGroups = {"audiogroup_default", "music"};
    g.audio = {{}, {1, 2, 3, 4, 5}};
    std::string error;
    std::vector<uint8_t> d = gamedata::Write(g, &error);
    ASSERT_TRUE(error.empty()) << error;
    Chunks c(d);
    EXPECT_EQ(c.Entry("SOND", 0), 0u);
    const uint32_t sound = c.Entry("SOND", 1);
    EXPECT_EQ(c.Text(c.Word(sound)), "snd");
    EXPECT_EQ(c.Word(sound + 4), 103u);
    EXPECT_EQ(c.Text(c.Word(sound + 8)), ".wav");
    EXPECT_EQ(c.Text(c.Word(sound + 12)), "snd.ogg");
    EXPECT_EQ(c.Word(sound + 16), 2u);
    EXPECT_EQ(c.Real(sound + 20), 0.5f);
    EXPECT_EQ(c.Real(sound + 24), -1.0f);
    EXPECT_EQ(c.Word(sound + 28), 1u);
    EXPECT_EQ(c.Word(sound + 32), 1u);
    EXPECT_EQ(c.Word(c.Data("AUDO")), 2u);
    EXPECT_EQ(c.Entry("AUDO", 0), 0u);  // an empty image: no entry
    const uint32_t entry = c.Entry("AUDO", 1);
    EXPECT_EQ(c.Word(entry), 5u);
    EXPECT_EQ(d[entry + 4 + 4], 5);
    EXPECT_EQ(c.Text(c.Word(c.Entry("AGRP", 1))), "music");

    // What cannot be written.
    struct Case {
        const char* what;
        void (*change)(gamedata::GameData&);
    } cases[] = {
        {"a missing audio entry", [](gamedata::GameData& x) { x.sounds[1].audio = 2; }},
        {"sounds and a raw SOND chunk", [](gamedata::GameData& x) {
             gamedata::RawChunk raw;
             raw.tag = "SOND";
             raw.bytes = {0, 0, 0, 0};
             x.extensions.push_back(raw);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gamedata::GameData bad = g;
        k.change(bad);
        EXPECT_TRUE(gamedata::Write(bad, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}
