// editor_ui user events 10 to 13: the names of saved maps and rulesets kept in "maplist.txt" and
// "rulelist.txt" in the working directory, one name a line, added to and read back into the
// editor's maplist and rulelist; and the checks on every name taken from the user or those files.
#include <cctype>
#include <string>

#include "common/Common_Files.h"
#include "editor/Editor_Kit.h"
#include "editor/menus/Menus.h"

using namespace wq;

namespace {

// The game's own text files in the working directory: a map of one of these names would replace it.
const char* const kReservedNames[] = {"config",           "maplist", "rulelist",
                                      "build_id_default", "newdev",  "news_home"};

constexpr int32_t kLineFeed = 10;

Value ListPath(Scope& s, const char* base) {
    return s.Self(bv::working_directory).Get() + "\\" + base + ".txt";
}

// Refills `list` from the file, one entry a line; empty lines are entries only with `keepEmpty`.
// A file that does not open leaves the list empty.
void ReadList(Scope& s, InstanceVar list, const char* base, bool keepEmpty) {
    s.Call(fn::ds_list_clear, {s.Self(list)});
    common::TextReader file(s, ListPath(s, base));
    if (!file.IsOpen()) return;
    do {
        const Value line = file.ReadString();
        if (keepEmpty || menus::TextOf(line) != "") s.Call(fn::ds_list_add, {s.Self(list), line});
        file.Readln();
    } while (!file.Eof());
}

// True when the file's last byte is not a line feed (a last line without its line end).
bool LastLineOpen(Scope& s, const Value& path) {
    if (!s.Call(fn::file_exists, {path}).Truth()) return false;
    const Value file = s.Call(fn::file_bin_open, {path, 0});
    if (file.Real() < 0) return false;
    const double size = s.Call(fn::file_bin_size, {file}).Real();
    bool open = false;
    if (size > 0) {
        s.Call(fn::file_bin_seek, {file, size - 1});
        open = s.Call(fn::file_bin_read_byte, {file}).Int() != kLineFeed;
    }
    s.Call(fn::file_bin_close, {file});
    return open;
}

// Adds `name` at the end of the file unless a line of it equals the name (bytes, case counting).
// The file is made when it does not exist.
void AddName(Scope& s, const char* base, const Value& name) {
    const std::string wanted = menus::TextOf(name);
    const Value path = ListPath(s, base);
    bool found = false;
    {
        common::TextReader file(s, path);
        if (file.IsOpen()) {
            do {
                found = menus::TextOf(file.ReadString()) == wanted;
                file.Readln();
            } while (!found && !file.Eof());
        }
    }
    if (found) return;
    const bool separate = LastLineOpen(s, path);
    const Value file = s.Call(fn::file_text_open_append, {path});
    if (file.Real() < 0) return;
    if (separate) s.Call(fn::file_text_writeln, {file});
    s.Call(fn::file_text_write_string, {file, name});
    s.Call(fn::file_text_writeln, {file});
    s.Call(fn::file_text_close, {file});
}

}  // namespace

namespace menus {

bool RulesetNameAccepted(const std::string& name) {
    return common::PlainComponent(name);
}

bool MapNameAccepted(const std::string& name) {
    if (!common::PlainComponent(name)) return false;
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* reserved : kReservedNames)
        if (lower == reserved) return false;
    return true;
}

void RefuseName(Scope& s, const std::string& name) {
    s.Call(fn::show_debug_message, {("ERROR: name refused: " + name).c_str()});
}

std::string TextOf(const Value& v) {
    const char* text = v.Kind() == ValueKind::String ? v.Text() : nullptr;
    return text ? text : "";
}

void TearDownMatch(Scope& s) {
    static const int32_t kMatchObjects[] = {
        obj::test_u,   obj::grid_light, obj::sidebar,   obj::warhead_main, obj::obj_proj,
        obj::esc_menu, obj::trigger,    obj::obj_ruled, obj::tick,         obj::obj_debris,
        obj::debris,   obj::o_main,     obj::light,     obj::unit_ed_prop, obj::ingame_sys};
    for (int32_t object : kMatchObjects)
        for (With with(s, object); with.Next();)
            InstanceDestroy(s);
}

void ListMapName(Scope& s) {
    AddName(s, "maplist", Of(obj::obj_console, iv::load_map).Get());
}

void UiSound(Scope& s, int32_t sound) {
    s.Script(wql_Script_queue_sound, {4, sound, 1, s.Self(bv::x), s.Self(bv::y), 1});
}

}  // namespace menus

// User event 10: the map name just saved under, added to the map list file.
WQ_EVENT(wql_Object_editor_ui_Other_20) {
    s.Line(1);
    menus::ListMapName(s);
}

// User event 11: maplist from the map list file, empty lines left out.
WQ_EVENT(wql_Object_editor_ui_Other_21) {
    s.Line(1);
    ReadList(s, iv::maplist, "maplist", false);
}

// User event 12: the ruleset name just chosen, added to the ruleset list file.
WQ_EVENT(wql_Object_editor_ui_Other_22) {
    s.Line(1);
    AddName(s, "rulelist", Of(obj::obj_console, iv::ruleset).Get());
}

// User event 13: rulelist from the ruleset list file, every line an entry.
WQ_EVENT(wql_Object_editor_ui_Other_23) {
    s.Line(1);
    ReadList(s, iv::rulelist, "rulelist", true);
}
