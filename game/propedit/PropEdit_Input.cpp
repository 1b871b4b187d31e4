// unit_ed_prop: the left press (the trigger lists, light sliders, soundscape rows, unit boxes), the
// left release (the buttons, the end of a slider drag) and the keys (digits into the unit's script
// and the soundscape's volume and radius, Enter storing a trigger parameter, Up and Down moving the
// condition selection). Every handler is idle while the console is shown.
#include "propedit/PropEdit_Panel.h"

using namespace wq;
using namespace propedit;

namespace {

constexpr int32_t kBackspace = 8;

Value KeyboardString(Scope& s) {
    return s.Self(bv::keyboard_string).Get();
}
void SetKeyboardString(Scope& s, const char* text) {
    s.Self(bv::keyboard_string) = Value(text);
}
bool KeyboardStringEmpty(Scope& s) {
    const Value text = KeyboardString(s);
    return text.Is(ValueKind::String) && (!text.Text() || !*text.Text());
}

// The press in the closed box (left, top)-(right, bottom): on its edge counts as inside.
bool OverClosed(Scope& s, double left, double top, double right, double bottom) {
    return editor::PointerIn(s, {left, top, right, bottom}, editor::Edges::Inclusive);
}

// ---- Left press: the trigger block ----

// The list row or parameter row under the pointer: floor of its height below `top` over 24.
double RowUnder(Scope& s, double top) {
    return s.Call(fn::floor, {(s.Self(bv::mouse_y).Get() - (s.Self(bv::view_yview, 0).Get() + top)) / 24})
        .Real();
}

// A parameter being typed when the press came: where it goes and the text typed so far. The
// column's selection may move in the same press; the text goes where it was being typed.
struct Pending {
    bool typing = false;
    int32_t row = -1;      // the selected row, -1 when it is on no row
    int32_t element = -1;  // the parameter's element of the row's column
    Value text;
};

Pending PendingOf(Scope& s, const Column& c) {
    Pending p;
    p.typing = Is(s, c.subInput, 1);
    p.row = SelectedRow(s, c);
    p.element = s.Self(c.subSelect).Int() + c.firstParameter;
    p.text = KeyboardString(s);
    return p;
}

// Stores a typed text into the parameter, as a text ("0" for nothing typed), and ends the typing.
// A selection on no row, or a parameter outside the row's column, stores nothing and keeps typing.
void StoreTyped(Scope& s, const Column& c, const Pending& p) {
    if (p.row < 0 || p.element < 0 || p.element >= kRowValues) return;
    Value text = p.text;
    if (!text.Is(ValueKind::String) || !text.Text() || !*text.Text()) text = "0";
    Of(Child(s), c.table, p.element, p.row) = text;
    SetKeyboardString(s, "");
    s.Self(c.subInput) = 0;
}

// One column's share of a press: its row list, its parameter rows, a condition's NOT box, the labels
// of the row now selected, its value box.
void PressColumn(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    if (Over(s, 380 + dx, 354, 636 + dx, 808)) {
        const double r = RowUnder(s, 360);
        if (Le(r, static_cast<double>(RowCount(s, c) - 1))) {
            s.Self(c.select) = r + s.Self(c.start).Get();
            s.Self(c.subSelect) = 0;
        }
    }
    if (Over(s, 652 + dx, 304, 908 + dx, 760)) {
        const double p = RowUnder(s, 304);
        if (Le(p, s.Call(fn::ds_list_size, {s.Self(c.labels)}).Real() - 1)) s.Self(c.subSelect) = p;
    }
    // The NOT flag of the selected row; a selection on no row has none.
    const int32_t row = SelectedRow(s, c);
    if (!c.action && row >= 0 && Over(s, 653, 769, 683, 799))
        Of(Child(s), c.table, 0, row) = editor::Toggled(Of(Child(s), c.table, 0, row).Get());
    s.Self(c.display) = TypeAt(s, c, s.Self(c.select).Get());
    LoadLabels(s, c, s.Self(c.display).Get());
    if (Over(s, 652 + dx, 736, 908 + dx, 760)) {
        s.Self(c.subInput) = 1;
        SetKeyboardString(s, "");
    }
}

void PressTrigger(Scope& s) {
    const Pending condition = PendingOf(s, kConditions), action = PendingOf(s, kActions);
    if (!Is(s, kConditions.select, -1)) PressColumn(s, kConditions);
    if (!Is(s, kActions.select, -1)) {
        PressColumn(s, kActions);
        // A press outside a value box being typed stores what was typed, action first.
        const double xs = s.Self(iv::xspace).Real();
        if (action.typing && Is(s, kActions.subInput, 1) && !OverClosed(s, 652 + xs, 736, 908 + xs, 760))
            StoreTyped(s, kActions, action);
        if (condition.typing && Is(s, kConditions.subInput, 1) && !OverClosed(s, 652, 736, 908, 760))
            StoreTyped(s, kConditions, condition);
    }
    if (Over(s, 741, 769, 771, 799))
        Of(Child(s), iv::disabled) = editor::Toggled(Of(Child(s), iv::disabled).Get());
    if (Over(s, 1197, 769, 1227, 799))
        Of(Child(s), iv::fireonce) = editor::Toggled(Of(Child(s), iv::fireonce).Get());
}

// ---- Left press: the other forms ----

const InstanceVar kSliders[] = {iv::rgb_red, iv::rgb_green, iv::rgb_blue, iv::dropoff, iv::multi};
constexpr double kSliderLeft[] = {420, 468, 516, 884, 932};

void PressLight(Scope& s) {
    for (int32_t k = 0; k < 5; ++k) {
        const Value v = s.Self(kSliders[k]).Get();
        if (Over(s, kSliderLeft[k], 559 - v.Real(), kSliderLeft[k] + 16, 575 - v.Real())) {
            s.Self(iv::rgb_press) = 1;
            s.Self(iv::rgb_press_type) = k;
        }
    }
}

void PressSoundscape(Scope& s) {
    if (!s.Call(fn::mouse_check_button_pressed, {1}).Truth()) return;
    for (int32_t k = 0; k < 5; ++k)
        s.Self(iv::scape_edit).Set(k, 0);
    const Value child = Child(s);
    for (int32_t i = 0; i < 5; ++i) {
        if (!Over(s, 512, 304 + 32 * i, 640, 336 + 32 * i)) continue;
        switch (i) {
            case 0:
                Of(child, iv::my_sound) = Of(child, iv::my_sound).Get() + 1;
                if (Eq(Of(child, iv::my_sound).Get(), 11)) Of(child, iv::my_sound) = 0;
                break;
            case 1:
            case 2:
                s.Self(iv::scape_edit).Set(i, 1);
                SetKeyboardString(s, "");
                break;
            case 3:
                Of(child, iv::my_global) = editor::Toggled(Of(child, iv::my_global).Get());
                break;
            default:
                Of(child, iv::my_disabled) = editor::Toggled(Of(child, iv::my_disabled).Get());
                break;
        }
    }
}

void PressUnit(Scope& s) {
    if (Over(s, 428, 304, 640, 328)) {
        SetKeyboardString(s, "");
        s.Self(iv::enter_script) = 1;
    }
    if (Over(s, 428, 336, 640, 360)) {
        SetKeyboardString(s, "");
        const Value child = Child(s);
        Of(child, iv::spawn_state) = Of(child, iv::spawn_state).Get() + 1;
        if (Gt(Of(child, iv::spawn_state).Get(), 4)) Of(child, iv::spawn_state) = 0;
    }
    if (!OverClosed(s, 428, 304, 640, 328)) s.Self(iv::enter_script) = 0;
}

// ---- Keys ----

// One digit key or Backspace into a number field of the edited object, kept at `limit` at most
// after a digit (no limit when it is 0).
void TypeDigit(Scope& s, InstanceVar field, double limit) {
    const Value child = Child(s);
    if (!s.Call(fn::keyboard_check_pressed, {kBackspace}).Truth()) {
        const Value text = s.Call(fn::string, {Of(child, field)}) + s.Call(fn::string, {KeyboardString(s)});
        Of(child, field) = s.Call(fn::real, {text});
        SetKeyboardString(s, "");
        if (limit > 0 && Gt(Of(child, field).Get(), limit)) Of(child, field) = limit;
        return;
    }
    const Value text = s.Call(fn::string, {Of(child, field)});
    Of(child, field) =
        s.Call(fn::real, {s.Call(fn::string_delete, {text, s.Call(fn::string_length, {text}), 1})});
}

// Enter on a parameter being typed: the number the text reads as, 0 for nothing typed.
void EnterTyped(Scope& s, const Column& c) {
    if (!Is(s, c.subInput, 1)) return;
    const Pending p = PendingOf(s, c);
    if (p.row < 0 || p.element < 0 || p.element >= kRowValues) return;
    if (KeyboardStringEmpty(s)) SetKeyboardString(s, "0");
    Of(Child(s), c.table, p.element, p.row) = s.Call(fn::real, {KeyboardString(s)});
    SetKeyboardString(s, "");
    s.Self(c.subInput) = 0;
}

}  // namespace

WQ_EVENT(wql_Object_unit_ed_prop_Mouse_53) {
    s.Line(1);
    if (Is(s, iv::lock, 0) && ConsoleHidden(s) && Is(s, iv::win_type, kTrigger)) PressTrigger(s);
    s.Line(2);
    if (Is(s, iv::win_type, kLight) && ConsoleHidden(s)) PressLight(s);
    s.Line(3);
    if (Is(s, iv::win_type, kSoundscape) && ConsoleHidden(s)) PressSoundscape(s);
    s.Line(4);
    if (Is(s, iv::win_type, kUnit) && ConsoleHidden(s)) PressUnit(s);
}

WQ_EVENT(wql_Object_unit_ed_prop_Mouse_56) {
    s.Line(1);
    if (Is(s, iv::lock, 0) && ConsoleHidden(s)) {
        if (Over(s, 1520, 776, 1648, 808)) s.UserEvent(0);
        if (Over(s, 1392, 776, 1520, 808)) s.UserEvent(1);
        if (Is(s, iv::win_type, kTrigger)) {
            const double xs = s.Self(iv::xspace).Real();
            if (Over(s, 380, 329, 508, 354)) s.UserEvent(2);
            if (Over(s, 380 + xs, 329, 508 + xs, 354)) s.UserEvent(3);
            if (Over(s, 508, 329, 636, 354)) s.UserEvent(4);
            if (Over(s, 508 + xs, 329, 636 + xs, 354)) s.UserEvent(5);
        }
    }
    s.Line(2);
    if (Is(s, iv::rgb_press, 1) && ConsoleHidden(s)) s.Self(iv::rgb_press) = 0;
}

WQ_EVENT(wql_Object_unit_ed_prop_KeyPress_1) {
    s.Line(1);
    if (!s.Script(wql_Script_scr_num_only).Truth()) return;
    s.Line(2);
    if (Is(s, iv::win_type, kUnit) && ConsoleHidden(s) && Is(s, iv::enter_script, 1))
        TypeDigit(s, iv::my_script, 0);
    s.Line(3);
    if (Is(s, iv::win_type, kSoundscape) && ConsoleHidden(s)) {
        if (Eq(s.Self(iv::scape_edit).At(1), 1)) TypeDigit(s, iv::my_volume, 100);
        if (Eq(s.Self(iv::scape_edit).At(2), 1)) TypeDigit(s, iv::my_radius, 999999);
    }
}

WQ_EVENT(wql_Object_unit_ed_prop_KeyPress_13) {
    s.Line(1);
    if (!ConsoleHidden(s)) return;
    EnterTyped(s, kConditions);
    s.Line(2);
    EnterTyped(s, kActions);
}

WQ_EVENT(wql_Object_unit_ed_prop_KeyPress_38) {
    s.Line(1);
    if (ConsoleHidden(s)) s.Self(iv::y_event_select) -= 1;
}

WQ_EVENT(wql_Object_unit_ed_prop_KeyPress_40) {
    s.Line(1);
    if (ConsoleHidden(s)) s.Self(iv::y_event_select) += 1;
}
