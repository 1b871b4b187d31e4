// The load hands out texts as pointers into the file and patches other words of the file in place
// (variable and function occurrence chains, the bytecode fix-up of older formats). A file whose
// patched words overlap a text is refused, whichever comes first: otherwise a text checked once
// loses its terminating zero afterwards.
#include <algorithm>
#include <cstring>

#include "runner/Runner/GameDataTestSupport.h"

namespace {

// The offset of the first occurrence of a byte pattern; the data's size when absent.
uint32_t Find(const std::vector<uint8_t>& d, const void* pattern, size_t n) {
    auto* p = static_cast<const uint8_t*>(pattern);
    return static_cast<uint32_t>(std::search(d.begin(), d.end(), p, p + n) - d.begin());
}
uint32_t FindWord(const std::vector<uint8_t>& d, uint32_t value) {
    return Find(d, &value, 4);
}
void SetWord(std::vector<uint8_t>& d, uint32_t at, uint32_t v) {
    memcpy(&d[at], &v, 4);
}

// Bytecode holding a text at byte 8 (its length word at 4). For an occurrence chain, the text is
// "1234" and its NUL starts the word at 12, the operand of an occurrence at 8, which the chain
// rewrites with an id. For the older formats' bytecode fix-up, the text is "12345": its NUL is
// byte 1 of the word at 12, whose top byte (0x11) is an opcode the fix-up rewrites together with
// that byte.
std::vector<uint8_t> CodeHoldingText(bool fixup) {
    std::vector<uint8_t> code(24, 0);
    code[4] = fixup ? 5 : 4;
    memcpy(&code[8], "12345", fixup ? 5 : 4);
    if (fixup) code[15] = 0x11;
    return code;
}

// A bytecode game of one code entry that holds the text above.
gamedata::GameData TextInCodeGame(int32_t format, bool fixup) {
    gamedata::GameData g;
    g.header.format = format;
    g.header.fileName = "file_name_text";
    g.writeCode = true;
    g.code = {{"code_entry_name", CodeHoldingText(fixup), 0, 0}};
    g.language.keys = {"key"};
    g.language.languages = {{"English", "en", {"language_entry_text"}}};
    return g;
}

// Points the reference to `text` (an offset word equal to the text's offset, plus `bias`) at the
// text inside the bytecode instead.
void Redirect(std::vector<uint8_t>& data, const char* text, int32_t bias) {
    const uint32_t at = Find(data, text, strlen(text) + 1);
    ASSERT_LT(at, data.size()) << text;
    const uint32_t word = FindWord(data, at + bias);
    ASSERT_LT(word, data.size()) << text;
    SetWord(data, word, Find(data, "1234", 4) + bias);
}

}  // namespace

TEST_F(GameDataTest, PatchedWordsNeverOverlapATextTheLoadHandsOut) {
    GameData_SetCompiledGame(nullptr);
    auto noop = [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {};
    Function_Add("first_function", noop, 0, 0);
    Function_Add("show_message", noop, 1, 0);

    struct Case {
        const char* name;
        int32_t format;
        bool variable, function;  // an occurrence at byte 8 of the code
        const char* text;         // the text whose reference is moved into the code
        int32_t bias;             // string-table entries point at the length word
        bool prePassFails;
    };
    const Case cases[] = {
        // The header is checked first, then the variable chain of the pre-pass patches it.
        {"header file name, variable chain", 15, true, false, "file_name_text", 0, true},
        // The string table comes after the variable record: the patched word is met by the text.
        {"string table, variable chain", 15, true, false, "code_entry_name", -4, true},
        // Code-entry names are checked in the pre-pass, function chains patched in the main pass.
        {"code-entry name, function chain", 15, false, true, "code_entry_name", 0, false},
        // Language texts are read in the main pass before the older formats' bytecode fix-up.
        {"language text, bytecode fix-up", 14, false, false, "language_entry_text", 0, false},
        // The same text after a variable chain of the pre-pass.
        {"language text, variable chain", 15, true, false, "language_entry_text", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gamedata::GameData g = TextInCodeGame(c.format, !c.variable && !c.function);
        if (c.variable) {
            g.instanceVariables = 1;
            g.variables = {{"hp", -1, 0, {{0, 8}}}};
        }
        if (c.function) g.functions = {{"show_message", {{0, 8}}}};
        // As written, every case passes the patch checks; its code holds text, not instructions,
        // so the load stops only where the bytecode is checked.
        EXPECT_FALSE(Load(g));
        ASSERT_NE(std::string(GameData_LastError()).find("the bytecode of code_entry_name is refused"), std::string::npos)
            << GameData_LastError();

        std::string error;
        data = gamedata::Write(g, &error);
        ASSERT_TRUE(error.empty()) << error;
        Redirect(data, c.text, c.bias);
        if (HasFatalFailure()) return;
        const bool prePass = GameData_PrePass(data.data(), static_cast<uint32_t>(data.size()));
        EXPECT_EQ(prePass, !c.prePassFails);
        if (prePass) {
            EXPECT_FALSE(GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size())));
        }
        const std::string text = GameData_LastError();
        EXPECT_EQ(text.rfind("Error on load\n", 0), 0u) << text;
        EXPECT_TRUE(text.find("overwrites a text") != std::string::npos ||
                    text.find("overlaps a word the load patches") != std::string::npos)
            << text;
        EXPECT_TRUE(TablesEmpty());
    }
}
