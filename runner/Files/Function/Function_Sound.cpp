#include "Files/Function/Function_Sound.h"

#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Sound.h"

namespace {
using resource::Report;
using resource::SetBool;

RESOURCE_BUILTIN(F_SoundExists) {
    const int32_t index = QZGI32(args, 0);
    if (Option_NewAudio)
        SetBool(result, Sound_AudioExists(index));
    else
        SetBool(result, Sound_Exists(index));
}

RESOURCE_BUILTIN(F_SoundGetName) {
    const int32_t index = QZGI32(args, 0);
    const char* name = nullptr;
    if (Option_NewAudio)
        name = Sound_AudioGetName(index);
    else
        name = Sound_GetName(index);
    Result_SetString(result, name ? name : "<undefined>");
}

RESOURCE_BUILTIN(F_SoundGetKind) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) kind = -1;
    Result_SetReal(result, kind);
}

RESOURCE_BUILTIN(F_SoundGetPreload) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) preload = false;
    SetBool(result, preload);
}

RESOURCE_BUILTIN(F_SoundDiscard) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Discard(index);
}

RESOURCE_BUILTIN(F_SoundRestore) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Restore(index);
}

RESOURCE_BUILTIN(F_SoundAdd) {
    if (Option_NewAudio) return;
    const char* file = QZGS(args, 0);
    const int32_t kind = QZGI32(args, 1);
    const bool preload = QZGB(args, 2);
    Result_SetReal(result, Sound_Add(file, kind, preload));
}

RESOURCE_BUILTIN(F_SoundReplace) {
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
RESOURCE_BUILTIN(F_SoundDelete) {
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

void SoundFunctions_Register() {
    using resource::Add;
    const bool cheap = true;
    Add("sound_name", F_SoundGetName, 1, cheap);
    Add("sound_exists", F_SoundExists, 1, cheap);
    Add("sound_get_name", F_SoundGetName, 1, cheap);
    Add("sound_get_kind", F_SoundGetKind, 1, cheap);
    Add("sound_get_preload", F_SoundGetPreload, 1, cheap);
    Add("sound_discard", F_SoundDiscard, 1, cheap);
    Add("sound_restore", F_SoundRestore, 1, cheap);
    Add("sound_add", F_SoundAdd, 3);
    Add("sound_replace", F_SoundReplace, 4);
    Add("sound_delete", F_SoundDelete, 1);
    Add("audio_delete", F_SoundDelete, 1);
}
