#include "Files/Base/Base_Hash.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// CRC-32

namespace {
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[255] == 0x2D02EF8Du);
}  // namespace

void CRC32_BuildTable() {}

uint32_t CRC32_Buffer(const void* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p) return crc;
    for (size_t i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t CRC32_String(const char* text) {
    if (!text) return 0xFFFFFFFFu;
    return CRC32_Buffer(text, strlen(text));
}

// ---------------------------------------------------------------------------------------------
// MurmurHash3 x86 32-bit

namespace {
inline uint32_t Rotl32(uint32_t x, int r) {
    return (x << r) | (x >> (32 - r));
}
inline uint32_t Load32LE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Store32LE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace

uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t c1 = 0xCC9E2D51u, c2 = 0x1B873593u;
    uint32_t h = seed;
    size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k = Load32LE(bytes + i * 4);
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl32(h, 13);
        h = h * 5 + 0xE6546B64u;
    }
    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
        case 3:
            k ^= uint32_t(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            k ^= uint32_t(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = Rotl32(k, 15);
            k *= c2;
            h ^= k;
    }
    h ^= uint32_t(length);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

uint32_t MurmurHash3_String(const char* text) {
    if (!text) return 0;
    return MurmurHash3_32(text, strlen(text), 0);
}

// ---------------------------------------------------------------------------------------------
// MD5 (RFC 1321)

namespace {
constexpr uint32_t kMd5Sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kMd5Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Md5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = Load32LE(block + i * 4);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        int round = i / 16;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                g = (5 * i + 1) & 15;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) & 15;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) & 15;
                break;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl32(a + f + kMd5Sine[i] + x[g], kMd5Shift[round][i & 3]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
}  // namespace

void MD5_Init(MD5Context* context) {
    context->bits[0] = context->bits[1] = 0;
    context->state[0] = 0x67452301u;
    context->state[1] = 0xEFCDAB89u;
    context->state[2] = 0x98BADCFEu;
    context->state[3] = 0x10325476u;
    memset(context->in, 0, sizeof context->in);
    memset(context->digest, 0, sizeof context->digest);
}

void MD5_Update(MD5Context* context, const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || length == 0) return;
    uint32_t used = (context->bits[0] >> 3) & 0x3F;
    uint32_t before = context->bits[0];
    context->bits[0] += uint32_t(length << 3);
    if (context->bits[0] < before) context->bits[1]++;
    context->bits[1] += uint32_t(uint64_t(length) >> 29);
    if (used) {
        size_t room = 64 - used;
        if (length < room) {
            memcpy(context->in + used, p, length);
            return;
        }
        memcpy(context->in + used, p, room);
        Md5Transform(context->state, context->in);
        p += room;
        length -= room;
    }
    for (; length >= 64; p += 64, length -= 64)
        Md5Transform(context->state, p);
    memcpy(context->in, p, length);
}

void MD5_Final(MD5Context* context) {
    uint32_t used = (context->bits[0] >> 3) & 0x3F;
    uint8_t* q = context->in + used;
    *q++ = 0x80;
    uint32_t room = 64 - 1 - used;
    if (room < 8) {
        memset(q, 0, room);
        Md5Transform(context->state, context->in);
        memset(context->in, 0, 56);
    } else {
        memset(q, 0, room - 8);
    }
    Store32LE(context->in + 56, context->bits[0]);
    Store32LE(context->in + 60, context->bits[1]);
    Md5Transform(context->state, context->in);
    for (int i = 0; i < 4; ++i)
        Store32LE(context->digest + i * 4, context->state[i]);
    memset(context->in, 0, sizeof context->in);
}

// ---------------------------------------------------------------------------------------------
// SHA-1 (RFC 3174)

namespace {
void Sha1ProcessBlock(SHA1Context* context) {
    static constexpr uint32_t k[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* b = context->block + t * 4;
        w[t] = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
    }
    for (int t = 16; t < 80; ++t)
        w[t] = Rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = context->intermediate[0], b = context->intermediate[1], c = context->intermediate[2],
             d = context->intermediate[3], e = context->intermediate[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20) {
            f = (b & c) | (~b & d);
        } else if (t < 40 || t >= 60) {
            f = b ^ c ^ d;
        } else {
            f = (b & c) | (b & d) | (c & d);
        }
        uint32_t temp = Rotl32(a, 5) + f + e + w[t] + k[t / 20];
        e = d;
        d = c;
        c = Rotl32(b, 30);
        b = a;
        a = temp;
    }
    context->intermediate[0] += a;
    context->intermediate[1] += b;
    context->intermediate[2] += c;
    context->intermediate[3] += d;
    context->intermediate[4] += e;
    context->blockIndex = 0;
}
}  // namespace

void SHA1_Reset(SHA1Context* context) {
    context->lengthLow = context->lengthHigh = 0;
    context->blockIndex = 0;
    context->intermediate[0] = 0x67452301u;
    context->intermediate[1] = 0xEFCDAB89u;
    context->intermediate[2] = 0x98BADCFEu;
    context->intermediate[3] = 0x10325476u;
    context->intermediate[4] = 0xC3D2E1F0u;
    memset(context->block, 0, sizeof context->block);
    context->computed = false;
    context->corrupted = false;
}

void SHA1_Input(SHA1Context* context, const void* data, size_t length) {
    if (length == 0) return;
    if (context->computed) context->corrupted = true;
    if (context->corrupted || !data) return;
    uint64_t bits = uint64_t(context->lengthHigh) << 32 | context->lengthLow;
    if (length > (UINT64_MAX - bits) / 8) {
        context->corrupted = true;
        return;
    }
    bits += uint64_t(length) * 8;
    context->lengthLow = uint32_t(bits);
    context->lengthHigh = uint32_t(bits >> 32);
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        size_t take = 64 - size_t(context->blockIndex);
        if (take > length) take = length;
        memcpy(context->block + context->blockIndex, p, take);
        context->blockIndex += int(take);
        p += take;
        length -= take;
        if (context->blockIndex == 64) Sha1ProcessBlock(context);
    }
}

bool SHA1_Result(SHA1Context* context) {
    if (context->corrupted) return false;
    if (context->computed) return true;
    int i = context->blockIndex;
    context->block[i++] = 0x80;
    if (i > 56) {
        memset(context->block + i, 0, size_t(64 - i));
        Sha1ProcessBlock(context);
        i = 0;
    }
    memset(context->block + i, 0, size_t(56 - i));
    for (int n = 0; n < 4; ++n) {
        context->block[56 + n] = uint8_t(context->lengthHigh >> (24 - 8 * n));
        context->block[60 + n] = uint8_t(context->lengthLow >> (24 - 8 * n));
    }
    Sha1ProcessBlock(context);
    memset(context->block, 0, sizeof context->block);
    context->lengthLow = context->lengthHigh = 0;
    context->computed = true;
    return true;
}

void SHA1_GetDigest(const SHA1Context* context, uint8_t out[20]) {
    for (int i = 0; i < 20; ++i)
        out[i] = uint8_t(context->intermediate[i >> 2] >> (8 * (3 - (i & 3))));
}

// ---------------------------------------------------------------------------------------------
// Base64 (RFC 4648)

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

void Base64_Encode(const void* data, size_t length, char* output) {
    const auto* p = static_cast<const uint8_t*>(data);
    char* out = output;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        *out++ = kBase64Alphabet[(v >> 18) & 63];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = kBase64Alphabet[(v >> 6) & 63];
        *out++ = kBase64Alphabet[v & 63];
    }
    size_t rest = length - i;
    if (rest > 0) {
        uint32_t v = uint32_t(p[i]) << 16 | (rest == 2 ? uint32_t(p[i + 1]) << 8 : 0);
        *out++ = kBase64Alphabet[(v >> 18) & 63];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

void Base64_Decode(const char* text, size_t outputSize, void* output, bool terminate) {
    auto* out = static_cast<uint8_t*>(output);
    size_t limit = outputSize > 0 ? outputSize - 1 : 0;
    size_t written = 0;
    auto put = [&](uint8_t byte) {
        if (written < limit) out[written++] = byte;
    };
    if (text) {
        uint32_t group = 0;
        int count = 0;
        for (const char* c = text; *c && written < limit; ++c) {
            int v = Base64Value(static_cast<unsigned char>(*c));
            if (v < 0) break;  // "=", or any character outside the alphabet, ends the input
            group = group << 6 | uint32_t(v);
            if (++count == 4) {
                put(uint8_t(group >> 16));
                put(uint8_t(group >> 8));
                put(uint8_t(group));
                group = 0;
                count = 0;
            }
        }
        if (count >= 2) {
            group <<= 6 * (4 - count);
            put(uint8_t(group >> 16));
            if (count == 3) put(uint8_t(group >> 8));
        }
    }
    if (terminate && written < limit) out[written] = 0;
}

int32_t FilePosToInt(int64_t position) {
    return static_cast<int32_t>(static_cast<uint64_t>(position));
}

// ---------------------------------------------------------------------------------------------
// ShowMessage

namespace {
void DefaultShowMessage(const char* text) {
    fprintf(stderr, "%s\n", text ? text : "");
    fflush(stderr);
}
std::atomic<void (*)(const char*)> g_showMessage{DefaultShowMessage};
}  // namespace

void ShowMessage_SetHandler(void (*handler)(const char* text)) {
    g_showMessage.store(handler ? handler : DefaultShowMessage);
}

void ShowMessage(const char* text) {
    g_showMessage.load()(text);
}
