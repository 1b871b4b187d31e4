// The sound system as the rest of the runtime calls it: the start (the sound hardware opens the
// OpenAL device and context that both sound layers play in), the per-frame tick, the end, the
// SOND, AUDO and AGRP chunks, and the legacy sound layer: the table of CSound records the sound
// built-ins read and change, each played through a hardware slot of one OpenAL buffer and four
// sources taken in turn. While the game's options select the audio engine (Option_NewAudio) the
// chunks go to the engine (Audio_Main.h) and the legacy table stays empty.
#pragma once

#include <cstdint>

class CLiveRoom;
class GameDataView;

// Each empties its table (before the chunks of every load): the sounds of either layer, the
// audio entries, the audio groups.
void Sound_Init();
void Audio_ClearData();
void AudioGroup_Init();
// The SOND, AUDO and AGRP chunks; false, with the view's error set, when malformed.
bool SOND_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AUDO_Load(GameDataView& file, uint32_t offset, uint32_t length);
bool AGRP_Load(GameDataView& file, uint32_t offset, uint32_t length);

// Once per frame, before the step: the legacy hardware's fades, then Audio_Tick.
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
// The end of the run: the hardware quits (the engine shuts down, the device closes), every table
// empties and the output seam goes back to the default device.
void Sound_Reset();

// ---- The legacy sound table ----
int32_t Sound_GetCount();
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

// ---- Playing legacy sounds (the legacy sound built-ins) ----
// Each answers false when the index names no sound; nothing happens under "-noaudio".
// Plays the sound (looping or not); its own volume reaches the sample at the next tick.
bool Sound_PlayOnce(int32_t index, bool loop);
bool Sound_Stop(int32_t index);
void Sound_StopAll();
bool Sound_IsPlaying(int32_t index);
// sound_volume: stores the volume and fades to it in one step.
bool Sound_SetVolume(int32_t index, double volume);
// sound_fade: fades to the volume over the time; the stored volume stays.
bool Sound_Fade(int32_t index, double volume, int32_t milliseconds);
// Gives the sound its hardware slot (loads its sample) when it has none.
bool Sound_Touch(int32_t index);
void Sound_SetMasterVolume(float volume);

// What a prepared sound's hardware slot holds (tests): the buffer, four sources taken in turn and
// the fade under way. Null when the sound has no slot or the slot no sample.
struct HardwareSample {
    uint32_t buffer = 0;
    uint32_t sources[4] = {};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float volumeStep = 0.0f;
    int32_t stepsLeft = 0;
};
const HardwareSample* Sound_Sample(int32_t index);
