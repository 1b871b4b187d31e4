// The Ogg stream threads and their channels. Each thread owns one mutex that guards the channels'
// commands, pending assets, `busy` flags and the thread's deferred log; decoding and the OpenAL
// buffer work run on the thread without it. Log text from a thread is written by the main thread
// in the next update, prefixed with the thread's index.
#include "Files/Sound/Audio_Stream.h"

#include <AL/al.h>
#include <tremor/ivorbisfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"

namespace {

constexpr int32_t kBlockBytes = 16384;
constexpr uint8_t kPlay = 0x01, kLoop = 0x02, kPaused = 0x04, kStop = 0x08, kPosition = 0x10;
constexpr int32_t kLogCapacity = 2047;

struct Channel {
    OggVorbis_File vf{};
    vorbis_info* info = nullptr;
    std::vector<char> pcm = std::vector<char>(2 * kBlockBytes);
    int32_t nextPcm = 0;
    ALuint alBuffers[2] = {0, 0};
    bool buffersMade = false;
    ALuint source = 0;
    int32_t sourceIndex = -1;
    AudioAsset* asset = nullptr;  // the thread's; written under the mutex
    int32_t readOffset = 0;
    int32_t state = 0;  // 0 idle, 1 playing, 2 looping, 3 ended (draining); the thread's
    // Under the thread's mutex:
    bool busy = false;
    uint8_t command = 0;
    AudioAsset* pendingAsset = nullptr;
    int32_t listenerMask = 1;
    int32_t startMs = 0;
    // Sync group members: the gain of the last block mixed, the sound's gain as the main thread
    // last saw it, and the length in samples.
    float mixGain = 1.0f;
    std::atomic<float> soundGain{1.0f};
    std::atomic<int64_t> pcmTotal{INT64_MAX};  // read by the sync overlay
    // Read by the track position without the mutex.
    std::atomic<int32_t> buffersPlayed{0};
    std::atomic<float> startSeconds{0.0f};

    char* Half(int32_t i) { return pcm.data() + i * kBlockBytes; }
};

// A thread's mutex and its deferred log, written by the main thread.
struct DeferredLog {
    std::mutex mutex;
    std::string logText;  // under the mutex
    bool logPending = false;
    std::atomic<uint64_t> rounds{0};  // rounds of the thread so far

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the pending text after the prefix (none when null) and clears it.
    void Flush(const char* prefix) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!logPending) return;
        if (prefix) TraceConsole->Output("%s", prefix);
        TraceConsole->Output("%s", logText.c_str());
        logText.clear();
        logPending = false;
    }
    void ClearBusy(Channel* c) {
        std::lock_guard<std::mutex> lock(mutex);
        c->busy = false;
    }
};

// Decodes up to one block into the channel's half `nextPcm`; at the end of the data a looping
// decode starts again from the beginning inside the same block. The bytes decoded; 0 after a
// decode error. `nextPcm` is left as it was.
int32_t DecodeBlock(DeferredLog* log, Channel* c, bool loop);

struct OggThread : DeferredLog {
    bool quit = false;
    bool running = false;  // main thread only
    int32_t index = -1;
    std::vector<std::unique_ptr<Channel>> channels;
    std::thread thread;

    void Run();
    bool Start(int32_t t, int32_t stride, int32_t count);
    void Stop();
    // Channel operations (stream thread).
    void ChannelStart(Channel* c, bool loop, int32_t startMs, bool paused);
    int32_t Fill(Channel* c, ALuint buffer, bool loop);
    void Refill(Channel* c, bool loop);
    void Seek(Channel* c, int32_t ms);
    void ChannelStop(Channel* c);
};

struct SyncGroup;

struct StreamState {
    std::vector<std::unique_ptr<OggThread>> threads;
    int32_t threadCount = 0;
    int32_t channelCount = 0;
    std::vector<std::unique_ptr<SyncGroup>> syncGroups;  // slots; empty ones are reused
    int32_t debugSyncGroup = 0;
};
StreamState g;

// ---- Memory callbacks: the data source is the channel ----

size_t MemRead(void* out, size_t size, size_t count, void* source) {
    auto* c = static_cast<Channel*>(source);
    const AudioAsset* a = c->asset;
    int64_t n = static_cast<int64_t>(size) * static_cast<int64_t>(count);
    const int64_t left = static_cast<int64_t>(a->oggSize) - c->readOffset;
    if (n > left) n = left > 0 ? left : 0;
    if (n > 0) memcpy(out, a->oggData + c->readOffset, static_cast<size_t>(n));
    c->readOffset += static_cast<int32_t>(n);
    return static_cast<size_t>(n);
}
int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* c = static_cast<Channel*>(source);
    return AudioStream_MemorySeek(c->asset->oggSize, &c->readOffset, offset, whence);
}
int MemClose(void*) {
    return 0;
}
long MemTell(void* source) {
    return static_cast<Channel*>(source)->readOffset;
}
const ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, MemClose, MemTell};

void AlLog(OggThread* t, const char* format) {
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) t->Log(format, e);
}

void UnqueueAll(ALuint source) {
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
    }
}

// ---- The thread ----

void DeferredLog::Log(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(mutex);
    const size_t room = kLogCapacity - std::min<size_t>(logText.size(), kLogCapacity);
    logText.append(line, std::min(room, strlen(line)));
    logPending = true;
}

bool OggThread::Start(int32_t t, int32_t stride, int32_t count) {
    if (count <= 0 || t + stride * (count - 1) >= Audio_SourceCount()) return false;
    channels.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto c = std::make_unique<Channel>();
        c->sourceIndex = t + i * stride;
        c->source = Audio_SourceAt(c->sourceIndex);
        Audio_CheckError("SOggChannel before alGenBuffers");
        alGenBuffers(2, c->alBuffers);
        Audio_CheckError("SOggChannel alGenBuffers");
        c->buffersMade = true;
        channels.push_back(std::move(c));
    }
    logPending = false;
    logText.clear();
    quit = false;
    index = t;
    try {
        thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        TraceConsole->Output("Error %d creating ogg thread\n", e.code().value());
        for (auto& c : channels)
            alDeleteBuffers(2, c->alBuffers);
        channels.clear();
        return false;
    }
    running = true;
    return true;
}

void OggThread::Stop() {
    if (!running) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    thread.join();
    for (auto& c : channels)
        if (c->buffersMade) alDeleteBuffers(2, c->alBuffers);
    channels.clear();
    running = false;
}

void OggThread::Run() {
    std::vector<uint8_t> snapshot(channels.size());
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        bool stop;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = quit;
            for (size_t i = 0; i < channels.size(); ++i) {
                Channel* c = channels[i].get();
                snapshot[i] = c->command;
                if (c->command != 0) {
                    c->asset = c->pendingAsset;
                    c->startMs = static_cast<int32_t>(c->startSeconds.load() * 1000.0f);
                }
                c->command = 0;
            }
        }
        if (stop) {
            for (auto& c : channels)
                if (c->state != 0) {
                    ChannelStop(c.get());
                    ClearBusy(c.get());
                }
            return;
        }
        for (size_t i = 0; i < channels.size(); ++i) {
            Channel* c = channels[i].get();
            const uint8_t b = snapshot[i];
            if (b == 0 && c->state == 0) continue;
            if ((b & kPlay) || b == kStop) {
                if (c->state != 0) ChannelStop(c);
                // A stop that finds the channel idle also frees it, so its voice is released.
                if (b == kStop) ClearBusy(c);
            }
            if (b & kPlay) {
                ChannelStart(c, (b & kLoop) != 0, (b & kPosition) ? c->startMs : 0, (b & kPaused) != 0);
            } else if (b & kPosition) {
                Seek(c, c->startMs);
            }
            if (c->state != 0) Refill(c, c->state == 2);
        }
        rounds.fetch_add(1);
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        if (16 - spent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(16 - spent));
    }
}

void OggThread::ChannelStart(Channel* c, bool loop, int32_t startMs, bool paused) {
    AudioAsset* a = c->asset;
    bool opened = false;
    if (a && a->streamed) {
        FILE* f = fopen(a->filePath.c_str(), "rb");
        if (!f) {
            Log("Could not open Ogg file %s\n", a->filePath.c_str());
        } else {
            const int e = ov_open(f, &c->vf, nullptr, 0);
            if (e != 0) {
                fclose(f);
                Log("ov_open error %d\n", e);
            } else {
                opened = true;
            }
        }
    } else if (a) {
        c->readOffset = 0;
        const int e = ov_open_callbacks(c, &c->vf, nullptr, 0, kMemoryCallbacks);
        if (e != 0)
            Log("ov_open_callbacks error %d\n", e);
        else
            opened = true;
    }
    if (!opened) {
        ClearBusy(c);  // nothing will play: the voice goes next frame
        return;
    }
    c->state = loop ? 2 : 1;
    c->info = ov_info(&c->vf, -1);
    c->buffersPlayed = 0;
    alSourcei(c->source, AL_BUFFER, 0);
    AlLog(this, "AL Error %x detaching buffer");
    alSourcei(c->source, AL_LOOPING, AL_FALSE);
    AlLog(this, "AL Error %x set looping to false");
    if (startMs > 0) ov_time_seek(&c->vf, startMs);
    c->nextPcm = 0;
    if (Fill(c, c->alBuffers[0], loop) <= 0) {
        ChannelStop(c);
        ClearBusy(c);
        return;
    }
    const int32_t second = Fill(c, c->alBuffers[1], loop);
    alSourceQueueBuffers(c->source, second > 0 ? 2 : 1, c->alBuffers);
    alSourcePlay(c->source);
    if (paused) alSourcePause(c->source);
}

int32_t DecodeBlock(DeferredLog* log, Channel* c, bool loop) {
    char* target = c->Half(c->nextPcm);
    int32_t total = 0;
    int bitstream = 0;
    while (total <= kBlockBytes - 1) {
        const long n = ov_read(&c->vf, target + total, kBlockBytes - total, &bitstream);
        if (n > 0) {
            total += static_cast<int32_t>(n);
        } else if (n < 0) {
            log->Log("ov_read error: %d\n", static_cast<int>(n));
            return 0;
        } else if (!loop) {
            break;
        } else {
            const int e = ov_raw_seek(&c->vf, 0);
            if (e != 0) {
                log->Log("ov_raw_seek error %d\n", e);
                break;
            }
        }
    }
    return total;
}

int32_t OggThread::Fill(Channel* c, ALuint buffer, bool loop) {
    char* target = c->Half(c->nextPcm);
    const int32_t total = DecodeBlock(this, c, loop);
    if (total > 0) {
        const int32_t channels = c->info ? c->info->channels : 1;
        const int32_t rate = c->info ? static_cast<int32_t>(c->info->rate) : 44100;
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, target, total, rate);
    }
    c->nextPcm ^= 1;
    return total;
}

void OggThread::Refill(Channel* c, bool loop) {
    ALint processed = 0;
    alGetSourcei(c->source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(c->source, 1, &b);
        c->buffersPlayed.fetch_add(1);
        if (c->state == 3 || Fill(c, b, loop) <= 0)
            c->state = 3;
        else
            alSourceQueueBuffers(c->source, 1, &b);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        if (c->state == 3) {
            ChannelStop(c);
            ClearBusy(c);
        } else {
            alSourcePlay(c->source);  // ran dry: start again
        }
    }
}

void OggThread::Seek(Channel* c, int32_t ms) {
    if (c->state == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    const bool paused = state == AL_PAUSED;
    alSourceStop(c->source);
    UnqueueAll(c->source);
    c->buffersPlayed = 0;
    ov_time_seek(&c->vf, ms);
    c->nextPcm = 0;
    const bool loop = c->state == 2;
    if (Fill(c, c->alBuffers[0], loop) <= 0) {
        ChannelStop(c);
        ClearBusy(c);
        return;
    }
    const int32_t second = Fill(c, c->alBuffers[1], loop);
    alSourceQueueBuffers(c->source, second > 0 ? 2 : 1, c->alBuffers);
    alSourcePlay(c->source);
    alSourcei(c->source, AL_SAMPLE_OFFSET, 0);
    if (paused) alSourcePause(c->source);
}

void OggThread::ChannelStop(Channel* c) {
    if (c->state == 0) return;
    alSourceStop(c->source);
    UnqueueAll(c->source);
    ov_clear(&c->vf);
    c->state = 0;
    c->buffersPlayed = 0;
}

// ---- Sync groups ----

struct SyncGroup : DeferredLog {
    std::atomic<bool> gaveUp{false};
    bool stopThread = false;  // under the mutex
    bool started = false;
    std::vector<std::unique_ptr<Channel>> members;
    int32_t capacity = 0;
    int32_t memberCount = 0;  // main thread
    int32_t index = -1;
    std::atomic<int64_t> position{0};
    int64_t queuedFrames = 0;
    int32_t fails = 0;
    std::thread thread;
    bool loop = false;
    bool playing = false;  // main thread
    // Requests, under the mutex.
    bool stopRequest = false, startRequest = false, pauseRequest = false, resumeRequest = false;
    std::vector<int16_t> mixBlocks = std::vector<int16_t>(kBlockBytes);  // two blocks of 16384 bytes
    ALuint alBuffers[2] = {0, 0};
    ALuint source = 0;
    int32_t nextMix = 0;
    ALenum format = AL_FORMAT_MONO16;
    int32_t rate = 44100;
    int32_t frameBytes = 2;

    int16_t* MixAt(int32_t i) { return mixBlocks.data() + i * (kBlockBytes / 2); }
    int32_t BlockFrames() const { return kBlockBytes / frameBytes; }
    bool Start(int32_t slot, int32_t count);
    void Stop();
    void Run();
    bool OpenMembers(int32_t n, bool memberLoop, int32_t startMs);
    void MixMembers(int32_t n, int32_t blocks);
    int32_t MixBlock(Channel* m);
    void CloseMember(Channel* m) {
        if (m->state != 0) ov_clear(&m->vf);
        m->state = 0;
        m->buffersPlayed = 0;
        ClearBusy(m);
    }
};

bool SyncGroup::Start(int32_t slot, int32_t count) {
    capacity = count;
    for (int32_t i = 0; i < count; ++i)
        members.push_back(std::make_unique<Channel>());
    index = slot;
    alGenSources(1, &source);
    alSourcef(source, AL_GAIN, 0.0f);
    alGenBuffers(2, alBuffers);
    nextMix = 0;
    try {
        thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        TraceConsole->Output("Error %d creating ogg thread\n", e.code().value());
        alDeleteSources(1, &source);
        alDeleteBuffers(2, alBuffers);
        source = 0;
        members.clear();
        return false;
    }
    started = true;
    return true;
}

void SyncGroup::Stop() {
    if (!started) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopThread = true;
    }
    thread.join();
    Flush(nullptr);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(2, alBuffers);
    members.clear();
    started = false;
}

int32_t SyncGroup::MixBlock(Channel* m) {
    const int32_t total = DecodeBlock(this, m, loop);
    if (total <= 0) {
        m->nextPcm ^= 1;
        return 0;
    }
    const float target = m->soundGain.load();
    AudioSync_Mix(MixAt(nextMix), reinterpret_cast<const int16_t*>(m->Half(m->nextPcm)), total, m->mixGain, target);
    m->mixGain = target;
    m->nextPcm ^= 1;
    return total;
}

bool SyncGroup::OpenMembers(int32_t n, bool memberLoop, int32_t startMs) {
    for (int32_t i = 0; i < n; ++i) {
        Channel* m = members[static_cast<size_t>(i)].get();
        AudioAsset* a = m->asset;
        if (!a) continue;
        if (m->state != 0) ov_clear(&m->vf);  // started again: from the beginning
        m->state = 0;
        m->mixGain = m->soundGain.load();
        bool opened = false;
        if (!a->streamed) {
            m->readOffset = 0;
            opened = ov_open_callbacks(m, &m->vf, nullptr, 0, kMemoryCallbacks) == 0;
        } else if (FILE* f = fopen(a->filePath.c_str(), "rb")) {
            opened = ov_open(f, &m->vf, nullptr, 0) == 0;
            if (!opened) fclose(f);
        }
        if (!opened) {
            Log("failed to open stream file!");
            return false;
        }
        m->state = memberLoop ? 2 : 1;
        m->info = ov_info(&m->vf, -1);
        m->buffersPlayed = 0;
        const int64_t total = ov_pcm_total(&m->vf, -1);
        m->pcmTotal = total > 0 ? total : INT64_MAX;
        {
            std::lock_guard<std::mutex> lock(mutex);
            m->busy = true;  // a member that ended before plays again with the next start
        }
        if (m->soundGain.load() >= 0.01f) {
            if (startMs > 0) ov_time_seek(&m->vf, startMs);
            m->nextPcm = 0;
            if (MixBlock(m) <= 0) CloseMember(m);
        } else {
            m->nextPcm = 0;
        }
    }
    return true;
}

void SyncGroup::MixMembers(int32_t n, int32_t blocks) {
    for (int32_t i = 0; i < n; ++i) {
        Channel* m = members[static_cast<size_t>(i)].get();
        if (m->state == 0) continue;
        const int64_t p = queuedFrames % m->pcmTotal;
        bool busy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            busy = m->busy;
        }
        if ((m->mixGain >= 0.01f || m->soundGain.load() >= 0.01f) && busy) {
            for (int32_t b = 0; b < blocks; ++b) {
                m->buffersPlayed.fetch_add(1);
                if (ov_pcm_tell(&m->vf) != p) ov_pcm_seek(&m->vf, p);
                if (MixBlock(m) < 1) m->state = 3;
            }
        }
        if (m->state == 3) CloseMember(m);
    }
}

void SyncGroup::Run() {
    std::vector<uint8_t> snapshot(members.size());
    int32_t n = 0;
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        bool start, stop, pause, resume, quit;
        int32_t highest = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            start = startRequest, stop = stopRequest, pause = pauseRequest, resume = resumeRequest;
            startRequest = stopRequest = pauseRequest = resumeRequest = false;
            quit = stopThread;
            for (size_t i = 0; i < members.size(); ++i) {
                Channel* m = members[i].get();
                snapshot[i] = m->command;
                if (m->command != 0) {
                    m->asset = m->pendingAsset;
                    m->startMs = static_cast<int32_t>(m->startSeconds.load() * 1000.0f);
                }
                m->command = 0;
                if (m->pendingAsset) highest = static_cast<int32_t>(i) + 1;
            }
        }
        if (quit || gaveUp) {
            alSourceStop(source);
            UnqueueAll(source);
            for (auto& m : members)
                if (m->state != 0) CloseMember(m.get());
            return;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        bool again = false;
        if (start) {
            if (state == AL_PLAYING) {
                Log("OggSyncThread already playing, ignoring new play request\n");
                again = true;
            } else {
                std::fill(mixBlocks.begin(), mixBlocks.end(), 0);
                queuedFrames = 0;
                n = highest;
                nextMix = 0;
                alSourceStop(source);
                UnqueueAll(source);
                const Channel* first = members.empty() ? nullptr : members[0].get();
                // The format comes from the first member; the members decode at the group's pace.
                if (first && first->asset) {
                    if (!OpenMembers(n, true, 0)) {
                        gaveUp = true;
                        continue;
                    }
                    const int32_t channels = first->info ? first->info->channels : 1;
                    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
                    frameBytes = channels == 1 ? 2 : 4;
                    rate = first->info ? static_cast<int32_t>(first->info->rate) : 44100;
                    alBufferData(alBuffers[0], format, MixAt(0), kBlockBytes, rate);
                    nextMix = 1;
                    queuedFrames += BlockFrames();
                    position = queuedFrames;
                    MixMembers(n, 1);
                    alBufferData(alBuffers[1], format, MixAt(1), kBlockBytes, rate);
                    queuedFrames += BlockFrames();
                    alSourceQueueBuffers(source, 2, alBuffers);
                    position = queuedFrames;
                    alSourcePlay(source);
                    alSourcef(source, AL_GAIN, 1.0f);
                    nextMix = 0;
                    state = AL_PLAYING;
                }
            }
        }
        if (!again) {
            if (stop) {
                alSourceStop(source);
                UnqueueAll(source);
                n = 0;
                state = AL_STOPPED;
            }
            if (state == AL_PLAYING || (state == AL_STOPPED && n >= 1)) {
                ALint processed = 0;
                alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
                for (ALint i = 0; i < processed; ++i) {
                    ALuint b = 0;
                    alSourceUnqueueBuffers(source, 1, &b);
                    const int64_t next = queuedFrames + BlockFrames();
                    std::fill(MixAt(nextMix), MixAt(nextMix) + kBlockBytes / 2, 0);
                    MixMembers(n, 1);
                    alBufferData(b, format, MixAt(nextMix), kBlockBytes, rate);
                    nextMix ^= 1;
                    queuedFrames = next;
                    position = next;
                    alSourceQueueBuffers(source, 1, &b);
                }
                if (state == AL_STOPPED && processed > 0) {
                    alSourcePlay(source);  // ran dry
                    ++fails;
                }
            }
            if (pause && state == AL_PLAYING) alSourcePause(source);
            if (resume && state == AL_PAUSED) alSourcePlay(source);
        }
        rounds.fetch_add(1);
        if (again) continue;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        if (16 - spent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(16 - spent));
    }
}

// ---- Routing (main thread) ----

// The channel of the source on its running thread (started on first use); null when none.
Channel* Routed(int32_t s, OggThread** out) {
    if (g.threadCount <= 0 || s < 0) return nullptr;
    const int32_t t = s % g.threadCount, ch = s / g.threadCount;
    if (t >= static_cast<int32_t>(g.threads.size())) return nullptr;
    OggThread* th = g.threads[static_cast<size_t>(t)].get();
    if (!th->running && !th->Start(t, g.threadCount, g.channelCount / g.threadCount)) return nullptr;
    if (ch >= static_cast<int32_t>(th->channels.size())) return nullptr;
    *out = th;
    return th->channels[static_cast<size_t>(ch)].get();
}

SyncGroup* Group(int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(g.syncGroups.size()) ? g.syncGroups[static_cast<size_t>(i)].get()
                                                                   : nullptr;
}

ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

int32_t AudioStream_MemorySeek(int32_t size, int32_t* position, int64_t offset, int32_t whence) {
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(offset & 0xFFFFFFFF));
    int64_t at;
    switch (whence) {
        case 0: at = low; break;
        case 1: at = int64_t{*position} + low; break;
        case 2: at = int64_t{size} + low; break;
        default: return -1;
    }
    if (static_cast<uint64_t>(at) > static_cast<uint64_t>(size)) {
        *position = size;
        return -1;
    }
    *position = static_cast<int32_t>(at);
    return 0;
}

void AudioStream_Init(int32_t threads, int32_t sources) {
    AudioStream_Shutdown();
    g.threadCount = threads;
    g.channelCount = threads > 0 ? threads * (sources / threads) : 0;
    for (int32_t i = 0; i < threads; ++i)
        g.threads.push_back(std::make_unique<OggThread>());
}

void AudioStream_Shutdown() {
    for (auto& t : g.threads)
        t->Stop();
    g.threads.clear();
    g.threadCount = 0;
    g.channelCount = 0;
    for (auto& group : g.syncGroups)
        if (group) group->Stop();
    g.syncGroups.clear();
    g.debugSyncGroup = 0;
}

int32_t AudioStream_Play(int32_t s, AudioAsset* asset, bool loop, float start, int32_t listenerMask,
                         int32_t syncGroup) {
    if (asset->streamed && asset->filePath.empty()) {
        char path[2048];
        if (LoadSave_BundleFileExists(asset->fileName.c_str()) &&
            LoadSave_GetBundlePath(path, sizeof path, asset->fileName.c_str()))
            asset->filePath = path;
    }
    if (asset->streamed && asset->filePath.empty()) {
        TraceConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                             asset->fileName.c_str());
        return -1;
    }
    if (syncGroup != -1) {
        SyncGroup* group = Group(syncGroup);
        if (!group) return 0;
        const int32_t member = group->memberCount++;
        if (group->memberCount > group->capacity) {
            TraceConsole->Output("Too many sounds added to sync group, not adding this one.\n");
            return member;
        }
        Channel* m = group->members[static_cast<size_t>(member)].get();
        std::lock_guard<std::mutex> lock(group->mutex);
        m->command = loop ? (kPlay | kLoop) : kPlay;
        m->listenerMask = listenerMask;
        m->startSeconds = start > 0 ? start : 0.0f;
        if (start > 0) m->command |= kPosition;
        m->pendingAsset = asset;
        m->soundGain = asset->gain;
        m->busy = true;
        m->buffersPlayed = 0;
        return member;
    }
    if (g.threadCount <= 0) return -1;
    OggThread* th = nullptr;
    if (Channel* c = Routed(s, &th)) {
        std::lock_guard<std::mutex> lock(th->mutex);
        c->command = loop ? (kPlay | kLoop) : kPlay;
        c->listenerMask = listenerMask;
        if (start > 0) {
            c->command |= kPosition;
            c->startSeconds = start;
        } else {
            c->startSeconds = 0.0f;
        }
        c->pendingAsset = asset;
        c->busy = true;
        c->buffersPlayed = 0;
    }
    return s / g.threadCount;
}

void AudioStream_Stop(int32_t s) {
    OggThread* th = nullptr;
    if (Channel* c = Routed(s, &th)) {
        std::lock_guard<std::mutex> lock(th->mutex);
        c->command = kStop;
    }
}

static void PostPause(int32_t s, bool pause) {
    OggThread* th = nullptr;
    Channel* c = Routed(s, &th);
    if (!c) return;
    const ALint state = SourceState(c->source);
    if (pause && state == AL_PLAYING) {
        alSourcePause(c->source);
    } else if (!pause && state == AL_PAUSED) {
        alSourcePlay(c->source);
    } else if (state != AL_PLAYING && state != AL_PAUSED) {
        std::lock_guard<std::mutex> lock(th->mutex);
        if (c->command & kPlay) c->command = pause ? (c->command | kPaused) : (c->command & ~kPaused);
    }
}

void AudioStream_Pause(int32_t s) {
    PostPause(s, true);
}
void AudioStream_Resume(int32_t s) {
    PostPause(s, false);
}

void AudioStream_SetPosition(int32_t s, float seconds) {
    OggThread* th = nullptr;
    if (Channel* c = Routed(s, &th)) {
        std::lock_guard<std::mutex> lock(th->mutex);
        c->command |= kPosition;
        c->startSeconds = seconds;
    }
}

float AudioStream_TrackPosition(const AudioVoice* v, AudioAsset* a) {
    if (a->sampleRate <= 0) Audio_ReadOggInfo(a);
    ALint offset = 0;
    alGetSourcei(Audio_SourceAt(v->sourceIndex), AL_SAMPLE_OFFSET, &offset);
    Audio_CheckError("Audio_GetTrackPos");
    if (g.threadCount <= 0 || v->sourceIndex < 0) return 0.0f;
    const int32_t t = v->sourceIndex % g.threadCount, ch = v->sourceIndex / g.threadCount;
    if (t >= static_cast<int32_t>(g.threads.size())) return 0.0f;
    OggThread* th = g.threads[static_cast<size_t>(t)].get();
    if (!th->running || ch >= static_cast<int32_t>(th->channels.size()) || a->sampleRate <= 0) return 0.0f;
    const Channel* c = th->channels[static_cast<size_t>(ch)].get();
    const int32_t frames = kBlockBytes / (std::max(a->channels, 1) * 2);
    float position = static_cast<float>(c->buffersPlayed.load() * frames + offset) / static_cast<float>(a->sampleRate) +
                     c->startSeconds.load();
    if (a->length > 0 && position > a->length) position = v->loop ? std::fmod(position, a->length) : a->length;
    return position;
}

void AudioStream_Update(const std::vector<AudioVoice*>& voices) {
    for (auto& tp : g.threads) {
        OggThread* th = tp.get();
        if (!th->running) continue;
        char prefix[32];
        snprintf(prefix, sizeof prefix, "(%d): ", th->index);
        th->Flush(prefix);
        for (auto& c : th->channels) {
            if (c->sourceIndex >= static_cast<int32_t>(voices.size())) break;
            AudioVoice* v = voices[static_cast<size_t>(c->sourceIndex)];
            if (!v->inUse || !v->viaStreamer) continue;
            bool busy;
            {
                std::lock_guard<std::mutex> lock(th->mutex);
                busy = c->busy;
            }
            if (!busy) Audio_ReleaseVoice(v);
        }
    }
    Audio_FreeDestroyedStreams([](const AudioAsset* stream) {
        for (auto& tp : g.threads) {
            if (!tp->running) continue;
            std::lock_guard<std::mutex> lock(tp->mutex);
            for (auto& c : tp->channels)
                if (c->busy && (c->asset == stream || c->pendingAsset == stream)) return true;
        }
        for (auto& group : g.syncGroups) {
            if (!group) continue;
            std::lock_guard<std::mutex> lock(group->mutex);
            for (auto& m : group->members)
                if (m->busy && (m->asset == stream || m->pendingAsset == stream)) return true;
        }
        return false;
    });
    for (auto& group : g.syncGroups) {
        if (!group) continue;
        char prefix[32];
        snprintf(prefix, sizeof prefix, "(%d): ", group->index);
        group->Flush(prefix);
        if (group->gaveUp) {
            group->Stop();
            group.reset();
            continue;
        }
        // The members' gains as the thread will mix them next.
        std::lock_guard<std::mutex> lock(group->mutex);
        for (auto& m : group->members)
            if (m->pendingAsset) m->soundGain = m->pendingAsset->gain;
    }
}

// ---- Sync groups (main thread) ----

int32_t AudioSync_Create(bool loop) {
    size_t slot = 0;
    while (slot < g.syncGroups.size() && g.syncGroups[slot]) ++slot;
    if (slot == g.syncGroups.size()) g.syncGroups.emplace_back();
    auto group = std::make_unique<SyncGroup>();
    group->loop = loop;
    const int32_t perThread = g.threadCount > 0 ? g.channelCount / g.threadCount : 32;
    group->Start(static_cast<int32_t>(slot), perThread);
    g.syncGroups[slot] = std::move(group);
    Audio_CheckError("Audio_CreateSyncGroup");
    return static_cast<int32_t>(slot);
}

void AudioSync_Destroy(int32_t i) {
    if (SyncGroup* group = Group(i)) {
        group->Stop();
        g.syncGroups[static_cast<size_t>(i)].reset();
    }
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
    if (Audio_NoAudio || !Option_NewAudio) return -1;
    AudioAsset* a = Audio_GetSound(soundId);
    if (!a) {
        TraceConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!a->ViaStreamer()) {
        TraceConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(a->group)) {
        TraceConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), a->group);
        return -1;
    }
    return AudioStream_Play(-1, a, false, 0.0f, 1, group);
}

static void Request(int32_t i, bool SyncGroup::*flag) {
    SyncGroup* group = Group(i);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->mutex);
    group->*flag = true;
}

void AudioSync_Start(int32_t i) {
    SyncGroup* group = Group(i);
    if (!group || group->memberCount <= 0) return;
    Request(i, &SyncGroup::startRequest);
    group->playing = true;
}
void AudioSync_Stop(int32_t i) {
    Request(i, &SyncGroup::stopRequest);
    if (SyncGroup* group = Group(i)) group->playing = false;
}
void AudioSync_Pause(int32_t i) {
    Request(i, &SyncGroup::pauseRequest);
}
void AudioSync_Resume(int32_t i) {
    Request(i, &SyncGroup::resumeRequest);
}
bool AudioSync_IsPlaying(int32_t i) {
    const SyncGroup* group = Group(i);
    return group && group->playing;
}

float AudioSync_TrackPos(int32_t i) {
    SyncGroup* group = Group(i);
    if (!group) return -1.0f;
    AudioAsset* first = nullptr;
    if (!group->members.empty()) {
        std::lock_guard<std::mutex> lock(group->mutex);
        first = group->members[0]->pendingAsset;
    }
    int32_t rate = 44100;
    if (first) {
        if (first->sampleRate <= 0) Audio_ReadOggInfo(first);
        rate = first->sampleRate > 0 ? first->sampleRate : 44100;
    }
    ALint offset = 0;
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<float>(offset + group->position.load()) / static_cast<float>(rate);
}

void AudioSync_SetDebugGroup(int32_t i) {
    g.debugSyncGroup = i;
}
int32_t AudioSync_DebugGroup() {
    return g.debugSyncGroup;
}
bool AudioSync_DebugInfo(int32_t i, AudioSyncDebugInfo* out) {
    *out = AudioSyncDebugInfo{};
    out->syncCount = static_cast<int32_t>(g.syncGroups.size());
    SyncGroup* group = Group(i);
    if (!group) return false;
    std::lock_guard<std::mutex> lock(group->mutex);
    out->memberCount = group->memberCount;
    out->fails = group->fails;
    out->source = group->source;
    out->queuedFrames = group->position.load();
    for (int32_t m = 0; m < group->memberCount && m < static_cast<int32_t>(group->members.size()); ++m) {
        const Channel* c = group->members[static_cast<size_t>(m)].get();
        out->members.push_back({c->pendingAsset, c->soundGain.load(), c->pcmTotal.load() == INT64_MAX ? 0 : c->pcmTotal.load()});
    }
    return true;
}
static bool WaitRounds(const DeferredLog* log, int32_t n) {
    // The round under way may have begun before the call: count from the next one.
    const uint64_t target = log->rounds.load() + static_cast<uint64_t>(n) + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (log->rounds.load() < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool AudioSync_WaitRounds(int32_t i, int32_t n) {
    const SyncGroup* group = Group(i);
    return group && group->started && WaitRounds(group, n);
}

uint32_t AudioSync_Source(int32_t i) {
    const SyncGroup* group = Group(i);
    return group ? group->source : 0;
}

void AudioSync_Mix(int16_t* mix, const int16_t* source, int32_t bytes, float g0, float g1) {
    const int32_t samples = bytes / 2;
    for (int32_t i = 0; i < samples; ++i) {
        const float gain = (static_cast<float>(i) / static_cast<float>(samples)) * (g1 - g0) + g0;
        float value = static_cast<float>(mix[i]) + gain * static_cast<float>(source[i]);
        value = std::fmin(std::fmax(value, -32767.0f), 32767.0f);
        mix[i] = static_cast<int16_t>(value);  // toward zero
    }
}

bool AudioStream_Route(int32_t s, int32_t* thread, int32_t* channel) {
    if (g.threadCount <= 0 || s < 0) return false;
    *thread = s % g.threadCount;
    *channel = s / g.threadCount;
    return true;
}

bool AudioStream_ChannelBusy(int32_t s) {
    int32_t t, ch;
    if (!AudioStream_Route(s, &t, &ch) || t >= static_cast<int32_t>(g.threads.size())) return false;
    OggThread* th = g.threads[static_cast<size_t>(t)].get();
    if (!th->running || ch >= static_cast<int32_t>(th->channels.size())) return false;
    std::lock_guard<std::mutex> lock(th->mutex);
    return th->channels[static_cast<size_t>(ch)]->busy;
}

bool AudioStream_WaitRounds(int32_t s, int32_t n) {
    int32_t t, ch;
    if (!AudioStream_Route(s, &t, &ch) || t >= static_cast<int32_t>(g.threads.size())) return false;
    OggThread* th = g.threads[static_cast<size_t>(t)].get();
    return th->running && WaitRounds(th, n);
}
