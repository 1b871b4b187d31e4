#include "Files/IO/IO_FileDialog.h"

#include <unistd.h>

#include <cstring>

namespace {

// The dialogs take a file buffer of 260 units; the default name keeps at most 259 bytes.
constexpr size_t kDefaultNameMax = 259;

bool RunFileDialog(bool save, const char* filter, const char* defaultName, const char* initialFolder,
                   const char* title, std::string* path) {
    DialogBackend* dialogs = Dialog_Get();
    if (!dialogs) return false;
    FileDialogRequest request;
    request.save = save;
    request.filters = FileDialog_ParseFilter(filter);
    if (defaultName) request.defaultName.assign(defaultName, strnlen(defaultName, kDefaultNameMax));
    if (initialFolder) request.initialFolder = initialFolder;
    if (title) request.title = title;
    if (save) request.defaultExtension = FileDialog_DefaultExtension(filter);

    // A dialog may move the current folder; the game's relative names must keep working.
    char saved[4096];
    bool haveFolder = getcwd(saved, sizeof saved) != nullptr;
    bool chosen = dialogs->ChooseFile(request, path);
    if (haveFolder && chdir(saved) != 0) {
        // The folder vanished meanwhile; nothing better to go back to.
    }
    return chosen;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FileDialog_ParseFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter) return pairs;
    std::vector<std::string> parts;
    const char* start = filter;
    for (const char* p = filter;; ++p) {
        if (*p == '|' || *p == '\0') {
            parts.emplace_back(start, p);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

std::string FileDialog_DefaultExtension(const char* filter) {
    if (!filter) return {};
    const char* bar = strchr(filter, '|');
    if (!bar) return {};
    const char* dot = strchr(bar + 1, '.');
    if (!dot) return {};
    const char* end = strchr(dot + 1, '|');
    return end ? std::string(dot + 1, end) : std::string(dot + 1);
}

bool Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* initialFolder,
                            const char* title, std::string* path) {
    return RunFileDialog(false, filter, defaultName, initialFolder, title, path);
}

bool Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* initialFolder,
                            const char* title, std::string* path) {
    return RunFileDialog(true, filter, defaultName, initialFolder, title, path);
}
