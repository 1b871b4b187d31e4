// obj_ruled's right press (closing a tab, then the tree's right-click selection) and user event 1,
// which builds the tree menu for that selection.
#include "rules_editor/files/Files.h"
#include "rules_editor/input/Input.h"

using namespace wq;

namespace {

bool Between(double v, double low, double high) {
    return Gt(v, low) && Lt(v, high);
}

void CloseTabUnderPointer(Scope& s, double x, double y) {
    for (int32_t i = 0; i < files::ListSize(s, iv::tab_list); ++i) {
        const double left = input::kTabLeft + input::kTabWidth * i;
        if (Between(y, input::kTabTop, input::kTabBottom) && Between(x, left, left + input::kTabWidth)) {
            s.Line(5);
            input::CloseTab(s, i);
            return;
        }
    }
}

// Every line is strict on both borders here.
void RightPressTree(Scope& s, double x, double y) {
    double line = s.Self(iv::y_sort_start).Real();
    const int32_t folders = files::ListSize(s, iv::folder_list);
    for (int32_t f = 0; f < folders; ++f) {
        if (!(Between(x, input::kTreeLeft, input::kTreeRight) &&
              Between(y, input::kTreeTop, input::kTreeBottom)))
            continue;
        const double top = input::kTreeTop + input::kLineHeight * line;
        if (Between(y, top, top + input::kLineHeight)) {
            s.Line(40);
            s.Self(iv::side_select_type) = 0;
            s.Self(iv::side_select_index_r) = f;
            s.UserEvent(1);
        }
        line += 1;
        const ruled::Kind* kind = ruled::KindAt(f);
        if (!kind || !Eq(s.Self(iv::expand_array).At(f), 1)) continue;
        for (int32_t j = 0; j < files::ListSize(s, kind->list); ++j) {
            const double lineTop = input::kTreeTop + input::kLineHeight * line;
            if (Between(y, lineTop, lineTop + input::kLineHeight)) {
                s.Line(50);
                const Value name = s.Call(fn::ds_list_find_value, {s.Self(kind->list), j});
                s.Self(iv::side_select_index) = line;
                s.Self(iv::side_select_string) = name;
                s.Self(iv::side_select_type) = 1;
                s.Self(iv::side_select_index_r) = line;
                s.Self(iv::side_select_string_r) = s.Call(fn::string, {name});
                s.Self(iv::index_list) = f;
                s.UserEvent(1);
            }
            line += 1;
        }
    }
}

constexpr const char* kCreateItems[ruled::kKindCount] = {"Create Sidebar", "Create Unit",   "Create Weapon",
                                                         "Create String",  "Create Script", "Create Faction"};
constexpr const char* kDefinitionItems[] = {"Open", "Duplicate", "Spawn in", "Delete"};

}  // namespace

WQ_EVENT(wql_Object_obj_ruled_Mouse_54) {
    s.Line(1);
    const double x = input::PointerX(s), y = input::PointerY(s);
    if (input::Shown(s) && input::ConsoleClosed(s)) CloseTabUnderPointer(s, x, y);
    s.Line(30);
    if (input::Shown(s) && input::ConsoleClosed(s) && Eq(s.Self(iv::main_lock).Get(), 0))
        RightPressTree(s, x, y);
}

// User event 1: the tree menu of the right-clicked line, at the pointer, as wide as its widest item.
WQ_EVENT(wql_Object_obj_ruled_Other_11) {
    s.Line(1);
    const Value menu = s.Self(iv::sub_menu).Get();
    if (Eq(s.Self(iv::side_select_type).Get(), 0)) {
        s.Call(fn::ds_list_clear, {menu});
        for (int32_t k = 0; k < ruled::kKindCount; ++k)
            if (Eq(s.Self(iv::side_select_index_r).Get(), k))
                s.Call(fn::ds_list_add, {menu, kCreateItems[k]});
    }
    s.Line(10);
    if (Eq(s.Self(iv::side_select_type).Get(), 1)) {
        s.Call(fn::ds_list_clear, {menu});
        for (const char* item : kDefinitionItems)
            s.Call(fn::ds_list_add, {menu, item});
    }
    s.Line(20);
    s.Self(iv::main_lock) = 1;
    s.Self(iv::sub_menu_on) = 1;
    s.Self(iv::sub_menu_x) = s.Self(bv::mouse_x).Get();
    s.Self(iv::sub_menu_y) = s.Self(bv::mouse_y).Get();
    s.Line(30);
    s.Self(iv::s_width) = 0;
    for (int32_t i = 0; i < files::ListSize(s, iv::sub_menu); ++i) {
        const Value width =
            s.Call(fn::string_width, {s.Call(fn::string, {s.Call(fn::ds_list_find_value, {menu, i})})});
        if (Gt(width, s.Self(iv::s_width).Get())) s.Self(iv::s_width) = width;
    }
}
