// The file sandbox: the bundle root (the folder of the game-data file, read-only game content), the
// save root (this game's folder in the user's data area, where every write goes), the two resolvers
// that turn a script's file name into a real path inside one of them, the allow-lists that admit
// paths the player chose in a file dialog, and the whole-file operations every file user goes through.
//
// Names from scripts are UTF-8, relative or absolute, and may use '\'. A resolver first makes the
// full path (taken against the current folder, '\' turned to '/', "." and ".." folded), then finds
// which root holds it: the current folder, the working folder, the bundle root or, for writing, the
// save root, each only when a separator follows it (the innermost one wins when they nest). The part
// below that root is re-rooted in the bundle (reading) or the save root (writing); a name held by
// none of them is refused unless an allow-list admits it. Existing components are matched exactly,
// then ASCII-case-insensitively. The result is checked once more with its links resolved: a read
// must stay inside the bundle or the save root, a write inside the save root (or the allow-list
// entry that admitted it). While no save root is known every write is refused and logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- Settings the start sequence gives (kept across LoadSave_Reset) ----

// The bundle root: the folder of the game-data file. Null: the executable's folder.
void LoadSave_SetBundleRoot(const char* folder);
// The game's name (the game-data header's name field); the save root is the user's data folder
// plus this name. A name that is not a single plain path component is ignored.
void LoadSave_SetGameName(const char* name);
// The text of `working_directory`, or null while there is none.
void LoadSave_SetWorkingDirectory(const char* folder);
// Forgets the cached roots and the executable path, and empties both allow-lists.
void LoadSave_Reset();

// ---- Roots ----

// The roots in use, without a trailing '/'. The save root is "" while it cannot be determined
// (PLOVIK_SAVE_ROOT unset and no game name, or no data folder); it is then tried again on each use.
// PLOVIK_SAVE_ROOT, when set, is the save root itself; otherwise $XDG_DATA_HOME (absolute) or
// ~/.local/share, then the game's name. The texts live until the next LoadSave_Reset.
const char* LoadSave_GetBundleRoot();
const char* LoadSave_GetSaveRoot();
// The same with a trailing '/' (the save root's "" stays ""). The first save root found is
// logged as "SavePrePend = %s\n".
const char* GetBundlePrePend();
const char* GetSavePrePend();
// The full path of the running executable.
const char* GetExecutablePath();

// ---- Resolvers ----

// The full form of a name: absolute (taken against the current folder), '/' separators, no empty,
// "." or ".." components, no trailing '/'. "" for a null or empty name.
std::string LoadSave_FullPath(const char* name);

// The real path for reading (bundle) or writing (save area) into *out; false and "" when refused.
// A refused write logs "Error! not allowing save with filename '%s'\n"; a write that an allow-list
// also admits but that a root redirects logs "Warning! Save location - redirected to: '%s'\n".
bool LoadSave_ResolveRead(const char* name, std::string* out);
bool LoadSave_ResolveWrite(const char* name, std::string* out);
// The same into a caller's buffer of `size` bytes: a result that does not fit counts as refused.
bool LoadSave_GetBundlePath(char* out, size_t size, const char* name);
bool LoadSave_GetSavePath(char* out, size_t size, const char* name);
// True when the path names the save root itself (never a file, never deletable).
bool LoadSave_IsSaveRoot(const std::string& path);
// True when the path lies strictly inside the save root, with links resolved.
bool LoadSave_IsInsideSaveRoot(const std::string& path);

// ---- Allow-lists ----

// Paths the player chose in a file dialog (exact entries) and folders services admit (prefix
// entries), newest first. Entries are kept in full form. An exact entry admits the same path in
// other ASCII letter case; a prefix entry admits itself and what lies below it (a separator must
// follow), case-sensitively.
struct AllowedPathEntry {
    AllowedPathEntry* next;
    std::string path;
    bool prefix;
};
struct AllowedPathList {
    AllowedPathEntry* head = nullptr;
};
extern AllowedPathList AllowedPaths_Read;
extern AllowedPathList AllowedPaths_Write;

// The entry that admits the path, or null.
const AllowedPathEntry* AllowedPath_Find(const AllowedPathList* list, const char* path, bool prefixOnly);
bool AllowedPath_Contains(const AllowedPathList* list, const char* path);
bool AllowedPath_ContainsPrefix(const AllowedPathList* list, const char* path);
void AllowedPath_Add(AllowedPathList* list, const char* path, bool prefix);
void AllowedPath_Clear(AllowedPathList* list);

// ---- Whole files ----

// The whole file at a real path in a new memory-manager block (1 byte for an empty file; no
// terminator added; the caller frees it) and its size in *sizeOut when that is not null; null
// when it is not a readable regular file or is larger than 2 GiB.
void* LoadSave_ReadFile(const char* path, int64_t* sizeOut);
// True when the path is a regular file that opens for reading.
bool LoadSave_FileExists(const char* path);

// Resolve (bundle or save area), then as above.
void* LoadSave_ReadSaveFile(const char* name, int64_t* sizeOut);
void* LoadSave_ReadBundleFile(const char* name, int64_t* sizeOut);
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// Writes the whole block to the save-area path of the name, creating its folders; true when all
// of it was written.
bool LoadSave_WriteSaveFile(const char* name, const void* data, int64_t length);
// Deletes the save-area file of the name (never a folder); true when it was deleted.
bool LoadSave_DeleteSaveFile(const char* name);

// A C stream for the path as given (no resolution), or null.
FILE* File_OpenUTF8(const char* path, const char* mode);

class IniFile;
// Reads nothing on this platform.
void LoadSave_ApplyOptions(IniFile* options);
