// Replays corpus files through the fuzz targets' entries, built with the test configuration:
//
//     fuzz_replay TARGET PATH...
//
// Each PATH is a file or a folder (every file below it). Exit code 0 when every file ran; a
// finding ends the process through the sanitizers, as under the fuzzer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {
std::map<std::string, FuzzEntry>& Entries() {
    static std::map<std::string, FuzzEntry> entries;
    return entries;
}

int RunFile(FuzzEntry entry, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fprintf(stderr, "fuzz_replay: cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    entry(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    return 0;
}
}  // namespace

FuzzRegistration::FuzzRegistration(const char* name, FuzzEntry entry) {
    Entries()[name] = entry;
}

int main(int argc, char** argv) {
    if (argc < 3 || !Entries().count(argv[1])) {
        fprintf(stderr, "usage: fuzz_replay TARGET PATH...\ntargets:");
        for (const auto& [name, entry] : Entries())
            fprintf(stderr, " %s", name.c_str());
        fprintf(stderr, "\n");
        return 2;
    }
    const FuzzEntry entry = Entries()[argv[1]];
    int failures = 0, files = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::vector<std::filesystem::path> list;
        if (std::filesystem::is_directory(path)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(path))
                if (e.is_regular_file()) list.push_back(e.path());
        } else {
            list.push_back(path);
        }
        std::sort(list.begin(), list.end());
        for (const auto& file : list) {
            failures += RunFile(entry, file);
            ++files;
        }
    }
    printf("fuzz_replay %s: %d files\n", argv[1], files);
    return failures == 0 && files > 0 ? 0 : 1;
}
