// Music of the legacy sound layer: ".mp3" files (and ".mid" files by their ".mp3" companion), one
// piece at a time, sent as command strings to a small media device of our own. Each piece opens
// under the next alias "MediaFile<n>"; a piece that ended by itself stays open, so the next play
// opens the next alias. The device decodes with libmpg123 on a thread of each open alias and
// plays on an OpenAL source of its own in the current context.
#pragma once

#include <cstdint>
#include <string>

// Opens and plays the file (a bundle file; the name is resolved as every game file is) at the
// volume (0 to 1).
void MP3_Play(const char* fileName, bool loop, float volume);
// Seeks to the start, stops and closes the current alias while it plays or is paused.
void MP3_Stop();
bool MP3_IsOpen();
bool MP3_IsPlaying();
void MP3_SetVolume(float volume);
// The alias number of the current music; 0 when none was opened.
int32_t MP3_AliasCount();

// The media device: one command, the answer (at most replySize - 1 characters) into `reply` when
// it is not null. 0 when done, else an error code whose text Media_ErrorText gives. Commands:
//   open "<path>" type mpegvideo alias MediaFile<n>
//   set MediaFile<n> time format milliseconds | set MediaFile<n> seek exactly on
//   play MediaFile<n> [repeat] | stop MediaFile<n> | seek MediaFile<n> to start | close MediaFile<n>
//   setaudio MediaFile<n> volume to <0..1000> | status MediaFile<n> mode
// Only the music sends them: scripts' MCI_command never reaches this device.
int32_t Media_Send(const char* command, char* reply, int32_t replySize);
std::string Media_ErrorText(int32_t code);

// Tests: waits (at most two seconds) until the alias's thread has run `rounds` more rounds; false
// when the alias is not open, has no thread yet, or the time ran out.
bool Media_WaitRounds(int32_t alias, int32_t rounds);

// Closes every alias (joining its thread) and starts the numbering again: game end, tests.
void Music_Reset();
