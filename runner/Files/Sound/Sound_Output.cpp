#include "Files/Sound/Sound_Output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>

#include "Files/Code/Code_Console.h"

namespace {

const SoundOutput* g_output = nullptr;

bool OpenDefault() {
    int argc = 0;
    char empty[1] = {0};
    char* argv[] = {empty, nullptr};
    if (alutInit(&argc, argv)) return true;
    TraceConsole->Output("Sound: no audio device could be opened (%s); sound is off\n",
                         alutGetErrorString(alutGetError()));
    return false;
}

void CloseDefault() {
    alutExit();
}

const SoundOutput kDefault = {OpenDefault, CloseDefault};

ALCdevice* g_loopDevice = nullptr;
ALCcontext* g_loopContext = nullptr;
LPALCRENDERSAMPLESSOFT g_render = nullptr;

bool OpenLoopback() {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    g_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !g_render) return false;
    if (!alutInitWithoutContext(nullptr, nullptr)) return false;
    g_loopDevice = open(nullptr);
    if (!g_loopDevice) {
        alutExit();
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            kLoopbackRate,   ALC_HRTF_SOFT,        ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
    g_loopContext = alcCreateContext(g_loopDevice, attributes);
    if (!g_loopContext || !alcMakeContextCurrent(g_loopContext)) {
        if (g_loopContext) alcDestroyContext(g_loopContext);
        alcCloseDevice(g_loopDevice);
        g_loopContext = nullptr;
        g_loopDevice = nullptr;
        alutExit();
        return false;
    }
    return true;
}

void CloseLoopback() {
    alcMakeContextCurrent(nullptr);
    if (g_loopContext) alcDestroyContext(g_loopContext);
    if (g_loopDevice) alcCloseDevice(g_loopDevice);
    g_loopContext = nullptr;
    g_loopDevice = nullptr;
    alutExit();
}

const SoundOutput kLoopback = {OpenLoopback, CloseLoopback};

}  // namespace

void SoundOutput_Set(const SoundOutput* output) {
    g_output = output;
}

bool SoundOutput_Open() {
    return (g_output ? g_output : &kDefault)->open();
}

void SoundOutput_Close() {
    (g_output ? g_output : &kDefault)->close();
}

const SoundOutput* SoundOutput_Loopback() {
    return &kLoopback;
}

void SoundOutput_Render(float* out, int32_t frames) {
    if (g_loopDevice && g_render && frames > 0) g_render(g_loopDevice, out, frames);
}
