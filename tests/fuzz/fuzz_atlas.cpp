// Atlas text of skeleton sprites: pages and regions.
#include <string>

#include "Files/Skeleton/Skeleton_Kit.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
}
}  // namespace

FUZZ_TARGET(atlas) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    std::string error;
    auto atlas = skel::Atlas_Read(reinterpret_cast<const char*>(data), size, "", nullptr, &error);
    if (!atlas) {
        if (error.empty()) __builtin_trap();
    } else {
        for (const skel::AtlasRegion& r : atlas->regions) {
            if (r.page < 0 || static_cast<size_t>(r.page) >= atlas->pages.size()) __builtin_trap();
            const skel::AtlasPage& page = atlas->pages[static_cast<size_t>(r.page)];
            // A region of a sized page lies inside it.
            if (page.width > 0 && page.height > 0 && (r.u < 0 || r.v < 0 || r.u2 > 1 || r.v2 > 1)) __builtin_trap();
        }
    }
    ResetForInput();
    return 0;
}
