// obj_ruled's left press, six blocks in this order, a hit in one never stopping the later ones:
// the folder tree, the tree menu, the tab strip, the pick list, the form rows and Save & Compile.
#include "rules_editor/files/Files.h"
#include "rules_editor/input/Input.h"

using namespace wq;

namespace {

constexpr double kButtonLeft = 1224, kButtonRight = 1584, kButtonTop = 966, kButtonBottom = 998;

bool Between(double v, double low, double high) {
    return Gt(v, low) && Lt(v, high);
}

// Folder lines own neither border; a definition line owns its bottom one.
void PressTree(Scope& s, double x, double y) {
    double line = s.Self(iv::y_sort_start).Real();
    const int32_t folders = files::ListSize(s, iv::folder_list);
    for (int32_t f = 0; f < folders; ++f) {
        if (!Between(x, input::kTreeLeft, input::kTreeRight)) continue;
        const ruled::Kind* kind = ruled::KindAt(f);
        const double top = input::kTreeTop + input::kLineHeight * line;
        s.Line(10);
        if (Between(y, top, top + input::kLineHeight)) {
            if (kind && !s.Call(fn::ds_list_empty, {s.Self(kind->list)}).Truth()) {
                const Value open = s.Self(iv::expand_array).At(f);
                s.Self(iv::expand_array).Set(f, Le(open, 0.5) ? 1 : 0);
            }
            if (Eq(Value(f), s.Self(iv::index_list).Get())) s.Self(iv::side_select_index) = -1;
        }
        line += 1;
        if (!kind || !Eq(s.Self(iv::expand_array).At(f), 1)) continue;
        for (int32_t j = 0; j < files::ListSize(s, kind->list); ++j) {
            const double lineTop = input::kTreeTop + input::kLineHeight * line;
            if (Gt(y, lineTop) && Le(y, lineTop + input::kLineHeight)) {
                s.Line(20);
                s.Self(iv::side_select_index) = line;
                s.Self(iv::side_select_string) = s.Call(fn::ds_list_find_value, {s.Self(kind->list), j});
                s.Self(iv::hold_uid) =
                    s.Call(fn::ds_list_find_index, {s.Self(kind->list), s.Self(iv::side_select_string)}) + 1;
                s.Self(iv::hold_string) = s.Self(iv::side_select_string).Get();
                s.Self(iv::hold_x) = s.Self(bv::mouse_x).Get();
                s.Self(iv::hold_y) = s.Self(bv::mouse_y).Get();
                s.Self(iv::index_list) = f;
                s.Self(iv::hold_type) = s.Self(iv::index_list).Get();
                s.UserEvent(4);
            }
            line += 1;
        }
    }
}

// The menu is placed in room coordinates.
void PressMenu(Scope& s) {
    const Value mx = s.Self(bv::mouse_x).Get(), my = s.Self(bv::mouse_y).Get();
    const Value left = s.Self(iv::sub_menu_x).Get();
    if (!(Gt(mx, left) && Lt(mx, left + 16 + s.Self(iv::s_width).Get()))) return;
    for (int32_t i = 0; i < files::ListSize(s, iv::sub_menu); ++i) {
        const Value top = s.Self(iv::sub_menu_y) + 24 * i;
        if (Gt(my, top) && Lt(my, top + 24)) {
            s.Line(40);
            s.Self(iv::sub_select) = i;
            s.UserEvent(2);
        }
    }
}

void PressTabs(Scope& s, double x, double y) {
    for (int32_t i = 0; i < files::ListSize(s, iv::tab_list); ++i) {
        const double left = input::kTabLeft + input::kTabWidth * i;
        if (Between(y, input::kTabTop, input::kTabBottom) && Between(x, left, left + input::kTabWidth)) {
            s.Line(50);
            s.Self(iv::active_tab) = i;
            s.Self(iv::active_tab_type) = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), i});
            s.Self(iv::active_tab_int) = i + 1;
            s.Self(iv::rule_start_a) = 0;
        }
    }
}

void PressPanel(Scope& s, double x, double y) {
    const int32_t cells = files::ListSize(s, iv::panel_list);
    for (int32_t n = 0; n < cells; ++n) {
        if (!input::InCell(n, x, y)) continue;
        s.Line(60);
        const int32_t column = input::ActiveColumn(s);
        const int32_t row = s.Self(iv::input_pos).Int();
        if (column > 0 && row >= 0 && row < ruled::kArrayLength) s.Self(iv::entry).Set(row, column, n);
        s.Self(iv::panel_type) = -1;
        s.Call(fn::ds_list_clear, {s.Self(iv::panel_list)});
        return;
    }
}

void Act(Scope& s, const input::FieldCode& code, int32_t kind, int32_t row, int32_t column) {
    Cell entry = s.Self(iv::entry);
    switch (code.cls) {
        case input::FieldClass::Number:
            s.Self(iv::input_val) = 1;
            break;
        case input::FieldClass::Text:
            s.Self(iv::input_val_string) = 1;
            break;
        case input::FieldClass::CustomText:
            s.Self(iv::input_val_string_custom) = 1;
            break;
        case input::FieldClass::Switch:
            if (column > 0) entry.Set(row, column, Le(entry.At(row, column), 0.5) ? 1 : 0);
            break;
        case input::FieldClass::Picker: {
            if (code.hoverResetForms & input::FormBit(kind)) {
                s.Self(iv::select_panel_prev) = -1;
                s.Self(iv::select_panel) = -1;
            }
            s.Self(iv::panel_type) = code.code;
            s.Call(fn::ds_list_clear, {s.Self(iv::panel_list)});
            const int32_t count = s.Self(code.count).Int();
            for (int32_t m = 0; m < count; ++m)
                s.Call(fn::ds_list_add, {s.Self(iv::panel_list), m});
            break;
        }
        case input::FieldClass::Cycle:
            if (column > 0) {
                entry.Set(row, column, entry.At(row, column) + 1);
                if (Eq(entry.At(row, column), code.wrap[kind])) entry.Set(row, column, code.restart[kind]);
            }
            break;
        case input::FieldClass::Reference:
            if (column > 0) entry.Set(row, column, 0);
            break;
    }
}

void PressForm(Scope& s, double x, double y) {
    input::EndEntry(s);
    if (!Between(x, input::kFormLeft, input::kFormRight)) return;
    const ruled::Kind* kind = ruled::KindAt(s.Self(iv::active_tab_type).Real());
    if (!kind) return;
    const int32_t k = ruled::KindIndex(kind);
    const int32_t column = input::ActiveColumn(s);
    const int32_t rows = files::ListSize(s, kind->types);
    for (int32_t i = s.Self(iv::rule_start_a).Int(); i < rows; ++i) {
        if (i < 0 || !input::InRow(s, i, y)) continue;
        s.Line(70);
        s.Self(iv::input_pos) = i;
        const int32_t t = s.Call(fn::ds_list_find_value, {s.Self(kind->types), i}).Int();
        const input::FieldCode* code = input::FieldCodeOf(t);
        if (code && input::Handles(*code, k)) Act(s, *code, k, i, column);
    }
}

}  // namespace

WQ_EVENT(wql_Object_obj_ruled_Mouse_53) {
    s.Line(1);
    const double x = input::PointerX(s), y = input::PointerY(s);
    if (input::Shown(s) && input::ConsoleClosed(s) && Eq(s.Self(iv::main_lock).Get(), 0)) PressTree(s, x, y);
    s.Line(30);
    if (input::Shown(s) && input::ConsoleClosed(s) && Eq(s.Self(iv::sub_menu_on).Get(), 1)) PressMenu(s);
    s.Line(45);
    if (input::Shown(s) && input::ConsoleClosed(s) &&
        !s.Call(fn::ds_list_empty, {s.Self(iv::tab_list)}).Truth())
        PressTabs(s, x, y);
    s.Line(55);
    if (Ne(s.Self(iv::panel_type).Get(), -1) && input::ConsoleClosed(s) && input::Shown(s))
        PressPanel(s, x, y);
    s.Line(65);
    if (input::Shown(s) && input::ConsoleClosed(s)) PressForm(s, x, y);
    s.Line(90);
    if (Between(x, kButtonLeft, kButtonRight) && Between(y, kButtonTop, kButtonBottom) && input::Shown(s) &&
        input::ConsoleClosed(s))
        s.UserEvent(5);
}
