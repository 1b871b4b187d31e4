// Base64 text (buffer_base64_decode, base64_decode, the secure maps): decoding stops at the end of
// its text, the output size is fixed by the text's length, and what was decoded encodes and
// decodes back to itself.
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(base64) {
    if (size > (1u << 20)) return 0;
    Fuzz_ResetRuntime();
    const std::string text(reinterpret_cast<const char*>(data), size);  // cut at its first zero byte
    const size_t length = strlen(text.c_str());
    Buffer_Standard decoded;
    if (decoded.Base64Decode(text.c_str(), 0, -1) != 1) __builtin_trap();
    const size_t blockSize = 3 * length / 4 + 4;
    if (decoded.size != static_cast<int32_t>(blockSize)) __builtin_trap();
    // Re-encode the block and decode it again: the same bytes.
    std::vector<char> encoded(4 * ((blockSize + 2) / 3) + 1);
    Base64_Encode(decoded.data, blockSize, encoded.data());
    std::vector<uint8_t> again(3 * strlen(encoded.data()) / 4 + 4, 0);
    Base64_Decode(encoded.data(), again.size(), again.data(), false);
    if (again.size() < blockSize || memcmp(again.data(), decoded.data, blockSize) != 0) __builtin_trap();
    // Into a small fixed buffer at an offset: only what fits, never past its end.
    Buffer_Standard fixed(5, buffer_fixed, 1);
    fixed.Base64Decode(text.c_str(), size ? data[0] % 7 : 0, -1);
    if (fixed.size != 5) __builtin_trap();
    Fuzz_ResetRuntime();
    return 0;
}
