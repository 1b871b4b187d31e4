// The highscore table: ten places of a name and a score, the display settings the highscore
// built-ins keep, and its file "hiscore.dat" in the save area. The file is outside input: every
// length is checked against the bytes read, and a damaged file loads what is whole before the
// damage.
//
// The file, little-endian: "HISC", the whole file's size (u32), then places 1 to 10, each the
// name's length n (u32), its n bytes, 0xF0 bytes up to a multiple of 4, the score (i32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int HIGHSCORE_PLACES = 10;
// Names longer than this do not load back, so a name is cut to it when added.
constexpr size_t HIGHSCORE_NAME_MAX = 256;

struct HighscoreEntry {
    std::string name;
    int32_t score = 0;
};

struct HighscoreTable {
    HighscoreEntry places[HIGHSCORE_PLACES];  // place 1 first
    int32_t lastInsert = -1;                  // counted from 0
    bool changed = false;                     // set by an insertion, cleared by a load or a save

    // Display settings (stored; nothing on this platform shows the table in a window).
    int32_t background = -1;
    bool border = true;
    int32_t backColour = 0xFFFFFF;  // script colours 0xBBGGRR
    int32_t newColour = 0x0000FF;
    int32_t otherColour = 0x000000;
    std::string fontName = "Times New Roman";
    int32_t fontSize = 10;
    std::string caption = "Top Ten Players";
    std::string nobody = "<nobody>";
    std::string closeHint = "press <Escape> to close";
};
extern HighscoreTable Highscores;

// Place 1 to 10; other places change nothing. Does not touch the changed flag.
void Highscore_SetEntry(int32_t place, const char* name, int32_t score);
// Every place gets the nobody name and 0 (the changed flag stays as it is).
void Highscore_Clear();
// Inserts before the first place with a strictly lower score (equal scores stay ahead); nothing
// when there is none. The name is cut to HIGHSCORE_NAME_MAX bytes (not inside a UTF-8 sequence).
void Highscore_Add(const char* name, int32_t score);
// Place 1 to 10; 0 and "" outside.
int32_t Highscore_GetValue(int32_t place);
const char* Highscore_GetName(int32_t place);

// The file's bytes for the table as it stands.
std::vector<uint8_t> Highscore_Encode();
// Reads places from file bytes: nothing unless the magic is there and the stored size is not
// above `size`; stops at a name over HIGHSCORE_NAME_MAX or a record that runs past the end (that
// place and the following keep their entries). Clears the changed flag in every case. Answers
// the number of places read.
int32_t Highscore_Decode(const uint8_t* data, size_t size);

// A full path; the folders are made. The changed flag is cleared even when the file does not open.
bool Highscore_Save(const char* path);
// "hiscore.dat" in the save area.
void Highscore_LoadDefaultFile();
void Highscore_SaveIfChanged();
// The highscore display: nothing on this platform.
void Highscore_Show();

// The cleared table with the first settings.
void Highscore_Reset();
