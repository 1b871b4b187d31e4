#include <algorithm>

#include "editor/Editor_Records.h"

using namespace wq;

namespace editor {

namespace {

// The next record's name and id, from where the file stands (the header, or the rest of the
// previous record's numbers); false past the last record, with name "" and id 0.
bool ReadHead(common::TextReader& file, ProductionRecord& record) {
    file.Readln();  // the header, or the rest of the previous record's numbers
    file.Readln();  // the empty line after it
    if (file.Eof()) {
        record.name = "";
        record.id = 0;
        return false;
    }
    record.name = file.ReadString();
    file.Readln();
    // A name on the last line has no id after it: nothing is read there.
    if (file.Eof()) {
        record.id = 0;
        return false;
    }
    record.id = file.ReadReal();
    return true;
}

// The fields asked for, from the record's numbers after its id.
void ReadFields(common::TextReader& file, ProductionRecord& record, std::initializer_list<int32_t> fields) {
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
}

}  // namespace

ProductionRecord ReadProductionRecord(common::TextReader& file, const Value& id,
                                      std::initializer_list<int32_t> fields) {
    ProductionRecord record;
    if (!file.IsOpen()) return record;
    record.opened = true;
    record.name = "";
    record.id = 0;
    while (ReadHead(file, record)) {
        if (Eq(record.id, id)) {
            record.found = true;
            break;
        }
        if (file.Eof()) break;
    }
    record.values.assign(fields.size(), Value(0));
    if (record.found) ReadFields(file, record, fields);
    return record;
}

ProductionRecord ReadNextProductionRecord(common::TextReader& file, std::initializer_list<int32_t> fields) {
    ProductionRecord record;
    if (!file.IsOpen()) return record;
    record.opened = true;
    record.found = ReadHead(file, record);
    record.values.assign(fields.size(), Value(0));
    if (record.found) ReadFields(file, record, fields);
    return record;
}

ProductionRecord ReadProductionRecord(Scope& s, const Value& id, std::initializer_list<int32_t> fields) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    return ReadProductionRecord(file, id, fields);
}

}  // namespace editor
