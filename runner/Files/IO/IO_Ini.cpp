#include "Files/IO/IO_Ini.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// The parser's view of the text; it never looks at or past `length`.
struct Cursor {
    const char* text;
    size_t length;
    size_t pos;

    bool AtEnd() const { return pos >= length; }
    char Peek() const { return text[pos]; }
};

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Blanks, line ends and comments ('#' or ';' to the end of the line).
void SkipSpace(Cursor& c) {
    while (!c.AtEnd() && IsSkipped(c.Peek())) {
        if (c.Peek() == '#' || c.Peek() == ';') {
            while (!c.AtEnd() && !IsLineEnd(c.Peek()))
                ++c.pos;
        } else {
            ++c.pos;
        }
    }
}

IniSection* ParseSection(Cursor& c) {
    SkipSpace(c);
    while (!c.AtEnd() && c.Peek() != '[')
        ++c.pos;
    if (c.AtEnd()) return nullptr;
    const size_t start = c.pos + 1;
    size_t end = start;
    while (end < c.length && c.text[end] != ']')
        ++end;
    if (end >= c.length) {
        c.pos = c.length;
        return nullptr;
    }
    IniSection* section = new IniSection;
    section->name.assign(c.text + start, end - start);
    c.pos = end + 1;
    return section;
}

IniKey* ParseKey(Cursor& c) {
    SkipSpace(c);
    if (c.AtEnd() || c.Peek() == '[') return nullptr;
    const size_t start = c.pos;
    const void* found = memchr(c.text + start, '=', c.length - start);
    if (!found) {
        c.pos = c.length;
        return nullptr;
    }
    const size_t equals = static_cast<size_t>(static_cast<const char*>(found) - c.text);
    size_t nameEnd = equals;
    while (nameEnd > start && IsSkipped(c.text[nameEnd - 1]))
        --nameEnd;
    c.pos = equals + 1;
    const size_t before = c.pos;
    SkipSpace(c);
    for (size_t i = before; i < c.pos; ++i) {
        if (IsLineEnd(c.text[i])) return nullptr;  // no value on the key's line: the key is dropped
    }
    size_t valueStart, valueEnd;
    if (!c.AtEnd() && (c.Peek() == '"' || c.Peek() == '\'')) {
        const char quote = c.Peek();
        valueStart = ++c.pos;
        while (!c.AtEnd() && c.Peek() != quote && !IsLineEnd(c.Peek()))
            ++c.pos;
        valueEnd = c.pos;
        if (!c.AtEnd() && c.Peek() == quote) {
            ++c.pos;
            while (!c.AtEnd() && !IsLineEnd(c.Peek()))
                ++c.pos;
        }
    } else {
        valueStart = c.pos;
        while (!c.AtEnd() && !IsLineEnd(c.Peek()) && c.Peek() != '#' && c.Peek() != ';')
            ++c.pos;
        valueEnd = c.pos;
    }
    while (valueEnd > valueStart && (c.text[valueEnd - 1] == ' ' || c.text[valueEnd - 1] == '\t'))
        --valueEnd;
    IniKey* key = new IniKey;
    key->name.assign(c.text + start, nameEnd - start);
    key->value.assign(c.text + valueStart, valueEnd - valueStart);
    return key;
}

void FreeKeys(IniKey* key) {
    while (key) {
        IniKey* next = key->next;
        delete key;
        key = next;
    }
}

}  // namespace

IniFile::IniFile() = default;

IniFile::IniFile(const char* fileName, bool log) {
    if (fileName) {
        name = fileName;
        hasName = true;
    }
    int64_t length = 0;
    void* data = nullptr;
    if (fileName) {
        data = LoadSave_SaveFileExists(fileName) ? LoadSave_ReadSaveFile(fileName, &length)
                                                 : LoadSave_ReadBundleFile(fileName, &length);
    }
    if (!data) return;
    if (log) {
        const std::string text(static_cast<const char*>(data), static_cast<size_t>(length));
        TraceConsole->Output("%s file contents: %s\n", fileName, text.c_str());
    }
    Parse(static_cast<const char*>(data), static_cast<size_t>(length));
    MM_FREE(data);
}

IniFile::~IniFile() {
    Clear();
}

void IniFile::Clear() {
    while (IniSection* s = sections) {
        sections = s->next;
        FreeKeys(s->keys);
        delete s;
    }
}

void IniFile::LoadFromText(const char* text) {
    if (!text) text = "";
    const std::string copy(text);
    Parse(copy.data(), copy.size());
}

void IniFile::Parse(const char* text, size_t length) {
    Cursor c{text, length, 0};
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) c.pos = 3;
    IniSection* current = ParseSection(c);
    if (current) {
        current->next = sections;
        sections = current;
    }
    while (!c.AtEnd()) {
        if (IniKey* key = ParseKey(c)) {
            if (current) {
                key->next = current->keys;
                current->keys = key;
            } else {
                delete key;
            }
            continue;
        }
        if (!c.AtEnd() && c.Peek() == '[') {
            IniSection* section = ParseSection(c);
            if (!section) break;
            section->next = sections;
            sections = section;
            current = section;
        }
    }
}

IniSection* IniFile::FindSection(const char* section) const {
    if (!section) return nullptr;
    for (IniSection* s = sections; s; s = s->next) {
        if (s->name == section) return s;
    }
    return nullptr;
}

IniKey* IniFile::FindKey(const char* section, const char* key) const {
    IniSection* s = FindSection(section);
    if (!s || !key) return nullptr;
    for (IniKey* k = s->keys; k; k = k->next) {
        if (k->name == key) return k;
    }
    return nullptr;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* defaultValue) const {
    const IniKey* k = FindKey(section, key);
    return k ? k->value.c_str() : defaultValue;
}

int IniFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    const IniKey* k = FindKey(section, key);
    if (!k) return defaultValue;
    const char* p = k->value.c_str();
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t n = 0;
    while (*p >= '0' && *p <= '9') {
        if (n <= static_cast<int64_t>(INT_MAX) + 1) n = n * 10 + (*p - '0');
        ++p;
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) {
    dirty = true;
    if (section && strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key && value && strcmp(key, "INI_FILE_FLUSH") == 0 && strcmp(value, "NOW") == 0) GetText();
        return true;
    }
    if (!section || !key) return false;
    IniKey* k = FindKey(section, key);
    if (!k) {
        IniSection* s = FindSection(section);
        if (!s) {
            s = new IniSection;
            s->name = section;
            s->next = sections;
            sections = s;
        }
        k = new IniKey;
        k->name = key;
        k->next = s->keys;
        s->keys = k;
    }
    k->value = value ? value : "";
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    dirty = true;
    IniSection* s = FindSection(section);
    if (!s || !key) return false;
    for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
        if ((*link)->name == key) {
            IniKey* gone = *link;
            *link = gone->next;
            delete gone;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section) {
    dirty = true;
    if (!section) return false;
    for (IniSection** link = &sections; *link; link = &(*link)->next) {
        if ((*link)->name == section) {
            IniSection* gone = *link;
            *link = gone->next;
            FreeKeys(gone->keys);
            delete gone;
            return true;
        }
    }
    return false;
}

std::string IniFile::GetText() {
    std::string text;
    for (const IniSection* s = sections; s; s = s->next) {
        text += '[';
        text += s->name;
        text += "]\r\n";
        for (const IniKey* k = s->keys; k; k = k->next) {
            text += k->name;
            text += "=\"";
            text += k->value;
            text += "\"\r\n";
        }
    }
    if (dirty && hasName) {
        LoadSave_WriteSaveFile(name.c_str(), text.data(), static_cast<int64_t>(text.size()));
        dirty = false;
    }
    return text;
}
