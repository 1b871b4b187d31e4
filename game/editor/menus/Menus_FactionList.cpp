// editor_ui user event 14: faction_list, the faction choice of the map properties: "Random", then
// the name of each faction record of the current ruleset's compiled faction file, in file order.
#include "common/Common_Files.h"
#include "editor/Editor_Kit.h"

using namespace wq;

namespace {
constexpr int32_t kLinesPerFaction = 3;
}  // namespace

WQ_EVENT(wql_Object_editor_ui_Other_24) {
    s.Line(1);
    s.Call(fn::ds_list_clear, {s.Self(iv::faction_list)});
    s.Call(fn::ds_list_add, {s.Self(iv::faction_list), "Random"});
    // A ruleset never compiled has no faction file: "Random" alone.
    s.Line(3);
    const Value path = common::CompiledRulesetPath(s, "faction_default");
    if (path.Is(ValueKind::Unset)) return;
    common::TextReader file(s, path);
    if (!file.IsOpen()) return;
    s.Line(4);
    file.Readln();  // "[Faction Default]"
    file.Readln();  // the empty line after it
    do {
        s.Line(7);
        s.Call(fn::ds_list_add, {s.Self(iv::faction_list), file.ReadString()});
        s.Line(8);
        for (int32_t k = 0; k < kLinesPerFaction; ++k)
            file.Readln();
    } while (!file.Eof());
}
