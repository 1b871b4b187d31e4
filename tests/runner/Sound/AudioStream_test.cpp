// The Ogg stream threads (compressed and streamed sounds) and the loading of audio groups, on the
// loopback output: the test mixes, and waits (bounded) for the stream thread between mixes.
#include <AL/al.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "Files/Async/Async_Request.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Audio_Stream.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace soundtest;

class AudioStreamTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        char pattern[] = "/tmp/streamtest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        LoadSave_SetBundleRoot(top.c_str());
    }
    void TearDown() override {
        SoundTest::TearDown();
        fs::remove_all(top);
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(top / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Plays a sound and waits until its thread has taken the command and queued its first blocks.
    AudioVoice* PlayStarted(int sound, bool loop) {
        const double id = Num("audio_play_sound", {sound, 1, loop ? 1 : 0});
        EXPECT_GT(id, 400000);
        AudioVoice* v = Voice(static_cast<int32_t>(id));
        if (!v) return nullptr;
        EXPECT_TRUE(AudioStream_WaitRounds(v->sourceIndex, 1));
        return v;
    }
    // Mixes `frames` output frames in pieces of `piece`, letting the thread refill after each.
    std::vector<float> RenderFed(const AudioVoice* v, int32_t frames, int32_t piece = 2048) {
        std::vector<float> all;
        for (int32_t done = 0; done < frames; done += piece) {
            const std::vector<float> part = Render(piece);
            all.insert(all.end(), part.begin(), part.end());
            EXPECT_TRUE(AudioStream_WaitRounds(v->sourceIndex, 1));
        }
        return all;
    }
    fs::path top;
};

TEST(AudioStreamMemory, SeekFollowsWhenceAndClampsAtTheEnd) {
    struct Case {
        int32_t from;
        int64_t offset;
        int32_t whence;
        int32_t answer, position;
    } cases[] = {
        {5, 0, 2, 0, 100},     // from the end: the size
        {5, -10, 2, 0, 90},    //
        {5, 30, 0, 0, 30},     // set
        {30, 20, 1, 0, 50},    // add
        {30, 80, 1, -1, 100},  // past the end: the end, and a failure
        {30, -40, 1, -1, 100}, // before the start counts as past the end (unsigned)
        {30, 0, 3, -1, 30},    // no such whence: nothing moves
        {0, (int64_t{1} << 32) + 7, 0, 0, 7},  // only the low 32 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.offset << " " << c.whence);
        int32_t position = c.from;
        EXPECT_EQ(AudioStream_MemorySeek(100, &position, c.offset, c.whence), c.answer);
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(AudioStreamTest, SourcesAreServedByThreadSourceMod4ChannelSourceDiv4) {
    StartEngine();
    const int32_t cases[][3] = {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {4, 0, 1}, {6, 2, 1}, {127, 3, 31}};
    for (const auto& c : cases) {
        int32_t thread = -1, channel = -1;
        ASSERT_TRUE(AudioStream_Route(c[0], &thread, &channel));
        EXPECT_EQ(thread, c[1]) << c[0];
        EXPECT_EQ(channel, c[2]) << c[0];
    }
}

TEST_F(AudioStreamTest, ACompressedSoundPlaysThroughItsChannel) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, false);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->viaStreamer);
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(v, AL_BUFFERS_QUEUED), 1);  // 11024 bytes: one partial block, nothing after
    EXPECT_GT(Peak(Render(4096)), 0.2f);
    EXPECT_TRUE(AudioStream_ChannelBusy(v->sourceIndex));
}

TEST_F(AudioStreamTest, ALoopingShortCompressedSoundHasNoGapAtItsLoopPoint) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, true);
    ASSERT_TRUE(v);
    // Two blocks although the data is shorter than one: the fill wrapped to the start inside it.
    EXPECT_EQ(SourceInt(v, AL_BUFFERS_QUEUED), 2);
    // A second and a half of mix, past several loop points and block boundaries: a 440 Hz sine at
    // half scale never stays near zero for more than a sample or two; a gap would.
    const std::vector<float> mix = RenderFed(v, 3 * kLoopbackRate / 2);
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < mix.size(); i += 2) {
        run = std::fabs(mix[i]) < 1e-3f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 3u);
    EXPECT_GT(Peak(mix, mix.size() - 2048), 0.2f);
    EXPECT_TRUE(v->inUse);
}

TEST_F(AudioStreamTest, ANonLoopingVoiceIsReleasedOneFrameAfterItsSourceDrains) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, false);
    ASSERT_TRUE(v);
    const int32_t id = v->voiceId;
    // A quarter of a second at 22050 Hz is 11025 output frames; mix past it.
    RenderFed(v, 16384);
    for (int i = 0; i < 100 && AudioStream_ChannelBusy(v->sourceIndex); ++i)
        AudioStream_WaitRounds(v->sourceIndex, 1);
    EXPECT_FALSE(AudioStream_ChannelBusy(v->sourceIndex));
    EXPECT_TRUE(v->inUse);  // until the next frame looks
    EXPECT_EQ(Num("audio_is_playing", {id}), 1);
    Ticks(1);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(Num("audio_is_playing", {id}), 0);
}

TEST_F(AudioStreamTest, StopThenPlayInOneFrameLeavesOnlyThePlay) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, true);
    ASSERT_TRUE(v);
    const int32_t source = v->sourceIndex;
    AudioStream_Stop(source);
    AudioStream_Play(source, Audio_Asset(kCompressed), true, 0.0f, 1, -1);
    ASSERT_TRUE(AudioStream_WaitRounds(source, 2));
    EXPECT_TRUE(AudioStream_ChannelBusy(source));
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PLAYING);
    Ticks(1);
    EXPECT_TRUE(v->inUse);
    EXPECT_GT(Peak(Render(2048)), 0.2f);
}

TEST_F(AudioStreamTest, ASeekOnAPausedStreamStaysPausedAtTheNewPosition) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, false);
    ASSERT_TRUE(v);
    Call("audio_pause_sound", {v->voiceId});
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PAUSED);
    Call("audio_sound_set_track_position", {v->voiceId, 0.125});
    ASSERT_TRUE(AudioStream_WaitRounds(v->sourceIndex, 1));
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_NEAR(Num("audio_sound_get_track_position", {v->voiceId}), 0.125, 1e-3);
    EXPECT_EQ(Peak(Render(1024)), 0.0f);
    Call("audio_resume_sound", {v->voiceId});
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(AudioStreamTest, APauseBeforeTheThreadTookThePlayStartsThePausedVoice) {
    StartEngine();
    const double id = Num("audio_play_sound", {kCompressed, 1, 1});
    Call("audio_pause_sound", {id});  // the thread wakes every 16 ms: this comes first
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    ASSERT_TRUE(v);
    ASSERT_TRUE(AudioStream_WaitRounds(v->sourceIndex, 1));
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PAUSED);
}

TEST_F(AudioStreamTest, AStreamedSoundPlaysItsFileAndAMissingFileIsRefused) {
    gamedata::GameData game = SoundGame(true);
    game.sounds[kStreamed].fileName = "music.ogg";
    Start(game);
    // The voice's id comes back although nothing started; the voice stays free.
    const double missing = Num("audio_play_sound", {kStreamed, 1, 0});
    EXPECT_GT(missing, 400000);
    EXPECT_EQ(Num("audio_is_playing", {missing}), 0);
    EXPECT_NE(trace.out.find("COggAudio::PlaySound- could not find audio file for sound music.ogg\n"),
              std::string::npos);
    Put("music.ogg", soundfixture::SineOgg());
    AudioVoice* v = PlayStarted(kStreamed, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(Peak(Render(4096)), 0.2f);
}

TEST_F(AudioStreamTest, AStreamThatCannotOpenFreesItsVoiceAndLogsOnTheMainThread) {
    gamedata::GameData game = SoundGame(true);
    game.sounds[kStreamed].fileName = "broken.ogg";
    Start(game);
    Put("broken.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    const double id = Num("audio_play_sound", {kStreamed, 1, 0});
    AudioVoice* v = Voice(static_cast<int32_t>(id));
    ASSERT_TRUE(v);
    ASSERT_TRUE(AudioStream_WaitRounds(v->sourceIndex, 1));
    EXPECT_FALSE(AudioStream_ChannelBusy(v->sourceIndex));
    trace.out.clear();
    Ticks(1);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(trace.out.rfind("(" + std::to_string(v->sourceIndex % 4) + "): ov_open error ", 0), 0u) << trace.out;
}

TEST_F(AudioStreamTest, AHardStopOfAStreamingVoiceReleasesItNextFrame) {
    StartEngine();
    AudioVoice* v = PlayStarted(kCompressed, true);
    ASSERT_TRUE(v);
    Call("audio_stop_all", {});
    Ticks(3);  // the soft stop's frames, then the hard stop the thread carries out
    for (int i = 0; i < 20 && v->inUse; ++i) {
        AudioStream_WaitRounds(v->sourceIndex, 1);
        Ticks(1);
    }
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(SourceInt(v, AL_BUFFERS_QUEUED), 0);
}

TEST_F(AudioStreamTest, AStreamFromAFilePlaysAndGoesOnceItsChannelIsIdle) {
    StartEngine();
    EXPECT_EQ(Num("audio_create_stream", {"missing.ogg"}), -1);
    EXPECT_NE(trace.out.find("audio_create_stream : could not file file 'missing.ogg'\n"), std::string::npos);
    Put("song.ogg", soundfixture::SineOgg());
    const double stream = Num("audio_create_stream", {"song.ogg"});
    EXPECT_EQ(stream, 300000);
    EXPECT_NE(trace.out.find("create stream 300000\n"), std::string::npos);
    EXPECT_EQ(Num("audio_get_type", {stream}), 1);
    AudioVoice* v = PlayStarted(static_cast<int>(stream), true);
    ASSERT_TRUE(v);
    EXPECT_GT(Peak(Render(4096)), 0.2f);
    struct Case {
        double id;
        double answer;
    } refusals[] = {{299999, -1}, {400000, -1}, {300001, -1}};
    for (const Case& c : refusals)
        EXPECT_EQ(Num("audio_destroy_stream", {c.id}), c.answer) << c.id;
    EXPECT_NE(trace.out.find("audio_destroy_stream : Invalid stream id: 299999\n"), std::string::npos);
    EXPECT_EQ(Num("audio_destroy_stream", {stream}), 1);
    EXPECT_EQ(Num("audio_get_type", {stream}), -1);  // no longer found at once
    EXPECT_EQ(Num("audio_destroy_stream", {stream}), -1);
    // Its slot is still held while the channel stops: a new stream takes the next one.
    EXPECT_EQ(Num("audio_create_stream", {"song.ogg"}), 300001);
    for (int i = 0; i < 50 && AudioStream_ChannelBusy(v->sourceIndex); ++i)
        AudioStream_WaitRounds(v->sourceIndex, 1);
    Ticks(1);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(Num("audio_create_stream", {"song.ogg"}), 300000);
}

// ---- Sync groups ----

TEST(AudioSyncMix, RampsTheGainAcrossTheBlockAndClamps) {
    struct Case {
        int16_t mix, source;
        float g0, g1;
        std::vector<int16_t> expected;  // four samples
    } cases[] = {
        {0, 1000, 1, 1, {1000, 1000, 1000, 1000}},
        {0, 1000, 0, 1, {0, 250, 500, 750}},  // i / 4 of the way from g0 to g1
        {0, 1000, 1, 0, {1000, 750, 500, 250}},
        {32767, 32767, 1, 1, {32767, 32767, 32767, 32767}},  // two full-scale members
        {-32767, -32768, 1, 1, {-32767, -32767, -32767, -32767}},
        {100, -333, 0.5f, 0.5f, {-66, -66, -66, -66}},  // toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mix << " " << c.source << " " << c.g0 << " " << c.g1);
        std::vector<int16_t> mix(4, c.mix), source(4, c.source);
        AudioSync_Mix(mix.data(), source.data(), 8, c.g0, c.g1);
        EXPECT_EQ(mix, c.expected);
    }
}

class AudioSyncTest : public AudioStreamTest {
protected:
    // Waits (bounded) until the group's thread has taken the requests and refilled.
    void Settle() { EXPECT_TRUE(AudioSync_WaitRounds(group, 2)); }
    std::vector<float> RenderGroup(int32_t frames, int32_t piece = 2048) {
        std::vector<float> all;
        for (int32_t done = 0; done < frames; done += piece) {
            const std::vector<float> part = Render(piece);
            all.insert(all.end(), part.begin(), part.end());
            Settle();
        }
        return all;
    }
    int32_t group = 0;  // the group the waits follow
};

TEST_F(AudioSyncTest, The33rdMemberIsRefusedWithItsMessage) {
    StartEngine();
    const double group = Num("audio_create_sync_group", {1});
    EXPECT_EQ(group, 0);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(Num("audio_play_in_sync_group", {group, kCompressed}), i);
    trace.out.clear();
    EXPECT_EQ(Num("audio_play_in_sync_group", {group, kCompressed}), 32);
    EXPECT_EQ(trace.out, "Too many sounds added to sync group, not adding this one.\n");
    struct Case {
        double group, sound, answer;
        const char* text;
    } refusals[] = {
        {group, kBeep, -1, "Error: cannot play uncompressed sounds in a sync group\n"},
        {group, kEmpty, -1, "Error: no sound exists for soundid 3\n"},
        {7, kCompressed, 0, ""},  // no such group
    };
    for (const Case& c : refusals) {
        trace.out.clear();
        EXPECT_EQ(Num("audio_play_in_sync_group", {c.group, c.sound}), c.answer);
        EXPECT_EQ(trace.out, c.text);
    }
    EXPECT_EQ(Num("audio_create_sync_group", {0}), 1);
    Call("audio_destroy_sync_group", {0});
    EXPECT_EQ(Num("audio_create_sync_group", {0}), 0);  // the freed slot first
    EXPECT_EQ(Num("audio_sync_group_get_track_pos", {5}), -1);
}

TEST_F(AudioSyncTest, AGroupPlaysItsMembersMixedOnItsOwnSource) {
    StartEngine();
    group = static_cast<int32_t>(Num("audio_create_sync_group", {1}));
    Call("audio_start_sync_group", {group});
    EXPECT_EQ(Num("audio_sync_group_is_playing", {group}), 0);  // no members: nothing starts
    Num("audio_play_in_sync_group", {group, kCompressed});
    Num("audio_play_in_sync_group", {group, kCompressed});
    Call("audio_start_sync_group", {group});
    EXPECT_EQ(Num("audio_sync_group_is_playing", {group}), 1);
    Settle();
    const ALuint source = AudioSync_Source(static_cast<int32_t>(group));
    ALint state = 0, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(queued, 2);
    EXPECT_TRUE(Audio_Voices().empty());  // members use no voice
    // Two blocks of 8192 frames are queued at 22050 Hz.
    EXPECT_NEAR(Num("audio_sync_group_get_track_pos", {group}), 16384.0 / 22050, 1e-3);
    // Two members in phase: twice the one sine (half scale each).
    const std::vector<float> mix = RenderGroup(8192);
    EXPECT_GT(Peak(mix), 0.5f);
    trace.out.clear();
    Call("audio_start_sync_group", {group});
    Settle();
    Ticks(1);
    EXPECT_NE(trace.out.find("(0): OggSyncThread already playing, ignoring new play request\n"), std::string::npos)
        << trace.out;
    Call("audio_pause_sync_group", {group});
    Settle();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    Call("audio_resume_sync_group", {group});
    Settle();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    Call("audio_stop_sync_group", {group});
    EXPECT_EQ(Num("audio_sync_group_is_playing", {group}), 0);
    Settle();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

TEST_F(AudioSyncTest, AMemberRejoinsAtTheGroupsPositionModuloItsLength) {
    StartEngine();
    AudioPcm pcm;
    ASSERT_TRUE(Audio_DecodeOgg(soundfixture::SineOgg().data(), static_cast<int32_t>(soundfixture::SineOgg().size()),
                                "fixture", &pcm));
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.bytes.data());
    const int64_t length = static_cast<int64_t>(pcm.bytes.size() / 2);
    // Silent while the group starts, so its data is not decoded; then heard.
    Call("audio_sound_gain", {kCompressed, 0, 0});
    group = static_cast<int32_t>(Num("audio_create_sync_group", {1}));
    Num("audio_play_in_sync_group", {group, kCompressed});
    Call("audio_start_sync_group", {group});
    Settle();
    RenderGroup(3 * 8192);  // a few silent blocks
    Call("audio_sound_gain", {kCompressed, 1, 0});
    Ticks(1);
    const float before = Num("audio_sync_group_get_track_pos", {group});
    const std::vector<float> mix = RenderGroup(6 * 8192);
    // Find where the audible part starts in the group's frames, then compare the output's left
    // channel with the member's samples at (group frame) modulo its length.
    const int64_t firstFrame = static_cast<int64_t>(3 * 8192 / 2);  // output frames / 2: group frames mixed before
    double dot = 0, normA = 0, normB = 0;
    for (int64_t out = 4 * 8192; out < 6 * 8192; out += 2) {  // past the ramp block
        const int64_t frame = firstFrame + out / 2;
        const double a = mix[static_cast<size_t>(out) * 2];
        const double b = samples[frame % length];
        dot += a * b, normA += a * a, normB += b * b;
    }
    EXPECT_GT(before, 0.0f);
    EXPECT_GT(dot / std::sqrt(normA * normB), 0.95);
}

// ---- Audio groups ----

// An "audiogroup<n>.dat" file: FORM, size, AUDO, chunk size, then the entry table whose offsets
// count from the file's start.
std::vector<uint8_t> GroupFile(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out(16);
    auto word = [&out](size_t at, uint32_t v) { memcpy(out.data() + at, &v, 4); };
    const size_t table = out.size();
    out.resize(table + 4 + 4 * entries.size());
    word(table, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        word(table + 4 + 4 * i, static_cast<uint32_t>(out.size()));
        const size_t at = out.size();
        out.resize(at + 4 + entries[i].size());
        word(at, static_cast<uint32_t>(entries[i].size()));
        memcpy(out.data() + at + 4, entries[i].data(), entries[i].size());
    }
    memcpy(out.data(), "FORM", 4);
    word(4, static_cast<uint32_t>(out.size() - 8));
    memcpy(out.data() + 8, "AUDO", 4);
    word(12, static_cast<uint32_t>(out.size() - 16));
    return out;
}

struct Queued {
    int32_t event, map;
};
std::vector<Queued> QueuedEvents() {
    std::vector<Queued> out;
    for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next) {
        int32_t map = -1;
        const int32_t event = c->process(c, c->userData, &map);
        out.push_back({event, map});
    }
    return out;
}
testsupport::Val MapValue(int32_t map, const char* key) {
    const testsupport::Val k(key);
    CDS_Map* m = DsMap_Get(map);
    const CDS_MapEntry* e = m ? m->Find(&k.v) : nullptr;
    return e ? testsupport::Val::Of(&e->value) : testsupport::Val();
}

class AudioGroupTest : public AudioStreamTest {
protected:
    // Group 1 holds four WAV sounds (sound slots 7 .. 10, entries 0 .. 3 of its file).
    void StartGroups() {
        gamedata::GameData game = SoundGame(true);
        game.audioGroups = {"audiogroup_default", "music"};
        game.audio.push_back(game.audio[0]);  // the writer checks the indices against the main list
        for (int i = 0; i < 4; ++i) {
            gamedata::Sound s;
            s.name = "snd_group" + std::to_string(i);
            s.fileName = s.name + ".wav";
            s.audio = i;
            s.groupOrPreload = 1;
            game.sounds.push_back(s);
        }
        Start(game);
    }
    static std::vector<std::vector<uint8_t>> Waves() {
        std::vector<std::vector<uint8_t>> w;
        for (int i = 0; i < 4; ++i)
            w.push_back(soundfixture::SineWav(kRate, kRate / 2, 300.0 + 100 * i, 16000.0));
        return w;
    }
    // Ticks until the group is loaded (bounded); the progress values seen meanwhile.
    std::vector<int> TickUntilLoaded(int group) {
        std::vector<int> seen;
        for (int i = 0; i < 400 && Num("audio_group_is_loaded", {group}) == 0; ++i) {
            seen.push_back(static_cast<int>(Num("audio_group_load_progress", {group})));
            usleep(5000);
            Ticks(1);
        }
        return seen;
    }
};

TEST_F(AudioGroupTest, GroupZeroIsAlwaysLoaded) {
    StartGroups();
    EXPECT_EQ(Num("audio_group_load", {0}), 0);
    EXPECT_EQ(Num("audio_group_is_loaded", {0}), 1);
    EXPECT_EQ(Num("audio_group_load_progress", {0}), 100);
    EXPECT_EQ(Num("audio_group_unload", {0}), 0);
}

TEST_F(AudioGroupTest, AGroupOfFourLoadsInQuartersThenReportsItsEvent) {
    StartGroups();
    Put("audiogroup1.dat", GroupFile(Waves()));
    EXPECT_EQ(Num("audio_play_sound", {7, 1, 0}), -1);  // not loaded yet
    EXPECT_EQ(Num("audio_group_load", {1}), 1);
    EXPECT_EQ(Num("audio_group_load", {1}), 0);  // no longer unloaded
    const std::vector<int> seen = TickUntilLoaded(1);
    ASSERT_EQ(Num("audio_group_is_loaded", {1}), 1);
    // Whatever the loader's pace, progress only takes the quarters and never goes back.
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i] == 0 || seen[i] == 25 || seen[i] == 50 || seen[i] == 75 || seen[i] == 100) << seen[i];
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_EQ(Num("audio_group_load_progress", {1}), 100);
    const std::vector<Queued> events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 72);
    EXPECT_EQ(MapValue(events[0].map, "type").text(), "audiogroup_load");
    EXPECT_EQ(MapValue(events[0].map, "group_id").real(), 1);
    for (int s = 7; s < 11; ++s)
        EXPECT_GT(Audio_Asset(s)->alBuffer, 0) << s;
    EXPECT_GT(Num("audio_play_sound", {8, 1, 0}), 400000);
}

std::mutex g_stepsMutex;
std::vector<int32_t> g_steps;

TEST_F(AudioGroupTest, TheLoaderReportsProgressPerSoundInQuartersEachTimeItLoads) {
    StartGroups();
    AudioGroup_SetLoaderStepHook([](int32_t group, int32_t progress) {
        std::lock_guard<std::mutex> lock(g_stepsMutex);
        g_steps.push_back(group * 1000 + progress);
    });
    g_steps.clear();
    Put("audiogroup1.dat", GroupFile(Waves()));
    ASSERT_EQ(Num("audio_group_load", {1}), 1);
    TickUntilLoaded(1);
    ASSERT_EQ(Num("audio_group_is_loaded", {1}), 1);
    // Unload and load again: the same steps from 0.
    ASSERT_EQ(Num("audio_group_unload", {1}), 1);
    Ticks(1);
    EXPECT_EQ(Num("audio_group_load_progress", {1}), 0);
    EXPECT_EQ(Audio_Asset(7)->alBuffer, -1);
    ASSERT_EQ(Num("audio_group_load", {1}), 1);
    TickUntilLoaded(1);
    EXPECT_EQ(Num("audio_group_is_loaded", {1}), 1);
    std::lock_guard<std::mutex> lock(g_stepsMutex);
    EXPECT_EQ(g_steps, (std::vector<int32_t>{1025, 1050, 1075, 1100, 1025, 1050, 1075, 1100}));
}

TEST_F(AudioGroupTest, AVoiceFadingOutKeepsItsGroupUnloadingAndPlaysAreRefused) {
    StartGroups();
    Put("audiogroup1.dat", GroupFile(Waves()));
    ASSERT_EQ(Num("audio_group_load", {1}), 1);
    TickUntilLoaded(1);
    const double id = Num("audio_play_sound", {7, 1, 1});
    ASSERT_GT(id, 400000);
    EXPECT_EQ(Num("audio_group_unload", {1}), 1);
    EXPECT_EQ(Num("audio_group_unload", {1}), 0);
    EXPECT_TRUE(Voice(static_cast<int32_t>(id)) == nullptr);  // soft-stopped: no longer found
    EXPECT_EQ(Num("audio_group_is_loaded", {1}), 0);
    EXPECT_EQ(Num("audio_play_sound", {8, 1, 0}), -1);
    EXPECT_NE(trace.out.find("snd_group1: Audio Group 1 is not loaded\n"), std::string::npos);
    EXPECT_GT(Audio_Asset(7)->alBuffer, 0);  // the fading voice still has its data
    Ticks(4);  // the soft stop ends, then the group goes
    EXPECT_EQ(Audio_Asset(7)->alBuffer, -1);
    EXPECT_EQ(Num("audio_group_load", {1}), 1);  // unloaded: it can load again
    TickUntilLoaded(1);
}

TEST_F(AudioGroupTest, DamagedGroupFilesLoadNothing) {
    StartGroups();
    const std::vector<uint8_t> good = GroupFile(Waves());
    auto with = [&good](size_t at, uint32_t value) {
        std::vector<uint8_t> f = good;
        memcpy(f.data() + at, &value, 4);
        return f;
    };
    auto cut = [&good](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    uint32_t audo;
    memcpy(&audo, "AUDX", 4);
    const uint32_t firstEntry = 16 + 4 + 16;  // the table of four, then the first entry's size
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    } cases[] = {
        {"no file", {}, "Failed to load audiogroup1.dat\n"},
        {"not AUDO", with(8, audo), "Format error loading audiogroup1.dat\n"},
        {"chunk size 0", with(12, 0), "Format error loading audiogroup1.dat\n"},
        {"chunk past the end", with(12, 1u << 30), "Format error loading audiogroup1.dat\n"},
        {"an entry past the end", with(firstEntry, 1u << 30), "Format error loading audiogroup1.dat\n"},
        {"an entry offset past the end", with(16 + 4 + 12, 1u << 30), "Format error loading audiogroup1.dat\n"},
        {"entry count past the end", with(16, 1u << 28), "Format error loading audiogroup1.dat\n"},
        {"cut", cut(good.size() - 10), "Format error loading audiogroup1.dat\n"},
        {"too short", cut(12), "Format error loading audiogroup1.dat\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(top / "audiogroup1.dat");
        if (!c.file.empty()) Put("audiogroup1.dat", c.file);
        trace.out.clear();
        EXPECT_EQ(Num("audio_group_load", {1}), 0);
        EXPECT_NE(trace.out.find(c.message), std::string::npos) << trace.out;
        Ticks(2);
        EXPECT_EQ(Num("audio_group_is_loaded", {1}), 0);
        EXPECT_EQ(Num("audio_group_load_progress", {1}), 0);
        for (int s = 7; s < 11; ++s) {
            EXPECT_EQ(Audio_Asset(s)->data, nullptr) << s;
            EXPECT_LE(Audio_Asset(s)->alBuffer, 0) << s;
        }
        EXPECT_TRUE(QueuedEvents().empty());
    }
    // The good file still loads afterwards.
    Put("audiogroup1.dat", good);
    EXPECT_EQ(Num("audio_group_load", {1}), 1);
    TickUntilLoaded(1);
    EXPECT_EQ(Num("audio_group_is_loaded", {1}), 1);
}

}  // namespace
