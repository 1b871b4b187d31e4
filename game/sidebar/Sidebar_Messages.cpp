// sidebar user events 1 and 3: the production request (message 700) and the production action
// (message 703) to the match server. They only ask: the queues change when the server answers.
// A message goes out only complete: without a tab (no button chosen yet) or with a row that holds
// no item, the server would misread the fields, so nothing is sent.
#include "sidebar/Sidebar.h"
#include "sidebar/Sidebar_Rules.h"

using namespace wq;

namespace {
constexpr int32_t kRequest = 700, kAction = 703, kShift = 16;
}  // namespace

// User event 1: request multiplier_generate_var copies (clamped into 1 to 128 and kept) of the
// item of the confirmed left click.
WQ_EVENT(wql_Object_sidebar_Other_11) {
    s.Line(1);
    if (Lt(s.Self(iv::multiplier_generate_var), 1)) s.Self(iv::multiplier_generate_var) = 1;
    if (Gt(s.Self(iv::multiplier_generate_var), 128)) s.Self(iv::multiplier_generate_var) = 128;
    s.Line(2);
    s.Call(fn::audio_play_sound, {snd::click_1, 5, 0});
    s.Line(3);
    std::optional<Value> item = sidebar::ItemOf(s, s.Self(iv::select_var_x), s.Self(iv::select_var_y));
    if (item) sidebar::SendToServer(s, kRequest, {Global(gv::iam), *item, s.Self(iv::multiplier_generate_var)});
    s.Line(4);
    sidebar::VoiceLine(s, 9);
}

// User event 3: take one copy (action 0) or, with Shift, every copy (action 1) of the item of the
// last right-pressed button off the queue.
WQ_EVENT(wql_Object_sidebar_Other_13) {
    s.Line(1);
    if (s.Call(fn::keyboard_check, {kShift}).Truth()) s.Self(iv::action_type) = 1;
    if (!s.Call(fn::keyboard_check, {kShift}).Truth()) s.Self(iv::action_type) = 0;
    s.Line(2);
    std::optional<Value> item = sidebar::ItemOf(s, s.Self(iv::right_x_var_press), s.Self(iv::right_y_var_press));
    if (item) sidebar::SendToServer(s, kAction, {Global(gv::iam), *item, s.Self(iv::action_type)});
}
