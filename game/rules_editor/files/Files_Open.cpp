// Opening a definition in a tab (user event 4, the double press) and the tree menu's actions
// (user event 2): create, open, duplicate, spawn in, delete.
#include "rules_editor/files/Files.h"

using namespace wq;

namespace {

constexpr int32_t kDoublePressSteps = 30;

void Report(Scope& s, const std::string& line) {
    s.Call(fn::show_debug_message, {line.c_str()});
}

void Append(Scope& s, InstanceVar list, const Value& value) {
    s.Call(fn::ds_list_add, {s.Self(list), value});
}

// The tab just appended shown: its column is the number of tabs.
void ShowLastTab(Scope& s, int32_t kind) {
    const int32_t tabs = files::ListSize(s, iv::tab_list);
    s.Self(iv::active_tab) = tabs - 1;
    s.Self(iv::active_tab_int) = tabs;
    s.Self(iv::active_tab_type) = kind;
    s.Self(iv::rule_start_a) = 0;
}

// A new definition of the kind: a name that no listed definition and no file has, its file, and a
// tab of its own, shown.
void CreateDefinition(Scope& s, const ruled::Kind* kind) {
    if (!kind) return;
    const int32_t k = ruled::KindIndex(kind);
    if (files::ListSize(s, iv::tab_list) >= files::kMaxTabs) {
        Report(s, "ERROR: at most 255 definitions can be open");
        return;
    }
    std::string name;
    for (int32_t n = 0;; ++n) {
        name = kind->newName + files::TextOf(s.Call(fn::string, {n}));
        if (files::CountIn(s, kind->list, name) == 0 && !files::DefinitionExists(s, k, name)) break;
    }
    Append(s, kind->list, name.c_str());
    Append(s, iv::tab_list, name.c_str());
    Append(s, iv::tab_list_static, name.c_str());
    Append(s, iv::tab_type, k);
    Append(s, iv::tab_list_asso, files::ListSize(s, kind->list) - 1);

    const int32_t column = files::ListSize(s, iv::tab_list);
    Cell entry = s.Self(iv::entry);
    entry.Set(0, column, name.c_str());
    // A column left by a closed tab keeps its values: the new definition starts from zeros.
    for (int32_t r = 1; r < ruled::kArrayLength; ++r)
        entry.Set(r, column, 0);
    if (k == ruled::kString) entry.Set(1, column, files::kNewStringText);

    if (!files::WriteWhole(s, files::DefinitionPath(s, k, name), files::NewDefinitionText(k, name)))
        Report(s, "ERROR: definition save failed: " + name);
    s.Self(iv::expand_array).Set(k, 1);
    ShowLastTab(s, k);
}

// The right-clicked definition copied: user event 3 lists a unique name, and the source's file is
// copied under it with its name line changed. No tab opens.
void DuplicateDefinition(Scope& s) {
    const ruled::Kind* kind = ruled::KindAt(s.Self(iv::index_list).Real());
    if (!kind) return;
    const int32_t k = ruled::KindIndex(kind);
    const int32_t before = files::ListSize(s, kind->list);
    s.UserEvent(3);
    if (files::ListSize(s, kind->list) <= before) return;
    const std::string copy = files::ListText(s, kind->list, before);
    const std::string source = files::TextOf(s.Call(fn::string, {s.Self(iv::side_select_string_r)}));
    if (!files::DefinitionExists(s, k, source)) {
        Report(s, "ERROR: definition file missing: " + source);
        return;
    }
    s.Self(iv::file) = s.Call(fn::file_text_open_read, {files::DefinitionPath(s, k, source)});
    const Value file = s.Self(iv::file).Get();
    if (file.Real() < 0) return;
    s.Call(fn::file_text_readln, {file});
    const std::string values = files::TextOf(s.Call(fn::file_text_read_string, {file}));
    s.Call(fn::file_text_close, {file});
    if (!files::WriteWhole(s, files::DefinitionPath(s, k, copy), copy + "\r\n" + values))
        Report(s, "ERROR: definition save failed: " + copy);
}

void DeleteDefinition(Scope& s) {
    const ruled::Kind* kind = ruled::KindAt(s.Self(iv::index_list).Real());
    if (kind) {
        const Value name = s.Call(fn::string, {s.Self(iv::side_select_string_r)});
        const Value at = s.Call(fn::ds_list_find_index, {s.Self(kind->list), name});
        if (at.Real() >= 0) s.Call(fn::ds_list_delete, {s.Self(kind->list), at});
    }
    s.Self(iv::side_select_index) = -1;
}

}  // namespace

namespace files {

void OpenDefinition(Scope& s, int32_t k, const Value& nameValue) {
    const ruled::Kind* kind = ruled::KindAt(k);
    if (!kind) return;
    const Value name = s.Call(fn::string, {nameValue});
    const std::string text = TextOf(name);
    bool found = false;
    const int32_t tabs = ListSize(s, iv::tab_list);
    for (int32_t i = 0; i < tabs; ++i) {
        if (ListText(s, iv::tab_list, i) != text) continue;
        s.Self(iv::active_tab) = i;
        s.Self(iv::active_tab_type) = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), i});
        s.Self(iv::active_tab_int) = i + 1;
        s.Self(iv::rule_start_a) = 0;
        found = true;
    }
    if (found) return;

    if (tabs >= kMaxTabs) {
        Report(s, "ERROR: at most 255 definitions can be open");
        return;
    }
    if (!DefinitionNameAccepted(text)) {
        RefuseDefinitionName(s, text);
        return;
    }
    if (!DefinitionExists(s, k, text)) {
        Report(s, "ERROR: definition file missing: " + text);
        return;
    }
    Append(s, iv::tab_list, name);
    Append(s, iv::tab_list_static, name);
    Append(s, iv::tab_type, k);
    ShowLastTab(s, k);
    Append(s, iv::tab_list_asso, s.Call(fn::ds_list_find_index, {s.Self(kind->list), nameValue}));

    const int32_t column = tabs + 1;
    s.Self(iv::file) = s.Call(fn::file_text_open_read, {DefinitionPath(s, k, text)});
    const Value file = s.Self(iv::file).Get();
    Cell entry = s.Self(iv::entry);
    if (file.Real() >= 0) {
        s.Call(fn::file_text_readln, {file});
        if (k == ruled::kString) {
            entry.Set(1, column, s.Call(fn::file_text_read_string, {file}));
        } else {
            for (int32_t u = 1; u < FieldEnd(s); ++u) {
                s.Self(iv::u) = u;
                entry.Set(u, column, s.Call(fn::file_text_read_real, {file}));
            }
        }
        s.Call(fn::file_text_close, {file});
    }
    entry.Set(0, column, nameValue);
}

}  // namespace files

// User event 2: the chosen item of the tree menu, then the menu closes.
WQ_EVENT(wql_Object_obj_ruled_Other_12) {
    s.Line(1);
    if (Eq(s.Self(iv::side_select_type).Get(), 0)) {
        CreateDefinition(s, ruled::KindAt(s.Self(iv::side_select_index_r).Real()));
    } else if (Eq(s.Self(iv::side_select_type).Get(), 1)) {
        const Value item = s.Self(iv::sub_select).Get();
        s.Line(60);
        if (Eq(item, 0)) {
            const ruled::Kind* kind = ruled::KindAt(s.Self(iv::index_list).Real());
            if (kind)
                files::OpenDefinition(s, ruled::KindIndex(kind), s.Self(iv::side_select_string_r).Get());
        } else if (Eq(item, 1)) {
            DuplicateDefinition(s);
        } else if (Eq(item, 3)) {
            DeleteDefinition(s);
        }
    }
    s.Line(200);
    s.Self(iv::main_lock) = 0;
    s.Self(iv::sub_menu_on) = 0;
}

// User event 4: a second press on the same tree line within the window opens its definition.
WQ_EVENT(wql_Object_obj_ruled_Other_14) {
    s.Line(1);
    if (Gt(s.Self(iv::side_select_index_time).Get(), 0) &&
        Eq(s.Self(iv::side_select_index).Get(), s.Self(iv::side_select_index_save).Get())) {
        const ruled::Kind* kind = ruled::KindAt(s.Self(iv::index_list).Real());
        if (kind) files::OpenDefinition(s, ruled::KindIndex(kind), s.Self(iv::side_select_string).Get());
    }
    s.Line(60);
    s.Self(iv::side_select_index_time) = kDoublePressSteps;
    s.Self(iv::side_select_index_save) = s.Self(iv::side_select_index).Get();
}
