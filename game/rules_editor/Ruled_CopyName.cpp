// User event 3 of obj_ruled: the name half of Duplicate. The right-clicked name followed by the
// smallest number from 0 that its kind's list does not hold (exact text), added to that list. A
// name whose file is still on disk is passed over too, so that the copy never overwrites it.
#include "rules_editor/Ruled.h"
#include "rules_editor/files/Files.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_ruled_Other_13) {
    s.Line(1);
    const ruled::Kind* kind = ruled::KindAt(s.Self(iv::index_list).Real());
    if (!kind) return;
    const std::string base = files::TextOf(s.Call(fn::string, {s.Self(iv::side_select_string_r)}));
    std::string candidate;
    for (int32_t n = 0;; ++n) {
        s.Line(3);
        candidate = base + files::TextOf(s.Call(fn::string, {n}));
        if (files::CountIn(s, kind->list, candidate) == 0 &&
            !files::DefinitionExists(s, ruled::KindIndex(kind), candidate))
            break;
    }
    s.Line(12);
    s.Call(fn::ds_list_add, {s.Self(kind->list), candidate.c_str()});
}
