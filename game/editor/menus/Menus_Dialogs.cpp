// The file dialogs of the map editor, blocks 5 to 8 of editor_ui's left press: save as, open map,
// new ruleset and open ruleset. Each has its own guard and answers only while its flag is 1.
// Every rectangle is strict: a press on an edge hits nothing.
#include <string>

#include "editor/Editor_Kit.h"
#include "editor/menus/Menus.h"

using namespace wq;
using K = editor::CheckKind;

namespace {

// The two buttons of the name dialogs, and of the list dialogs.
constexpr double kNameButtonsTop = 658, kNameButtonsBottom = 690;
constexpr double kListButtonsTop = 888, kListButtonsBottom = 920;
constexpr double kCancelLeft = 1100, kAcceptLeft = 1180, kAcceptRight = 1260;
// The rows of the list dialogs: 16 pixels each from 144, one per entry, none clipped.
constexpr double kRowLeft = 656, kRowRight = 952, kRowTop = 144, kRowHeight = 16;

bool Hit(Scope& s, double left, double top, double right, double bottom) {
    return editor::PointerIn(s, {left, top, right, bottom}, editor::Edges::Strict);
}
bool Cancel(Scope& s, double top, double bottom) {
    return Hit(s, kCancelLeft, top, kAcceptLeft, bottom);
}
bool Accept(Scope& s, double top, double bottom) {
    return Hit(s, kAcceptLeft, top, kAcceptRight, bottom);
}

// The row of `list` under the pointer becomes open_select (the last row hit counts).
void PickRow(Scope& s, InstanceVar list) {
    const int32_t rows = s.Call(fn::ds_list_size, {s.Self(list)}).Int();
    for (int32_t i = 0; i < rows; ++i)
        if (Hit(s, kRowLeft, kRowTop + kRowHeight * i, kRowRight, kRowTop + kRowHeight * (i + 1)))
            s.Self(iv::open_select) = i;
}

// The entry of `list` that open_select names; false when it names none.
bool PickedEntry(Scope& s, InstanceVar list, Value& entry) {
    const int32_t rows = s.Call(fn::ds_list_size, {s.Self(list)}).Int();
    for (int32_t i = 0; i < rows; ++i)
        if (Eq(s.Self(iv::open_select).Get(), i)) {
            entry = s.Call(fn::ds_list_find_value, {s.Self(list), i});
            return true;
        }
    return false;
}

// A ruleset becomes the console's: the rules editor goes, and alarm 2 brings a new one on it.
void SwitchRuleset(Scope& s, const Value& name) {
    Of(obj::obj_console, iv::ruleset) = name;
    for (With with(s, obj::obj_ruled); with.Next();)
        InstanceDestroy(s);
    s.Self(bv::alarm, 2) = 1;
}

}  // namespace

namespace menus {

bool SaveMapAs(Scope& s, const Value& name) {
    const std::string text = TextOf(name);
    if (!MapNameAccepted(text)) {
        RefuseName(s, text);
        return false;
    }
    // The writer takes the match down once the file is in place, and only then.
    const Value before = Of(obj::obj_console, iv::save_map).Get();
    Of(obj::obj_console, iv::save_map) = name;
    const bool controller = InstanceExists(s, obj::ingame_sys);
    for (With with(s, obj::ingame_sys); with.Next();)
        s.UserEvent(1);
    if (controller && !InstanceExists(s, obj::ingame_sys)) {
        Of(obj::obj_console, iv::load_map) = name;
        return true;
    }
    Of(obj::obj_console, iv::save_map) = before;
    return false;
}

void SaveAsPress(Scope& s) {
    if (!editor::Passes(s, {{K::RulesExist},
                            {K::NoEscMenu},
                            {K::RulesHidden},
                            {K::NoPropertyPanel},
                            {K::ConsoleHidden},
                            {K::DialogOpen, iv::saveas}}))
        return;
    if (Cancel(s, kNameButtonsTop, kNameButtonsBottom)) {
        s.Self(iv::lock) = 0;
        s.Self(iv::saveas) = 0;
    }
    // The dialog stays open after a save: Cancel closes it. The name is listed once the map is
    // written, directly: with the match room's restart pending, user events no longer reach the
    // editor.
    if (Accept(s, kNameButtonsTop, kNameButtonsBottom) && SaveMapAs(s, s.Self(bv::keyboard_string).Get()))
        ListMapName(s);
}

void OpenMapPress(Scope& s) {
    if (!editor::Passes(s, {{K::RulesExist},
                            {K::NoEscMenu},
                            {K::RulesHidden},
                            {K::ConsoleHidden},
                            {K::DialogOpen, iv::open}}))
        return;
    PickRow(s, iv::maplist);
    if (Cancel(s, kListButtonsTop, kListButtonsBottom)) {
        s.Self(iv::lock) = 0;
        s.Self(iv::open) = 0;
    }
    Value name;
    if (!Accept(s, kListButtonsTop, kListButtonsBottom) || !PickedEntry(s, iv::maplist, name)) return;
    if (!MapNameAccepted(TextOf(name))) {
        RefuseName(s, TextOf(name));
        return;
    }
    Of(obj::obj_console, iv::mem_pos_x) = s.Self(bv::view_xview, 0).Get();
    Of(obj::obj_console, iv::mem_pos_y) = s.Self(bv::view_yview, 0).Get();
    Of(obj::obj_console, iv::mem_pos) = 1;
    Of(obj::obj_console, iv::mem_ed) = 1;
    Of(obj::obj_console, iv::load_map) = name;
    TearDownMatch(s);
}

void NewRulesPress(Scope& s) {
    if (!editor::Passes(s, {{K::RulesExist},
                            {K::ConsoleHidden},
                            {K::DialogOpen, iv::saverule},
                            {K::NoEscMenu},
                            {K::RulesHidden}}))
        return;
    if (Cancel(s, kNameButtonsTop, kNameButtonsBottom)) {
        s.Self(iv::lock) = 0;
        s.Self(iv::saverule) = 0;
    }
    if (!Accept(s, kNameButtonsTop, kNameButtonsBottom)) return;
    const Value name = s.Self(bv::keyboard_string).Get();
    if (!RulesetNameAccepted(TextOf(name))) {
        RefuseName(s, TextOf(name));
        return;
    }
    SwitchRuleset(s, name);
    s.UserEvent(12);
    s.Self(iv::saverule) = 0;
    s.Self(iv::lock) = 0;
}

void OpenRulesPress(Scope& s) {
    if (!editor::Passes(s, {{K::RulesExist},
                            {K::ConsoleHidden},
                            {K::DialogOpen, iv::openrule},
                            {K::NoEscMenu},
                            {K::RulesHidden}}))
        return;
    PickRow(s, iv::rulelist);
    if (Cancel(s, kListButtonsTop, kListButtonsBottom)) {
        s.Self(iv::lock) = 0;
        s.Self(iv::openrule) = 0;
    }
    Value name;
    if (!Accept(s, kListButtonsTop, kListButtonsBottom) || !PickedEntry(s, iv::rulelist, name)) return;
    if (!RulesetNameAccepted(TextOf(name))) {
        RefuseName(s, TextOf(name));
        return;
    }
    SwitchRuleset(s, name);
    s.Self(iv::openrule) = 0;
    s.Self(iv::lock) = 0;
}

}  // namespace menus
