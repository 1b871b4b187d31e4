#include "Files/IO/IO_LoadSave.h"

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

#include "Platform/MemoryManager.h"

namespace {

std::mutex g_lock;
std::string g_bundleOverride;
std::string g_bundleRoot;
std::string g_saveRoot;

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

// An absolute folder without a trailing '/' ("/" stays itself).
std::string NormaliseRoot(std::string folder) {
    if (folder.empty() || folder[0] != '/') folder = CurrentFolder() + "/" + folder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return CurrentFolder();
    path[n] = '\0';
    char* slash = strrchr(path, '/');
    if (slash == path) return "/";
    if (slash) *slash = '\0';
    return path;
}

std::string DefaultSaveRoot() {
    const char* override = getenv("PLOVIK_SAVE_ROOT");
    if (override && *override) return override;
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/isofront";
    const char* home = getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home && *home) return std::string(home) + "/.local/share/isofront";
    return CurrentFolder() + "/isofront";
}

// Callers hold g_lock.
const std::string& BundleRoot() {
    if (g_bundleRoot.empty()) {
        g_bundleRoot = NormaliseRoot(g_bundleOverride.empty() ? ExecutableFolder() : g_bundleOverride);
    }
    return g_bundleRoot;
}

const std::string& SaveRoot() {
    if (g_saveRoot.empty()) g_saveRoot = NormaliseRoot(DefaultSaveRoot());
    return g_saveRoot;
}

std::string Join(const std::string& root, const std::string& relative) {
    return root == "/" ? "/" + relative : root + "/" + relative;
}

// The part of `path` below `root`, or false when it is not below it.
bool Below(const std::string& path, const std::string& root, std::string* rest) {
    if (root == "/") {
        *rest = path.substr(1);
        return true;
    }
    if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/') {
        return false;
    }
    *rest = path.substr(root.size() + 1);
    return true;
}

// Joins the components of a relative name with single '/', dropping empty and "." ones; false
// for a ".." component or a name with nothing left.
bool CleanRelative(const std::string& name, std::string* out) {
    out->clear();
    size_t at = 0;
    while (at <= name.size()) {
        size_t end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        if (!out->empty()) out->push_back('/');
        *out += part;
    }
    return !out->empty();
}

// The full path of a script name under `root`. An absolute name is kept when it lies below
// either root.
bool Resolve(const char* name, bool save, std::string* full) {
    if (!name || !*name) return false;
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    std::lock_guard<std::mutex> hold(g_lock);
    const std::string& own = save ? SaveRoot() : BundleRoot();
    const std::string& other = save ? BundleRoot() : SaveRoot();
    std::string relative;
    if (path[0] != '/') {
        if (!CleanRelative(path, &relative)) return false;
        *full = Join(own, relative);
        return true;
    }
    std::string clean;
    if (!CleanRelative(path, &clean)) return false;
    clean = "/" + clean;
    if (Below(clean, own, &relative) || Below(clean, other, &relative)) {
        *full = clean;
        return true;
    }
    return false;
}

// Opens a resolved path for reading when, with its links followed, it is still a regular file
// below one of the roots. -1 otherwise.
int OpenInside(const std::string& full) {
    char real[PATH_MAX];
    if (!realpath(full.c_str(), real)) return -1;
    std::string bundle, save;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        bundle = BundleRoot();
        save = SaveRoot();
    }
    bool inside = false;
    for (const std::string* root : {&bundle, &save}) {
        char realRoot[PATH_MAX];
        std::string rest;
        if (realpath(root->c_str(), realRoot) && Below(real, realRoot, &rest)) inside = true;
    }
    if (!inside) return -1;
    const int fd = open(real, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool GetPath(char* out, size_t size, const char* name, bool save) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    std::string full;
    if (!Resolve(name, save, &full) || full.size() + 1 > size) return false;
    memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

bool FileExists(const char* name, bool save) {
    std::string full;
    if (!Resolve(name, save, &full)) return false;
    const int fd = OpenInside(full);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void* ReadFile(const char* name, int64_t* sizeOut, bool save) {
    if (sizeOut) *sizeOut = 0;
    std::string full;
    if (!Resolve(name, save, &full)) return nullptr;
    const int fd = OpenInside(full);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size < 0) {
        close(fd);
        return nullptr;
    }
    const size_t expected = static_cast<size_t>(info.st_size);
    // At least one byte, so an empty file still reads as a block.
    uint8_t* data = static_cast<uint8_t*>(
        MemoryManager::Alloc(expected ? expected : 1, "Files/IO/IO_LoadSave", __LINE__, false));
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

}  // namespace

void LoadSave_SetBundleRoot(const char* folder) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_bundleOverride = folder ? folder : "";
    g_bundleRoot.clear();
}

void LoadSave_Reset() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_bundleRoot.clear();
    g_saveRoot.clear();
}

const char* LoadSave_GetBundleRoot() {
    std::lock_guard<std::mutex> hold(g_lock);
    return BundleRoot().c_str();
}

const char* LoadSave_GetSaveRoot() {
    std::lock_guard<std::mutex> hold(g_lock);
    return SaveRoot().c_str();
}

bool LoadSave_GetSavePath(char* out, size_t size, const char* name) {
    return GetPath(out, size, name, true);
}
bool LoadSave_GetBundlePath(char* out, size_t size, const char* name) {
    return GetPath(out, size, name, false);
}
bool LoadSave_SaveFileExists(const char* name) {
    return FileExists(name, true);
}
bool LoadSave_BundleFileExists(const char* name) {
    return FileExists(name, false);
}
void* LoadSave_ReadSaveFile(const char* name, int64_t* sizeOut) {
    return ReadFile(name, sizeOut, true);
}
void* LoadSave_ReadBundleFile(const char* name, int64_t* sizeOut) {
    return ReadFile(name, sizeOut, false);
}
