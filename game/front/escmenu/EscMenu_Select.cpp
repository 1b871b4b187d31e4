// esc_menu's global left press: the press counts only inside the item column, and then at most
// one item of the page on show acts: the item that the step event highlighted. Page blocks run in
// a fixed order; every acting item performs user event 0, which sets click_once and so keeps the
// page it shows from acting on the same press.
#include <optional>

#include "common/Common_Grid.h"
#include "front/escmenu/EscMenu.h"
#include "match/mapfile/MapFile.h"

using namespace wq;

namespace {

// A page whose items only show other pages.
struct NavigationPage {
    InstanceVar page;
    std::vector<InstanceVar> shows;  // by item
};

// A choice page: each item but the last stores its value(s) and returns to the parent page; the
// last item is Back.
struct ChoicePage {
    InstanceVar page, parent;
    InstanceVar setting, second;  // second: the resolution's height, else the same as setting
    bool window;                  // the window and display are applied from the new values
    std::vector<std::pair<double, double>> values;
};

std::vector<std::pair<double, double>> Single(std::initializer_list<double> values) {
    std::vector<std::pair<double, double>> v;
    for (double d : values)
        v.push_back({d, d});
    return v;
}

const std::vector<NavigationPage>& Navigation() {
    static const std::vector<NavigationPage> pages = {
        {iv::menu_2, {iv::menu_5, iv::menu_6, iv::menu_7, iv::menu_8, iv::menu_1}},
        {iv::menu_5,
         {iv::graphic_1, iv::graphic_2, iv::graphic_3, iv::graphic_4, iv::graphic_5, iv::graphic_6,
          iv::graphic_7, iv::menu_2}},
        {iv::menu_6,
         {iv::sound_1, iv::sound_2, iv::sound_3, iv::sound_4, iv::sound_5, iv::sound_6, iv::menu_2}},
        {iv::menu_8, {iv::game_1, iv::game_2, iv::menu_2}},
    };
    return pages;
}

const std::vector<ChoicePage>& Choices() {
    static const std::vector<ChoicePage> pages = [] {
        const auto volumes = Single({0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1});
        std::vector<ChoicePage> p = {
            {iv::graphic_1,
             iv::menu_5,
             iv::g_res_width,
             iv::g_res_height,
             true,
             {{1280, 720},
              {1366, 768},
              {1600, 900},
              {1920, 1080},
              {2048, 1152},
              {2560, 1440},
              {2880, 1620},
              {3200, 1800},
              {3840, 2160}}},
            {iv::graphic_2, iv::menu_5, iv::g_screen, iv::g_screen, true, Single({0, 1})},
            {iv::graphic_3, iv::menu_5, iv::g_tree, iv::g_tree, false, Single({0, 1, 2, 3})},
            {iv::graphic_4, iv::menu_5, iv::g_particle, iv::g_particle, false, Single({0, 1, 2, 3})},
            {iv::graphic_5, iv::menu_5, iv::g_outline, iv::g_outline, false, Single({1, 0})},
            {iv::graphic_6, iv::menu_5, iv::g_aa, iv::g_aa, true, Single({0, 2, 4, 8})},
            {iv::graphic_7, iv::menu_5, iv::g_vs, iv::g_vs, true, Single({1, 0})},
        };
        for (InstanceVar page :
             {iv::sound_1, iv::sound_2, iv::sound_3, iv::sound_4, iv::sound_5, iv::sound_6}) {
            static const InstanceVar kVolumes[] = {iv::s_master, iv::s_soundtrack, iv::s_voice,
                                                   iv::s_weapon, iv::s_warhead,    iv::s_ui};
            const InstanceVar setting = kVolumes[p.size() - 7];
            p.push_back({page, iv::menu_6, setting, setting, false, volumes});
        }
        p.push_back({iv::game_1, iv::menu_8, iv::o_linedraw, iv::o_linedraw, false, Single({1, 0})});
        p.push_back({iv::game_2, iv::menu_8, iv::o_team, iv::o_team, false, Single({0, 1, 2})});
        return p;
    }();
    return pages;
}

// The block of a page runs while no item has acted and the page is on show.
bool Block(const Scope& s, InstanceVar page) {
    return Eq(s.Self(iv::click_once), 0) && Eq(s.Self(iv::submenu), s.Self(page));
}

// The highlighted item among `count`, while no item has acted.
std::optional<int32_t> Item(const Scope& s, int32_t count) {
    for (int32_t k = 0; k < count; ++k)
        if (Eq(s.Self(iv::click_once), 0) && Eq(s.Self(iv::menu_highlight), k)) return k;
    return std::nullopt;
}

void Show(Scope& s, InstanceVar page) {
    s.Self(iv::submenu) = s.Self(page).Get();
}

void Feedback(Scope& s) {
    s.UserEvent(0);
}

void MainPage(Scope& s) {
    const std::optional<int32_t> item = Item(s, 7);
    if (!item) return;
    switch (*item) {
        case 0:  // Resume
            s.Line(3);
            Feedback(s);
            InstanceDestroy(s);
            break;
        case 1:  // Options
            s.Line(6);
            Show(s, iv::menu_2);
            Feedback(s);
            break;
        case 2:  // Save: the edited map, through the map writer (atomic, plain names only)
            s.Line(9);
            if (InstanceExists(s, obj::editor_ui)) {
                for (With with(s, obj::ingame_sys); with.Next();)
                    if (!Eq(Of(obj::editor_ui, iv::input_name_sub), "")) s.UserEvent(1);
            }
            Feedback(s);
            break;
        case 3:  // Load: the match room again on the edited map, back in the editor where the view is
            s.Line(14);
            if (InstanceExists(s, obj::editor_ui)) {
                const Value name = Of(obj::editor_ui, iv::input_name_sub).Get();
                const Value text = s.Call(fn::string, {name});
                if (common::PlainComponent(text.Text() ? text.Text() : "")) {
                    Of(obj::obj_console, iv::mem_pos_x) = s.Self(bv::view_xview, 0).Get();
                    Of(obj::obj_console, iv::mem_pos_y) = s.Self(bv::view_yview, 0).Get();
                    Of(obj::obj_console, iv::mem_pos) = 1;
                    Of(obj::obj_console, iv::mem_ed) = 1;
                    Of(obj::obj_console, iv::load_map) = name;
                    s.Self(bv::room) = room::offline;
                } else {
                    mapfile::Report(s, std::string("ERROR: map \"") + (text.Text() ? text.Text() : "") +
                                           "\" refused: not a plain file name");
                }
            }
            Feedback(s);
            break;
        case 4:  // Cheat Menu
            s.Line(24);
            Feedback(s);
            Show(s, iv::menu_3);
            break;
        case 5:  // Editor Mode
            s.Line(27);
            if (escmenu::Networked(s))
                Feedback(s);
            else
                s.UserEvent(2);
            break;
        case 6:  // Quit
            s.Line(30);
            Feedback(s);
            Show(s, iv::menu_4);
            break;
    }
}

// A cheat flag turned over, and its label with it.
void ToggleCheat(Scope& s, InstanceVar flag, int32_t row, const char* off, const char* on) {
    const Value now = escmenu::Controller(flag).Truth() ? Value(0) : Value(1);
    Of(obj::ingame_sys, flag) = now;
    s.Call(fn::ds_list_replace, {s.Self(iv::menu_3), row, Eq(now, 0) ? off : on});
}

void CheatPage(Scope& s) {
    const std::optional<int32_t> item = Item(s, 5);
    if (!item) return;
    s.Line(40);
    Feedback(s);
    // The cheats act on this machine alone: in a networked match they would split it.
    if (*item < 4 && escmenu::Networked(s)) return;
    switch (*item) {
        case 0:
            ToggleCheat(s, iv::cheat_god, 0, "1. God Mode: False", "1. God Mode: True");
            break;
        case 1:
            ToggleCheat(s, iv::cheat_del, 1, "2. DEL Destroy: False", "2. DEL Destroy: True");
            break;
        case 2:  // Kill Everything: every unit of every side
            // The menu's pause holds the units deactivated, out of reach of a with block: woken
            // first, they go at once; their still copies go when the match thaws.
            s.Line(50);
            s.Call(fn::instance_activate_object, {obj::test_u});
            for (With with(s, obj::test_u); with.Next();) {
                s.UserEvent(15);
                InstanceDestroy(s);
            }
            break;
        case 3:  // Clear Grid
            s.Line(55);
            s.Call(fn::mp_grid_clear_all, {common::OrZero(Of(obj::grid_handle, iv::grid))});
            break;
        case 4:
            Show(s, iv::menu_1);
            break;
    }
}

void QuitPage(Scope& s) {
    const std::optional<int32_t> item = Item(s, 3);
    if (!item) return;
    s.Line(60);
    Feedback(s);
    if (*item == 0) s.Self(bv::room) = room::main;
    if (*item == 1) GameEnd();
    if (*item == 2) Show(s, iv::menu_1);
}

// The keyboard and mouse page has nothing to set yet: only its Back item acts.
void KeysPage(Scope& s) {
    const std::optional<int32_t> item = Item(s, 3);
    if (item != 2) return;
    s.Line(65);
    Feedback(s);
    Show(s, iv::menu_2);
}

void NavigationBlock(Scope& s, const NavigationPage& page) {
    if (!Block(s, page.page)) return;
    const std::optional<int32_t> item = Item(s, static_cast<int32_t>(page.shows.size()));
    if (!item) return;
    s.Line(70);
    Feedback(s);
    Show(s, page.shows[*item]);
}

// A setting: stored first, so that the window, the file and the labels read the new value.
void ChoiceBlock(Scope& s, const ChoicePage& page) {
    if (!Block(s, page.page)) return;
    const int32_t count = static_cast<int32_t>(page.values.size());
    const std::optional<int32_t> item = Item(s, count + 1);
    if (!item) return;
    if (*item < count) {
        s.Line(80);
        Of(obj::obj_console, page.setting) = page.values[*item].first;
        if (page.second.row != page.setting.row)
            Of(obj::obj_console, page.second) = page.values[*item].second;
        if (page.window) s.UserEvent(4);
        s.UserEvent(3);
    }
    s.Line(85);
    Feedback(s);
    Show(s, page.parent);
}

}  // namespace

WQ_EVENT(wql_Object_esc_menu_Mouse_53) {
    s.Line(1);
    s.Self(iv::click_once) = 0;
    s.Line(2);
    const Value vx = s.Self(bv::view_xview, 0).Get(), vy = s.Self(bv::view_yview, 0).Get();
    const Value mx = s.Self(bv::mouse_x).Get(), my = s.Self(bv::mouse_y).Get();
    const Value rows = s.Call(fn::ds_list_size, {s.Self(iv::submenu)});
    if (!(Gt(mx, vx) && Lt(mx, vx + 640) && Gt(my, vy + 32) && Lt(my, vy + 32 + 64 * rows))) return;

    s.Line(4);
    if (Block(s, iv::menu_1)) MainPage(s);
    if (Block(s, iv::menu_3)) CheatPage(s);
    if (Block(s, iv::menu_4)) QuitPage(s);
    const auto& navigation = Navigation();
    const auto& choices = Choices();
    NavigationBlock(s, navigation[0]);  // options
    NavigationBlock(s, navigation[1]);  // graphics
    for (size_t i = 0; i < 7; ++i)      // the graphics choices
        ChoiceBlock(s, choices[i]);
    NavigationBlock(s, navigation[2]);  // sound
    for (size_t i = 7; i < 13; ++i)     // the volumes
        ChoiceBlock(s, choices[i]);
    if (Block(s, iv::menu_7)) KeysPage(s);
    NavigationBlock(s, navigation[3]);  // game options
    ChoiceBlock(s, choices[13]);
    ChoiceBlock(s, choices[14]);
}
