// obj_menu: pointer input. The left press handles the menu column and its sub-menus, the page
// tabs, the lobby browser, the lobby form and the roster with its dropdown; the right press closes
// a sub-menu. Nothing reacts while the console is shown. User event 3 is a sub-menu entry's action,
// user event 6 opens the roster's dropdown.
#include "front/menu/Menu.h"

using namespace wq;
using namespace menu;

namespace {

bool ConsoleHidden() {
    return Eq(Of(obj::obj_console, bv::visible), 0);
}

// low < v < high, strictly.
bool Between(double low, double v, double high) {
    return Lt(low, v) && Lt(v, high);
}

// The width of a text in the font the drawing uses for it.
double TextWidth(Scope& s, const Value& text) {
    s.Call(fn::draw_set_font, {font::font_test_1});
    return s.Call(fn::string_width, {text}).Real();
}

struct TableColumn {
    double left, right;
    int column;
    bool dropdown;
};
// The roster's columns: colour swatch, name, faction, and the columns headed "Start" and "Team".
constexpr TableColumn kColumns[] = {
    {1252, 1292, 0, true}, {1304, 1568, 1, false}, {1550, 1650, 2, true},
    {1716, 1744, 3, true}, {1784, 1816, 4, true},
};

struct Tab {
    double left, right;
    int page;
};
constexpr Tab kTabs[] = {{1240, 1384, 1}, {1400, 1544, 2}, {1560, 1704, 3}, {1720, 1862, 4}};

void LobbyPages(Scope& s, double mx, double my) {
    const double page = s.Self(iv::display_tab).Real();
    // Browser: a second click on the selected row within the join time joins it.
    if (!Eq(s.Self(iv::lobby_highlight), -1) && Eq(page, 3)) {
        if (Eq(s.Self(iv::lobby_select), s.Self(iv::lobby_highlight)) && Gt(s.Self(iv::join_timer), 0))
            s.UserEvent(5);
        s.Self(iv::lobby_select) = s.Self(iv::lobby_highlight);
        s.Self(iv::join_timer) = 20;
    }
    if (Eq(page, 3) && Between(1208, mx, 1225 + TextWidth(s, "Refresh Lobby List")) &&
        Between(914, my, 946)) {
        s.Self(iv::lobby_highlight) = -1;
        s.Self(iv::lobby_select) = -1;
        s.UserEvent(9);
    }
    if (Eq(page, 4) && Eq(s.Self(iv::lobby_active), 0)) {
        if (Between(104, my, 120)) {
            if (Between(1376, mx, 1440)) {
                s.Self(iv::lobby_create_type) -= Value(1);
                if (Eq(s.Self(iv::lobby_create_type), -1)) s.Self(iv::lobby_create_type) = 2;
            }
            if (Between(1440, mx, 1504)) {
                s.Self(iv::lobby_create_type) += Value(1);
                if (Eq(s.Self(iv::lobby_create_type), 3)) s.Self(iv::lobby_create_type) = 0;
            }
        }
        if (Between(1248, mx, 1376) && Between(96, my, 128)) HostLobby(s);
    }
    if (Eq(page, 4) && Eq(s.Self(iv::lobby_active), 1)) {
        const int32_t rows = Size(s, iv::c_name_list);
        for (int32_t j = 0; j < rows; ++j) {
            if (!(Between(1200, mx, 1920) && Between(96 + 32.0 * j, my, 128 + 32.0 * j))) continue;
            s.Self(iv::y_select_lobby) = j;
            if (!Eq(s.Self(iv::lobby_sub_menu), 0)) continue;
            for (const TableColumn& c : kColumns) {
                if (!Between(c.left, mx, c.right)) continue;
                s.Self(iv::x_select_lobby) = c.column;
                if (c.dropdown) s.UserEvent(6);
            }
        }
    }
}

}  // namespace

WQ_EVENT(wql_Object_obj_menu_Mouse_53) {
    const double mx = s.Self(bv::mouse_x).Get().Real(), my = s.Self(bv::mouse_y).Get().Real();
    const bool hidden = ConsoleHidden();
    s.Line(1);
    if (hidden && Eq(s.Self(iv::menu_is_sub), 1)) {
        const double top = s.Self(iv::y_offset).Real();
        const int32_t n = Size(s, iv::menu_sub);
        if (Lt(mx, 636) || Gt(mx, 1024) || Lt(my, top) || Gt(my, top + 64.0 * n)) s.Self(iv::menu_is_sub) = 0;
        if (Eq(s.Self(iv::menu_is_sub), 0)) s.Self(iv::var_click_once) = 1;
    }
    s.Line(2);
    if (hidden && Eq(s.Self(iv::menu_is_sub), 1) && Le(640, mx) && Le(mx, 960)) {
        const double top = s.Self(iv::y_offset).Real();
        const int32_t n = Size(s, iv::menu_sub);
        for (int32_t i = 0; i < n; ++i)
            if (Between(top + 64.0 * i, my, top + 64.0 * (i + 1))) s.UserEvent(3);
    }
    s.Line(3);
    if (Eq(s.Self(iv::menu_is_sub), 0) && Eq(s.Self(iv::var_click_once), 0) && hidden) {
        s.Self(iv::click_once) = 0;
        const double vx = s.Self(bv::view_xview, 0).Get().Real(), vy = s.Self(bv::view_yview, 0).Get().Real();
        const int32_t m = Size(s, iv::submenu);
        if (Between(vx, mx, vx + 636) && Between(vy + 256, my, vy + 256 + 64.0 * m)) {
            const Value k = s.Self(iv::menu_highlight);
            if (Eq(k, 0)) {
                s.UserEvent(0);
            } else {
                for (int entry = 1; entry <= 5; ++entry) {
                    if (!Eq(k, entry)) continue;
                    s.Self(iv::menu_is_sub) = 1;
                    s.Self(iv::menu_sub_type) = entry;
                    s.UserEvent(1);
                }
            }
        }
    }
    s.Line(4);
    s.Self(iv::var_click_once) = 0;
    s.Line(5);
    if (Between(8, my, 56) && hidden)
        for (const Tab& t : kTabs)
            if (Between(t.left, mx, t.right)) {
                s.Self(iv::display_tab) = t.page;
                s.Self(iv::lobby_select) = -1;
            }
    s.Line(6);
    if (Eq(s.Self(iv::lobby_sub_menu), 0) && hidden) LobbyPages(s, mx, my);
    s.Line(7);
    if (Eq(s.Self(iv::lobby_sub_menu), 1) && hidden) {
        const double x0 = s.Self(iv::x_create_sub).Real(), y0 = s.Self(iv::y_create_sub).Real();
        if (Between(x0, mx, x0 + 16 + s.Self(iv::sub_width).Real())) {
            const int32_t n = Size(s, iv::sub_lobby);
            for (int32_t i = 0; i < n; ++i) {
                if (!Between(y0 + 32.0 * i, my, y0 + 32.0 * i + 32)) continue;
                s.Self(iv::sub_sel) = At(s, iv::ds_sub_real, i);
                s.UserEvent(7);
                break;
            }
        }
    }
}

WQ_EVENT(wql_Object_obj_menu_Mouse_54) {
    s.Line(1);
    if (Eq(s.Self(iv::menu_is_sub), 1) && ConsoleHidden()) s.Self(iv::menu_is_sub) = 0;
}

// User event 3: the action of the sub-menu entry under the pointer.
WQ_EVENT(wql_Object_obj_menu_Other_13) {
    s.Line(1);
    if (!Eq(s.Self(iv::menu_is_sub), 1)) return;
    const Value type = s.Self(iv::menu_sub_type), entry = s.Self(iv::menu_sub_select);
    if (Eq(type, 1) && Eq(entry, 1)) {
        s.Self(iv::display_tab) = 3;
        s.Self(iv::menu_is_sub) = 0;
    } else if (Eq(type, 5) && Eq(entry, 0)) {
        s.Call(fn::game_end);
    } else if (Eq(type, 5) && Eq(entry, 1)) {
        s.Self(iv::menu_is_sub) = 0;
    }
}

// User event 6: the roster's dropdown at the pointer, with the choices of the clicked column.
WQ_EVENT(wql_Object_obj_menu_Other_16) {
    s.Line(1);
    Clear(s, iv::sub_lobby);
    Clear(s, iv::ds_sub_real);
    s.Self(iv::sub_width) = 0;
    s.Self(iv::lobby_sub_menu) = 1;
    s.Line(2);
    const int column = s.Self(iv::x_select_lobby).Int();
    if (column != 0 && (column < 2 || column > 4)) return;
    s.Self(iv::x_create_sub) = s.Self(bv::mouse_x);
    s.Self(iv::y_create_sub) = s.Self(bv::mouse_y);
    switch (column) {
        case 0: {
            // The colours that no row holds, by name.
            const std::vector<double> held = Numbers(s, iv::c_colour_list);
            for (int c = 1; c <= 8; ++c) {
                bool taken = false;
                for (double h : held)
                    taken = taken || Eq(h, c);
                if (taken) continue;
                Add(s, iv::sub_lobby, kColourNames[c - 1]);
                Add(s, iv::ds_sub_real, c);
            }
            break;
        }
        case 2: {
            const int32_t n = Size(s, iv::faction_list);
            for (int32_t i = 0; i < n; ++i) {
                Add(s, iv::ds_sub_real, i);
                Add(s, iv::sub_lobby, At(s, iv::faction_list, i));
            }
            break;
        }
        case 3: {
            const char* texts[] = {"-", "1", "2", "3", "4"};
            for (int i = 0; i < 5; ++i) {
                Add(s, iv::sub_lobby, texts[i]);
                Add(s, iv::ds_sub_real, i + 1);
            }
            break;
        }
        default: {
            const char* texts[] = {"?", "1", "2", "3", "4", "5", "6", "7", "8"};
            for (int i = 0; i < 9; ++i) {
                Add(s, iv::sub_lobby, texts[i]);
                Add(s, iv::ds_sub_real, i + 1);
            }
            break;
        }
    }
    s.Line(3);
    const int32_t n = Size(s, iv::sub_lobby);
    for (int32_t i = 0; i < n; ++i) {
        const double w = TextWidth(s, At(s, iv::sub_lobby, i));
        if (Gt(w, s.Self(iv::sub_width).Real())) s.Self(iv::sub_width) = w;
    }
}
