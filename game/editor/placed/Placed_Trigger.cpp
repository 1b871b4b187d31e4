// trigger in the map editor: select, drag, open the property panel, copy to the editor's clipboard
// and delete, as the placed objects do, and its marker drawing. Its step (the countdown and the
// drag's message 108) and user event 2 live with the trigger object.
#include "common/Common_Grid.h"
#include "editor/placed/Placed_Objects.h"
#include "triggers/TriggerTables.h"

using namespace wq;

namespace {

const placed::Member& kMember = placed::kTrigger;
constexpr int32_t kTriggerPanel = 2;

int32_t Whole(const Value& v) {
    return v.Int();
}

// The rows of one list into the editor's clipboard: kinds into `kinds`, each row's parameters into
// `table` (every parameter the kind has, by the kinds' table). Self is the editor, other the
// trigger.
void CopyRows(Scope& s, InstanceVar rows, InstanceVar parameters, InstanceVar size, InstanceVar kinds,
              InstanceVar table, int (*count)(int)) {
    s.Self(size) = s.Call(fn::ds_list_size, {s.Other(rows)});
    for (int32_t i = 0; Lt(Value(i), s.Self(size)); ++i) {
        const Value kind = s.Call(fn::ds_list_find_value, {s.Other(rows), i});
        s.Self(kinds).Set(i, kind);
        const int n = count(Whole(kind));
        for (int32_t p = 0; p < n; ++p)
            s.Self(table).Set(p, i, s.Other(parameters).At(p, i));
    }
}

int ConditionCount(int kind) {
    return triggers::ConditionParameters(kind);
}
int ActionCount(int kind) {
    return triggers::ActionParameters(kind);
}

}  // namespace

WQ_EVENT(wql_Object_trigger_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_trigger_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_trigger_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

// User event 0: the trigger's property panel, which edits its rows through child.
WQ_EVENT(wql_Object_trigger_Other_10) {
    s.Line(1);
    placed::OpenPanel(s, kTriggerPanel, [&] {
        s.Self(iv::xx) = s.Other(iv::yy).Get();
        s.Self(iv::yy) = s.Other(iv::xx).Get();
        s.Self(iv::u_id) = s.Other(iv::u_id).Get();
    });
}

// User event 1: one unmet flag per condition row, counted once.
WQ_EVENT(wql_Object_trigger_Other_11) {
    s.Line(1);
    s.Call(fn::ds_list_clear, {s.Self(iv::conditions)});
    s.Line(2);
    const int32_t rows = s.Call(fn::ds_list_size, {s.Self(iv::table_y_event)}).Int();
    for (int32_t i = 0; i < rows; ++i)
        s.Call(fn::ds_list_add, {s.Self(iv::conditions), 0});
}

WQ_EVENT(wql_Object_trigger_Draw_0) {
    placed::Draw(s, kMember);
}

WQ_EVENT(wql_Object_trigger_KeyPress_46) {
    s.Line(1);
    placed::DeleteKey(s, kMember);
}

// Ctrl+C: the selected trigger's settings and rows into the editor's clipboard.
WQ_EVENT(wql_Object_trigger_KeyPress_67) {
    s.Line(1);
    using namespace placed;
    if (!Gate(s, kMember, kNoEscMenu | kRulesHidden | kNoPanel | kConsoleHidden | kLayerShown)) return;
    if (!CtrlHeld(s, kMember) || !Eq(s.Self(iv::selected), 1)) return;
    s.Line(2);
    for (With with(s, obj::editor_ui); with.Next();) {
        s.Self(iv::paste_type) = 1;
        s.Self(iv::t_once) = s.Other(iv::fireonce).Get();
        s.Self(iv::t_disabled) = s.Other(iv::disabled).Get();
        CopyRows(s, iv::table_y_event, iv::table_x_event, iv::t_e_size, iv::t_e_list, iv::t_e_table,
                 ConditionCount);
        CopyRows(s, iv::table_y_action, iv::table_x_action, iv::t_a_size, iv::t_a_list, iv::t_a_table,
                 ActionCount);
    }
}
