// Cost of the vertex route: a frame of 10,000 textured quads (runs of 100 on each of two textures)
// through the batcher, for each vertex-buffer method, on the recording device.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"

namespace {
void BM_BatchQuads(benchmark::State& state) {
    RecordingDevice device;
    GfxPresentParams params = {};
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params);
    g_GfxDevice = &device;
    GR_Batch_ResetGlobals();
    GPUState_ResetGlobals();
    GR_Batch_SetMethod(static_cast<int32_t>(state.range(0)));
    CTexture textures[2];
    for (CTexture& t : textures)
        device.CreateTexture(16, 16, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t.texture);

    const uint32_t colour = 0xFFFFFFFFu;
    int64_t draws = 0;
    for (auto _ : state) {
        for (int quad = 0; quad < 10000; ++quad) {
            auto* v = static_cast<uint8_t*>(
                GR_Batch_AllocVertices(PRIM_TRIANGLELIST, &textures[(quad / 100) & 1], 24, 6));
            for (int i = 0; i < 6; ++i, v += 24) {
                float xyzuv[5] = {static_cast<float>(quad % 640), static_cast<float>(i), 0, 0, 1};
                memcpy(v, xyzuv, 12);
                memcpy(v + 12, &colour, 4);
                memcpy(v + 16, xyzuv + 3, 8);
            }
        }
        GraphicsFlush();
        GR_Batch_FrameReset();
        draws += static_cast<int64_t>(device.draws.size());
        device.ClearLog();
    }
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    state.SetItemsProcessed(state.iterations() * 10000);

    GR_Batch_ResetGlobals();
    for (CTexture& t : textures)
        t.texture->Release();
    g_GfxDevice = nullptr;
}
BENCHMARK(BM_BatchQuads)
    ->Arg(VB_METHOD_SINGLE)
    ->Arg(VB_METHOD_POOL)
    ->Arg(VB_METHOD_NONE)
    ->Unit(benchmark::kMicrosecond);
}  // namespace
