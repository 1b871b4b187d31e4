// Archives (zip_unzip): the input is unpacked into a folder of the save area. After every input,
// nothing may have been written outside that folder, and nothing anywhere may be a link.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Zip.h"
#include "fuzz/FuzzTarget.h"

namespace {
namespace fs = std::filesystem;

// A clean runtime, an empty scratch folder holding the save area, and small limits so that an
// input cannot fill the disk.
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Fuzz_EmptyScratchFolder();
    static bool saveArea = false;
    if (!saveArea) {
        const std::string save = std::string(Fuzz_ScratchFolder()) + "/save";
        setenv("PLOVIK_SAVE_ROOT", save.c_str(), 1);
        LoadSave_SetBundleRoot(Fuzz_ScratchFolder());
        saveArea = true;
    }
    LoadSave_Reset();
    Zip_SetLimits(1 << 20, 4 << 20);
}

// Aborts when anything but the archive lies outside <save>/out, or anything is a link.
void CheckWritten(const fs::path& scratch, const fs::path& archive) {
    const fs::path out = scratch / "save" / "out";
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(scratch, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (error) abort();
        const fs::path& p = it->path();
        if (it->is_symlink()) abort();
        if (p == archive || p == scratch / "save" || p == out) continue;
        const fs::path relative = p.lexically_relative(out);
        if (relative.empty() || *relative.begin() == "..") abort();
    }
}
}  // namespace

FUZZ_TARGET(zip) {
    ResetForInput();
    const fs::path scratch = Fuzz_ScratchFolder();
    const fs::path archive = scratch / "in.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    char names[4][64] = {};
    Zip_Unzip(archive.c_str(), "out", &names[0][0], 4, 64);
    CheckWritten(scratch, archive);
    Zip_SetLimits(ZIP_MAX_ENTRY_BYTES, ZIP_MAX_TOTAL_BYTES);
    Fuzz_EmptyScratchFolder();
    return 0;
}
