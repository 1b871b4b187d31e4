#include "Files/GameData/GameData_View.h"

#include <cstdarg>
#include <cstdio>
#include <new>

void GameDataMarks::Reset(uint32_t size) {
    const size_t words = (static_cast<size_t>(size) + 63) / 64;
    text.assign(words, 0);
    patched.assign(words, 0);
}

void GameDataMarks::Release() {
    std::vector<uint64_t>().swap(text);
    std::vector<uint64_t>().swap(patched);
}

namespace {
// The bits of word `w` that lie in [start, end).
uint64_t RangeBits(uint64_t w, uint64_t start, uint64_t end) {
    const uint64_t first = w * 64, lo = start > first ? start - first : 0;
    const uint64_t hi = end - first >= 64 ? 64 : end - first;
    const uint64_t upper = hi == 64 ? ~0ull : (1ull << hi) - 1;
    return upper & ~((1ull << lo) - 1);
}
}  // namespace

bool GameDataMarks::Any(const std::vector<uint64_t>& bits, uint64_t start, uint64_t end) {
    if (start >= end || (end - 1) / 64 >= bits.size()) return false;
    for (uint64_t w = start / 64; w <= (end - 1) / 64; ++w)
        if (bits[w] & RangeBits(w, start, end)) return true;
    return false;
}

void GameDataMarks::Mark(std::vector<uint64_t>& bits, uint64_t start, uint64_t end) {
    if (start >= end || (end - 1) / 64 >= bits.size()) return;
    for (uint64_t w = start / 64; w <= (end - 1) / 64; ++w)
        bits[w] |= RangeBits(w, start, end);
}

bool GameDataView::Fail(const char* format, ...) {
    if (error[0]) return false;
    va_list args;
    va_start(args, format);
    vsnprintf(error, sizeof error, format, args);
    va_end(args);
    if (!error[0]) snprintf(error, sizeof error, "invalid game data");
    return false;
}

bool GameDataView::U32(uint64_t offset, uint32_t* out, const char* what) {
    if (!data || !Contains(offset, 4))
        return Fail("%s at offset %llu lies outside the file (%u bytes)", what,
                    static_cast<unsigned long long>(offset), size);
    *out = GameData_LoadU32(data + offset);
    return true;
}

bool GameDataView::I32(uint64_t offset, int32_t* out, const char* what) {
    uint32_t v = 0;
    if (!U32(offset, &v, what)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool GameDataView::F32(uint64_t offset, float* out, const char* what) {
    uint32_t v = 0;
    if (!U32(offset, &v, what)) return false;
    memcpy(out, &v, sizeof v);
    return true;
}

bool GameDataView::Text(uint32_t offset, const char** out, const char* what) {
    *out = nullptr;
    if (offset == 0) return true;
    if (!data || offset < 4 || !Contains(offset, 1))
        return Fail("the text of %s (offset %u) lies outside the file", what, offset);
    uint32_t length = GameData_LoadU32(data + offset - 4);
    if (!Contains(offset, static_cast<uint64_t>(length) + 1))
        return Fail("the text of %s (offset %u, length %u) runs past the end of the file", what, offset,
                    length);
    const uint64_t start = offset - 4, end = static_cast<uint64_t>(offset) + length + 1;
    if (marks && marks->AnyPatched(start, end))
        return Fail("the text of %s (offset %u) overlaps a word the load patches", what, offset);
    if (data[offset + length] != 0)
        return Fail("the text of %s (offset %u) does not end where its length says", what, offset);
    if (marks) marks->MarkText(start, end);
    *out = reinterpret_cast<const char*>(data + offset);
    return true;
}

bool GameDataView::PatchWord(uint64_t offset, uint32_t value, const char* what) {
    if (!data || !Contains(offset, 4))
        return Fail("%s at offset %llu lies outside the file", what, static_cast<unsigned long long>(offset));
    if (marks) {
        if (marks->AnyText(offset, offset + 4))
            return Fail("%s at offset %llu overwrites a text", what, static_cast<unsigned long long>(offset));
        marks->MarkPatched(offset, offset + 4);
    }
    GameData_StoreU32(data + offset, value);
    return true;
}

bool GameDataView::OffsetList(uint32_t offset, uint64_t limit, uint32_t minRecord, const char* what,
                              int32_t* count, uint32_t** out) {
    *count = 0;
    *out = nullptr;
    if (limit > size) limit = size;
    uint32_t n;
    if (!data || offset > limit || limit - offset < 4)
        return Fail("the %s list at offset %u is cut short", what, offset);
    n = GameData_LoadU32(data + offset);
    if (n > 0x7FFFFFFFu || static_cast<uint64_t>(n) * 4 > limit - offset - 4)
        return Fail("the %s list at offset %u claims %u entries, more than it holds", what, offset, n);
    if (n == 0) return true;
    uint32_t* offsets = new (std::nothrow) uint32_t[n];
    if (!offsets) return Fail("the %s list at offset %u is too long", what, offset);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t o = GameData_LoadU32(data + offset + 4 + 4ull * i);
        if (o != 0 && !Contains(o, minRecord ? minRecord : 1)) {
            delete[] offsets;
            return Fail("%s %u (offset %u) lies outside the file", what, i, o);
        }
        offsets[i] = o;
    }
    *count = static_cast<int32_t>(n);
    *out = offsets;
    return true;
}

bool GameDataRecord::Take(uint64_t bytes) {
    if (!ok) return false;
    if (position > limit || bytes > limit - position || !file.Contains(position, bytes)) {
        ok = false;
        file.Fail("%s at offset %llu is cut short", what, static_cast<unsigned long long>(position));
        return false;
    }
    return true;
}

bool GameDataRecord::Has(uint64_t bytes) {
    return Take(bytes);
}

bool GameDataRecord::U32(uint32_t* out) {
    if (!Take(4)) return false;
    *out = GameData_LoadU32(file.Data() + position);
    position += 4;
    return true;
}

bool GameDataRecord::I32(int32_t* out) {
    uint32_t v;
    if (!U32(&v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool GameDataRecord::F32(float* out) {
    uint32_t v;
    if (!U32(&v)) return false;
    memcpy(out, &v, sizeof v);
    return true;
}

bool GameDataRecord::Bool(bool* out) {
    uint32_t v;
    if (!U32(&v)) return false;
    *out = v != 0;
    return true;
}

bool GameDataRecord::Text(const char** out) {
    uint32_t offset;
    if (!U32(&offset)) return false;
    if (!file.Text(offset, out, what)) {
        ok = false;
        return false;
    }
    return true;
}

bool GameDataRecord::Skip(uint64_t bytes) {
    if (!Take(bytes)) return false;
    position += bytes;
    return true;
}
