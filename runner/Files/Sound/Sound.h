// The audio engine as the rest of the runtime calls it: the per-tick update, the preparation at
// start, the legacy sound table (SOND chunk) the sound built-ins read and change, and the audio
// assets and audio groups of the newer audio system (AUDO, AGRP chunks).
#pragma once

#include <cstdint>

class CLiveRoom;
class GameDataView;

// Each empties its table (before the chunks of every load).
void Sound_Init();
void Audio_Init();
void AudioGroup_Init();
// The SOND, AUDO and AGRP chunks; false, with the view's error set, when malformed.
bool SOND_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AUDO_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AGRP_Load(GameDataView& file, uint32_t offset, uint32_t length);

// Once per tick, before the step: voices, streams and emitters.
void Sound_Update();
// At start, after the rooms: the audio hardware, the audio system and the legacy sounds; false
// stops the start ("Failed to prepare the sounds.").
bool Sound_Prepare();
// Loads the audio groups marked for loading at start (skipped when audio is disabled).
void Sound_StartAudioGroups();
// Room end: the audio emitters of the room's instances go.
void Sound_RoomEnded(CLiveRoom* room);
// After the game's last room: every sound stops.
void Sound_GameEnded();

// ---- The legacy sound table ----
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);  // null when there is no such sound
// The sound's kind and preload flag; false when the slot holds no sound.
bool Sound_GetInfo(int32_t index, int32_t* kind, bool* preload);
// Forgets, respectively makes again, the sound's hardware voice.
void Sound_Discard(int32_t index);
void Sound_Restore(int32_t index);
// The new index or -1.
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload);
bool Sound_Delete(int32_t index);
int32_t Sound_Find(const char* name);  // -1 when no sound has the name

// ---- Audio assets of the new audio system ----
bool Sound_AudioExists(int32_t id);
const char* Sound_AudioGetName(int32_t id);  // null when there is no such asset
int32_t Sound_AudioFind(const char* name);   // -1 when no asset has the name
