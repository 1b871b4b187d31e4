// The highscore file "hiscore.dat": magic, size and ten length-prefixed places.
#include <string>

#include "Files/IO/IO_Highscore.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
    Highscore_Reset();
}
}  // namespace

FUZZ_TARGET(highscore) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    const int32_t read = Highscore_Decode(data, size);
    if (read < 0 || read > HIGHSCORE_PLACES || Highscores.changed) __builtin_trap();
    // Whatever loaded is a table that writes and reads back the same.
    std::string names[HIGHSCORE_PLACES];
    int32_t scores[HIGHSCORE_PLACES];
    for (int i = 0; i < HIGHSCORE_PLACES; ++i) {
        names[i] = Highscores.places[i].name;
        scores[i] = Highscores.places[i].score;
        if (names[i].size() > HIGHSCORE_NAME_MAX) __builtin_trap();
    }
    const std::vector<uint8_t> written = Highscore_Encode();
    Highscore_Reset();
    if (Highscore_Decode(written.data(), written.size()) != HIGHSCORE_PLACES) __builtin_trap();
    for (int i = 0; i < HIGHSCORE_PLACES; ++i)
        if (Highscores.places[i].name != names[i] || Highscores.places[i].score != scores[i]) __builtin_trap();
    Highscore_Reset();
    return 0;
}
