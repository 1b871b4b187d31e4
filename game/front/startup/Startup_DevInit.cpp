// obj_devcodeinit, the first room's only object: unpacks the content archives whose marker files
// are missing, counts the build in build_id_default.txt, makes the persistent console and moves
// on to save_warn. Unsafe archive entries are refused by the unzip itself.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

bool Exists(const Scope& s, const char* name) {
    Value folder = s.Self(bv::working_directory);
    return s.Call(fn::file_exists, {folder + name}).Real() >= 0.5;
}

void Unzip(const Scope& s, const char* archive) {
    s.Call(fn::zip_unzip, {archive, s.Self(bv::working_directory)});
}

}  // namespace

WQ_EVENT(wql_Object_obj_devcodeinit_Create_0) {
    s.Line(1);
    if (!Exists(s, "newdev.txt")) Unzip(s, "userfiles.zip");
    s.Line(4);
    if (!Exists(s, "/build_id_default.txt")) Unzip(s, "content.zip");
    s.Line(7);
    if (!InstanceExists(s, obj::obj_console)) {
        s.Line(8);
        InstanceCreate(128, 128, obj::obj_console);
        s.Line(9);
        s.Self(bv::alarm, 0) = 1;
        s.Self(bv::alarm, 1) = 2;
    }
}

WQ_EVENT(wql_Object_obj_devcodeinit_Alarm_0) {  // the build counter goes up by one
    s.Line(1);
    Value folder = s.Self(bv::working_directory);
    Value path = folder + "\\build_id_default.txt";
    s.Line(2);
    Value file = s.Call(fn::file_text_open_read, {path});
    // A file that is missing or holds no number on its third line counts from 0.
    Value counter = 0;
    if (file.Real() >= 0) {
        s.Call(fn::file_text_readln, {file});
        s.Call(fn::file_text_readln, {file});
        counter = s.Call(fn::file_text_read_real, {file});
        s.Call(fn::file_text_close, {file});
    }
    s.Line(7);
    counter += 1;
    s.Line(8);
    file = s.Call(fn::file_text_open_write, {path});
    s.Call(fn::file_text_write_string, {file, "[build_id_default]"});
    s.Call(fn::file_text_writeln, {file});
    s.Call(fn::file_text_writeln, {file});
    s.Call(fn::file_text_write_real, {file, counter});
    s.Call(fn::file_text_close, {file});
    s.Line(14);
    s.Self(bv::keyboard_string) = "";
}

WQ_EVENT(wql_Object_obj_devcodeinit_Alarm_1) {
    s.Line(1);
    if (!Exists(s, "newdev.txt")) Unzip(s, "comeon.zip");
    s.Line(4);
    s.Self(bv::room) = 1;  // save_warn
}

WQ_EVENT(wql_Object_obj_devcodeinit_Other_2) {}  // game start: nothing
