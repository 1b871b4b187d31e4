// event_ed_s and action_ed_s: the picker buttons the panel's "Add Event" and "Add Action" open,
// one per condition or action type. A press on one adds a row of its type to the trigger in every
// panel's child and selects it; any press closes every picker of its kind and unlocks the panels
// one step later.
#include "editor/draw/Draw_Frame.h"
#include "propedit/PropEdit_Panel.h"

using namespace wq;
using namespace propedit;

namespace {

constexpr double kWidth = 204, kHeight = 32;

bool OverButton(Scope& s) {
    const double mx = s.Self(bv::mouse_x).Real(), my = s.Self(bv::mouse_y).Real();
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    return Gt(mx, x) && Gt(my, y) && Lt(mx, x + kWidth) && Lt(my, y + kHeight);
}

void Create(Scope& s) {
    s.Line(1);
    s.Self(iv::string_get) = "";
    s.Line(2);
    s.Self(iv::get_type) = 0;
}

// The new row goes at the end of the list; the column after it is cleared so that the next new
// row starts at 0. A list already as long as the trigger's tables takes no more rows.
void Press(Scope& s, const Column& c, int32_t pickers) {
    s.Line(1);
    if (!ConsoleHidden(s)) return;
    s.Line(2);
    if (OverButton(s)) {
        for (With with(s, obj::unit_ed_prop); with.Next();) {
            if (RowCount(s, c) >= kTableSize) continue;
            const Value child = Child(s);
            s.Call(fn::ds_list_add, {Of(child, c.types), s.Other(iv::get_type)});
            for (int32_t k = 0; k < kRowValues; ++k)
                Of(child, c.table, k, RowCount(s, c)) = 0;
            SelectLastRow(s, c);
        }
    }
    s.Line(3);
    Of(obj::unit_ed_prop, bv::alarm, 0) = 1;
    Of(pickers, bv::alarm, 0) = 1;
}

void Draw(Scope& s, bool condition) {
    using namespace editor::draw;
    const bool over = OverButton(s);
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    s.Line(1);
    SetColour(s, over ? kGrey : kBlack);
    Rect(s, x, y, x + kWidth, y + kHeight, false);
    SetColour(s, kWhite);
    Rect(s, x, y, x + kWidth, y + kHeight, true);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    SetColour(s, over ? kBlack : kWhite);
    const Value name = s.Self(iv::string_get).Get();
    Value text = name;
    if (condition) text = name.Is(ValueKind::String) ? Value("If ") + name : Value("If ");
    s.Call(fn::draw_text, {x + kWidth / 2, y + kHeight / 2, text});
    SetAlign(s, kAlignLeft, kAlignTop);
}

}  // namespace

WQ_EVENT(wql_Object_event_ed_s_Create_0) {
    Create(s);
}

WQ_EVENT(wql_Object_event_ed_s_Alarm_0) {
    s.Line(1);
    ActionKillObject(s.self);
}

WQ_EVENT(wql_Object_event_ed_s_Mouse_53) {
    Press(s, kConditions, obj::event_ed_s);
}

WQ_EVENT(wql_Object_event_ed_s_Draw_0) {
    Draw(s, true);
}

WQ_EVENT(wql_Object_action_ed_s_Create_0) {
    Create(s);
}

WQ_EVENT(wql_Object_action_ed_s_Alarm_0) {
    s.Line(1);
    ActionKillObject(s.self);
}

WQ_EVENT(wql_Object_action_ed_s_Mouse_53) {
    Press(s, kActions, obj::action_ed_s);
}

WQ_EVENT(wql_Object_action_ed_s_Draw_0) {
    Draw(s, false);
}
