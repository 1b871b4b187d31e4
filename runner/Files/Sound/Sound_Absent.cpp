// Until the audio engine is built: no sounds, audio assets or groups; their chunks are skipped.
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

int32_t Sound_Find(const char*) {
    return -1;
}
int32_t Audio_Find(const char*) {
    return -1;
}
