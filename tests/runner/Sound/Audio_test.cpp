// The audio engine: voices and the source pool, assets from the game data, gain, pitch and fades,
// emitters and the listener, the switches that turn it off, through the built-ins.
#include <AL/al.h>
#include <AL/alc.h>

#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_Layout.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using soundtest::Call;
using soundtest::Num;
using namespace soundtest;

class AudioVoices : public SoundTest {};

TEST_F(AudioVoices, IdsStartAt400001AndNeverRepeat) {
    StartEngine();
    std::vector<double> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(Num("audio_play_sound", {kBeep, 1, 0}));
        Call("audio_stop_sound", {ids.back()});
        Ticks(3);  // the soft stop ends, the record is free again
    }
    EXPECT_EQ(ids, (std::vector<double>{400001, 400002, 400003, 400004, 400005}));
    EXPECT_EQ(Audio_Voices().size(), 1u);  // one record, a new id each time
}

TEST_F(AudioVoices, A129thPlayStealsTheLowestPriorityOrIsRefused) {
    StartEngine();
    // 128 looping voices fill the pool: priorities 5 everywhere but 2 at 10 and 20 (10 first).
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(Num("audio_play_sound", {kLoop, (i == 10 || i == 20) ? 2 : 5, 1}), 400001 + i);
    EXPECT_EQ(Audio_Voices().size(), 128u);
    struct Case {
        double priority;
        double expected;  // the voice id, or -1
        int record;       // the record reused
    } cases[] = {
        {2, -1, -1},      // equal to the lowest: refused
        {1, -1, -1},      // lower: refused
        {3, 400129, 10},  // the earliest of the two lowest (2)
        {3, 400130, 20},  // then the other
        {5, 400131, 10},  // records 10 and 20 now hold 3: the earlier goes
        {4, 400132, 20},
        {4, -1, -1},      // nothing below 4 is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(Num("audio_play_sound", {kLoop, c.priority, 1}), c.expected);
        if (c.record >= 0) {
            EXPECT_EQ(Audio_Voices()[static_cast<size_t>(c.record)]->voiceId, c.expected);
        }
    }
    EXPECT_EQ(Audio_Voices().size(), 128u);
}

TEST_F(AudioVoices, ASoftStoppedVoiceIsSilentAtOnceAndStolenFirst) {
    StartEngine();
    for (int i = 0; i < 128; ++i)
        Num("audio_play_sound", {kLoop, 5, 1});
    AudioVoice* v = Audio_Voices()[40];
    const int32_t stoppedId = v->voiceId;
    Call("audio_stop_sound", {stoppedId});
    EXPECT_EQ(SourceFloat(v, AL_GAIN), 0.0f);
    EXPECT_TRUE(v->inUse);
    EXPECT_FALSE(Audio_FindVoice(stoppedId));  // no longer found by id
    // Any priority above -1e9 takes it before any other voice.
    EXPECT_EQ(Num("audio_play_sound", {kBeep, 0, 0}), 400129);
    EXPECT_EQ(Audio_Voices()[40]->voiceId, 400129);
}

TEST_F(AudioVoices, ASoftStopEndsOnTheNextTick) {
    StartEngine();
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    Call("audio_stop_sound", {id});
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PLAYING);
    Ticks(1);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(Num("audio_is_playing", {id}), 0);
}

TEST_F(AudioVoices, TheChannelCountRoundsUpAndRebuildsTheSources) {
    StartEngine();
    Num("audio_play_sound", {kLoop, 1, 1});
    struct Case {
        int asked, sources;
        const char* log;
    } cases[] = {
        {128, 128, ""},
        {5, 6, "Audio setting channel count to 6\n"},
        {3, 6, ""},
        {2, 4, "Audio setting channel count to 4\n"},
        {7, 10, "Audio setting channel count to 10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        trace.out.clear();
        Call("audio_channel_num", {c.asked});
        EXPECT_EQ(trace.out, c.log);
        EXPECT_EQ(Audio_SourceCount(), c.sources);
    }
    EXPECT_TRUE(Audio_Voices().empty());  // every record went with the old sources
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(Num("audio_play_sound", {kLoop, 1, 1}), 400000);
    EXPECT_EQ(Num("audio_play_sound", {kLoop, 1, 1}), -1);
}

TEST_F(AudioVoices, PauseResumeAndQueries) {
    StartEngine();
    const double a = Num("audio_play_sound", {kLoop, 1, 1});
    const double b = Num("audio_play_sound", {kLoop, 1, 1});
    Call("audio_pause_sound", {a});
    EXPECT_EQ(Num("audio_is_paused", {a}), 1);
    EXPECT_EQ(Num("audio_is_paused", {b}), 0);
    EXPECT_EQ(Num("audio_is_paused", {kLoop}), 1);  // any voice of the sound
    EXPECT_EQ(Num("audio_is_playing", {a}), 1);     // paused counts as playing
    Call("audio_resume_all", {});
    EXPECT_EQ(Num("audio_is_paused", {kLoop}), 0);
    Call("audio_pause_all", {});
    EXPECT_EQ(Num("audio_is_paused", {b}), 1);
    EXPECT_EQ(Num("audio_exists", {a}), 1);
    Call("audio_stop_all", {});
    Ticks(1);
    EXPECT_EQ(Num("audio_exists", {a}), 0);
    EXPECT_EQ(Num("audio_is_playing", {kLoop}), 0);
}

class AudioAssets : public SoundTest {};

TEST_F(AudioAssets, EachKindIsPreparedAsItsKindSays) {
    StartEngine();
    struct Case {
        int sound;
        bool buffer;  // held whole in one OpenAL buffer
        double type;
        double length;  // seconds; -1 unknown
    } cases[] = {
        {kBeep, true, 0, 0.1},
        {kLoop, true, 0, 1.0},
        {kOgg, true, 0, static_cast<double>(soundfixture::kSineOggFrames) / soundfixture::kSineOggRate},
        {kEmpty, false, -1, -1},
        {kStreamed, false, 1, -1},
        // Kept as Ogg for the stream threads; its length comes from the Ogg information.
        {kCompressed, false, 0, static_cast<double>(soundfixture::kSineOggFrames) / soundfixture::kSineOggRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        const AudioAsset* a = Audio_Asset(c.sound);
        EXPECT_EQ(a && a->alBuffer > 0, c.buffer);
        EXPECT_EQ(Num("audio_get_type", {c.sound}), c.type);
        if (c.length >= 0) {
            EXPECT_NEAR(Num("audio_sound_length", {c.sound}), c.length, 1e-4);
        }
    }
    EXPECT_NE(trace.out.find("Decoding ogg snd_ogg.ogg ...\n"), std::string::npos);
    // A kind 0 voice plays from the asset's buffer.
    const double id = Num("audio_play_sound", {kBeep, 1, 0});
    EXPECT_EQ(SourceInt(Voice(static_cast<int32_t>(id)), AL_BUFFER), Audio_Asset(kBeep)->alBuffer);
    EXPECT_EQ(SourceInt(Voice(static_cast<int32_t>(id)), AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(AudioAssets, AnEmptySlotAndGroupsWithoutAnAgrpChunk) {
    StartEngine();
    EXPECT_EQ(Num("audio_exists", {kEmpty}), 0);
    EXPECT_EQ(Call("audio_get_name", {kEmpty}).text(), "<undefined>");
    EXPECT_EQ(Call("audio_get_name", {kBeep}).text(), "snd_beep");
    EXPECT_EQ(Num("audio_exists", {kBeep}), 1);
    EXPECT_EQ(Num("audio_play_sound", {kEmpty, 1, 0}), 0);
    EXPECT_NE(trace.out.find("Error: no sound exists for soundid 3\n"), std::string::npos);
    // The group word says 3, but without groups every asset is in group 0 and plays.
    EXPECT_EQ(Audio_Asset(kGrouped)->group, 0);
    EXPECT_GT(Num("audio_play_sound", {kGrouped, 1, 0}), 400000);
}

TEST_F(AudioAssets, WithGroupsASoundOfAnUnloadedGroupDoesNotPlay) {
    gamedata::GameData game = SoundGame(true);
    game.audioGroups = {"audiogroup_default", "music", "voices", "effects"};
    Start(game);
    EXPECT_EQ(Audio_Asset(kGrouped)->group, 3);
    EXPECT_EQ(Audio_Asset(kGrouped)->alBuffer, 0);  // prepared only with its group
    EXPECT_EQ(Num("audio_play_sound", {kGrouped, 1, 0}), -1);
    EXPECT_NE(trace.out.find("snd_grouped: Audio Group 3 is not loaded\n"), std::string::npos);
    EXPECT_EQ(Num("audio_play_sound_at", {kGrouped, 0, 0, 0, 1, 100, 1, 0, 1}), 0);
    EXPECT_EQ(Call("audio_group_name", {1}).text(), "music");
    EXPECT_EQ(Num("audio_group_is_loaded", {0}), 1);
    EXPECT_EQ(Num("audio_group_is_loaded", {3}), 0);
    EXPECT_EQ(Num("audio_group_load_progress", {0}), 100);
}

TEST_F(AudioAssets, AStreamedSoundWithoutItsFileDoesNotPlay) {
    StartEngine();
    EXPECT_GT(Num("audio_play_sound", {kStreamed, 1, 0}), 400000);  // the id, though nothing started
    EXPECT_NE(trace.out.find("COggAudio::PlaySound- could not find audio file for sound snd_streamed.wav\n"),
              std::string::npos);
    EXPECT_FALSE(Audio_Voices().empty() || Audio_Voices()[0]->inUse);
}

// Damaged SOND and AUDO chunks fail the load cleanly. Offsets are patched into a written file.
TEST_F(AudioAssets, DamagedChunksFailTheLoad) {
    const std::vector<uint8_t> good = gamedata::Write(SoundGame(true));
    auto chunkAt = [&](const char* tag) {
        for (size_t at = 8; at + 8 <= good.size();) {
            uint32_t length;
            memcpy(&length, &good[at + 4], 4);
            if (memcmp(&good[at], tag, 4) == 0) return at + 8;
            at += 8 + length;
        }
        return size_t{0};
    };
    const size_t sond = chunkAt("SOND"), audo = chunkAt("AUDO");
    ASSERT_NE(sond, 0u);
    ASSERT_NE(audo, 0u);
    uint32_t firstSound, firstAudio;
    memcpy(&firstSound, &good[sond + 4], 4);
    memcpy(&firstAudio, &good[audo + 4], 4);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"sound count beyond the chunk", sond, 1000},
        {"sound entry outside the file", sond + 4, 0xFFFFFF00u},
        {"sound name offset outside the file", firstSound, 0xFFFFFF00u},
        {"file name offset into the middle of nowhere", firstSound + 12, 13},
        {"volume not a number", firstSound + 20, 0x7FC00000u},
        {"audio count beyond the chunk", audo, 1000},
        {"audio entry outside the file", audo + 4, 0xFFFFFF00u},
        {"audio entry longer than the file", firstAudio, 0x7FFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = good;
        memcpy(&data[c.at], &c.value, 4);
        EXPECT_FALSE(LoadBytes());
        EXPECT_NE(std::string(GameData_LastError()).find("Error on load"), std::string::npos);
        EXPECT_EQ(Audio_AssetCount(), 0);
    }
    data = good;
    EXPECT_TRUE(LoadBytes());
    EXPECT_EQ(Audio_AssetCount(), kSoundCount);
}

TEST_F(AudioAssets, AWavImageThatOverrunsItsEntryIsNotLoaded) {
    gamedata::GameData game = SoundGame(true);
    // The data chunk claims more bytes than the image holds.
    std::vector<uint8_t>& wav = game.audio[0];
    const uint32_t tooLong = 1000000;
    memcpy(&wav[40], &tooLong, 4);
    Start(game);
    EXPECT_EQ(Audio_Asset(kBeep)->alBuffer, 0);
    EXPECT_EQ(Num("audio_play_sound", {kBeep, 1, 0}), 400001);  // a voice id, but nothing starts
    EXPECT_EQ(Num("audio_is_playing", {kBeep}), 0);
}

TEST_F(AudioAssets, TheOggFixtureDecodesToItsWavTwin) {
    const std::vector<int16_t> wav = soundfixture::WavSamples(
        soundfixture::SineWav(soundfixture::kSineOggRate, soundfixture::kSineOggFrames, 440.0, 16000.0));
    AudioPcm pcm;
    const std::vector<uint8_t>& ogg = soundfixture::SineOgg();
    ASSERT_TRUE(Audio_DecodeOgg(ogg.data(), static_cast<int32_t>(ogg.size()), "sine", &pcm));
    EXPECT_EQ(pcm.rate, soundfixture::kSineOggRate);
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.bytes.size(), wav.size() * 2);
    std::vector<int16_t> decoded(wav.size());
    memcpy(decoded.data(), pcm.bytes.data(), pcm.bytes.size());
    double error = 0, signal = 0;
    for (size_t i = 0; i < wav.size(); ++i) {
        error += (decoded[i] - wav[i]) * double(decoded[i] - wav[i]);
        signal += wav[i] * double(wav[i]);
    }
    EXPECT_LT(error / signal, 0.01);  // within 1 % of the signal's energy
}

TEST_F(AudioAssets, DamagedOggImagesGiveNoBuffer) {
    const std::vector<uint8_t>& ogg = soundfixture::SineOgg();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
    } cases[] = {
        {"empty", {}, false},
        {"not ogg", soundfixture::SineWav(8000, 100, 440, 1000), false},
        {"headers only", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200), false},
        {"audio pages damaged", ogg, false},
    };
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 64; ++i)
        cases[3].bytes[i] ^= 0x5A;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioPcm pcm;
        EXPECT_EQ(Audio_DecodeOgg(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), "x", &pcm), c.opens);
        EXPECT_LE(pcm.bytes.size(), size_t{soundfixture::kSineOggFrames} * 2);
    }
}

class AudioGain : public SoundTest {};

TEST_F(AudioGain, AFadeLastsTheFramesTheStepRateGives) {
    struct Case {
        bool version2;
        int speed;  // the room's, or the master clock's for a version-2 game
        int milliseconds;
        int frames;
    } cases[] = {
        {false, 60, 1000, 62}, {false, 30, 1000, 30}, {true, 60, 1000, 62},
        {false, 60, 5, 1},  // shorter than a frame: one frame
        {false, 0, 1000, 1000},  // a room speed of 0: a millisecond a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.milliseconds);
        Runtime_ResetAll();
        SetUp();
        StartEngine();
        GameVersion2 = c.version2;
        if (c.version2) {
            MasterTimingSource.SetFPS(c.speed);
        } else {
            auto* room = new CLiveRoom();
            room->speed = c.speed;
            Run_SetCurrentRoom(room);
        }
        const double id = Num("audio_play_sound", {kLoop, 1, 1});
        AudioVoice* v = Voice(static_cast<int32_t>(id));
        Call("audio_sound_gain", {id, 0, c.milliseconds});
        Ticks(c.frames - 1);
        EXPECT_GT(SourceFloat(v, AL_GAIN), 0.0f);
        Ticks(1);
        EXPECT_NEAR(SourceFloat(v, AL_GAIN), 0.0f, 1e-4);  // the steps' float sum lands next to 0
        EXPECT_EQ(v->fadeFrames, 0);
        GameVersion2 = false;
    }
}

TEST_F(AudioGain, SoundGainAboveOneAndTheFadeBackIntoRange) {
    StartEngine();
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    Call("audio_sound_gain", {kLoop, 2, 0});
    EXPECT_EQ(SourceFloat(v, AL_GAIN), 2.0f);
    EXPECT_EQ(Num("audio_sound_get_gain", {kLoop}), 2.0);
    Call("audio_sound_gain", {kLoop, 0.5, 100000});  // a long fade: its first step clamps
    Ticks(1);
    EXPECT_EQ(Num("audio_sound_get_gain", {kLoop}), 1.0);
    Call("audio_sound_gain", {kLoop, -3, 0});
    EXPECT_EQ(Num("audio_sound_get_gain", {kLoop}), 0.0);
    EXPECT_EQ(SourceFloat(v, AL_GAIN), 0.0f);
}

TEST_F(AudioGain, PitchClampsAndReachesTheSources) {
    StartEngine();
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    struct Case {
        double asked, kept;
    } cases[] = {{0, 0.0039}, {-1, 0.0039}, {1000, 256}, {1.5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Call("audio_sound_pitch", {kLoop, c.asked});
        EXPECT_FLOAT_EQ(Num("audio_sound_get_pitch", {kLoop}), c.kept);
        EXPECT_FLOAT_EQ(SourceFloat(Voice(static_cast<int32_t>(id)), AL_PITCH), static_cast<float>(c.kept));
        Call("audio_sound_pitch", {id, c.asked});
        EXPECT_FLOAT_EQ(Num("audio_sound_get_pitch", {id}), c.kept);
    }
}

TEST_F(AudioGain, TrackPositionOfASoundAndAVoice) {
    StartEngine();
    Call("audio_sound_set_track_position", {kLoop, 0.25});
    EXPECT_FLOAT_EQ(Num("audio_sound_get_track_position", {kLoop}), 0.25);
    Call("audio_sound_set_track_position", {kLoop, 1.0});  // its exact length: ignored
    EXPECT_FLOAT_EQ(Num("audio_sound_get_track_position", {kLoop}), 0.25);
    const double id = Num("audio_play_sound", {kLoop, 1, 1});
    EXPECT_NEAR(Num("audio_sound_get_track_position", {id}), 0.25, 1e-3);  // new voices start there
    Call("audio_sound_set_track_position", {id, 0.5});
    EXPECT_NEAR(Num("audio_sound_get_track_position", {id}), 0.5, 1e-3);
}

class AudioEmitters : public SoundTest {};

TEST_F(AudioEmitters, AFreedEmitterComesBackWithItsSettingsAndTheNinthGrowsTheTable) {
    StartEngine();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Num("audio_emitter_create", {}), i);
    EXPECT_EQ(Audio_EmitterSlots(), 8);
    Call("audio_emitter_position", {3, 10, 20, 30});
    Call("audio_emitter_gain", {3, 0.25});
    Call("audio_emitter_free", {3});
    EXPECT_EQ(Num("audio_emitter_exists", {3}), 0);
    EXPECT_EQ(Num("audio_emitter_create", {}), 3);
    EXPECT_EQ(Num("audio_emitter_get_y", {3}), 20);
    EXPECT_EQ(Num("audio_emitter_get_gain", {3}), 0.25);
    EXPECT_EQ(Num("audio_emitter_create", {}), 8);
    EXPECT_EQ(Audio_EmitterSlots(), 16);
    struct Case {
        const char* getter;
        double expected;
    } defaults[] = {{"audio_emitter_get_x", 0},    {"audio_emitter_get_vz", 0},
                    {"audio_emitter_get_gain", 1}, {"audio_emitter_get_pitch", 1},
                    {"audio_emitter_get_listener_mask", 1}};
    for (const Case& c : defaults) {
        SCOPED_TRACE(c.getter);
        EXPECT_EQ(Num(c.getter, {8}), c.expected);
    }
    // Outside the table: the getters' defaults.
    EXPECT_EQ(Num("audio_emitter_get_gain", {99}), 0);
    EXPECT_EQ(Num("audio_emitter_get_pitch", {99}), 1);
}

TEST_F(AudioEmitters, EmitterGainAndPitchReachItsVoices) {
    StartEngine();
    const double e = Num("audio_emitter_create", {});
    Call("audio_sound_pitch", {kLoop, 1.5});
    Call("audio_emitter_position", {e, 5, 6, 7});
    const double id = Num("audio_play_sound_on", {e, kLoop, 1, 1});
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    ASSERT_TRUE(v);
    Call("audio_emitter_pitch", {e, 2});
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_PITCH), 3.0f);
    Call("audio_emitter_gain", {e, -1});
    EXPECT_EQ(Num("audio_emitter_get_gain", {e}), 1);
    Call("audio_emitter_gain", {e, 0.5});
    EXPECT_EQ(SourceFloat(v, AL_GAIN), 1.0f);  // from the next frame
    Call("audio_emitter_position", {e, 50, 60, 70});
    Ticks(1);
    EXPECT_EQ(SourceFloat(v, AL_GAIN), 0.5f);
    ALfloat p[3];
    alGetSource3f(Audio_SourceOf(v), AL_POSITION, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p[1], 60.0f);
    // A play on a freed emitter is refused.
    Call("audio_emitter_free", {e});
    EXPECT_EQ(Num("audio_play_sound_on", {e, kLoop, 1, 1}), -1);
    EXPECT_NE(trace.out.find("Audio_PlaySound Attempting to play sound on inactive emitter 0\n"), std::string::npos);
}

TEST_F(AudioEmitters, AFinishedVoiceLeavesItsEmitter) {
    StartEngine();
    const double e = Num("audio_emitter_create", {});
    const double id = Num("audio_play_sound_on", {e, kBeep, 0, 1});
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    Render(kRate / 5);  // the beep (a tenth of a second) ends
    Ticks(1);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(v->emitter, nullptr);
}

TEST_F(AudioEmitters, TheListenerAndTheFalloffModel) {
    StartEngine();
    Call("audio_listener_set_position", {1, 9, 9, 9});  // only listener 0 exists
    Call("audio_listener_position", {1, 2, 3});
    EXPECT_EQ(Num("audio_listener_get_data", {1}), -1);
    const int32_t map = static_cast<int32_t>(Num("audio_listener_get_data", {0}));
    ASSERT_GE(map, 0);
    Ticks(1);
    ALfloat p[3];
    alGetListener3f(AL_POSITION, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(Num("audio_get_listener_count", {}), 1);
    EXPECT_GE(Num("audio_get_listener_info", {0}), 0);
    EXPECT_EQ(Num("audio_get_listener_info", {1}), -1);
    Call("audio_falloff_set_model", {4});
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
    trace.out.clear();
    Call("audio_falloff_set_model", {7});
    EXPECT_EQ(trace.out, "Attempting to set audio falloff to unknown model\n");
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
    Call("audio_master_gain", {0.5});
    EXPECT_EQ(Num("audio_get_master_gain", {0}), 0.5);
    EXPECT_EQ(Num("audio_get_master_gain", {1}), 0);
}

class AudioSwitches : public SoundTest {};

TEST_F(AudioSwitches, NoAudioOpensNoDeviceAndEveryPlayIsInert) {
    RunConfig.audioDisabled = true;
    SoundOutput_Set(nullptr);  // the default device: it must stay closed
    StartEngine();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    for (const char* play : {"audio_play_sound", "audio_play_sound_on"}) {
        SCOPED_TRACE(play);
        EXPECT_EQ(Call(play, {kBeep, 1, 0, 1}).kind(), ValueKind::Undefined);
    }
    EXPECT_EQ(Audio_PlaySoundSimple(kBeep, 1, 0), -1);
    EXPECT_EQ(Audio_PlaySoundAt(kBeep, 0, 0, 0, 1, 1, 1, 0, 1), -1);
    EXPECT_EQ(Call("audio_system", {}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("audio_exists", {kBeep}).kind(), ValueKind::Undefined);
    Ticks(2);
    EXPECT_TRUE(Audio_Voices().empty());
}

TEST_F(AudioSwitches, TheEngineRunsOnlyWhenTheOptionsSelectIt) {
    Start(SoundGame(false));
    EXPECT_EQ(Num("audio_system", {}), 0);
    EXPECT_EQ(Num("audio_play_sound", {kBeep, 1, 0}), -1);
    EXPECT_EQ(Num("audio_emitter_create", {}), -1);
    EXPECT_EQ(Audio_AssetCount(), 0);  // the sounds went to the legacy layer
    EXPECT_TRUE(Sound_Exists(kBeep));
}

TEST_F(AudioSwitches, TheNullOutputRunsTheEngineToo) {
    SoundOutput_Set(nullptr);  // the default device (the tests run OpenAL Soft's null output)
    StartEngine();
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(Num("audio_system", {}), 1);
    EXPECT_GT(Num("audio_play_sound", {kLoop, 1, 1}), 400000);
    Runtime_ResetAll();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);  // the end of the run closed the device
}

TEST_F(AudioSwitches, TheMusicRowsOnlyLogTheirDeprecation) {
    StartEngine();
    struct Case {
        const char* name;
        std::vector<Val> args;
    } cases[] = {
        {"audio_play_music", {kBeep, 1}}, {"audio_stop_music", {}},     {"audio_pause_music", {}},
        {"audio_resume_music", {}},       {"audio_music_is_playing", {}}, {"audio_music_gain", {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.out.clear();
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id));
        std::vector<ScriptValue> raw;
        for (const Val& a : c.args)
            raw.push_back(a.v);
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id,
                                  raw.empty() ? nullptr : raw.data());
        EXPECT_EQ(trace.out, std::string(c.name) + " :: deprecated function\n");
    }
    EXPECT_TRUE(Audio_Voices().empty());
}

}  // namespace
