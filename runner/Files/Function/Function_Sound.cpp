#include "Files/Function/Function_Sound.h"

#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Sound.h"

namespace {
using resource::Report;
using resource::SetBool;

BUILTIN(F_SoundExists) {
    const int32_t index = QZGI32(args, 0);
    if (Option_NewAudio)
        SetBool(result, Sound_AudioExists(index));
    else
        SetBool(result, Sound_Exists(index));
}

BUILTIN(F_SoundGetName) {
    const int32_t index = QZGI32(args, 0);
    const char* name = nullptr;
    if (Option_NewAudio)
        name = Sound_AudioGetName(index);
    else
        name = Sound_GetName(index);
    Result_SetString(result, name ? name : "<undefined>");
}

BUILTIN(F_SoundGetKind) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) kind = -1;
    Result_SetReal(result, kind);
}

BUILTIN(F_SoundGetPreload) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) preload = false;
    SetBool(result, preload);
}

BUILTIN(F_SoundDiscard) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Discard(index);
}

BUILTIN(F_SoundRestore) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Restore(index);
}

BUILTIN(F_SoundAdd) {
    if (Option_NewAudio) return;
    const char* file = QZGS(args, 0);
    const int32_t kind = QZGI32(args, 1);
    const bool preload = QZGB(args, 2);
    Result_SetReal(result, Sound_Add(file, kind, preload));
}

BUILTIN(F_SoundReplace) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!Sound_Exists(index)) {
        Result_SetReal(result, 0.0);
        return;
    }
    const char* file = QZGS(args, 1);
    const int32_t kind = QZGI32(args, 2);
    const bool preload = QZGB(args, 3);
    SetBool(result, Sound_Replace(index, file, kind, preload));
}

// Also audio_delete.
BUILTIN(F_SoundDelete) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!Sound_Exists(index)) {
        Report("Trying to delete non-existing sound.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Sound_Delete(index));
}
}  // namespace

int32_t Sound_FindAnyByName(const char* name) {
    if (!name) return -1;
    int32_t index = Sound_Find(name);
    if (index < 0) index = Sound_AudioFind(name);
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
