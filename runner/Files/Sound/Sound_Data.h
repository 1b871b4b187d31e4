// The sound data both sound layers read from the game data: the AUDO chunk's table of entries
// (u32 byte count, then a WAV or Ogg file image) and the check that a WAV image lies inside its
// entry before the WAV loader sees it.
#pragma once

#include <cstdint>
#include <vector>

class GameDataView;

// The AUDO payload at [offset, offset + length): one pointer per entry (null for an entry offset
// of 0), each entry's byte count checked to lie inside the file. False, with the view's error set,
// when the table or an entry does not.
bool SoundData_ReadEntries(GameDataView& file, uint32_t offset, uint32_t length,
                           std::vector<const uint8_t*>* entries);
// True when the image is a RIFF WAVE file whose chunks (a "fmt " and a "data" among them) all lie
// inside its `size` bytes and whose format is PCM of 8 or 16 bits, 1 or 2 channels.
bool SoundData_WavInside(const uint8_t* image, uint32_t size);
// An "audiogroup<n>.dat" file: "FORM", size, "AUDO" at byte 8, the chunk size at 12 (not 0, inside
// the file), then the entry table of SoundData_ReadEntries with offsets from the file's start.
// False, with no entries, unless the whole file checks.
bool SoundData_ReadGroupFile(uint8_t* file, int64_t size, std::vector<const uint8_t*>* entries);
