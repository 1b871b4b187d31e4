// editor_ui's menu bar: the title press that opens a menu (block 4 of the left press) and user
// event 9, which carries out the chosen item and closes the menu. The draw event draws the bar,
// tracks the item under the pointer and raises user event 9 on a press over an item.
#include <string>

#include "editor/Editor_Kit.h"
#include "editor/menus/Menus.h"

using namespace wq;

namespace {

constexpr int32_t kMenus = 6;
const char* const kTitles[kMenus] = {"File", "Edit", "Rules", "Options", "View", "Help"};
const InstanceVar kMenuLists[kMenus] = {iv::top_file,    iv::top_edit, iv::top_rules,
                                        iv::top_options, iv::top_view, iv::top_help};
constexpr double kBarLeft = 260;   // where the bar's text starts
constexpr double kHitLeft = 264;   // where the title hit areas start
constexpr double kBarHeight = 32;  // the bar, and each item row
constexpr double kDropMargin = 4;

enum Menu { kFile, kEdit, kRules, kOptions, kView, kHelp };
constexpr int32_t kViewItems = 13;

// "File    Edit    ..." up to and including title t (or only the separators before it).
std::string Prefix(int32_t t, bool withTitle) {
    std::string text;
    for (int32_t k = 0; k < t; ++k)
        text += std::string(kTitles[k]) + "    ";
    if (withTitle) text += kTitles[t];
    return text;
}

double Width(Scope& s, const std::string& text) {
    return text.empty() ? 0 : s.Call(fn::string_width, {text.c_str()}).Real();
}

void ClearPaletteSelection(Scope& s) {
    s.Self(iv::s_x) = -1;
    s.Self(iv::s_y) = -1;
    s.Self(iv::cliff_select_x) = -1;
}

// The view position and editor mode kept in the console across the match room's restart.
void RememberView(Scope& s) {
    Of(obj::obj_console, iv::mem_pos_x) = s.Self(bv::view_xview, 0).Get();
    Of(obj::obj_console, iv::mem_pos_y) = s.Self(bv::view_yview, 0).Get();
    Of(obj::obj_console, iv::mem_pos) = 1;
    Of(obj::obj_console, iv::mem_ed) = 1;
}

void ClearSelected(Scope& s, int32_t object) {
    for (With with(s, object); with.Next();)
        s.Self(iv::selected) = 0;
}

// Showing a kind again drops its selection: entries 0-3 the placed units of unit_type k + 1, then
// waypoints, triggers, lights, resources; 12 the placed foliage. The others clear nothing.
void ClearShownKind(Scope& s, int32_t k) {
    if (k <= 3) {
        for (With with(s, obj::unit_ed_placehold); with.Next();)
            if (Eq(s.Self(iv::unit_type).Get(), k + 1)) s.Self(iv::selected) = 0;
        return;
    }
    switch (k) {
        case 4:
            ClearSelected(s, obj::waypoint);
            break;
        case 5:
            ClearSelected(s, obj::trigger);
            break;
        case 6:
            ClearSelected(s, obj::light);
            break;
        case 7:
            ClearSelected(s, obj::resource);
            break;
        case 12:
            ClearSelected(s, obj::debris);
            break;
        default:
            break;
    }
}

void SaveUnderStoredName(Scope& s) {
    // The writer keeps the view and the editor mode in the console once the map is written.
    menus::SaveMapAs(s, Of(obj::obj_console, iv::load_map).Get());
}

void FileCommand(Scope& s, int32_t item) {
    switch (item) {
        case 0:  // New Map
            ClearPaletteSelection(s);
            RememberView(s);
            Of(obj::obj_console, iv::load_map) = "";
            menus::TearDownMatch(s);
            break;
        case 1:  // Open Map
            ClearPaletteSelection(s);
            s.Self(iv::open) = 1;
            s.Self(iv::lock) = 1;
            s.Self(iv::open_select) = -1;
            s.UserEvent(11);
            break;
        case 2:  // Save
            ClearPaletteSelection(s);
            if (menus::TextOf(Of(obj::obj_console, iv::load_map).Get()) != "") {
                SaveUnderStoredName(s);
            } else {
                s.Self(iv::top_x_select) = kFile;
                s.Self(iv::top_y_select) = 3;
                s.Self(bv::keyboard_string) = "";
                s.UserEvent(9);
            }
            break;
        case 3:  // Save as
            ClearPaletteSelection(s);
            s.Self(iv::lock) = 1;
            s.Self(iv::saveas) = 1;
            s.Self(bv::keyboard_string) = "";
            break;
        default:
            break;
    }
}

void RulesCommand(Scope& s, int32_t item) {
    switch (item) {
        case 0:  // Edit Rules
            ClearPaletteSelection(s);
            for (With with(s, obj::obj_ruled); with.Next();)
                s.Self(bv::visible) = 1;
            break;
        case 1:  // New Rules
            ClearPaletteSelection(s);
            s.Self(iv::lock) = 1;
            s.Self(iv::saverule) = 1;
            s.Self(bv::keyboard_string) = "";
            break;
        case 2:  // Open Rules
            ClearPaletteSelection(s);
            s.Self(iv::lock) = 1;
            s.Self(iv::open_select) = -1;
            s.Self(iv::openrule) = 1;
            s.UserEvent(13);
            break;
        default:
            break;
    }
}

}  // namespace

namespace menus {

void MenuBarPress(Scope& s) {
    if (!editor::Passes(s, editor::kInputGuardUnlocked)) return;
    // A press outside the open menu's drop-down closes it, once an item has been hovered.
    const Value open = s.Self(iv::top_x_select);
    if (Ne(open, -1) && Ne(s.Self(iv::top_y_select).Get(), -1)) {
        const int32_t menu = open.Int();
        const double items =
            menu >= 0 && menu < kMenus ? s.Call(fn::ds_list_size, {s.Self(kMenuLists[menu])}).Real() : 0;
        const double left = s.Self(iv::top_x_length).Real();
        const double right = left + s.Self(iv::find_length).Real();
        if (!editor::PointerIn(
                s, {left - kDropMargin, kBarHeight, right + kDropMargin, kBarHeight + kBarHeight * items},
                editor::Edges::Inclusive)) {
            s.Self(iv::top_x_select) = -1;
            s.Self(iv::top_y_select) = -1;
        }
    }
    // A title opens its menu (again, when it is the open one), measured in the bar's font.
    s.Call(fn::draw_set_font, {font::font_test_1});
    for (int32_t t = 0; t < kMenus; ++t) {
        const double before = Width(s, Prefix(t, false));
        const double left = kHitLeft + before;
        const double right = kHitLeft + Width(s, Prefix(t, true));
        if (!editor::PointerIn(s, {left, 0, right, kBarHeight}, editor::Edges::Strict)) continue;
        s.Self(iv::top_x_select) = t;
        s.Self(iv::top_x_length) = kBarLeft + before;
        UiSound(s, snd::save_fail);
        return;
    }
}

}  // namespace menus

// User event 9: the item (top_x_select, top_y_select) of the menu bar.
WQ_EVENT(wql_Object_editor_ui_Other_19) {
    s.Line(1);
    if (Ne(s.Self(iv::top_x_select).Get(), -1)) menus::UiSound(s, snd::save_success);
    s.Line(2);
    const int32_t menu = s.Self(iv::top_x_select).Int();
    const int32_t item = s.Self(iv::top_y_select).Int();
    switch (menu) {
        case kFile:
            FileCommand(s, item);
            break;
        case kEdit:
            if (item == 0) {  // Map Properties
                ClearPaletteSelection(s);
                s.Self(iv::lock) = 1;
                s.Self(iv::open_mapprop) = 1;
            }
            break;
        case kRules:
            RulesCommand(s, item);
            break;
        case kView:
            if (item >= 0 && item < kViewItems) {
                const Value now = editor::Toggled(s.Self(iv::view_setting).At(item));
                s.Self(iv::view_setting).Set(item, now);
                if (Eq(now, 1)) ClearShownKind(s, item);
            }
            break;
        default:
            break;  // Options and Help: the sound alone
    }
    s.Line(3);
    s.Self(iv::top_x_select) = -1;
    s.Self(iv::top_y_select) = -1;
}
