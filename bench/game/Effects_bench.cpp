// The match's effects on the tests' controller fixture: one update pass and one draw pass of a
// 5,000-particle pool (scr_gov_partic, scr_draw_partic), and one mixer step of audio_engine with
// its 64 weaponfire slots busy and 70 requests queued (the 64th evicts and runs a nested pass).
#include <benchmark/benchmark.h>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Particles.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace {

class EffectsBench : public match_test::ControllerTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        StartMatch();
        if (HasFatalFailure() || !Controller()) return false;
        ctrl = Controller();
        mixer = Instance_FindById(IdsOf(obj::audio_engine).front());
        return mixer != nullptr;
    }
    void Close() { TearDown(); }

    // 5,000 particles spread over the view's cells, alive for the whole run, half of them on
    // cells the fog shows.
    void FillPool() {
        Var(ctrl, iv::part_state) = 3;
        Var(ctrl, iv::paused) = 0;
        Var(ctrl, iv::get_xview) = 4988;
        Var(ctrl, iv::get_yview) = -2148;
        Scope s("effects_bench", ctrl, ctrl);
        for (int i = 0; i < 5000; ++i) {
            const double x = 320 + (i % 50) * 8, y = 320 + (i / 50) * 4;
            if (i % 2 == 0) Call(fn::ds_grid_set, {Var(ctrl, iv::fog_grid), int(x / 32), int(y / 32), 1});
            common::AppendParticle(s, {16777215, x, y, spr::spr_bullet_spark, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
                                       0, 20, 0, 0, 1, 0.2, 1e9});
        }
    }
    void Update() {
        Scope s("effects_bench", ctrl, ctrl);
        s.Script(wql_Script_scr_gov_partic);
    }
    void DrawPool() {
        Scope s("effects_bench", ctrl, ctrl);
        s.Script(wql_Script_scr_draw_partic);
        draw.calls.clear();
    }

    // Every weaponfire slot plays a new sound.
    void BusySlots() {
        for (int c = 0; c < 64; ++c) {
            Call(fn::audio_stop_sound, {Slot(mixer, iv::weaponfire_playing).At(c)});
            Slot(mixer, iv::weaponfire_playing).Set(c, Call(fn::audio_play_sound, {snd::click_1, 1, 1}));
        }
    }
    // 70 weaponfire requests at the listener.
    void Requests() {
        const double x = Slot(mixer, bv::view_xview, 0).Real() + 960, y = Slot(mixer, bv::view_yview, 0).Real() + 540;
        Scope s("effects_bench", ctrl, ctrl);
        for (int i = 0; i < 70; ++i)
            s.Script(wql_Script_queue_sound, {2, snd::click_1, 1, x, y, 1000});
    }
    void MixerStep() { Perform(mixer, EVENT_STEP, 0); }

    CInstance* ctrl = nullptr;
    CInstance* mixer = nullptr;
};

void BM_ParticlePool_Update5000(benchmark::State& state) {
    EffectsBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    match.FillPool();
    for (auto _ : state)
        match.Update();
    match.Close();
}
BENCHMARK(BM_ParticlePool_Update5000)->Unit(benchmark::kMillisecond);

void BM_ParticlePool_Draw5000(benchmark::State& state) {
    EffectsBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    match.FillPool();
    for (auto _ : state)
        match.DrawPool();
    match.Close();
}
BENCHMARK(BM_ParticlePool_Draw5000)->Unit(benchmark::kMillisecond);

// The timed part is the queueing (with its eviction and nested pass) and the step after it.
void BM_Mixer_Step64Busy70Requests(benchmark::State& state) {
    EffectsBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        match.BusySlots();
        state.ResumeTiming();
        match.Requests();
        match.MixerStep();
    }
    match.Close();
}
BENCHMARK(BM_Mixer_Step64Busy70Requests)->Unit(benchmark::kMicrosecond);

}  // namespace
