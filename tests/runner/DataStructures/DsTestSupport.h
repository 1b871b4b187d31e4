// Values, a clean data-structure state and a built-in caller for the data-structure tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"
#include "support/ErrorCapture.h"
#include "support/OwnedValue.h"

namespace dstest {

// The shared owned value whose address is its script value, as the container calls take it.
struct Val : testsupport::Val {
    using testsupport::Val::Val;
    Val(const testsupport::Val& o) : testsupport::Val(o) {}  // NOLINT: factories give the base
    ScriptValue* operator&() { return &v; }
    const ScriptValue* operator&() const { return &v; }
};

// Keeps what the runtime writes to the message console while it lives.
class MessageRecorder : public tagIConsole {
public:
    MessageRecorder() { Attach(); }
    ~MessageRecorder() override { MessageConsole = saved_; }
    // Becomes the message console (again, after a reset has put the standard one back).
    void Attach() {
        if (MessageConsole != this) saved_ = MessageConsole;
        MessageConsole = this;
    }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    // What was written since the last call.
    std::string Take() {
        std::string t;
        t.swap(text);
        return t;
    }
    std::string text;

private:
    tagIConsole* saved_ = nullptr;
};

// Takes a memory-manager text.
inline std::string TakeText(char* text) {
    std::string s = text ? text : "";
    MemoryManager::Free(text);
    return s;
}

// Registers the ds_* rows into an empty table, resets every table and the generator, and records
// the built-ins' own reports and the fatal ones.
class DsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        RegisterDataStructureFunctions();
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
    }
    void TearDown() override { Runtime_ResetAll(); }

    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    size_t MissingReports() const {
        size_t n = 0;
        for (const std::string& r : Reports())
            n += r == "Data structure with index does not exist.";
        return n;
    }

    // Calls the built-in by name through the table, as compiled code does.
    Val Call(const char* name, std::initializer_list<Val> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> raw;
        for (const Val& a : args)
            raw.push_back(a.v);  // borrowed, as the call path hands them over
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id,
                                  raw.empty() ? nullptr : raw.data());
        return result;
    }
    double Num(const char* name, std::initializer_list<Val> args) { return Call(name, args).real(); }

    ErrorCapture fatal;
};

}  // namespace dstest
