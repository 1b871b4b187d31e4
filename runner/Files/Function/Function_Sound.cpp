#include "Files/Function/Function_Sound.h"

#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Option/Option_Main.h"

namespace {
using resource::Report;
using resource::SetBool;

LegacySoundServices g_sound;

bool SoundExists(int32_t index) {
    return g_sound.soundExists && g_sound.soundExists(index);
}

RESOURCE_BUILTIN(F_SoundExists) {
    const int32_t index = QZGI32(args, 0);
    if (Option_NewAudio)
        SetBool(result, g_sound.audioExists && g_sound.audioExists(index));
    else
        SetBool(result, SoundExists(index));
}

RESOURCE_BUILTIN(F_SoundGetName) {
    const int32_t index = QZGI32(args, 0);
    const char* name = nullptr;
    if (Option_NewAudio)
        name = g_sound.audioName ? g_sound.audioName(index) : nullptr;
    else
        name = g_sound.soundName ? g_sound.soundName(index) : nullptr;
    Result_SetString(result, name ? name : "<undefined>");
}

RESOURCE_BUILTIN(F_SoundGetKind) {
    int32_t kind = -1;
    bool preload = false;
    if (!g_sound.soundInfo || !g_sound.soundInfo(QZGI32(args, 0), &kind, &preload)) kind = -1;
    Result_SetReal(result, kind);
}

RESOURCE_BUILTIN(F_SoundGetPreload) {
    int32_t kind = -1;
    bool preload = false;
    if (!g_sound.soundInfo || !g_sound.soundInfo(QZGI32(args, 0), &kind, &preload)) preload = false;
    SetBool(result, preload);
}

RESOURCE_BUILTIN(F_SoundDiscard) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && SoundExists(index) && g_sound.soundDiscard) g_sound.soundDiscard(index);
}

RESOURCE_BUILTIN(F_SoundRestore) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && SoundExists(index) && g_sound.soundRestore) g_sound.soundRestore(index);
}

RESOURCE_BUILTIN(F_SoundAdd) {
    if (Option_NewAudio) return;
    const char* file = QZGS(args, 0);
    const int32_t kind = QZGI32(args, 1);
    const bool preload = QZGB(args, 2);
    Result_SetReal(result, g_sound.soundAdd ? g_sound.soundAdd(file, kind, preload) : -1);
}

RESOURCE_BUILTIN(F_SoundReplace) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!SoundExists(index)) {
        Result_SetReal(result, 0.0);
        return;
    }
    const char* file = QZGS(args, 1);
    const int32_t kind = QZGI32(args, 2);
    const bool preload = QZGB(args, 3);
    SetBool(result, g_sound.soundReplace && g_sound.soundReplace(index, file, kind, preload));
}

// Also audio_delete.
RESOURCE_BUILTIN(F_SoundDelete) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!SoundExists(index)) {
        Report("Trying to delete non-existing sound.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, g_sound.soundDelete && g_sound.soundDelete(index));
}
}  // namespace

LegacySoundServices& Sound_LegacyServices() {
    return g_sound;
}

int32_t Sound_FindAnyByName(const char* name) {
    if (!name) return -1;
    int32_t index = g_sound.soundFind ? g_sound.soundFind(name) : -1;
    if (index < 0 && g_sound.audioFind) index = g_sound.audioFind(name);
    return index;
}

const BuiltinRow kSoundRows[] = {
    {"sound_name", F_SoundGetName, 1, 0},
    {"sound_exists", F_SoundExists, 1, 0},
    {"sound_get_name", F_SoundGetName, 1, 0},
    {"sound_get_kind", F_SoundGetKind, 1, 0},
    {"sound_get_preload", F_SoundGetPreload, 1, 0},
    {"sound_discard", F_SoundDiscard, 1, 0},
    {"sound_restore", F_SoundRestore, 1, 0},
    {"sound_add", F_SoundAdd, 3, 1},
    {"sound_replace", F_SoundReplace, 4, 1},
    {"sound_delete", F_SoundDelete, 1, 1},
    {"audio_delete", F_SoundDelete, 1, 1},
};

void SoundFunctions_Register() {
    Builtin_AddRows(kSoundRows);
}
