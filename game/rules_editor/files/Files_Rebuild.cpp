// User event 6 of obj_ruled: the kind lists read from the ruleset's compiled files, which are the
// index of the definitions that exist and of their order (a name's position + 1 is its record id).
#include "rules_editor/files/Files.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_ruled_Other_16) {
    for (int32_t kind = 0; kind < ruled::kKindCount; ++kind) {
        s.Line(1 + 10 * kind);
        const Value path = files::CompiledPath(s, kind);
        // A refused ruleset name reads nothing; a missing file leaves its list empty, unreported.
        if (path.Kind() != ValueKind::String || !s.Call(fn::file_exists, {path}).Truth()) continue;
        s.Self(iv::file) = s.Call(fn::file_text_open_read, {path});
        const Value file = s.Self(iv::file).Get();
        if (Eq(file, -1)) continue;
        s.Call(fn::file_text_readln, {file});
        s.Call(fn::file_text_readln, {file});
        const InstanceVar list = ruled::kKinds[kind].list;
        do {
            Value name = s.Call(fn::file_text_read_string, {file});
            if (!files::TextOf(name).empty()) s.Call(fn::ds_list_add, {s.Self(list), name});
            for (int i = 0; i < 3; ++i)
                s.Call(fn::file_text_readln, {file});
        } while (!s.Call(fn::file_text_eof, {file}).Truth());
        s.Call(fn::file_text_close, {file});
    }
}
