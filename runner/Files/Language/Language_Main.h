// The language table of the game data (LANG chunk): entry keys and, per language, two texts and
// one text per key. Every text points into the game-data file. Nothing in the runner reads the
// table yet; it is kept for the language built-ins.
#pragma once

#include <cstdint>

class GameDataView;

struct LanguageRecord {
    const char* first;
    const char* second;
    const char** entries;  // LanguageEntryCount texts, in key order (null for none)
};

extern int32_t LanguageCount;
extern int32_t LanguageEntryCount;
extern const char** LanguageKeys;
extern LanguageRecord* Languages;
// 0 once a table was read, -1 when the chunk holds none.
extern int32_t CurrentLanguage;

// False, with the view's error set, when the record is cut short or a text lies outside the file.
bool LANG_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Frees the table (before the game-data file it points into is freed).
void Language_Free();
