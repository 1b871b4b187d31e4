// Recording: the recorder rows over a capture device list, and the audio tick handing captured
// samples to the game as event 73. The samples come through the capture seam, fed by the test;
// the real capture library is asked only where it has no device.
#include <cstring>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Sound/Audio_Record.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using namespace soundtest;

// Two microphones; every open device gathers the samples the test adds.
struct FakeCapture {
    std::vector<std::string> names = {"Mic A", "Mic B"};
    int32_t opened = 0, closed = 0;
    bool refuseOpen = false;
    struct Device {
        bool running = false;
        int32_t pending = 0;
        int16_t next = 0;
    };
    std::vector<std::unique_ptr<Device>> devices;
};
FakeCapture* g_fake = nullptr;

const CaptureBackend kFake = {
    [] { return g_fake->names; },
    [](const char*, int32_t rate, int32_t samples) -> void* {
        EXPECT_EQ(rate, 16000);
        EXPECT_EQ(samples, 32000);
        if (g_fake->refuseOpen) return nullptr;
        ++g_fake->opened;
        g_fake->devices.push_back(std::make_unique<FakeCapture::Device>());
        return g_fake->devices.back().get();
    },
    [](void* d) { static_cast<FakeCapture::Device*>(d)->running = true; },
    [](void* d) { static_cast<FakeCapture::Device*>(d)->running = false; },
    [](void*) { ++g_fake->closed; },
    [](void* d) { return static_cast<FakeCapture::Device*>(d)->pending; },
    [](void* d, void* out, int32_t samples) {
        auto* dev = static_cast<FakeCapture::Device*>(d);
        auto* s = static_cast<int16_t*>(out);
        for (int32_t i = 0; i < samples; ++i)
            s[i] = dev->next++;
        dev->pending -= samples;
    },
};

class AudioRecordTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        g_fake = &fake;
        AudioRecord_SetBackend(&kFake);
        StartEngine();
    }
    void TearDown() override {
        SoundTest::TearDown();
        g_fake = nullptr;
    }
    static double MapReal(int32_t map, const char* key) {
        const testsupport::Val k(key);
        CDS_Map* m = DsMap_Get(map);
        const CDS_MapEntry* e = m ? m->Find(&k.v) : nullptr;
        return e ? e->value.real : -99;
    }
    struct Event {
        int32_t number;
        double channel, length;
        int32_t used;        // the buffer's used bytes
        int16_t firstSample;
    };
    // The queued events, taken off the list (their buffers go with them).
    static std::vector<Event> Take() {
        std::vector<Event> out;
        while (HTTP_REQ_CONTEXT* c = Async_RequestHead()) {
            int32_t map = -1;
            const int32_t n = c->process(c, c->userData, &map);
            Event e{n, MapReal(map, "channel_index"), MapReal(map, "data_len"), -1, -1};
            if (IBuffer* b = Buffer_Get(static_cast<int32_t>(MapReal(map, "buffer_id")))) {
                e.used = b->usedSize;
                memcpy(&e.firstSample, b->Data(), 2);
            }
            out.push_back(e);
            Async_RemoveRequest(c);
        }
        return out;
    }
    FakeCapture fake;
};

TEST_F(AudioRecordTest, AtSixtyFramesASecondAnEventComesEverySeventhFrame) {
    ASSERT_EQ(Num("audio_get_recorder_count", {}), 2);
    const double slot = Num("audio_start_recording", {1});
    ASSERT_EQ(slot, 0);
    FakeCapture::Device& mic = *fake.devices.at(0);
    EXPECT_TRUE(mic.running);
    std::vector<int> eventFrames;
    double gathered = 0;
    int32_t delivered = 0;
    for (int frame = 1; frame <= 21; ++frame) {
        gathered += 16000.0 / 60;
        mic.pending = static_cast<int32_t>(gathered) - (mic.next);
        Audio_Tick();
        for (const Event& e : Take()) {
            eventFrames.push_back(frame);
            EXPECT_EQ(e.number, 73);
            EXPECT_EQ(e.channel, slot);
            EXPECT_EQ(e.length, e.used);
            EXPECT_EQ(e.used % 2, 0);
            EXPECT_GT(e.length, 2 * 1600);
            // The samples the game gets are the ones captured, in order, none twice.
            EXPECT_EQ(e.firstSample, delivered);
            delivered += e.used / 2;
            EXPECT_EQ(mic.pending, 0);
        }
    }
    EXPECT_EQ(eventFrames, (std::vector<int>{7, 14, 21}));
}

TEST_F(AudioRecordTest, StartStopAndTheInformationMap) {
    struct Case {
        const char* row;
        double arg;
        double result;
        const char* log;
    } cases[] = {
        {"audio_start_recording", 2, -1, "audio_start_recording: device 2 not available\n"},
        {"audio_start_recording", 3, -1, "audio_start_recording: device 3 out of range\n"},
        {"audio_start_recording", -1, -1, "audio_start_recording: device -1 out of range\n"},
        {"audio_start_recording", 0, 0, ""},
        {"audio_start_recording", 0, -1, "audio_start_recording: device 0 already recording\n"},
        {"audio_start_recording", 1, 1, ""},
        {"audio_stop_recording", 0, 0, ""},
        {"audio_stop_recording", 0, -1, "audio_stop_recording : recorder 0 is not currently recording\n"},
        {"audio_stop_recording", 7, -1, "audio_stop_recording : recorder 7 is not currently recording\n"},
        // The freed slot is taken again first.
        {"audio_start_recording", 0, 0, ""},
        {"audio_get_recorder_info", 2, -1, "audio_get_recorder_info: device 2 no longer attached\n"},
        {"audio_get_recorder_info", 5, -1, "audio_get_recorder_info: device 5 not available\n"},
    };
    Num("audio_get_recorder_count", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.arg);
        trace.out.clear();
        EXPECT_EQ(Num(c.row, {c.arg}), c.result);
        EXPECT_EQ(trace.out, c.log);
    }
    EXPECT_EQ(fake.opened, 3);
    EXPECT_EQ(fake.closed, 1);
    const int32_t map = static_cast<int32_t>(Num("audio_get_recorder_info", {1}));
    ASSERT_GE(map, 0);
    const testsupport::Val name("name");
    const CDS_MapEntry* e = DsMap_Get(map)->Find(&name.v);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(testsupport::Val::Of(&e->value).text(), "Mic B");
    EXPECT_EQ(MapReal(map, "index"), 1);
    EXPECT_EQ(MapReal(map, "data_format"), 4);
    EXPECT_EQ(MapReal(map, "sample_rate"), 16000);
    EXPECT_EQ(MapReal(map, "channels"), 0);
    // A device that will not open leaves no recorder behind.
    fake.refuseOpen = true;
    trace.out.clear();
    EXPECT_EQ(Audio_FindRecorder(1), 1);
    EXPECT_EQ(Num("audio_stop_recording", {1}), 0);
    EXPECT_EQ(Num("audio_start_recording", {1}), -1);
    EXPECT_EQ(trace.out, "audio_start_recording : Unable to open recording device 'Mic B'\n");
    EXPECT_EQ(Audio_FindRecorder(1), -1);
}

TEST_F(AudioRecordTest, StoppingWorksUnderNoAudioAndTheRestStandsAside) {
    Num("audio_get_recorder_count", {});
    ASSERT_EQ(Num("audio_start_recording", {0}), 0);
    Audio_NoAudio = true;
    EXPECT_EQ(Num("audio_start_recording", {1}), -12345.0);  // the result stays as it was
    EXPECT_EQ(Num("audio_stop_recording", {0}), 0);
    EXPECT_EQ(fake.closed, 1);
}

class AudioRecordNoDevice : public SoundTest {};

// The real capture library on a machine without capture devices (the test machines have none).
TEST_F(AudioRecordNoDevice, WithoutCaptureDevicesTheCountIsZero) {
    StartEngine();
    if (Num("audio_get_recorder_count", {}) != 0) GTEST_SKIP() << "this machine has a capture device";
    trace.out.clear();
    EXPECT_EQ(Num("audio_get_recorder_info", {0}), -1);
    EXPECT_EQ(trace.out, "audio_get_recorder_info: device 0 no longer attached\n");
    EXPECT_EQ(Num("audio_start_recording", {0}), -1);
}

}  // namespace
