// Sound tests: a test game with sounds (written by the data-file writer), loaded and started on a
// loopback output that mixes only when the test renders, and the built-ins called by name.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Option/Option_Run.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "support/OwnedValue.h"
#include "support/SoundFixtures.h"

namespace soundtest {

using testsupport::Val;

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

inline Val Call(const char* name, std::initializer_list<Val> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    std::vector<ScriptValue> raw;
    for (const Val& a : args)
        raw.push_back(a.v);
    Val result;
    if (id >= 0)
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id,
                                  raw.empty() ? nullptr : raw.data());
    return result;
}
inline double Num(const char* name, std::initializer_list<Val> args) {
    Val r = Call(name, args);
    return r.kind() == ValueKind::Real ? r.real() : -12345.0;
}

// Sound indices of SoundGame().
enum Sounds { kBeep, kLoop, kOgg, kEmpty, kGrouped, kStreamed, kCompressed, kSoundCount };
constexpr int32_t kRate = 44100;

// A game with the engine selected (or the legacy layer): a short beep, a one-second loop, the Ogg
// fixture decoded at start, an empty slot, a sound whose group word is 3, a streamed sound and the
// Ogg fixture kept compressed.
inline gamedata::GameData SoundGame(bool newAudio) {
    gamedata::GameData g;
    if (newAudio) g.options.flags |= 0x4;
    auto sound = [](const char* name, int32_t kind, int32_t audio, int32_t word28 = 0) {
        gamedata::Sound s;
        s.name = name;
        s.kind = kind;
        s.fileName = std::string(name) + ".wav";
        s.audio = audio;
        s.groupOrPreload = word28;
        return s;
    };
    g.sounds = {sound("snd_beep", 0, 0), sound("snd_loop", 0, 1), sound("snd_ogg", 103, 2), {},
                sound("snd_grouped", 0, 0, 3), sound("snd_streamed", 1, -1), sound("snd_compressed", 102, 2)};
    g.sounds[kEmpty].present = false;
    g.sounds[kOgg].fileName = "snd_ogg.ogg";
    g.audio = {soundfixture::SineWav(kRate, kRate / 10, 440.0, 16000.0),
               soundfixture::SineWav(kRate, kRate, 441.0, 16000.0), soundfixture::SineOgg()};
    return g;
}

}  // namespace soundtest

class SoundTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        SoundOutput_Set(SoundOutput_Loopback());
        soundtest::Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { soundtest::Reports().push_back(text); });
    }
    // Loads the game, starts the sound system as the start sequence does and registers the rows.
    void Start(const gamedata::GameData& game) {
        ASSERT_TRUE(Load(game)) << GameData_LastError();
        ASSERT_TRUE(Sound_Prepare());
        Function_RegisterLibraries();
    }
    void StartEngine() { Start(soundtest::SoundGame(true)); }
    // Mixes `frames` stereo frames on the loopback output.
    static std::vector<float> Render(int32_t frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        SoundOutput_Render(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& mix, size_t from = 0) {
        float peak = 0;
        for (size_t i = from; i < mix.size(); ++i)
            peak = std::max(peak, std::fabs(mix[i]));
        return peak;
    }
    static AudioVoice* Voice(int32_t id) { return Audio_FindVoice(id); }
    static float SourceFloat(const AudioVoice* v, ALenum what) {
        ALfloat value = -1;
        alGetSourcef(Audio_SourceOf(v), what, &value);
        return value;
    }
    static ALint SourceInt(const AudioVoice* v, ALenum what) {
        ALint value = -1;
        alGetSourcei(Audio_SourceOf(v), what, &value);
        return value;
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Sound_Update();
    }
};
