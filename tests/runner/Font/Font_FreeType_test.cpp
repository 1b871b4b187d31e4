#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {
namespace fs = std::filesystem;

// Fonts of fonts-dejavu-core (scripts/deps).
const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint16_t> U16(const char* text) {
    std::vector<uint16_t> out(text, text + strlen(text));
    out.push_back(0);
    return out;
}

class FreeTypeFonts : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fonttest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        fs::create_directories(top / "save");
        oldSave = getenv("PLOVIK_SAVE_ROOT") ? getenv("PLOVIK_SAVE_ROOT") : "";
        setenv("PLOVIK_SAVE_ROOT", (top / "save").c_str(), 1);
        Runtime_ResetAll();
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();  // its one-time log line is not what the tests look at
        ASSERT_TRUE(fs::exists(kMono)) << "fonts-dejavu-core is missing (scripts/deps)";
        fs::copy_file(kMono, top / "mono.ttf");
        fs::copy_file(kSans, top / "sans.ttf");
        std::ofstream(top / "notafont.ttf") << "plain text";
        Font_Init();
        Draw_Set(&draw);
    }
    void TearDown() override {
        Runtime_ResetAll();
        if (oldSave.empty())
            unsetenv("PLOVIK_SAVE_ROOT");
        else
            setenv("PLOVIK_SAVE_ROOT", oldSave.c_str(), 1);
        fs::remove_all(top);
    }

    // True when no pixel outside every cell of the cache changed from blank.
    static bool GapsBlank(const CFontWq& f) {
        const GlyphCache& cache = f.GetGlyphCache();
        int32_t slot = cache.TextureSlot();
        int32_t w = Texture_GetWidth(slot), h = Texture_GetHeight(slot);
        std::vector<bool> inCell(static_cast<size_t>(w) * h, false);
        for (GlyphCacheCell* c = cache.Head(); c; c = c->next)
            for (int y = c->y; y < c->y + cache.CellHeight(); ++y)
                for (int x = c->x; x < c->x + cache.CellWidth(); ++x)
                    inCell[static_cast<size_t>(y) * w + x] = true;
        const uint32_t* p = Texture_Pixels(slot);
        for (size_t i = 0; i < inCell.size(); ++i)
            if (!inCell[i] && p[i] != 0x00FFFFFFu) return false;
        return true;
    }

    fs::path top;
    std::string oldSave;
    RecordingDraw draw;
};
}  // namespace

TEST(GlyphCacheSide, GrowsWithTheCellArea) {
    Texture_FreeAll();
    EXPECT_EQ(GlyphCache_TextureSide(20, 20), 512);       // 24 × 24 cells: 455 fit
    EXPECT_EQ(GlyphCache_TextureSide(200, 200), 1024);    // 6 fit in 512, 25 in 1024
    EXPECT_EQ(GlyphCache_TextureSide(110, 110), 512);     // 114 × 114: 20 fit
    EXPECT_EQ(GlyphCache_TextureSide(115, 115), 1024);    // 119 × 119: 18 fit in 512
    EXPECT_EQ(GlyphCache_TextureSide(5000, 5000), 8192);  // never past the largest side
    Texture_SetMaxSize(256);
    EXPECT_EQ(GlyphCache_TextureSide(20, 20), 256);
    Texture_FreeAll();
}

TEST_F(FreeTypeFonts, LoadsTheFaceAndItsCache) {
    CFontWq f("mono.ttf", 12, false, true, -5, 1000);
    EXPECT_STREQ(f.GetName(), "mono.ttf");
    EXPECT_EQ(f.GetFirst(), 0);
    EXPECT_EQ(f.GetLast(), 255);
    EXPECT_TRUE(f.GetItalic());
    EXPECT_EQ(f.GetHeight(), 14);
    EXPECT_GT(f.GetGlyphCount(), 3000);
    const GlyphCache& cache = f.GetGlyphCache();
    EXPECT_EQ(cache.CellWidth(), 7);
    EXPECT_EQ(cache.CellHeight(), 14);
    EXPECT_EQ(Texture_GetWidth(f.GetOwnTexture()), 512);
    EXPECT_EQ(f.GetTexture(), f.GetOwnTexture());
    EXPECT_EQ(cache.CellCount(), (508 / 9) * (508 / 16));
    // Two spaces: the made-up one of width 0 at (0, 0), and the face's own.
    int spaces = 0;
    for (int i = 0; i < f.GetGlyphCount(); ++i)
        if (f.GetGlyph(i)->character == 32) ++spaces;
    EXPECT_EQ(spaces, 2);
    // Glyphs are cached on first use.
    FontGlyph* a = f.GetGlyph(0);
    for (int i = 0; i < f.GetGlyphCount(); ++i)
        if (f.GetGlyph(i)->character == 'A') a = f.GetGlyph(i);
    ASSERT_EQ(a->character, 'A');
    EXPECT_EQ(a->x, -1);
    EXPECT_EQ(a->shift, 7);
    EXPECT_EQ(f.FindGlyph('A'), a);
    EXPECT_GE(a->x, 2);
    EXPECT_GE(a->y, 2);
    EXPECT_EQ(Texture_Get(f.GetOwnTexture())->uploads, 1);
    bool inked = false;
    const uint32_t* p = Texture_Pixels(f.GetOwnTexture());
    for (int y = a->y; y < a->y + 14; ++y)
        for (int x = a->x; x < a->x + 7; ++x)
            inked |= (p[y * 512 + x] >> 24) > 0;
    EXPECT_TRUE(inked);
    EXPECT_EQ(f.FindGlyph(0x10FF)->character, 0x25AF);  // a missing character falls back
}

TEST_F(FreeTypeFonts, GlyphsAreClippedToTheirCells) {
    // At this size 'A' is a pixel wider than its cell and '_' lies wholly below it.
    CFontWq f("mono.ttf", 12, false, false, 32, 127);
    std::vector<uint16_t> text;
    for (uint16_t c = 32; c < 0x250; ++c)
        text.push_back(c);
    for (uint16_t c = 0x2500; c < 0x25B0; ++c)
        text.push_back(c);
    text.push_back(0);
    f.Draw(0, 0, text.data(), 0xFFFFFF, 1);
    EXPECT_TRUE(GapsBlank(f));
}

TEST_F(FreeTypeFonts, AFullCacheEvictsTheOldestCellAfterSubmittingTheBatch) {
    Texture_SetMaxSize(32);  // 3 cells of 7 × 14
    CFontWq f("mono.ttf", 12, false, false, 32, 127);
    ASSERT_EQ(f.GetGlyphCache().CellCount(), 3);
    draw.frame = 7;
    f.Draw(0, 0, U16("ABCDE").data(), 0xFFFFFF, 1);
    std::vector<std::string> order;
    for (const auto& c : draw.calls)
        order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"AllocVertices", "AllocVertices", "AllocVertices", "Flush",
                                               "AllocVertices", "Flush", "AllocVertices"}));
    EXPECT_EQ(f.FindGlyph('E')->x >= 0, true);
    draw.Clear();
    draw.frame = 8;
    // A and B lost their cells; C's cell was last used in frame 7: no submit for it now.
    f.Draw(0, 0, U16("A").data(), 0xFFFFFF, 1);
    EXPECT_TRUE(draw.Named("Flush").empty());
    EXPECT_TRUE(GapsBlank(f));
}

TEST_F(FreeTypeFonts, BadFilesLeaveAFontWithoutGlyphs) {
    TraceCapture trace;
    CFontWq missing("nofont.ttf", 12, false, false, 32, 127);
    EXPECT_TRUE(trace.Has("FreeType :: unable to find font file nofont.ttf\n"));
    EXPECT_EQ(missing.GetGlyphCount(), 0);
    EXPECT_EQ(missing.GetOwnTexture(), -1);
    missing.Draw(0, 0, U16("abc").data(), 0, 1);
    EXPECT_TRUE(draw.calls.empty());

    CFontWq junk("notafont.ttf", 12, false, false, 32, 127);
    ASSERT_FALSE(trace.lines.empty());
    const std::string& opened = trace.lines.back();
    EXPECT_NE(opened.find(":: Unable to open font file notafont.ttf\n"), std::string::npos) << opened;
    EXPECT_EQ(opened.rfind("FreeType :: error = ", 0), 0u) << opened;
    EXPECT_EQ(junk.GetGlyphCount(), 0);

    CFontWq escape("../../etc/passwd", 12, false, false, 32, 127);  // outside both roots
    EXPECT_TRUE(trace.Has("FreeType :: unable to find font file ../../etc/passwd\n"));
}

TEST_F(FreeTypeFonts, KerningPairsAreRecordedOnTheLaterCharacter) {
    int32_t index = Font_Add("sans.ttf", 12, false, false, 32, 127);
    CFontWq* f = Font_Get(index);
    ASSERT_NE(f, nullptr);
    // 'T' comes before 'o' in the character map, so the pair sits on 'o'.
    FontGlyph* o = nullptr;
    for (int i = 0; i < f->GetGlyphCount(); ++i)
        if (f->GetGlyph(i)->character == 'o') o = f->GetGlyph(i);
    ASSERT_NE(o, nullptr);
    ASSERT_GT(o->kerningCount, 0);
    ASSERT_LE(o->kerningCount, 128);
    const int16_t* pairs = reinterpret_cast<const int16_t*>(o + 1);
    bool found = false;
    for (int k = 0; k < o->kerningCount; ++k)
        if (pairs[2 * k] == 'T') found = pairs[2 * k + 1] == -1;
    EXPECT_TRUE(found);
}
