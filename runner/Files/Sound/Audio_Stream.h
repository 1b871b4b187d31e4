// The Ogg stream threads as the audio engine calls them: streamed sounds (their own file) and
// compressed ones (Ogg kept in memory) are decoded while they play, each voice on the channel of
// its source. Until the threads are built (Audio_Stream_Absent.cpp) such sounds do not start.
#pragma once

#include <cstdint>
#include <vector>

struct AudioAsset;
struct AudioVoice;

// False while there are no stream threads: a play of a streamed or compressed sound logs one line
// and answers -1.
bool AudioStream_Available();
// The threads and their channel tables for `sources` sources.
void AudioStream_Init(int32_t threads, int32_t sources);
void AudioStream_Shutdown();
// Starts the asset on the source; -1 when it cannot.
int32_t AudioStream_Play(int32_t sourceIndex, AudioAsset* asset, bool loop, float start, int32_t listenerMask,
                         int32_t syncGroup);
void AudioStream_Stop(int32_t sourceIndex);
void AudioStream_Pause(int32_t sourceIndex);
void AudioStream_Resume(int32_t sourceIndex);
void AudioStream_SetPosition(int32_t sourceIndex, float seconds);
// The seconds a streaming voice has played; 0 without a channel.
float AudioStream_TrackPosition(const AudioVoice* voice, const AudioAsset* asset);
// Once per frame: releases the voices whose streams ended.
void AudioStream_Update(const std::vector<AudioVoice*>& voices);
