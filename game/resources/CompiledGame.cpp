#include "resources/CompiledGame.h"

#include <set>

#include "Files/Code/Code_Trace.h"
#include "kit/Kit_Entry.h"
#include "resources/Resources.h"

namespace wq {

namespace {
struct CodeTable {
    std::vector<std::string> names;  // owns the texts the entries point at
    std::vector<CompiledCodeEntry> entries;
    std::vector<std::string> missing;
};

const CodeTable& Code() {
    static const CodeTable table = [] {
        CodeTable t;
        std::vector<std::string> named = NamedEntries();
        t.names.reserve(named.size());
        for (std::string& name : named) {
            if (FindRegisteredEntry(name.c_str()))
                t.names.push_back(std::move(name));
            else
                t.missing.push_back(std::move(name));
        }
        for (const std::string& name : t.names)
            t.entries.push_back({name.c_str(), FindRegisteredEntry(name.c_str())});
        return t;
    }();
    return table;
}

// Runs at load, once the game data's variable names are read and the global object exists.
void BindSlots(QzObjectBase*) {
    BindInstanceSlots(iv::Table);
    BindGlobalSlots(gv::Table);
}
}  // namespace

CompiledGameInfo* CompiledGame_Info() {
    static CompiledGameInfo info = [] {
        CompiledGameInfo i;
        i.globalCount = gv::row::kCount;
        i.instanceSlotCount = iv::row::kCount;
        i.codeCount = static_cast<int32_t>(Code().entries.size());
        i.variableNames = bv::Table;
        i.builtinNames = fn::Table;
        i.kitBuiltinNames = kit::BuiltinNames;
        i.codeTable = Code().entries.data();
        i.traceHead = &TraceFrameHead;
        i.initGlobals = BindSlots;
        return i;
    }();
    return &info;
}

int32_t CompiledGame_CodeIndex(const std::string& entry) {
    const std::vector<std::string>& names = Code().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == entry) return static_cast<int32_t>(i);
    return -1;
}

std::vector<std::string> CompiledGame_MissingEntries() {
    return Code().missing;
}

std::vector<std::string> CompiledGame_UnnamedEntries() {
    std::vector<std::string> named = NamedEntries();
    std::set<std::string> known(named.begin(), named.end());
    std::vector<std::string> unnamed;
    for (const CompiledCodeEntry& e : RegisteredEntries())
        if (!known.count(e.name)) unnamed.push_back(e.name);
    return unnamed;
}

}  // namespace wq
