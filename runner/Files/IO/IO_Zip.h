// Unpacking zip archives into the save area (zip_unzip; the game's first room unpacks its content
// archives this way).
//
// Archives are outside input. An entry whose name could leave the destination folder (a ".."
// component, an absolute name, a drive letter) or names the folder itself (a "." component) is
// refused, as is an entry larger than the entry limit; an entry that would bring what one call
// writes above the total limit is refused. Every refusal is logged on the trace console. An entry
// is read in bounded chunks up to the bytes it really holds, whatever size it claims. Every file
// is written through the save area's file writer, so nothing lands outside the save root.
#pragma once

#include <cstdint>

constexpr int64_t ZIP_MAX_ENTRY_BYTES = 256ll << 20;
constexpr int64_t ZIP_MAX_TOTAL_BYTES = 1ll << 30;

// Extracts every entry of the archive (a real path) to "<folder>/<entry name>". When `names` is not
// null, "<folder>/<entry name>" of entry i < count is also written at names + i × stride (at most
// stride - 1 characters). Entries of size 0 (folders among them) write nothing. Answers the number
// of entries in the archive, 0 when it cannot be opened ("Unable to open %s for decompression").
int32_t Zip_Unzip(const char* archive, const char* folder, char* names, int32_t count, int32_t stride);

// The limits in force (the defaults above unless changed); tests lower them.
void Zip_SetLimits(int64_t entryBytes, int64_t totalBytes);

// True when the entry name stays below the folder it is extracted to.
bool Zip_IsSafeEntryName(const char* name);
