#include <gtest/gtest.h>

#include <vector>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {
struct Upload {
    int32_t slot, x, y, w, h;
};
std::vector<Upload> g_uploads;
std::vector<int32_t> g_freed;

class TextureTable : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        g_uploads.clear();
        g_freed.clear();
        TextureDeviceHooks hooks{};
        hooks.updated = [](int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h) {
            g_uploads.push_back({slot, x, y, w, h});
        };
        hooks.freed = [](int32_t slot, CTexture*) { g_freed.push_back(slot); };
        Texture_SetDeviceHooks(hooks);
    }
    void TearDown() override { Runtime_ResetAll(); }
};
}  // namespace

TEST_F(TextureTable, SlotsAreReusedLowestFirst) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Texture_Create(4, 4), i);
    Texture_Free(3);
    Texture_Free(1);
    EXPECT_EQ(g_freed, (std::vector<int32_t>{3, 1}));
    EXPECT_FALSE(Texture_Exists(1));
    EXPECT_EQ(Texture_Pixels(1), nullptr);
    EXPECT_EQ(Texture_Create(2, 2), 1);
    EXPECT_EQ(Texture_Create(2, 2), 3);
    EXPECT_EQ(Texture_Create(2, 2), 5);
    Texture_Free(1);
    Texture_Free(1);  // a free slot is ignored
    Texture_Free(-1);
    Texture_Free(99);
    EXPECT_EQ(g_freed.size(), 3u);
}

TEST_F(TextureTable, SizesAreChecked) {
    EXPECT_EQ(Texture_Create(0, 4), -1);
    EXPECT_EQ(Texture_Create(4, -1), -1);
    EXPECT_EQ(Texture_Create(8193, 1), -1);
    Texture_SetMaxSize(16);
    EXPECT_EQ(Texture_MaxSize(), 16);
    EXPECT_EQ(Texture_Create(17, 1), -1);
    int32_t s = Texture_Create(16, 16, 0x12345678u);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Texture_GetWidth(s), 16);
    EXPECT_EQ(Texture_Pixels(s)[255], 0x12345678u);
    EXPECT_FLOAT_EQ(Texture_Get(s)->uScale, 1.0f / 16);
    Texture_FreeAll();
    EXPECT_EQ(Texture_MaxSize(), 8192);
}

TEST_F(TextureTable, SlotsStayBelowThePageHandles) {
    for (int i = 0; i < TEXTURE_SLOT_LIMIT; ++i)
        ASSERT_EQ(Texture_Create(1, 1), i);
    EXPECT_EQ(Texture_Create(1, 1), -1);
    Texture_Free(77);
    EXPECT_EQ(Texture_Create(1, 1), 77);
}

TEST_F(TextureTable, AlphaMapsMakeWhitePixels) {
    const uint8_t map[] = {0, 128, 255};
    int32_t s = Texture_CreateFromAlphaMap(2, 2, map, sizeof map);
    ASSERT_GE(s, 0);
    const uint32_t* p = Texture_Pixels(s);
    EXPECT_EQ(p[0], 0x00FFFFFFu);
    EXPECT_EQ(p[1], 0x80FFFFFFu);
    EXPECT_EQ(p[2], 0xFFFFFFFFu);
    EXPECT_EQ(p[3], 0x00FFFFFFu);  // beyond the map
}

TEST_F(TextureTable, RegionsAreClippedAndReadBack) {
    std::vector<uint32_t> pixels(4 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i);
    int32_t s = Texture_CreateFromPixels(4, 3, pixels.data());
    EXPECT_TRUE(Texture_UpdateRegion(s, -2, 1, 4, 10));
    ASSERT_EQ(g_uploads.size(), 1u);
    EXPECT_EQ(g_uploads[0].x, 0);
    EXPECT_EQ(g_uploads[0].y, 1);
    EXPECT_EQ(g_uploads[0].w, 2);
    EXPECT_EQ(g_uploads[0].h, 2);
    EXPECT_FALSE(Texture_UpdateRegion(s, 4, 0, 2, 2));
    EXPECT_FALSE(Texture_UpdateRegion(s + 1, 0, 0, 2, 2));
    EXPECT_EQ(Texture_Get(s)->uploads, 1);

    uint32_t* part = Texture_ReadPixels(s, 1, 1, 2, 2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], 5u);
    EXPECT_EQ(part[1], 6u);
    EXPECT_EQ(part[2], 9u);
    EXPECT_EQ(part[3], 10u);
    MM_FREE(part);
    EXPECT_EQ(Texture_ReadPixels(s, 3, 0, 2, 1), nullptr);  // reaches past the right edge
    EXPECT_EQ(Texture_ReadPixels(s, -1, 0, 1, 1), nullptr);
}

TEST_F(TextureTable, HandlesNameSlotsAndPageEntriesAndGoStale) {
    int32_t s = Texture_Create(2, 2);
    EXPECT_EQ(TextureRef::Slot(s).ToHandle(), s);
    EXPECT_EQ(TextureRef::FromHandle(s).slot, s);
    EXPECT_TRUE(TextureRef::FromHandle(-1).IsNone());
    EXPECT_TRUE(TextureRef::FromHandle(s + 1).IsNone());  // no texture there
    EXPECT_TRUE(TextureRef::FromHandle(16384).IsNone());

    // An entry made at run time.
    TexturePageEntry* made =
        TexturePage_Create(TexturePageEntry{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, static_cast<int16_t>(s)});
    int32_t handle = TextureRef::Entry(made).ToHandle();
    EXPECT_GT(handle, 16384);
    EXPECT_EQ(TextureRef::FromHandle(handle).entry, made);
    EXPECT_EQ(TextureRef::FromHandle(handle).PixelSlot(), s);
    TexturePage_Free(made);
    EXPECT_TRUE(TextureRef::FromHandle(handle).IsNone());
    TexturePageEntry* next = TexturePage_Create(TexturePageEntry{});
    EXPECT_NE(TextureRef::Entry(next).ToHandle(), handle);  // handles are not reused

    // Entries of the game data are named by their place in the page table.
    GameDataBuilder b;
    uint32_t e0 = b.Here();
    for (int16_t v : {1, 2, 3, 4, 0, 0, 3, 4, 3, 4, 0})
        b.I16(v);
    b.I16(0);
    uint32_t e1 = b.Here();
    for (int16_t v : {5, 6, 7, 8, 0, 0, 7, 8, 7, 8, 0})
        b.I16(v);
    b.I16(0);
    uint32_t list = b.List({e0, e1});
    GameDataView view = b.View();
    ASSERT_TRUE(TPAG_Load(view, list, b.Here() - list));
    const TexturePageEntry* second = GameData_FindTexturePage(e1);
    ASSERT_NE(second, nullptr);
    int32_t h1 = TextureRef::Entry(second).ToHandle();
    EXPECT_EQ(h1, TEXTURE_PAGE_HANDLE_BASE + 1);
    EXPECT_EQ(TextureRef::FromHandle(h1).entry, second);
    EXPECT_TRUE(TextureRef::FromHandle(TEXTURE_PAGE_HANDLE_BASE + 2).IsNone());
    GameData_Forget();
    EXPECT_TRUE(TextureRef::FromHandle(h1).IsNone());
}

TEST(DrawColours, ScriptColoursBecomeDeviceColours) {
    struct Case {
        uint32_t colour;
        float alpha;
        uint32_t argb;
    } cases[] = {{0x0000FF, 1.0f, 0xFFFF0000u},
                 {0xFF0000, 0.5f, 0x7F0000FFu},
                 {0x00FF00, 2.0f, 0xFF00FF00u},
                 {0x123456, -1.0f, 0x00563412u}};
    for (const Case& c : cases)
        EXPECT_EQ(Draw_ColourToARGB(c.colour, c.alpha), c.argb) << c.colour;
    EXPECT_EQ(Draw_MergeColour(0x000000, 0xFFFFFF, 0.5), 0x808080u);  // 127.5 rounds to even
    EXPECT_EQ(Draw_MergeColour(0x0000FF, 0xFF0000, 0.25), 0x4000BFu);
    EXPECT_EQ(Draw_MergeColour(0x102030, 0x102030, 0.7), 0x102030u);
}
