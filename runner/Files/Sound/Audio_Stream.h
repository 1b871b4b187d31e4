// The Ogg stream threads as the audio engine calls them: streamed sounds (their own file) and
// compressed ones (Ogg kept in memory) are decoded while they play. Four threads each serve every
// fourth source of the pool (source s: thread s mod 4, channel s / 4); the main thread only posts
// a command byte to the channel, the thread takes it within about 16 ms, decodes into 16 KB
// blocks and keeps two OpenAL buffers queued on the source.
#pragma once

#include <cstdint>
#include <vector>

struct AudioAsset;
struct AudioVoice;

// The threads and their channel tables for `sources` sources (threads start on first use).
void AudioStream_Init(int32_t threads, int32_t sources);
// Joins every thread and frees the channels.
void AudioStream_Shutdown();
// Starts the asset on the source; -1 when it cannot, else the channel number.
int32_t AudioStream_Play(int32_t sourceIndex, AudioAsset* asset, bool loop, float start, int32_t listenerMask,
                         int32_t syncGroup);
void AudioStream_Stop(int32_t sourceIndex);
void AudioStream_Pause(int32_t sourceIndex);
void AudioStream_Resume(int32_t sourceIndex);
void AudioStream_SetPosition(int32_t sourceIndex, float seconds);
// The seconds a streaming voice has played; 0 without a channel.
float AudioStream_TrackPosition(const AudioVoice* voice, AudioAsset* asset);
// Once per frame: writes the threads' log lines, releases the voices whose streams ended.
void AudioStream_Update(const std::vector<AudioVoice*>& voices);

// The thread and channel that serve a source; false before AudioStream_Init.
bool AudioStream_Route(int32_t sourceIndex, int32_t* thread, int32_t* channel);
// True while the source's channel holds a play command it has not finished.
bool AudioStream_ChannelBusy(int32_t sourceIndex);
// Waits (at most two seconds) until the thread of the source has run `rounds` more rounds; false
// when the thread is not running or the time ran out.
bool AudioStream_WaitRounds(int32_t sourceIndex, int32_t rounds);

// The seek of the memory callbacks over an Ogg image of `size` bytes: whence 0 sets, 1 adds, 2
// counts from the end; a position past the end becomes the end and gives -1, as does another
// whence (position unchanged); 0 otherwise. Only the low 32 bits of the offset count.
int32_t AudioStream_MemorySeek(int32_t size, int32_t* position, int64_t offset, int32_t whence);

// ---- Sync groups: several streamed or compressed sounds decoded and mixed in lock-step on a
// thread of their own, into one 16-bit block after another on the group's own source ----
// A new group (its thread started) in the first free slot; the slot.
int32_t AudioSync_Create(bool loop);
void AudioSync_Destroy(int32_t group);
// Adds the sound as the next member; its member number or -1.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void AudioSync_Start(int32_t group);
void AudioSync_Stop(int32_t group);
void AudioSync_Pause(int32_t group);
void AudioSync_Resume(int32_t group);
bool AudioSync_IsPlaying(int32_t group);
// Seconds from the frames queued so far and the source's offset; -1 without such a group.
float AudioSync_TrackPos(int32_t group);
// The group the sync overlay shows.
void AudioSync_SetDebugGroup(int32_t group);
int32_t AudioSync_DebugGroup();
// What the sync group overlay shows of a group, read on the main thread.
struct AudioSyncDebugInfo {
    int32_t syncCount = 0;  // group slots
    int32_t memberCount = 0;
    int32_t fails = 0;
    uint32_t source = 0;
    int64_t queuedFrames = 0;
    struct Member {
        AudioAsset* sound = nullptr;
        float gain = 1.0f;
        int64_t pcmTotal = 0;  // samples; 0 while unknown
    };
    std::vector<Member> members;
};
// False (with syncCount set) when no group has that index.
bool AudioSync_DebugInfo(int32_t group, AudioSyncDebugInfo* out);
// Waits (at most two seconds) until the group's thread has run `rounds` more rounds.
bool AudioSync_WaitRounds(int32_t group, int32_t rounds);
// The group's OpenAL source; 0 without such a group.
uint32_t AudioSync_Source(int32_t group);
// Adds `bytes` of 16-bit samples to the mix with a gain ramped linearly from g0 to g1 across the
// samples, truncated toward zero and clamped to -32767 .. 32767.
void AudioSync_Mix(int16_t* mix, const int16_t* source, int32_t bytes, float g0, float g1);
