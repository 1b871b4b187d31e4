// Buffers and surfaces: a buffer's bytes written into a surface and read back row by row, on the
// recording device.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Buffer/IBuffer.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class BufferSurfaces : public Draw2DTest {};

TEST_F(BufferSurfaces, PixelsGoInFromAnOffsetAndComeBackRowByRowWithAGap) {
    const int32_t surface = GR_Surface_Create(2, 2);
    ASSERT_GE(surface, 0);
    Buffer_Standard from(17, buffer_fixed, 1);
    for (int i = 0; i < 16; ++i)
        from.data[1 + i] = static_cast<uint8_t>(i + 1);
    from.SetSurface(surface, 1, 0);  // 16 bytes from offset 1 (not 32-bit aligned)

    // Rows of 8 bytes at offset 2, 3 bytes apart: 2 + 8 + 3 + 8 = 21 bytes are needed.
    Buffer_Standard to(21, buffer_fixed, 1);
    to.GetSurface(surface, 0, 2, 3);
    const Bytes row0(from.data + 1, from.data + 9), row1(from.data + 9, from.data + 17);
    EXPECT_EQ(Bytes(to.data + 2, to.data + 10), row0);
    EXPECT_EQ(Bytes(to.data + 10, to.data + 13), Bytes(3, 0));  // the gap is left alone
    EXPECT_EQ(Bytes(to.data + 13, to.data + 21), row1);

    // What does not fit is not copied at all; a missing surface does nothing.
    Buffer_Standard small(20, buffer_fixed, 1);
    small.GetSurface(surface, 0, 2, 3);
    EXPECT_EQ(Bytes(small.data, small.data + 20), Bytes(20, 0));
    small.GetSurface(surface + 5, 0, 0, 0);
    Buffer_Standard shortSource(15, buffer_fixed, 1);
    shortSource.SetSurface(surface, 0, 0);  // 16 bytes are not there: the surface keeps its pixels
    to.GetSurface(surface, 0, 2, 3);
    EXPECT_EQ(Bytes(to.data + 2, to.data + 10), row0);
}

}  // namespace
