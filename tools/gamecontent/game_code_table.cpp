// game_code_table OUTPUT: writes the compiled game's code table, one entry name a line in code-id
// order, for the data-file generator (which must not link the runtime). Lists the entries the
// table names that have no code yet (information), and fails when compiled code exists that the
// table does not name.
#include <cstdio>

#include "resources/CompiledGame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::vector<std::string> unnamed = wq::CompiledGame_UnnamedEntries();
    for (const std::string& name : unnamed) fprintf(stderr, "error: compiled entry %s is not in the resource table\n", name.c_str());
    if (!unnamed.empty()) return 1;
    CompiledGameInfo* info = wq::CompiledGame_Info();
    FILE* out = fopen(argv[1], "wb");
    if (!out) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int32_t i = 0; i < info->codeCount; ++i) fprintf(out, "%s\n", info->codeTable[i].name);
    fclose(out);
    return 0;
}
