// Where the sound hardware's output goes. The start opens the default OpenAL device through the
// WAV toolkit and makes a context current, in which both sound layers play; tests and benchmarks
// choose a loopback device instead, which mixes only when asked (SoundOutput_Render) so that the
// mix itself can be checked.
#pragma once

#include <cstdint>

struct SoundOutput {
    bool (*open)();  // opens a device and makes a context current; false when it cannot
    void (*close)();
};

// The output the next start opens (null: the default device). The sound area's reset takes it back.
void SoundOutput_Set(const SoundOutput* output);
bool SoundOutput_Open();
void SoundOutput_Close();

// A loopback output at 44100 Hz, stereo floats, limiter and HRTF off.
const SoundOutput* SoundOutput_Loopback();
constexpr int32_t kLoopbackRate = 44100;
// Mixes `frames` stereo frames of the loopback device into `out` (2 floats a frame); nothing
// without an open loopback device.
void SoundOutput_Render(float* out, int32_t frames);
