#include "Files/Sound/Sound_Music.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <mpg123.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Sound_Mci.h"

namespace {

enum MediaError : int32_t {
    kDone = 0,
    kUnknownCommand = 1,
    kNotOpen = 2,
    kAliasInUse = 3,
    kCannotOpen = 4,
    kNoDevice = 5,
};

constexpr int32_t kBuffers = 4;
constexpr size_t kBlockBytes = 16384;
constexpr auto kThreadPeriod = std::chrono::milliseconds(10);

enum class Mode { Stopped, Playing, Paused };

// One open alias: the decoder, the source with its buffers, and the thread that keeps the queue
// filled while the piece plays. The main thread and the thread share everything under `mutex`.
struct MediaTrack {
    std::mutex mutex;
    mpg123_handle* decoder = nullptr;
    ALuint source = 0;
    ALuint buffers[kBuffers] = {};
    ALenum format = AL_FORMAT_STEREO16;
    long rate = 44100;
    bool loop = false;
    bool decoded = false;  // the decoder reached the end (not looping)
    Mode mode = Mode::Stopped;
    bool quit = false;
    std::atomic<int64_t> rounds{0};
    std::thread thread;
    std::vector<unsigned char> block = std::vector<unsigned char>(kBlockBytes);

    ~MediaTrack() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        if (thread.joinable()) thread.join();
        if (source) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
            alDeleteBuffers(kBuffers, buffers);
        }
        if (decoder) mpg123_delete(decoder);
    }

    // The next block of samples into `b`; false when nothing is left (and the piece does not
    // loop). Under the mutex.
    bool Fill(ALuint b) {
        if (decoded) return false;
        for (int32_t attempt = 0; attempt < 2; ++attempt) {
            size_t done = 0;
            const int r = mpg123_read(decoder, block.data(), block.size(), &done);
            if (done > 0) {
                alBufferData(b, format, block.data(), static_cast<ALsizei>(done), static_cast<ALsizei>(rate));
                return true;
            }
            if (r == MPG123_NEW_FORMAT) {
                --attempt;
                continue;
            }
            if (r != MPG123_DONE || !loop || mpg123_seek(decoder, 0, SEEK_SET) < 0) break;
        }
        decoded = true;
        return false;
    }
    void UnqueueAll() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    // Queues what the decoder gives into every buffer and starts the source. Under the mutex.
    void Prime() {
        UnqueueAll();
        ALsizei queued = 0;
        for (ALuint b : buffers) {
            if (!Fill(b)) break;
            alSourceQueueBuffers(source, 1, &b);
            ++queued;
        }
        if (queued > 0) alSourcePlay(source);
    }
    // One round of the thread: refill what the source has played; a drained piece stops.
    void Round() {
        std::lock_guard<std::mutex> lock(mutex);
        if (mode != Mode::Playing) return;
        ALint processed = 0, queued = 0, state = AL_STOPPED;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source, 1, &b);
            if (Fill(b)) alSourceQueueBuffers(source, 1, &b);
        }
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            if (queued > 0)
                alSourcePlay(source);  // ran dry before the refill
            else if (decoded)
                mode = Mode::Stopped;  // ended by itself
        }
    }
    void Run() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (quit) return;
            }
            Round();
            rounds.fetch_add(1);
            std::this_thread::sleep_for(kThreadPeriod);
        }
    }
};

struct MusicState {
    int32_t aliasCount = 0;  // MediaAliasCount
    std::map<int32_t, std::unique_ptr<MediaTrack>> open;
};
MusicState g;

std::once_flag g_decoderInit;

// "MediaFile<n>" at `p`: the number, and `p` past it; -1 when the text is not an alias.
int32_t Alias(const char*& p) {
    static const char kPrefix[] = "MediaFile";
    if (strncmp(p, kPrefix, sizeof kPrefix - 1) != 0) return -1;
    p += sizeof kPrefix - 1;
    if (*p < '0' || *p > '9') return -1;
    char* end = nullptr;
    const long n = strtol(p, &end, 10);
    if (n > 1000000) return -1;
    p = end;
    return static_cast<int32_t>(n);
}

MediaTrack* Track(int32_t alias) {
    auto it = g.open.find(alias);
    return it == g.open.end() ? nullptr : it->second.get();
}

int32_t Open(const std::string& path, int32_t alias) {
    if (g.open.count(alias)) return kAliasInUse;
    if (!alcGetCurrentContext()) return kNoDevice;
    std::call_once(g_decoderInit, [] { mpg123_init(); });
    auto t = std::make_unique<MediaTrack>();
    int error = MPG123_OK;
    t->decoder = mpg123_new(nullptr, &error);
    if (!t->decoder) return kCannotOpen;
    mpg123_param(t->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    int channels = 0, encoding = 0;
    if (mpg123_open(t->decoder, path.c_str()) != MPG123_OK ||
        mpg123_getformat(t->decoder, &t->rate, &channels, &encoding) != MPG123_OK || (channels != 1 && channels != 2))
        return kCannotOpen;
    // Always 16-bit samples at the file's own rate and channel count.
    mpg123_format_none(t->decoder);
    if (mpg123_format(t->decoder, t->rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return kCannotOpen;
    t->format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alGetError();
    alGenSources(1, &t->source);
    if (alGetError() != AL_NO_ERROR) {
        t->source = 0;
        return kNoDevice;
    }
    alGenBuffers(kBuffers, t->buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &t->source);
        t->source = 0;
        return kNoDevice;
    }
    alSourcei(t->source, AL_SOURCE_RELATIVE, AL_TRUE);
    g.open[alias] = std::move(t);
    return kDone;
}

int32_t Play(MediaTrack* t, bool repeat) {
    {
        std::lock_guard<std::mutex> lock(t->mutex);
        t->loop = repeat;
        if (t->mode == Mode::Paused) {
            alSourcePlay(t->source);
        } else if (t->mode == Mode::Stopped) {
            if (t->decoded && mpg123_seek(t->decoder, 0, SEEK_SET) >= 0) t->decoded = false;
            t->Prime();
        }
        t->mode = Mode::Playing;
    }
    if (!t->thread.joinable()) t->thread = std::thread([t] { t->Run(); });
    return kDone;
}

void Reply(char* reply, int32_t size, const char* text) {
    if (reply && size > 0) snprintf(reply, static_cast<size_t>(size), "%s", text);
}

// A command on an open alias: `rest` is the text after the alias.
int32_t OnAlias(const std::string& verb, int32_t alias, const char* rest, char* reply, int32_t size) {
    if (verb == "close") {
        if (*rest) return kUnknownCommand;
        return g.open.erase(alias) ? kDone : kNotOpen;
    }
    MediaTrack* t = Track(alias);
    if (!t) return kNotOpen;
    if (verb == "play") {
        if (*rest && strcmp(rest, " repeat") != 0) return kUnknownCommand;
        return Play(t, *rest != 0);
    }
    std::lock_guard<std::mutex> lock(t->mutex);
    if (verb == "stop" && !*rest) {  // the position stays where it was
        t->UnqueueAll();
        t->mode = Mode::Stopped;
        return kDone;
    }
    if (verb == "seek" && strcmp(rest, " to start") == 0) {
        t->UnqueueAll();
        if (mpg123_seek(t->decoder, 0, SEEK_SET) >= 0) t->decoded = false;
        t->mode = Mode::Stopped;
        return kDone;
    }
    if (verb == "set" && (strcmp(rest, " time format milliseconds") == 0 || strcmp(rest, " seek exactly on") == 0))
        return kDone;
    if (verb == "setaudio" && strncmp(rest, " volume to ", 11) == 0) {
        char* end = nullptr;
        const long v = strtol(rest + 11, &end, 10);
        if (end == rest + 11 || *end) return kUnknownCommand;
        alSourcef(t->source, AL_GAIN, static_cast<float>(v < 0 ? 0 : v > 1000 ? 1000 : v) / 1000.0f);
        return kDone;
    }
    if (verb == "status" && strcmp(rest, " mode") == 0) {
        Reply(reply, size, t->mode == Mode::Playing ? "playing" : t->mode == Mode::Paused ? "paused" : "stopped");
        return kDone;
    }
    return kUnknownCommand;
}

// Sends a music command (recorded with the CD commands); on failure logs the line, the format's
// %s taking `subject` (when given) and then the error text.
bool Send(const char* command, const char* failure, const char* subject = nullptr, char* reply = nullptr,
          int32_t size = 0) {
    Mci_Record(command);
    const int32_t code = Media_Send(command, reply, size);
    if (code == kDone) return true;
    const std::string text = Media_ErrorText(code);
    if (subject)
        TraceConsole->Output(failure, subject, text.c_str());
    else
        TraceConsole->Output(failure, text.c_str());
    return false;
}

std::string Command(const char* format, int32_t alias) {
    char text[1024];
    snprintf(text, sizeof text, format, alias);
    return text;
}

// "status MediaFile<n> mode" into a 1024-character answer, lower-cased; "" on failure.
std::string Mode() {
    char answer[1024] = {};
    if (!Send(Command("status MediaFile%d mode", g.aliasCount).c_str(), "error getting mp3 status - %s\n", nullptr,
              answer, sizeof answer))
        return "";
    for (char* c = answer; *c; ++c)
        *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
    return answer;
}

}  // namespace

int32_t Media_Send(const char* command, char* reply, int32_t replySize) {
    if (reply && replySize > 0) reply[0] = 0;
    if (!command) return kUnknownCommand;
    const char* p = command;
    const char* space = strchr(p, ' ');
    if (!space) return kUnknownCommand;
    const std::string verb(p, space);
    p = space + 1;
    if (verb == "open") {
        // open "<path>" type mpegvideo alias MediaFile<n>
        if (*p != '"') return kUnknownCommand;
        const char* close = strchr(p + 1, '"');
        if (!close) return kUnknownCommand;
        const std::string path(p + 1, close);
        p = close + 1;
        static const char kType[] = " type mpegvideo alias ";
        if (strncmp(p, kType, sizeof kType - 1) != 0) return kUnknownCommand;
        p += sizeof kType - 1;
        const int32_t alias = Alias(p);
        if (alias < 0 || *p) return kUnknownCommand;
        return Open(path, alias);
    }
    const int32_t alias = Alias(p);
    if (alias < 0) return kUnknownCommand;
    return OnAlias(verb, alias, p, reply, replySize);
}

std::string Media_ErrorText(int32_t code) {
    switch (code) {
    case kUnknownCommand: return "The command is not recognised by the media device.";
    case kNotOpen: return "The alias is not open.";
    case kAliasInUse: return "The alias is already open.";
    case kCannotOpen: return "The file cannot be opened as MP3 audio.";
    case kNoDevice: return "No audio device is open.";
    default: return "";
    }
}

void MP3_Play(const char* fileName, bool loop, float volume) {
    if (!fileName) return;
    const int32_t n = ++g.aliasCount;
    // The bundle's file. A name the sandbox refuses opens nothing: the open fails as for a file
    // that cannot be read, and the commands after it fail on the alias.
    std::string path;
    if (LoadSave_ResolveRead(fileName, &path)) {
        char open[2048];
        snprintf(open, sizeof open, "open \"%s\" type mpegvideo alias MediaFile%d", path.c_str(), n);
        Send(open, "error opening mp3 file %s - %s\n", path.c_str());
    } else {
        path = std::string(GetBundlePrePend()) + fileName;
        TraceConsole->Output("error opening mp3 file %s - %s\n", path.c_str(), Media_ErrorText(kCannotOpen).c_str());
    }
    Send(Command("set MediaFile%d time format milliseconds", n).c_str(),
         "error opening set file time format for %s - %s\n", path.c_str());
    Send(Command("set MediaFile%d seek exactly on", n).c_str(), "error opening set file seek exactly for %s - %s\n",
         path.c_str());
    Send(Command(loop ? "play MediaFile%d repeat" : "play MediaFile%d", n).c_str(),
         "error playing file for %s - %s\n", path.c_str());
    MP3_SetVolume(volume);
}

void MP3_Stop() {
    if (g.aliasCount == 0 || !MP3_IsOpen()) return;
    const int32_t n = g.aliasCount;
    Send(Command("seek MediaFile%d to start", n).c_str(), "error stopping mp3 file seeking - %s\n");
    Send(Command("stop MediaFile%d", n).c_str(), "error stopping mp3 - %s\n");
    Send(Command("close MediaFile%d", n).c_str(), "error closing mp3 - %s\n");
    g.aliasCount = 0;
}

void MP3_SetVolume(float volume) {
    if (g.aliasCount == 0) return;
    const int32_t level = static_cast<int32_t>(volume * 1000);
    char command[1024];
    snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", g.aliasCount, level);
    Mci_Record(command);
    const int32_t code = Media_Send(command, nullptr, 0);
    if (code != kDone)
        TraceConsole->Output("error setting mp3 volume to %g(%d) - %s\n", static_cast<double>(volume), level,
                             Media_ErrorText(code).c_str());
}

bool MP3_IsOpen() {
    const std::string mode = Mode();
    return mode == "playing" || mode == "paused";
}

bool MP3_IsPlaying() {
    return Mode() == "playing";
}

int32_t MP3_AliasCount() {
    return g.aliasCount;
}

bool Media_WaitRounds(int32_t alias, int32_t rounds) {
    MediaTrack* t = Track(alias);
    if (!t || !t->thread.joinable()) return false;
    const int64_t target = t->rounds.load() + rounds;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (t->rounds.load() < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Music_Reset() {
    g.open.clear();
    g.aliasCount = 0;
}
