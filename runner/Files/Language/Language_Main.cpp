#include "Files/Language/Language_Main.h"

#include "Files/GameData/GameData_View.h"
#include "Platform/MemoryManager.h"

int32_t LanguageCount = 0;
int32_t LanguageEntryCount = 0;
const char** LanguageKeys = nullptr;
LanguageRecord* Languages = nullptr;
int32_t CurrentLanguage = -1;

namespace {
const char** AllocTexts(int32_t n) {
    return static_cast<const char**>(
        MemoryManager::Alloc(sizeof(const char*) * static_cast<size_t>(n), __FILE__, __LINE__, true));
}

bool ReadTexts(GameDataView& file, uint64_t at, int32_t n, const char** out, const char* what) {
    for (int32_t i = 0; i < n; ++i)
        if (!file.Text(GameData_LoadU32(file.Data() + at + 4ull * i), &out[i], what)) return false;
    return true;
}
}  // namespace

void Language_Free() {
    if (Languages)
        for (int32_t k = 0; k < LanguageCount; ++k)
            MemoryManager::Free(Languages[k].entries);
    MemoryManager::Free(Languages);
    MemoryManager::Free(LanguageKeys);
    Languages = nullptr;
    LanguageKeys = nullptr;
    LanguageCount = 0;
    LanguageEntryCount = 0;
    CurrentLanguage = -1;
}

bool LANG_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    if (!file.Contains(offset, length) || length < 12) return file.Fail("the language record is cut short");
    const uint8_t* r = file.Data() + offset;
    int32_t languages = GameData_LoadI32(r + 4);
    int32_t entries = GameData_LoadI32(r + 8);
    Language_Free();
    if (languages <= 0 || entries <= 0) return true;

    uint64_t keysBytes = 4ull * static_cast<uint64_t>(entries);
    uint64_t perLanguage = 8 + keysBytes;
    if (keysBytes > length - 12 || static_cast<uint64_t>(languages) > (length - 12 - keysBytes) / perLanguage)
        return file.Fail("the language record claims %d languages of %d entries, more than it holds",
                         languages, entries);

    LanguageKeys = AllocTexts(entries);
    Languages = static_cast<LanguageRecord*>(MemoryManager::Alloc(
        sizeof(LanguageRecord) * static_cast<size_t>(languages), __FILE__, __LINE__, true));
    LanguageCount = languages;
    LanguageEntryCount = entries;
    uint64_t at = static_cast<uint64_t>(offset) + 12;
    if (!ReadTexts(file, at, entries, LanguageKeys, "a language key")) return false;
    at += keysBytes;
    for (int32_t k = 0; k < languages; ++k, at += perLanguage) {
        LanguageRecord& language = Languages[k];
        language.entries = AllocTexts(entries);
        if (!file.Text(GameData_LoadU32(file.Data() + at), &language.first, "a language's name") ||
            !file.Text(GameData_LoadU32(file.Data() + at + 4), &language.second, "a language's name") ||
            !ReadTexts(file, at + 8, entries, language.entries, "a language entry"))
            return false;
    }
    CurrentLanguage = 0;
    return true;
}
