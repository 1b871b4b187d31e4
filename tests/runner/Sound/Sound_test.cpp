// The legacy sound layer (the game's options do not select the audio engine): hardware slots of
// four sources, volume fades counted in steps, the rows' switches; and the mix the loopback output
// renders from the engine's voices.
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using namespace soundtest;

class LegacySound : public SoundTest {
protected:
    void StartLegacy(int roomSpeed = 60) {
        Start(SoundGame(false));
        auto* room = new CLiveRoom();
        room->speed = roomSpeed;
        Run_SetCurrentRoom(room);
    }
    static int PlayingSources(const HardwareSample* s) {
        int n = 0;
        for (uint32_t source : s->sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            n += state == AL_PLAYING;
        }
        return n;
    }
    static float Gain(uint32_t source) {
        ALfloat gain = -1;
        alGetSourcef(source, AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(LegacySound, FiveQuickPlaysSoundAtMostFourAtOnce) {
    StartLegacy();
    EXPECT_EQ(Sound_Sample(kBeep), nullptr);  // not preloaded: the first play loads it
    for (int i = 0; i < 5; ++i)
        Call("sound_play", {kBeep});
    const HardwareSample* s = Sound_Sample(kBeep);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PlayingSources(s), 4);
    EXPECT_EQ(s->nextSource, 1);  // the fifth play restarted the first source
    EXPECT_EQ(Num("sound_isplaying", {kBeep}), 1);
    Call("sound_stop", {kBeep});
    EXPECT_EQ(PlayingSources(s), 0);
    EXPECT_EQ(Num("sound_isplaying", {kBeep}), 0);
}

TEST_F(LegacySound, AVolumeChangeReachesTheSourcesAtTheNextTick) {
    StartLegacy();
    Call("sound_loop", {kLoop});
    const HardwareSample* s = Sound_Sample(kLoop);
    ASSERT_NE(s, nullptr);
    Ticks(1);
    EXPECT_EQ(Gain(s->sources[0]), 1.0f);
    Call("sound_volume", {kLoop, 0.3});
    EXPECT_EQ(Gain(s->sources[0]), 1.0f);
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(s->sources[0]), 0.3f);
    // The stored volume comes back with the next play, one step after it starts.
    Call("sound_fade", {kLoop, 0, 1});
    Ticks(1);
    EXPECT_EQ(Gain(s->sources[0]), 0.0f);
    Call("sound_play", {kLoop});
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(s->sources[0]), 0.3f);
}

TEST_F(LegacySound, AFadeLastsTheStepsOfItsTime) {
    struct Case {
        int speed, milliseconds, steps;
    } cases[] = {{60, 2000, 125}, {30, 1000, 30}, {60, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.milliseconds);
        Runtime_ResetAll();
        SetUp();
        StartLegacy(c.speed);
        Call("sound_loop", {kLoop});
        Ticks(1);
        const HardwareSample* s = Sound_Sample(kLoop);
        Call("sound_fade", {kLoop, 0, c.milliseconds});
        Ticks(c.steps - 1);
        if (c.steps > 1) {
            EXPECT_GT(Gain(s->sources[0]), 0.0f);
        }
        Ticks(1);
        EXPECT_NEAR(Gain(s->sources[0]), 0.0f, 1e-4);
        EXPECT_EQ(s->stepsLeft, 0);
    }
}

TEST_F(LegacySound, MissingSoundsAndTheEffectRows) {
    StartLegacy();
    struct Case {
        const char* name;
        std::vector<Val> args;
    } cases[] = {
        {"sound_play", {99}},
        {"sound_stop", {99}},
        {"sound_volume", {99, 1}},
        {"sound_fade", {99, 1, 10}},
        {"sound_effect_echo", {99, 1, 2, 3, 4, 5}},
        {"sound_3d_set_sound_cone", {99, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reports().clear();
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id));
        std::vector<ScriptValue> raw;
        for (const Val& a : c.args)
            raw.push_back(a.v);
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id, raw.data());
        EXPECT_EQ(Reports(), std::vector<std::string>{"Sound does not exist."});
    }
    Reports().clear();
    EXPECT_EQ(Num("sound_isplaying", {99}), 0);  // silently
    EXPECT_TRUE(Reports().empty());
    // An effect row on a sound never played loads its sample.
    EXPECT_EQ(Sound_Sample(kBeep), nullptr);
    Call("sound_effect_echo", {kBeep, 1, 2, 3, 4, 5});
    EXPECT_NE(Sound_Sample(kBeep), nullptr);
}

TEST_F(LegacySound, WithTheEngineSelectedTheLegacyRowsStandAside) {
    StartEngine();
    EXPECT_EQ(Call("sound_isplaying", {kBeep}).kind(), ValueKind::Undefined);
    Call("sound_play", {kBeep});
    EXPECT_TRUE(Audio_Voices().empty());
    EXPECT_TRUE(Reports().empty());
    Call("sound_3d_set_sound_velocity", {kBeep, 1, 2, 3});
    EXPECT_EQ(Reports(), std::vector<std::string>{"Sound does not exist."});
}

TEST_F(LegacySound, NoAudioLeavesEveryRowInert) {
    RunConfig.audioDisabled = true;
    SoundOutput_Set(nullptr);
    Start(SoundGame(false));
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    Call("sound_play", {kBeep});
    Call("sound_3d_set_sound_velocity", {kBeep, 1, 2, 3});
    EXPECT_EQ(Call("sound_isplaying", {kBeep}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Sound_Sample(kBeep), nullptr);
    EXPECT_TRUE(Reports().empty());
    Ticks(2);
}

// ---- The mix ----

class SoundMix : public SoundTest {
protected:
    // The loudest sample of a block mixed after a tick, once a first block has taken the gain
    // changes' ramp.
    float TickAndMeasure() {
        Ticks(1);
        Render(4096);
        return Peak(Render(4096));
    }
};

TEST_F(SoundMix, HalfTheGainGivesHalfTheAmplitude) {
    StartEngine();
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    const float full = TickAndMeasure();
    ASSERT_GT(full, 0.1f);
    Call("audio_sound_gain", {id, 0.5, 0});
    const float half = TickAndMeasure();
    EXPECT_NEAR(half / full, 0.5, 0.02);
    // The sound's gain multiplies the voice's.
    Call("audio_sound_gain", {kLoop, 0.5, 0});
    EXPECT_NEAR(TickAndMeasure() / full, 0.25, 0.02);
}

TEST_F(SoundMix, AFadeEndsInSilenceOnTheFrameGiven) {
    StartEngine();
    auto* room = new CLiveRoom();
    room->speed = 30;
    Run_SetCurrentRoom(room);
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    const float full = TickAndMeasure();
    Call("audio_sound_gain", {id, 0, 300});  // 33 ms a frame: 9 frames
    for (int frame = 1; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(TickAndMeasure() / full, 1.0 - frame / 9.0, 0.03);
    }
    EXPECT_LT(TickAndMeasure(), full * 1e-3f);
}

TEST_F(SoundMix, TheLegacyLayerMixesInTheSameContext) {
    Start(SoundGame(false));
    Call("sound_loop", {kLoop});
    const float full = TickAndMeasure();
    ASSERT_GT(full, 0.1f);
    Call("sound_global_volume", {0.5});
    Call("sound_volume", {kLoop, 1});  // the master volume is taken at the next fade step
    EXPECT_NEAR(TickAndMeasure() / full, 0.5, 0.02);
}

}  // namespace

namespace {

using namespace soundtest;

// The sound actions go through the layer the game's options select.
class SoundActions : public SoundTest {};

TEST_F(SoundActions, PlayStopAndAskThroughTheSelectedLayer) {
    for (bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "audio engine" : "legacy layer");
        Runtime_ResetAll();
        SoundOutput_Set(SoundOutput_Loopback());
        Reports().clear();
        Start(SoundGame(engine));
        EXPECT_EQ(Num("action_if_sound", {kLoop}), 0);
        Call("action_sound", {kLoop, true});
        EXPECT_EQ(Num("action_if_sound", {kLoop}), 1);
        EXPECT_EQ(Num(engine ? "audio_is_playing" : "sound_isplaying", {kLoop}), 1);
        Call("action_end_sound", {kLoop});
        Ticks(3);
        EXPECT_EQ(Num("action_if_sound", {kLoop}), 0);
        EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(SoundActions, MissingLegacySoundsAreReported) {
    Start(SoundGame(false));
    const bool headless = HeadlessMode;
    HeadlessMode = true;  // the script error report shows no dialog
    struct Case {
        const char* action;
        const char* report;
    } cases[] = {{"action_sound", "Trying to play non-existing sound."},
                 {"action_end_sound", "Trying to stop non-existing sound."}};
    for (const Case& c : cases) {
        Error_ResetReportState();
        if (std::string(c.action) == "action_sound")
            Call(c.action, {99, false});
        else
            Call(c.action, {99});
        const char* text = Error_GetLastErrorText();
        EXPECT_NE(std::string(text ? text : "").find(c.report), std::string::npos) << c.action;
    }
    Error_ResetReportState();
    EXPECT_EQ(Num("action_if_sound", {99}), 0);
    EXPECT_EQ(Error_GetLastErrorText(), nullptr);
    HeadlessMode = headless;
}

}  // namespace
