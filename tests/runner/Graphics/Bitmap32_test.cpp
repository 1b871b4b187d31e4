#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image_Bitmap.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kMagenta = 0xFFFF00FFu;

std::vector<uint32_t> Pixels(const CBitmap32& b) {
    return std::vector<uint32_t>(b.GetPixels(), b.GetPixels() + b.GetWidth() * b.GetHeight());
}

// A TBitmap of the format with the given rows of bytes.
std::unique_ptr<TBitmap> MakeTBitmap(int32_t format, int32_t width, int32_t height,
                                     const std::vector<uint8_t>& bytes) {
    std::unique_ptr<TBitmap> t(CreateTBitmap());
    t->SetFormat(format);
    t->SetWidth(width);
    t->SetHeight(height);
    uint8_t* rows = nullptr;
    int32_t rowBytes = 0;
    t->Lock(0, &rows, &rowBytes);
    memcpy(rows, bytes.data(), bytes.size());
    return t;
}

}  // namespace

TEST(Bitmap32Test, SizingCopyingAndResizing) {
    CBitmap32 sized(0, -3, 0x0000FF);
    ASSERT_TRUE(sized.IsValid());
    EXPECT_EQ(sized.GetWidth(), 1);
    EXPECT_EQ(sized.GetHeight(), 1);
    EXPECT_EQ(sized.GetPixels()[0], kRed);

    const uint32_t row[4] = {kRed, kGreen, kBlue, kMagenta};
    CBitmap32 strip(row, 4, 1, false, false, true);
    CBitmap32 part(strip, 1, 0, 2, 1);
    EXPECT_EQ(Pixels(part), (std::vector<uint32_t>{kGreen, kBlue}));
    EXPECT_FALSE(CBitmap32(strip, 3, 0, 2, 1).IsValid());  // reaches past the right edge
    EXPECT_FALSE(CBitmap32(strip, -1, 0, 1, 1).IsValid());

    CBitmap32 resized(strip);
    resized.Resize(2, 1);
    EXPECT_EQ(Pixels(resized), (std::vector<uint32_t>{kRed, kBlue}));
    resized.Resize(4, 2);
    EXPECT_EQ(Pixels(resized), (std::vector<uint32_t>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));

    CBitmap32 assigned;
    assigned.Assign(part);
    EXPECT_EQ(Pixels(assigned), Pixels(part));
    int32_t bytes = 0;
    EXPECT_EQ(assigned.GetData(&bytes), assigned.GetPixels());
    EXPECT_EQ(bytes, 8);
    assigned.Assign(CBitmap32());
    EXPECT_FALSE(assigned.IsValid());
    EXPECT_EQ(assigned.GetWidth(), 0);
}

TEST(Bitmap32Test, BackgroundRemovalBleedsAndSmooths) {
    // The bottom-left pixel's colour (magenta) is the background.
    const uint32_t image[6] = {kRed, kMagenta, kGreen, kMagenta, kBlue, kMagenta};
    CBitmap32 keyed(image, 3, 2, true, false, false);
    // Transparent pixels take their first visible neighbour's colour: left, right, above, below.
    EXPECT_EQ(Pixels(keyed),
              (std::vector<uint32_t>{kRed, 0x00FF0000u, kGreen, 0x000000FFu, kBlue, 0x000000FFu}));

    CBitmap32 smoothed(image, 3, 2, true, true, false);
    std::vector<uint32_t> p = Pixels(smoothed);
    // Each visible pixel loses 0x20 of alpha per transparent pixel around it.
    EXPECT_EQ(p[0] >> 24, 0xBFu);
    EXPECT_EQ(p[2] >> 24, 0xBFu);
    EXPECT_EQ(p[4] >> 24, 0x9Fu);
    EXPECT_EQ(p[4] & 0xFFFFFFu, 0x0000FFu);

    // Smoothing alone (no background removal) changes nothing.
    CBitmap32 untouched(image, 3, 2, false, true, false);
    EXPECT_EQ(Pixels(untouched)[1], kMagenta);
}

TEST(Bitmap32Test, OpaqueBoundsAndAlphaFromAnotherImage) {
    std::vector<uint32_t> clear(100, 0x00FFFFFFu);
    CBitmap32 empty(clear.data(), 10, 10, false, false, true);
    Bitmap32Bounds none = empty.GetOpaqueBounds();
    EXPECT_EQ(none.left, 9);
    EXPECT_EQ(none.top, 9);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);
    clear[3 * 10 + 2] = 0x01000000u;
    clear[7 * 10 + 6] = kRed;
    CBitmap32 two(clear.data(), 10, 10, false, false, true);
    Bitmap32Bounds b = two.GetOpaqueBounds();
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 3);
    EXPECT_EQ(b.right, 6);
    EXPECT_EQ(b.bottom, 7);

    const uint32_t own[2] = {0xFF112233u, 0x10112233u};
    const uint32_t mask[2] = {0xFF306090u, 0xFFFFFFFFu};  // means 0x60 and 0xFF
    CBitmap32 target(own, 2, 1, false, false, true), source(mask, 2, 1, false, false, true);
    target.SetAlphaFromBitmap(&source);
    EXPECT_EQ(Pixels(target), (std::vector<uint32_t>{0x60112233u, 0x10112233u}));
}

TEST(Bitmap32Test, Gradients) {
    // Kind 0 by column: t = 0, 0.25, 0.5, 0.75, never reaching colour 2.
    std::unique_ptr<CBitmap32> g(CBitmap32::Gradient(4, 1, 0x000000, 0x0000FF, 0));
    EXPECT_EQ(Pixels(*g), (std::vector<uint32_t>{0xFF000000u, 0xFF400000u, 0xFF800000u, 0xFFBF0000u}));
    // Kind 5 by row towards the nearer top or bottom.
    g.reset(CBitmap32::Gradient(1, 4, 0x000000, 0x0000FF, 5));
    EXPECT_EQ(Pixels(*g), (std::vector<uint32_t>{0xFF000000u, 0xFF800000u, 0xFF800000u, 0xFF000000u}));
    // Kind 3: elliptical rings (f = 4.5), colour 1 outside the first.
    g.reset(CBitmap32::Gradient(9, 9, 0x000000, 0x0000FF, 3));
    std::vector<uint32_t> p = Pixels(*g);
    EXPECT_EQ(p[0], 0xFF000000u);          // corner: outside every ring
    EXPECT_EQ(p[4 * 9 + 4], 0xFFAA0000u);  // centre: ring 3, t = 3 / 4.5
    EXPECT_EQ(p[2 * 9 + 4], 0xFF390000u);  // ring 1, t = 1 / 4.5
    // Unknown kinds stay black; sizes below 1 become 1.
    g.reset(CBitmap32::Gradient(0, 2, 0xFFFFFF, 0xFFFFFF, 9));
    EXPECT_EQ(Pixels(*g), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u}));
    EXPECT_EQ(Bitmap32_MergeColour(0x000000, 0xFFFFFF, 0.5), 0x808080u);
}

TEST(Bitmap32Test, ConvertsFromAndToTBitmaps) {
    // 24 bits (blue, green, red) and 32 bits are made opaque.
    auto rgb = MakeTBitmap(BITMAP_FORMAT_24BIT, 2, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
    CBitmap32 fromRGB(rgb.get(), false, false);
    EXPECT_EQ(Pixels(fromRGB), (std::vector<uint32_t>{0xFF302010u, 0xFF605040u}));
    auto argb = MakeTBitmap(BITMAP_FORMAT_32BIT, 1, 1, {0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(Pixels(CBitmap32(argb.get(), false, false)), (std::vector<uint32_t>{0xFF302010u}));
    EXPECT_EQ(Pixels(CBitmap32(argb.get(), false, false, true)), (std::vector<uint32_t>{0x40302010u}));
    // Other formats, and alpha from a 24-bit image, give nothing.
    auto grey = MakeTBitmap(BITMAP_FORMAT_8BIT, 2, 1, {1, 2});
    EXPECT_FALSE(CBitmap32(grey.get(), false, false).IsValid());
    EXPECT_FALSE(CBitmap32(rgb.get(), false, false, true).IsValid());

    // Out: red, green, blue, alpha bytes.
    const uint32_t px[1] = {0x40302010u};
    CBitmap32 one(px, 1, 1, false, false, true);
    std::unique_ptr<TBitmap> out(one.ToTBitmap());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetFormat(), BITMAP_FORMAT_32BIT);
    const uint8_t* bytes = out->Pixels();
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x40}));
    EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
}
