// unit_ed_prop: creation, the opening selection, the step (closing by itself, wheel scrolling,
// slider drags), Accept and Cancel, the pickers' opening and the removal of trigger rows. Events in
// the order of the object's row; mouse and keys are in PropEdit_Input.cpp, the drawing in
// PropEdit_Draw.cpp.
#include "propedit/PropEdit_Panel.h"

using namespace wq;

namespace propedit {

const Column kConditions{iv::table_y_event,
                         iv::table_x_event,
                         iv::y_event_select,
                         iv::y_event_sub_select,
                         iv::event_display,
                         iv::event_list,
                         iv::event_sub_input,
                         iv::event_start_i,
                         1,
                         false};
const Column kActions{iv::table_y_action,
                      iv::table_x_action,
                      iv::y_action_select,
                      iv::y_action_sub_select,
                      iv::action_display,
                      iv::action_list,
                      iv::action_sub_input,
                      iv::action_start_i,
                      0,
                      true};

double ColumnOffset(Scope& s, const Column& c) {
    return c.action ? s.Self(iv::xspace).Real() : 0.0;
}

bool ConsoleHidden(Scope& s) {
    return editor::Passes(s, {{editor::CheckKind::ConsoleHidden}});
}

Value Child(Scope& s) {
    return s.Self(iv::child).Get();
}

int32_t RowCount(Scope& s, const Column& c) {
    return s.Call(fn::ds_list_size, {Of(Child(s), c.types)}).Int();
}

Value TypeAt(Scope& s, const Column& c, const Value& position) {
    return s.Call(fn::ds_list_find_value, {Of(Child(s), c.types), position});
}

int32_t SelectedRow(Scope& s, const Column& c) {
    const double sel = s.Self(c.select).Real();
    const int32_t whole = Value(sel).Int();
    if (!Eq(sel, static_cast<double>(whole)) || whole < 0 || whole >= RowCount(s, c)) return -1;
    return whole;
}

void LoadLabels(Scope& s, const Column& c, const Value& type) {
    const Value list = s.Self(c.labels).Get();
    s.Call(fn::ds_list_clear, {list});
    if (const RowType* row = c.TypeOf(type))
        for (int32_t k = 0; k < row->LabelCount(); ++k)
            s.Call(fn::ds_list_add, {list, row->labels[k]});
}

void SelectLastRow(Scope& s, const Column& c) {
    s.Self(c.select) = Value(RowCount(s, c) - 1);
    s.Self(c.display) = TypeAt(s, c, s.Self(c.select).Get());
    s.Self(c.subSelect) = 0;
    LoadLabels(s, c, s.Self(c.display).Get());
}

void Close(Scope& s) {
    Of(obj::editor_ui, bv::alarm, 0) = 1;
    InstanceDestroy(s);
}

}  // namespace propedit

using namespace propedit;

namespace {

constexpr int32_t kConditionPickers = kConditionTypes, kActionPickers = kActionTypes;
constexpr int32_t kPickerRows = 21;
constexpr double kPickerWidth = 204, kPickerHeight = 32;

// The condition list's box, and the action list's xspace to its right.
bool OverListBox(Scope& s, double dx) {
    return Over(s, 380 + dx, 304, 636 + dx, 800);
}

// One wheel notch over one list box: up to 0 at most, down to count - 18 at most.
void Scroll(Scope& s, const Column& c, bool up) {
    if (!OverListBox(s, ColumnOffset(s, c))) return;
    if (up) {
        if (Gt(s.Self(c.start).Real(), 0.0)) s.Self(c.start) -= 1;
        return;
    }
    if (!InstanceExists(s, Child(s).Int())) return;
    if (Lt(s.Self(c.start).Real(), static_cast<double>(RowCount(s, c) - kVisibleRows))) s.Self(c.start) += 1;
}

const InstanceVar kSliders[] = {iv::rgb_red, iv::rgb_green, iv::rgb_blue, iv::dropoff, iv::multi};

// The picker buttons of one list: one per type, in columns of 21 from (382 + dx, 356).
void OpenPickers(Scope& s, const Column& c) {
    s.Self(iv::lock) = 1;
    const int32_t count = c.action ? kActionPickers : kConditionPickers;
    const int32_t object = c.action ? obj::action_ed_s : obj::event_ed_s;
    int32_t r = 0, col = 0;
    for (int32_t i = 0; i < count; ++i) {
        s.Self(iv::i) = i;
        s.Self(iv::string_get) = c.action ? ActionRow(i + 1).picker : ConditionRow(i + 1).picker;
        const double x = s.Self(bv::view_xview, 0).Real() + 382 + ColumnOffset(s, c) + kPickerWidth * col;
        const double y = s.Self(bv::view_yview, 0).Real() + 356 + kPickerHeight * r;
        const int32_t button = InstanceCreate(x, y, object);
        for (With with(s, button); with.Next();) {
            s.Self(iv::string_get) = s.Other(iv::string_get).Get();
            s.Self(iv::get_type) = i + 1;
        }
        if (++r == kPickerRows) {
            r = 0;
            ++col;
        }
    }
}

// The selected row goes: the later rows' columns move down one place (the zero column after the
// last row with them), its type leaves the list, and the selection stays on the same place or the
// new last row. Nothing happens while the selection is on no row.
void RemoveRow(Scope& s, const Column& c) {
    const int32_t sel = SelectedRow(s, c);
    if (sel < 0) return;
    const Value child = Child(s);
    const int32_t n = RowCount(s, c);
    for (int32_t k = sel; k < n; ++k)
        for (int32_t p = 0; p < kRowValues; ++p)
            Of(child, c.table, p, k) = Of(child, c.table, p, k + 1).Get();
    s.Call(fn::ds_list_delete, {Of(child, c.types), sel});
    const int32_t left = RowCount(s, c);
    if (Ge(s.Self(c.select).Real(), static_cast<double>(left))) s.Self(c.select) -= 1;
    if (left > 0) {
        s.Self(c.display) = TypeAt(s, c, s.Self(c.select).Get());
        LoadLabels(s, c, s.Self(c.display).Get());
    } else {
        s.Self(c.display) = -1;
        s.Call(fn::ds_list_clear, {s.Self(c.labels)});
    }
}

}  // namespace

WQ_EVENT(wql_Object_unit_ed_prop_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::u_id, iv::c_id, iv::xx, iv::yy})
        s.Self(v) = 0;
    s.Line(2);
    for (InstanceVar v : {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
        Of(obj::editor_ui, v) = 0;
    s.Line(3);
    s.Self(iv::rgb_press) = 0;
    s.Self(iv::rgb_press_type) = 0;
    for (int32_t k = 0; k < 5; ++k)
        s.Self(iv::scape_edit).Set(k, 0);
    s.Self(iv::enter_script) = 0;
    s.Self(iv::event_start_i) = 0;
    s.Self(iv::action_start_i) = 0;
    s.Line(4);
    for (InstanceVar v : {iv::rgb_red, iv::rgb_green, iv::dropoff, iv::multi})
        s.Self(v) = 128;
    s.Line(5);
    s.Self(iv::win_type) = kUnit;
    s.Line(6);
    Of(obj::editor_ui, iv::lock) = 1;
    s.Line(7);
    s.Self(iv::xspace) = 544;
    s.Self(iv::lock) = 0;
    s.Self(iv::child) = 0;
    s.Self(iv::j) = "";
    s.Line(8);
    for (InstanceVar v :
         {iv::y_event_select, iv::y_event_sub_select, iv::y_action_select, iv::y_action_sub_select})
        s.Self(v) = -1;
    s.Line(9);
    s.Self(bv::alarm, 1) = 1;
    s.Line(10);
    for (InstanceVar v : {iv::event_sub_input, iv::action_sub_input, iv::event_display, iv::action_display})
        s.Self(v) = 0;
    s.Line(11);
    s.Self(iv::event_list) = s.Call(fn::ds_list_create);
    s.Self(iv::action_list) = s.Call(fn::ds_list_create);
}

// The label lists go with the panel.
WQ_EVENT(wql_Object_unit_ed_prop_Destroy_0) {
    s.Line(1);
    for (InstanceVar v : {iv::event_list, iv::action_list})
        if (s.Call(fn::ds_exists, {s.Self(v), 2}).Truth()) s.Call(fn::ds_list_destroy, {s.Self(v)});
}

// The pickers are gone: the trigger lists take presses again.
WQ_EVENT(wql_Object_unit_ed_prop_Alarm_0) {
    s.Line(1);
    s.Self(iv::lock) = 0;
}

// The opening selection of a trigger: the first row of each list that has one, with its labels.
WQ_EVENT(wql_Object_unit_ed_prop_Alarm_1) {
    s.Line(1);
    if (!Is(s, iv::win_type, kTrigger)) return;
    for (const Column* c : {&kConditions, &kActions}) {
        s.Line(c->action ? 3 : 2);
        if (RowCount(s, *c) < 1) continue;
        s.Self(c->select) = 0;
        s.Self(c->subSelect) = 0;
        s.Self(c->display) = TypeAt(s, *c, 0);
        LoadLabels(s, *c, s.Self(c->display).Get());
    }
}

WQ_EVENT(wql_Object_unit_ed_prop_Step_0) {
    s.Line(1);
    if (!InstanceExists(s, Child(s).Int()) ||
        (InstanceExists(s, obj::obj_ruled) && Eq(Of(obj::obj_ruled, bv::visible).Get(), 1))) {
        Close(s);
        return;
    }
    // Only a trigger has lists to scroll.
    s.Line(2);
    if (Is(s, iv::win_type, kTrigger)) {
        if (s.Call(fn::mouse_wheel_up).Truth()) {
            Scroll(s, kConditions, true);
            Scroll(s, kActions, true);
        }
        s.Line(3);
        if (s.Call(fn::mouse_wheel_down).Truth()) {
            Scroll(s, kConditions, false);
            Scroll(s, kActions, false);
        }
    }
    s.Line(4);
    if (!Is(s, iv::win_type, kLight)) return;
    if (Is(s, iv::rgb_press, 1)) {
        const int32_t k = s.Self(iv::rgb_press_type).Int();
        if (k >= 0 && k < 5)
            s.Self(kSliders[k]) = (s.Self(bv::view_yview, 0).Get() + 575) - (s.Self(bv::mouse_y).Get() + 8);
    }
    s.Line(5);
    for (InstanceVar v : kSliders) {
        if (Lt(s.Self(v).Real(), 0.0)) s.Self(v) = 0;
        if (Gt(s.Self(v).Real(), 255.0)) s.Self(v) = 255;
    }
}

// User event 0, Accept: a light takes the panel's values (a fall-off of 0 or less becomes 1).
WQ_EVENT(wql_Object_unit_ed_prop_Other_10) {
    s.Line(1);
    if (Is(s, iv::win_type, kLight)) {
        for (With with(s, obj::light); with.Next();) {
            if (!Eq(s.Self(iv::u_id).Get(), s.Other(iv::u_id).Get())) continue;
            s.Self(iv::red) = s.Other(iv::rgb_red).Get();
            s.Self(iv::green) = s.Other(iv::rgb_green).Get();
            s.Self(iv::blue) = s.Other(iv::rgb_blue).Get();
            s.Self(iv::l_dropoff) = s.Other(iv::dropoff).Get();
            s.Self(iv::l_multi) = s.Other(iv::multi).Get();
            if (Le(s.Self(iv::l_dropoff).Real(), 0.0)) s.Self(iv::l_dropoff) = 1;
        }
    }
    s.Line(2);
    Close(s);
}

// User event 1, Cancel: everything but a light was written while it was edited, and stays.
WQ_EVENT(wql_Object_unit_ed_prop_Other_11) {
    s.Line(1);
    Close(s);
}

// User event 2: the condition picker.
WQ_EVENT(wql_Object_unit_ed_prop_Other_12) {
    s.Line(1);
    OpenPickers(s, kConditions);
}

// User event 3: the action picker.
WQ_EVENT(wql_Object_unit_ed_prop_Other_13) {
    s.Line(1);
    OpenPickers(s, kActions);
}

// User event 4: the selected condition row goes.
WQ_EVENT(wql_Object_unit_ed_prop_Other_14) {
    s.Line(1);
    RemoveRow(s, kConditions);
}

// User event 5: the selected action row goes.
WQ_EVENT(wql_Object_unit_ed_prop_Other_15) {
    s.Line(1);
    RemoveRow(s, kActions);
}
