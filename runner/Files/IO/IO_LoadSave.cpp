#include "Files/IO/IO_LoadSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_Folder.h"
#include "Platform/MemoryManager.h"

AllowedPathList AllowedPaths_Read;
AllowedPathList AllowedPaths_Write;

namespace {

constexpr const char* kSource = "Files/IO/IO_LoadSave";
constexpr int64_t kMaxFileSize = INT32_MAX;

std::recursive_mutex g_lock;
// The roots: what callers set, and what is worked out from it (found again after a reset).
struct SandboxState {
    // Settings.
    std::string bundleOverride;
    std::string gameName;
    std::string workingDirectory;
    bool hasWorkingDirectory = false;
    // Caches.
    std::string bundleRoot;
    std::string bundlePrePend;
    std::string saveRoot;
    std::string savePrePend;
    std::string executablePath;
};
SandboxState g_roots;

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) parts.emplace_back(path, at, end - at);
        at = end + 1;
    }
    return parts;
}

std::string FullPathOf(std::string path) {
    if (path.empty()) return "";
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path[0] != '/') path = CurrentFolder() + "/" + path;
    std::vector<std::string> kept;
    for (std::string& part : SplitComponents(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string out;
    for (const std::string& part : kept) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

// The part of `path` below `root` (both full paths) in *rest; false when `root` does not hold it.
// A root holds itself (rest ""), and a separator must follow it.
bool Below(const std::string& path, const std::string& root, std::string* rest) {
    if (root.empty()) return false;
    if (root == "/") {
        if (path.empty() || path[0] != '/') return false;
        if (rest) *rest = path.substr(1);
        return true;
    }
    if (path.compare(0, root.size(), root) != 0) return false;
    if (path.size() == root.size()) {
        if (rest) rest->clear();
        return true;
    }
    if (path[root.size()] != '/') return false;
    if (rest) *rest = path.substr(root.size() + 1);
    return true;
}

std::string Join(const std::string& root, const std::string& rest) {
    if (rest.empty()) return root;
    return root == "/" ? "/" + rest : root + "/" + rest;
}

bool AsciiEqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
        if (!x) return true;
    }
}

// `root` joined with `rest`, each existing component spelt as on disk: an exact match first, else
// the smallest name that matches ignoring ASCII letter case. Components past the first one that
// matches nothing are kept as given.
std::string MatchCase(const std::string& root, const std::string& rest) {
    std::string current = root;
    const std::vector<std::string> parts = SplitComponents(rest);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string exact = Join(current, parts[i]);
        struct stat info;
        if (lstat(exact.c_str(), &info) == 0) {
            current = std::move(exact);
            continue;
        }
        std::string best;
        if (DIR* dir = opendir(current.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                if (!AsciiEqualNoCase(entry->d_name, parts[i].c_str())) continue;
                if (best.empty() || strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
            }
            closedir(dir);
        }
        if (best.empty()) {
            for (size_t j = i; j < parts.size(); ++j)
                current = Join(current, parts[j]);
            break;
        }
        current = Join(current, best);
    }
    return current;
}

// The path with the links of its existing part resolved; the missing tail is appended as it is.
// False when a component exists but cannot be resolved (a dangling or looping link, which a
// later create would follow anywhere).
bool RealPathLoose(const std::string& path, std::string* out) {
    std::string head = path;
    std::vector<std::string> tail;
    for (;;) {
        char real[PATH_MAX];
        if (realpath(head.c_str(), real)) {
            std::string result = real;
            for (auto it = tail.rbegin(); it != tail.rend(); ++it)
                result = Join(result, *it);
            *out = result;
            return true;
        }
        struct stat info;
        if (errno != ENOENT || lstat(head.c_str(), &info) == 0 || head == "/") return false;
        const size_t slash = head.rfind('/');
        if (slash == std::string::npos) return false;
        tail.push_back(head.substr(slash + 1));
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

bool InsideReal(const std::string& path, const std::string& root) {
    std::string realPath, realRoot;
    return !root.empty() && RealPathLoose(path, &realPath) && RealPathLoose(root, &realRoot) &&
           Below(realPath, realRoot, nullptr);
}

std::string ExecutableFolder() {
    const char* exe = GetExecutablePath();
    const char* slash = strrchr(exe, '/');
    if (!slash) return CurrentFolder();
    if (slash == exe) return "/";
    return std::string(exe, slash);
}

bool PlainComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// Callers hold g_lock.
const std::string& BundleRoot() {
    if (g_roots.bundleRoot.empty()) {
        g_roots.bundleRoot =
            FullPathOf(g_roots.bundleOverride.empty() ? ExecutableFolder() : g_roots.bundleOverride);
        g_roots.bundlePrePend = g_roots.bundleRoot == "/" ? "/" : g_roots.bundleRoot + "/";
    }
    return g_roots.bundleRoot;
}

std::string DataHome() {
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return dataHome;
    const char* home = getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return "";
}

const std::string& SaveRoot() {
    if (!g_roots.saveRoot.empty()) return g_roots.saveRoot;
    std::string root;
    const char* override = getenv("PLOVIK_SAVE_ROOT");
    if (override && *override) {
        root = FullPathOf(override);
    } else if (!g_roots.gameName.empty()) {
        const std::string data = DataHome();
        if (!data.empty()) root = FullPathOf(data + "/" + g_roots.gameName);
    }
    if (!root.empty()) {
        g_roots.saveRoot = root;
        g_roots.savePrePend = root == "/" ? "/" : root + "/";
        TraceConsole->Output("SavePrePend = %s\n", g_roots.savePrePend.c_str());
    }
    return g_roots.saveRoot;
}

// The longest of the candidate roots that holds `full`, with the part below it.
bool InnermostRoot(const std::string& full, const std::vector<std::string>& roots, std::string* root,
                   std::string* rest) {
    bool found = false;
    for (const std::string& candidate : roots) {
        std::string below;
        if (!Below(full, candidate, &below)) continue;
        if (!found || candidate.size() > root->size()) {
            *root = candidate;
            *rest = below;
            found = true;
        }
    }
    return found;
}

std::vector<std::string> NameRoots() {
    std::vector<std::string> roots{FullPathOf(CurrentFolder()), BundleRoot()};
    if (g_roots.hasWorkingDirectory && !g_roots.workingDirectory.empty())
        roots.push_back(FullPathOf(g_roots.workingDirectory));
    return roots;
}

// An allow-listed path: a prefix entry must still hold it with links resolved.
bool AllowedStillInside(const AllowedPathEntry* entry, const std::string& full) {
    return !entry->prefix || InsideReal(full, entry->path);
}

bool CopyOut(const std::string& path, bool ok, char* out, size_t size) {
    if (!out || size == 0) return false;
    if (!ok || path.size() + 1 > size) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

// ---- Settings ----

void LoadSave_SetBundleRoot(const char* folder) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_roots.bundleOverride = folder ? folder : "";
    g_roots.bundleRoot.clear();
    g_roots.bundlePrePend.clear();
}

void LoadSave_SetGameName(const char* name) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    const std::string text = name ? name : "";
    g_roots.gameName = PlainComponent(text) ? text : "";
    g_roots.saveRoot.clear();
    g_roots.savePrePend.clear();
}

void LoadSave_SetWorkingDirectory(const char* folder) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_roots.hasWorkingDirectory = folder != nullptr;
    g_roots.workingDirectory = folder ? folder : "";
}

void LoadSave_Reset() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_roots.bundleRoot.clear();
    g_roots.bundlePrePend.clear();
    g_roots.saveRoot.clear();
    g_roots.savePrePend.clear();
    g_roots.executablePath.clear();
    AllowedPath_Clear(&AllowedPaths_Read);
    AllowedPath_Clear(&AllowedPaths_Write);
}

// ---- Roots ----

const char* LoadSave_GetBundleRoot() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return BundleRoot().c_str();
}

const char* LoadSave_GetSaveRoot() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return SaveRoot().c_str();
}

const char* GetBundlePrePend() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    BundleRoot();
    return g_roots.bundlePrePend.c_str();
}

const char* GetSavePrePend() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    SaveRoot();
    return g_roots.savePrePend.c_str();
}

const char* GetExecutablePath() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (g_roots.executablePath.empty()) {
        char path[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            g_roots.executablePath = path;
        }
    }
    return g_roots.executablePath.c_str();
}

// ---- Resolvers ----

std::string LoadSave_FullPath(const char* name) {
    return name ? FullPathOf(name) : std::string();
}

bool LoadSave_ResolveRead(const char* name, std::string* out) {
    out->clear();
    const std::string full = LoadSave_FullPath(name);
    if (full.empty()) return false;
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    std::string root, rest;
    if (InnermostRoot(full, NameRoots(), &root, &rest)) {
        const std::string& bundle = BundleRoot();
        const std::string result = MatchCase(bundle, rest);
        if (!InsideReal(result, bundle) && !InsideReal(result, SaveRoot())) return false;
        *out = result;
        return true;
    }
    const AllowedPathEntry* entry = AllowedPath_Find(&AllowedPaths_Read, full.c_str(), false);
    if (!entry || !AllowedStillInside(entry, full)) return false;
    *out = full;
    return true;
}

bool LoadSave_ResolveWrite(const char* name, std::string* out) {
    out->clear();
    const std::string full = LoadSave_FullPath(name);
    if (full.empty()) return false;
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    const std::string& save = SaveRoot();
    const AllowedPathEntry* entry = AllowedPath_Find(&AllowedPaths_Write, full.c_str(), false);
    if (save.empty()) {
        TraceConsole->Output("Error! not allowing save with filename '%s'\n", full.c_str());
        return false;
    }
    std::vector<std::string> roots = NameRoots();
    roots.push_back(save);
    std::string root, rest, result;
    if (InnermostRoot(full, roots, &root, &rest)) {
        result = MatchCase(save, rest);
        if (entry) TraceConsole->Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
        if (InsideReal(result, save)) {
            *out = result;
            return true;
        }
    } else if (entry && AllowedStillInside(entry, full)) {
        *out = full;
        return true;
    }
    TraceConsole->Output("Error! not allowing save with filename '%s'\n", full.c_str());
    return false;
}

bool LoadSave_GetBundlePath(char* out, size_t size, const char* name) {
    std::string path;
    const bool ok = LoadSave_ResolveRead(name, &path);
    return CopyOut(path, ok, out, size);
}

bool LoadSave_GetSavePath(char* out, size_t size, const char* name) {
    std::string path;
    const bool ok = LoadSave_ResolveWrite(name, &path);
    return CopyOut(path, ok, out, size);
}

bool LoadSave_IsSaveRoot(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    const std::string& save = SaveRoot();
    if (save.empty() || path.empty()) return false;
    if (FullPathOf(path) == save) return true;
    std::string realPath, realSave;
    return RealPathLoose(FullPathOf(path), &realPath) && RealPathLoose(save, &realSave) &&
           realPath == realSave;
}

bool LoadSave_IsInsideSaveRoot(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    const std::string& save = SaveRoot();
    std::string realPath, realSave, rest;
    return !save.empty() && !path.empty() && RealPathLoose(FullPathOf(path), &realPath) &&
           RealPathLoose(save, &realSave) && Below(realPath, realSave, &rest) && !rest.empty();
}

// ---- Allow-lists ----

const AllowedPathEntry* AllowedPath_Find(const AllowedPathList* list, const char* path, bool prefixOnly) {
    if (!list || !path) return nullptr;
    const std::string full = FullPathOf(path);
    for (const AllowedPathEntry* e = list->head; e; e = e->next) {
        if (e->prefix) {
            if (Below(full, e->path, nullptr)) return e;
        } else if (!prefixOnly && AsciiEqualNoCase(full.c_str(), e->path.c_str())) {
            return e;
        }
    }
    return nullptr;
}

bool AllowedPath_Contains(const AllowedPathList* list, const char* path) {
    return AllowedPath_Find(list, path, false) != nullptr;
}

bool AllowedPath_ContainsPrefix(const AllowedPathList* list, const char* path) {
    return AllowedPath_Find(list, path, true) != nullptr;
}

void AllowedPath_Add(AllowedPathList* list, const char* path, bool prefix) {
    if (!list || !path || !*path) return;
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    list->head = new AllowedPathEntry{list->head, FullPathOf(path), prefix};
}

void AllowedPath_Clear(AllowedPathList* list) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    while (AllowedPathEntry* e = list->head) {
        list->head = e->next;
        delete e;
    }
}

// ---- Whole files ----

void* LoadSave_ReadFile(const char* path, int64_t* sizeOut) {
    if (sizeOut) *sizeOut = 0;
    if (!path || !*path) return nullptr;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
        close(fd);
        return nullptr;
    }
    const size_t expected = static_cast<size_t>(info.st_size);
    uint8_t* data =
        static_cast<uint8_t*>(MemoryManager::Alloc(expected ? expected : 1, kSource, __LINE__, false));
    // A file that shrinks while it is read gives the bytes it still had.
    size_t got = 0;
    bool failed = false;
    while (got < expected) {
        const ssize_t n = read(fd, data + got, expected - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (failed) {
        MemoryManager::Free(data);
        return nullptr;
    }
    if (sizeOut) *sizeOut = static_cast<int64_t>(got);
    return data;
}

bool LoadSave_FileExists(const char* path) {
    if (!path || !*path) return false;
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void* LoadSave_ReadSaveFile(const char* name, int64_t* sizeOut) {
    if (sizeOut) *sizeOut = 0;
    std::string path;
    return LoadSave_ResolveWrite(name, &path) ? LoadSave_ReadFile(path.c_str(), sizeOut) : nullptr;
}

void* LoadSave_ReadBundleFile(const char* name, int64_t* sizeOut) {
    if (sizeOut) *sizeOut = 0;
    std::string path;
    return LoadSave_ResolveRead(name, &path) ? LoadSave_ReadFile(path.c_str(), sizeOut) : nullptr;
}

bool LoadSave_SaveFileExists(const char* name) {
    std::string path;
    return LoadSave_ResolveWrite(name, &path) && LoadSave_FileExists(path.c_str());
}

bool LoadSave_BundleFileExists(const char* name) {
    std::string path;
    return LoadSave_ResolveRead(name, &path) && LoadSave_FileExists(path.c_str());
}

bool LoadSave_WriteSaveFile(const char* name, const void* data, int64_t length) {
    std::string path;
    if (length < 0 || (length > 0 && !data) || !LoadSave_ResolveWrite(name, &path)) return false;
    if (LoadSave_IsSaveRoot(path)) return false;
    File_CreateParentDirectory(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int64_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, bytes + done, static_cast<size_t>(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    const bool closed = close(fd) == 0;
    return closed && done == length;
}

bool LoadSave_DeleteSaveFile(const char* name) {
    std::string path;
    if (!LoadSave_ResolveWrite(name, &path) || LoadSave_IsSaveRoot(path)) return false;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

FILE* File_OpenUTF8(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return fopen(path, mode);
}

void LoadSave_ApplyOptions(IniFile*) {}
