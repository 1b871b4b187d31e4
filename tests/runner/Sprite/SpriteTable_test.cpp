#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Base/Base_Hash.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Sprite/Sprite_NameMap.h"
#include "runner/Sprite/SpriteFixture.h"

using namespace sprite_test;
using namespace image_test;

namespace {

class SpriteTable : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        Put("box.png", PngFromPixels(4, 2, std::vector<uint32_t>(8, ARGB(255, 9, 9, 9))));
    }
};

TEST_F(SpriteTable, FailedAddGivesTheSlotBack) {
    EXPECT_EQ(Sprite_Add("box.png", 2, true, false, false, true, 0, 0), 0);
    EXPECT_EQ(Sprite_Add("missing.png", 1, true, false, false, true, 0, 0), -1);
    Put("junk.png", "neither a JPEG, a GIF nor a PNG");
    EXPECT_EQ(Sprite_Add("junk.png", 1, true, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_GetCount(), 1);
    EXPECT_EQ(Sprite_Find("__newsprite1"), -1);
    // The next addition takes the same index and name.
    EXPECT_EQ(Sprite_Add("box.png", 1, true, false, false, true, 3, 4), 1);
    EXPECT_STREQ(Sprite_GetName(1), "__newsprite1");
    EXPECT_EQ(Sprite_Find("__newsprite1"), 1);
    CSprite* s = Sprite_Get(1);
    EXPECT_EQ(s->index, 1);
    EXPECT_EQ(s->name, Sprite_GetName(1));  // the table's text itself
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->xOrigin, 3);
    EXPECT_EQ(Sprite_Get(0)->frameCount, 2);
    EXPECT_EQ(Sprite_Add(nullptr, 1, true, false, false, true, 0, 0), -1);
}

TEST_F(SpriteTable, DeleteEmptiesOnlyItsSlot) {
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Sprite_Add("box.png", 1, true, false, false, true, 0, 0), i);
    EXPECT_TRUE(Sprite_Delete(3));
    EXPECT_FALSE(Sprite_Delete(3));
    EXPECT_FALSE(Sprite_Exists(3));
    EXPECT_EQ(Sprite_Get(3), nullptr);
    EXPECT_STREQ(Sprite_GetName(3), "<undefined>");
    EXPECT_EQ(Sprite_Find("__newsprite3"), -1);
    EXPECT_EQ(Sprite_GetCount(), 5);
    EXPECT_EQ(Sprite_Find("__newsprite4"), 4);
    EXPECT_EQ(Sprite_Get(4)->index, 4);
    // A deleted slot is not reused; replacing into it makes it live again under its old name.
    EXPECT_EQ(Sprite_CreateEmpty(), 5);
    EXPECT_TRUE(Sprite_Replace(3, "box.png", 1, true, false, false, true, 0, 0));
    EXPECT_STREQ(Sprite_GetName(3), "<undefined>");  // its name went with the delete
    EXPECT_FALSE(Sprite_Replace(9, "box.png", 1, true, false, false, true, 0, 0));
    EXPECT_FALSE(Sprite_Exists(-1));
    EXPECT_STREQ(Sprite_GetName(99), "<undefined>");
}

TEST_F(SpriteTable, DuplicateAndAssign) {
    // A sprite of the game data draws from a page; its duplicate reads the region back.
    GameDataBuilder b;
    uint32_t entry = PageEntry(b, {2, 1, 3, 2, 1, 0, 3, 2, 5, 2, 0});
    uint32_t pages = b.List({entry});
    uint32_t name = b.Text("spr_unit");
    SpriteHeader h;
    h.name = name;
    h.width = 5;
    h.height = 2;
    h.frameWord = 1;
    uint32_t record = WriteHeader(b, h);
    b.U32(entry);
    b.I32(0);
    uint32_t chunk = b.List({0, record});
    GameDataView view = b.View();
    ASSERT_TRUE(TPAG_Load(view, pages, 8));
    int32_t page = Texture_Create(8, 4, 0xFF000000u);
    Texture_Pixels(page)[1 * 8 + 2] = 0xFF00FF00u;  // the region's top-left pixel
    GameData_TexturePage(0)->page = static_cast<int16_t>(page);
    ASSERT_TRUE(SPRT_Load(view, chunk, b.Here() - chunk)) << view.Error();
    EXPECT_EQ(Sprite_GetCount(), 2);
    EXPECT_FALSE(Sprite_Exists(0));
    EXPECT_EQ(Sprite_Find("spr_unit"), 1);
    EXPECT_EQ(Sprite_Get(1)->name, Sprite_GetName(1));

    int32_t copy = Sprite_Duplicate(1);
    ASSERT_EQ(copy, 2);
    CSprite* c = Sprite_Get(2);
    EXPECT_STREQ(c->name, "__newsprite2");
    EXPECT_FALSE(c->DrawsFromSharedPages());
    ASSERT_EQ(c->textureCount, 1);
    ASSERT_GE(c->textures[0], 0);
    EXPECT_NE(c->textures[0], page);
    // The region sits at its crop offset (1, 0) in the 5 x 2 frame; the rest is transparent.
    const uint32_t* px = Texture_Pixels(c->textures[0]);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[1], 0xFF00FF00u);
    EXPECT_EQ(Sprite_Duplicate(0), -1);

    EXPECT_TRUE(Sprite_Assign(0, 2));
    EXPECT_EQ(Sprite_Get(0)->frameCount, 1);
    EXPECT_EQ(Sprite_Get(0)->index, 0);
    EXPECT_FALSE(Sprite_Assign(1, 7));
    EXPECT_FALSE(Sprite_Assign(9, 1));

    // A malformed chunk fails with the view's error.
    b.Patch(record + 56, 5000);
    GameDataView bad = b.View();
    EXPECT_FALSE(SPRT_Load(bad, chunk, b.Here() - chunk));
    EXPECT_TRUE(bad.Failed());
}

// Downloads: the sprite exists at once, is filled when the process routine runs, and the Image
// Loaded event gets its map whatever happened.
struct FakeHttp {
    static inline std::vector<std::string> urls;
    static inline HttpProcessRoutine process = nullptr;
    static inline void* user = nullptr;
    static bool Get(const char* url, HttpProcessRoutine p, HttpCleanupRoutine, void* userData) {
        urls.emplace_back(url);
        process = p;
        user = userData;
        return true;
    }
};

TEST_F(SpriteTable, DownloadsFillTheSpriteLater) {
    TraceCapture trace;
    // Without a stand-in the HTTP layer takes the request; the slot is made at once.
    EXPECT_EQ(Sprite_Add("http://example.invalid/a.png", 1, true, false, false, true, 0, 0), 0);
    ASSERT_NE(Async_RequestHead(), nullptr);
    EXPECT_STREQ(Async_RequestHead()->name, "http://example.invalid/a.png");

    Sprite_SetHttpGet(FakeHttp::Get);
    FakeHttp::urls.clear();
    int32_t index = Sprite_Add("https://example.invalid/b.png", 2, true, false, false, true, 1, 1);
    ASSERT_EQ(index, 1);
    EXPECT_TRUE(Sprite_Exists(index));
    EXPECT_EQ(Sprite_Get(index)->frameCount, 0);
    ASSERT_EQ(FakeHttp::urls.size(), 1u);

    std::string png = PngFromPixels(4, 2, std::vector<uint32_t>(8, ARGB(255, 1, 1, 1)));
    HttpRequestResult result{"https://example.invalid/b.png", 200, Bytes(png),
                             static_cast<int64_t>(png.size())};
    int32_t map = -1;
    EXPECT_EQ(FakeHttp::process(result, FakeHttp::user, &map), 60);
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);
    EXPECT_EQ(Sprite_Get(index)->name, Sprite_GetName(index));
    CDS_Map* m = DsMap_Get(map);
    ASSERT_NE(m, nullptr);
    Sprite_HttpCleanup(FakeHttp::user);

    // Data that decodes as nothing, and a sprite deleted before its download ended.
    Sprite_Replace(index, "http://example.invalid/c", 1, true, false, false, true, 0, 0);
    std::string junkData = "xyzw";
    HttpRequestResult junk{"http://example.invalid/c", 200, Bytes(junkData), 4};
    EXPECT_EQ(FakeHttp::process(junk, FakeHttp::user, &map), 60);
    EXPECT_TRUE(trace.Has("Failed to decode data in Sprite_Add http://example.invalid/c\n"));
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);
    Sprite_HttpCleanup(FakeHttp::user);

    Sprite_Replace(index, "http://example.invalid/d.png", 1, true, false, false, true, 0, 0);
    Sprite_Delete(index);
    HttpRequestResult late{"http://example.invalid/d.png", 200, Bytes(png), static_cast<int64_t>(png.size())};
    EXPECT_EQ(FakeHttp::process(late, FakeHttp::user, &map), 60);
    EXPECT_FALSE(Sprite_Exists(index));
    Sprite_HttpCleanup(FakeHttp::user);
}

TEST(SpriteNameMapTest, GrowsPastItsThresholdAndComparesNames) {
    SpriteNameMap map(128);
    EXPECT_EQ(map.GrowThreshold(), 102);
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("spr_" + std::to_string(i));
    for (int i = 0; i < 103; ++i)
        map.Insert(names[i].c_str(), i);
    EXPECT_EQ(map.Capacity(), 128);  // the 103rd still fits
    map.Insert(names[103].c_str(), 103);
    EXPECT_EQ(map.Capacity(), 256);  // the count exceeded 102 before the 104th
    for (int i = 104; i < 200; ++i)
        map.Insert(names[i].c_str(), i);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(map.Find(names[i].c_str()), i);
    for (int i = 0; i < 200; i += 2)
        ASSERT_TRUE(map.Delete(names[i].c_str()));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(map.Find(names[i].c_str()), i % 2 ? i : -1) << i;
    EXPECT_EQ(map.Count(), 100);

    // Two names whose hashes are equal each find their own value.
    std::unordered_map<int32_t, std::string> seen;
    std::string a, b;
    for (int i = 0; a.empty(); ++i) {
        std::string n = "n" + std::to_string(i);
        auto [it, fresh] = seen.emplace(SpriteNameMap::HashOf(n.c_str()), n);
        if (!fresh) {
            a = it->second;
            b = n;
        }
    }
    SpriteNameMap small(128);
    small.Insert(a.c_str(), 1);
    EXPECT_EQ(small.Find(b.c_str()), -1);
    small.Insert(b.c_str(), 2);
    EXPECT_EQ(small.Find(a.c_str()), 1);
    EXPECT_EQ(small.Find(b.c_str()), 2);
    EXPECT_TRUE(small.Delete(a.c_str()));
    EXPECT_EQ(small.Find(b.c_str()), 2);
}

}  // namespace
