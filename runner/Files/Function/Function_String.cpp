// The string built-ins. Texts are UTF-8 stepped by 16-bit code point (Code_UTF8.h); positions are
// 1-based characters, and a position below 1 counts as 1 except in string_delete and
// string_set_byte_at. A text argument that is not a string reads as the empty text. Every row that
// answers a text answers a new string; the arguments are never changed.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

#include "Files/Code/Code_UTF8.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Math.h"

namespace {

const char* TextArg(ScriptValue* args, int i) {
    const char* text = QZGS(args, i);
    return text ? text : "";
}

// The byte position of character `index` (0-based) in text, or null past the end.
const char* CharacterAt(const char* text, int32_t index) {
    for (int32_t i = 0; i < index; ++i) {
        if (!*text) return nullptr;
        UTF8_Decode(&text);
    }
    return *text ? text : nullptr;
}
// Past `count` characters from `text` (stops at the end).
const char* Skip(const char* text, int32_t count) {
    for (int32_t i = 0; i < count && *text; ++i)
        UTF8_Decode(&text);
    return text;
}

void SetText(ScriptValue* result, const std::string& text) {
    Result_SetString(result, text.c_str());
}

// ---- Characters ----

BUILTIN(F_Chr) {
    if (argc < 1) return;
    const int32_t code = QZGI32(args, 0);
    char bytes[4] = {};
    if (code >= 128) {
        char* cursor = bytes;
        UTF8_Encode(&cursor, static_cast<uint32_t>(code) & 0xFFFFu);
        *cursor = 0;
    } else {
        bytes[0] = static_cast<char>(code & 0x7F);
    }
    Result_SetString(result, bytes);
}

BUILTIN(F_AnsiChar) {
    if (argc < 1) return;
    const char bytes[2] = {static_cast<char>(QZGI32(args, 0) & 0xFF), 0};
    Result_SetString(result, bytes);
}

double Ord(const char* text) {
    return text ? UTF8_Peek(text) : 0;
}
double StringLength(const char* text) {
    return text ? UTF8_Length(text) : 0;
}
double StringByteLength(const char* text) {
    return text ? static_cast<double>(std::strlen(text)) : 0;
}

// ---- Searching ----

// The first occurrence of sub (non-empty) in text at or after `from`, by code point; null when none.
const char* Find(const char* from, const char* sub) {
    return *sub ? UTF8_FindSubstring(from, sub) : nullptr;
}

double StringPos(const char* sub, const char* text) {
    if (!sub || !text) return 0;
    const char* at = Find(text, sub);
    if (!at) return 0;
    int32_t position = 1;
    while (text < at) {
        UTF8_Decode(&text);
        ++position;
    }
    return position;
}

// Overlapping occurrences count: after each match the search goes on one character later. An
// empty sub matches at every character.
double StringCount(const char* sub, const char* text) {
    if (!sub) sub = "";
    if (!text) return 0;
    int32_t count = 0;
    const char* at = text;
    while (*at && (at = UTF8_FindSubstring(at, sub)) != nullptr) {
        ++count;
        UTF8_Decode(&at);
    }
    return count;
}

// text with the first (or every) occurrence of sub replaced; the replacement is never searched.
std::string Replace(const char* text, const char* sub, const char* replacement, bool all) {
    std::string out;
    const char* rest = text;
    const int32_t subLength = UTF8_Length(sub);
    const char* at;
    while (*rest && (at = Find(rest, sub)) != nullptr) {
        out.append(rest, at);
        out += replacement;
        rest = Skip(at, subLength);  // matched by code point: step characters, not sub's bytes
        if (!all) break;
    }
    out += rest;
    return out;
}

BUILTIN(F_StringReplace) {
    if (argc < 3) return;
    SetText(result, Replace(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2), false));
}
BUILTIN(F_StringReplaceAll) {
    if (argc < 3) return;
    SetText(result, Replace(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2), true));
}

// ---- Cutting and splicing ----

BUILTIN(F_StringCopy) {
    if (argc < 3) return;
    const char* text = TextArg(args, 0);
    int32_t index = QZGI32(args, 1), count = QZGI32(args, 2);
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    const char* from = CharacterAt(text, index - 1);
    if (!from) {
        Result_SetString(result, "");
        return;
    }
    SetText(result, std::string(from, Skip(from, count)));
}

BUILTIN(F_StringCharAt) {
    if (argc < 2) return;
    const char* text = TextArg(args, 0);
    int32_t index = QZGI32(args, 1);
    const char* at = CharacterAt(text, (index < 1 ? 1 : index) - 1);
    SetText(result, at ? std::string(at, Skip(at, 1)) : std::string());
}

BUILTIN(F_StringOrdAt) {
    if (argc < 2) return;
    const char* text = TextArg(args, 0);
    int32_t index = QZGI32(args, 1);
    const char* at = CharacterAt(text, (index < 1 ? 1 : index) - 1);
    Result_SetReal(result, at ? UTF8_Peek(at) : -1);
}

BUILTIN(F_StringByteAt) {
    if (argc < 2) return;
    const char* text = TextArg(args, 0);
    int32_t index = QZGI32(args, 1);
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length == 0) {
        Result_SetReal(result, 0);
        return;
    }
    if (index < 1) index = 1;
    if (index > length) index = length;
    Result_SetReal(result, static_cast<int8_t>(text[index - 1]));
}

BUILTIN(F_StringSetByteAt) {
    if (argc < 3) return;
    std::string text = TextArg(args, 0);
    const int32_t index = QZGI32(args, 1);
    const int32_t byte = QZGI32(args, 2);
    if (index < 1 || index > static_cast<int32_t>(text.size())) {
        Builtin_ReportError("string_set_byte_at : index beyond end of string");
    } else {
        text[static_cast<size_t>(index - 1)] = static_cast<char>(byte & 0xFF);
    }
    Result_SetString(result, text.c_str());  // a 0 byte ends the string there
}

BUILTIN(F_StringDelete) {
    if (argc < 3) return;
    const char* text = TextArg(args, 0);
    const int32_t index = QZGI32(args, 1), count = QZGI32(args, 2);
    const int32_t n = UTF8_Length(text), i = index - 1;
    if (i < 0 || i >= n || count <= 0) {
        Result_SetString(result, text);
        return;
    }
    const char* cut = Skip(text, i);
    const int32_t removed = count < n - i ? count : n - i;
    SetText(result, std::string(text, cut) + Skip(cut, removed));
}

BUILTIN(F_StringInsert) {
    if (argc < 3) return;
    const char* sub = TextArg(args, 0);
    const char* text = TextArg(args, 1);
    int32_t index = QZGI32(args, 2);
    const int32_t n = UTF8_Length(text);
    if (index < 1) index = 1;
    if (index > n + 1) index = n + 1;
    const char* at = Skip(text, index - 1);
    SetText(result, std::string(text, at) + sub + at);
}

BUILTIN(F_StringRepeat) {
    if (argc < 2) return;
    const char* text = TextArg(args, 0);
    const int32_t count = QZGI32(args, 1);
    std::string out;
    if (*text)
        for (int32_t i = 0; i < count; ++i)
            out += text;
    SetText(result, out);
}

// ---- Case and filters ----

// Maps every character the user's locale classifies as `from` case to the other case, in that
// locale; the runtime otherwise runs in "C".
template <bool Upper>
void ChangeCase(ScriptValue* result, const char* text) {
    std::setlocale(LC_ALL, "");
    std::string out;
    out.reserve(std::strlen(text));
    char bytes[4];
    while (*text) {
        wint_t c = UTF8_Decode(&text);
        if (Upper ? std::iswlower(c) : std::iswupper(c)) c = Upper ? std::towupper(c) : std::towlower(c);
        char* cursor = bytes;
        UTF8_Encode(&cursor, static_cast<uint32_t>(c));
        out.append(bytes, cursor);
    }
    std::setlocale(LC_ALL, "C");
    SetText(result, out);
}
BUILTIN(F_StringLower) {
    if (argc < 1) return;
    ChangeCase<false>(result, TextArg(args, 0));
}
BUILTIN(F_StringUpper) {
    if (argc < 1) return;
    ChangeCase<true>(result, TextArg(args, 0));
}

bool Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool LetterOrDigit(char c) {
    return Letter(c) || Digit(c);
}
template <bool (*Keep)(char)>
void Filter(ScriptValue* result, int argc, ScriptValue* args) {
    if (argc < 1) return;
    std::string out;
    for (const char* c = TextArg(args, 0); *c; ++c)
        if (Keep(*c)) out += *c;  // bytes of longer sequences are never ASCII
    SetText(result, out);
}
BUILTIN(F_StringLetters) {
    Filter<Letter>(result, argc, args);
}
BUILTIN(F_StringDigits) {
    Filter<Digit>(result, argc, args);
}
BUILTIN(F_StringLettersDigits) {
    Filter<LetterOrDigit>(result, argc, args);
}

// ---- Formatting ----

// A string is copied; a number is printed fixed-point with `decimals` digits, padded with blanks
// on the left to total + decimals characters. Counts over 255 are taken as 255; a negative count
// of decimals as 0 (printf has no negative precision).
BUILTIN(F_StringFormat) {
    if (argc < 3) return;
    if (args[0].Is(ValueKind::String)) {
        Result_SetString(result, ScriptValue_GetText(&args[0]));
        return;
    }
    const double value = QZGR(args, 0);
    int32_t total = QZGI32(args, 1), decimals = QZGI32(args, 2);
    if (total > 255) total = 255;
    if (decimals > 255) decimals = 255;
    if (decimals < 0) decimals = 0;
    const int width = total + decimals;
    const int needed = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
    std::string out(static_cast<size_t>(needed > 0 ? needed : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%*.*f", width, decimals, value);
    out.resize(out.size() - 1);
    SetText(result, out);
}

BUILTIN(F_StringCount) {
    if (argc < 2) return;
    Result_SetReal(result, StringCount(QZGS(args, 0), QZGS(args, 1)));
}

const BuiltinRow kRows[] = {
    {"chr", F_Chr, 1, 0},
    {"ansi_char", F_AnsiChar, 1, 0},
    {"ord", Bind<Ord>, 1, 0},
    {"string_length", Bind<StringLength>, 1, 0},
    {"string_byte_length", Bind<StringByteLength>, 1, 0},
    {"string_pos", Bind<StringPos>, 2, 0},
    {"string_count", F_StringCount, 2, 0},
    {"string_copy", F_StringCopy, 3, 0},
    {"string_char_at", F_StringCharAt, 2, 0},
    {"string_ord_at", F_StringOrdAt, 2, 0},
    {"string_byte_at", F_StringByteAt, 2, 0},
    {"string_set_byte_at", F_StringSetByteAt, 3, 0},
    {"string_delete", F_StringDelete, 3, 0},
    {"string_insert", F_StringInsert, 3, 0},
    {"string_replace", F_StringReplace, 3, 0},
    {"string_replace_all", F_StringReplaceAll, 3, 0},
    {"string_repeat", F_StringRepeat, 2, 0},
    {"string_lower", F_StringLower, 1, 0},
    {"string_upper", F_StringUpper, 1, 0},
    {"string_letters", F_StringLetters, 1, 0},
    {"string_digits", F_StringDigits, 1, 0},
    {"string_lettersdigits", F_StringLettersDigits, 1, 0},
    {"string_format", F_StringFormat, 3, 0},
};

}  // namespace

void StringFunctions_Register() {
    Builtin_AddRows(kRows);
}
