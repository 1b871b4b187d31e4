// Until the Ogg stream threads are built: streamed and compressed sounds do not play.
#include "Files/Sound/Audio_Stream.h"

bool AudioStream_Available() {
    return false;
}
void AudioStream_Init(int32_t, int32_t) {}
void AudioStream_Shutdown() {}
int32_t AudioStream_Play(int32_t, AudioAsset*, bool, float, int32_t, int32_t) {
    return -1;
}
void AudioStream_Stop(int32_t) {}
void AudioStream_Pause(int32_t) {}
void AudioStream_Resume(int32_t) {}
void AudioStream_SetPosition(int32_t, float) {}
float AudioStream_TrackPosition(const AudioVoice*, const AudioAsset*) {
    return 0.0f;
}
void AudioStream_Update(const std::vector<AudioVoice*>&) {}
