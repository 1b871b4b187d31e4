#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runner/Sprite/SpriteFixture.h"

using namespace sprite_test;

namespace {

class Sprites : public SpriteFixture {};

// A 96 x 32 strip whose column x holds the colour x (opaque).
std::vector<uint32_t> Strip() {
    std::vector<uint32_t> p(96 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x)
            p[y * 96 + x] = 0xFF000000u | static_cast<uint32_t>(x);
    return p;
}

TEST_F(Sprites, StripIsCutIntoEqualFrames) {
    struct Case {
        int frames, count, width;
    } cases[] = {{3, 3, 32}, {5, 5, 19}, {0, 1, 96}, {-2, 1, 96}};
    std::vector<uint32_t> strip = Strip();
    for (const Case& c : cases) {
        CSprite s;
        EXPECT_TRUE(s.LoadFromPixels(strip.data(), 96, 32, c.frames, true, false, false, 4, 5, true));
        EXPECT_EQ(s.frameCount, c.count) << c.frames;
        EXPECT_EQ(s.width, c.width) << c.frames;
        EXPECT_EQ(s.height, 32);
        ASSERT_EQ(s.bitmapCount, c.count);
        ASSERT_EQ(s.textureCount, c.count);
        // Frame i starts at column i × width; the last frame ends at column count × width - 1.
        const CBitmap32* last = s.bitmaps[c.count - 1];
        EXPECT_EQ(last->GetWidth(), c.width);
        EXPECT_EQ(last->GetPixels()[0] & 0xFF, static_cast<uint32_t>((c.count - 1) * c.width));
        EXPECT_EQ(last->GetPixels()[c.width - 1] & 0xFF, static_cast<uint32_t>(c.count * c.width - 1));
        // Each frame has its texture holding its pixels, and owned page entries describing it.
        EXPECT_EQ(Texture_Pixels(s.textures[c.count - 1])[0], last->GetPixels()[0]);
        EXPECT_TRUE(s.ownsPageEntries);
        EXPECT_EQ(s.pageEntries[0]->frameWidth, c.width);
        EXPECT_EQ(s.GetTexture(0), s.textures[0]);
        EXPECT_EQ(s.xOrigin, 4);
        EXPECT_EQ(s.yOrigin, 5);
    }
    // A frame count larger than the image is wide gives frames one pixel wide.
    CSprite s;
    s.LoadFromPixels(strip.data(), 96, 32, 1000, true, false, false, 0, 0, true);
    EXPECT_EQ(s.frameCount, 96);
    EXPECT_EQ(s.width, 1);
}

TEST_F(Sprites, FrameIndexWrapsInEveryDrawOperation) {
    std::unique_ptr<CSprite> s(MakeSprite({"##", "##"}, 4));
    ASSERT_EQ(s->frameCount, 4);
    int32_t third = s->textures[3], first = s->textures[1];
    auto drawAll = [&](int32_t frame) {
        draw.Clear();
        SpriteDraw(s.get(), frame, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
        SpriteDrawSimple(s.get(), frame, 50, 50);
        s->DrawStretched(frame, 50, 50, 10, 10, 0xFFFFFF, 1);
        s->DrawPart(frame, 0, 0, 1, 1, 50, 50, 1, 1, 0xFFFFFF, 1);
        s->DrawGeneral(frame, 0, 0, 1, 1, 50, 50, 1, 1, 0, 1, 2, 3, 4, 1);
        s->DrawTiled(frame, 50, 50, 1, 1, true, true, 0, 0, 100, 100, 0xFFFFFF, 1);
    };
    for (auto [frame, slot] : {std::pair{-1, third}, std::pair{5, first}, std::pair{-5, third}}) {
        drawAll(frame);
        ASSERT_EQ(draw.calls.size(), 6u) << frame;
        for (const auto& call : draw.calls)
            EXPECT_EQ(call.texture.slot, slot) << call.name << " frame " << frame;
    }
    // SpriteDraw hands the origin, and the angle in radians; DrawStretched scales to the size.
    draw.Clear();
    SpriteDraw(s.get(), 0, 50, 50, 2, 3, 90, 0x123456, 0.5f);
    s->DrawStretched(0, 1, 2, 8, 6, 0xFFFFFF, 1);
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[0].args,
              (std::vector<double>{0, 0, 50, 50, 2, 3, 90.0f * 3.1415927f / 180.0f, 0x123456, 0.5}));
    EXPECT_EQ(draw.calls[1].args, (std::vector<double>{0, 0, 1, 2, 4, 3, 0, 0xFFFFFF, 1}));
}

TEST_F(Sprites, DrawsThatShowNothingAreSkippedSilently) {
    TraceCapture trace;
    std::unique_ptr<CSprite> s(MakeSprite({"####", "####"}));
    s->DrawStretched(0, 0, 0, 0, 10, 0xFFFFFF, 1);  // width 0
    // Culled: the bounding circle (radius 5) lies wholly left of the visible area (from -1).
    SpriteDraw(s.get(), 0, -7, 50, 1, 1, 0, 0xFFFFFF, 1);
    SpriteDrawSimple(s.get(), 0, -7, 50);
    EXPECT_TRUE(draw.calls.empty());
    // Scaled up, the circle reaches in.
    SpriteDraw(s.get(), 0, -7, 50, 2, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(draw.calls.size(), 1u);
    EXPECT_TRUE(trace.lines.empty());
    // The default draw interface refuses: the failure is named.
    Draw_Set(nullptr);
    s->name = "spr_box";
    SpriteDraw(s.get(), 0, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(trace.Has("Error attempting to draw sprite spr_box\n"));
}

TEST_F(Sprites, BoundingBoxAndRadius) {
    // 20 x 10 with origin (0, 0): the far corner is 22.36 away.
    std::vector<std::string> rows(10, std::string(20, '.'));
    rows[3][4] = '#';
    rows[7][15] = '#';
    std::unique_ptr<CSprite> s(MakeSprite(rows));
    EXPECT_EQ(s->boundingRadius, 23);
    EXPECT_EQ((std::vector<int>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int>{4, 3, 15, 7}));

    // A box set in automatic mode changes nothing; in manual mode it is stored unchanged.
    s->SetBoundingBox({-3, -4, 50, 60});
    EXPECT_EQ(s->bboxLeft, 4);
    s->SetBoundingBoxMode(BBOX_MODE_MANUAL);
    s->SetBoundingBox({-3, -4, 50, 60});
    EXPECT_EQ((std::vector<int>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int>{-3, -4, 50, 60}));
    // Full-image mode on a sprite with bitmaps gives the union of the opaque bounds, as automatic.
    s->SetBoundingBoxMode(BBOX_MODE_FULL);
    EXPECT_EQ((std::vector<int>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int>{4, 3, 15, 7}));
    s->SetBoundingBoxMode(7);  // outside 0..2: nothing
    EXPECT_EQ(s->bboxMode, BBOX_MODE_FULL);

    // The union over the frames.
    std::unique_ptr<CSprite> two(MakeSprite({"#...", "...."}, 1));
    std::vector<uint32_t> pixels = Picture({"#.......", "......#."});
    two->LoadFromPixels(pixels.data(), 8, 2, 2, true, true, false, 0, 0, true);
    EXPECT_EQ((std::vector<int>{two->bboxLeft, two->bboxTop, two->bboxRight, two->bboxBottom}),
              (std::vector<int>{0, 0, 2, 1}));
}

// ---- SPRT records ----

struct ChunkSprite {
    GameDataBuilder b;
    uint32_t pages = 0, entries[3] = {};
    ChunkSprite() {
        for (int i = 0; i < 3; ++i)
            entries[i] = PageEntry(b, {int16_t(i * 8), 0, 8, 3, 0, 0, 8, 3, 8, 3, 0});
        pages = b.List({entries[0], entries[1], entries[2]});
    }
    // Packed mask rows of an 8 x 3 sprite: one byte a row.
    void Masks(int count, std::initializer_list<uint8_t> rows) {
        b.I32(count);
        for (int m = 0; m < count; ++m)
            for (uint8_t r : rows)
                b.bytes.push_back(r);
    }
    bool Load(CSprite* s, uint32_t at) {
        GameDataView view = b.View();
        EXPECT_TRUE(TPAG_Load(view, pages, 16));
        view_ = b.View();
        bool ok = s->LoadFromChunk(view_, at, view_.Size());
        error = view_.Error();
        return ok;
    }
    GameDataView view_;
    std::string error;
};

TEST_F(Sprites, ChunkLayouts) {
    struct Case {
        const char* what;
        bool version2;
        int32_t frameWord;
        std::vector<int32_t> extra;  // words after the frame count word, before the frame offsets
        int32_t frames;
        int32_t masks;
        bool separate;
        float speed;
    } cases[] = {
        {"classic, one shared mask", false, 3, {}, 3, 1, false, 30.0f},
        {"classic, a mask per frame", false, 3, {}, 3, 3, true, 30.0f},
        {"classic without frames", false, 0, {}, 0, 0, true, 30.0f},
        {"classic without frames, version 2: the next word counts them", true, 0, {2}, 2, 2, true, 30.0f},
        {"extended, version 1: no frames, masks follow at once", false, -1, {1, 0}, 0, 1, false, 30.0f},
        {"extended, version 2: speed and frame count",
         true,
         -1,
         {1, 0, 0x41700000 /* 15.0f */, 3},
         3,
         1,
         false,
         15.0f},
    };
    for (const Case& c : cases) {
        ChunkSprite data;
        GameVersion2 = c.version2;
        SpriteHeader h;
        h.width = 8;
        h.height = 3;
        h.left = 1;
        h.right = 6;
        h.bottom = 2;
        h.top = 0;
        h.xorigin = 4;
        h.frameWord = c.frameWord;
        uint32_t at = WriteHeader(data.b, h);
        for (int32_t w : c.extra)
            data.b.I32(w);
        for (int i = 0; i < c.frames; ++i)
            data.b.U32(i == 1 ? 0 : data.entries[i]);
        data.Masks(c.masks, {0x80, 0x40, 0x01});
        CSprite s;
        ASSERT_TRUE(data.Load(&s, at)) << c.what << ": " << data.error;
        EXPECT_EQ(s.kind, SPRITE_KIND_BITMAP) << c.what;
        EXPECT_EQ(s.frameCount, c.frames) << c.what;
        EXPECT_EQ(s.fileMaskCount, c.masks) << c.what;
        EXPECT_EQ(s.separateMasks, c.separate) << c.what;
        EXPECT_EQ(s.playbackSpeed, c.speed) << c.what;
        EXPECT_EQ((std::vector<int>{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom}),
                  (std::vector<int>{1, 0, 6, 2}))
            << c.what;
        EXPECT_EQ(s.boundingRadius, 5) << c.what;  // corner (0, 3) or (8, 3) from (4, 0)
        EXPECT_TRUE(s.DrawsFromSharedPages()) << c.what;
        if (c.frames > 1) {
            EXPECT_EQ(s.pageEntries[0], GameData_FindTexturePage(data.entries[0])) << c.what;
            EXPECT_EQ(s.pageEntries[1], nullptr) << c.what;  // offset 0: a frame without one
            EXPECT_EQ(s.GetTexture(0), TEXTURE_PAGE_HANDLE_BASE + 0) << c.what;
        }
        // Chunk sprites keep drawing from the pages after graphics start.
        s.CreateTextures();
        s.BuildPageEntries();
        EXPECT_EQ(s.textureCount, 0) << c.what;
        EXPECT_FALSE(s.ownsPageEntries) << c.what;
    }
}

// The bounding radius of a record whose origin lies far outside the sprite: a distance past the
// integer range is held at its top rather than cast.
TEST_F(Sprites, BoundingRadiusOfAFarOriginStaysInRange) {
    struct Case {
        int32_t width, height, xorigin, yorigin, radius;
    } cases[] = {
        {8, 3, 4, 0, 5},
        {8, 3, INT32_MIN, 0, INT32_MAX},
        {8, 3, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, 0, 0, INT32_MAX},
        {0, 0, -1000000, 0, 1000000},
    };
    for (const Case& c : cases) {
        ChunkSprite data;
        SpriteHeader h;
        h.width = c.width;
        h.height = c.height;
        h.xorigin = c.xorigin;
        h.yorigin = c.yorigin;
        h.frameWord = 0;
        uint32_t at = WriteHeader(data.b, h);
        data.Masks(0, {});
        CSprite s;
        ASSERT_TRUE(data.Load(&s, at)) << data.error;
        EXPECT_EQ(s.boundingRadius, c.radius) << c.width << " " << c.xorigin << " " << c.yorigin;
    }
}

TEST_F(Sprites, PackedMasksUnpackMostSignificantBitFirst) {
    ChunkSprite data;
    SpriteHeader h;
    h.width = 10;  // two bytes a row
    h.height = 2;
    h.frameWord = 3;
    uint32_t at = WriteHeader(data.b, h);
    for (uint32_t e : data.entries)
        data.b.U32(e);
    data.b.I32(1);
    for (uint8_t v : {0xA0, 0x40, 0x01, 0x80})
        data.b.bytes.push_back(v);
    CSprite s;
    ASSERT_TRUE(data.Load(&s, at)) << data.error;
    EXPECT_FALSE(s.masksReady);  // packed until the first test
    SpriteRect box{0, 0, 9, 1};
    auto solid = [&](int frame, int x, int y) {
        return s.PointCollision(frame, box, 0, 0, 1, 1, 0, static_cast<float>(x), static_cast<float>(y));
    };
    // Row 0: 1010 0000 | 01.. ; row 1: 0000 0001 | 10..
    std::vector<int> row0, row1;
    for (int x = 0; x < 10; ++x) {
        row0.push_back(solid(0, x, 0));
        row1.push_back(solid(0, x, 1));
    }
    EXPECT_EQ(row0, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(row1, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 0}));
    EXPECT_TRUE(s.masksReady);
    EXPECT_EQ(s.maskCount, 1);
    EXPECT_FALSE(s.separateMasks);
    // The one mask serves every frame, negative ones too.
    EXPECT_TRUE(solid(2, 9, 0));
    EXPECT_TRUE(solid(-1, 9, 0));
}

TEST_F(Sprites, MalformedRecordsFailTheLoad) {
    struct Case {
        const char* what;
        int32_t frameWord;
        std::vector<uint32_t> tail;
        const char* error;
    } cases[] = {
        {"negative frame count", -5, {}, "negative frame count"},
        {"frame offsets past the end", 1000, {}, "cut short"},
        {"an offset that starts no page entry", 1, {12, 0}, "names no texture page entry"},
        {"masks past the end", 0, {1}, "cut short"},
        {"negative mask count", 0, {0xFFFFFFFF}, "negative mask count"},
        {"unknown kind", -1, {1, 7, 0}, "unknown kind"},
    };
    for (const Case& c : cases) {
        ChunkSprite data;
        SpriteHeader h;
        h.width = 64;
        h.height = 64;
        h.frameWord = c.frameWord;
        uint32_t at = WriteHeader(data.b, h);
        for (uint32_t w : c.tail)
            data.b.U32(w);
        CSprite s;
        EXPECT_FALSE(data.Load(&s, at)) << c.what;
        EXPECT_NE(data.error.find(c.error), std::string::npos) << c.what << ": " << data.error;
    }
}

// ---- Precise tests ----

TEST_F(Sprites, PointMappingFloorsAndTinyAnglesStayUnrotated) {
    std::unique_ptr<CSprite> block(MakeSprite({"####", "####", "####", "####"}, 1, 2, 1));
    SpriteRect box{8, 9, 11, 12};
    // The origin itself: (xOrigin, yOrigin) = (2, 1), solid.
    EXPECT_TRUE(block->PointCollision(0, box, 10, 10, 1, 1, 0, 10, 10));
    // Half a pixel left of the frame: u = -0.5 floors to -1.
    EXPECT_TRUE(block->PointCollision(0, box, 10, 10, 1, 1, 0, 8.0f, 10));
    EXPECT_FALSE(block->PointCollision(0, box, 10, 10, 1, 1, 0, 7.5f, 10));

    // A 2 x 51 sprite solid only at (0, 50). The point (x + 1, y + 50) maps to u = 1 (empty) when
    // unrotated; through a rotation the row offset pulls u just below 1, to 0 (solid).
    std::vector<std::string> rows(51, "..");
    rows[50] = "#.";
    std::unique_ptr<CSprite> tall(MakeSprite(rows));
    SpriteRect tallBox{100, 100, 101, 150};
    EXPECT_FALSE(tall->PointCollision(0, tallBox, 100, 100, 1, 1, 0.0f, 101, 150));
    EXPECT_FALSE(tall->PointCollision(0, tallBox, 100, 100, 1, 1, 0.00005f, 101, 150));  // unrotated path
    EXPECT_TRUE(tall->PointCollision(0, tallBox, 100, 100, 1, 1, 0.001f, 101, 150));     // rotated path

    // The sprite-sprite test truncates and tests the angle for exactly 0: a 1 x 1 sprite on that
    // pixel meets the tall one at 0.00005 degrees but not at 0.
    std::unique_ptr<CSprite> dot(MakeSprite({"#"}));
    SpriteRect dotBox{101, 150, 101, 150};
    EXPECT_FALSE(
        tall->PreciseCollision(0, tallBox, 100, 100, 1, 1, 0.0f, dot.get(), 0, dotBox, 101, 150, 1, 1, 0));
    EXPECT_TRUE(tall->PreciseCollision(0, tallBox, 100, 100, 1, 1, 0.00005f, dot.get(), 0, dotBox, 101, 150,
                                       1, 1, 0));

    // Truncation toward zero: at scale 2, the pixel left of the origin maps to -0.5, then 0: inside.
    std::unique_ptr<CSprite> corner(MakeSprite({"#..", "...", "..."}));
    SpriteRect wide{9, 10, 15, 15};
    std::unique_ptr<CSprite> probe(MakeSprite({"#"}));
    SpriteRect probeBox{9, 10, 9, 10};
    EXPECT_TRUE(corner->PreciseCollision(0, wide, 10, 10, 2, 2, 0, probe.get(), 0, probeBox, 9, 10, 1, 1, 0));
    EXPECT_FALSE(corner->PointCollision(0, wide, 10, 10, 2, 2, 0, 9, 10));  // floor(-0.5) = -1
}

TEST_F(Sprites, RegionTests) {
    // A ring: solid border, empty middle.
    std::unique_ptr<CSprite> ring(MakeSprite({"#####", "#...#", "#...#", "#...#", "#####"}));
    SpriteRect box{10, 10, 14, 14};
    auto rect = [&](SpriteRect r, float scale = 1) {
        return ring->RectangleCollision(0, box, 10, 10, scale, scale, 0, r);
    };
    EXPECT_FALSE(rect({11, 11, 13, 13}));  // the hollow middle
    EXPECT_TRUE(rect({13, 13, 20, 20}));   // reaches the border
    EXPECT_TRUE(rect({0, 0, 10, 10}));
    EXPECT_FALSE(rect({11, 11, 11, 11}));
    EXPECT_TRUE(
        rect({11, 11, 11, 11}, 2));  // scaled by 2: (11, 11) maps to (0.5, 0.5), floored to the corner
    // Ellipses skip the corners of their box.
    EXPECT_FALSE(ring->EllipseCollision(0, box, 10, 10, 1, 1, 0, {11, 11, 13, 13}));
    EXPECT_TRUE(ring->EllipseCollision(0, box, 10, 10, 1, 1, 0, {12, 8, 12, 16}));
    // Lines: a horizontal one given right to left across the border, and diagonals.
    EXPECT_TRUE(ring->LineCollision(0, box, 10, 10, 1, 1, 0, 30, 10, 0, 10));
    EXPECT_FALSE(ring->LineCollision(0, box, 10, 10, 1, 1, 0, 13, 12, 11, 12));
    EXPECT_TRUE(ring->LineCollision(0, box, 10, 10, 1, 1, 0, 0, 0, 20, 20));
    EXPECT_FALSE(ring->LineCollision(0, box, 10, 10, 1, 1, 0, 11, 12, 12, 13));
    EXPECT_TRUE(ring->LineCollision(0, box, 10, 10, 1, 1, 0, 12, 12, 14, 30));  // steep
    // Rotated half a turn about its origin (0, 0), the ring covers (6..10, 6..10).
    EXPECT_TRUE(ring->RectangleCollision(0, {6, 6, 10, 10}, 10, 10, 1, 1, 180, {6, 6, 6, 6}));
    EXPECT_FALSE(ring->RectangleCollision(0, {6, 6, 10, 10}, 10, 10, 1, 1, 180, {8, 8, 8, 8}));
}

TEST_F(Sprites, CollisionMaskShapes) {
    auto maskOf = [](CSprite* s, int frame) {
        std::string out;
        const SpriteMask& m = s->masks[frame];
        for (int y = 0; y < s->height; ++y) {
            for (int x = 0; x < s->width; ++x)
                out += m.bytes[y * s->width + x] ? '#' : '.';
            out += '|';
        }
        return out;
    };
    std::unique_ptr<CSprite> s(MakeSprite({".....", ".....", ".....", ".....", "....."}));
    s->SetCollisionMask(true, BBOX_MODE_AUTOMATIC, {}, 2, 0);
    EXPECT_EQ(maskOf(s.get(), 0), ".###.|#####|#####|#####|.###.|");
    s->SetCollisionMask(true, BBOX_MODE_MANUAL, {0, 0, 4, 4}, 3, 0);
    EXPECT_EQ(maskOf(s.get(), 0), "..#..|.###.|#####|.###.|..#..|");
    s->SetCollisionMask(true, BBOX_MODE_MANUAL, {1, 1, 3, 2}, 1, 0);
    EXPECT_EQ(maskOf(s.get(), 0), ".....|.###.|.###.|.....|.....|");
    s->SetCollisionMask(true, BBOX_MODE_MANUAL, {1, 1, 3, 2}, 9, 0);  // unknown shape: empty
    EXPECT_EQ(maskOf(s.get(), 0), ".....|.....|.....|.....|.....|");

    // The rectangle is clamped to the frame: (-5, -5, 100, 100) fills a 32 x 32 mask.
    std::unique_ptr<CSprite> big(MakeSprite(std::vector<std::string>(32, std::string(32, '.'))));
    big->SetCollisionMask(true, BBOX_MODE_MANUAL, {-5, -5, 100, 100}, 1, 0);
    EXPECT_EQ((std::vector<int>{big->bboxLeft, big->bboxTop, big->bboxRight, big->bboxBottom}),
              (std::vector<int>{0, 0, 31, 31}));
    EXPECT_EQ(std::count(big->masks[0].bytes, big->masks[0].bytes + 32 * 32, 1), 32 * 32);

    // Shape 0 with tolerance 200 keeps a pixel of alpha 10 solid; not separate, frame 1 also
    // takes frame 0's solid pixels.
    std::vector<uint32_t> pixels = {0x0A000000u, 0, 0, 0, 0, 0xFF000000u};
    CSprite two;
    two.LoadFromPixels(pixels.data(), 6, 1, 2, true, true, false, 0, 0, true);
    two.SetCollisionMask(false, BBOX_MODE_AUTOMATIC, {}, 0, 200);
    ASSERT_TRUE(two.masksReady);
    EXPECT_EQ(maskOf(&two, 0), "#..|");
    EXPECT_EQ(maskOf(&two, 1), "#.#|");
}

TEST_F(Sprites, MasksFollowPreciseAndTransparent) {
    std::unique_ptr<CSprite> s(MakeSprite({"#.", ".."}));
    SpriteRect box{0, 0, 1, 1};
    EXPECT_TRUE(s->masksReady);
    EXPECT_FALSE(s->PointCollision(0, box, 0, 0, 1, 1, 0, 1, 1));
    // Not precise: the masks go and every test answers for the box.
    s->SetPrecise(false);
    EXPECT_FALSE(s->masksReady);
    EXPECT_TRUE(s->PointCollision(0, box, 0, 0, 1, 1, 0, 1, 1));
    EXPECT_TRUE(s->RectangleCollision(0, box, 0, 0, 1, 1, 0, {1, 1, 1, 1}));
    s->SetPrecise(true);
    EXPECT_FALSE(s->PointCollision(0, box, 0, 0, 1, 1, 0, 1, 1));
    // Loaded without removing the background, a sprite is not transparent and gets no masks.
    std::vector<uint32_t> pixels = Picture({"#.", ".."});
    CSprite opaque;
    opaque.LoadFromPixels(pixels.data(), 2, 2, 1, true, false, false, 0, 0, true);
    EXPECT_FALSE(opaque.masksReady);
    // A sprite without frames never collides.
    CSprite empty;
    EXPECT_FALSE(empty.PointCollision(0, box, 0, 0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(s->PreciseCollision(0, box, 0, 0, 1, 1, 0, &empty, 0, box, 0, 0, 1, 1, 0));
}

// ---- Pixel operations ----

TEST_F(Sprites, MergeAssignAndAlpha) {
    std::unique_ptr<CSprite> three(MakeSprite(std::vector<std::string>(32, std::string(32, '#')), 3));
    std::unique_ptr<CSprite> two(MakeSprite({"#.", ".r"}, 2));
    three->Merge(two.get());
    EXPECT_EQ(three->frameCount, 5);
    EXPECT_EQ(three->bitmapCount, 5);
    EXPECT_EQ(three->textureCount, 5);
    EXPECT_EQ(three->maskCount, 5);
    ASSERT_EQ(three->bitmaps[4]->GetWidth(), 32);
    // Nearest neighbour: the top-left quarter is the source's (0, 0), the bottom-right its (1, 1).
    EXPECT_EQ(three->bitmaps[4]->GetPixels()[0], 0xFFFFFFFFu);
    EXPECT_EQ(three->bitmaps[4]->GetPixels()[31 * 32 + 31], 0xFFFF0000u);
    EXPECT_EQ(three->bitmaps[4]->GetPixels()[31 * 32], 0u);
    EXPECT_TRUE(BuiltinReports().empty());

    // Sprites without their own pixels cannot take part.
    ChunkSprite data;
    SpriteHeader h;
    h.width = 8;
    h.height = 3;
    h.frameWord = 1;
    uint32_t at = WriteHeader(data.b, h);
    data.b.U32(data.entries[0]);
    data.b.I32(0);
    CSprite chunk;
    ASSERT_TRUE(data.Load(&chunk, at));
    chunk.Merge(two.get());
    three->Merge(&chunk);
    three->SetAlphaFromSprite(&chunk);
    chunk.SetAlphaFromSprite(two.get());
    EXPECT_EQ(BuiltinReports(), (std::vector<std::string>{
                                    "sprite_merge() requires the destination sprite to have been duplicated",
                                    "sprite_merge() requires the source sprite to have been duplicated",
                                    "sprite_set_alpha_from_sprite() requires the source sprite to have been "
                                    "duplicated",
                                    "sprite_set_alpha_from_sprite() requires the destination sprite to have "
                                    "been duplicated"}));
    EXPECT_EQ(three->frameCount, 5);
    EXPECT_EQ(chunk.frameCount, 1);

    // A copy shares the game data's entries and copies bitmaps; a vector source changes nothing.
    CSprite copy;
    copy.Assign(&chunk);
    EXPECT_TRUE(copy.DrawsFromSharedPages());
    EXPECT_EQ(copy.pageEntries[0], chunk.pageEntries[0]);
    copy.Assign(two.get());
    EXPECT_EQ(copy.frameCount, 2);
    EXPECT_TRUE(copy.ownsPageEntries);
    EXPECT_NE(copy.textures[0], two->textures[0]);
    EXPECT_EQ(Texture_Pixels(copy.textures[1])[3], 0xFFFF0000u);
    CSprite vector;
    vector.kind = SPRITE_KIND_VECTOR;
    copy.Assign(&vector);
    EXPECT_EQ(copy.frameCount, 2);

    // Alpha from the source's colours: min(own alpha, mean of red, green and blue).
    std::unique_ptr<CSprite> white(MakeSprite({"##", "##"}));
    white->SetAlphaFromSprite(two.get());
    EXPECT_EQ(white->bitmaps[0]->GetPixels()[0] >> 24, 255u);
    EXPECT_EQ(white->bitmaps[0]->GetPixels()[3] >> 24, 85u);
    EXPECT_EQ(Texture_Pixels(white->textures[0])[3] >> 24, 85u);
}

TEST_F(Sprites, FilesOfEveryImageKind) {
    using namespace image_test;
    Put("a.png", PngFromPixels(4, 2, std::vector<uint32_t>(8, ARGB(255, 1, 2, 3))));
    Put("b.jpg", EncodeJpeg(6, 3, 250, 250, 250));
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    Put("c.gif", EncodeGif(4, 4, std::vector<uint8_t>(16, 1), colours, 0));
    Put("d.JSON", PngFromPixels(2, 2, std::vector<uint32_t>(4, ARGB(255, 1, 2, 3))));  // not a skeleton
    Put("e.png", "not an image at all");
    struct Case {
        const char* file;
        bool ok;
        int frames, width, height;
    } cases[] = {{"a.png", true, 2, 2, 2},  {"b.jpg", true, 3, 2, 3},  {"c.gif", true, 1, 4, 4},
                 {"d.JSON", true, 1, 2, 2}, {"e.png", false, 0, 0, 0}, {"missing.png", false, 0, 0, 0}};
    TraceCapture trace;
    for (const Case& c : cases) {
        CSprite s;
        bool ok = s.LoadFromFile(c.file, c.ok ? c.frames : 1, true, false, false, false, 0, 0, true);
        EXPECT_EQ(ok, c.ok) << c.file;
        if (!c.ok) continue;
        EXPECT_EQ(s.frameCount, c.frames) << c.file;
        EXPECT_EQ(s.width, c.width) << c.file;
        EXPECT_EQ(s.height, c.height) << c.file;
        EXPECT_TRUE(s.preload) << c.file;
    }
}

}  // namespace
