#include "Files/OS/OS_MachineId.h"

#include <cstdio>
#include <cstring>

const char* const MachineIdFallback = "isofront-no-machine-id";

namespace {
// The first line of the file without surrounding blanks; "" when it cannot be read.
std::string FirstLine(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) return "";
    char line[1024];
    const size_t n = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[n] = 0;
    size_t end = strcspn(line, "\r\n");
    size_t start = 0;
    while (start < end && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return std::string(line + start, end - start);
}
}  // namespace

std::string Platform_MachineIdFrom(const char* const* paths, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        std::string id = FirstLine(paths[i]);
        if (!id.empty()) return id;
    }
    return MachineIdFallback;
}

std::string Platform_MachineId() {
    static const char* const kFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    return Platform_MachineIdFrom(kFiles, 2);
}
