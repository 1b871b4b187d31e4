// The audio engine with 64 voices playing, half of them fading and on emitters: the per-frame
// Audio_Tick, and one second of mixing on the loopback output (44,100 stereo frames).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "../tests/support/SoundFixtures.h"
#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "GameDataWriter.h"

namespace {

struct QuietConsole : tagIConsole {
    void Output(const char*, ...) override {}
};

// Loads a game of two looping sounds, starts the engine on the loopback output and plays 64
// voices: 32 plain, 32 on 8 emitters with slow fades.
class Engine {
public:
    Engine() {
        Runtime_ResetAll();
        TraceConsole = &quiet;
        MessageConsole = &quiet;
        gamedata::GameData g;
        g.options.flags |= 0x4;
        for (int i = 0; i < 2; ++i) {
            gamedata::Sound s;
            s.name = i ? "snd_b" : "snd_a";
            s.audio = i;
            g.sounds.push_back(s);
        }
        g.audio = {soundfixture::SineWav(44100, 44100, 440.0, 8000.0), soundfixture::SineWav(22050, 22050, 330.0, 8000.0, 2)};
        file = gamedata::Write(g);
        const uint32_t n = static_cast<uint32_t>(file.size());
        ok = GameData_PrePass(file.data(), n) && GameData_ProcessChunks(file.data(), n);
        SoundOutput_Set(SoundOutput_Loopback());
        ok = ok && Sound_Prepare();
        std::vector<int32_t> emitters;
        for (int e = 0; e < 8; ++e) {
            emitters.push_back(Audio_CreateEmitter());
            Audio_SetEmitterPosition(emitters.back(), e * 10.0, 0, 0);
        }
        for (int i = 0; i < 64; ++i) {
            const int32_t sound = i % 2;
            const int32_t id = i < 32 ? Audio_PlaySoundSimple(sound, 1, 1)
                                      : Audio_PlaySoundOn(emitters[static_cast<size_t>(i % 8)], sound, 1, 1);
            ok = ok && id > kFirstVoiceId;
            if (i >= 32) Audio_SetSoundGain(id, 0.0f, 1000000000);
        }
    }
    ~Engine() { Runtime_ResetAll(); }

    bool ok = false;

private:
    QuietConsole quiet;
    std::vector<uint8_t> file;
};

void BM_AudioTick64Voices(benchmark::State& state) {
    Engine engine;
    if (!engine.ok) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
        Audio_Tick();
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_AudioTick64Voices);

void BM_MixOneSecond64Voices(benchmark::State& state) {
    Engine engine;
    if (!engine.ok) {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::vector<float> out(44100 * 2);
    for (auto _ : state) {
        // 60 frames of a second: a tick, then that frame's share of the mix.
        for (int frame = 0; frame < 60; ++frame) {
            Audio_Tick();
            SoundOutput_Render(out.data() + frame * 735 * 2, 735);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime factor"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond64Voices)->Unit(benchmark::kMillisecond);

}  // namespace
