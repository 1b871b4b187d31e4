// ds_maps saved so that only the machine that saved them reads them back: the map's JSON text,
// Base64-encoded, behind an 80-character stamp derived from the machine's identifier
// (Platform_MachineId). This is a tag, not encryption: anyone can decode the text; a file or
// buffer from another machine (or one whose stamp was touched) simply does not load. The format is
// kept as it is so that saved maps stay readable.
//
// Secure form (file or buffer): 80 stamp characters, then the Base64 of the JSON text and its
// terminating zero byte; nothing follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bounds of a secure form a load accepts (anything else loads as -1).
constexpr int64_t kSecureMapMinBytes = 80;
constexpr int64_t kSecureMapMaxBytes = 64 * 1024 * 1024;

// The 80 lower-case hexadecimal characters of the identifier's stamp.
std::string DsSecure_MachineStamp(const char* machineId);
// The secure form of a JSON text under a stamp.
std::string DsSecure_Encode(const std::string& stamp, const char* json);
// A new map from secure bytes whose stamp is `stamp`; -1 for a wrong size or stamp, or a text that
// does not parse as a JSON object.
int32_t DsSecure_Decode(const uint8_t* bytes, int64_t count, const std::string& stamp);

// ds_map_secure_save: the map ("{ }" when the index names none) as the whole save-area file.
void DsSecure_SaveFile(int32_t map, const char* fileName);
// ds_map_secure_save_buffer: one buffer_text value at the buffer's position; Buffer_WriteValue's
// result.
int32_t DsSecure_SaveBuffer(int32_t map, int32_t buffer);
// ds_map_secure_load: a new map's index, or -1 (missing file, wrong size, other machine, bad JSON).
int32_t DsSecure_LoadFile(const char* fileName);
// ds_map_secure_load_buffer: the same from the buffer's position to its end; the position moves
// past what was read.
int32_t DsSecure_LoadBuffer(int32_t buffer);
