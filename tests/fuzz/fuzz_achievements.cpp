// The achievement cache file of the save area: records of kind, name and value.
#include <cstring>

#include "Files/OS/OS.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(achievements) {
    size_t used = 0;
    for (const AchievementPost& post : Achievements_ParseCache(data, static_cast<int64_t>(size))) {
        // Each record takes its name, the NUL and eight bytes of kind and value.
        used += post.name.size() + 9;
        if (memchr(post.name.data(), 0, post.name.size())) __builtin_trap();
    }
    if (used > size) __builtin_trap();
    return 0;
}
