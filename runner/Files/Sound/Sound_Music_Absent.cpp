// Until the media player is built: no music plays.
#include "Files/Sound/Sound_Music.h"

void MP3_Play(const char*, bool) {}
void MP3_Stop() {}
bool MP3_IsPlaying() {
    return false;
}
void MP3_SetVolume(float) {}
