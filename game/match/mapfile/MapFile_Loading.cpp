// The map's loading screen and stages. readytoload puts up the loading screen with the map's
// preview pictures and, 180 steps later, makes load_1. load_1 reads "[Map Properties]" in its
// Create event, waits in alarm 0 for the server's acceptance and reads the light grids, then runs
// one section loader of the controller every 10 steps while the bar advances.
#include <string>

#include "match/mapfile/MapFile.h"

using namespace wq;
using namespace mapfile;

namespace {

// The map name: the empty text means no map (a value that is not text is a name).
bool HasMap() {
    Value name = Of(obj::obj_console, iv::load_map).Get();
    const char* text = name.Text();
    return !(name.Is(ValueKind::String) && text && *text == 0);
}

void SetBar(const Value& bar, const char* message) {
    Of(obj::load_bar_draw, iv::loadbar) = bar;
    Of(obj::load_bar_draw, iv::load_message) = message;
}

// Alarms 1 to 7: the bar moves on by 15, the message names the stage, the controller's loader
// runs with a map, and the next alarm is armed.
void Stage(Scope& s, bool map, const char* message, int loader, int next) {
    SetBar(Of(obj::load_bar_draw, iv::loadbar).Get() + 15, message);
    if (map)
        for (With with(s, obj::ingame_sys); with.Next();) {
            if (loader == 3) s.Self(iv::do_load_soundscape) = 1;
            s.UserEvent(loader);
        }
    s.Self(bv::alarm, next) = 10;
}

// The preview picture <working_directory>\<folder>\<map>.png into the console's variable.
void LoadPicture(Scope& s, const char* folder, InstanceVar into) {
    Value name = s.Call(fn::string, {Of(obj::obj_console, iv::load_map)});
    const char* text = name.Text();
    if (!common::PlainComponent(text ? text : "")) return;
    Value path = s.Self(bv::working_directory).Get() + folder + name + ".png";
    if (s.Call(fn::file_exists, {path}).Real() > 0.5)
        Of(obj::obj_console, into) = s.Call(fn::sprite_add, {path, 1, 0, 0, 0, 0});
}

// The 190 numbers of the property line, with the controller's holders.
void ReadProperties(Scope& s, const Value& file) {
    auto read = [&] { return ReadReal(s, file); };
    Of(obj::obj_console, iv::base_rgb_red) = read();
    Of(obj::obj_console, iv::base_rgb_green) = read();
    Of(obj::obj_console, iv::base_rgb_blue) = read();
    Of(obj::obj_console, iv::blend_multiplier) = read();
    Value offset = read();
    Of(obj::ingame_sys, iv::game_height_offset) = offset;
    Of(obj::ingame_sys, iv::z_off) = offset / 64;
    for (InstanceVar v : {iv::bound_x1, iv::bound_x2, iv::bound_y1, iv::bound_y2, iv::fx})
        Of(obj::ingame_sys, v) = read();
    for (int32_t slot = 1; slot <= 8; ++slot)
        for (InstanceVar list : {iv::player_fac_list, iv::bot_list, iv::spawn_list})
            s.Call(fn::ds_list_set, {Of(obj::ingame_sys, list), slot, read()});
    for (With with(s, obj::ingame_sys); with.Next();) {
        for (int32_t i = 0; i <= 8; ++i)
            for (int32_t j = 0; j <= 8; ++j) {
                Value v = read();
                s.Self(iv::ally).Set(i, j, v);
                s.Self(iv::temp_ally).Set(i, j, v);
            }
        for (int32_t i = 0; i <= 8; ++i)
            for (int32_t j = 0; j <= 6; ++j)
                s.Self(iv::bot_prop).Set(i, j, read());
        for (InstanceVar v : {iv::allow_tab, iv::allow_ally, iv::resource_worth})
            s.Self(v) = read();
        for (int32_t i = 0; i <= 8; ++i)
            s.Self(iv::ai_response).Set(i, read());
    }
}

// The trigger section checked before anything past the properties is applied.
bool TriggersValid(Scope& s, const Value& path) {
    bool ok = true;
    for (With with(s, obj::ingame_sys); with.Next();) {
        Value file = s.Call(fn::file_text_open_read, {path});
        if (file.Real() < 0) continue;
        if (SeekSection(s, file, "[Trigger Instances]")) {
            s.Call(fn::file_text_readln, {file});
            ok = ReadTriggers(s, file, false) && ok;
        }
        s.Call(fn::file_text_close, {file});
    }
    return ok;
}

}  // namespace

WQ_EVENT(wql_Object_readytoload_Create_0) {
    s.Line(1);
    s.Self(bv::x) = 0;
    s.Self(bv::y) = 0;
    s.Line(2);
    InstanceCreate(0, 0, obj::load_bar_draw);
    s.Line(3);
    s.Self(bv::alarm, 0) = 180;
    s.Line(4);
    if (!HasMap()) return;
    s.Line(5);
    LoadPicture(s, "\\splash\\", iv::splash);
    s.Line(7);
    LoadPicture(s, "\\minimap\\", iv::minimap);
}

WQ_EVENT(wql_Object_readytoload_Alarm_0) {
    s.Line(1);
    InstanceCreate(0, 0, obj::load_1);
    s.Line(2);
    Of(obj::load_bar_draw, iv::load_message) = "Loading World Tiles...";
}

WQ_EVENT(wql_Object_load_1_Create_0) {
    s.Line(1);
    if (HasMap()) {
        Value name = Of(obj::obj_console, iv::load_map).Get();
        Value text = s.Call(fn::string, {name});
        if (!common::PlainComponent(text.Text() ? text.Text() : "")) {
            Report(s, std::string("ERROR: map \"") + (text.Text() ? text.Text() : "") +
                          "\" refused: not a plain file name");
            Of(obj::obj_console, iv::load_map) = "";
        }
    }
    if (HasMap()) {
        s.Line(2);
        Value name = Of(obj::obj_console, iv::load_map).Get();
        Value path = MapPath(s, name);
        Value file = s.Call(fn::file_text_open_read, {path});
        if (Eq(file, -1)) {
            s.Call(fn::show_message, {"Map '" + s.Call(fn::string, {name}) + "' could not be found!"});
            Of(obj::obj_console, iv::load_map) = "";
        }
        s.Line(3);
        if (HasMap()) {
            if (SeekSection(s, file, "[Map Properties]")) {
                ReadProperties(s, file);
                s.Call(fn::file_text_readln, {file});
                Of(obj::obj_console, iv::ruleset) = s.Call(fn::file_text_read_string, {file});
                s.Call(fn::file_text_readln, {file});
                Of(obj::ingame_sys, iv::map_note) = s.Call(fn::file_text_read_string, {file});
                s.Call(fn::file_text_readln, {file});
                Of(obj::obj_console, iv::load_version) = ReadReal(s, file);
                if (Ne(Of(obj::obj_console, iv::load_version).Get(), Of(obj::obj_console, iv::version).Get()))
                    Of(obj::load_bar_draw, iv::draw_inc) = 1;
            } else {
                // Without its properties the file is no map: the stages run as for a missing one.
                Of(obj::obj_console, iv::load_map) = "";
            }
            s.Call(fn::file_text_close, {file});
            if (HasMap() && !TriggersValid(s, path)) Of(obj::obj_console, iv::load_map) = "";
        }
    }
    s.Line(4);
    for (With with(s, obj::obj_ruled); with.Next();)
        InstanceDestroy(s);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_load_1_Alarm_0) {
    s.Line(1);
    Value ruled = InstanceCreate(0, 0, obj::obj_ruled);
    Of(ruled.Int(), iv::ruleset_name) = Of(obj::obj_console, iv::ruleset).Get();
    Of(ruled.Int(), bv::visible) = 0;
    s.Line(2);
    Value proceed = Of(obj::obj_console, iv::proceed_load).Get();
    if (Eq(proceed, 1)) {
        if (HasMap()) {
            Value file =
                s.Call(fn::file_text_open_read, {MapPath(s, Of(obj::obj_console, iv::load_map).Get())});
            if (SeekSection(s, file, "[Light Mapping]")) {
                s.Call(fn::file_text_readln, {file});
                for (InstanceVar grid : {iv::grid_red, iv::grid_green, iv::grid_blue}) {
                    Value line = s.Call(fn::file_text_read_string, {file});
                    const char* text = line.Text();
                    const size_t length = text ? std::char_traits<char>::length(text) : 0;
                    if (length == kLightLineLength) {
                        s.Call(fn::ds_grid_read, {Of(obj::grid_light, grid), line});
                    } else {
                        Report(s, "ERROR: map light line of " + std::to_string(length) + " characters, not " +
                                      std::to_string(kLightLineLength) + ": that light grid is kept");
                    }
                    s.Call(fn::file_text_readln, {file});
                }
            }
            if (file.Real() >= 0) s.Call(fn::file_text_close, {file});
        }
        Value water = Of(obj::grid_handle, iv::grid1).Get();
        for (int32_t c = 0; c < kMapCells; ++c)
            for (int32_t r = 0; r < kMapCells; ++r)
                s.Call(fn::mp_grid_add_cell, {water, c, r});
        SetBar(128, "Loading Map Tile Data...");
        s.Self(bv::alarm, 1) = 10;
    } else if (Eq(proceed, 0)) {
        s.Line(3);
        s.Self(bv::alarm, 0) = 1;
    }
}

WQ_EVENT(wql_Object_load_1_Alarm_1) {
    s.Line(1);
    const bool map = HasMap();
    if (map)
        for (With with(s, obj::ingame_sys); with.Next();)
            s.UserEvent(2);
    Stage(s, map, "Loading Unit Placeholders...", 8, 2);
}
WQ_EVENT(wql_Object_load_1_Alarm_2) {
    Stage(s, HasMap(), "Loading Waypoints...", 7, 3);
}
WQ_EVENT(wql_Object_load_1_Alarm_3) {
    Stage(s, HasMap(), "Loading Triggers...", 6, 4);
}
WQ_EVENT(wql_Object_load_1_Alarm_4) {
    Stage(s, HasMap(), "Loading Lights", 4, 5);
}
WQ_EVENT(wql_Object_load_1_Alarm_5) {
    Stage(s, HasMap(), "Loading Resource...", 5, 6);
}
WQ_EVENT(wql_Object_load_1_Alarm_6) {
    Stage(s, HasMap(), "Loading Foliage...", 12, 7);
}
WQ_EVENT(wql_Object_load_1_Alarm_7) {
    Stage(s, HasMap(), "Loading Soundscapes...", 3, 8);
}
WQ_EVENT(wql_Object_load_1_Alarm_8) {
    s.Line(1);
    SetBar(252, "Loading complete! Click to continue...");
    for (With with(s, obj::sidebar); with.Next();) {
        s.Self(iv::mmstart) = 1;
        s.UserEvent(5);
    }
}
