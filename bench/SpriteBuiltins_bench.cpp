// A frame of 10,000 transformed sprite draws on the recording device, as compiled game code makes
// them: through the direct entry draw_sprite_ext_direct (argument 0) against the draw_sprite_ext
// row called by index with script values (argument 1). The gap is the cost of the table call and
// the argument getters over the same drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
constexpr int kDraws = 10000;

void BM_DrawSpriteExt(benchmark::State& state) {
    Runtime_ResetAll();
    RecordingDevice device;
    GfxPresentParams params = {};
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params);
    g_GfxDevice = &device;
    DeviceTexture_ServeTable();
    Graphics2D_Install();
    GR_SetView2D(0, 0, 640, 480, 0);
    Function_Draw_Register();

    Sprite_Init();
    std::vector<uint32_t> pixels(16 * 16 * 4, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 16 * 4, 16, 4, false, false, false, 8, 8, true);
    CInstance* self = new CInstance(0, 0, 100001, -1, false);
    self->image_index = 1.0f;

    int id = -1;
    Function_Find("draw_sprite_ext", &id);
    // spr, sub, x, y, xscale, yscale, rot, colour, alpha
    ScriptValue values[9];
    const double fixed[9] = {static_cast<double>(sprite), -1, 0, 0, 1, 1, 30, 0xFFFFFF, 1};
    ScriptValue* argv[9];
    for (int i = 0; i < 9; ++i) {
        ScriptValue_MakeReal(&values[i], fixed[i]);
        argv[i] = &values[i];
    }
    ScriptValue result;
    ScriptValue_SetUndefined(&result);

    const bool direct = state.range(0) == 0;
    int64_t draws = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            const float x = static_cast<float>(i % 640), y = static_cast<float>((i / 640) * 16);
            if (direct) {
                draw_sprite_ext_direct(self, sprite, -1, x, y, 1.0f, 1.0f, 30.0f, 0xFFFFFF, 1.0f);
            } else {
                values[2].real = x;
                values[3].real = y;
                Function_CallByIndex(self, nullptr, &result, 9, id, argv);
            }
        }
        GraphicsFlush();
        GR_Batch_FrameReset();
        draws += static_cast<int64_t>(device.draws.size());
        device.ClearLog();
    }
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.SetLabel(direct ? "draw_sprite_ext_direct" : "draw_sprite_ext row");

    ScriptValue_Release(&result);
    delete self;
    Runtime_ResetAll();
    g_GfxDevice = nullptr;
}
BENCHMARK(BM_DrawSpriteExt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
