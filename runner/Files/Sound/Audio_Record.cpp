#include "Files/Sound/Audio_Record.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <memory>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Sound/Audio_Main.h"

namespace {

constexpr int32_t kRate = 16000;
constexpr int32_t kCaptureSamples = 32000;
constexpr int32_t kRecordingEvent = 73;
constexpr int32_t kBufferFast = 3;
constexpr double kBufferS16 = 4;

// ---- OpenAL capture ----

std::vector<std::string> AlList() {
    std::vector<std::string> names;
    const ALCchar* p = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    while (p && *p) {
        names.emplace_back(p);
        p += names.back().size() + 1;
    }
    return names;
}
void* AlOpen(const char* name, int32_t rate, int32_t samples) {
    ALCdevice* d = alcCaptureOpenDevice(name, static_cast<ALCuint>(rate), AL_FORMAT_MONO16, samples);
    Audio_CheckError("alcCaptureOpenDevice");
    return d;
}
void AlStart(void* d) {
    alcCaptureStart(static_cast<ALCdevice*>(d));
    Audio_CheckError("alcCaptureStart");
}
void AlStop(void* d) {
    alcCaptureStop(static_cast<ALCdevice*>(d));
}
void AlClose(void* d) {
    alcCaptureCloseDevice(static_cast<ALCdevice*>(d));
}
int32_t AlAvailable(void* d) {
    ALCint n = 0;
    alcGetIntegerv(static_cast<ALCdevice*>(d), ALC_CAPTURE_SAMPLES, 1, &n);
    return n;
}
void AlRead(void* d, void* out, int32_t samples) {
    alcCaptureSamples(static_cast<ALCdevice*>(d), out, samples);
}
const CaptureBackend kOpenAl = {AlList, AlOpen, AlStart, AlStop, AlClose, AlAvailable, AlRead};

struct AudioRecorder {
    int32_t sampleRate = kRate;
    int32_t format = AL_FORMAT_MONO16;
    std::string deviceName;
    bool recording = false;
    void* device = nullptr;
};

struct RecordState {
    const CaptureBackend* backend = &kOpenAl;
    std::vector<std::string> devices;
    std::vector<std::unique_ptr<AudioRecorder>> recorders;  // empty slots are null
};
RecordState g;

int32_t DeviceCount() {
    return static_cast<int32_t>(g.devices.size());
}

}  // namespace

void AudioRecord_SetBackend(const CaptureBackend* backend) {
    g.backend = backend ? backend : &kOpenAl;
}

int32_t Audio_ListRecorders() {
    g.devices = g.backend->list();
    return DeviceCount();
}

int32_t Audio_GetRecorderInfo(int32_t device) {
    if (device < 0 || device > DeviceCount()) {
        TraceConsole->Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    if (device == DeviceCount()) {
        TraceConsole->Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    return DsMap_CreateFromPairs({{"name", 0, g.devices[static_cast<size_t>(device)].c_str()},
                                  {"index", static_cast<double>(device), nullptr},
                                  {"data_format", kBufferS16, nullptr},
                                  {"sample_rate", kRate, nullptr},
                                  {"channels", 0, nullptr}});
}

int32_t Audio_FindRecorder(int32_t device) {
    if (device < 0 || device >= DeviceCount()) return -1;
    const std::string& name = g.devices[static_cast<size_t>(device)];
    for (size_t i = 0; i < g.recorders.size(); ++i)
        if (g.recorders[i] && g.recorders[i]->deviceName == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t Audio_StartRecording(int32_t device) {
    if (device < 0 || device > DeviceCount()) {
        TraceConsole->Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    if (device == DeviceCount()) {
        TraceConsole->Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    const std::string& name = g.devices[static_cast<size_t>(device)];
    int32_t slot = Audio_FindRecorder(device);
    if (slot < 0) {
        const auto empty = std::find(g.recorders.begin(), g.recorders.end(), nullptr);
        slot = static_cast<int32_t>(empty - g.recorders.begin());
        if (empty == g.recorders.end()) g.recorders.emplace_back();
        auto r = std::make_unique<AudioRecorder>();
        r->device = g.backend->open(name.c_str(), kRate, kCaptureSamples);
        if (!r->device) {
            TraceConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        r->deviceName = name;
        g.recorders[static_cast<size_t>(slot)] = std::move(r);
    }
    AudioRecorder* r = g.recorders[static_cast<size_t>(slot)].get();
    if (r->recording) {
        TraceConsole->Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    g.backend->start(r->device);
    r->recording = true;
    return slot;
}

int32_t Audio_StopRecording(int32_t recorder) {
    if (recorder < 0 || recorder >= static_cast<int32_t>(g.recorders.size()) ||
        !g.recorders[static_cast<size_t>(recorder)] || !g.recorders[static_cast<size_t>(recorder)]->recording) {
        TraceConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
        return -1;
    }
    std::unique_ptr<AudioRecorder>& r = g.recorders[static_cast<size_t>(recorder)];
    g.backend->stop(r->device);
    g.backend->close(r->device);
    r.reset();
    return 0;
}

void AudioRecord_Tick() {
    for (size_t i = 0; i < g.recorders.size(); ++i) {
        AudioRecorder* r = g.recorders[i].get();
        if (!r || !r->recording) continue;
        // The device's own buffer bounds the count; a larger answer is not trusted.
        const int32_t n = std::min(g.backend->available(r->device), kCaptureSamples);
        if (static_cast<double>(n) / r->sampleRate <= 0.1) continue;
        const int32_t index = Buffer_Create(2 * n, kBufferFast, 1);
        IBuffer* buffer = Buffer_Get(index);
        if (!buffer) continue;
        g.backend->read(r->device, buffer->Data(), n);
        buffer->usedSize = std::min(2 * n, buffer->size);
        const int32_t map = DsMap_CreateFromPairs({{"buffer_id", static_cast<double>(index), nullptr},
                                                   {"channel_index", static_cast<double>(i), nullptr},
                                                   {"data_len", 2.0 * n, nullptr}});
        Async_QueueMapEventWithBuffer(map, index, kRecordingEvent);
    }
}

void AudioRecord_Reset() {
    for (std::unique_ptr<AudioRecorder>& r : g.recorders) {
        if (!r) continue;
        if (r->recording) g.backend->stop(r->device);
        g.backend->close(r->device);
    }
    g = RecordState();
}
