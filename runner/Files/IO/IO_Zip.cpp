#include "Files/IO/IO_Zip.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"

namespace {
// The longest "<folder>/<entry>" path a write accepts.
constexpr size_t kMaxPath = 1023;
constexpr size_t kReadChunk = 1 << 20;
int64_t g_entryLimit = ZIP_MAX_ENTRY_BYTES;
int64_t g_totalLimit = ZIP_MAX_TOTAL_BYTES;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads the entry whole into `data` (`size` bytes claimed). The buffer grows a chunk at a time as
// bytes arrive, so a claimed size the entry does not hold allocates nothing for it. A short read is
// noted and reading goes on with what remains; false when the entry cannot be read at all.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::vector<uint8_t>* data, zip_uint64_t size) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
    data->clear();
    if (!file) return false;
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_uint64_t want = std::min<zip_uint64_t>(size - done, kReadChunk);
        data->resize(done + want);
        const zip_int64_t got = zip_fread(file.get(), data->data() + done, want);
        if (got < 0) return false;
        if (static_cast<zip_uint64_t>(got) < want) printf("read underflow detected\n");
        if (got == 0) break;  // nothing more arrives
        done += static_cast<zip_uint64_t>(got);
    }
    data->resize(done);
    return true;
}
}  // namespace

void Zip_SetLimits(int64_t entryBytes, int64_t totalBytes) {
    g_entryLimit = entryBytes;
    g_totalLimit = totalBytes;
}

bool Zip_IsSafeEntryName(const char* name) {
    if (!name || !*name) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    // No "." or ".." component, with either separator: "." alone names the destination itself.
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - start == 1 && start[0] == '.') return false;
            if (p - start == 2 && start[0] == '.' && start[1] == '.') return false;
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return true;
}

int32_t Zip_Unzip(const char* archivePath, const char* folder, char* names, int32_t count, int32_t stride) {
    if (!archivePath) return 0;
    if (!folder) folder = "";
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath, ZIP_RDONLY, &error));
    if (!archive) {
        TraceConsole->Output("Unable to open %s for decompression", archivePath);
        return 0;
    }
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    int64_t written = 0;
    std::vector<uint8_t> data;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, 0);
        if (!name) continue;
        if (names && i < count && stride > 0)
            snprintf(names + static_cast<size_t>(i) * static_cast<size_t>(stride),
                     static_cast<size_t>(stride), "%s/%s", folder, name);
        if (!Zip_IsSafeEntryName(name)) {
            TraceConsole->Output("UNZIP: refusing entry \"%s\": its name leaves the destination folder\n",
                                 name);
            continue;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            TraceConsole->Output("UNZIP: Failed to read compressed file entry %s\n", name);
            continue;
        }
        if (stat.size == 0) continue;
        if (stat.size > static_cast<zip_uint64_t>(g_entryLimit) ||
            written + static_cast<int64_t>(stat.size) > g_totalLimit) {
            TraceConsole->Output("UNZIP: refusing entry \"%s\": %llu bytes is more than allowed\n", name,
                                 static_cast<unsigned long long>(stat.size));
            continue;
        }
        std::string path = std::string(folder) + "/" + name;
        if (path.size() > kMaxPath) {
            TraceConsole->Output("UNZIP: refusing entry \"%s\": its path is too long\n", name);
            continue;
        }
        if (!ReadEntry(archive.get(), index, &data, stat.size)) {
            TraceConsole->Output("UNZIP: Failed to read compressed file entry %s\n", name);
            continue;
        }
        if (data.empty()) continue;
        written += static_cast<int64_t>(data.size());
        if (!LoadSave_WriteSaveFile(path.c_str(), data.data(), static_cast<int64_t>(data.size())))
            TraceConsole->Output("UNZIP: Failed to write compressed file entry :o");
    }
    return static_cast<int32_t>(std::min<zip_int64_t>(entries, INT32_MAX));
}
