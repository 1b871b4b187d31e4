// Sounds scripts make at run time: buffer sounds (PCM from a byte buffer in one OpenAL buffer, the
// byte buffer pinned while the sound lives), play queues (a voice onto which buffer sounds are
// queued, event 74 for each one played) and streams (an Ogg file played by the stream threads).
#include <AL/al.h>

#include <cmath>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"

namespace {

constexpr int32_t kBufferU8 = 1, kBufferS16 = 4;

struct MadeState {
    std::vector<AudioAsset*> bufferSounds, playQueues, streams;
};
MadeState g;

bool Off() {
    return Audio_NoAudio || !Option_NewAudio;
}

// The first empty slot, or `grow` new ones at the end and the first of them.
int32_t TakeSlot(std::vector<AudioAsset*>& table, size_t grow) {
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) return static_cast<int32_t>(i);
    const size_t at = table.size();
    table.resize(at + grow, nullptr);
    return static_cast<int32_t>(at);
}

AudioAsset* Slot(std::vector<AudioAsset*>& table, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(i)] : nullptr;
}

void FreeRecord(AudioAsset* a, bool deleteBuffer) {
    if (deleteBuffer && a->alBuffer > 0) {
        const ALuint b = static_cast<ALuint>(a->alBuffer);
        if (alIsBuffer(b)) alDeleteBuffers(1, &b);
    }
    delete a;
}

void HardStopVoicesOf(int32_t id) {
    for (AudioVoice* v : Audio_Voices())
        if (v->soundId == id && (v->inUse || Audio_IsPlayQueueId(id))) Audio_StopVoice(v, true);
}

// Unqueues one played buffer of the voice's source; reports it when the voice plays a queue.
void UnqueueOne(AudioVoice* v, int32_t queueId, bool shutdown) {
    ALuint b = 0;
    alSourceUnqueueBuffers(Audio_SourceOf(v), 1, &b);
    int32_t bufferIndex = -1;
    for (size_t i = 0; i < g.bufferSounds.size(); ++i) {
        AudioAsset* s = g.bufferSounds[i];
        if (s && s->alBuffer > 0 && static_cast<ALuint>(s->alBuffer) == b) {
            bufferIndex = s->bufferIndex;
            Audio_FreeBufferSound(kBufferSoundIds + static_cast<int32_t>(i));
            break;
        }
    }
    if (Audio_IsPlayQueueId(v->soundId)) {
        Async_QueueMapEvent(DsMap_CreateFromPairs({{"queue_id", static_cast<double>(queueId), nullptr},
                                                   {"buffer_id", static_cast<double>(bufferIndex), nullptr},
                                                   {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}}),
                            74);
    }
}

}  // namespace

bool Audio_IsPlayQueueId(int32_t id) {
    return id >= kPlayQueueIds && id < kStreamIds;
}

AudioAsset* Audio_GetMadeSound(int32_t id) {
    if (AudioAsset* a = Slot(g.bufferSounds, id - kBufferSoundIds)) return a;
    if (AudioAsset* a = Slot(g.playQueues, id - kPlayQueueIds)) return a;
    AudioAsset* s = Slot(g.streams, id - kStreamIds);
    return s && !s->destroyPending ? s : nullptr;
}

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels) {
    if (format != kBufferU8 && format != kBufferS16) {
        Error_ShowMessage("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* b = Buffer_Get(buffer);
    if (!b) {
        TraceConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    if (b->usedSize == 0) {
        TraceConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    rate = std::min(std::max(rate, 1000), 48000);
    if (channels < 0 || channels > 2) {
        Error_ShowMessage("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (offset < 0) offset = 0;
    // A negative length or one past the data is refused (the sum in 64 bits).
    if (length < 0 || int64_t{b->usedSize} < int64_t{offset} + length) {
        TraceConsole->Output("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                             offset, length);
        return -1;
    }
    if (length == 0) length = b->usedSize - offset;
    const int32_t slot = TakeSlot(g.bufferSounds, 16);
    auto* a = new AudioAsset();
    g.bufferSounds[static_cast<size_t>(slot)] = a;
    ALuint al = 0;
    alGenBuffers(1, &al);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    const bool stereo = channels == 1;
    const ALenum alFormat = format == kBufferU8 ? (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8)
                                                : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    alBufferData(al, alFormat, b->Data() + offset, length, rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    a->alBuffer = static_cast<int32_t>(al);
    a->channels = stereo ? 2 : 1;
    const int32_t bytesPerSample = format == kBufferU8 ? 1 : 2;
    a->length = static_cast<float>(length / (a->channels * bytesPerSample)) / static_cast<float>(rate);
    a->sampleRate = rate;
    a->bufferIndex = buffer;
    ++b->useCount;
    return kBufferSoundIds + slot;
}

int32_t Audio_FreeBufferSound(int32_t id) {
    AudioAsset* a = Slot(g.bufferSounds, id - kBufferSoundIds);
    if (!a) return 0;
    HardStopVoicesOf(id);
    if (IBuffer* b = Buffer_Get(a->bufferIndex))
        if (b->useCount > 0) --b->useCount;
    g.bufferSounds[static_cast<size_t>(id - kBufferSoundIds)] = nullptr;
    FreeRecord(a, true);
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels) {
    if (channels < 0 || channels > 2) {
        Error_ShowMessage("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (format != kBufferU8 && format != kBufferS16) {
        Error_ShowMessage("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    const int32_t slot = TakeSlot(g.playQueues, 1);
    auto* a = new AudioAsset();
    a->alBuffer = 0;
    a->channels = 1;
    a->length = 0;
    a->sampleRate = std::min(rate, 48000);
    a->queueFormat = format;
    a->queueChannels = channels;
    a->isQueue = true;
    g.playQueues[static_cast<size_t>(slot)] = a;
    TraceConsole->Output("create queue %d\n", kPlayQueueIds + slot);
    return kPlayQueueIds + slot;
}

int32_t Audio_QueueSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length) {
    if (Off()) return -1;
    AudioAsset* q = Audio_IsPlayQueueId(queue) ? Slot(g.playQueues, queue - kPlayQueueIds) : nullptr;
    if (!q) {
        TraceConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queue);
        return -1;
    }
    const int32_t soundId =
        Audio_CreateBufferSound(buffer, q->queueFormat, q->sampleRate, offset, length, q->queueChannels);
    AudioAsset* sound = soundId >= 0 ? Slot(g.bufferSounds, soundId - kBufferSoundIds) : nullptr;
    if (!sound) {
        TraceConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    if (!q->queueVoice) {
        AudioVoice* v = Audio_TakeVoice(queue, 10.0f);
        if (!v) return -1;
        v->soundId = queue;
        v->gain = 1.0f;
        v->fadeFrames = 0;
        v->listenerMask = Audio_ListenerMask;
        v->loop = false;
        v->priority = 10.0f;
        const ALuint s = Audio_SourceOf(v);
        alSourcef(s, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(s, AL_GAIN, q->gain);
        alSourcef(s, AL_PITCH, q->pitch);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSource3f(s, AL_VELOCITY, 0, 0, 0);
        q->queueVoice = v;
    }
    AudioVoice* v = q->queueVoice;
    if (sound->alBuffer != 0) {
        const ALuint b = static_cast<ALuint>(sound->alBuffer);
        alSourceQueueBuffers(Audio_SourceOf(v), 1, &b);
        if (alGetError() != AL_NO_ERROR)
            TraceConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        alSourcei(Audio_SourceOf(v), AL_LOOPING, AL_FALSE);
    }
    if (alGetError() != AL_NO_ERROR)
        TraceConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return v->voiceId;
}

void Audio_UnqueueProcessed(AudioVoice* v, int32_t queueId, bool shutdown) {
    if (!v) return;
    ALint processed = 0;
    alGetSourcei(Audio_SourceOf(v), AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i)
        UnqueueOne(v, queueId, shutdown);
}

int32_t Audio_FreePlayQueue(int32_t queue) {
    AudioAsset* q = Audio_IsPlayQueueId(queue) ? Slot(g.playQueues, queue - kPlayQueueIds) : nullptr;
    if (!q) return 0;
    if (AudioVoice* v = q->queueVoice) {
        const ALuint s = Audio_SourceOf(v);
        // Played and stopped, every queued buffer counts as processed.
        alSourcePlay(s);
        alSourceStop(s);
        Audio_UnqueueProcessed(v, queue, true);
        Audio_StopVoice(v, true);
        v->soundId = -1;
    }
    g.playQueues[static_cast<size_t>(queue - kPlayQueueIds)] = nullptr;
    FreeRecord(q, false);
    return 1;
}

int32_t Audio_CreateStream(const char* name) {
    char path[2048];
    if (LoadSave_SaveFileExists(name) && LoadSave_GetSavePath(path, sizeof path, name)) {
    } else if (LoadSave_BundleFileExists(name) && LoadSave_GetBundlePath(path, sizeof path, name)) {
    } else {
        TraceConsole->Output("audio_create_stream : could not file file '%s'\n", name);
        return -1;
    }
    const int32_t slot = TakeSlot(g.streams, 1);
    auto* a = new AudioAsset();
    a->alBuffer = 0;
    a->channels = 1;
    a->length = 0;
    a->streamed = a->compressed = true;
    a->fileName = path;
    a->filePath = path;
    g.streams[static_cast<size_t>(slot)] = a;
    TraceConsole->Output("create stream %d\n", kStreamIds + slot);
    return kStreamIds + slot;
}

int32_t Audio_DestroyStream(int32_t id) {
    if (id < kStreamIds || id >= kFirstVoiceId) {
        TraceConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    AudioAsset* s = Slot(g.streams, id - kStreamIds);
    if (!s || s->destroyPending) return -1;
    HardStopVoicesOf(id);
    s->destroyPending = true;
    return 1;
}

void Audio_TickMadeSounds() {
    for (auto* table : {&g.bufferSounds, &g.playQueues})
        for (AudioAsset* a : *table) {
            if (!a || a->fadeFrames <= 0) continue;
            a->gain = std::fmin(std::fmax(a->gain + a->gainDelta, 0.0f), 1.0f);
            --a->fadeFrames;
        }
    for (size_t i = 0; i < g.playQueues.size(); ++i) {
        if (!g.playQueues[i]) continue;
        const int32_t id = kPlayQueueIds + static_cast<int32_t>(i);
        for (AudioVoice* v : Audio_Voices())
            if (v->stopping == 0 && v->soundId == id) {
                Audio_UnqueueProcessed(v, id, false);
                break;
            }
    }
}

void Audio_FreeDestroyedStreams(bool (*decoding)(const AudioAsset*)) {
    for (size_t i = g.streams.size(); i-- > 0;) {
        AudioAsset* s = g.streams[i];
        if (!s || !s->destroyPending || decoding(s)) continue;
        g.streams[i] = nullptr;
        FreeRecord(s, false);
    }
}

void Audio_FreeMadeSounds(bool deleteBuffers) {
    for (AudioAsset* a : g.bufferSounds)
        if (a) {
            if (IBuffer* b = Buffer_Get(a->bufferIndex))
                if (b->useCount > 0) --b->useCount;
            FreeRecord(a, deleteBuffers);
        }
    for (AudioAsset* a : g.playQueues)
        if (a) FreeRecord(a, false);
    for (AudioAsset* a : g.streams)
        if (a) FreeRecord(a, false);
    g = MadeState();
}
