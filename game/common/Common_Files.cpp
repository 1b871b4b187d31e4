#include "common/Common_Files.h"

using namespace wq;

namespace common {

bool PlainComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && c != ' ' && c != '_' && c != '.' && c != '-') return false;
    }
    return true;
}

Value CompiledRulesetPath(Scope& s, const char* stem) {
    Value ruleset = s.Call(fn::string, {Of(obj::obj_console, iv::ruleset)});
    const char* name = ruleset.Text();
    if (!PlainComponent(name ? name : "")) return Value();
    Value folder = s.Self(bv::working_directory);
    return folder + "\\" + "user" + "\\" + "ruled" + "\\" + ruleset + "\\" + "compiled" + "\\" + stem +
           ".txt";
}

TextReader::TextReader(Scope& s, const Value& path) : s_(s) {
    if (path.Kind() != ValueKind::String) return;
    handle_ = s_.Call(fn::file_text_open_read, {path});
    open_ = handle_.Real() >= 0;
}

TextReader::~TextReader() {
    if (open_) s_.Call(fn::file_text_close, {handle_});
}

bool TextReader::Eof() {
    return !open_ || s_.Call(fn::file_text_eof, {handle_}).Truth();
}

void TextReader::Readln() {
    if (open_) s_.Call(fn::file_text_readln, {handle_});
}

Value TextReader::ReadString() {
    return open_ ? s_.Call(fn::file_text_read_string, {handle_}) : Value("");
}

Value TextReader::ReadReal() {
    return open_ ? s_.Call(fn::file_text_read_real, {handle_}) : Value(0);
}

}  // namespace common
