// Cost of a frame of 2-D drawing on the recording device: 10,000 sprite quads and 2,000 short text
// lines in the built-in font, through the draw interface, the quad builders and the batcher. The
// draws/frame counter shows that consecutive quads on one texture share draw calls. The argument
// picks the halves: 3 both, 1 the sprites alone, 2 the text alone (both should cost about the sum).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Sprite/Sprite_Class.h"

namespace {
void BM_SpritesAndText(benchmark::State& state) {
    RecordingDevice device;
    GfxPresentParams params = {};
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params);
    g_GfxDevice = &device;
    GR_Batch_ResetGlobals();
    GPUState_ResetGlobals();
    GR_Transforms_ResetGlobals();
    DeviceTexture_ServeTable();
    Graphics2D_Install();
    GR_SetView2D(0, 0, 640, 480, 0);

    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    CSprite* sprite = new CSprite;
    sprite->LoadFromPixels(pixels.data(), 16, 16, 1, false, false, false, 8, 8, true);
    char lines[2000][24];
    for (int i = 0; i < 2000; ++i)
        snprintf(lines[i], sizeof lines[i], "Unit %d", i % 10000);
    char scratch[24];

    const bool sprites = (state.range(0) & 1) != 0, text = (state.range(0) & 2) != 0;
    int64_t draws = 0;
    for (auto _ : state) {
        for (int i = 0; sprites && i < 10000; ++i)
            SpriteDraw(sprite, 0, static_cast<float>(i % 640), static_cast<float>((i / 640) * 16), 1.0f, 1.0f,
                       0.0f, 0xFFFFFF, 1.0f);
        for (int i = 0; text && i < 2000; ++i) {
            memcpy(scratch, lines[i], sizeof scratch);  // the layout rewrites its text
            GR_Text_Draw(static_cast<float>((i % 8) * 80), static_cast<float>((i / 8) % 30 * 16), scratch, -1,
                         -1);
        }
        GraphicsFlush();
        GR_Batch_FrameReset();
        draws += static_cast<int64_t>(device.draws.size());
        device.ClearLog();
    }
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    state.SetItemsProcessed(state.iterations() * ((sprites ? 10000 : 0) + (text ? 2000 : 0)));

    delete sprite;
    Draw_Set(nullptr);
    Font_FreeDefault();
    GR_Text_Reset();
    Texture_FreeAll();
    DeviceTexture_ResetGlobals();
    GR_Batch_ResetGlobals();
    g_GfxDevice = nullptr;
}
BENCHMARK(BM_SpritesAndText)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}  // namespace
