// The audio engine's core: the source pool, the voices, playing, stopping, pausing, the per-frame
// tick, and gain, pitch, fades, length and position of sounds and voices.
#include "Files/Sound/Audio_Main.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Sound/Audio_Record.h"
#include "Files/Sound/Audio_Stream.h"

bool Audio_NoAudio = false;
int32_t Audio_ListenerMask = 1;

namespace {

constexpr float kDefaultMaxDistance = 100000.0f;
constexpr float kSoftStopPriority = -1000000000.0f;

struct CoreState {
    int32_t sourceCount = 128;
    int32_t maxVoices = 127;
    std::vector<ALuint> sources;
    std::vector<AudioVoice*> voices;
    int32_t nextVoiceId = kFirstVoiceId + 1;
};
CoreState g;

bool Off() {
    return Audio_NoAudio || !Option_NewAudio;
}

void Log(const char* text, ALenum code) {
    if (code != AL_NO_ERROR) TraceConsole->Output(text, code);
}

ALint SourceState(const AudioVoice* v) {
    if (v->sourceIndex < 0 || v->sourceIndex >= static_cast<int32_t>(g.sources.size())) return AL_STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(g.sources[v->sourceIndex], AL_SOURCE_STATE, &state);
    return state;
}

bool HasSource(const AudioVoice* v) {
    return v->sourceIndex >= 0 && v->sourceIndex < static_cast<int32_t>(g.sources.size());
}

AudioVoice* NewVoice() {
    auto* v = new AudioVoice();
    v->listenerMask = Audio_ListenerMask;
    v->sourceIndex = static_cast<int32_t>(g.voices.size());
    g.voices.push_back(v);
    return v;
}

ALint QueuedBuffers(const AudioVoice* v) {
    ALint queued = 0;
    if (HasSource(v)) alGetSourcei(g.sources[v->sourceIndex], AL_BUFFERS_QUEUED, &queued);
    return queued;
}

AudioVoice* GetVoice(int32_t soundId, float priority) {
    if (Audio_NoAudio) return nullptr;
    const AudioAsset* asset = Audio_GetSound(soundId);
    const bool streamedSound = asset && asset->ViaStreamer();
    if (asset && asset->isQueue)
        for (AudioVoice* v : g.voices)
            if (v->stopping == 0 && v->soundId == soundId) return v;
    for (AudioVoice* v : g.voices) {
        if (Audio_IsPlayQueueId(v->soundId) && QueuedBuffers(v) > 0) continue;
        if (!v->inUse) return v;
        if (!v->viaStreamer) {
            const ALint state = SourceState(v);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_ReleaseVoice(v);
                return v;
            }
        } else if (v->stopped && streamedSound && v->stopping == 0) {
            if (v->emitter) v->emitter->RemoveVoice(v);
            return v;
        }
    }
    if (static_cast<int32_t>(g.voices.size()) < g.maxVoices) return NewVoice();
    // Steal the lowest priority below the one asked for; the earliest among equals.
    AudioVoice* lowest = nullptr;
    for (AudioVoice* v : g.voices) {
        if (v->viaStreamer && !streamedSound) continue;
        if (v->priority < priority && (!lowest || v->priority < lowest->priority)) lowest = v;
    }
    if (!lowest) return nullptr;
    Audio_StopVoice(lowest, true);
    return lowest;
}

bool StartVoice(AudioAsset* asset, AudioVoice* v) {
    if (Audio_NoAudio) return false;
    bool started = false;
    if (asset->isQueue) {
        alSourcePlay(g.sources[v->sourceIndex]);
        started = true;
    } else if (asset->ViaStreamer()) {
        started = AudioStream_Play(v->sourceIndex, asset, v->loop, asset->trackStart, v->listenerMask, -1) != -1;
    } else if (asset->alBuffer > 0) {
        const ALuint source = g.sources[v->sourceIndex];
        alSourcei(source, AL_BUFFER, asset->alBuffer);
        Log("Error setting sample buffer\n", alGetError());
        alSourcei(source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
        if (asset->trackStart > 0) {
            alSourcef(source, AL_SEC_OFFSET, asset->trackStart);
            Audio_CheckError("set track position offset failed");
        }
        alSourcePlay(source);
        started = true;
    }
    if (!started) return false;
    v->stopped = false;
    v->viaStreamer = asset->ViaStreamer();
    v->inUse = true;
    return true;
}

// The steps every play shares up to a voice ready for its source set-up: the voice, or null with
// the answer in `answer`.
AudioVoice* BeginPlay(int32_t soundId, double priority, int32_t loop, int32_t notLoaded, int32_t* answer,
                      bool refusePlayingQueue = false) {
    *answer = -1;
    if (Off()) return nullptr;
    AudioAsset* asset = Audio_GetSound(soundId);
    if (!asset) {
        TraceConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        *answer = 0;
        return nullptr;
    }
    if (!AudioGroup_IsLoaded(asset->group)) {
        TraceConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), asset->group);
        *answer = notLoaded;
        return nullptr;
    }
    AudioVoice* v = GetVoice(soundId, static_cast<float>(priority));
    if (!v) return nullptr;
    if (refusePlayingQueue && asset->isQueue && SourceState(v) == AL_PLAYING) return nullptr;
    v->voiceId = g.nextVoiceId++;
    v->soundId = soundId;
    v->loop = loop > 0;
    v->priority = static_cast<float>(priority);
    v->gain = 1.0f;
    v->fadeFrames = 0;
    return v;
}

float SoundGainOf(int32_t soundId) {
    const AudioAsset* a = Audio_NoAudio ? nullptr : Audio_GetSound(soundId);
    return a ? a->gain : 1.0f;
}

void ApplyVoiceGain(AudioVoice* v) {
    if (v->inUse && v->stopping == 0 && HasSource(v))
        alSourcef(g.sources[v->sourceIndex], AL_GAIN, Audio_EffectiveGain(v));
}

void ApplySoundGain(int32_t soundId) {
    for (AudioVoice* v : g.voices)
        if (v->soundId == soundId) ApplyVoiceGain(v);
}

void PauseVoice(AudioVoice* v) {
    if (!v->inUse || !Audio_GetSound(v->soundId)) return;
    if (Audio_GetSound(v->soundId)->ViaStreamer()) {
        AudioStream_Pause(v->sourceIndex);
    } else if (SourceState(v) == AL_PLAYING) {
        alSourcePause(g.sources[v->sourceIndex]);
        const ALenum e = alGetError();
        if (e != AL_NO_ERROR) TraceConsole->Output("Error pausing sound %d error code %d\n", v->soundId, e);
    }
}

void ResumeVoice(AudioVoice* v) {
    if (!v->inUse || !Audio_GetSound(v->soundId)) return;
    if (Audio_GetSound(v->soundId)->ViaStreamer()) {
        AudioStream_Resume(v->sourceIndex);
    } else if (SourceState(v) == AL_PAUSED) {
        alSourcePlay(g.sources[v->sourceIndex]);
        const ALenum e = alGetError();
        if (e != AL_NO_ERROR) TraceConsole->Output("Error resuming sound %d error code %d\n", v->soundId, e);
    }
}

void DeleteSources() {
    for (ALuint s : g.sources)
        alSourcei(s, AL_BUFFER, 0);
    if (!g.sources.empty()) alDeleteSources(static_cast<ALsizei>(g.sources.size()), g.sources.data());
    g.sources.clear();
}

void DeleteVoices() {
    for (AudioVoice* v : g.voices)
        delete v;
    g.voices.clear();
}

}  // namespace

int32_t Audio_CheckError(const char* context) {
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) {
        if (context)
            TraceConsole->Output("OpenAL error: %d (%s)\n", e, context);
        else
            TraceConsole->Output("OpenAL error: %d\n", e);
    }
    return e;
}

void Audio_Init() {
    if (Audio_NoAudio) {
        Option_NewAudio = false;
        return;
    }
    if (!Option_NewAudio) return;
    Audio_MakeListener();
    Audio_CreateSources(g.maxVoices + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    AudioListener* l = Audio_Listener();
    l->x = l->y = l->z = 0;
    l->lookX = 0, l->lookY = 0, l->lookZ = 1;
    l->upX = 0, l->upY = 1, l->upZ = 0;
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("OpenAL error: %d (%s)\n", e, "Audio_Init");
}

void Audio_CreateSources(int32_t count) {
    g.maxVoices = count - 1;
    g.sourceCount = count;
    g.sources.assign(static_cast<size_t>(count), 0);
    alGenSources(count, g.sources.data());
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("Error creating audio sources %d\n", e);
    AudioStream_Init(4, count);
    g.maxVoices = count;
    Audio_CheckError("Audio_CreateSources");
}

int32_t Audio_SourceCount() {
    return static_cast<int32_t>(g.sources.size());
}
const std::vector<AudioVoice*>& Audio_Voices() {
    return g.voices;
}
uint32_t Audio_SourceOf(const AudioVoice* voice) {
    return voice && HasSource(voice) ? g.sources[voice->sourceIndex] : 0;
}

uint32_t Audio_SourceAt(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(g.sources.size()) ? g.sources[static_cast<size_t>(index)] : 0;
}

AudioVoice* Audio_TakeVoice(int32_t soundId, float priority) {
    AudioVoice* v = GetVoice(soundId, priority);
    if (v) v->voiceId = g.nextVoiceId++;
    return v;
}

AudioAsset* Audio_GetSound(int32_t id) {
    if (id >= 0 && id < Audio_AssetCount()) return Audio_Asset(id);
    if (id >= 0 && id < kFirstVoiceId) return Audio_GetMadeSound(id);
    return nullptr;
}

AudioVoice* Audio_FindVoice(int32_t voiceId) {
    for (AudioVoice* v : g.voices)
        if (v->inUse && v->stopping == 0 && v->voiceId == voiceId) return v;
    return nullptr;
}

int32_t Audio_PlaySoundSimple(int32_t soundId, double priority, int32_t loop) {
    int32_t answer;
    AudioVoice* v = BeginPlay(soundId, priority, loop, -1, &answer, true);
    if (!v) return answer;
    AudioAsset* asset = Audio_GetSound(soundId);
    v->listenerMask = Audio_ListenerMask;
    Log("Error before playing sample %d\n", alGetError());
    const ALuint s = g.sources[v->sourceIndex];
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_MAX_DISTANCE, kDefaultMaxDistance);
    alSourcef(s, AL_GAIN, asset->gain);
    alSourcef(s, AL_PITCH, asset->pitch);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSource3f(s, AL_VELOCITY, 0, 0, 0);
    StartVoice(asset, v);
    Log("Error playing simple sound %d\n", alGetError());
    return v->voiceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double falloffRef, double falloffMax,
                          double falloffFactor, int32_t loop, double priority) {
    int32_t answer;
    AudioVoice* v = BeginPlay(soundId, priority, loop, 0, &answer);
    if (!v) return answer;
    AudioAsset* asset = Audio_GetSound(soundId);
    const ALuint s = g.sources[v->sourceIndex];
    Log("Error prior to playing sample\n", alGetError());
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(s, AL_MAX_DISTANCE, static_cast<float>(falloffMax));
    alSourcef(s, AL_REFERENCE_DISTANCE, static_cast<float>(falloffRef));
    alSourcef(s, AL_ROLLOFF_FACTOR, static_cast<float>(falloffFactor));
    alSourcef(s, AL_GAIN, asset->gain);
    alSourcef(s, AL_PITCH, asset->pitch);
    alSource3f(s, AL_VELOCITY, 0, 0, 0);
    alSource3f(s, AL_POSITION, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    Log("Error updating sample position\n", alGetError());
    StartVoice(asset, v);
    Log("Error playing sample\n", alGetError());
    return v->voiceId;
}

int32_t Audio_PlaySoundOn(int32_t emitterIndex, int32_t soundId, int32_t loop, double priority) {
    if (Off()) return -1;
    Log("Error prior to playing sample 2 %d\n", alGetError());
    AudioEmitter* e = Audio_GetEmitter(emitterIndex);
    if (!e || !e->inUse) {
        TraceConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterIndex);
        return -1;
    }
    int32_t answer;
    AudioVoice* v = BeginPlay(soundId, priority, loop, 0, &answer);
    if (!v) return answer;
    AudioAsset* asset = Audio_GetSound(soundId);
    e->AddVoice(v);
    const ALuint s = g.sources[v->sourceIndex];
    Log("Error prior to playing sample %d\n", alGetError());
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(s, AL_MAX_DISTANCE, e->falloffMax);
    alSourcef(s, AL_REFERENCE_DISTANCE, e->falloffRef);
    alSourcef(s, AL_ROLLOFF_FACTOR, e->falloffFactor);
    alSourcef(s, AL_GAIN, asset->gain * e->gain);
    alSourcef(s, AL_PITCH, asset->pitch * e->pitch);
    alSource3f(s, AL_POSITION, e->x, e->y, e->z);
    alSource3f(s, AL_VELOCITY, e->vx, e->vy, e->vz);
    StartVoice(asset, v);
    Log("Error playing sample %d\n", alGetError());
    return v->voiceId;
}

void Audio_StopVoice(AudioVoice* v, bool hard) {
    if (Audio_NoAudio || !v || (!v->inUse && !Audio_IsPlayQueueId(v->soundId))) return;
    if (hard) {
        v->stopped = true;
        const AudioAsset* asset = Audio_GetSound(v->soundId);
        if (asset && asset->ViaStreamer()) {
            AudioStream_Stop(v->sourceIndex);
            return;
        }
        if (HasSource(v)) alSourceStop(g.sources[v->sourceIndex]);
        const ALenum e = alGetError();
        if (e != AL_NO_ERROR) TraceConsole->Output("Error stopping sound %d error code %d\n", v->soundId, e);
        Audio_ReleaseVoice(v);
    } else if (v->stopping == 0) {
        v->stopping = 1;
        v->gain = 0.0f;
        v->priority = kSoftStopPriority;
        if (HasSource(v)) alSourcef(g.sources[v->sourceIndex], AL_GAIN, 0.0f);
    }
}

void Audio_ReleaseVoice(AudioVoice* v) {
    v->inUse = false;
    v->stopping = 0;
    v->stopped = false;
    if (v->emitter) v->emitter->RemoveVoice(v);
    v->emitter = nullptr;
    if (Audio_IsPlayQueueId(v->soundId)) Audio_UnqueueProcessed(v, v->soundId, true);
    if (HasSource(v)) alSourcei(g.sources[v->sourceIndex], AL_BUFFER, 0);
}

void Audio_StopSound(int32_t id) {
    if (Off()) return;
    if (id >= kFirstVoiceId) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (AudioVoice* v : g.voices)
        if (v->soundId == id && !v->stopped) Audio_StopVoice(v, false);
}

void Audio_StopAll(bool hard) {
    if (Audio_NoAudio) return;
    for (AudioVoice* v : g.voices)
        Audio_StopVoice(v, hard);
}

void Audio_PauseSound(int32_t id) {
    if (Off()) return;
    if (id >= kFirstVoiceId) {
        if (AudioVoice* v = Audio_FindVoice(id)) PauseVoice(v);
        return;
    }
    for (AudioVoice* v : g.voices)
        if (v->soundId == id) PauseVoice(v);
}

void Audio_ResumeSound(int32_t id) {
    if (Off()) return;
    if (id >= kFirstVoiceId) {
        if (AudioVoice* v = Audio_FindVoice(id)) ResumeVoice(v);
        return;
    }
    for (AudioVoice* v : g.voices)
        if (v->soundId == id) ResumeVoice(v);
}

void Audio_PauseAll() {
    if (Off()) return;
    for (AudioVoice* v : g.voices)
        PauseVoice(v);
}

void Audio_ResumeAll() {
    if (Off()) return;
    for (AudioVoice* v : g.voices)
        ResumeVoice(v);
}

bool Audio_VoicePlaying(const AudioVoice* v) {
    if (!v->inUse) return false;
    const AudioAsset* asset = Audio_GetSound(v->soundId);
    if (asset && asset->ViaStreamer()) return true;
    const ALint state = SourceState(v);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t id) {
    if (Off()) return false;
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v && Audio_VoicePlaying(v);
    }
    for (const AudioVoice* v : g.voices)
        if (v->soundId == id && Audio_VoicePlaying(v)) return true;
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (Off()) return false;
    auto paused = [](const AudioVoice* v) { return v->inUse && SourceState(v) == AL_PAUSED; };
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v && paused(v);
    }
    for (const AudioVoice* v : g.voices)
        if (v->soundId == id && paused(v)) return true;
    return false;
}

bool Audio_Exists(int32_t id) {
    if (Off()) return false;
    if (id >= kFirstVoiceId) {
        for (const AudioVoice* v : g.voices)
            if (v->voiceId == id && Audio_VoicePlaying(v)) return true;
        return false;
    }
    return id >= 0 && id < Audio_AssetCount() && Audio_Asset(id) != nullptr;
}

void Audio_SetChannelCount(int32_t n) {
    if (Off()) return;
    if (n < 2) n = 2;
    n += n % 4;
    if (n == g.sourceCount) return;
    TraceConsole->Output("Audio setting channel count to %d\n", n);
    for (AudioVoice* v : g.voices)
        Audio_StopVoice(v, true);
    AudioStream_Shutdown();
    Audio_ClearEmitterVoices();
    DeleteSources();
    DeleteVoices();
    Audio_CreateSources(n);
}

void Audio_Tick() {
    if (Off()) return;
    Audio_PushListener();
    Audio_CheckError("Audio_Tick Start");
    AudioStream_Update(g.voices);
    AudioGroup_Update();
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        AudioAsset* a = Audio_Asset(i);
        if (!a || a->fadeFrames <= 0) continue;
        a->gain = std::fmin(std::fmax(a->gain + a->gainDelta, 0.0f), 1.0f);
        --a->fadeFrames;
    }
    for (AudioVoice* v : g.voices) {
        if (!v->inUse) continue;
        if (v->stopping != 0) {
            const int32_t before = v->stopping++;
            if (v->stopping > 2)
                v->stopping = 0;
            else if (before == 1)
                Audio_StopVoice(v, true);
            continue;
        }
        if (v->fadeFrames > 0) {
            v->gain = std::fmin(std::fmax(v->gain + v->gainDelta, 0.0f), 1.0f);
            --v->fadeFrames;
        }
        if (v->sourceIndex >= 0 && HasSource(v))
            alSourcef(g.sources[v->sourceIndex], AL_GAIN, Audio_EffectiveGain(v));
    }
    Audio_TickMadeSounds();
    Audio_UpdateEmitters();
    AudioRecord_Tick();
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("OpenAL error: %d (%s)\n", e, "Audio_Tick End");
}

void Audio_Shutdown() {
    if (!Option_NewAudio || Audio_NoAudio) {
        Audio_FreeAssets(false);
        Audio_FreeMadeSounds(false);
        DeleteVoices();
        return;
    }
    for (AudioVoice* v : g.voices)
        Audio_StopVoice(v, true);
    AudioStream_Shutdown();
    Audio_ClearEmitterVoices();
    DeleteSources();
    Audio_FreeAssets(true);
    Audio_FreeMadeSounds(true);
    DeleteVoices();
}

void Audio_ResetState() {
    AudioStream_Shutdown();  // no thread outlives a run, whatever ended it
    AudioRecord_Reset();
    DeleteVoices();
    g = CoreState();
    Audio_ListenerMask = 1;
    Audio_ResetEmitters();
    Audio_FreeAssets(false);
    Audio_FreeMadeSounds(false);
}

// ---- Gain, pitch, fades ----

int32_t Audio_FadeFrames(int32_t milliseconds) {
    int32_t rate;
    if (GameVersion2)
        rate = static_cast<int32_t>(MasterTimingSource.GetFPS());
    else
        rate = CurrentRoom ? CurrentRoom->speed : 30;
    int32_t msPerFrame = rate > 0 ? 1000 / rate : 1;
    if (msPerFrame <= 0) msPerFrame = 1;
    const int32_t frames = milliseconds / msPerFrame;
    return frames < 1 ? 1 : frames;
}

float Audio_EffectiveGain(const AudioVoice* v) {
    float gain = v->gain * SoundGainOf(v->soundId);
    if (v->emitter) gain *= v->emitter->gain;
    return gain;
}

void Audio_SetVoiceGain(AudioVoice* v, float gain, int32_t milliseconds) {
    if (Audio_NoAudio || !v) return;
    if (gain < 0) gain = 0;
    if (milliseconds != 0) {
        const int32_t frames = Audio_FadeFrames(milliseconds);
        v->gainDelta = (gain - v->gain) / static_cast<float>(frames);
        v->fadeFrames = frames;
        return;
    }
    if (gain == v->gain && v->fadeFrames <= 0) return;
    v->gain = gain;
    v->fadeFrames = 0;
    ApplyVoiceGain(v);
}

void Audio_SetSoundGain(int32_t id, float gain, int32_t milliseconds) {
    if (Off()) return;
    if (gain < 0) gain = 0;
    if (id >= kFirstVoiceId) {
        Audio_SetVoiceGain(Audio_FindVoice(id), gain, milliseconds);
        return;
    }
    AudioAsset* a = Audio_GetSound(id);
    if (!a) return;
    if (milliseconds != 0) {
        const int32_t frames = Audio_FadeFrames(milliseconds);
        a->gainDelta = (gain - a->gain) / static_cast<float>(frames);
        a->fadeFrames = frames;
    } else if (gain != a->gain || a->fadeFrames > 0) {
        a->gain = gain;
        a->fadeFrames = 0;
        ApplySoundGain(id);
    }
}

float Audio_GetSoundGain(int32_t id) {
    if (Off()) return 0.0f;
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v ? v->gain : 0.0f;
    }
    const AudioAsset* a = Audio_GetSound(id);
    return a ? a->gain : 0.0f;
}

void Audio_SetSoundPitch(int32_t id, float pitch) {
    if (Off()) return;
    if (!(pitch >= 0.0039f)) pitch = 0.0039f;
    if (pitch > 256.0f) pitch = 256.0f;
    if (id >= kFirstVoiceId) {
        AudioVoice* v = Audio_FindVoice(id);
        if (!v) return;
        v->pitch = pitch;
        if (HasSource(v)) alSourcef(g.sources[v->sourceIndex], AL_PITCH, pitch);
        return;
    }
    if (AudioAsset* a = Audio_GetSound(id)) a->pitch = pitch;
    for (AudioVoice* v : g.voices)
        if (v->soundId == id && v->inUse && v->stopping == 0 && HasSource(v))
            alSourcef(g.sources[v->sourceIndex], AL_PITCH, v->emitter ? pitch * v->emitter->pitch : pitch);
}

float Audio_GetSoundPitch(int32_t id) {
    if (Off()) return 1.0f;
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v ? v->pitch : 1.0f;
    }
    const AudioAsset* a = Audio_GetSound(id);
    return a ? a->pitch : 1.0f;
}

float Audio_GetSoundLength(int32_t id) {
    if (Off()) return -1.0f;
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        id = v ? v->soundId : -1;
    }
    AudioAsset* a = Audio_GetSound(id);
    if (!a) return -1.0f;
    if (a->length >= 0) return a->length;
    if (a->ViaStreamer()) {
        Audio_ReadOggInfo(a);
    } else if (a->alBuffer != -1) {
        ALint size = 0, bits = 0, channels = 0, frequency = 0;
        const ALuint b = static_cast<ALuint>(a->alBuffer);
        alGetBufferi(b, AL_SIZE, &size);
        alGetBufferi(b, AL_BITS, &bits);
        alGetBufferi(b, AL_CHANNELS, &channels);
        alGetBufferi(b, AL_FREQUENCY, &frequency);
        if (alGetError() != AL_NO_ERROR) return -1.0f;
        if (channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
        a->length = static_cast<float>((size / channels) / (bits / 8)) / static_cast<float>(frequency);
    }
    return a->length;
}

void Audio_SetTrackPosition(int32_t id, float seconds) {
    if (Off()) return;
    if (!(seconds >= 0)) seconds = 0;
    if (id < kFirstVoiceId) {
        AudioAsset* a = Audio_GetSound(id);
        if (a && seconds < Audio_GetSoundLength(id)) a->trackStart = seconds;
        return;
    }
    AudioVoice* v = Audio_FindVoice(id);
    if (!v) return;
    const AudioAsset* a = Audio_GetSound(v->soundId);
    if (a && a->ViaStreamer()) {
        AudioStream_SetPosition(v->sourceIndex, seconds);
    } else if (Audio_VoicePlaying(v)) {
        alSourcef(g.sources[v->sourceIndex], AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}

float Audio_GetTrackPos(int32_t id) {
    if (Off()) return 0.0f;
    if (id < kFirstVoiceId) {
        const AudioAsset* a = Audio_GetSound(id);
        return a ? a->trackStart : 0.0f;
    }
    const AudioVoice* v = Audio_FindVoice(id);
    if (!v) return 0.0f;
    AudioAsset* a = Audio_GetSound(v->soundId);
    if (!a) return 0.0f;
    if (a->ViaStreamer()) return v->stopped ? 0.0f : AudioStream_TrackPosition(v, a);
    ALfloat offset = 0;
    alGetSourcef(g.sources[v->sourceIndex], AL_SEC_OFFSET, &offset);
    return offset;
}

const char* Audio_GetName(int32_t id) {
    if (!Option_NewAudio) return "<undefined>";
    if (id >= kFirstVoiceId) {
        const AudioVoice* v = Audio_FindVoice(id);
        id = v ? v->soundId : -1;
    }
    const char* name = id >= 0 && id < Audio_AssetCount() ? Audio_AssetName(id) : nullptr;
    return name ? name : "<undefined>";
}

int32_t Audio_GetType(int32_t id) {
    if (Audio_NoAudio) return -1;
    const AudioAsset* a = Audio_GetSound(id);
    return a ? (a->streamed ? 1 : 0) : -1;
}

int32_t Audio_GetVoiceListenerMask(int32_t voiceId) {
    if (Off()) return 1;
    const AudioVoice* v = voiceId >= kFirstVoiceId ? Audio_FindVoice(voiceId) : nullptr;
    return v ? v->listenerMask : 1;
}

void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask) {
    if (Off()) return;
    if (AudioVoice* v = voiceId >= kFirstVoiceId ? Audio_FindVoice(voiceId) : nullptr) v->listenerMask = mask;
}
