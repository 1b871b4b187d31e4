// The file layer's minimal form: reading whole files from the bundle (the game's folder) and the
// save area. Names from scripts may use '\'; a name with a ".." component, or an absolute path
// outside both roots, resolves to nothing. Writing, case-insensitive lookup and the full sandbox
// come with the file layer proper.
#pragma once

#include <cstddef>
#include <cstdint>

// The bundle root: the executable's folder unless set (null restores that).
void LoadSave_SetBundleRoot(const char* folder);
// Forgets the roots so the next use reads them again (PLOVIK_SAVE_ROOT, else
// $XDG_DATA_HOME/isofront, else ~/.local/share/isofront for the save area).
void LoadSave_Reset();
// The roots in use, without a trailing '/'.
const char* LoadSave_GetBundleRoot();
const char* LoadSave_GetSaveRoot();

// The full path of `name` in the save area, respectively the bundle, written to `out` (`size`
// bytes with the NUL). False, with `out` empty, when the name is refused or does not fit.
bool LoadSave_GetSavePath(char* out, size_t size, const char* name);
bool LoadSave_GetBundlePath(char* out, size_t size, const char* name);

// True when the name resolves to a regular file that opens for reading.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// The whole file in a new memory-manager block (no terminator added; the caller frees it) and
// its size in *sizeOut when that is not null; null when the file cannot be read.
void* LoadSave_ReadSaveFile(const char* name, int64_t* sizeOut);
void* LoadSave_ReadBundleFile(const char* name, int64_t* sizeOut);
