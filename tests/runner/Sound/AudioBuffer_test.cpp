// Buffer sounds, play queues and streams made by scripts, through the built-ins on the loopback
// output.
#include <AL/al.h>

#include <cstring>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using namespace soundtest;

constexpr int kU8 = 1, kS16 = 4, kMono = 0, kStereo = 1;

class AudioBufferTest : public SoundTest {
protected:
    // A fixed byte buffer of `bytes` bytes, all written: a square wave of 16-bit samples.
    static int32_t PcmBuffer(int32_t bytes) {
        const int32_t index = Buffer_Create(bytes, 0, 1);
        IBuffer* b = Buffer_Get(index);
        for (int32_t i = 0; i + 1 < bytes; i += 2) {
            const int16_t sample = (i / 64) % 2 ? 12000 : -12000;
            memcpy(b->Data() + i, &sample, 2);
        }
        b->NoteWritten(bytes);
        return index;
    }
    static ALint BufferInt(int32_t soundId, ALenum what) {
        ALint value = -1;
        alGetBufferi(static_cast<ALuint>(Audio_GetSound(soundId)->alBuffer), what, &value);
        return value;
    }
    struct Event {
        int32_t number;
        double queue, buffer, shutdown;
    };
    static double MapReal(int32_t map, const char* key) {
        const testsupport::Val k(key);
        CDS_Map* m = DsMap_Get(map);
        const CDS_MapEntry* e = m ? m->Find(&k.v) : nullptr;
        return e ? e->value.real : -99;
    }
    static std::vector<Event> Events() {
        std::vector<Event> out;
        for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next) {
            int32_t map = -1;
            const int32_t n = c->process(c, c->userData, &map);
            out.push_back({n, MapReal(map, "queue_id"), MapReal(map, "buffer_id"), MapReal(map, "queue_shutdown")});
        }
        return out;
    }
};

TEST_F(AudioBufferTest, LengthRateAndFormatOfABufferSound) {
    StartEngine();
    const int32_t buffer = PcmBuffer(4 * 44100);
    struct Case {
        int format, rate, channels;
        double length;
        ALint frequency, alChannels, bits;
    } cases[] = {
        {kS16, 44100, kStereo, 1.0, 44100, 2, 16},
        {kS16, 44100, kMono, 2.0, 44100, 1, 16},
        {kU8, 44100, kMono, 4.0, 44100, 1, 8},
        {kU8, 22050, 2, 8.0, 22050, 1, 8},  // 3-D plays as mono
        {kS16, 500, kMono, 88.2, 1000, 1, 16},
        {kS16, 96000, kMono, 88200.0 / 48000, 48000, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.rate << " " << c.channels);
        const double id = Num("audio_create_buffer_sound", {buffer, c.format, c.rate, 0, 0, c.channels});
        ASSERT_GE(id, 100000);
        EXPECT_NEAR(Num("audio_sound_length", {id}), c.length, 1e-4);
        EXPECT_EQ(BufferInt(static_cast<int32_t>(id), AL_FREQUENCY), c.frequency);
        EXPECT_EQ(BufferInt(static_cast<int32_t>(id), AL_CHANNELS), c.alChannels);
        EXPECT_EQ(BufferInt(static_cast<int32_t>(id), AL_BITS), c.bits);
    }
    // Slots are taken in order; a freed one is reused first.
    EXPECT_EQ(Num("audio_free_buffer_sound", {100002}), 1);
    EXPECT_EQ(Num("audio_free_buffer_sound", {100002}), 0);
    EXPECT_EQ(Num("audio_create_buffer_sound", {buffer, kS16, 44100, 0, 0, kMono}), 100002);
}

TEST_F(AudioBufferTest, RefusedArguments) {
    StartEngine();
    const int32_t buffer = PcmBuffer(1000);
    const int32_t empty = Buffer_Create(0, 1, 1);
    struct Case {
        std::vector<testsupport::Val> args;
        const char* text;  // a log line, or an error box's text
    } cases[] = {
        {{buffer, 2, 44100, 0, 0, kMono}, "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)"},
        {{99, kS16, 44100, 0, 0, kMono}, "audio_create_buffer_sound: Invalid buffer id: 99\n"},
        {{empty, kS16, 44100, 0, 0, kMono}, "not queueing data, buffer "},
        {{buffer, kS16, 44100, 0, 0, 3}, "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
        {{buffer, kS16, 44100, 600, 401, kMono}, "not enough data in buffer to create sound with offset 600 length 401"},
        {{buffer, kS16, 44100, 0, -2, kMono}, "not enough data in buffer to create sound with offset 0 length -2"},
        {{buffer, kS16, 44100, 2147483000, 1000, kMono}, "not enough data in buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        trace.out.clear();
        message.out.clear();
        EXPECT_EQ(Num("audio_create_buffer_sound", {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]}), -1);
        EXPECT_TRUE(trace.out.find(c.text) != std::string::npos || message.out.find(c.text) != std::string::npos)
            << trace.out << message.out;
    }
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 0);
    // A negative offset counts from 0; the rest of the data is the length.
    const double id = Num("audio_create_buffer_sound", {buffer, kU8, 1000, -5, 0, kMono});
    EXPECT_NEAR(Num("audio_sound_length", {id}), 1.0, 1e-6);
}

TEST_F(AudioBufferTest, TheByteBufferCannotBeDeletedWhileTheSoundLives) {
    StartEngine();
    const int32_t buffer = PcmBuffer(4000);
    const double a = Num("audio_create_buffer_sound", {buffer, kS16, 44100, 0, 0, kMono});
    const double b = Num("audio_create_buffer_sound", {buffer, kS16, 44100, 0, 2000, kMono});
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 2);
    Call("buffer_delete", {buffer});
    EXPECT_NE(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(Num("audio_free_buffer_sound", {a}), 1);
    Call("buffer_delete", {buffer});
    EXPECT_NE(Buffer_Get(buffer), nullptr);
    // A voice of the sound is hard-stopped when it goes.
    const double voice = Num("audio_play_sound", {b, 1, 1});
    EXPECT_EQ(SourceInt(Voice(static_cast<int32_t>(voice)), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(Num("audio_free_buffer_sound", {b}), 1);
    EXPECT_EQ(Num("audio_is_playing", {voice}), 0);
    Call("buffer_delete", {buffer});
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

TEST_F(AudioBufferTest, AQueueReportsEachPlayedBufferInOrderAndTheRestWhenFreed) {
    StartEngine();
    const int32_t buffers[] = {PcmBuffer(2000), PcmBuffer(3000), PcmBuffer(4000)};
    const double queue = Num("audio_create_play_queue", {kS16, 44100, kMono});
    EXPECT_EQ(queue, 200000);
    EXPECT_NE(trace.out.find("create queue 200000\n"), std::string::npos);
    double voice = -1;
    for (int32_t b : buffers) {
        voice = Num("audio_queue_sound", {queue, b, 0, 0});
        EXPECT_GT(voice, 400000);
    }
    ASSERT_EQ(Audio_Voices().size(), 1u);
    AudioVoice* v = Audio_Voices()[0];
    EXPECT_EQ(v->voiceId, voice);
    EXPECT_EQ(SourceInt(v, AL_BUFFERS_QUEUED), 3);
    EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_INITIAL);  // queuing does not start it
    const double played = Num("audio_play_sound", {queue, 1, 0});
    EXPECT_GT(played, voice);
    EXPECT_EQ(Num("audio_play_sound", {queue, 1, 0}), -1);  // already playing
    // 4500 samples in all: mix them, then the tick reports each buffer once.
    Render(6000);
    Ticks(1);
    std::vector<Event> events = Events();
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].number, 74);
        EXPECT_EQ(events[i].queue, queue);
        EXPECT_EQ(events[i].buffer, buffers[i]);
        EXPECT_EQ(events[i].shutdown, 0);
        EXPECT_EQ(Buffer_Get(buffers[i])->useCount, 0);  // the played buffer sound is gone
    }
    Ticks(1);
    EXPECT_EQ(Events().size(), 3u);  // nothing more
}

TEST_F(AudioBufferTest, FreeingAQueueWithBuffersLeftReportsEachWithShutdown) {
    StartEngine();
    const int32_t buffers[] = {PcmBuffer(2000), PcmBuffer(2000)};
    const double queue = Num("audio_create_play_queue", {kS16, 44100, kMono});
    for (int32_t b : buffers)
        Num("audio_queue_sound", {queue, b, 0, 0});
    EXPECT_EQ(Num("audio_free_play_queue", {queue}), 1);
    EXPECT_EQ(Num("audio_free_play_queue", {queue}), 0);
    const std::vector<Event> events = Events();
    ASSERT_EQ(events.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].number, 74);
        EXPECT_EQ(events[i].buffer, buffers[i]);
        EXPECT_EQ(events[i].shutdown, 1);
    }
    EXPECT_EQ(Num("audio_queue_sound", {queue, buffers[0], 0, 0}), -1);
    EXPECT_NE(trace.out.find("audio_queue_buffer_sound : Invalid queue id: 200000\n"), std::string::npos);
}

}  // namespace
