// The production-record reader of Editor_Records.h.
#include "editor/Editor_Records.h"

using namespace wq;

namespace editor {

Value ProductionRecord::Field(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(fields.size()) ? fields[n] : Value(0);
}

ProductionRecord ReadProductionRecord(Scope& s, const Value& file, int32_t lastField) {
    ProductionRecord record{Value(""), {}};
    if (file.Kind() == ValueKind::Unset || file.Real() < 0) return record;
    if (s.Call(fn::file_text_eof, {file}).Truth()) return record;
    s.Call(fn::file_text_readln, {file});
    s.Call(fn::file_text_readln, {file});
    record.name = s.Call(fn::file_text_read_string, {file});
    s.Call(fn::file_text_readln, {file});
    for (int32_t n = 0; n <= lastField; ++n)
        record.fields.push_back(s.Call(fn::file_text_read_real, {file}));
    return record;
}

}  // namespace editor
