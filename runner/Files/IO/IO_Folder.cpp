#include "Files/IO/IO_Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_UTF8.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

FileFindList FileFind_Results;

namespace {

constexpr const char* kSource = "Files/IO/IO_Folder";
constexpr int kMaxTreeDepth = 256;

std::string g_tempDirectory;
bool g_tempCreated = false;
bool g_atPathMoves = false;

char* NewText(const char* begin, size_t length) {
    char* text = static_cast<char*>(MemoryManager::Alloc(length + 1, kSource, __LINE__, false));
    if (length) memcpy(text, begin, length);
    text[length] = '\0';
    return text;
}

char* NewText(const std::string& s) {
    return NewText(s.data(), s.size());
}

// The last separator: '\' when there is one, else '/'.
const char* LastSeparator(const char* path) {
    const char* back = File_FindLastChar(path, '\\');
    return back ? back : File_FindLastChar(path, '/');
}

bool AsciiLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// The entries of a folder, without "." and "..", in a fixed order.
bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        if (!Path_IsDotEntry(entry->d_name)) names->emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names->begin(), names->end(), AsciiLess);
    return true;
}

int32_t AttributesOf(const std::string& path, const char* name) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return 0;
    int32_t bits = 0;
    if (S_ISDIR(info.st_mode)) {
        bits |= FILE_ATTR_DIRECTORY;
    } else if (S_ISREG(info.st_mode)) {
        bits |= FILE_ATTR_ARCHIVE;
    } else {
        bits |= FILE_ATTR_SYSTEM;
    }
    if (!(info.st_mode & S_IWUSR)) bits |= FILE_ATTR_READONLY;
    if (name[0] == '.') bits |= FILE_ATTR_HIDDEN;
    return bits;
}

// Deletes the entry `name` of the folder open as `parent` when it is a folder, with everything in
// it. Links are never entered (O_NOFOLLOW on every folder opened).
bool DeleteTreeAt(int parent, const char* name, int depth) {
    if (depth > kMaxTreeDepth) return false;
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) fchmod(fd, info.st_mode | S_IRWXU);
    const int listFd = dup(fd);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) close(listFd);
        close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (!Path_IsDotEntry(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    bool ok = true;
    for (const std::string& entry : names) {
        struct stat child;
        if (fstatat(fd, entry.c_str(), &child, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(child.st_mode) ? !DeleteTreeAt(fd, entry.c_str(), depth + 1)
                                   : unlinkat(fd, entry.c_str(), 0) != 0) {
            ok = false;
            break;
        }
    }
    close(fd);
    return ok && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// Deletes the folder at a full path without following links.
bool DeleteTreeNoFollow(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size()) return false;
    const std::string parentPath = slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    const int parent = open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    const bool ok = DeleteTreeAt(parent, name.c_str(), 0);
    close(parent);
    return ok;
}

bool Visible(const char* name) {
    return name[0] != '.';
}

}  // namespace

// ---- File names ----

const char* File_FindLastChar(const char* text, uint16_t c) {
    if (!text) return nullptr;
    const char* p = text + strlen(text);
    while (p > text) {
        --p;
        while (p > text && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            --p;
        if (UTF8_Peek(p) == c) return p;
    }
    return nullptr;
}

char* File_GetDirectory(const char* path) {
    if (!path) return NewText("", 0);
    const char* sep = LastSeparator(path);
    if (!sep || sep == path) return NewText("", 0);
    return NewText(path, static_cast<size_t>(sep - path));
}

char* File_GetName(const char* path) {
    if (!path) return NewText("", 0);
    const char* sep = LastSeparator(path);
    const char* name = sep ? sep + 1 : path;
    return NewText(name, strlen(name));
}

char* File_GetDrive(const char* path) {
    if (path && path[0] && path[1] == ':') return NewText(path, 2);
    return NewText("", 0);
}

char* File_GetExtension(const char* path) {
    if (!path) return NewText("", 0);
    const char* name = path;
    if (name[0] && name[1] == ':') name += 2;
    for (const char* p = name; *p; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    const char* dot = strrchr(name, '.');
    return dot ? NewText(dot, strlen(dot)) : NewText("", 0);
}

void Path_StripTrailingBackslash(char* path) {
    if (!path) return;
    const size_t n = strlen(path);
    if (n >= 2 && (path[n - 1] == '\\' || path[n - 1] == '/')) path[n - 1] = '\0';
}

bool Path_IsDotEntry(const char* name) {
    return name && name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// ---- Files and folders ----

int File_Exists(const char* path) {
    struct stat info;
    return path && *path && stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

int Directory_Exists(const char* path) {
    struct stat info;
    return path && *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

bool Directory_Create(const char* path) {
    return path && *path && mkdir(path, 0777) == 0;
}

bool File_CreateDirectoryTree(const char* path) {
    if (!path || !*path) return false;
    std::string copy(path);
    Path_StripTrailingBackslash(copy.data());
    copy.resize(strlen(copy.c_str()));
    // The file-system root needs no creating; any other short name (such as "/a") is created as usual.
    if (copy == "/" || Directory_Exists(copy.c_str())) return true;
    char* parent = File_GetDirectory(copy.c_str());
    bool ok = true;
    if (copy != parent) ok = File_CreateDirectoryTree(parent) && Directory_Create(copy.c_str());
    MM_FREE(parent);
    return ok;
}

void File_CreateParentDirectory(const char* path) {
    if (!path) return;
    std::string copy(path, strnlen(path, 2047));
    size_t cut = copy.rfind('\\');
    if (cut == std::string::npos) cut = copy.rfind('/');
    if (cut == std::string::npos) return;
    copy.resize(cut);
    File_CreateDirectoryTree(copy.c_str());
}

bool Directory_DeleteTree(const char* path) {
    if (!path || !*path) return false;
    const std::string full = LoadSave_FullPath(path);
    struct stat info;
    if (lstat(full.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (!LoadSave_IsInsideSaveRoot(full)) return false;
    return DeleteTreeNoFollow(full);
}

// ---- Attributes and listings ----

int32_t File_GetAttributes(const char* path) {
    if (!path || !*path) return 0;
    const char* sep = strrchr(path, '/');
    return AttributesOf(path, sep ? sep + 1 : path);
}

void FileFindList::AddUnique(const char* name) {
    if (!name || Path_IsDotEntry(name)) return;
    for (const std::string& known : names) {
        if (known == name) return;
    }
    names.emplace_back(name);
}

bool File_WildcardMatch(const char* pattern, const char* name) {
    // "*.*" is every name, also one without a dot.
    if (strcmp(pattern, "*.*") == 0) return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        unsigned char p = static_cast<unsigned char>(*pattern), n = static_cast<unsigned char>(*name);
        if (p >= 'A' && p <= 'Z') p += 32;
        if (n >= 'A' && n <= 'Z') n += 32;
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?') {
            ++pattern;
            UTF8_Decode(&name);
        } else if (*pattern && p == n) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            UTF8_Decode(&resume);
            name = resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

int File_FindMatches(FileFindList* list, const char* saveMask, const char* bundleMask, double attributes) {
    const int32_t filter = std::isfinite(attributes) && std::fabs(attributes) < 2147483648.0
                               ? static_cast<int32_t>(attributes)
                               : 0;
    int result = 0;
    const char* masks[2] = {saveMask, bundleMask};
    for (int m = 0; m < 2; ++m) {
        const char* mask = masks[m];
        bool listed = false;
        if (mask && *mask) {
            const char* sep = strrchr(mask, '/');
            const std::string folder =
                sep ? std::string(mask, sep == mask ? 1 : static_cast<size_t>(sep - mask)) : "";
            const char* pattern = sep ? sep + 1 : mask;
            std::vector<std::string> names;
            listed = ListFolder(folder, &names);
            for (const std::string& name : names) {
                if (!File_WildcardMatch(pattern, name.c_str())) continue;
                const std::string path = folder.empty() ? name : (folder == "/" ? "/" : folder + "/") + name;
                const int32_t a = AttributesOf(path, name.c_str()) & 0x37;
                const bool take = (a & FILE_ATTR_DIRECTORY)
                                      ? (filter & FILE_ATTR_DIRECTORY) != 0
                                      : (filter & ~FILE_ATTR_DIRECTORY) == 0 || (filter & a) != 0;
                if (take) list->AddUnique(name.c_str());
            }
        }
        if (m == 1 && !listed) result = -1;
    }
    return result;
}

// ---- Temporary folder ----

void TempDirectory_Init() {
    if (g_tempCreated && Directory_Exists(g_tempDirectory.c_str())) return;
    const char* base = getenv("TMPDIR");
    std::string pattern =
        (base && base[0] == '/' ? std::string(base) : std::string("/tmp")) + "/plovik-XXXXXX";
    if (mkdtemp(pattern.data())) {
        g_tempDirectory = pattern;
        g_tempCreated = true;
    } else {
        g_tempDirectory.clear();
        g_tempCreated = false;
    }
}

void TempDirectory_InitAtRegistration() {
    TempDirectory_Init();
}

const char* TempDirectory_Get() {
    return g_tempDirectory.c_str();
}

void TempDirectory_DeleteAtShutdown() {
    if (g_tempCreated) DeleteTreeNoFollow(g_tempDirectory);
    g_tempCreated = false;
    g_tempDirectory.clear();
}

void TempFolder_Init() {
    TempDirectory_Init();
}
void TempFolder_Free() {
    TempDirectory_DeleteAtShutdown();
}

char* File_GetTempDirectory() {
    return NewText(g_tempDirectory);
}

// ---- '@' file moves ----

void File_SetAtPathMovesEnabled(bool enabled) {
    g_atPathMoves = enabled;
}
bool File_AtPathMovesEnabled() {
    return g_atPathMoves;
}

bool File_MoveAtPath(const char* folder, const char* name) {
    if (!folder || !name || !strchr(name, '@') || strchr(name, '/') || strchr(name, '\\')) return false;
    std::vector<std::string> parts;
    const char* at = name;
    for (;;) {
        const char* next = strchr(at, '@');
        parts.emplace_back(at, next ? static_cast<size_t>(next - at) : strlen(at));
        if (!next) break;
        at = next + 1;
    }
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    std::string target = folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += "/" + parts[i];
        if (!Directory_Exists(target.c_str()) && !Directory_Create(target.c_str())) return false;
    }
    target += "/" + parts.back();
    const std::string source = std::string(folder) + "/" + name;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0) return false;
    return rename(source.c_str(), target.c_str()) == 0;
}

void File_ExpandAtPaths() {
    if (!g_atPathMoves) return;
    const std::string bundle = LoadSave_GetBundleRoot();
    std::vector<std::string> names;
    if (!ListFolder(bundle, &names)) return;
    for (const std::string& name : names) {
        if (name.find('@') == std::string::npos || !Visible(name.c_str())) continue;
        const std::string path = bundle + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (AttributesOf(path, name.c_str()) & (FILE_ATTR_READONLY | FILE_ATTR_HIDDEN | FILE_ATTR_SYSTEM))
            continue;
        File_MoveAtPath(bundle.c_str(), name.c_str());
    }
}

void Folder_Reset() {
    FileFind_Results.Clear();
    TempDirectory_DeleteAtShutdown();
    g_atPathMoves = false;
}
