#include "Files/Base/Base_Random.h"

namespace {

constexpr uint32_t kMaskCurrent = 0xDA442D24u;
constexpr uint32_t kMaskOld = 0xDA442D20u;

uint32_t g_state[16];
uint32_t g_index;
int32_t g_seed;
uint32_t g_mask = kMaskCurrent;

}  // namespace

int32_t Random_SetSeed(int32_t seed) {
    int32_t v = seed;
    for (uint32_t& word : g_state) {
        // The sum wraps in 32 bits; read as signed, it is shifted arithmetically.
        const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(v) * 214013u + 2531011u);
        v = (sum >> 16) & 0x7FFFFFFF;
        word = static_cast<uint32_t>(v);
    }
    g_index = 0;
    g_seed = seed;
    return seed;
}

int32_t Random_GetSeed() {
    return g_seed;
}

void Random_UseOldVersion(bool oldVersion) {
    g_mask = oldVersion ? kMaskOld : kMaskCurrent;
}

uint32_t Random_Next32() {
    uint32_t a = g_state[g_index];
    uint32_t c = g_state[(g_index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = g_state[(g_index + 9) & 15];
    c ^= c >> 11;
    a = b ^ c;
    g_state[g_index] = a;
    const uint32_t d = a ^ ((a << 5) & g_mask);
    g_index = (g_index + 15) & 15;
    a = g_state[g_index];
    g_state[g_index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return g_state[g_index];
}

double Random_Real(double x) {
    return x * (static_cast<double>(Random_Next32()) / 4294967296.0);
}

uint32_t Random_Int(int32_t n) {
    const uint32_t draw = Random_Next32();
    // |n| in unsigned arithmetic, so the most negative bound is 2^31 rather than an overflow.
    const uint32_t bound = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return bound ? draw % bound : 0;
}

int64_t Random_Int64(int64_t n) {
    const uint64_t low = Random_Next32();
    const uint64_t high = Random_Next32();
    const uint64_t draw = ((high << 32) | low) & 0x7FFFFFFFFFFFFFFFull;
    const uint64_t bound = n < 0 ? 0u - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (!bound) return 0;
    const int64_t r = static_cast<int64_t>(draw % bound);  // below 2^63: fits
    return n < 0 ? -r : r;
}

void Random_Reset() {
    for (uint32_t& word : g_state)
        word = 0;
    g_index = 0;
    g_seed = 0;
    g_mask = kMaskCurrent;
}
