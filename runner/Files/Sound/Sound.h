// Sound: the legacy sound table (SOND chunk), the audio assets and audio groups of the newer audio
// system (AUDO, AGRP chunks), and the name lookups the asset resolver asks of them.
#pragma once

#include <cstdint>

class GameDataView;

// Each empties its table (before the chunks of every load).
void Sound_Init();
void Audio_Init();
void AudioGroup_Init();
// The SOND, AUDO and AGRP chunks; false, with the view's error set, when malformed.
bool SOND_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AUDO_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AGRP_Load(GameDataView& file, uint32_t offset, uint32_t length);

// The index of the legacy sound, respectively the audio asset, with exactly that name; -1 when none.
int32_t Sound_Find(const char* name);
int32_t Audio_Find(const char* name);
