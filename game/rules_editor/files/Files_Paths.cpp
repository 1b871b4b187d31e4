// Paths of a ruleset's files and the checks of the names that go into them.
#include "common/Common_Files.h"
#include "rules_editor/files/Files.h"

using namespace wq;

namespace files {

std::string TextOf(const Value& v) {
    const char* text = v.Kind() == ValueKind::String ? v.Text() : nullptr;
    return text ? text : "";
}

std::string RulesetName(Scope& s) {
    const std::string name = TextOf(s.Self(iv::ruleset_name).Get());
    return common::PlainComponent(name) ? name : std::string();
}

namespace {

Value RulesetFolder(Scope& s) {
    const std::string ruleset = RulesetName(s);
    if (ruleset.empty()) return Value();
    Value folder = s.Self(bv::working_directory).Get();
    return folder + "\\user\\ruled\\" + ruleset.c_str() + "\\";
}

}  // namespace

Value DefinitionPath(Scope& s, int32_t kind, const std::string& name) {
    const ruled::Kind* k = ruled::KindAt(kind);
    if (!k || !DefinitionNameAccepted(name)) return Value();
    Value folder = RulesetFolder(s);
    if (folder.Kind() != ValueKind::String) return Value();
    return folder + k->word + "\\" + name.c_str() + ".txt";
}

Value CompiledPath(Scope& s, int32_t kind) {
    const ruled::Kind* k = ruled::KindAt(kind);
    if (!k) return Value();
    Value folder = RulesetFolder(s);
    if (folder.Kind() != ValueKind::String) return Value();
    return folder + "compiled\\" + k->compiled + ".txt";
}

bool DefinitionNameAccepted(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127) return false;
    }
    return true;
}

void RefuseDefinitionName(Scope& s, const std::string& name) {
    s.Call(fn::show_debug_message, {("ERROR: definition name refused: " + name).c_str()});
}

}  // namespace files
