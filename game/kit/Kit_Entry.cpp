#include "kit/Kit_Entry.h"

#include <cstring>

namespace wq {

namespace {
std::vector<CompiledCodeEntry>& Registry() {
    static std::vector<CompiledCodeEntry> entries;
    return entries;
}
}  // namespace

EntryRegistration::EntryRegistration(const char* name, CompiledCodeRoutine routine) {
    Registry().push_back({name, routine});
}

const std::vector<CompiledCodeEntry>& RegisteredEntries() {
    return Registry();
}

CompiledCodeRoutine FindRegisteredEntry(const char* name) {
    for (const CompiledCodeEntry& e : Registry())
        if (std::strcmp(e.name, name) == 0) return e.routine;
    return nullptr;
}

}  // namespace wq
