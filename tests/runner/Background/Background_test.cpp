#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Background/Background_Bitmap32.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/Texture_TestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"

namespace {
namespace fs = std::filesystem;

// A PNG of w × h pixels of one colour (0xAARRGGBB).
std::string SolidPng(int32_t w, int32_t h, uint32_t fill) {
    return image_test::PngFromPixels(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, fill));
}

class Backgrounds : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bgtest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        fs::create_directories(top / "save");
        oldSave = getenv("PLOVIK_SAVE_ROOT") ? getenv("PLOVIK_SAVE_ROOT") : "";
        setenv("PLOVIK_SAVE_ROOT", (top / "save").c_str(), 1);
        Runtime_ResetAll();
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();  // its one-time log line is not what the tests look at
        Texture_FreeAll();
        Background_Init();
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
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(top / name, std::ios::binary) << bytes;
    }

    fs::path top;
    std::string oldSave;
    RecordingDraw draw;
};

// A page entry (eleven int16 and padding) in the builder; its offset.
uint32_t Entry(GameDataBuilder& b, std::initializer_list<int16_t> values) {
    uint32_t at = b.Here();
    for (int16_t v : values)
        b.I16(v);
    b.I16(0);
    return at;
}
}  // namespace

TEST_F(Backgrounds, ChunkRecordsOfBothVersions) {
    GameDataBuilder b;
    uint32_t cropped = Entry(b, {0, 0, 768, 476, 0, 4, 768, 476, 768, 480, 0});
    uint32_t pages = b.List({cropped});
    uint32_t n1 = b.Text("bg_none"), n2 = b.Text("bg_sky"), n3 = b.Text("bg_tiles");
    // Version 1: no page entry.
    uint32_t r1 = b.U32(n1);
    for (uint32_t v : {1u, 0u, 0u, 0u, 0u})
        b.U32(v);  // the last word: tile data version 0
    // Version-2 records: tile data version 1, then version 2 with a 2-tile, 3-frame table.
    uint32_t r2 = b.U32(n2);
    for (uint32_t v : {0u, 1u, 1u, cropped, 1u})
        b.U32(v);
    uint32_t r3 = b.U32(n3);
    for (uint32_t v : {0u, 0u, 0u, cropped, 2u, 16u, 8u, 1u, 2u, 4u, 3u, 2u, 0u, 40u, 0u})
        b.U32(v);
    for (uint32_t id = 10; id < 16; ++id)
        b.U32(id);
    uint32_t chunk = b.List({r1, 0, r2, r3});
    GameDataView view = b.View();
    ASSERT_TRUE(TPAG_Load(view, pages, 8));

    // In version-1 data only the first 20 bytes count, whatever follows.
    ASSERT_TRUE(BGND_Load(view, chunk, b.Here() - chunk)) << view.Error();
    EXPECT_EQ(Background_GetCount(), 4);
    CBackground* none = Background_Get(0);
    EXPECT_EQ(none->GetWidth(), 0);
    EXPECT_EQ(none->GetHeight(), 0);
    EXPECT_TRUE(none->GetTransparent());
    EXPECT_EQ(none->GetPageEntry(), nullptr);
    EXPECT_EQ(none->GetTexture(), -1);
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_STREQ(Background_GetName(3), "bg_tiles");
    EXPECT_EQ(Background_Get(3)->tileWidth, 0);

    GameVersion2 = true;
    ASSERT_TRUE(BGND_Load(view, chunk, b.Here() - chunk)) << view.Error();
    CBackground* sky = Background_Get(2);
    EXPECT_EQ(sky->GetWidth(), 768);  // the frame, not the cropped source
    EXPECT_EQ(sky->GetHeight(), 480);
    EXPECT_TRUE(sky->GetSmooth());
    EXPECT_EQ(sky->tileWidth, 0);
    EXPECT_EQ(sky->tileCount, 0);
    EXPECT_EQ(sky->GetTileId(0), 0u);
    CBackground* tiles = Background_Get(3);
    EXPECT_EQ(tiles->tileWidth, 16);
    EXPECT_EQ(tiles->tileHeight, 8);
    EXPECT_EQ(tiles->tileColumns, 4);
    EXPECT_EQ(tiles->tileFrames, 3);
    EXPECT_EQ(tiles->tileCount, 2);
    EXPECT_EQ(tiles->tileFrameTime, 40);
    EXPECT_EQ(tiles->GetTileId(1 * 3 + 2), 15u);
    EXPECT_EQ(tiles->GetTileId(6), 0u);  // past the table
    // Backgrounds of the game data keep drawing from their page region after graphics start.
    Background_InitTextures();
    EXPECT_EQ(tiles->GetTextureSlot(), -1);
    EXPECT_EQ(tiles->GetTextureRef().entry, GameData_FindTexturePage(cropped));

    // A tile table longer than the file fails the load.
    b.Patch(r3 + 48, 100000);
    GameDataView cut = b.View();
    EXPECT_FALSE(BGND_Load(cut, chunk, b.Here() - chunk));
    EXPECT_TRUE(cut.Failed());
}

TEST_F(Backgrounds, DuplicateOfACroppedPageBackgroundCopiesTheSourceRegion) {
    GameDataBuilder b;
    uint32_t cropped = Entry(b, {8, 16, 768, 476, 0, 4, 768, 476, 768, 480, 0});
    uint32_t pages = b.List({cropped});
    uint32_t name = b.Text("bg_crop");
    uint32_t r = b.U32(name);
    for (uint32_t v : {0u, 0u, 0u, cropped})
        b.U32(v);
    uint32_t chunk = b.List({r});
    GameDataView view = b.View();
    ASSERT_TRUE(TPAG_Load(view, pages, 8));
    int32_t page = Texture_Create(1024, 512, 0x80112233u);
    Texture_Pixels(page)[16 * 1024 + 8] = 0xFFABCDEFu;  // the region's top-left pixel
    GameData_TexturePage(0)->page = static_cast<int16_t>(page);
    ASSERT_TRUE(BGND_Load(view, chunk, b.Here() - chunk));

    int32_t copy = Background_Duplicate(0);
    ASSERT_EQ(copy, 1);
    EXPECT_STREQ(Background_GetName(1), "__newbackground1");
    CBackground* c = Background_Get(1);
    ASSERT_NE(c->GetBitmap(), nullptr);
    EXPECT_EQ(c->GetBitmap()->GetWidth(), 768);
    EXPECT_EQ(c->GetBitmap()->GetHeight(), 476);
    EXPECT_EQ(c->GetWidth(), 768);  // the frame size stays
    EXPECT_EQ(c->GetHeight(), 480);
    EXPECT_EQ(c->GetPageEntry(), nullptr);
    ASSERT_GE(c->GetTextureSlot(), 0);
    EXPECT_EQ(Texture_Pixels(c->GetTextureSlot())[0], 0xFFABCDEFu);
    EXPECT_EQ(Texture_Pixels(c->GetTextureSlot())[1], 0xFF112233u);  // read back opaque
    EXPECT_FALSE(c->MakeBitmapFromPage());                           // it has a bitmap now
}

TEST_F(Backgrounds, OversizedImagesBecomeABluePlaceholder) {
    TraceCapture trace;
    std::vector<uint32_t> pixels(9000 * 100, 0xFF00FF00u);
    CBackground bg;
    bg.CreateFromPixels(pixels.data(), 9000, 100, false, false, false, true);
    EXPECT_EQ(bg.GetWidth(), 8192);
    EXPECT_EQ(bg.GetHeight(), 100);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0],
              "Error creating background: image width or height exceeds maximum texture size of 8192\n");
    ASSERT_GE(bg.GetTextureSlot(), 0);
    EXPECT_EQ(Texture_GetWidth(bg.GetTextureSlot()), 8192);
    EXPECT_EQ(Texture_Pixels(bg.GetTextureSlot())[8191], 0xFF0000FFu);  // opaque blue

    Texture_SetMaxSize(64);
    trace.lines.clear();
    pixels.assign(10 * 65, 0);
    bg.CreateFromPixels(pixels.data(), 10, 65, false, false, false, true);
    EXPECT_EQ(bg.GetWidth(), 10);
    EXPECT_EQ(bg.GetHeight(), 64);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(Backgrounds, RemovedBackgroundColourAndSmoothing) {
    // A 3 × 2 image whose bottom-left pixel is magenta.
    const uint32_t M = 0x00FF00FFu, R = 0x00FF0000u;
    std::vector<uint32_t> pixels = {M, R, M, M, M, R};
    CBackground bg;
    bg.CreateFromPixels(pixels.data(), 3, 2, true, false, false, false);
    EXPECT_TRUE(bg.GetTransparent());
    const uint32_t* p = bg.GetBitmap()->GetPixels();
    // Magenta became transparent and took the colour of a visible neighbour.
    EXPECT_EQ(p[0], 0x00FF0000u);
    EXPECT_EQ(p[1], 0xFFFF0000u);
    EXPECT_EQ(p[3], 0x00FF00FFu);  // no visible neighbour (right and above are transparent): unchanged
    EXPECT_EQ(p[5], 0xFFFF0000u);

    bg.CreateFromPixels(pixels.data(), 3, 2, true, true, false, false);
    p = bg.GetBitmap()->GetPixels();
    // Pixel 1 has four transparent neighbours, pixel 5 two.
    EXPECT_EQ(p[1] >> 24, 0xFFu - 4 * 0x20);
    EXPECT_EQ(p[5] >> 24, 0xFFu - 2 * 0x20);
}

TEST_F(Backgrounds, DrawingChoosesPageOrSlotAndConvertsAngles) {
    CBackground bg;
    bg.CreateColour(20, 10, 0x0000FF, false);
    int32_t slot = bg.GetTextureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Texture_Pixels(slot)[0], 0xFFFF0000u);
    bg.DrawExt(1, 2, 2, 3, 90, 0xFFFFFF, 0.5f);
    bg.DrawStretched(0, 0, 40, 5, 0x00FF00, 1.0f);
    bg.DrawStretched(0, 0, 0, 5, 0x00FF00, 1.0f);  // width 0: nothing
    bg.DrawTiled(0, 0, 1, 1, true, false, 0, 0, 640, 480, 0xFFFFFF, 1.0f);
    ASSERT_EQ(draw.calls.size(), 3u);
    EXPECT_EQ(draw.calls[0].name, "TextureDrawExt");
    EXPECT_EQ(draw.calls[0].texture.slot, slot);
    EXPECT_EQ(draw.calls[0].texture.entry, nullptr);
    EXPECT_FLOAT_EQ(draw.calls[0].args[6], 3.1415927f / 2);
    EXPECT_EQ(draw.calls[1].args[4], 2.0);  // 40 / 20
    EXPECT_EQ(draw.calls[1].args[5], 0.5);  // 5 / 10
    EXPECT_EQ(draw.calls[2].name, "TextureDrawTiled");

    CBackground empty;
    empty.DrawStretched(0, 0, 10, 10, 0, 1);  // own size 0: nothing
    EXPECT_EQ(draw.calls.size(), 3u);
}

TEST_F(Backgrounds, FilesThatAreMissingOrUndecodableGiveNoIndex) {
    TraceCapture trace;
    Put("sky.png", SolidPng(3, 2, 0xFF102030u));
    Put("broken.png", "\x89PNG but not really");
    Background_CreateEmpty();  // 0

    EXPECT_EQ(Background_Add("missing.png", false, false, false), -1);
    EXPECT_EQ(Background_Add("broken.png", false, false, false), -1);
    EXPECT_TRUE(trace.Has("Failed to decode background data in broken.png\n"));
    EXPECT_EQ(Background_Add(nullptr, false, false, false), -1);
    EXPECT_EQ(Background_GetCount(), 1);

    int32_t sky = Background_Add("sky.png", false, false, true);
    EXPECT_EQ(sky, 1);
    EXPECT_STREQ(Background_GetName(1), "__newbackground1");
    EXPECT_EQ(Background_Get(1)->GetWidth(), 3);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(Background_Size(1, &w, &h));
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(Background_Size(7, &w, &h));
    EXPECT_TRUE(Texture_Get(Background_Get(1)->GetTextureSlot())->preload);

    // A failed replacement leaves the background as it was.
    EXPECT_FALSE(Background_Replace(1, "broken.png", false, false, false));
    EXPECT_EQ(Background_Get(1)->GetWidth(), 3);
    EXPECT_FALSE(Background_Replace(1, "missing.png", false, false, false));
    EXPECT_FALSE(Background_Replace(5, "sky.png", false, false, false));
    EXPECT_TRUE(Background_Replace(0, "sky.png", true, false, false));
    EXPECT_TRUE(Background_Get(0)->GetTransparent());

    EXPECT_EQ(Background_AddAlpha("missing.png", false), -1);
    EXPECT_EQ(Background_AddAlpha("sky.png", false), 2);
    EXPECT_TRUE(Background_ReplaceAlpha(2, "sky.png", false));
    EXPECT_FALSE(Background_ReplaceAlpha(2, "broken.png", false));

    EXPECT_TRUE(Background_Delete(1));
    EXPECT_FALSE(Background_Delete(1));
    EXPECT_STREQ(Background_GetName(1), "<undefined>");
    EXPECT_EQ(Background_Find("__newbackground2"), 2);
}

namespace {
struct Fetch {
    std::string url;
    HttpProcessRoutine process;
    HttpCleanupRoutine cleanup;
    void* user;
};
std::vector<Fetch> g_fetches;
}  // namespace

TEST_F(Backgrounds, DownloadsFillTheBackgroundWhenTheyArrive) {
    TraceCapture trace;
    g_fetches.clear();
    // Without a stand-in the HTTP layer takes the request.
    EXPECT_EQ(Background_Add("http://example.invalid/a.png", false, false, false), 0);
    ASSERT_NE(Async_RequestHead(), nullptr);
    EXPECT_STREQ(Async_RequestHead()->name, "http://example.invalid/a.png");
    Background_SetHttpGet([](const char* url, HttpProcessRoutine p, HttpCleanupRoutine c, void* u) {
        g_fetches.push_back({url, p, c, u});
        return true;
    });
    EXPECT_EQ(Background_Add("https://example.invalid/b.png", true, false, false), 1);
    EXPECT_FALSE(Background_Replace(0, "http://example.invalid/c.png", false, false, false));
    ASSERT_EQ(g_fetches.size(), 2u);
    EXPECT_EQ(Background_Get(1)->GetWidth(), 0);  // empty until it arrives

    std::string png = SolidPng(4, 4, 0xFF000000u);
    HttpRequestResult ok{"https://example.invalid/b.png", 200, reinterpret_cast<const uint8_t*>(png.data()),
                         static_cast<int64_t>(png.size())};
    int32_t map = -1;
    EXPECT_EQ(g_fetches[0].process(ok, g_fetches[0].user, &map), 60);
    EXPECT_EQ(Background_Get(1)->GetWidth(), 4);
    EXPECT_TRUE(Background_Get(1)->GetTransparent());
    CDS_Map* m = DsMap_Get(map);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 4);
    ScriptValue key;
    ScriptValue_SetUndefined(&key);
    ScriptValue_SetString(&key, "id");
    EXPECT_EQ(m->Find(&key)->value.real, 1.0);
    ScriptValue_SetString(&key, "status");
    EXPECT_EQ(m->Find(&key)->value.real, 0.0);
    ScriptValue_SetString(&key, "filename");
    EXPECT_STREQ(ScriptValue_GetText(&m->Find(&key)->value), "https://example.invalid/b.png");
    ScriptValue_Release(&key);
    DsMap_Delete(map);
    g_fetches[0].cleanup(g_fetches[0].user);

    // A failed request still raises the event with its map; the background stays empty.
    HttpRequestResult failed{"http://example.invalid/c.png", 404, nullptr, 0};
    EXPECT_EQ(g_fetches[1].process(failed, g_fetches[1].user, &map), 60);
    EXPECT_EQ(Background_Get(0)->GetWidth(), 0);
    DsMap_Delete(map);
    HttpRequestResult garbage{"http://example.invalid/c.png", 200, reinterpret_cast<const uint8_t*>("GIF89a"),
                              6};
    EXPECT_EQ(g_fetches[1].process(garbage, g_fetches[1].user, &map), 60);
    EXPECT_TRUE(trace.Has("Failed to decode data in Sprite_Add http://example.invalid/c.png\n"));
    DsMap_Delete(map);
    g_fetches[1].cleanup(g_fetches[1].user);
}

TEST_F(Backgrounds, CopiesGradientsAndAlpha) {
    CBackground a, b;
    a.CreateGradient(4, 1, 0x000000, 0xFFFFFF, 0, false);
    const uint32_t* p = a.GetBitmap()->GetPixels();
    // t = 0, 0.25, 0.5, 0.75: the right edge never reaches colour 2.
    EXPECT_EQ(p[0], 0xFF000000u);
    EXPECT_EQ(p[1], 0xFF404040u);
    EXPECT_EQ(p[2], 0xFF808080u);
    EXPECT_EQ(p[3], 0xFFBFBFBFu);

    b.CreateColour(4, 1, 0xFFFFFF, false);
    TraceCapture trace;
    CBackground none;
    b.SetAlphaFromBackground(&none);
    EXPECT_TRUE(trace.Has("Both bitmaps need to be duplicated first\n"));
    b.SetAlphaFromBackground(&a);
    EXPECT_EQ(b.GetBitmap()->GetPixels()[1], 0x40FFFFFFu);
    EXPECT_EQ(Texture_Pixels(b.GetTextureSlot())[1], 0x40FFFFFFu);  // a new texture

    CBackground c;
    c.Assign(&b);
    EXPECT_EQ(c.GetBitmap()->GetPixels()[1], 0x40FFFFFFu);
    EXPECT_NE(c.GetTextureSlot(), b.GetTextureSlot());

    // Rings: the corners keep colour 1; the centre takes the innermost ring.
    CBackground r;
    r.CreateGradient(9, 9, 0x000000, 0xFFFFFF, 3, false);
    const uint32_t* q = r.GetBitmap()->GetPixels();
    EXPECT_EQ(q[0], 0xFF000000u);
    EXPECT_EQ(q[4 * 9 + 4], 0xFFAAAAAAu);  // ring 3 of 0 .. 4: t = 3 / 4.5
}
