// The audio engine: a pool of OpenAL sources, the voices that play on them (one playing instance of
// a sound each, bound for life to one source), the sound assets of the game data (SOND, AUDO and
// AGRP), gain, pitch and fades, emitters, the listener and the distance model.
//
// Scripts name everything with one integer space: sounds from 0 (the game's assets; buffer sounds,
// play queues and streams at 100000, 200000 and 300000 come with the stream threads) and voices
// from 400001 upwards. Every operation does nothing (a neutral answer) under "-noaudio"
// (Audio_NoAudio) and while the game's options do not select the engine (Option_NewAudio clear);
// the legacy sound layer (Sound_Main.cpp) then plays the sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameDataView;
struct AudioEmitter;
struct AudioVoice;

constexpr int32_t kFirstVoiceId = 400000;

// One sound the engine can play.
struct AudioAsset {
    std::string fileName;  // the SOND file name (messages, streamed files)
    std::string filePath;  // a streamed sound's file, resolved when it first plays
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* data = nullptr;  // the AUDO entry: u32 byte count, then the file image
    int32_t audioIndex = 0;
    int32_t alBuffer = -1;  // the whole sound in one OpenAL buffer; 0 or -1: none
    float gainDelta = 0.0f;
    int32_t fadeFrames = 0;
    bool streamed = false;          // played from its own file by the stream threads
    bool compressed = false;        // Ogg kept in memory, decoded while playing
    bool decompressOnLoad = false;  // Ogg decoded whole into alBuffer when prepared
    const uint8_t* oggData = nullptr;
    int32_t oggSize = 0;
    float length = 0.0f;  // seconds; -1 not yet known
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t pcmLength = 0;
    float trackStart = 0.0f;  // new voices start here
    int32_t group = 0;
    // Buffer sounds, play queues and streams (Audio_Buffer.cpp).
    int32_t bufferIndex = -1;  // the byte buffer a buffer sound was made from
    bool isQueue = false;
    int32_t queueFormat = 0;
    int32_t queueChannels = 0;
    AudioVoice* queueVoice = nullptr;
    bool destroyPending = false;  // a destroyed stream, freed once no channel decodes it

    bool ViaStreamer() const { return streamed || compressed; }
};

// One playing instance of a sound.
struct AudioVoice {
    bool loop = false;
    bool inUse = false;
    int32_t stopping = 0;  // 1 or 2 while a soft stop runs its two frames
    bool viaStreamer = false;
    bool stopped = false;  // a hard stop was asked for
    int32_t sourceIndex = -1;
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float gainDelta = 0.0f;
    int32_t fadeFrames = 0;
    int32_t syncGroup = -1;
    int32_t listenerMask = 1;
    AudioEmitter* emitter = nullptr;
};

// A point in the world that voices play on.
struct AudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool inUse = false;
    float falloffRef = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    int32_t listenerMask = 1;
    std::vector<AudioVoice*> voices;  // slots may be null

    void AddVoice(AudioVoice* voice);
    void RemoveVoice(AudioVoice* voice);
};

struct AudioListener {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float lookX = 0, lookY = 0, lookZ = -1;
    float upX = 0, upY = 0, upZ = 1;
    float gain = 1.0f;
};

// "-noaudio", or no output device could be opened: nothing touches OpenAL.
extern bool Audio_NoAudio;
// The default listener mask for new voices and emitters.
extern int32_t Audio_ListenerMask;

// ---- Core (Audio_Main.cpp) ----
// Start-up in the context the sound hardware made current; clears Option_NewAudio under NoAudio.
void Audio_Init();
void Audio_CreateSources(int32_t count);
// Stops every voice, deletes the sources, the voices and the assets (the hardware's quit).
void Audio_Shutdown();
// Once per frame, after the legacy hardware's tick.
void Audio_Tick();
// Logs "OpenAL error: ..." when alGetError reports one; answers the code.
int32_t Audio_CheckError(const char* context);

AudioAsset* Audio_GetSound(int32_t id);
AudioVoice* Audio_FindVoice(int32_t voiceId);
// A voice for the sound (free, finished or stolen) with a new id; null when none can be had.
AudioVoice* Audio_TakeVoice(int32_t soundId, float priority);
int32_t Audio_PlaySoundSimple(int32_t soundId, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double falloffRef, double falloffMax,
                          double falloffFactor, int32_t loop, double priority);
int32_t Audio_PlaySoundOn(int32_t emitter, int32_t soundId, int32_t loop, double priority);
void Audio_StopVoice(AudioVoice* voice, bool hard);
void Audio_ReleaseVoice(AudioVoice* voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool hard);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_Exists(int32_t id);
void Audio_SetChannelCount(int32_t count);
int32_t Audio_SourceCount();
// The voice records made so far (record i plays on source i); the OpenAL source of a record.
const std::vector<AudioVoice*>& Audio_Voices();
uint32_t Audio_SourceOf(const AudioVoice* voice);
uint32_t Audio_SourceAt(int32_t index);  // 0 outside the pool
// A voice counts as playing while in use and its source plays or is paused (or it streams).
bool Audio_VoicePlaying(const AudioVoice* voice);

// Gain, pitch, fades, length, position, names.
int32_t Audio_FadeFrames(int32_t milliseconds);
void Audio_SetSoundGain(int32_t id, float gain, int32_t milliseconds);
void Audio_SetVoiceGain(AudioVoice* voice, float gain, int32_t milliseconds);
float Audio_EffectiveGain(const AudioVoice* voice);
float Audio_GetSoundGain(int32_t id);
void Audio_SetSoundPitch(int32_t id, float pitch);
float Audio_GetSoundPitch(int32_t id);
float Audio_GetSoundLength(int32_t id);
void Audio_SetTrackPosition(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
const char* Audio_GetName(int32_t id);
int32_t Audio_GetType(int32_t id);
int32_t Audio_GetVoiceListenerMask(int32_t voiceId);
void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask);
// Back to the process-start state (no OpenAL calls: the hardware's quit made them).
void Audio_ResetState();

// ---- Assets (Audio_Asset.cpp) ----
// The audio variants of the chunks; false, with the view's error set, when malformed.
bool Audio_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool Audio_WAVs(GameDataView& file, uint32_t offset, uint32_t length);
bool AudioGroup_Load(GameDataView& file, uint32_t offset, uint32_t length);
void Audio_PrepareSounds();
void Audio_PrepareSound(AudioAsset* asset, int32_t group);
// An Ogg image decoded whole: 16-bit samples, interleaved.
struct AudioPcm {
    std::vector<char> bytes;
    int32_t rate = 0;
    int32_t channels = 0;
};
// False (after its message) when the image does not open or declares more than
// kAudioMaxDecodedBytes; a decoded length that differs from the declared one is logged.
bool Audio_DecodeOgg(const uint8_t* data, int32_t size, const char* name, AudioPcm* out);
// Decodes the asset's Ogg image whole into a new OpenAL buffer; 0 when it cannot.
uint32_t Audio_DecompressOgg(AudioAsset* asset);
// Fills length, sampleRate, channels and pcmLength from the Ogg image.
void Audio_ReadOggInfo(AudioAsset* asset);
int32_t Audio_AssetCount();
AudioAsset* Audio_Asset(int32_t index);
const char* Audio_AssetName(int32_t index);  // null for an empty slot
int32_t Audio_FindSoundByName(const char* name);
// The byte count decoded PCM may take per asset.
constexpr int64_t kAudioMaxDecodedBytes = int64_t{256} << 20;
// Frees every asset (their buffers when OpenAL still runs) and the groups.
void Audio_FreeAssets(bool deleteBuffers);
// Audio groups: group 0 always counts as loaded; the rest load with the stream threads' issue.
int32_t AudioGroup_Count();
bool AudioGroup_IsLoaded(int32_t group);
int32_t AudioGroup_Progress(int32_t group);
// Starts loading group `group` (above 0) from "audiogroup<n>.dat" beside the game data on a loader
// thread; false for group 0, a group not unloaded, or a missing or damaged file (nothing of it is
// kept). The next tick after the loader ends marks it loaded and queues event 72.
bool AudioGroup_LoadGroup(int32_t group);
// Stops the group's voices; once none plays, its buffers and file go.
bool AudioGroup_UnloadGroup(int32_t group);
// Once per frame: finishes loads and unloads.
void AudioGroup_Update();
// Tests: called on the loader thread after each sound it prepared, with the progress it set.
// Null takes it back (so does the reset).
void AudioGroup_SetLoaderStepHook(void (*hook)(int32_t group, int32_t progress));
const char* AudioGroup_GetName(int32_t group);
void Audio_StopGroup(int32_t group);
void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds);

// ---- Buffer sounds (100000 + slot), play queues (200000 + slot), streams (300000 + slot):
// Audio_Buffer.cpp ----
constexpr int32_t kBufferSoundIds = 100000, kPlayQueueIds = 200000, kStreamIds = 300000;
// The record of a buffer sound, play queue or stream id; null otherwise (a destroyed stream too).
AudioAsset* Audio_GetMadeSound(int32_t id);
bool Audio_IsPlayQueueId(int32_t id);
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
int32_t Audio_QueueSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queue);
// Takes the played buffers off a queue voice, freeing their buffer sounds, one event 74 each.
void Audio_UnqueueProcessed(AudioVoice* voice, int32_t queueId, bool shutdown);
int32_t Audio_CreateStream(const char* name);
int32_t Audio_DestroyStream(int32_t id);
// The tick's part: fades of buffer sounds and play queues, and the played buffers of every queue.
void Audio_TickMadeSounds();
// Streams marked destroyed whose channels no longer decode them go (`decoding` answers that).
void Audio_FreeDestroyedStreams(bool (*decoding)(const AudioAsset* stream));
// Frees the three tables (their OpenAL buffers too when `deleteBuffers`).
void Audio_FreeMadeSounds(bool deleteBuffers);

// ---- Emitters, listener and falloff (Audio_Emitter.cpp) ----
int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
AudioEmitter* Audio_GetEmitter(int32_t index);  // null outside the table or for an empty slot
int32_t Audio_EmitterSlots();
void Audio_SetEmitterPosition(int32_t index, double x, double y, double z);
void Audio_SetEmitterVelocity(int32_t index, double vx, double vy, double vz);
void Audio_SetEmitterFalloff(int32_t index, double ref, double max, double factor);
void Audio_SetEmitterGain(int32_t index, double gain);
float Audio_GetEmitterGain(int32_t index);
void Audio_SetEmitterPitch(int32_t index, double pitch);
float Audio_GetEmitterPitch(int32_t index);
int32_t Audio_GetEmitterListenerMask(int32_t index);
void Audio_SetEmitterListenerMask(int32_t index, int32_t mask);
// The emitter step of the tick: voices follow their emitters, finished ones leave.
void Audio_UpdateEmitters();
void Audio_ClearEmitterVoices();

AudioListener* Audio_Listener();  // null before Audio_Init
void Audio_MakeListener();
void Audio_SetListenerPosition(int32_t index, double x, double y, double z);
void Audio_SetListenerVelocity(int32_t index, double vx, double vy, double vz);
void Audio_SetListenerOrientation(int32_t index, double lx, double ly, double lz, double ux, double uy, double uz);
int32_t Audio_GetListenerData(int32_t index);
void Audio_SetListenerGain(int32_t index, double gain);
float Audio_GetListenerGain(int32_t index);
void Audio_PushListener();
int32_t Audio_GetListenerInfo(int32_t index);
int32_t Audio_GetListenerCount();
void Audio_SetFalloffModel(int32_t model);
int32_t Audio_FalloffModel();
void Audio_ResetEmitters();
