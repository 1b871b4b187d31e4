// User vertex buffers through the vertex_* built-ins: writing vertices, ending, submitting in
// chunks, freezing, and filling from byte buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "runner/Graphics/Graphics3DFixture.h"

namespace {

class VertexBuilderTest : public Graphics3DTest {
protected:
    // position (float2), colour: 12 bytes a vertex.
    double PositionColour() {
        Call("vertex_format_begin");
        Call("vertex_format_add_position");
        Call("vertex_format_add_colour");
        return Real("vertex_format_end");
    }
    // position 3-D, colour, texture coordinate: 24 bytes.
    double Format24() {
        Call("vertex_format_begin");
        Call("vertex_format_add_position_3d");
        Call("vertex_format_add_colour");
        Call("vertex_format_add_texcoord");
        return Real("vertex_format_end");
    }
    // A finished buffer of n vertices of the 24-byte format.
    double Filled(double format, int n) {
        double b = Real("vertex_create_buffer");
        Call("vertex_begin", {b, format});
        for (int i = 0; i < n; ++i) {
            Call("vertex_position_3d", {b, i, 0, 0});
            Call("vertex_argb", {b, 4278255360.0});
            Call("vertex_texcoord", {b, 0, 1});
        }
        Call("vertex_end", {b});
        return b;
    }
};

TEST_F(VertexBuilderTest, ElementsOfAVertexMayComeInAnyOrder) {
    double format = PositionColour();
    double b = Real("vertex_create_buffer");
    Call("vertex_begin", {b, format});
    Call("vertex_colour", {b, 0x0000FF, 1});
    EXPECT_EQ(Real("vertex_get_number", {b}), 0);
    Call("vertex_position", {b, 3, 4});
    EXPECT_EQ(Real("vertex_get_number", {b}), 1);
    VertexBuffer* vb = VertexBuffer_Get(static_cast<int32_t>(b));
    float xy[2];
    uint32_t colour;
    memcpy(xy, vb->data, 8);
    memcpy(&colour, vb->data + 8, 4);
    EXPECT_EQ(xy[0], 3);
    EXPECT_EQ(xy[1], 4);
    EXPECT_EQ(colour, 0xFFFF0000u);  // red as 0xAARRGGBB
    EXPECT_EQ(vb->length, 12u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, WriterMistakesAreFatal) {
    double format = PositionColour();
    double b = Real("vertex_create_buffer");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::vector<Val>>> calls;
        const char* message;
    } cases[] = {
        {"position twice", {{"vertex_position", {b, 1, 2}}, {"vertex_position", {b, 1, 2}}},
         "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"},
        {"a type the format lacks", {{"vertex_normal", {b, 0, 0, 1}}},
         "VERTEX BUILDER: Vertex format does not contain selected type.\n\n"},
        {"end in the middle of a vertex", {{"vertex_position", {b, 1, 2}}, {"vertex_end", {b}}},
         "vertex_end: Must finish writing vertex before end."},
        {"no such buffer", {{"vertex_position", {b + 40, 1, 2}}}, "VERTEX BUILDER: Illegal vertex buffer specified."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Call("vertex_begin", {b, format});
        TakeError();
        for (auto& [name, args] : c.calls)
            Call(name, args);
        bool fatal = false;
        std::string e = TakeError(&fatal);
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        EXPECT_TRUE(fatal);
    }
    // The format stays after a refused end.
    EXPECT_NE(VertexBuffer_Get(static_cast<int32_t>(b))->building, nullptr);
    double other = Real("vertex_create_buffer");
    Call("vertex_position", {other, 1, 2});
    EXPECT_TRUE(Reported("VERTEX BUILDER: Must use vertex_begin() before writing to buffer"));
}

TEST_F(VertexBuilderTest, TwoFloat2ElementsFillInTurn) {
    Call("vertex_format_begin");
    Call("vertex_format_add_custom", {2, 4});
    Call("vertex_format_add_custom", {2, 4});
    double format = Real("vertex_format_end");
    double b = Real("vertex_create_buffer");
    Call("vertex_begin", {b, format});
    Call("vertex_float2", {b, 1, 2});
    Call("vertex_float2", {b, 3, 4});
    EXPECT_EQ(Real("vertex_get_number", {b}), 1);
    float v[4];
    memcpy(v, VertexBuffer_Get(static_cast<int32_t>(b))->data, 16);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(VertexBuilderTest, LargeListsDrawInChunksAndLargeStripsNotAtAll) {
    double format = Format24();
    double b = Filled(format, 70000);
    EXPECT_EQ(Real("vertex_get_number", {b}), 70000);
    device.ClearLog();
    Call("vertex_submit", {b, 4, -1});
    GraphicsFlush();
    std::vector<int32_t> counts;
    for (const RecordedDraw& d : device.draws)
        counts.push_back(d.vertexCount);
    // Chunks of 65,535 and 4,465 vertices; the device draws the second's 1,488 whole triangles.
    EXPECT_EQ(counts, (std::vector<int32_t>{65535, 4464}));
    device.ClearLog();
    Call("vertex_submit", {b, 5, -1});
    GraphicsFlush();
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, FrozenBuffersDrawFromTheDevice) {
    double format = Format24();
    double b = Filled(format, 6);
    Call("vertex_freeze", {b});
    VertexBuffer* vb = VertexBuffer_Get(static_cast<int32_t>(b));
    ASSERT_TRUE(vb->frozen);
    EXPECT_EQ(vb->data, nullptr);
    device.ClearLog();
    Call("vertex_submit", {b, 4, -1});
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].primitiveCount, 2);
    Call("vertex_submit", {b, 6, -1});
    EXPECT_TRUE(Reported("vertex_submit: Primitive type error."));
    Call("vertex_begin", {b, format});
    EXPECT_TRUE(Reported("vertex_begin: Illegal vertex buffer specified."));
    Call("vertex_delete_buffer", {b});
    EXPECT_EQ(VertexBuffer_Get(static_cast<int32_t>(b)), nullptr);
}

TEST_F(VertexBuilderTest, CapacitiesAndByteBuffers) {
    double small = Real("vertex_create_buffer_ext", {10});
    EXPECT_EQ(Real("vertex_get_buffer_size", {small}), 256);
    EXPECT_EQ(Real("vertex_get_buffer_size", {Real("vertex_create_buffer")}), 32768);
    double format = Format24();
    int32_t bytes = Buffer_Create(256, 0, 1);
    IBuffer* buffer = Buffer_Get(bytes);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 100; ++i)
        buffer->data[i] = static_cast<uint8_t>(i);
    buffer->usedSize = 100;
    double made = Real("vertex_create_buffer_from_buffer", {bytes, format});
    EXPECT_EQ(Real("vertex_get_number", {made}), 4);
    EXPECT_EQ(Real("vertex_get_buffer_size", {made}), 256);
    EXPECT_EQ(VertexBuffer_Get(static_cast<int32_t>(made))->data[99], 99);
    double ext = Real("vertex_create_buffer_from_buffer_ext", {bytes, format, 24, 2});
    EXPECT_EQ(Real("vertex_get_number", {ext}), 2);
    EXPECT_EQ(VertexBuffer_Get(static_cast<int32_t>(ext))->data[0], 24);
    Call("vertex_create_buffer_from_buffer", {bytes + 99, format});
    EXPECT_TRUE(Reported("vertex_create_buffer_from_buffer: specified buffer doesn't exists"));
    Call("vertex_get_buffer_size", {500});
    EXPECT_TRUE(Reported("Vertex Buffer index is out of range"));
}

TEST_F(VertexBuilderTest, ReleaseModeWritesInFormatOrderWithoutChecks) {
    double format = PositionColour();
    double b = Real("vertex_create_buffer_ext", {256});
    SetReleaseMode(true);
    Call("vertex_begin", {b, format});
    for (int i = 0; i < 30; ++i) {  // 360 bytes: the buffer grows
        Call("vertex_position", {b, i, i});
        Call("vertex_argb", {b, 4294967295.0});
    }
    Call("vertex_position", {b + 50, 0, 0});  // no such buffer: nothing
    SetReleaseMode(false);
    EXPECT_EQ(TakeError(), "");
    VertexBuffer* vb = VertexBuffer_Get(static_cast<int32_t>(b));
    EXPECT_EQ(vb->vertexCount, 30);
    EXPECT_EQ(vb->length, 360u);
    EXPECT_GE(vb->capacity, 360u);
    float x;
    memcpy(&x, vb->data + 29 * 12, 4);
    EXPECT_EQ(x, 29);
}

}  // namespace

namespace {

// The buffer library reads a finished vertex buffer's bytes; a frozen one lives on the device.
TEST_F(VertexBuilderTest, TheBufferRowsCopyAFinishedBufferAndRefuseAFrozenOne) {
    BufferFunctions_Register();
    const double b = Filled(Format24(), 3);
    const VertexBuffer* vb = VertexBuffer_Get(static_cast<int32_t>(b));
    ASSERT_NE(vb, nullptr);
    const double copy = Real("buffer_create_from_vertex_buffer", {b, buffer_fixed, 1});
    IBuffer* bytes = Buffer_Get(static_cast<int32_t>(copy));
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(bytes->size, 72);
    EXPECT_EQ(memcmp(bytes->Data(), vb->data, 72), 0);
    EXPECT_EQ(TakeError(), "");

    Call("vertex_freeze", {b});
    ASSERT_TRUE(VertexBuffer_Get(static_cast<int32_t>(b))->frozen);
    EXPECT_EQ(Real("buffer_create_from_vertex_buffer", {b, buffer_fixed, 1}), -1);
}

}  // namespace
