// Input recording and playback: a file of fixed-size records, one per game step, each the step
// input state after that step's input phase. No header; little-endian numbers.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t IO_RECORD_SIZE = 3034;

// Set by the start sequence from "-record" and "-playback" (the name is copied).
void IO_SetRecordingOptions(bool record, bool playback, const char* fileName);
bool IO_IsRecording();
bool IO_IsPlayingBack();

// Opens the file the options name (called by IO_Init). Playback wins over recording.
void IO_OpenRecording();
void IO_CloseRecording();
inline void IO_StopRecording() {
    IO_CloseRecording();
}

// One record of the step state, and back.
void IO_RecordEncode(uint8_t out[IO_RECORD_SIZE]);
// Applies the whole fields held in the first `size` bytes of `in`.
void IO_RecordDecode(const uint8_t* in, size_t size);

void IO_RecordWrite();
void IO_PlaybackRead();

// Forgets the options and closes the file.
void IO_RecordingReset();
