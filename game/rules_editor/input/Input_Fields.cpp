// The table of field codes and what a press on a row of each does, and the helpers that the
// input events share: the pointer from view 0, the guards, the row and cell rectangles, ending the
// typing modes and closing a tab.
#include "rules_editor/files/Files.h"
#include "rules_editor/input/Input.h"

using namespace wq;

namespace {

using input::FieldClass;
using input::FieldCode;
using input::kAllForms;

constexpr uint8_t kSidebarOnly = input::FormBit(ruled::kSidebar);
constexpr uint8_t kStringOnly = input::FormBit(ruled::kString);
constexpr uint8_t kUnitOnly = input::FormBit(ruled::kUnit);

constexpr FieldCode Plain(int32_t code, FieldClass cls, uint8_t forms) {
    return {code, cls, forms, {}, {}, {nullptr}, -1, 0};
}
constexpr FieldCode Picker(int32_t code, InstanceVar count, uint8_t hoverReset = 0) {
    return {code, FieldClass::Picker, kAllForms, {}, {}, count, -1, hoverReset};
}
constexpr FieldCode Reference(int32_t code, int32_t kind, uint8_t forms = kAllForms) {
    return {code, FieldClass::Reference, forms, {}, {}, {nullptr}, kind, 0};
}
// Wraps per kind in kind order (sidebar, unit, weapon, string, script, faction); 0: not a cycle
// of that form.
struct Wraps {
    int8_t w[6];
};
constexpr FieldCode Cycle(int32_t code, Wraps wraps, Wraps restarts = {}) {
    FieldCode c{code, FieldClass::Cycle, 0, {}, {}, {nullptr}, -1, 0};
    for (int k = 0; k < 6; ++k) {
        c.wrap[k] = wraps.w[k];
        c.restart[k] = restarts.w[k];
        if (wraps.w[k] > 0) c.forms |= input::FormBit(k);
    }
    return c;
}
constexpr Wraps Only(int32_t kind, int8_t wrap) {
    Wraps w{};
    w.w[kind] = wrap;
    return w;
}

// A press on a reference row clears it wherever a drop can fill it, so every reference row can be
// emptied again.
constexpr FieldCode kCodes[] = {
    Plain(0, FieldClass::Number, kAllForms),
    Plain(1, FieldClass::Switch, kAllForms),
    Plain(5, FieldClass::Text, kAllForms),
    Plain(48, FieldClass::CustomText, kStringOnly),
    Picker(3, iv::count_icon),
    Picker(11, iv::count_turret),
    Picker(12, iv::count_aura),
    Picker(14, iv::count_sound, kUnitOnly),
    Picker(15, iv::count_unitart),
    Reference(2, ruled::kUnit),
    Reference(9, ruled::kWeapon),
    Reference(10, ruled::kString),
    Reference(13, ruled::kFaction),
    Reference(19, ruled::kScript),
    Reference(43, ruled::kSidebar, kSidebarOnly),
    Cycle(4, {{5, 5, 4, 4, 4, 4}}, {{1, 0, 0, 0, 0, 0}}),  // category: 1 to 4 in the sidebar form
    Cycle(6, {{5, 5, 5, 5, 5, 5}}),                        // armour
    Cycle(7, {{2, 4, 4, 4, 4, 4}}),                        // locomotive
    Cycle(23, Only(ruled::kWeapon, 7)),                    // special effect
    Cycle(24, Only(ruled::kScript, 16)),                   // script action
    Cycle(25, Only(ruled::kFaction, 5)),                   // UI graphic
    Cycle(26, Only(ruled::kFaction, 6)),                   // UI voiceover
    Cycle(27, Only(ruled::kFaction, 8)),                   // soundtrack
    Cycle(28, Only(ruled::kUnit, 14)),                     // death type
    Cycle(29, Only(ruled::kWeapon, 4)),                    // first effect
    Cycle(30, Only(ruled::kWeapon, 7)),                    // warhead
    Cycle(31, Only(ruled::kWeapon, 3)),                    // arc type
    Cycle(32, Only(ruled::kWeapon, 11)),                   // fire sound
    Cycle(40, Only(ruled::kUnit, 9)),                      // aura ability
    Cycle(41, Only(ruled::kUnit, 10)),                     // particles
    Cycle(44, Only(ruled::kSidebar, 4)),                   // sidebar property
    Cycle(45, Only(ruled::kSidebar, 36)),                  // unit property
    Cycle(46, Only(ruled::kSidebar, 17)),                  // weapon property
    Cycle(47, Only(ruled::kWeapon, 4)),                    // warhead sound
    Cycle(50, Only(ruled::kWeapon, 5)),                    // projectile
    Cycle(51, Only(ruled::kWeapon, 2)),                    // looping sound
    Cycle(52, Only(ruled::kUnit, 5)),                      // unit loop sound
};

}  // namespace

namespace input {

const FieldCode* FieldCodeOf(int32_t code) {
    for (const FieldCode& c : kCodes)
        if (c.code == code) return &c;
    return nullptr;
}

bool Handles(const FieldCode& code, int32_t kind) {
    return kind >= 0 && kind < ruled::kKindCount && (code.forms & FormBit(kind)) != 0;
}

double PointerX(Scope& s) {
    return s.Self(bv::mouse_x).Real() - s.Self(bv::view_xview, 0).Real();
}

double PointerY(Scope& s) {
    return s.Self(bv::mouse_y).Real() - s.Self(bv::view_yview, 0).Real();
}

bool ConsoleClosed(Scope& s) {
    (void)s;
    return Eq(Of(obj::obj_console, bv::visible).Get(), 0);
}

bool Shown(Scope& s) {
    return Eq(s.Self(bv::visible).Get(), 1);
}

int32_t ActiveColumn(Scope& s) {
    const Value column = s.Self(iv::active_tab_int).Get();
    const int32_t tabs = files::ListSize(s, iv::tab_list);
    for (int32_t c = 1; c <= tabs; ++c)
        if (Eq(column, c)) return c;
    return 0;
}

bool InCell(int32_t k, double x, double y) {
    const double cx = kPanelX + kCell * (k % kPanelColumns), cy = kPanelY + kCell * (k / kPanelColumns);
    return Gt(x, cx - kCell / 2) && Lt(x, cx + kCell / 2) && Gt(y, cy - kCell / 2) && Lt(y, cy + kCell / 2);
}

bool InRow(Scope& s, int32_t row, double y) {
    const double shown = row - s.Self(iv::rule_start_a).Real();
    if (Lt(shown, 0) || Gt(shown, kRowsShown - 1)) return false;
    return Gt(y, kFormTop + kRowHeight * shown) && Lt(y, kFormTop + kRowHeight + kRowHeight * shown);
}

void EndEntry(Scope& s) {
    s.Self(iv::panel_type) = -1;
    s.Self(iv::input_val) = 0;
    s.Self(iv::input_val_string) = 0;
    s.Self(iv::input_val_string_custom) = 0;
}

bool CloseTab(Scope& s, int32_t tab) {
    // A name the save refuses, or a failed write, keeps the tab and its values.
    if (!files::SaveTab(s, tab)) return false;
    const int32_t tabs = files::ListSize(s, iv::tab_list);
    const int32_t rows = files::FieldEnd(s);
    Cell entry = s.Self(iv::entry);
    for (int32_t j = tab + 1; j < tabs; ++j)
        for (int32_t z = 0; z < rows; ++z)
            entry.Set(z, j, entry.At(z, j + 1));
    for (InstanceVar list : {iv::tab_list, iv::tab_type, iv::tab_list_static, iv::tab_list_asso})
        s.Call(fn::ds_list_delete, {s.Self(list), tab});

    const int32_t left = tabs - 1;
    const Value active = s.Self(iv::active_tab).Get();
    if (left == 0) {
        s.Self(iv::rule_start_a) = 0;
        s.Self(iv::active_tab) = -1;
        s.Self(iv::active_tab_type) = -1;
        s.Self(iv::active_tab_int) = -1;
    } else if (Lt(Value(tab), active)) {
        // A tab before the shown one: the shown definition moved one column down and stays shown.
        s.Self(iv::active_tab) -= 1;
        s.Self(iv::active_tab_int) -= 1;
    } else if (Eq(Value(tab), active)) {
        if (Gt(s.Self(iv::active_tab_int).Get(), left)) {
            s.Self(iv::active_tab) -= 1;
            s.Self(iv::active_tab_int) -= 1;
            s.Self(iv::active_tab_type) = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), tab - 1});
            s.Self(iv::rule_start_a) = 0;
        } else {
            s.Self(iv::active_tab_type) = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), tab});
        }
    }
    // Typing and the pick list belonged to the closed tab or to a column that has moved.
    EndEntry(s);
    s.Self(bv::keyboard_string) = "";
    return true;
}

}  // namespace input
