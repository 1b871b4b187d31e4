// IniFile: one ini file in memory as sections of key and value texts. Read from the save area when
// the file is there, else from the bundle; written back whole to the save area. Names compare byte
// for byte (case-sensitive, untrimmed). New sections and keys go to the front of their lists, so a
// parsed file lists them in the reverse of the text's order; lookups find the front-most match.
#pragma once

#include <cstdint>
#include <string>

struct IniKey {
    IniKey* next = nullptr;
    std::string name;
    std::string value;
};

struct IniSection {
    IniSection* next = nullptr;
    IniKey* keys = nullptr;
    std::string name;
};

class IniFile {
public:
    // An empty file without a name.
    IniFile();
    // Reads and parses the named file; with `log` its text goes to the trace console as
    // "%s file contents: %s\n". A file that cannot be read leaves the IniFile empty.
    IniFile(const char* name, bool log);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Parses a copy of the text into the sections already held.
    void LoadFromText(const char* text);

    IniSection* FindSection(const char* section) const;
    IniKey* FindKey(const char* section, const char* key) const;
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    // The value read as the C library's atoi reads it (out-of-range numbers saturate).
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // Stores the value (null stores ""); false for a missing section or key name. The section
    // "SYSTEM_COMMAND" stores nothing: its key "INI_FILE_FLUSH" with the value "NOW" writes the file.
    bool WriteString(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);
    // The whole file as text: "[name]" CR LF, then name="value" CR LF per key. When it was changed
    // and has a name, it is written to the save area first.
    std::string GetText();

    const std::string& Name() const { return name; }
    bool Dirty() const { return dirty; }
    IniSection* Sections() const { return sections; }

private:
    void Parse(const char* text, size_t length);
    void Clear();

    std::string name;
    bool hasName = false;
    IniSection* sections = nullptr;
    bool dirty = false;
};
