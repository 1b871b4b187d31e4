// gamedata_write DESCRIPTION OUTPUT: writes a game-data file from a readable description
// (format: GameDataText.h).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "GameDataText.h"
#include "GameDataWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s DESCRIPTION OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string description = argv[1];
    size_t slash = description.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : description.substr(0, slash);

    gamedata::GameData game;
    std::string error;
    if (!gamedata::ParseDescription(text.str(), folder, &game, &error)) {
        fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!gamedata::WriteFile(game, argv[2], &error)) {
        fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
