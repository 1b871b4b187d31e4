#include <algorithm>

#include "editor/Editor_Records.h"

using namespace wq;

namespace editor {

ProductionRecord ReadProductionRecord(common::TextReader& file, const Value& id,
                                      std::initializer_list<int32_t> fields) {
    ProductionRecord record;
    if (!file.IsOpen()) return record;
    record.opened = true;
    record.name = "";
    record.id = 0;
    while (true) {
        file.Readln();  // the header, or the rest of the previous record's numbers
        file.Readln();  // the empty line after it
        if (file.Eof()) {
            record.name = "";
            record.id = 0;
            break;
        }
        record.name = file.ReadString();
        file.Readln();
        // A name on the last line has no id after it: nothing is read there.
        if (file.Eof()) {
            record.id = 0;
            break;
        }
        record.id = file.ReadReal();
        if (Eq(record.id, id)) {
            record.found = true;
            break;
        }
        if (file.Eof()) break;
    }
    record.values.assign(fields.size(), Value(0));
    if (!record.found) return record;
    int32_t last = 0;
    for (int32_t f : fields)
        last = std::max(last, f);
    for (int32_t number = 1; number <= last && !file.Eof(); ++number) {
        Value v = file.ReadReal();
        int32_t k = 0;
        for (int32_t f : fields) {
            if (f == number) record.values[k] = v;
            ++k;
        }
    }
    return record;
}

ProductionRecord ReadProductionRecord(Scope& s, const Value& id, std::initializer_list<int32_t> fields) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    return ReadProductionRecord(file, id, fields);
}

}  // namespace editor
