// Test fixture of the file layer: a fresh bundle folder (also the current folder) and save folder
// under a temporary folder, PLOVIK_SAVE_ROOT pointing at the save folder, and the trace console and
// the built-ins' error reports recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_FileTables.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Runner/Runner_Reset.h"

namespace file_test {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = getenv(name)) previous = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

class RecordingConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines += text;
    }
    std::string lines;
};

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

class FileSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/filetest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = fs::canonical(pattern);
        bundle = top / "bundle";
        save = top / "save";
        fs::create_directories(bundle);
        char cwd[PATH_MAX];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(chdir(bundle.c_str()), 0);
        saveEnv.emplace("PLOVIK_SAVE_ROOT", save.c_str());
        Runtime_ResetAll();
        LoadSave_SetBundleRoot(bundle.c_str());
        TraceConsole = &trace;
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
        FileBuiltins_Register();
        GetSavePrePend();  // its one-time log line is not what the tests look at
        trace.lines.clear();
    }
    void TearDown() override {
        Runtime_ResetAll();
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd;
        saveEnv.reset();
        std::error_code ignored;
        fs::permissions(top, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(top, ignored);
    }

    static void Put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Calls a registered built-in by name with the given arguments; the result is released by the
    // caller (or use the Text/Real helpers).
    static ScriptValue Call(const char* name, std::initializer_list<ScriptValue> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> list(args);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        if (id >= 0)
            Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(list.size()), id,
                                      list.data());
        for (ScriptValue& v : list)
            ScriptValue_Release(&v);
        return result;
    }
    static double Real(const char* name, std::initializer_list<ScriptValue> args) {
        ScriptValue r = Call(name, args);
        const double d = r.Is(ValueKind::Real) ? r.real : -12345.0;
        ScriptValue_Release(&r);
        return d;
    }
    static std::string Text(const char* name, std::initializer_list<ScriptValue> args) {
        ScriptValue r = Call(name, args);
        const char* t = ScriptValue_GetText(&r);
        std::string s = r.Is(ValueKind::String) ? std::string(t ? t : "") : std::string("<not a string>");
        ScriptValue_Release(&r);
        return s;
    }
    static bool IsUndefined(const char* name, std::initializer_list<ScriptValue> args) {
        ScriptValue r = Call(name, args);
        const bool undefined = r.Is(ValueKind::Undefined);
        ScriptValue_Release(&r);
        return undefined;
    }

    fs::path top, bundle, save;
    std::string oldCwd;
    std::optional<ScopedEnv> saveEnv;
    RecordingConsole trace;
};

inline ScriptValue S(const char* text) {
    ScriptValue v;
    ScriptValue_SetUndefined(&v);
    ScriptValue_MakeString(&v, text);
    return v;
}
inline ScriptValue R(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}

}  // namespace file_test
