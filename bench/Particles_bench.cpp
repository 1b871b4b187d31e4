// Cost of one step of a particle system by its particle count (first argument): the cost per
// particle (items/s) should stay flat from 1,000 to 100,000. Second argument: 0 update and draw
// into the batch on the recording device (one texture, one blend: a few draws a frame); 1 the same
// with every other particle additive, so the blend switches, and a draw is sent, at every particle
// (that case measures the per-draw cost of the device and batcher as much as the particles);
// 2 the update alone. Particles have wiggles, gravity, two colours and three alphas.
#include <benchmark/benchmark.h>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Particles/Particles.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

struct QuietConsole : tagIConsole {
    void Output(const char*, ...) override {}
};

void BM_ParticleSystemStep(benchmark::State& state) {
    Runtime_ResetAll();
    QuietConsole quiet;
    TraceConsole = &quiet;
    {
        RecordingDevice device;
        GfxPresentParams params = {};
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params);
        g_GfxDevice = &device;
        GR_SetView2D(0, 0, 640, 480, 0);
        BuiltinImages_Register(BuiltinImages_Table(nullptr));
        Particles_CreateTextures();
        Random_SetSeed(2101988);

        const int32_t n = static_cast<int32_t>(state.range(0));
        const int32_t system = ParticleSystem_Create();
        const int32_t types[2] = {ParticleType_Create(), ParticleType_Create()};
        for (int32_t t : types) {
            ParticleType_SetShape(t, PT_SHAPE_DISK);
            ParticleType_SetLife(t, 1000000000, 1000000000);
            ParticleType_SetSpeed(t, 0.5f, 2, 0, 0.3f);
            ParticleType_SetDirection(t, 0, 360, 0.5f, 10);
            ParticleType_SetGravity(t, 0.01f, 270);
            ParticleType_SetSize(t, 0.1f, 0.3f, 0, 0.05f);
            ParticleType_SetColour2(t, 0xFF0000, 0x00FF00);
            ParticleType_SetAlpha3(t, 1, 0.5f, 0);
        }
        ParticleType_SetAdditive(types[1], state.range(1) != 0);
        for (int32_t i = 0; i < n; ++i)
            ParticleSystem_CreateParticles(system, static_cast<float>(i % 640), static_cast<float>(i % 480),
                                           types[i % 2], 1);
        for (auto _ : state) {
            ParticleSystem_Update(system);
            if (state.range(1) == 2) continue;
            ParticleSystem_Draw(system);
            GraphicsFlush();
            GR_Batch_FrameReset();
            device.ClearLog();
        }
        state.SetItemsProcessed(state.iterations() * n);
        Runtime_ResetAll();
        g_GfxDevice = nullptr;
    }
    TraceConsole = nullptr;
    Runtime_ResetAll();
}
BENCHMARK(BM_ParticleSystemStep)->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
