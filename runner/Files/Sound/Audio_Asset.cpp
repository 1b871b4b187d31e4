// The audio engine's sound assets: the SOND, AUDO and AGRP chunks as the engine reads them, the
// preparation of each asset for playing (a WAV image or a whole decoded Ogg image in one OpenAL
// buffer; compressed and streamed sounds stay Ogg for the stream threads), Ogg information and
// the audio groups' names and states.
//
// The chunks are outside input: every offset and length is checked against the file before use,
// a WAV image must lie inside its AUDO entry, and decoded PCM is read in bounded pieces up to
// kAudioMaxDecodedBytes whatever the Ogg stream declares.
#include <AL/al.h>
#include <AL/alut.h>
#include <tremor/ivorbisfile.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Files/Async/Async_Request.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Platform/MemoryManager.h"

#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_View.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Data.h"
#include "Platform/NamedTable.h"

namespace {

struct AudioGroupInfo {
    int32_t state = 0;  // 0 unloaded, 1 loading, 2 loaded, 3 unloading
    std::string name;
    std::vector<AudioAsset*> sounds;
    uint8_t* fileData = nullptr;  // the group's file while loading or loaded (entries point into it)
    std::thread loader;
    std::atomic<bool> loaderDone{false};
    std::mutex mutex;  // guards progress and log
    int32_t loadedCount = 0;  // the loader's
    int32_t progress = 0;
    std::string log;  // the loader's lines, written by the main thread when it ends

    void Join() {
        if (loader.joinable()) loader.join();
    }
    ~AudioGroupInfo() {
        Join();
        if (fileData) MemoryManager::Free(fileData);
    }
};

struct AssetState {
    NamedTable<AudioAsset> assets{"audio"};  // the asset table and the audio name list
    std::vector<std::unique_ptr<AudioGroupInfo>> groups;
};
AssetState g;  // emptied in place: the table is not assignable

std::atomic<void (*)(int32_t, int32_t)> g_loaderStepHook{nullptr};

// A loader thread's log goes to its group and is written by the main thread.
thread_local AudioGroupInfo* t_loaderGroup = nullptr;

void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Note(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (AudioGroupInfo* group = t_loaderGroup) {
        std::lock_guard<std::mutex> lock(group->mutex);
        group->log += line;
    } else {
        TraceConsole->Output("%s", line);
    }
}

void FreeAsset(AudioAsset* a, bool deleteBuffer) {
    if (!a) return;
    if (deleteBuffer && a->alBuffer > 0 && alIsBuffer(static_cast<ALuint>(a->alBuffer))) {
        const ALuint b = static_cast<ALuint>(a->alBuffer);
        alDeleteBuffers(1, &b);
    }
    a->alBuffer = -1;
}

// ---- Ogg images in memory ----
struct MemoryOgg {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadOgg(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryOgg*>(source);
    if (size == 0) return 0;
    size_t want = size * count;
    const size_t left = m->size - m->position;
    if (want > left) want = left - left % size;
    if (want == 0) return 0;
    memcpy(out, m->data + m->position, want);
    m->position += want;
    return want / size;
}

int SeekOgg(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryOgg*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(m->position);
    if (whence == SEEK_END) base = static_cast<int64_t>(m->size);
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(m->size)) return -1;
    m->position = static_cast<size_t>(to);
    return 0;
}

int CloseOgg(void*) {
    return 0;
}

long TellOgg(void* source) {
    return static_cast<long>(static_cast<MemoryOgg*>(source)->position);
}

const ov_callbacks kMemoryCallbacks = {ReadOgg, SeekOgg, CloseOgg, TellOgg};

}  // namespace

// ---- The chunks ----

bool Audio_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    TraceConsole->Output("Audio_Load()\n");
    int32_t count = 0;
    uint32_t* entries = nullptr;
    if (!file.OffsetList(offset, uint64_t{offset} + length, 36, "the sound list", &count, &entries)) return false;
    g.assets.Reset(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        GameDataRecord r(file, entries[i], file.Size(), "a sound");
        const char *name = nullptr, *fileName = nullptr;
        int32_t kind = 0, group = 0, audioIndex = 0;
        float volume = 1.0f;
        ok = r.Text(&name) && r.I32(&kind) && r.Skip(4) && r.Text(&fileName) && r.Skip(4) && r.F32(&volume) &&
             r.Skip(4) && r.I32(&group) && r.I32(&audioIndex);
        if (!ok) break;
        if (!(volume >= -1e6f && volume <= 1e6f)) {
            ok = file.Fail("sound %d has a volume that is not a number", i);
            break;
        }
        auto* a = new AudioAsset();
        if (fileName) a->fileName = fileName;
        a->gain = volume;
        a->audioIndex = audioIndex;
        a->alBuffer = 0;
        a->length = -1.0f;
        a->group = group;
        if (kind < 100) {
            a->streamed = a->compressed = kind > 0;
        } else if (kind == 100) {
            a->streamed = a->compressed = true;
        } else if (kind == 102) {
            a->compressed = true;
        } else if (kind == 103) {
            a->decompressOnLoad = true;
        }
        g.assets.Place(i, a, name);
    }
    delete[] entries;
    return ok;
}

bool Audio_WAVs(GameDataView& file, uint32_t offset, uint32_t length) {
    TraceConsole->Output("Audio_WAVs()\n");
    std::vector<const uint8_t*> entries;
    if (!SoundData_ReadEntries(file, offset, length, &entries)) return false;
    for (int32_t i = 0; i < g.assets.Count(); ++i) {
        AudioAsset* a = g.assets.Get(i);
        if (!a) continue;
        if (g.groups.empty()) a->group = 0;
        if (a->group != 0) continue;
        a->data = a->audioIndex >= 0 && a->audioIndex < static_cast<int32_t>(entries.size())
                      ? entries[static_cast<size_t>(a->audioIndex)]
                      : nullptr;
    }
    return true;
}

bool AudioGroup_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    TraceConsole->Output("AudioGroup_Load()\n");
    int32_t count = 0;
    uint32_t* entries = nullptr;
    if (!file.OffsetList(offset, uint64_t{offset} + length, 4, "the audio group list", &count, &entries))
        return false;
    g.groups.clear();
    for (int32_t i = 0; i < count; ++i)
        g.groups.push_back(std::make_unique<AudioGroupInfo>());
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        ok = file.U32(entries[i], &nameAt, "an audio group") && file.Text(nameAt, &name, "an audio group's name");
        if (ok && name) g.groups[static_cast<size_t>(i)]->name = name;
    }
    delete[] entries;
    return ok;
}

// ---- Preparing ----

void Audio_PrepareSounds() {
    for (int32_t i = 0; i < g.assets.Count(); ++i) {
        AudioAsset* a = g.assets.Get(i);
        if (a && a->group >= 0 && a->group < static_cast<int32_t>(g.groups.size()))
            g.groups[static_cast<size_t>(a->group)]->sounds.push_back(a);
    }
    for (int32_t i = 0; i < g.assets.Count(); ++i)
        if (AudioAsset* a = g.assets.Get(i)) Audio_PrepareSound(a, 0);
}

void Audio_PrepareSound(AudioAsset* a, int32_t group) {
    if (Audio_NoAudio || !a->data) return;
    if (!g.groups.empty()) {
        if (a->group != group) return;
    } else {
        a->group = 0;
    }
    if (a->streamed) return;  // the file is found when it first plays
    uint32_t size = 0;
    memcpy(&size, a->data, 4);
    if (a->decompressOnLoad || a->compressed) {
        a->oggData = a->data + 4;
        a->oggSize = static_cast<int32_t>(size);
        if (a->decompressOnLoad) a->alBuffer = static_cast<int32_t>(Audio_DecompressOgg(a));
        return;
    }
    if (!SoundData_WavInside(a->data + 4, size)) return;
    const ALuint buffer = alutCreateBufferFromFileImage(a->data + 4, static_cast<ALsizei>(size));
    if (alutGetError() == ALUT_ERROR_NO_ERROR && alGetError() == AL_NO_ERROR)
        a->alBuffer = static_cast<int32_t>(buffer);
}

bool Audio_DecodeOgg(const uint8_t* data, int32_t size, const char* name, AudioPcm* out) {
    out->bytes.clear();
    MemoryOgg source{data, static_cast<size_t>(size > 0 ? size : 0), 0};
    OggVorbis_File vf;
    const int opened = ov_open_callbacks(&source, &vf, nullptr, 0, kMemoryCallbacks);
    if (opened != 0) {
        Note("Error %d opening ogg stream for %s\n", opened, name);
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const bool mono = info && info->channels == 1;
    const int64_t frameBytes = mono ? 2 : 4;
    const int64_t expected = ov_pcm_total(&vf, -1) * frameBytes;
    if (!info || info->rate <= 0 || info->channels < 1 || info->channels > 2 || expected > kAudioMaxDecodedBytes) {
        Note("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                             static_cast<long long>(expected), name);
        ov_clear(&vf);
        return false;
    }
    // Read in bounded pieces: the stream's declared length only sizes the message.
    char piece[16384];
    int bitstream = 0;
    for (;;) {
        const long got = ov_read(&vf, piece, sizeof piece, &bitstream);
        if (got < 0) Note("ov_read error: %d\n", static_cast<int>(got));
        if (got < 1) break;
        if (static_cast<int64_t>(out->bytes.size()) + got > kAudioMaxDecodedBytes) break;
        out->bytes.insert(out->bytes.end(), piece, piece + got);
    }
    out->bytes.resize(out->bytes.size() - out->bytes.size() % static_cast<size_t>(frameBytes));
    if (static_cast<int64_t>(out->bytes.size()) != expected)
        Note("Ogg unexpected decompressed size: %d (expected: %d)\n",
                             static_cast<int>(out->bytes.size()), static_cast<int>(expected));
    out->rate = static_cast<int32_t>(info->rate);
    out->channels = mono ? 1 : 2;
    ov_clear(&vf);
    return true;
}

uint32_t Audio_DecompressOgg(AudioAsset* a) {
    if (!a->oggData || a->oggSize <= 0) return 0;
    Note("Decoding ogg %s ...\n", a->fileName.c_str());
    AudioPcm pcm;
    if (!Audio_DecodeOgg(a->oggData, a->oggSize, a->fileName.c_str(), &pcm)) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.bytes.data(),
                 static_cast<ALsizei>(pcm.bytes.size()), pcm.rate);
    Audio_CheckError("DecompressOgg: alBufferData");
    return buffer;
}

void Audio_ReadOggInfo(AudioAsset* a) {
    OggVorbis_File vf;
    MemoryOgg source{a->oggData, static_cast<size_t>(a->oggSize > 0 ? a->oggSize : 0), 0};
    if (a->streamed) {
        char path[1024];
        if (!LoadSave_GetBundlePath(path, sizeof path, a->fileName.c_str())) return;
        if (!LoadSave_BundleFileExists(a->fileName.c_str())) {
            TraceConsole->Output("can't find file for %s at %s\n", a->fileName.c_str(), path);
            return;
        }
        FILE* f = fopen(path, "rb");
        if (!f) return;
        if (ov_open(f, &vf, nullptr, 0) != 0) {
            fclose(f);
            return;
        }
    } else {
        if (!a->oggData || ov_open_callbacks(&source, &vf, nullptr, 0, kMemoryCallbacks) != 0) return;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (info && info->rate > 0) {
        a->length = total == OV_EINVAL ? 0.0f : static_cast<float>(static_cast<double>(total) / info->rate);
        a->sampleRate = static_cast<int32_t>(info->rate);
        a->channels = info->channels;
        a->pcmLength = total;
    }
    ov_clear(&vf);
}

// ---- Lookups ----

int32_t Audio_AssetCount() {
    return g.assets.Count();
}
AudioAsset* Audio_Asset(int32_t index) {
    return g.assets.Get(index);
}
const char* Audio_AssetName(int32_t index) {
    return g.assets.Exists(index) ? g.assets.SlotName(index) : nullptr;
}
int32_t Audio_FindSoundByName(const char* name) {
    return g.assets.Find(name);
}

void Audio_FreeAssets(bool deleteBuffers) {
    for (auto& group : g.groups)
        group->Join();  // the loader prepares assets: it ends before they go
    for (int32_t i = 0; i < g.assets.Count(); ++i)
        FreeAsset(g.assets.Get(i), deleteBuffers);
    g.assets.Free();
    g.groups.clear();
    g_loaderStepHook = nullptr;
}

// ---- Audio groups ----

int32_t AudioGroup_Count() {
    return static_cast<int32_t>(g.groups.size());
}

bool AudioGroup_IsLoaded(int32_t group) {
    if (group == 0) return true;
    return group > 0 && group < AudioGroup_Count() && g.groups[static_cast<size_t>(group)]->state == 2;
}

int32_t AudioGroup_Progress(int32_t group) {
    if (group == 0) return 100;
    if (group < 0 || group >= AudioGroup_Count()) return 0;
    AudioGroupInfo& info = *g.groups[static_cast<size_t>(group)];
    if (info.state == 2) return 100;
    if (info.state != 1) return 0;
    std::lock_guard<std::mutex> lock(info.mutex);
    return info.progress;
}

namespace {

// Every entry of the group file must lie inside it before any sound takes its data.
bool TakeGroupData(int32_t group, uint8_t* file, int64_t size) {
    std::vector<const uint8_t*> entries;
    if (!SoundData_ReadGroupFile(file, size, &entries)) return false;
    for (int32_t i = 0; i < g.assets.Count(); ++i) {
        AudioAsset* a = g.assets.Get(i);
        if (!a || a->group != group) continue;
        a->data = a->audioIndex >= 0 && a->audioIndex < static_cast<int32_t>(entries.size())
                      ? entries[static_cast<size_t>(a->audioIndex)]
                      : nullptr;
    }
    return true;
}

void Loader(AudioGroupInfo* info, int32_t group) {
    t_loaderGroup = info;
    const int32_t total = static_cast<int32_t>(info->sounds.size());
    for (AudioAsset* a : info->sounds) {  // the group's sounds in table order, fixed while it loads
        Audio_PrepareSound(a, group);
        ++info->loadedCount;
        int32_t progress;
        {
            std::lock_guard<std::mutex> lock(info->mutex);
            progress = info->progress = info->loadedCount * 100 / total;
        }
        if (auto hook = g_loaderStepHook.load()) hook(group, progress);
    }
    t_loaderGroup = nullptr;
    info->loaderDone = true;
}

}  // namespace

bool AudioGroup_LoadGroup(int32_t group) {
    if (group <= 0 || group >= AudioGroup_Count()) return false;
    AudioGroupInfo& info = *g.groups[static_cast<size_t>(group)];
    if (info.sounds.empty() || info.state != 0) return false;
    char name[128];
    snprintf(name, sizeof name, "audiogroup%d.dat", group);
    int64_t size = 0;
    auto* file = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &size));
    if (!file) {
        TraceConsole->Output("Failed to load %s\n", name);
        return false;
    }
    if (!TakeGroupData(group, file, size)) {
        TraceConsole->Output("Format error loading %s\n", name);
        MemoryManager::Free(file);
        return false;
    }
    info.Join();
    info.fileData = file;
    info.state = 1;
    info.loadedCount = 0;
    info.progress = 0;
    info.loaderDone = false;
    info.loader = std::thread(Loader, &info, group);
    return true;
}

bool AudioGroup_UnloadGroup(int32_t group) {
    if (group <= 0 || group >= AudioGroup_Count()) return false;
    AudioGroupInfo& info = *g.groups[static_cast<size_t>(group)];
    if (info.state != 2) return false;
    info.state = 3;
    Audio_StopGroup(group);
    return true;
}

void AudioGroup_SetLoaderStepHook(void (*hook)(int32_t, int32_t)) {
    g_loaderStepHook = hook;
}

void AudioGroup_Update() {
    for (int32_t i = 1; i < AudioGroup_Count(); ++i) {
        AudioGroupInfo& info = *g.groups[static_cast<size_t>(i)];
        if (info.state == 3) {
            bool playing = false;
            for (const AudioVoice* v : Audio_Voices()) {
                const AudioAsset* a = v->inUse ? Audio_GetSound(v->soundId) : nullptr;
                if (a && a->group == i) playing = true;
            }
            if (playing) continue;
            for (AudioAsset* a : info.sounds) {
                FreeAsset(a, true);
                a->data = nullptr;
                a->oggData = nullptr;
                a->oggSize = 0;
            }
            MemoryManager::Free(info.fileData);
            info.fileData = nullptr;
            info.state = 0;
        } else if (info.state == 1 && info.loaderDone) {
            info.Join();
            if (!info.log.empty()) TraceConsole->Output("%s", info.log.c_str());
            info.log.clear();
            info.state = 2;
            Async_QueueMapEvent(DsMap_CreateFromPairs({{"type", 0, "audiogroup_load"}, {"group_id", double(i), nullptr}}),
                                72);
        }
    }
}

const char* AudioGroup_GetName(int32_t group) {
    if (group < 0 || group >= AudioGroup_Count()) return "<undefined>";
    return g.groups[static_cast<size_t>(group)]->name.c_str();
}

void Audio_StopGroup(int32_t group) {
    for (const AudioVoice* v : Audio_Voices()) {
        const AudioAsset* a = v->inUse ? Audio_GetSound(v->soundId) : nullptr;
        if (a && a->group == group) Audio_StopSound(v->voiceId);
    }
}

void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds) {
    for (int32_t i = 0; i < g.assets.Count(); ++i) {
        const AudioAsset* a = g.assets.Get(i);
        if (a && a->group == group) Audio_SetSoundGain(i, gain, milliseconds);
    }
}
