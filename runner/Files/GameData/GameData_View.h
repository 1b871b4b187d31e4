// Bounds-checked reading of the loaded game-data file. Every chunk reader goes through a
// GameDataView: offsets, counts and lengths taken from the file are checked against its size
// before anything is read, values are read with memcpy (never through unaligned casts), and the
// first failure is kept as a readable text for the "Error on load" report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Value.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the game-data readers assume a little-endian host");

inline uint32_t GameData_LoadU32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}
inline int32_t GameData_LoadI32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}
inline float GameData_LoadF32(const uint8_t* p) {
    float v;
    memcpy(&v, p, sizeof v);
    return v;
}
inline int16_t GameData_LoadI16(const uint8_t* p) {
    int16_t v;
    memcpy(&v, p, sizeof v);
    return v;
}
// A float of the file as a 32-bit integer, truncated toward zero as a cast would: false for NaN
// and for values a 32-bit integer cannot hold (casting those is undefined).
inline bool GameData_FloatToI32(float v, int32_t* out) {
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}
inline void GameData_StoreU32(uint8_t* p, uint32_t v) {
    memcpy(p, &v, sizeof v);
}
inline void GameData_StoreI16(uint8_t* p, int16_t v) {
    memcpy(p, &v, sizeof v);
}

// Which bytes of the file the load has handed out as texts and which words it has patched in
// place (occurrence chains, the bytecode fix-up). A patch may not touch a text and a text may not
// cover a patched word, in whichever order they come: a text checked once stays as it was checked.
class GameDataMarks {
public:
    void Reset(uint32_t size);
    void Release();
    // [start, end) must lie inside the size given to Reset.
    bool AnyText(uint64_t start, uint64_t end) const { return Any(text, start, end); }
    bool AnyPatched(uint64_t start, uint64_t end) const { return Any(patched, start, end); }
    void MarkText(uint64_t start, uint64_t end) { Mark(text, start, end); }
    void MarkPatched(uint64_t start, uint64_t end) { Mark(patched, start, end); }

private:
    static bool Any(const std::vector<uint64_t>& bits, uint64_t start, uint64_t end);
    static void Mark(std::vector<uint64_t>& bits, uint64_t start, uint64_t end);
    std::vector<uint64_t> text, patched;
};

class GameDataView {
public:
    GameDataView() = default;
    GameDataView(uint8_t* data, uint32_t size) : data(data), size(size) {}

    uint8_t* Data() const { return data; }
    uint32_t Size() const { return size; }
    bool Empty() const { return data == nullptr; }

    // True when [offset, offset + length) lies inside the file.
    bool Contains(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    // True when the pointer lies inside the file (its end included).
    bool Owns(const void* p) const {
        auto* b = static_cast<const uint8_t*>(p);
        return data && b >= data && b <= data + size;
    }

    // Checked reads at an absolute offset: false (with the error set) when the value does not
    // fit inside the file. `what` names the field for the error text.
    bool U32(uint64_t offset, uint32_t* out, const char* what);
    bool I32(uint64_t offset, int32_t* out, const char* what);
    bool F32(uint64_t offset, float* out, const char* what);

    // A text reference: 0 gives null; otherwise the offset must point at a text that ends with a
    // NUL inside the file, preceded by a 32-bit length that matches it. With marks attached, the
    // text (its length word to its NUL) may not cover a patched word, and is marked.
    bool Text(uint32_t offset, const char** out, const char* what);

    // Rewrites the word at `offset` in place: it must lie inside the file and, with marks
    // attached, outside every text handed out so far. `what` names the patch for the error text.
    bool PatchWord(uint64_t offset, uint32_t value, const char* what);
    // Marks kept across the passes of one load (null: none are kept).
    void AttachMarks(GameDataMarks* m) { marks = m; }

    // A resource list at `offset`: a count, then count offsets (0 = empty slot), all inside
    // [offset, limit). Every non-zero offset must leave at least `minRecord` bytes in the file.
    // `out` receives a new[] array of the offsets (the caller deletes it) or null for count 0.
    bool OffsetList(uint32_t offset, uint64_t limit, uint32_t minRecord, const char* what, int32_t* count,
                    uint32_t** out);

    // Records the first failure (later ones keep the first text). Always false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Failed() const { return error[0] != 0; }
    const char* Error() const { return error; }
    void ClearError() { error[0] = 0; }

private:
    uint8_t* data = nullptr;
    uint32_t size = 0;
    GameDataMarks* marks = nullptr;
    char error[512] = {};
};

// Sequential reads of one record: each read checks that the field lies inside [start, limit) and
// inside the file; the first failure sets the view's error and every later read fails too.
class GameDataRecord {
public:
    GameDataRecord(GameDataView& file, uint64_t start, uint64_t limit, const char* what)
        : file(file), position(start), limit(limit), what(what) {}

    bool I32(int32_t* out);
    bool U32(uint32_t* out);
    bool F32(float* out);
    bool Bool(bool* out);  // a 32-bit word, non-zero = true
    bool Text(const char** out);
    bool Skip(uint64_t bytes);
    // Checks that `bytes` more bytes lie inside the record without reading them.
    bool Has(uint64_t bytes);
    uint64_t Position() const { return position; }
    bool Ok() const { return ok; }

private:
    bool Take(uint64_t bytes);

    GameDataView& file;
    uint64_t position;
    uint64_t limit;
    const char* what;
    bool ok = true;
};

// Reads the records an offset list names, with their names, into a named table of at least
// `count` slots (slot i for entry i; a zero entry leaves the slot empty). A record whose name or
// body lies outside the file fails the whole list. T reads itself with LoadFromChunk(file, offset).
template <typename T, typename Table>
bool GameData_LoadNamedRecords(GameDataView& file, int32_t count, const uint32_t* entries,
                               const char* nameWhat, Table& table) {
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == 0) continue;
        const char* name = nullptr;
        if (!file.Text(GameData_LoadU32(file.Data() + entries[i]), &name, nameWhat)) return false;
        auto* record = new T();
        if (!record->LoadFromChunk(file, entries[i])) {
            delete record;
            return false;
        }
        table.Place(i, record, name);
    }
    return true;
}
