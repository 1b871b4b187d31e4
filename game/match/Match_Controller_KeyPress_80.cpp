// ingame_sys key press P: arms the map snapshot that alarm 1 takes next step (the side views hidden
// so that they are not in the picture), when the map is saved and nothing is shown over the play.
// Shift forces it. Every reason against it is reported on the console and among the chat lines,
// then how to force it.
#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr int32_t kRed = 255, kYellow = 65535;
constexpr int32_t kTab = 9, kShift = 16;

void Report(Scope& s, const char* text, int32_t colour) {
    s.Script(wql_Script_console_print, {colour, text});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_player), Global(gv::iam)});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_string), text});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_life), 600});
}

void Arm(Scope& s) {
    s.Self(bv::view_visible, 1) = 0;
    s.Self(bv::view_visible, 2) = 0;
    s.Self(bv::alarm, 1) = 1;
    s.Self(iv::disable_tab_temp) = 1;
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_KeyPress_80) {
    s.Line(1);
    Value map = s.Call(fn::string, {Of(obj::obj_console, iv::load_map)});
    const char* name = map.Text();
    const bool unnamed = !name || !*name;
    const bool editing = Eq(s.Self(iv::editing), 1);
    const bool postGame = !Eq(s.Self(iv::my_state), 0);
    const bool tab = s.Call(fn::keyboard_check, {kTab}).Truth();
    const bool console = Eq(Of(obj::obj_console, bv::visible), 1);
    const bool paused = Eq(s.Self(iv::paused), 1);
    const bool noSurface = !s.Call(fn::surface_exists, {Of(obj::sidebar, iv::surf)}).Truth();
    const bool shift = s.Call(fn::keyboard_check, {kShift}).Truth();
    s.Line(3);
    const bool allowed = !unnamed && !editing && !postGame && !tab && !console && !paused && !noSurface;
    if (allowed || shift) Arm(s);  // once, also when both hold

    s.Line(10);
    bool reported = false;
    struct Reason {
        bool holds;
        const char* text;
    };
    for (const Reason& r : {Reason{unnamed, "ERROR: The map must be saved before you can save a splashscreen."},
                            Reason{editing, "ERROR: Cannot save splashscreen while in editing mode."},
                            Reason{postGame, "ERROR: Cannot save splashscreen while in post-game."},
                            Reason{tab, "ERROR: Cannot save splashscreen while scoreboard is shown."},
                            Reason{console, "ERROR: Cannot save splashscreen while console is shown."},
                            Reason{paused, "ERROR: Cannot save splashscreen while the game is paused."},
                            Reason{noSurface, "ERROR: Minimap surface not found."}}) {
        if (!r.holds) continue;
        Report(s, r.text, kRed);
        reported = true;
    }
    s.Line(30);
    if (reported)
        Report(s, "INFO: You can force save a snapshot by holding 'SHIFT' while pressing 'P', but this is not recommended.",
               kYellow);
}
