// One game script: its name and the code it runs. In a compiled game a script names an entry of
// the compiled game's code table; in a bytecode game it holds a code object; a game without code
// keeps the script's source text.
#pragma once

#include <cstdint>

class CCode;
class CStream;
class GameDataView;
struct CompiledCodeEntry;

class CScript {
public:
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Reads an SCPT entry {name, code field} at `offset`. The code field is a code index when
    // the game has code (checked against the code table), else a reference to the source text.
    bool Load(GameDataView& file, uint32_t offset);
    // Binds the script to its compiled entry or makes its code object; false without code.
    bool Compile();
    CCode* GetCode() const { return code; }
    // The source text as a new memory-manager text (the caller frees it): the held source, else
    // the stored text stream unscrambled, else an empty text.
    char* GetText() const;

    CStream* textStream = nullptr;  // owned
    CCode* code = nullptr;          // owned
    const CompiledCodeEntry* compiledEntry = nullptr;
    int32_t codeIndex = -1;
    char* sourceText = nullptr;  // owned, games without code only
    const char* name;            // inside the game data, or the constructor's text
};
