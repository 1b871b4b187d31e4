// The content generator's source readers (tools/gamefiles): a ruleset source or, when the input
// starts with 'm', a map source against a small fixed ruleset. A source is read or refused with
// "file:line: message"; what is read holds only plain names and fills the map's fixed sizes.
#include <string>

#include "GameFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {
using namespace gamefiles;

const Ruleset& SmallRules() {
    static const Ruleset rules = ParseRuleset(
        "[weapon Gun]\n[unit Yard]\n[unit Tank]\nweapon_1 = Gun\n[sidebar Tank]\nbuild = Tank\n"
        "prerequisite = Yard\n[faction Blue]\nstarting_structure = Yard\n",
        "small.rules", "rules");
    return rules;
}

void CheckRefusal(const SourceError& e, const std::string& file) {
    const std::string what = e.what();
    if (what.rfind(file + ":", 0) != 0) __builtin_trap();
}
}  // namespace

FUZZ_TARGET(gamefiles) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == 'm') {
        try {
            const MapSource map = ParseMap(text.substr(1), "f.map", "f", SmallRules());
            if (map.properties.size() != 190 || map.ruleset != "rules") __builtin_trap();
            for (const auto& grid : map.light)
                if (grid.size() != static_cast<size_t>(kMapSize) * kMapSize) __builtin_trap();
            if (!map.tileData.empty() && map.tileData.compare(map.tileData.size() - 2, 2, "\r\n") != 0) __builtin_trap();
        } catch (const SourceError& e) {
            CheckRefusal(e, "f.map");
        }
        return 0;
    }
    try {
        const Ruleset rules = ParseRuleset(text, "f.rules", "f");
        for (int k = 0; k < kKindCount; ++k) {
            const Kind kind = static_cast<Kind>(k);
            std::vector<std::string> files;
            for (const Definition& def : rules.Of(kind)) {
                if (!IsPlainName(def.name)) __builtin_trap();
                files.push_back(DefinitionFile(kind, def));
            }
            // The compile keeps every name and gives ids 1, 2, ... in order.
            const std::string compiled = CompileKind(kind, files);
            size_t at = compiled.find("\r\n\r\n") + 4;
            for (size_t i = 0; i < files.size(); ++i) {
                const std::string name = rules.Of(kind)[i].name + "\r\n" + Number(static_cast<double>(i + 1));
                if (compiled.compare(at, name.size(), name) != 0) __builtin_trap();
                at = compiled.find("\r\n\r\n", at) + 4;
            }
            if (at != compiled.size()) __builtin_trap();
        }
    } catch (const SourceError& e) {
        CheckRefusal(e, "f.rules");
    }
    return 0;
}
