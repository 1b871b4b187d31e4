// The legacy sound layer and the sound system's start, tick and end. Each legacy sound gets, on
// first use, a hardware slot whose sample is one OpenAL buffer made from its WAV image and four
// sources played in turn (so up to four copies overlap); volume changes are fades in steps of the
// game's step rate, applied by the hardware tick. Files ending in ".mp3", ".mid" or ".midi" are
// music and go to the media player (Sound_Music.h).
#include <AL/al.h>
#include <AL/alut.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Main.h"
#include "Files/Option/Option_Run.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Data.h"
#include "Files/Sound/Sound_Mci.h"
#include "Files/Sound/Sound_Music.h"
#include "Files/Sound/Sound_Output.h"
#include "Platform/MemoryManager.h"
#include "Platform/NamedTable.h"

namespace {

struct CSound {
    int32_t kind = -1;
    std::string extension;  // with its dot
    std::string fileName;   // without folder
    std::vector<uint8_t> stream;  // a file loaded at run time
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t slot = -1;
    const uint8_t* audioData = nullptr;  // the AUDO entry
    int32_t audioIndex = 0;
};

struct SoundSlot {
    bool inUse = false;
    int32_t kind = 0;
    std::unique_ptr<HardwareSample> sample;
};

NamedTable<CSound> g_sounds("sound");  // with SoundNames

struct LegacyState {
    std::vector<SoundSlot> slots;
    bool hardwareStarted = false;
    float masterVolume = 1.0f;
    std::string musicName;  // empty: no music
    float musicVolume = 1.0f;
    float musicVolumeStep = 0.0f;
    int32_t musicSteps = 0;
    std::string currentMusicSound;  // the file name that started the music
    bool hasCurrentMusic = false;
};
LegacyState g;

void CheckError() {
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) TraceConsole->Output("AL Error : %08x(%d)\n", e, e);
    const ALenum u = alutGetError();
    if (u != ALUT_ERROR_NO_ERROR) TraceConsole->Output("ALUT Error : %s\n", alutGetErrorString(u));
}

bool EndsWith(const std::string& name, const char* ending) {
    const size_t n = strlen(ending);
    return name.size() >= n && name.compare(name.size() - n, n, ending) == 0;
}

// ---- The hardware ----

std::unique_ptr<HardwareSample> HardwareLoad(const uint8_t* image, uint32_t size) {
    if (Audio_NoAudio || !image) return nullptr;
    if (!SoundData_WavInside(image, size)) {
        TraceConsole->Output("ALUT error on load %08x(%d) : %s\n", ALUT_ERROR_UNSUPPORTED_FILE_TYPE,
                             ALUT_ERROR_UNSUPPORTED_FILE_TYPE, alutGetErrorString(ALUT_ERROR_UNSUPPORTED_FILE_TYPE));
        return nullptr;
    }
    const ALuint buffer = alutCreateBufferFromFileImage(image, static_cast<ALsizei>(size));
    const ALenum u = alutGetError();
    if (u != ALUT_ERROR_NO_ERROR) {
        TraceConsole->Output("ALUT error on load %08x(%d) : %s\n", u, u, alutGetErrorString(u));
        return nullptr;
    }
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR) {
        TraceConsole->Output("AL error on load %08x(%d)\n", e, e);
        return nullptr;
    }
    auto sample = std::make_unique<HardwareSample>();
    sample->buffer = buffer;
    alGenSources(4, sample->sources);
    CheckError();
    for (ALuint s : sample->sources) {
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        CheckError();
    }
    return sample;
}

void HardwarePlay(HardwareSample* sample, bool loop) {
    if (Audio_NoAudio || !sample) return;
    const ALuint s = sample->sources[sample->nextSource];
    sample->nextSource = (sample->nextSource + 1) % 4;
    alSourcef(s, AL_GAIN, sample->volume * g.masterVolume);
    CheckError();
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    CheckError();
    alSourcePlay(s);
    CheckError();
}

void HardwareStop(HardwareSample* sample) {
    if (Audio_NoAudio || !sample) return;
    alSourceStopv(4, sample->sources);
    CheckError();
}

bool HardwarePlaying(const HardwareSample* sample) {
    if (Audio_NoAudio || !sample) return false;
    for (ALuint s : sample->sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void StopMusic() {
    if (Audio_NoAudio) return;
    g.musicName.clear();
    MP3_Stop();
}

void PlayMusic(const std::string& name, bool loop) {
    if (!g.musicName.empty()) StopMusic();
    g.musicName = name;
    MP3_Play(g.musicName.c_str(), loop, g.musicVolume);
}

// A fade over `milliseconds` in steps of the game's step rate; the music marker is a null sample
// with `music` set.
void HardwareSetVolume(HardwareSample* sample, bool music, double volume, int32_t milliseconds) {
    if (Audio_NoAudio || (!sample && !music)) return;
    const int32_t steps = Audio_FadeFrames(milliseconds);
    if (music) {
        g.musicVolumeStep = static_cast<float>((volume - g.musicVolume) / steps);
        g.musicSteps = steps;
    } else {
        sample->volumeStep = static_cast<float>((volume - sample->volume) / steps);
        sample->stepsLeft = steps;
    }
}

void HardwareTick() {
    if (Audio_NoAudio) return;
    Audio_CheckError("SoundHardware::Tick");
    for (SoundSlot& slot : g.slots) {
        HardwareSample* s = slot.sample.get();
        if (!slot.inUse || !s || s->stepsLeft <= 0) continue;
        s->volume += s->volumeStep;
        if (s->volume < 0) s->volume = 0;
        if (s->volume > 1) s->volume = 1;
        --s->stepsLeft;
        for (ALuint source : s->sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcef(source, AL_GAIN, s->volume * g.masterVolume);
        }
    }
    if (g.musicSteps > 0) {
        --g.musicSteps;
        g.musicVolume += g.musicVolumeStep;
        MP3_SetVolume(g.musicVolume);
    }
}

void HardwareQuit() {
    // A started output is closed even when "-noaudio" came later (a test sets it mid-run).
    if (!g.hardwareStarted) {
        Audio_Shutdown();
        return;
    }
    Audio_Shutdown();
    // The samples go with the device.
    for (SoundSlot& slot : g.slots)
        if (HardwareSample* s = slot.sample.get()) {
            alSourceStopv(4, s->sources);
            alDeleteSources(4, s->sources);
            alDeleteBuffers(1, &s->buffer);
        }
    g.slots.clear();
    // The music's sources go before the context they live in.
    MP3_Stop();
    Music_Reset();
    SoundOutput_Close();
    g.hardwareStarted = false;
}

// ---- Slots ----

SoundSlot* SlotAt(int32_t index) {
    if (Audio_NoAudio || index < 0 || index >= static_cast<int32_t>(g.slots.size())) return nullptr;
    return &g.slots[static_cast<size_t>(index)];
}

int32_t SlotAlloc(int32_t kind) {
    size_t i = 0;
    while (i < g.slots.size() && g.slots[i].inUse)
        ++i;
    if (i == g.slots.size()) g.slots.emplace_back();
    SoundSlot& slot = g.slots[i];
    slot.inUse = true;
    slot.kind = kind == 3 ? 1 : kind;
    slot.sample.reset();
    return static_cast<int32_t>(i);
}

int32_t SlotLoad(const uint8_t* image, uint32_t size, int32_t kind) {
    if (Audio_NoAudio) return -1;
    const int32_t index = SlotAlloc(kind);
    if (g.slots[static_cast<size_t>(index)].kind != 1 && image)
        g.slots[static_cast<size_t>(index)].sample = HardwareLoad(image, size);
    return index;
}

void SlotPlay(const std::string& fileName, int32_t index, bool loop) {
    if (Audio_NoAudio) return;
    if (EndsWith(fileName, ".mp3")) {
        g.currentMusicSound = fileName;
        g.hasCurrentMusic = true;
        PlayMusic(fileName, loop);
        return;
    }
    if (EndsWith(fileName, ".mid") || EndsWith(fileName, ".midi")) {
        g.currentMusicSound = fileName;
        g.hasCurrentMusic = true;
        // The music plays the ".mp3" companion beside it: "theme.mid" and "theme.midi" play
        // "theme.mp3".
        const size_t dot = fileName.rfind('.');
        PlayMusic(fileName.substr(0, dot) + ".mp3", loop);
        return;
    }
    if (SoundSlot* slot = SlotAt(index)) HardwarePlay(slot->sample.get(), loop);
}

void SlotStop(const std::string& fileName, int32_t index) {
    if (Audio_NoAudio) return;
    if (g.hasCurrentMusic && !fileName.empty() && g.currentMusicSound == fileName) {
        StopMusic();
        g.hasCurrentMusic = false;
        g.currentMusicSound.clear();
        return;
    }
    if (SoundSlot* slot = SlotAt(index)) HardwareStop(slot->sample.get());
}

bool SlotIsPlaying(const std::string& fileName, int32_t index) {
    if (Audio_NoAudio) return false;
    if (g.hasCurrentMusic && g.currentMusicSound == fileName) return MP3_IsPlaying();
    const SoundSlot* slot = SlotAt(index);
    return slot && HardwarePlaying(slot->sample.get());
}

void SlotSetVolume(int32_t index, double volume, int32_t milliseconds) {
    SoundSlot* slot = SlotAt(index);
    if (!slot) return;
    if (slot->kind == 1)
        HardwareSetVolume(nullptr, true, volume, milliseconds);
    else
        HardwareSetVolume(slot->sample.get(), false, volume, milliseconds);
}

// ---- CSound ----

void Prepare(CSound* s) {
    if (s->kind != 0 && s->extension.compare(0, 4, ".mp3") == 0) {
        s->slot = SlotLoad(nullptr, 0, s->kind);
    } else if (s->kind >= 0 && s->kind != 3) {
        if (s->stream.empty() && !s->audioData) return;
        if (s->audioData) {
            uint32_t size = 0;
            memcpy(&size, s->audioData, 4);
            s->slot = SlotLoad(s->audioData + 4, size, s->kind);
        } else {
            s->slot = SlotLoad(s->stream.data(), static_cast<uint32_t>(s->stream.size()), s->kind);
        }
    } else if (s->kind == 3) {
        s->slot = SlotLoad(nullptr, 0, 3);
    }
    if (s->slot >= 0) SlotSetVolume(s->slot, s->volume, 0);
}

int32_t SlotOf(CSound* s) {
    if (s->slot < 0) Prepare(s);
    return s->slot;
}

bool LoadFile(CSound* s, const char* file, int32_t kind, bool preload) {
    if (!file) return false;
    int64_t size = 0;
    void* data = LoadSave_SaveFileExists(file) ? LoadSave_ReadSaveFile(file, &size) : LoadSave_ReadBundleFile(file, &size);
    if (!data) return false;
    char* extension = File_GetExtension(file);
    char* name = File_GetName(file);
    s->extension = extension ? extension : "";
    s->fileName = name ? name : "";
    MemoryManager::Free(extension);
    MemoryManager::Free(name);
    const auto* bytes = static_cast<const uint8_t*>(data);
    s->stream.assign(bytes, bytes + size);
    MemoryManager::Free(data);
    s->kind = kind;
    s->preload = preload;
    if (preload) Prepare(s);
    return true;
}

CSound* Live(int32_t index) {
    if (Option_NewAudio || Audio_NoAudio) return nullptr;
    return g_sounds.Get(index);
}

// The legacy SOND chunk: nine words an entry.
bool LegacySOND(GameDataView& file, uint32_t offset, uint32_t length) {
    TraceConsole->Output("Sound_Init()\n");
    int32_t count = 0;
    uint32_t* entries = nullptr;
    if (!file.OffsetList(offset, uint64_t{offset} + length, 36, "the sound list", &count, &entries)) return false;
    g_sounds.Reset(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        GameDataRecord r(file, entries[i], file.Size(), "a sound");
        const char *name = nullptr, *extension = nullptr, *fileName = nullptr;
        int32_t kind = 0, effects = 0, preload = 0, audioIndex = 0;
        float volume = 1, pan = 0;
        ok = r.Text(&name) && r.I32(&kind) && r.Text(&extension) && r.Text(&fileName) && r.I32(&effects) &&
             r.F32(&volume) && r.F32(&pan) && r.I32(&preload) && r.I32(&audioIndex);
        if (!ok) break;
        auto* s = new CSound();
        s->kind = kind;
        s->extension = extension ? extension : "";
        s->fileName = fileName ? fileName : "";
        s->effects = effects;
        s->volume = volume;
        s->pan = pan;
        s->preload = preload != 0;
        s->audioIndex = audioIndex;
        g_sounds.Place(i, s, name);
    }
    delete[] entries;
    return ok;
}

bool LegacyAUDO(GameDataView& file, uint32_t offset, uint32_t length) {
    TraceConsole->Output("Wave_Init()\n");
    std::vector<const uint8_t*> entries;
    if (!SoundData_ReadEntries(file, offset, length, &entries)) return false;
    for (int32_t i = 0; i < g_sounds.Count(); ++i)
        if (CSound* s = g_sounds.Get(i))
            s->audioData = s->audioIndex >= 0 && s->audioIndex < static_cast<int32_t>(entries.size())
                               ? entries[static_cast<size_t>(s->audioIndex)]
                               : nullptr;
    return true;
}

void StartHardware() {
    g.masterVolume = 1.0f;
    Audio_NoAudio = RunConfig.audioDisabled;
    if (!Audio_NoAudio) {
        g.hardwareStarted = true;
        g.musicName.clear();
        if (!SoundOutput_Open()) {
            g.hardwareStarted = false;
            Audio_NoAudio = true;  // no device: as under -noaudio
        } else {
            CheckError();
        }
    }
    g.slots.clear();
    Audio_Init();
}

}  // namespace

// ---- The chunks ----

void Sound_Init() {
    g_sounds.Free();
    Audio_FreeAssets(false);
}
// The entries and the groups belong to the assets, which the SOND reset above empties.
void Audio_ClearData() {}
void AudioGroup_Init() {}

bool SOND_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    return Option_NewAudio ? Audio_Load(file, offset, length) : LegacySOND(file, offset, length);
}
bool AUDO_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    return Option_NewAudio ? Audio_WAVs(file, offset, length) : LegacyAUDO(file, offset, length);
}
bool AGRP_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    return Option_NewAudio ? AudioGroup_Load(file, offset, length) : true;
}

// ---- Start, tick, end ----

bool Sound_Prepare() {
    StartHardware();
    for (int32_t i = 0; i < g_sounds.Count(); ++i) {
        CSound* s = g_sounds.Get(i);
        if (s && s->preload && !Audio_NoAudio) Prepare(s);
    }
    Audio_PrepareSounds();
    return true;
}

// Groups above 0 load when the game asks for them (audio_group_load).
void Sound_StartAudioGroups() {}

void Sound_Update() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_SoundTick);
    if (Audio_NoAudio) return;
    HardwareTick();
    Audio_Tick();
}

// Instances own no emitters here: a room's end leaves the sound system as it is.
void Sound_RoomEnded(CLiveRoom*) {}

void Sound_GameEnded() {
    if (Audio_NoAudio) return;
    for (SoundSlot& slot : g.slots)
        HardwareStop(slot.sample.get());
    StopMusic();
    Audio_StopAll(true);
}

void Sound_Reset() {
    HardwareQuit();
    g_sounds.Free();
    g = LegacyState();
    Audio_ResetState();
    Music_Reset();
    Mci_Reset();
    Audio_NoAudio = false;
    SoundOutput_Set(nullptr);
}

// ---- The legacy table ----

int32_t Sound_GetCount() {
    return g_sounds.Count();
}
bool Sound_Exists(int32_t index) {
    return g_sounds.Exists(index);
}
const char* Sound_GetName(int32_t index) {
    return g_sounds.Exists(index) ? g_sounds.SlotName(index) : nullptr;
}
bool Sound_GetInfo(int32_t index, int32_t* kind, bool* preload) {
    const CSound* s = g_sounds.Get(index);
    if (!s) return false;
    *kind = s->kind;
    *preload = s->preload;
    return true;
}
void Sound_Discard(int32_t index) {
    if (CSound* s = g_sounds.Get(index)) s->slot = -1;
}
void Sound_Restore(int32_t index) {
    if (CSound* s = g_sounds.Get(index)) SlotOf(s);
}
int32_t Sound_Add(const char* file, int32_t kind, bool preload) {
    const int32_t index = g_sounds.Append();
    auto* s = new CSound();
    g_sounds.Place(index, s, file);
    if (!LoadFile(s, file, kind, preload)) {
        *s = CSound();
        return -1;
    }
    return index;
}
bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload) {
    if (index < 0 || index >= g_sounds.Count()) return false;
    auto* s = new CSound();
    g_sounds.Place(index, s, g_sounds.SlotName(index) ? std::string(g_sounds.SlotName(index)).c_str() : nullptr);
    return LoadFile(s, file, kind, preload);
}
bool Sound_Delete(int32_t index) {
    return g_sounds.Delete(index);
}
int32_t Sound_Find(const char* name) {
    return g_sounds.Find(name);
}

bool Sound_AudioExists(int32_t id) {
    return Audio_Asset(id) != nullptr;
}
const char* Sound_AudioGetName(int32_t id) {
    return Audio_AssetName(id);
}
int32_t Sound_AudioFind(const char* name) {
    return Audio_FindSoundByName(name);
}

// ---- Playing legacy sounds ----

bool Sound_PlayOnce(int32_t index, bool loop) {
    CSound* s = g_sounds.Get(index);
    if (!s) return false;
    if (Audio_NoAudio) return true;
    const int32_t slot = SlotOf(s);
    SlotPlay(s->fileName, slot, loop);
    SlotSetVolume(slot, s->volume, 1);
    return true;
}

bool Sound_Stop(int32_t index) {
    CSound* s = g_sounds.Get(index);
    if (!s) return false;
    if (!Audio_NoAudio) SlotStop(s->fileName, SlotOf(s));
    return true;
}

void Sound_StopAll() {
    if (Audio_NoAudio) return;
    for (SoundSlot& slot : g.slots)
        HardwareStop(slot.sample.get());
    StopMusic();
}

bool Sound_IsPlaying(int32_t index) {
    CSound* s = Live(index);
    return s && SlotIsPlaying(s->fileName, SlotOf(s));
}

bool Sound_SetVolume(int32_t index, double volume) {
    CSound* s = g_sounds.Get(index);
    if (!s) return false;
    s->volume = volume;
    if (!Audio_NoAudio) SlotSetVolume(SlotOf(s), volume, 1);
    return true;
}

bool Sound_Fade(int32_t index, double volume, int32_t milliseconds) {
    CSound* s = g_sounds.Get(index);
    if (!s) return false;
    if (!Audio_NoAudio) SlotSetVolume(SlotOf(s), volume, milliseconds);
    return true;
}

bool Sound_Touch(int32_t index) {
    CSound* s = g_sounds.Get(index);
    if (!s) return false;
    if (!Audio_NoAudio) SlotOf(s);
    return true;
}

void Sound_SetMasterVolume(float volume) {
    g.masterVolume = volume;
}

const HardwareSample* Sound_Sample(int32_t index) {
    const CSound* s = g_sounds.Get(index);
    if (!s || s->slot < 0 || s->slot >= static_cast<int32_t>(g.slots.size())) return nullptr;
    return g.slots[static_cast<size_t>(s->slot)].sample.get();
}
