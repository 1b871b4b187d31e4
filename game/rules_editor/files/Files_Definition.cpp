// Definition files: their text, the atomic write, and saving an open tab.
#include <cstdio>

#include "rules_editor/files/Files.h"

using namespace wq;

namespace files {

std::string NumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g ", value);
    return text;
}

int32_t ListSize(Scope& s, InstanceVar list) {
    return s.Call(fn::ds_list_size, {s.Self(list)}).Int();
}

std::string ListText(Scope& s, InstanceVar list, int32_t i) {
    return TextOf(s.Call(fn::string, {s.Call(fn::ds_list_find_value, {s.Self(list), i})}));
}

int32_t CountIn(Scope& s, InstanceVar list, const std::string& name) {
    int32_t count = 0;
    const int32_t size = ListSize(s, list);
    for (int32_t i = 0; i < size; ++i)
        if (ListText(s, list, i) == name) ++count;
    return count;
}

int32_t FieldEnd(Scope& s) {
    const int32_t length = s.Self(iv::arraylength).Int();
    return length < 1 || length > ruled::kArrayLength ? ruled::kArrayLength : length;
}

std::string DefinitionText(Scope& s, int32_t kind, const std::string& name, int32_t column) {
    std::string text = name + "\r\n";
    const Value entry = s.Self(iv::entry).Get();
    if (kind == ruled::kString) {
        // The text as it stands; a lone LF becomes CR LF on the way to the disk.
        std::string body = TextOf(s.Call(fn::string, {entry.At(1, column)}));
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) text += '\r';
            text += body[i];
        }
        return text;
    }
    const int32_t end = FieldEnd(s);
    for (int32_t z = 1; z < end; ++z)
        text += NumberText(s.Call(fn::real, {entry.At(z, column)}).Real());
    return text;
}

std::string NewDefinitionText(int32_t kind, const std::string& name) {
    std::string text = name + "\r\n";
    if (kind == ruled::kString) return text + kNewStringText;
    for (int32_t z = 0; z < ruled::kArrayLength; ++z)
        text += "0 ";
    return text;
}

bool WriteWhole(Scope& s, const Value& path, const std::string& text) {
    if (path.Kind() != ValueKind::String) return false;
    const Value temporary = path + ".tmp";
    const Value out = s.Call(fn::file_text_open_write, {temporary});
    if (out.Real() < 0) return false;
    s.Call(fn::file_text_write_string, {out, text.c_str()});
    s.Call(fn::file_text_close, {out});
    // The close reports nothing: the file counts as written when it reads back whole.
    std::string back;
    const Value in = s.Call(fn::file_text_open_read, {temporary});
    if (in.Real() >= 0) {
        while (!s.Call(fn::file_text_eof, {in}).Truth())
            back += TextOf(s.Call(fn::file_text_readln, {in}));
        s.Call(fn::file_text_close, {in});
    }
    const bool ok = in.Real() >= 0 && back == text && s.Call(fn::file_rename, {temporary, path}).Real() > 0.5;
    if (!ok) s.Call(fn::file_delete, {temporary});
    return ok;
}

bool DefinitionExists(Scope& s, int32_t kind, const std::string& name) {
    const Value path = DefinitionPath(s, kind, name);
    return path.Kind() == ValueKind::String && s.Call(fn::file_exists, {path}).Truth();
}

bool SaveTab(Scope& s, int32_t tab) {
    const Value kindValue = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), tab});
    const ruled::Kind* kind = ruled::KindAt(kindValue.Real());
    if (!kind) return false;
    const int32_t k = ruled::KindIndex(kind);
    const std::string name = ListText(s, iv::tab_list, tab);
    const std::string opened = ListText(s, iv::tab_list_static, tab);
    // Two definitions of one name would share one file.
    if (!DefinitionNameAccepted(name) || CountIn(s, kind->list, name) > 1) {
        RefuseDefinitionName(s, name);
        return false;
    }
    const Value path = DefinitionPath(s, k, name);
    if (path.Kind() != ValueKind::String) {
        s.Call(fn::show_debug_message,
               {("ERROR: ruleset name refused: " + TextOf(s.Self(iv::ruleset_name).Get())).c_str()});
        return false;
    }
    if (!WriteWhole(s, path, DefinitionText(s, k, name, tab + 1))) {
        s.Call(fn::show_debug_message, {("ERROR: definition save failed: " + name).c_str()});
        return false;
    }
    if (k != ruled::kString) s.Self(iv::z) = FieldEnd(s);
    // Renamed: the file under the old name goes, unless another listed definition now has it.
    if (opened != name && DefinitionNameAccepted(opened) && CountIn(s, kind->list, opened) == 0)
        s.Call(fn::file_delete, {DefinitionPath(s, k, opened)});
    // The next save replaces this file, not the one the tab was opened with.
    s.Call(fn::ds_list_set, {s.Self(iv::tab_list_static), tab, name.c_str()});
    return true;
}

}  // namespace files
