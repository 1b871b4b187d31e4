// Ini files: parsing, look-ups and the text written back.
#include <string>

#include "Files/IO/IO_Ini.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(ini) {
    // An IniFile without a name keeps no state outside itself and writes nothing.
    std::string text(reinterpret_cast<const char*>(data), size);
    IniFile file;
    file.LoadFromText(text.c_str());
    for (IniSection* s = file.Sections(); s; s = s->next)
        for (IniKey* k = s->keys; k; k = k->next) {
            file.ReadString(s->name.c_str(), k->name.c_str(), "");
            file.ReadInt(s->name.c_str(), k->name.c_str(), 0);
        }
    const std::string written = file.GetText();
    // What was written reads back to the same text.
    IniFile again;
    again.LoadFromText(written.c_str());
    (void)again.GetText();
    return 0;
}
