// Until the audio engine is built: no sounds, audio assets or groups, no voices, nothing to
// update; their chunks are skipped.
#include "Files/Sound/Sound.h"

#include "Files/GameData/GameData_File.h"

void Sound_Init() {}
void Audio_Init() {}
void AudioGroup_Init() {}

bool SOND_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("SOND");
}
bool AUDO_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("AUDO");
}
bool AGRP_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("AGRP");
}

void Sound_Update() {}
bool Sound_Prepare() {
    return true;
}
void Sound_StartAudioGroups() {}
void Sound_RoomEnded(CLiveRoom*) {}
void Sound_GameEnded() {}

bool Sound_Exists(int32_t) {
    return false;
}
const char* Sound_GetName(int32_t) {
    return nullptr;
}
bool Sound_GetInfo(int32_t, int32_t*, bool*) {
    return false;
}
void Sound_Discard(int32_t) {}
void Sound_Restore(int32_t) {}
int32_t Sound_Add(const char*, int32_t, bool) {
    return -1;
}
bool Sound_Replace(int32_t, const char*, int32_t, bool) {
    return false;
}
bool Sound_Delete(int32_t) {
    return false;
}
int32_t Sound_Find(const char*) {
    return -1;
}

bool Sound_AudioExists(int32_t) {
    return false;
}
const char* Sound_AudioGetName(int32_t) {
    return nullptr;
}
int32_t Sound_AudioFind(const char*) {
    return -1;
}
