// esc_menu user events 4 and 5: the window and display applied from the stored settings, and the
// settings file written from them. The file is written beside config.txt, read back and renamed
// over it only when it holds exactly what was written, so a failed save keeps the old file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Files/IO/IO_LoadSave.h"
#include "front/console/Console_Settings.h"
#include "match/mapfile/MapFile.h"

using namespace wq;

namespace {

// The bytes of a file of the save area; false when it cannot be read.
bool SavedBytes(const Value& name, std::string* bytes) {
    std::string path;
    if (!name.Text() || !LoadSave_ResolveWrite(name.Text(), &path) || path.empty()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes->append(chunk, got);
    const bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

}  // namespace

WQ_EVENT(wql_Object_esc_menu_Other_14) {  // user event 4: window mode
    s.Line(1);
    s.Call(fn::window_set_size,
           {Of(obj::obj_console, iv::g_res_width), Of(obj::obj_console, iv::g_res_height)});
    s.Line(2);
    s.Call(fn::window_set_fullscreen, {Of(obj::obj_console, iv::g_screen)});
    s.Line(3);
    s.Call(fn::display_reset, {Of(obj::obj_console, iv::g_aa), Of(obj::obj_console, iv::g_vs)});
}

WQ_EVENT(wql_Object_esc_menu_Other_15) {  // user event 5: the settings file
    s.Line(1);
    const Value path = front::ConfigPath(s);
    const Value temporary = path + ".tmp";
    s.Line(2);
    const Value file = s.Call(fn::file_text_open_write, {temporary});
    bool ok = file.Real() >= 0;
    std::string expected;
    if (ok) {
        for (int i = 0; i < front::kSettingCount; ++i) {
            s.Line(3 + 2 * i);
            const Value v = Of(obj::obj_console, front::kSettings[i].var).Get();
            s.Call(fn::file_text_write_real, {file, v});
            char text[64];
            std::snprintf(text, sizeof text, "%g ", v.Real());
            expected += text;
            if (i + 1 < front::kSettingCount) {
                s.Call(fn::file_text_writeln, {file});
                expected += "\r\n";
            }
        }
        s.Line(35);
        s.Call(fn::file_text_close, {file});
        // The close reports nothing: the file counts as saved when it reads back as written.
        std::string written;
        ok = SavedBytes(temporary, &written) && written == expected;
        ok = ok && s.Call(fn::file_rename, {temporary, path}).Real() > 0.5;
    }
    if (!ok) {
        s.Call(fn::file_delete, {temporary});
        mapfile::Report(s, "ERROR: settings not saved");
    }
}
