// The controller's section loaders: user event 2 lays the terrain (load_map_ig); user events 3 to
// 8 and 12 read one instance section each and make its objects with the ids the file gives.
#include <string>
#include <vector>

#include "match/mapfile/MapFile.h"

using namespace wq;
using namespace mapfile;

namespace {

// A further number of a record: the controller's holder, then the new instance's variable.
struct Field {
    InstanceVar holder;
    InstanceVar target;
};

// Opens the map, finds the header and skips the line after it; an invalid handle when the section
// is not there (the file is then closed).
Value OpenSection(Scope& s, const char* header) {
    Value file = s.Call(fn::file_text_open_read, {MapPath(s, Of(obj::obj_console, iv::load_map).Get())});
    s.Self(iv::file) = file;
    if (!SeekSection(s, file, header)) {
        if (file.Real() >= 0) s.Call(fn::file_text_close, {file});
        return -1;
    }
    s.Call(fn::file_text_readln, {file});
    return file;
}

// The count line: its number, the rest of the line skipped; 0 (with an ERROR: line) above the bound.
int32_t ReadCount(Scope& s, const Value& file, const char* header) {
    const double count = ReadReal(s, file).Real();
    s.Call(fn::file_text_readln, {file});
    if (!(count <= kMaxRecords)) {
        Report(s,
               std::string("ERROR: map section ") + header + " counts more than 100000 records: none read");
        return 0;
    }
    return count < 0 ? 0 : static_cast<int32_t>(count);
}

void ReadInstances(Scope& s, const char* header, int32_t object, std::initializer_list<Field> fields) {
    Value file = OpenSection(s, header);
    if (file.Real() < 0) return;
    const int32_t count = ReadCount(s, file, header);
    for (int32_t i = 0; i < count; ++i) {
        s.Self(iv::u_get) = ReadReal(s, file);
        Value x = ReadReal(s, file), y = ReadReal(s, file);
        for (const Field& f : fields)
            s.Self(f.holder) = ReadReal(s, file);
        const int32_t made = InstanceCreate(x.Real(), y.Real(), object);
        for (With with(s, made); with.Next();) {
            s.Self(iv::u_id) = s.Other(iv::u_get).Get();
            for (const Field& f : fields)
                s.Self(f.target) = s.Other(f.holder).Get();
        }
    }
    s.Call(fn::file_text_close, {file});
}

}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Other_12) {  // user event 2: the terrain
    s.Line(1);
    s.Script(wql_Script_load_map_ig);
}

WQ_EVENT(wql_Object_ingame_sys_Other_13) {  // user event 3: soundscapes, once per load
    s.Line(1);
    if (!Eq(s.Self(iv::do_load_soundscape).Get(), 1)) return;
    s.Self(iv::do_load_soundscape) = 0;
    s.Line(2);
    ReadInstances(s, "[Soundscape Instances]", obj::soundscape,
                  {{iv::val11, iv::my_sound},
                   {iv::val22, iv::my_volume},
                   {iv::val33, iv::my_radius},
                   {iv::val44, iv::my_global},
                   {iv::val55, iv::my_disabled}});
}

WQ_EVENT(wql_Object_ingame_sys_Other_14) {  // user event 4: lights
    s.Line(1);
    ReadInstances(s, "[Light Instances]", obj::light,
                  {{iv::v_1, iv::l_multi},
                   {iv::v_2, iv::l_dropoff},
                   {iv::v_3, iv::red},
                   {iv::v_4, iv::green},
                   {iv::v_5, iv::blue}});
}

WQ_EVENT(wql_Object_ingame_sys_Other_15) {  // user event 5: resource fields
    s.Line(1);
    ReadInstances(s, "[Resource Instances]", obj::resource, {});
}

WQ_EVENT(wql_Object_ingame_sys_Other_16) {  // user event 6: triggers
    s.Line(1);
    Value file = OpenSection(s, "[Trigger Instances]");
    if (file.Real() < 0) return;
    ReadTriggers(s, file, true);
    s.Call(fn::file_text_close, {file});
}

WQ_EVENT(wql_Object_ingame_sys_Other_17) {  // user event 7: waypoints
    s.Line(1);
    ReadInstances(s, "[Waypoint Instances]", obj::waypoint, {});
}

WQ_EVENT(wql_Object_ingame_sys_Other_18) {  // user event 8: unit placeholders
    s.Line(1);
    ReadInstances(s, "[Unit Instances]", obj::unit_ed_placehold,
                  {{iv::u_side, iv::side},
                   {iv::id_get, iv::c_id},
                   {iv::u_cat, iv::c_cat},
                   {iv::c_angle, iv::current_angle},
                   {iv::t_angle, iv::turret_angle},
                   {iv::gather_side, iv::set_side},
                   {iv::give_script, iv::my_script}});
}

WQ_EVENT(wql_Object_ingame_sys_Other_22) {  // user event 12: foliage
    s.Line(1);
    ReadInstances(s, "[Foliage Instances]", obj::debris, {{iv::read_type, iv::type}});
}
