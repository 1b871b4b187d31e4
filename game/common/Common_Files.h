// Shared file routines of the game code: the plain-name check of ruleset and map names, the path of
// a compiled ruleset file, and a text file read through the file_text_* built-ins that is closed on
// every way out.
#pragma once

#include <string>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace common {

// One plain path component: [A-Za-z0-9 _.-], not empty, not "." or "..".
bool PlainComponent(const std::string& name);

// working_directory\user\ruled\<obj_console.ruleset>\compiled\<stem>.txt, or an unset value when
// the ruleset name is not one plain component (nothing is then opened).
wq::Value CompiledRulesetPath(wq::Scope& s, const char* stem);

// A text file opened for reading with file_text_open_read; closed with file_text_close when it
// goes out of scope. A file that did not open reads nothing and is at its end.
class TextReader {
public:
    TextReader(wq::Scope& s, const wq::Value& path);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool IsOpen() const { return open_; }
    // The file_text handle (-1 or unset when the file did not open).
    const wq::Value& Handle() const { return handle_; }
    // At the end of the file, or not open.
    bool Eof();
    void Readln();
    wq::Value ReadString();
    wq::Value ReadReal();

private:
    wq::Scope& s_;
    wq::Value handle_;
    bool open_ = false;
};

}  // namespace common
