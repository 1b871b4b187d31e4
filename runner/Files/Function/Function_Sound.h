// The sound built-ins: the resource rows (sound_exists, sound_add, sound_delete ...) over the
// legacy sound table and, while the audio engine is in use (Option_NewAudio), its audio assets
// (Sound.h); and the "Sound.." library of the legacy sound layer and the audio engine
// (Audio_Main.h).
#pragma once

#include <cstdint>

// The index of the legacy sound, else the audio asset, with exactly that name; -1 when none.
// (asset_get_type answers "sound" for either.)
int32_t Sound_FindAnyByName(const char* name);

// Registers the sound rows in their order (called by ResourceFunctions_Register).
void SoundFunctions_Register();
// The "Sound.." library: the 42 legacy sound, CD and media rows, then the 93 audio engine rows.
void RegisterSoundBuiltins();
