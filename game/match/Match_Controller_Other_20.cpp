// ingame_sys user event 10: the text of string getstring from the ruleset's compiled string table,
// appended to the on-screen messages. The caller has appended the message's kind and life, so
// exactly one text is appended whatever happens: an id that no record carries, a table that does
// not open or a ruleset name that is no plain folder name gives the empty text.
#include "match/Match_Controller.h"
#include "net/Net_TestOptions.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Other_20) {
    s.Line(1);
    Value text = "";
    Value ruleset = s.Call(fn::string, {Of(obj::obj_console, iv::ruleset)});
    const char* name = ruleset.Text();
    if (!match::PlainComponent(name ? name : "")) {
        s.Call(fn::show_debug_message,
               {"ERROR: string not read: the ruleset name \"" + ruleset + "\" is not a plain folder name"});
    } else {
        Value path = s.Self(bv::working_directory) + "\\" + "user" + "\\" + "ruled" + "\\" + ruleset + "\\" +
                     "compiled" + "\\" + "string_default" + ".txt";
        s.Line(2);
        Value file = s.Call(fn::file_text_open_read, {path});
        // Records are three lines apart: the rest of the previous id line (or the header), the empty
        // line and the name; then the id and the text after it, its leading blank kept. The end of
        // the file ends the search, with the empty text it reads there.
        if (Ge(file, 0)) {
            s.Line(3);
            Value id;
            do {
                s.Call(fn::file_text_readln, {file});
                s.Call(fn::file_text_readln, {file});
                s.Call(fn::file_text_readln, {file});
                id = s.Call(fn::file_text_read_real, {file});
                text = s.Call(fn::file_text_read_string, {file});
            } while (!Eq(id, s.Self(iv::getstring)) && !s.Call(fn::file_text_eof, {file}).Truth());
            s.Line(4);
            s.Call(fn::file_text_close, {file});
        }
    }
    s.Line(5);
    s.Call(fn::ds_list_add, {s.Self(iv::ui_display_string), text});
    net::test::HudMessage(text);
}
