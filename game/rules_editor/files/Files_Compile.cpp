// User event 5 of obj_ruled, Save & Compile: every open tab written to its definition file, each
// kind compiled in turn into its compiled file, then the editor hidden and the map editor's unit
// palette and faction list read again.
#include "rules_editor/files/Files.h"

using namespace wq;

namespace {

constexpr int32_t kGreen = 32768;

const char* const kCompiledMessages[ruled::kKindCount] = {
    "Successfully compiled Sidebar", "Successfully compiled Units",   "Successfully compiled Weapons",
    "Successfully compiled Strings", "Successfully compiled Scripts", "Successfully compiled Factions"};

// Line 1 and line 2 of a definition file, each up to its first CR or LF.
struct DefinitionLines {
    std::string name, values;
};

// The file's two lines, or false when it did not open.
bool ReadDefinition(Scope& s, const Value& path, DefinitionLines& lines) {
    if (path.Kind() != ValueKind::String) return false;
    s.Self(iv::file) = s.Call(fn::file_text_open_read, {path});
    const Value file = s.Self(iv::file).Get();
    if (file.Real() < 0) return false;
    lines.name = files::TextOf(s.Call(fn::file_text_read_string, {file}));
    s.Call(fn::file_text_readln, {file});
    lines.values = files::TextOf(s.Call(fn::file_text_read_string, {file}));
    s.Call(fn::file_text_close, {file});
    return true;
}

}  // namespace

namespace files {

bool CompileKind(Scope& s, int32_t k) {
    const ruled::Kind* kind = ruled::KindAt(k);
    if (!kind) return false;
    std::string text = std::string(kind->header) + "\r\n\r\n";
    const int32_t size = ListSize(s, kind->list);
    for (int32_t i = 0; i < size; ++i) {
        const std::string name = ListText(s, kind->list, i);
        const Value path = DefinitionPath(s, k, name);
        if (k == ruled::kString && !DefinitionExists(s, k, name)) {
            // A listed string without a file: its position, then its name.
            s.Call(fn::show_message, {i});
            s.Call(fn::show_message, {name.c_str()});
        }
        // Without a file the record keeps its id (reference fields hold ids): the list name and
        // no values.
        DefinitionLines lines{name, ""};
        if (!ReadDefinition(s, path, lines)) lines = {name, ""};
        text += lines.name + "\r\n" + NumberText(i + 1) + lines.values + "\r\n\r\n";
    }
    const std::string file = std::string(kind->compiled) + ".txt";
    if (!WriteWhole(s, CompiledPath(s, k), text)) {
        s.Call(fn::show_debug_message, {("ERROR: compile failed: " + file).c_str()});
        return false;
    }
    if (Eq(Of(obj::obj_console, iv::print_debug).Get(), 1))
        s.Script(wql_Script_console_print, {kGreen, kCompiledMessages[k]});
    return true;
}

}  // namespace files

WQ_EVENT(wql_Object_obj_ruled_Other_15) {
    // Every open tab, in tab order; a refused or failed one keeps its old file.
    s.Line(1);
    for (int32_t tab = 0; tab < files::ListSize(s, iv::tab_list); ++tab)
        files::SaveTab(s, tab);

    s.Line(40);
    for (int32_t kind = 0; kind < ruled::kKindCount; ++kind)
        files::CompileKind(s, kind);

    // Back to the map editor, which reads the new unit palette and faction list.
    s.Line(300);
    s.Self(bv::visible) = 0;
    for (With with(s, obj::editor_ui); with.Next();)
        s.Self(iv::lock) = 0;
    for (With with(s, obj::editor_ui); with.Next();) {
        s.UserEvent(1);
        s.UserEvent(14);
    }
}
