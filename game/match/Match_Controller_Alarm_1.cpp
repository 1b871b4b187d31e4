// ingame_sys alarm 1: the snapshot the P key asked for. The sidebar's minimap surface and the screen
// (drawn without the side views) become the map's preview images, minimap\<map>.png and
// splash\<map>.png under the working directory, and both are reported to the console and the chat.
#include <string>

#include "match/Match_Controller.h"

using namespace wq;

namespace {
// "Saved: <path>" in yellow on the console and as a chat line of the local side.
void Report(Scope& s, const Value& path) {
    Value line = "Saved: " + path;
    s.Script(wql_Script_console_print, {65535, line});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_player), Global(gv::iam)});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_string), line});
    s.Call(fn::ds_list_add, {s.Self(iv::chat_life), 600});
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Alarm_1) {
    s.Line(1);
    s.Self(bv::cursor_sprite) = 0;
    Value map = s.Call(fn::string, {Of(obj::obj_console, iv::load_map)});
    const char* text = map.Text();
    if (match::PlainComponent(text ? text : "")) {
        Value folder = s.Self(bv::working_directory);
        Value minimap = folder + "\\minimap\\" + map + ".png";
        Value splash = folder + "\\splash\\" + map + ".png";
        s.Line(2);
        s.Call(fn::surface_save, {Of(obj::sidebar, iv::surf), minimap});
        s.Line(3);
        Report(s, minimap);
        s.Line(5);
        s.Call(fn::screen_save, {splash});
        s.Line(6);
        Report(s, splash);
    } else {
        s.Call(fn::show_debug_message,
               {"ERROR: snapshot not saved: the map name \"" + map + "\" is not a plain file name"});
    }
    s.Line(8);
    s.Self(bv::alarm, 2) = 1;
}
