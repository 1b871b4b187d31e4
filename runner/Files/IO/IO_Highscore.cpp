#include "Files/IO/IO_Highscore.h"

#include <cstdio>
#include <cstring>

#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

HighscoreTable Highscores;

namespace {

constexpr const char* kFileName = "hiscore.dat";
constexpr uint8_t kMagic[4] = {'H', 'I', 'S', 'C'};
constexpr uint8_t kPadding = 0xF0;

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// At most `max` bytes of `text`, not ending inside a UTF-8 sequence.
size_t CutLength(const char* text, size_t max) {
    size_t length = strlen(text);
    if (length <= max) return length;
    size_t cut = max;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

}  // namespace

void Highscore_SetEntry(int32_t place, const char* name, int32_t score) {
    if (place < 1 || place > HIGHSCORE_PLACES) return;
    Highscores.places[place - 1].name = name ? name : "";
    Highscores.places[place - 1].score = score;
}

void Highscore_Clear() {
    for (int32_t place = 1; place <= HIGHSCORE_PLACES; ++place)
        Highscore_SetEntry(place, Highscores.nobody.c_str(), 0);
}

void Highscore_Add(const char* name, int32_t score) {
    int p = 0;
    while (p < HIGHSCORE_PLACES && Highscores.places[p].score >= score)
        ++p;
    if (p == HIGHSCORE_PLACES) return;
    for (int i = HIGHSCORE_PLACES - 1; i > p; --i)
        Highscores.places[i] = std::move(Highscores.places[i - 1]);
    const char* text = name ? name : "";
    Highscores.places[p].name.assign(text, CutLength(text, HIGHSCORE_NAME_MAX));
    Highscores.places[p].score = score;
    Highscores.lastInsert = p;
    Highscores.changed = true;
}

int32_t Highscore_GetValue(int32_t place) {
    if (place < 1 || place > HIGHSCORE_PLACES) return 0;
    return Highscores.places[place - 1].score;
}

const char* Highscore_GetName(int32_t place) {
    if (place < 1 || place > HIGHSCORE_PLACES) return "";
    return Highscores.places[place - 1].name.c_str();
}

std::vector<uint8_t> Highscore_Encode() {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(&out, 0);
    for (const HighscoreEntry& entry : Highscores.places) {
        const size_t n = entry.name.size();
        PutU32(&out, static_cast<uint32_t>(n));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        for (size_t pad = (4 - n % 4) % 4; pad > 0; --pad)
            out.push_back(kPadding);
        PutU32(&out, static_cast<uint32_t>(entry.score));
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

int32_t Highscore_Decode(const uint8_t* data, size_t size) {
    Highscores.changed = false;
    if (!data || size < 8 || memcmp(data, kMagic, 4) != 0 || GetU32(data + 4) > size) return 0;
    size_t at = 8;
    int32_t read = 0;
    for (int place = 1; place <= HIGHSCORE_PLACES; ++place) {
        if (size - at < 4) break;
        const uint32_t n = GetU32(data + at);
        if (n > HIGHSCORE_NAME_MAX) break;
        const size_t padded = (static_cast<size_t>(n) + 3) & ~static_cast<size_t>(3);
        if (size - at - 4 < padded + 4) break;  // the name, its padding and the score
        const std::string name(reinterpret_cast<const char*>(data + at + 4), n);
        const int32_t score = static_cast<int32_t>(GetU32(data + at + 4 + padded));
        // A name holds no NUL in memory: the text ends at the first one, as a terminated string.
        Highscore_SetEntry(place, name.c_str(), score);
        at += 4 + padded + 4;
        ++read;
    }
    return read;
}

bool Highscore_Save(const char* path) {
    Highscores.changed = false;
    if (!path) return false;
    File_CreateParentDirectory(path);
    FILE* file = File_OpenUTF8(path, "wb");
    if (!file) return false;
    const std::vector<uint8_t> bytes = Highscore_Encode();
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

namespace {
// The file's place in the save area; "" while there is no save area. The name is the runtime's
// own, so it needs no resolving.
std::string DefaultPath() {
    const char* root = LoadSave_GetSaveRoot();
    if (!root || !*root) return {};
    return std::string(root) + "/" + kFileName;
}
}  // namespace

void Highscore_LoadDefaultFile() {
    const std::string path = DefaultPath();
    int64_t size = 0;
    void* data = path.empty() ? nullptr : LoadSave_ReadFile(path.c_str(), &size);
    Highscore_Decode(static_cast<const uint8_t*>(data), data && size > 0 ? static_cast<size_t>(size) : 0);
    MemoryManager::Free(data);
}

void Highscore_SaveIfChanged() {
    if (!Highscores.changed) return;
    const std::string path = DefaultPath();
    if (path.empty()) {
        Highscores.changed = false;
        return;
    }
    Highscore_Save(path.c_str());
}

void Highscore_Show() {}

void Highscore_Reset() {
    Highscores = HighscoreTable();
    Highscore_Clear();
}
