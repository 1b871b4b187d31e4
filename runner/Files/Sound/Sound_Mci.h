// CD audio through a command-string interface of our own: there is no CD device here, so the
// interpreter accepts exactly the "cdaudio" commands the CD operations send, records them, and
// answers as a drive without a disc ("status cdaudio media present" is "false", other queries
// are empty) unless a test installs answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sends one command; the answer (at most replySize - 1 characters) goes into `reply` when it is
// not null. 0 for an accepted command; 263 (unrecognised command) for anything else, which is
// neither recorded nor acted on.
int32_t Mci_Send(const char* command, char* reply, int32_t replySize);
// The accepted commands sent since the reset, in order (the music's included).
const std::vector<std::string>& Mci_Sent();
void Mci_ClearSent();
// Notes a command another device took (the music's), so the log keeps the order of both.
void Mci_Record(const char* command);
// Tests: answers for queries (null: the drive without a disc); taken back by the reset.
void Mci_SetAnswers(const char* (*answer)(const char* command));
void Mci_Reset();

void CD_Init();
bool CD_Present();
int32_t CD_TrackCount();
bool CD_IsPlaying();
bool CD_IsPaused();
int32_t CD_Track();
int32_t CD_Length();
int32_t CD_TrackLength(int32_t track);
int32_t CD_Position();
int32_t CD_TrackPosition();
void CD_Play(int32_t first, int32_t last);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int32_t ms);
void CD_SetTrackPosition(int32_t ms);
void CD_OpenDoor();
void CD_CloseDoor();
// MCI_command: the answer of an accepted command, "" for anything else.
std::string Mci_Command(const char* command);
