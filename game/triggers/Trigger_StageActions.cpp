// The action scripts that stage what players see and hear: move the view to a waypoint (7, only
// for the local side), a warhead at a waypoint (8), a text of the ruleset's string table on the
// HUD (11), a sound effect or announcer line (12) and the music (14). Self is the firing trigger.
#include "triggers/Trigger_Common.h"

using namespace wq;
using triggers::Whole;

namespace {

// Sound entries 1 to 102 of the play-sound action: the interface sounds, then the announcer lines
// (entry 22 repeats entry 10).
int32_t SoundOfEntry(int32_t n) {
    if (n <= 9) return 117 + n;
    if (n <= 21) return 132 + n;
    if (n == 22) return 142;
    if (n <= 24) return 131 + n;
    if (n <= 66) return 132 + n;
    return 133 + n;
}

}  // namespace

// Kind 7: the camera glides to centre the waypoint at Speed pixels a step, taking the player's
// scrolling until it arrives; Smooth above 0 also puts view 0 there at once.
WQ_SCRIPT(wql_Script_exec_changeview) {
    s.Line(1);
    if (!Eq(Global(gv::iam), s.Arg(0))) return;
    s.Line(2);
    const Value waypoint = s.Arg(1), smooth = s.Arg(3);
    for (With with(s, obj::waypoint); with.Next();) {
        if (!Eq(s.Self(iv::u_id), waypoint)) continue;
        const Value left = s.Self(bv::x) - 960, top = s.Self(bv::y) - 540;
        Of(obj::obj_scroll, iv::movetox) = left;
        Of(obj::obj_scroll, iv::movetoy) = top;
        if (Gt(smooth, 0)) {
            s.Self(bv::view_xview, 0) = left;
            s.Self(bv::view_yview, 0) = top;
        }
    }
    s.Line(9);
    const Value speed = s.Arg(2);
    for (With with(s, obj::obj_scroll); with.Next();) {
        s.Self(iv::locked) = 1;
        s.Self(iv::movespeed) = speed;
        s.Self(iv::smoothfactor) = smooth;
        s.Self(iv::moving) = 1;
    }
}

// Kind 8: one warhead explosion at the centre of each tagged waypoint's cell; the Warhead
// parameter is not read.
WQ_SCRIPT(wql_Script_exec_spawnwarhead) {
    s.Line(1);
    const Value waypoint = s.Arg(1);
    for (With with(s, obj::waypoint); with.Next();) {
        if (!Eq(s.Self(iv::u_id), waypoint)) continue;
        const Value x = s.Self(bv::x), y = s.Self(bv::y);
        s.Call(fn::instance_create, {s.Script(wql_Script_grid_iso_x, {x, y}),
                                     s.Script(wql_Script_grid_iso_y, {x, y}), obj::warhead_main});
    }
}

// Kind 11: one HUD message: its style, its life in steps and the text the controller's user event
// 10 looks up.
WQ_SCRIPT(wql_Script_exec_displaystring) {
    s.Line(1);
    const Value type = s.Arg(0), string = s.Arg(1), duration = s.Arg(2);
    for (With with(s, obj::ingame_sys); with.Next();) {
        s.Call(fn::ds_list_add, {s.Self(iv::ui_display_type), type});
        s.Call(fn::ds_list_add, {s.Self(iv::ui_display_life), duration});
        s.Self(iv::getstring) = string;
        s.UserEvent(10);
    }
}

// Kind 12: sound entry 1 to 102 queued as an interface sound; the waypoint and the play-everywhere
// parameters are not read.
WQ_SCRIPT(wql_Script_exec_playsound) {
    s.Line(1);
    const int32_t n = Whole(s.Arg(0));
    for (With with(s, obj::audio_engine); with.Next();) {
        if (n < 1 || n > 102) continue;
        if (n <= 9)
            s.Script(wql_Script_queue_sound, {4, SoundOfEntry(n), 1, s.Other(bv::x), s.Other(bv::y), 1});
        else
            s.Script(wql_Script_queue_sound, {4, SoundOfEntry(n), 1, 0, 0, 9999});
    }
}

// Kind 14: the music stops, and track 1 to 6 starts looping from its beginning.
WQ_SCRIPT(wql_Script_exec_soundtrack) {
    s.Line(1);
    const int32_t n = Whole(s.Arg(0));
    for (With with(s, obj::audio_engine); with.Next();) {
        if (Gt(s.Call(fn::audio_is_playing, {s.Self(iv::soundtrack)}), 0.5))
            s.Call(fn::audio_stop_sound, {s.Self(iv::soundtrack)});
        if (n >= 1 && n <= 6)
            s.Self(iv::soundtrack) = s.Call(fn::audio_play_sound, {snd::soundtrack_1 + n - 1, 5, 1});
    }
}
