#include "Files/Base/Base_Random.h"

namespace {

constexpr uint32_t kMaskCurrent = 0xDA442D24u;
constexpr uint32_t kMaskOld = 0xDA442D20u;

struct Generator {
    uint32_t state[16];
    uint32_t index;
    int32_t seed;
    uint64_t draws;  // steps since the last seeding
};

// [0] the simulation generator, [1] the cosmetic one; draws come from the selected one.
Generator g_generators[2];
Generator* g_selected = &g_generators[0];
uint32_t g_mask = kMaskCurrent;

Generator& Of(RandomStream stream) {
    return g_generators[stream == RandomStream::Cosmetic ? 1 : 0];
}

void Seed(Generator& g, int32_t seed) {
    int32_t v = seed;
    for (uint32_t& word : g.state) {
        // The sum wraps in 32 bits; read as signed, it is shifted arithmetically.
        const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(v) * 214013u + 2531011u);
        v = (sum >> 16) & 0x7FFFFFFF;
        word = static_cast<uint32_t>(v);
    }
    g.index = 0;
    g.seed = seed;
    g.draws = 0;
}

}  // namespace

int32_t Random_SetSeed(int32_t seed) {
    Seed(*g_selected, seed);
    return seed;
}

int32_t Random_GetSeed() {
    return g_selected->seed;
}

void Random_SetStreamSeed(RandomStream stream, int32_t seed) {
    Seed(Of(stream), seed);
}

RandomStream Random_Select(RandomStream stream) {
    const RandomStream before = Random_Selected();
    g_selected = &Of(stream);
    return before;
}

RandomStream Random_Selected() {
    return g_selected == &g_generators[1] ? RandomStream::Cosmetic : RandomStream::Simulation;
}

void Random_UseOldVersion(bool oldVersion) {
    g_mask = oldVersion ? kMaskOld : kMaskCurrent;
}

uint64_t Random_Draws(RandomStream stream) {
    return Of(stream).draws;
}

uint32_t Random_Next32() {
    uint32_t* const state = g_selected->state;
    uint32_t& index = g_selected->index;
    ++g_selected->draws;
    uint32_t a = state[index];
    uint32_t c = state[(index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(index + 9) & 15];
    c ^= c >> 11;
    a = b ^ c;
    state[index] = a;
    const uint32_t d = a ^ ((a << 5) & g_mask);
    index = (index + 15) & 15;
    a = state[index];
    state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[index];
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
    for (Generator& g : g_generators) {
        for (uint32_t& word : g.state)
            word = 0;
        g.index = 0;
        g.seed = 0;
        g.draws = 0;
    }
    g_selected = &g_generators[0];
    g_mask = kMaskCurrent;
}
