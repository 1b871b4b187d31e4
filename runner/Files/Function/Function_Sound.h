// The legacy sound built-ins (sound_exists, sound_add, sound_delete ...) and what they ask of the
// audio engine: its legacy sound table and, while the new audio system is in use (Option_NewAudio),
// its audio assets. The audio engine installs the entries; an entry left null answers as if no
// sound existed (exists false, name "<undefined>", additions fail).
#pragma once

#include <cstdint>

struct LegacySoundServices {
    // ---- The legacy sound table ----
    bool (*soundExists)(int32_t index) = nullptr;
    const char* (*soundName)(int32_t index) = nullptr;
    // The sound's kind and preload flag; false when the slot holds no sound.
    bool (*soundInfo)(int32_t index, int32_t* kind, bool* preload) = nullptr;
    // Forgets, respectively makes again, the sound's hardware voice.
    void (*soundDiscard)(int32_t index) = nullptr;
    void (*soundRestore)(int32_t index) = nullptr;
    // The new index or -1; a replace that fails answers false.
    int32_t (*soundAdd)(const char* file, int32_t kind, bool preload) = nullptr;
    bool (*soundReplace)(int32_t index, const char* file, int32_t kind, bool preload) = nullptr;
    bool (*soundDelete)(int32_t index) = nullptr;
    int32_t (*soundFind)(const char* name) = nullptr;

    // ---- Audio assets of the new audio system ----
    bool (*audioExists)(int32_t id) = nullptr;
    const char* (*audioName)(int32_t id) = nullptr;
    int32_t (*audioFind)(const char* name) = nullptr;
};
LegacySoundServices& Sound_LegacyServices();

// The index of the legacy sound, else the audio asset, with exactly that name; -1 when none.
// (asset_get_type answers "sound" for either.)
int32_t Sound_FindAnyByName(const char* name);

// Registers the sound rows in their order (called by ResourceFunctions_Register).
void SoundFunctions_Register();
