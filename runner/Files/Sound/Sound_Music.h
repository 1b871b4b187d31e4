// Music through the media player (".mp3" files, and ".mid" files by their ".mp3" companion): one
// piece at a time, by file name. Until the player is built (Sound_Music_Absent.cpp) nothing plays.
#pragma once

void MP3_Play(const char* fileName, bool loop);
void MP3_Stop();
bool MP3_IsPlaying();
void MP3_SetVolume(float volume);
