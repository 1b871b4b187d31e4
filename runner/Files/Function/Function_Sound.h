// The legacy sound built-ins (sound_exists, sound_add, sound_delete ...) over the audio engine's
// legacy sound table and, while the new audio system is in use (Option_NewAudio), its audio assets
// (Sound.h).
#pragma once

#include <cstdint>

// The index of the legacy sound, else the audio asset, with exactly that name; -1 when none.
// (asset_get_type answers "sound" for either.)
int32_t Sound_FindAnyByName(const char* name);

// Registers the sound rows in their order (called by ResourceFunctions_Register).
void SoundFunctions_Register();
