#include <gtest/gtest.h>

#include <cstring>

#include "runner/Graphics_API/GraphicsFixture.h"
#include "support/ErrorCapture.h"

namespace {
// Writes n 24-byte vertices whose x runs from `first` and whose colour is `colour`.
void Fill24(void* memory, int32_t n, float first, uint32_t colour = 0xFFFFFFFFu) {
    auto* p = static_cast<uint8_t*>(memory);
    for (int32_t i = 0; i < n; ++i, p += 24) {
        float xyz[3] = {first + i, 0, 0}, uv[2] = {0, 0};
        memcpy(p, xyz, 12);
        memcpy(p + 12, &colour, 4);
        memcpy(p + 16, uv, 8);
    }
}

class BatcherTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        for (CTexture* t : {&a, &b})
            ASSERT_EQ(device.CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t->texture),
                      GFX_OK);
    }
    void TearDown() override {
        GraphicsTest::TearDown();  // the batch lets go of the textures before they are released
        for (CTexture* t : {&a, &b})
            t->texture->Release();
    }
    void* Alloc(int32_t kind, CTexture* texture, int32_t n, float first, int32_t type = 24) {
        void* p = GR_Batch_AllocVertices(kind, texture, type, n);
        Fill24(p, n, first);
        return p;
    }
    CTexture a, b;
};

class BatcherMethodTest : public BatcherTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        BatcherTest::SetUp();
        GR_Batch_SetMethod(GetParam());
    }
};
}  // namespace

TEST_P(BatcherMethodTest, CompatibleListsShareOneDraw) {
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    Alloc(PRIM_TRIANGLELIST, &a, 3, 3);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.kind, PRIM_TRIANGLELIST);
    EXPECT_EQ(d.primitiveCount, 2);
    EXPECT_EQ(d.fvf, GFX_FVF_TEXTURED);
    EXPECT_EQ(d.stride, 24);
    EXPECT_EQ(d.textures[0], a.texture);
    EXPECT_EQ(d.userPointer, GetParam() == VB_METHOD_NONE);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.Float(i, 0), static_cast<float>(i));
    EXPECT_EQ(DebugOverlay_Stats.batchesDrawn, 1u);
    EXPECT_EQ(DebugOverlay_Stats.textureSwitches, 1u);
}

TEST_P(BatcherMethodTest, IncompatibleRequestsSplit) {
    // A strip never takes more vertices; a different texture, kind, or layout argument (even one
    // naming the same layout) starts a new draw.
    Alloc(PRIM_TRIANGLESTRIP, &a, 4, 0);
    Alloc(PRIM_TRIANGLESTRIP, &a, 4, 10);
    Alloc(PRIM_TRIANGLELIST, &a, 3, 20);
    Alloc(PRIM_TRIANGLELIST, &b, 3, 30);
    Alloc(PRIM_TRIANGLELIST, &b, 3, 40, static_cast<int32_t>(GFX_FVF_TEXTURED));
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 5u);
    const float firstX[] = {0, 10, 20, 30, 40};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(device.draws[i].Float(0, 0), firstX[i]) << i;
    EXPECT_EQ(device.draws[2].textures[0], a.texture);
    EXPECT_EQ(device.draws[3].textures[0], b.texture);
    EXPECT_EQ(device.draws[3].fvf, device.draws[4].fvf);
}

TEST_P(BatcherMethodTest, PendingStateSplitsAndIsSentBetweenTheDraws) {
    // Set and set back before the next allocation: still one batch.
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    g_GPUState.SetRenderState(GPU_SRCBLEND, 2);
    g_GPUState.SetRenderState(GPU_SRCBLEND, g_GPUState.deviceRender[GPU_SRCBLEND]);
    Alloc(PRIM_TRIANGLELIST, &a, 3, 3);
    // A real change ends the batch under the old states.
    GR_SetBlendMode(BM_ADD);
    Alloc(PRIM_TRIANGLELIST, &a, 3, 6);
    GraphicsFlush();

    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].vertexCount, 6);
    EXPECT_EQ(device.draws[1].vertexCount, 3);
    EXPECT_EQ(device.draws[1].Float(0, 0), 6.0f);
    // The additive blend reached the device between the two draws.
    EXPECT_NE(device.draws[0].RenderState(GFX_RS_DESTBLEND), GFX_BLEND_ONE);
    EXPECT_EQ(device.draws[1].RenderState(GFX_RS_DESTBLEND), GFX_BLEND_ONE);
}

TEST_P(BatcherMethodTest, GiveBackShrinksTheBatch) {
    Alloc(PRIM_TRIANGLELIST, &a, 9, 0);
    GR_Batch_GiveBack(3);
    Alloc(PRIM_TRIANGLELIST, &a, 3, 6);
    GR_Batch_GiveBack(100);  // never below the batch's start
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 0u);  // the batch became empty: nothing to draw
    Alloc(PRIM_TRIANGLELIST, &a, 6, 0);
    GR_Batch_GiveBack(3);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertexCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Methods, BatcherMethodTest,
                         ::testing::Values(VB_METHOD_SINGLE, VB_METHOD_POOL, VB_METHOD_NONE));

TEST_F(BatcherTest, SharedRingAppendsWrapsAndDoubles) {
    const int32_t capacity = 294912;
    const int32_t perBatch = 4096;  // 98,304 bytes of 24-byte vertices
    for (int i = 0; i < 3; ++i) {
        Alloc(PRIM_TRIANGLELIST, i % 2 ? &a : &b, perBatch, static_cast<float>(i));
        GraphicsFlush();
    }
    // Exactly full: the next batch wraps to the start with a discarding lock.
    Alloc(PRIM_TRIANGLELIST, &a, 3, 100);
    GraphicsFlush();
    // Each batch is one lock and one draw: the draws show the locks.
    ASSERT_EQ(device.draws.size(), 4u);
    const int32_t offsets[] = {0, 98304, 196608, 0};
    const uint32_t flags[] = {GFX_LOCK_DISCARD, GFX_LOCK_NOOVERWRITE, GFX_LOCK_NOOVERWRITE, GFX_LOCK_DISCARD};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device.draws[i].lockOffset, offsets[i]) << i;
        EXPECT_EQ(device.draws[i].lockFlags, flags[i]) << i;
    }
    EXPECT_EQ(device.draws[3].streamOffset, 0);
    EXPECT_EQ(device.draws[3].Float(0, 0), 100.0f);
    EXPECT_EQ(device.draws[1].streamOffset, 98304);

    // The ring keeps its position across frames (it is never marked used).
    GR_Batch_FrameReset();
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    GraphicsFlush();
    EXPECT_EQ(device.draws.back().lockOffset, 72);

    // More than the ring holds: it is replaced by one of twice the size.
    int32_t live = device.LiveObjectCount();
    Alloc(PRIM_TRIANGLELIST, &a, capacity / 24 + 3, 0);
    GraphicsFlush();
    EXPECT_EQ(GR_Batch_SharedCapacity(), 2 * capacity);
    EXPECT_EQ(device.draws.back().bufferBytes, 2 * capacity);
    EXPECT_EQ(device.LiveObjectCount(), live);  // the old one was released
    EXPECT_EQ(GR_Batch_BuffersCreated(), 2);
}

TEST_F(BatcherTest, PoolBuffersRestFourFrames) {
    GR_Batch_SetMethod(VB_METHOD_POOL);
    auto bufferOfLastDraw = [&] { return device.draws.back().buffer; };
    // Frame F: a new buffer is usable at once, and again for the next batch of the same frame.
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    GraphicsFlush();
    const GfxVertexBuffer* first = bufferOfLastDraw();
    Alloc(PRIM_TRIANGLELIST, &b, 3, 0);
    GraphicsFlush();
    EXPECT_EQ(bufferOfLastDraw(), first);
    EXPECT_EQ(device.draws.back().streamOffset, 3 * 24);
    EXPECT_EQ(GR_Batch_BuffersCreated(), 1);
    GR_Batch_FrameReset();

    // Frames F+1 .. F+4 must not touch it; from F+5 it is offered again, from its start.
    for (int frame = 1; frame <= 5; ++frame) {
        Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
        GraphicsFlush();
        if (frame < 5)
            EXPECT_NE(bufferOfLastDraw(), first) << "frame F+" << frame;
        else
            EXPECT_EQ(bufferOfLastDraw(), first);
        GR_Batch_FrameReset();
    }
    EXPECT_EQ(device.draws.back().streamOffset, 0);
    EXPECT_EQ(GR_Batch_BuffersCreated(), 5);

    // A buffer's first lock in a frame discards; later ones in the frame do not overwrite.
    EXPECT_EQ(device.draws[0].lockFlags, GFX_LOCK_DISCARD);
    EXPECT_EQ(device.draws[1].lockFlags, GFX_LOCK_NOOVERWRITE);
    EXPECT_EQ(device.draws[0].bufferBytes, 16384 * 24);
}

TEST_F(BatcherTest, IntelWorkaroundTakesPoolBuffersAsFullAfterADraw) {
    GR_Batch_SetMethod(VB_METHOD_POOL);
    DisplayState.manualClear[1] = true;
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    GraphicsFlush();
    Alloc(PRIM_TRIANGLELIST, &b, 3, 0);
    GraphicsFlush();
    EXPECT_NE(device.draws[0].buffer, device.draws[1].buffer);
    GR_Batch_FrameReset();
    for (int frame = 0; frame < 5; ++frame)
        GR_Batch_FrameReset();
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);  // the rested buffers are offered again: no new one
    GraphicsFlush();
    EXPECT_EQ(GR_Batch_BuffersCreated(), 2);
    // After the first frame end new pool buffers are smaller.
    GR_Batch_AllocVertices(PRIM_LINELIST, &a, 16, 2);
    GraphicsFlush();
    EXPECT_EQ(device.draws.back().bufferBytes, 4096 * 16);
}

TEST_F(BatcherTest, FormatLayoutsAndStaticBuffers) {
    // A script vertex format draws with its declaration.
    VertexFormat* format = nullptr;
    {
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        F_VertexFormatBegin(&result, nullptr, nullptr, 0, nullptr);
        F_VertexFormatAddPosition3D(&result, nullptr, nullptr, 0, nullptr);
        F_VertexFormatAddColour(&result, nullptr, nullptr, 0, nullptr);
        F_VertexFormatEnd(&result, nullptr, nullptr, 0, nullptr);
        format = VertexFormat_Lookup(static_cast<int32_t>(result.real));
    }
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(FVF_Stride(format->id), 16);
    GR_Batch_AllocVertices(PRIM_POINTLIST, nullptr, format->id, 2);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].fvf, 0u);
    EXPECT_EQ(device.draws[0].declaration, format->declaration);
    EXPECT_EQ(device.draws[0].stride, 16);
    EXPECT_EQ(device.draws[0].textures[0], nullptr);

    // A frozen buffer: created, filled, drawn on its own.
    DynamicVertexBuffer record = {};
    ASSERT_TRUE(DynamicVB_Create(&record, static_cast<int32_t>(GFX_FVF_TEXTURED), 6, 0));
    uint8_t vertices[6 * 24];
    Fill24(vertices, 6, 50);
    DynamicVB_Upload(&record, vertices, sizeof vertices + 1000);  // capped at the buffer's size
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    GR_D3D_DrawStaticBuffer(PRIM_TRIANGLELIST, 6, &b, &record);
    ASSERT_EQ(device.draws.size(), 3u);  // the open batch went first
    EXPECT_EQ(device.draws[2].fvf, GFX_FVF_TEXTURED);
    EXPECT_EQ(device.draws[2].textures[0], b.texture);
    EXPECT_EQ(device.draws[2].Float(5, 0), 55.0f);
    EXPECT_EQ(device.draws[2].bufferUsage, GFX_USAGE_WRITEONLY);
    EXPECT_EQ(device.draws[2].bufferPool, GFX_POOL_MANAGED);
    DynamicVB_Release(&record);
    EXPECT_EQ(record.buffer, nullptr);
}

TEST_F(BatcherTest, WithoutBuffersNothingCrashesOrDraws) {
    ErrorCapture errors;
    // The dynamic buffer fails, then the fallback: the fatal report, and memory that is not drawn.
    device.failVertexBufferCreates = 2;
    void* p = GR_Batch_AllocVertices(PRIM_TRIANGLELIST, &a, 24, 3);
    ASSERT_NE(p, nullptr);
    Fill24(p, 3, 0);
    GraphicsFlush();
    EXPECT_TRUE(device.draws.empty());
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.last(),
              "Fatal Error: Can not create vertex buffer of size 294912 bytes\n0 vertex buffers allocated "
              "with total "
              "size of 0 KB\n");

    // The dynamic kind fails alone: the write-only buffer in the default pool serves.
    device.failVertexBufferCreates = 1;
    Alloc(PRIM_TRIANGLELIST, &a, 3, 0);
    GraphicsFlush();
    EXPECT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws.back().lockFlags, 0u);  // not dynamic: plain locks

    // No device at all.
    GR_Batch_ResetGlobals();
    g_GfxDevice = nullptr;
    p = GR_Batch_AllocVertices(PRIM_TRIANGLELIST, &a, 36, 300);
    memset(p, 0xAB, 300 * 36);
    GraphicsFlush();
    g_GfxDevice = &device;
    EXPECT_EQ(device.draws.size(), 1u);
}
