// The audio engine's two debug views, drawn by the overlay's frame end: every playing source with
// its buffers, gain and play offset (bit 0x10), and one sync group's queue and members (bit 0x20).
#include <AL/al.h>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Option/Option_Run.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Stream.h"

namespace {

constexpr int32_t kNoLimit = 2147483647;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF0000FFu;

}  // namespace

void Audio_SetSyncDebug(int32_t group) {
    RunConfig.debugFlags = group == -1 ? 0 : DEBUG_OVERLAY_AUDIO_SYNC;
    AudioSync_SetDebugGroup(group);
}

void Audio_DrawVoiceOverlay() {
    const float w3 = DebugOverlay_TextWidth("MMM", kNoLimit);
    const float w5 = DebugOverlay_TextWidth("MMMMM", kNoLimit);
    const float w8 = DebugOverlay_TextWidth("MMMMMMMM", kNoLimit);
    const float line = static_cast<float>(DebugOverlay_LineHeight());
    const uint32_t outline = 0x0FF00000u;
    float y = 100.0f;
    for (int32_t i = 0; i < Audio_SourceCount(); ++i) {
        const ALuint source = Audio_SourceAt(i);
        if (!source) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) continue;
        ALint buffer = 0, processed = 0, queued = 0, offset = 0;
        ALfloat gain = 0.0f;
        alGetSourcei(source, AL_BUFFER, &buffer);
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcef(source, AL_GAIN, &gain);
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        const float x1 = 10.0f + w8 + 10.0f, x2 = x1 + w8 + w3, x3 = x2 + w3, x4 = x3 + w5;
        DebugOverlay_DrawTextOutlined(10.0f, y, outline, kWhite, "%d", static_cast<int32_t>(source));
        DebugOverlay_DrawTextOutlined(x1, y, outline, kWhite, "%d", buffer);
        DebugOverlay_DrawTextOutlined(x1 + w8, y, outline, kWhite, "%d", processed);
        DebugOverlay_DrawTextOutlined(x2, y, outline, kWhite, "%d", queued);
        DebugOverlay_DrawTextOutlined(x3, y, outline, kWhite, "%d", static_cast<int32_t>(gain * 65536.0f));
        DebugOverlay_DrawTextOutlined(x4, y, outline, kWhite, "%08x", static_cast<uint32_t>(offset));
        float x = x4 + w8;
        for (ALint j = 0; j < queued; ++j, x += 105.0f) {
            DebugOverlay_DrawRect(x, y, 100.0f, line, kWhite);
            DebugOverlay_DrawTextOutlined(x + 40.0f, y, outline, kRed, "%d", j);
            if (j == 0 && buffer != 0) {
                ALint bits = 16, channels = 1, size = 0;
                alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &bits);
                alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
                alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
                if (size > 0)
                    DebugOverlay_DrawRect(x + static_cast<float>(offset) * 100.0f *
                                                  static_cast<float>(bits / 8) *
                                                  static_cast<float>(channels) / static_cast<float>(size),
                                          y, 1.0f, line, kRed);
            }
        }
        y += line;
    }
}

void AudioSync_DrawDebug() {
    const int32_t group = AudioSync_DebugGroup();
    if (group == -1) return;
    const uint32_t outline = 0xFF000000u;
    const float line = static_cast<float>(DebugOverlay_LineHeight());
    AudioSyncDebugInfo info;
    if (!AudioSync_DebugInfo(group, &info)) {
        DebugOverlay_DrawTextOutlined(10.0f, 100.0f, outline, kWhite, "Audio Sync Count %d", info.syncCount);
        return;
    }
    DebugOverlay_DrawTextOutlined(10.0f, 100.0f, outline, kWhite,
                                  "Audio Sync Count %d Debug %d, %d channels, %d fails", info.syncCount,
                                  group, info.memberCount, info.fails);
    const float y2 = 100.0f + 2.0f * line;
    ALint queued = 0, offset = 0;
    if (info.source) {
        alGetSourcei(info.source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(info.source, AL_SAMPLE_OFFSET, &offset);
    }
    const AudioAsset* first = info.members.empty() ? nullptr : info.members[0].sound;
    const int32_t firstChannels = first ? first->channels : 1;
    for (ALint i = 0; i < queued; ++i) {
        const float x = 10.0f + 105.0f * static_cast<float>(i);
        DebugOverlay_DrawRect(x, y2, 100.0f, line, kWhite);
        if (i == 0)
            DebugOverlay_DrawRect(10.0f + static_cast<float>(offset) * 100.0f * 2.0f *
                                              static_cast<float>(firstChannels) / 16384.0f,
                                  y2, 1.0f, line, kRed);
    }
    DebugOverlay_DrawTextOutlined(10.0f, y2, outline, kWhite, "%d buffers queued", queued);

    float y3 = y2 + 2.0f * line;
    ALint state = AL_STOPPED;
    if (info.source) alGetSourcei(info.source, AL_SOURCE_STATE, &state);
    for (int32_t m = 0; m < static_cast<int32_t>(info.members.size()); ++m, y3 += line) {
        const AudioSyncDebugInfo::Member& member = info.members[static_cast<size_t>(m)];
        AudioAsset* sound = member.sound;
        int32_t channels = 1, rate = 44100;
        const char* name = "NULL";
        if (sound) {
            channels = sound->channels;
            if (sound->sampleRate <= 0) Audio_ReadOggInfo(sound);
            rate = sound->sampleRate;
            if (!sound->fileName.empty()) name = sound->fileName.c_str();
        }
        uint32_t colour = member.gain > 0.01f ? 0xFF00FF00u : kRed;
        long long size = 0;
        switch (state) {
            case AL_INITIAL:
                colour = 0xFF00FFFFu;
                break;
            case AL_PLAYING:
                size = member.pcmTotal;
                break;
            case AL_PAUSED:
                colour = 0xFFFF0000u;
                size = member.pcmTotal;
                break;
            case AL_STOPPED:
                colour = 0xFFFF00FFu;
                size = member.pcmTotal;
                break;
            default:
                break;
        }
        const long long total = member.pcmTotal;
        DebugOverlay_DrawTextOutlined(10.0f, y3, outline, colour,
                                      "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", m,
                                      name, size, channels, rate, total,
                                      total > 0 ? static_cast<long long>(info.queuedFrames % total) : 0LL);
    }
}
