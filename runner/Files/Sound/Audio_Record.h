// Recording from capture devices: always 16-bit mono at 16000 Hz. While a recorder runs, each
// audio tick that finds more than a tenth of a second captured hands it to the game as an Audio
// Recording event (73) with a fresh byte buffer, deleted after the event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The capture devices under the recorders: OpenAL capture by default; tests install their own.
struct CaptureBackend {
    std::vector<std::string> (*list)();
    // A device opened for `rate` Hz mono 16-bit with room for `samples` samples; null when none.
    void* (*open)(const char* name, int32_t rate, int32_t samples);
    void (*start)(void* device);
    void (*stop)(void* device);
    void (*close)(void* device);
    // Samples captured and not read yet.
    int32_t (*available)(void* device);
    // Moves `samples` samples (2 bytes each) into `out`.
    void (*read)(void* device, void* out, int32_t samples);
};
// Null: OpenAL capture. Taken back by the reset.
void AudioRecord_SetBackend(const CaptureBackend* backend);

int32_t Audio_ListRecorders();
int32_t Audio_GetRecorderInfo(int32_t device);
int32_t Audio_StartRecording(int32_t device);
int32_t Audio_StopRecording(int32_t recorder);
// The recorder slot bound to the device's name; -1 when none.
int32_t Audio_FindRecorder(int32_t device);

// The recording step of the audio tick.
void AudioRecord_Tick();
// Stops and closes every recorder and forgets the device list (game end, tests).
void AudioRecord_Reset();
