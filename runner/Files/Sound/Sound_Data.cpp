#include "Files/Sound/Sound_Data.h"

#include <cstdint>
#include <cstring>

#include "Files/GameData/GameData_View.h"

bool SoundData_ReadEntries(GameDataView& file, uint32_t offset, uint32_t length,
                           std::vector<const uint8_t*>* entries) {
    int32_t count = 0;
    uint32_t* offsets = nullptr;
    entries->clear();
    if (!file.OffsetList(offset, uint64_t{offset} + length, 4, "the audio data list", &count, &offsets))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        if (offsets[i] == 0) {
            entries->push_back(nullptr);
            continue;
        }
        uint32_t bytes = 0;
        if (!file.U32(offsets[i], &bytes, "an audio entry's size")) {
            ok = false;
            break;
        }
        if (!file.Contains(uint64_t{offsets[i]} + 4, bytes)) {
            ok = file.Fail("audio entry %d (%u bytes) lies outside the file", i, bytes);
            break;
        }
        entries->push_back(file.Data() + offsets[i]);
    }
    delete[] offsets;
    if (!ok) entries->clear();
    return ok;
}

namespace {
uint32_t Word(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
uint16_t Half(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
}  // namespace

bool SoundData_WavInside(const uint8_t* image, uint32_t size) {
    if (!image || size < 12 || memcmp(image, "RIFF", 4) != 0 || memcmp(image + 8, "WAVE", 4) != 0) return false;
    bool format = false, data = false;
    uint64_t at = 12;
    while (at + 8 <= size) {
        const uint32_t chunk = Word(image + at + 4);
        if (at + 8 + chunk > size) return false;
        const uint8_t* body = image + at + 8;
        if (memcmp(image + at, "fmt ", 4) == 0) {
            if (chunk < 16) return false;
            const uint16_t tag = Half(body), channels = Half(body + 2), bits = Half(body + 14);
            if (tag != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || Word(body + 4) == 0)
                return false;
            format = true;
        } else if (memcmp(image + at, "data", 4) == 0) {
            data = true;
        }
        at += 8 + uint64_t{chunk} + (chunk & 1);
    }
    return format && data;
}

bool SoundData_ReadGroupFile(uint8_t* file, int64_t size, std::vector<const uint8_t*>* entries) {
    entries->clear();
    if (!file || size < 20 || size > UINT32_MAX || memcmp(file, "FORM", 4) != 0 || memcmp(file + 8, "AUDO", 4) != 0)
        return false;
    const uint32_t chunk = Word(file + 12);
    if (chunk == 0 || uint64_t{chunk} + 16 > static_cast<uint64_t>(size)) return false;
    GameDataView view(file, static_cast<uint32_t>(size));
    return SoundData_ReadEntries(view, 16, chunk, entries);
}
