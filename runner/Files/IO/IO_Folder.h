// Folder and file-name operations the file layer shares: file-name splitting, folder trees and
// their deletion, file tests and attributes, wildcard listings, the private temporary folder and
// the start-up move of files whose names hold '@'. Texts are UTF-8. Returned new texts are
// memory-manager blocks that the caller frees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- File names ----

// The last position of the character `c` in the text (scanning back by UTF-8 character), or null.
const char* File_FindLastChar(const char* text, uint16_t c);
// The part before the last '\', else before the last '/'; "" when there is neither or the
// separator is the first character.
char* File_GetDirectory(const char* path);
// The part after the last '\', else after the last '/', else the whole path.
char* File_GetName(const char* path);
// The drive ("C:") and the extension with its dot, as a path splitter gives them; "" when absent.
char* File_GetDrive(const char* path);
char* File_GetExtension(const char* path);
// Removes one trailing '\' or '/' when the text has at least 2 characters.
void Path_StripTrailingBackslash(char* path);
bool Path_IsDotEntry(const char* name);

// ---- Files and folders (real paths, no resolution) ----

// 1 when the path names a regular file (not a folder or a device), else 0.
int File_Exists(const char* path);
// 1 when the path names a folder, else 0.
int Directory_Exists(const char* path);
// True when the folder was created.
bool Directory_Create(const char* path);
// Creates the folder and every missing parent; true when it exists afterwards. A relative name
// without separators fails (its parent is the empty text).
bool File_CreateDirectoryTree(const char* path);
// Creates the folders that hold the file.
void File_CreateParentDirectory(const char* path);
// Deletes a folder with everything in it, never following links: a link inside is removed, not
// entered. Only folders strictly inside the save root are deleted; true when the folder is gone.
bool Directory_DeleteTree(const char* path);

// ---- Attributes and listings ----

// Attribute bits as scripts see them: read-only 1 (no owner write permission), hidden 2 (the name
// starts with '.'), system 4 (neither file nor folder), folder 0x10, archive 0x20 (regular file).
enum : int32_t {
    FILE_ATTR_READONLY = 0x01,
    FILE_ATTR_HIDDEN = 0x02,
    FILE_ATTR_SYSTEM = 0x04,
    FILE_ATTR_DIRECTORY = 0x10,
    FILE_ATTR_ARCHIVE = 0x20,
};
// The attribute bits of the file or folder, or 0 when there is none.
int32_t File_GetAttributes(const char* path);

// The names found by the last file_find_first.
struct FileFindList {
    std::vector<std::string> names;
    int32_t index = 0;
    bool active = false;

    void Clear() {
        names.clear();
        index = 0;
        active = false;
    }
    // Ignores "." and ".." and a name already listed (exact comparison).
    void AddUnique(const char* name);
};
extern FileFindList FileFind_Results;

// Adds the names matching the save-area mask, then the bundle mask (either may be empty). The
// last component of a mask may hold '*' and '?' (matched ignoring ASCII case); names are listed
// in a fixed order. A folder is taken only when the filter has 0x10; other entries when the
// filter has no bit besides 0x10, else when their attributes share a bit with it. -1 when the
// bundle folder cannot be listed, else 0.
int File_FindMatches(FileFindList* list, const char* saveMask, const char* bundleMask, double attributes);
// True when the name matches the wildcard pattern.
bool File_WildcardMatch(const char* pattern, const char* name);

// ---- Temporary folder ----

// A private folder of this process (created under $TMPDIR or /tmp), never the user's own temp
// folder; deleted with its contents at shutdown.
void TempDirectory_Init();
// The same, as the built-in registration calls it.
void TempDirectory_InitAtRegistration();
const char* TempDirectory_Get();
void TempDirectory_DeleteAtShutdown();
// The names the runner core uses for the same.
void TempFolder_Init();
void TempFolder_Free();
// A new copy of the temporary-folder text.
char* File_GetTempDirectory();

// ---- '@' file moves ----

// Off unless enabled. When on, File_ExpandAtPaths moves every plain, visible, writable file of the
// bundle folder whose name holds '@' into the folders its parts spell ("a@b@c.txt" becomes
// a/b/c.txt). A name with an empty, "." or ".." part, or holding '\', is never moved; neither is
// a file whose destination exists.
void File_SetAtPathMovesEnabled(bool enabled);
bool File_AtPathMovesEnabled();
// Moves one file of the folder; true when it was moved.
bool File_MoveAtPath(const char* folder, const char* name);
void File_ExpandAtPaths();

// Module reset: listing, temporary folder text and the '@' option.
void Folder_Reset();
