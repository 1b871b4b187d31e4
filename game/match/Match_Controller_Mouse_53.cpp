// ingame_sys left button pressed anywhere: starts the selection rectangle, grabs a handle of the map
// bounds in editor mode, closes the chat input, and toggles alliances on the player panel.
#include "match/Match_Controller.h"

using namespace wq;

namespace {
struct Panel {
    int32_t left, right, top, bottom;  // relative to view 0, edges included
};
const Panel kEditorPanels[] = {
    {0, 1920, 0, 32},       // top bar
    {0, 1920, 1048, 1080},  // bottom bar
    {0, 208, 64, 952},      // left palette
    {1712, 1920, 64, 952},  // right palette
};
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Mouse_53) {
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    const bool console = match::ConsoleOpen();
    const bool playing = Eq(s.Self(iv::my_state), 0);

    // The rectangle starts; over a bounds handle its corner stays where it was.
    s.Line(1);
    if (Gt(mx, 256) && Lt(mx, s.Self(bv::room_width) - 256) && !console && playing) {
        if (Eq(s.Self(iv::bound_state), 0)) {
            s.Self(iv::mouse_x1) = mx;
            s.Self(iv::mouse_y1) = my;
        }
        s.Self(iv::draw_rect) = 1;
    }

    s.Line(2);
    if (Eq(s.Self(iv::editing), 1) && !console && playing) {
        bool onPanel = false;
        for (const Panel& p : kEditorPanels)
            if (Ge(mx, vx + p.left) && Le(mx, vx + p.right) && Ge(my, vy + p.top) && Le(my, vy + p.bottom))
                onPanel = true;
        if (!onPanel && Eq(match::OrZero(Of(obj::editor_ui, iv::view_setting, 10)), 1))
            s.Self(iv::bound_resize) = s.Self(iv::bound_state);
    }

    s.Line(3);
    if (Eq(s.Self(iv::message_on), 1) && Lt(my, vy + 1080 - 32)) {
        s.Self(bv::keyboard_string) = "";
        s.Self(iv::message_target) = 0;
        s.Self(iv::message_on) = 0;
    }

    // Each player row has a toggle: the local side's alliance toward that side, and the status the
    // two directions give. Nothing is sent.
    s.Line(4);
    if (Eq(s.Self(iv::tab_bar_real), 0) && Eq(s.Self(iv::allow_ally), 1) && playing) {
        int32_t iam = Global(gv::iam).Int();
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::player_name_list)})); i++) {
            Value rowY = vy + 540 - 272 + 32 * i;
            if (!(Ge(mx, vx + 960 + 100 - 64) && Le(mx, vx + 960 + 100 + 64) && Gt(my, rowY - 16) &&
                  Lt(my, rowY + 16)))
                continue;
            s.Line(5);
            const int32_t row = i.Int();
            if (Le(s.Self(iv::ally).At(iam, row), 0.5))
                s.Self(iv::ally).Set(iam, row, 1);
            else
                s.Self(iv::ally).Set(iam, row, 0);
            Value mine = s.Self(iv::ally).At(iam, row), theirs = s.Self(iv::ally).At(row, iam);
            Value list = s.Self(iv::status_list);
            if (Eq(mine, 0) && Eq(theirs, 0)) s.Call(fn::ds_list_set, {list, i, 0});
            if (Eq(mine, 0) && Eq(theirs, 1)) s.Call(fn::ds_list_set, {list, i, 1});
            if (Eq(mine, 1) && Eq(theirs, 0)) s.Call(fn::ds_list_set, {list, i, 2});
            if (Eq(mine, 1) && Eq(theirs, 1)) s.Call(fn::ds_list_set, {list, i, 3});
        }
    }
}
