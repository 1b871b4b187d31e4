// Emitters (points in the world that voices follow), the one listener ("default") and the
// distance model.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"

namespace {

struct EmitterState {
    std::vector<std::unique_ptr<AudioEmitter>> table;  // slots made lazily; grows by 8
    std::unique_ptr<AudioListener> listener;
    int32_t falloffModel = 1;
};
EmitterState g;

bool Off() {
    return Audio_NoAudio || !Option_NewAudio;
}

AudioEmitter* Slot(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g.table.size())) return nullptr;
    return g.table[static_cast<size_t>(index)].get();
}

void ResetToDefaults(AudioEmitter* e) {
    *e = AudioEmitter();
    e->listenerMask = Audio_ListenerMask;
}

}  // namespace

void AudioEmitter::AddVoice(AudioVoice* voice) {
    voice->emitter = this;
    voice->listenerMask = listenerMask;
    for (AudioVoice*& slot : voices)
        if (!slot || !slot->inUse) {
            slot = voice;
            return;
        }
    voices.push_back(voice);
}

void AudioEmitter::RemoveVoice(AudioVoice* voice) {
    for (AudioVoice*& slot : voices)
        if (slot == voice) {
            slot = nullptr;
            break;
        }
    voice->emitter = nullptr;
}

int32_t Audio_CreateEmitter() {
    if (!Option_NewAudio) return -1;
    const int32_t count = static_cast<int32_t>(g.table.size());
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<AudioEmitter>& slot = g.table[static_cast<size_t>(i)];
        if (!slot) {
            slot = std::make_unique<AudioEmitter>();
            ResetToDefaults(slot.get());
        }
        if (!slot->inUse) {
            slot->inUse = true;  // a freed emitter keeps its settings
            return i;
        }
    }
    g.table.resize(static_cast<size_t>(count) + 8);
    auto& slot = g.table[static_cast<size_t>(count)];
    slot = std::make_unique<AudioEmitter>();
    ResetToDefaults(slot.get());
    slot->inUse = true;
    return count;
}

void Audio_FreeEmitter(int32_t index) {
    AudioEmitter* e = Slot(index);
    if (!e) return;
    for (AudioVoice* v : e->voices)
        if (v && v->inUse && v->stopping == 0 && v->sourceIndex >= 0) Audio_StopSound(v->voiceId);
    e->inUse = false;
}

bool Audio_EmitterExists(int32_t index) {
    if (Audio_NoAudio) return false;
    const AudioEmitter* e = Slot(index);
    return e && e->inUse;
}

AudioEmitter* Audio_GetEmitter(int32_t index) {
    return Slot(index);
}
int32_t Audio_EmitterSlots() {
    return static_cast<int32_t>(g.table.size());
}

void Audio_SetEmitterPosition(int32_t index, double x, double y, double z) {
    AudioEmitter* e = Option_NewAudio ? Slot(index) : nullptr;
    if (!e) return;
    e->x = static_cast<float>(x), e->y = static_cast<float>(y), e->z = static_cast<float>(z);
}

void Audio_SetEmitterVelocity(int32_t index, double vx, double vy, double vz) {
    AudioEmitter* e = Option_NewAudio ? Slot(index) : nullptr;
    if (!e) return;
    e->vx = static_cast<float>(vx), e->vy = static_cast<float>(vy), e->vz = static_cast<float>(vz);
}

void Audio_SetEmitterFalloff(int32_t index, double ref, double max, double factor) {
    AudioEmitter* e = Slot(index);
    if (!e) return;
    e->falloffRef = static_cast<float>(ref);
    e->falloffMax = static_cast<float>(max);
    e->falloffFactor = static_cast<float>(factor);
    if (Off()) return;
    for (AudioVoice* v : e->voices) {
        if (!v || !Audio_VoicePlaying(v)) continue;
        const ALuint s = Audio_SourceOf(v);
        alSourcef(s, AL_MAX_DISTANCE, e->falloffMax);
        alSourcef(s, AL_REFERENCE_DISTANCE, e->falloffRef);
        alSourcef(s, AL_ROLLOFF_FACTOR, e->falloffFactor);
        if (alGetError() != AL_NO_ERROR) TraceConsole->Output("Error updating emitter\n");
    }
}

void Audio_SetEmitterGain(int32_t index, double gain) {
    if (Off() || !(gain >= 0)) return;
    if (AudioEmitter* e = Slot(index)) e->gain = static_cast<float>(gain);
}

float Audio_GetEmitterGain(int32_t index) {
    const AudioEmitter* e = Slot(index);
    return e ? e->gain : 0.0f;
}

void Audio_SetEmitterPitch(int32_t index, double pitch) {
    if (Off() || !(pitch >= 0)) return;
    AudioEmitter* e = Slot(index);
    if (!e) return;
    e->pitch = static_cast<float>(pitch);
    for (AudioVoice* v : e->voices) {
        if (!v || !v->inUse || v->stopping != 0 || v->sourceIndex < 0) continue;
        const AudioAsset* a = Audio_GetSound(v->soundId);
        if (a) alSourcef(Audio_SourceOf(v), AL_PITCH, e->pitch * a->pitch);
    }
}

float Audio_GetEmitterPitch(int32_t index) {
    const AudioEmitter* e = Slot(index);
    return e ? e->pitch : 1.0f;
}

int32_t Audio_GetEmitterListenerMask(int32_t index) {
    const AudioEmitter* e = Slot(index);
    return e ? e->listenerMask : 1;
}

void Audio_SetEmitterListenerMask(int32_t index, int32_t mask) {
    if (AudioEmitter* e = Slot(index)) e->listenerMask = mask;
}

void Audio_UpdateEmitters() {
    for (auto& e : g.table) {
        if (!e || !e->inUse) continue;
        for (AudioVoice*& v : e->voices) {
            if (!v) continue;
            const bool alive = Audio_GetSound(v->soundId) != nullptr && Audio_VoicePlaying(v);
            if (!alive) {
                v->inUse = false;
                v->stopping = 0;
                v->stopped = false;
                v->emitter = nullptr;
                v = nullptr;
                continue;
            }
            const ALuint s = Audio_SourceOf(v);
            alSource3f(s, AL_POSITION, e->x, e->y, e->z);
            alSource3f(s, AL_VELOCITY, e->vx, e->vy, e->vz);
            if (alGetError() != AL_NO_ERROR) TraceConsole->Output("Error updating emitter\n");
        }
    }
}

void Audio_ClearEmitterVoices() {
    for (auto& e : g.table)
        if (e) {
            for (AudioVoice* v : e->voices)
                if (v) v->emitter = nullptr;
            e->voices.clear();
        }
}

void Audio_ResetEmitters() {
    g = EmitterState();
}

// ---- The listener ----

AudioListener* Audio_Listener() {
    return g.listener.get();
}

void Audio_MakeListener() {
    if (!g.listener) g.listener = std::make_unique<AudioListener>();
}

void Audio_SetListenerPosition(int32_t index, double x, double y, double z) {
    if (index != 0 || !g.listener) return;
    g.listener->x = static_cast<float>(x), g.listener->y = static_cast<float>(y), g.listener->z = static_cast<float>(z);
}

void Audio_SetListenerVelocity(int32_t index, double vx, double vy, double vz) {
    if (index != 0 || !g.listener) return;
    AudioListener& l = *g.listener;
    l.vx = static_cast<float>(vx), l.vy = static_cast<float>(vy), l.vz = static_cast<float>(vz);
}

void Audio_SetListenerOrientation(int32_t index, double lx, double ly, double lz, double ux, double uy, double uz) {
    if (index != 0 || !g.listener) return;
    AudioListener& l = *g.listener;
    l.lookX = static_cast<float>(lx), l.lookY = static_cast<float>(ly), l.lookZ = static_cast<float>(lz);
    l.upX = static_cast<float>(ux), l.upY = static_cast<float>(uy), l.upZ = static_cast<float>(uz);
}

int32_t Audio_GetListenerData(int32_t index) {
    if (index != 0 || !g.listener) return -1;
    const AudioListener& l = *g.listener;
    return DsMap_CreateFromPairs({{"x", l.x, nullptr},
                                  {"y", l.y, nullptr},
                                  {"z", l.z, nullptr},
                                  {"vx", l.vx, nullptr},
                                  {"vy", l.vy, nullptr},
                                  {"vz", l.vz, nullptr},
                                  {"lookat_x", l.lookX, nullptr},
                                  {"lookat_y", l.lookY, nullptr},
                                  {"lookat_z", l.lookZ, nullptr},
                                  {"up_x", l.upX, nullptr},
                                  {"up_y", l.upY, nullptr},
                                  {"up_z", l.upZ, nullptr}});
}

void Audio_SetListenerGain(int32_t index, double gain) {
    if (index != 0 || Off() || !g.listener) return;
    if (!(gain >= 0)) gain = 0;
    g.listener->gain = static_cast<float>(gain);
    alListenerf(AL_GAIN, g.listener->gain);
}

float Audio_GetListenerGain(int32_t index) {
    return index == 0 && g.listener ? g.listener->gain : 0.0f;
}

void Audio_PushListener() {
    if (!g.listener || !alcGetCurrentContext()) return;
    const AudioListener& l = *g.listener;
    alListener3f(AL_POSITION, l.x, l.y, l.z);
    ALenum e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("Error setting listener position %d\n", e);
    alListener3f(AL_VELOCITY, l.vx, l.vy, l.vz);
    e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("Error setting listener velocity %d\n", e);
    const ALfloat orientation[6] = {l.lookX, l.lookY, l.lookZ, l.upX, l.upY, l.upZ};
    alListenerfv(AL_ORIENTATION, orientation);
    e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("Error setting listener orientation %d\n", e);
}

int32_t Audio_GetListenerInfo(int32_t index) {
    if (index != 0) return -1;
    return DsMap_CreateFromPairs({{"name", 0, "default"}, {"mask", 1.0, nullptr}, {"index", 0, nullptr}});
}

int32_t Audio_GetListenerCount() {
    return 1;
}

void Audio_SetFalloffModel(int32_t model) {
    if (Audio_NoAudio) return;
    static const ALenum kModels[] = {AL_NONE,
                                     AL_INVERSE_DISTANCE,
                                     AL_INVERSE_DISTANCE_CLAMPED,
                                     AL_LINEAR_DISTANCE,
                                     AL_LINEAR_DISTANCE_CLAMPED,
                                     AL_EXPONENT_DISTANCE,
                                     AL_EXPONENT_DISTANCE_CLAMPED};
    if (model < 0 || model > 6) {
        TraceConsole->Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    g.falloffModel = model;
    if (alcGetCurrentContext()) alDistanceModel(kModels[model]);
}

int32_t Audio_FalloffModel() {
    return g.falloffModel;
}
