// obj_video_player, the one instance of intro_movie: plays the intro video full screen through the
// video scripts, starts it again whenever it stops, and leaves for main on Space. User event 15
// holds keyboard controls for trying the library out; nothing in the game raises it.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

// Any video the library plays will do; the build encodes this one beside the game.
constexpr const char* kIntroVideo = "intro.ogv";

bool Held(const Scope& s, int key) {
    return s.Call(fn::keyboard_check, {key}).Real() > 0.5;
}
bool Pressed(const Scope& s, int key) {
    return s.Call(fn::keyboard_check_pressed, {key}).Real() > 0.5;
}
bool IsTrue(const Value& v) {
    return v.Real() > 0.5;
}

void RestartWhenStopped(const Scope& s) {
    if (Eq(s.Script(wql_Script_video_play_status), 0)) s.Script(wql_Script_video_restart);
}

// v += step, for a built-in placement variable.
void Nudge(const Scope& s, BuiltinVar v, const Value& step) {
    s.Self(v) = s.Self(v).Get() + step;
}

}  // namespace

WQ_EVENT(wql_Object_obj_video_player_Create_0) {
    s.Line(1);
    s.Script(wql_Script_video_init);
    s.Line(2);
    s.Script(wql_Script_video_load, {s.Self(bv::x), s.Self(bv::y), kIntroVideo});
    s.Line(3);
    s.Script(wql_Script_video_play);
    s.Line(4);
    s.Script(wql_Script_video_fullscreen, {1, s.Self(bv::room_width), s.Self(bv::room_height)});
    s.Line(5);
    s.Self(iv::volume) = 0;
    // What the test controls read before they first set it: playing, full screen.
    s.Self(iv::paused) = 0;
    s.Self(iv::fullscreen) = 1;
}

WQ_EVENT(wql_Object_obj_video_player_Step_0) {
    s.Line(1);
    RestartWhenStopped(s);
}

WQ_EVENT(wql_Object_obj_video_player_Other_25) {  // user event 15: the test controls
    s.Line(1);
    const Value time = s.Self(bv::delta_time).Get() / 1000000;
    s.Self(iv::time) = time;
    s.Line(2);
    if (Held(s, 39)) Nudge(s, bv::x, time * 1000);
    if (Held(s, 37)) Nudge(s, bv::x, time * -1000);
    if (Held(s, 38)) Nudge(s, bv::y, time * -1000);
    if (Held(s, 40)) Nudge(s, bv::y, time * 1000);
    s.Line(6);
    if (Pressed(s, 112)) {  // F1: play
        s.Self(iv::paused) = 0;
        s.Script(wql_Script_video_play);
    }
    s.Line(9);
    if (Pressed(s, 113)) s.Script(wql_Script_video_stop);  // F2
    s.Line(10);
    if (Pressed(s, 114)) {  // F3: pause or go on
        s.Self(iv::paused) = IsTrue(s.Self(iv::paused)) ? 0 : 1;
        if (IsTrue(s.Self(iv::paused)))
            s.Script(wql_Script_video_pause);
        else
            s.Script(wql_Script_video_play);
    }
    s.Line(15);
    if (Pressed(s, 115)) {  // F4: from the start
        s.Self(iv::paused) = 0;
        s.Script(wql_Script_video_restart);
        s.Script(wql_Script_video_play);
    }
    s.Line(19);
    if (Pressed(s, 116)) {  // F5: full screen or not
        s.Self(iv::fullscreen) = IsTrue(s.Self(iv::fullscreen)) ? 0 : 1;
        s.Script(wql_Script_video_fullscreen, {s.Self(iv::fullscreen), s.Self(bv::room_width), s.Self(bv::room_height)});
    }
    s.Line(22);
    if (Pressed(s, 117)) {  // F6: another video at the current place
        s.Script(wql_Script_video_unload);
        s.Script(wql_Script_video_load, {s.Self(bv::x), s.Self(bv::y), "video.avi"});
        s.Script(wql_Script_video_play);
    }
    s.Line(26);
    if (Held(s, 118)) {
        Nudge(s, bv::image_alpha, time);
        if (Gt(s.Self(bv::image_alpha), 1)) s.Self(bv::image_alpha) = 1;
    }
    if (Held(s, 119)) {
        Nudge(s, bv::image_alpha, time * -1);
        if (Lt(s.Self(bv::image_alpha), 0)) s.Self(bv::image_alpha) = 0;
    }
    s.Line(30);
    if (Held(s, 120)) Nudge(s, bv::image_angle, time * -10);
    if (Held(s, 121)) Nudge(s, bv::image_angle, time * 10);
    s.Line(32);
    if (Held(s, 122)) {
        Nudge(s, bv::image_xscale, time * 5);
        Nudge(s, bv::image_yscale, time * 5);
    }
    if (Held(s, 123)) {
        Nudge(s, bv::image_xscale, time * -5);
        Nudge(s, bv::image_yscale, time * -5);
    }
    s.Line(38);
    if (Held(s, 109)) s.Self(iv::volume) = s.Self(iv::volume).Get() - time * 1000;
    if (Held(s, 107)) s.Self(iv::volume) = s.Self(iv::volume).Get() + time * 1000;
    s.Line(40);
    if (Pressed(s, 27)) s.Call(fn::game_end);
    s.Line(41);
    RestartWhenStopped(s);
    s.Line(42);
    s.Script(wql_Script_video_rotate, {s.Self(bv::image_angle)});
    s.Script(wql_Script_video_alpha, {s.Self(bv::image_alpha)});
    s.Script(wql_Script_video_scale, {s.Self(bv::image_xscale), s.Self(bv::image_yscale)});
    s.Script(wql_Script_video_position, {s.Self(bv::x), s.Self(bv::y)});
    s.Script(wql_Script_video_volume_set, {s.Self(iv::volume)});
    s.Line(47);
    s.Self(iv::volume) = s.Script(wql_Script_video_volume_get);
    s.Self(iv::version) = s.Script(wql_Script_video_get_version);
}

WQ_EVENT(wql_Object_obj_video_player_Draw_0) {
    s.Line(1);
    s.Script(wql_Script_video_draw);
}

WQ_EVENT(wql_Object_obj_video_player_KeyPress_32) {
    s.Line(1);
    s.Script(wql_Script_video_unload);
    s.Line(2);
    s.Call(fn::action_next_room);
}
