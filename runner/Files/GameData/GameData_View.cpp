#include "Files/GameData/GameData_View.h"

#include <cstdarg>
#include <cstdio>
#include <new>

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
    if (data[offset + length] != 0)
        return Fail("the text of %s (offset %u) does not end where its length says", what, offset);
    *out = reinterpret_cast<const char*>(data + offset);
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
