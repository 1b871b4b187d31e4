// External library calls through the external_* built-ins: argument checks and their reports,
// loading only from the bundle folder, the trampolines' values both ways, "-ext", freeing, and the
// routines a library gets through "RegisterCallbacks". The library is the test library CMake builds.
#include <dlfcn.h>

#include <filesystem>

#include "Files/Async/Async_Request.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Option/Option_Run.h"
#include "runner/IO/FileSandbox.h"

namespace {
using namespace file_test;

class External : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        MessageConsole = &message;
        ExternalFunctions_Register();
        fs::copy_file(EXT_TESTLIB_PATH, bundle / "ext_testlib.so");
    }
    void TearDown() override {
        FileSandbox::TearDown();
        MessageConsole = &message;  // the reset put the default back; keep it quiet meanwhile
    }
    // external_define(dll, name, 0, restype, n, types...)
    static double Define(const char* dll, const char* name, double restype, std::vector<double> types) {
        std::vector<ScriptValue> args = {S(dll), S(name), R(0), R(restype),
                                         R(static_cast<double>(types.size()))};
        for (double t : types)
            args.push_back(R(t));
        return CallArgs("external_define", args);
    }
    static double CallArgs(const char* builtin, std::vector<ScriptValue> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(builtin, &id)) << builtin;
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(args.size()), id, args.data());
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        const double d = result.Is(ValueKind::Real) ? result.real : -12345.0;
        ScriptValue_Release(&result);
        return d;
    }
    static double Calls(double countId) { return Real("external_call", {R(countId)}); }

    RecordingConsole message;
};

TEST_F(External, DefineChecksItsArgumentsAndReports) {
    struct Case {
        const char* what;
        std::vector<ScriptValue> args;
        const char* report;
    };
    std::vector<Case> cases;
    cases.push_back({"four arguments",
                     {S("ext_testlib.dll"), S("ext_add"), R(0), R(0)},
                     "Wrong number of arguments to external_define()"});
    cases.push_back({"argnumb 2 with one type",
                     {S("ext_testlib.dll"), S("ext_add"), R(0), R(0), R(2), R(0)},
                     "Wrong number of arguments to external_define()"});
    cases.push_back({"five arguments with a string",
                     {S("ext_testlib.dll"), S("ext_six"), R(0), R(0), R(5), R(0), R(1), R(0), R(0), R(0)},
                     "DLL functions with more than 4 arguments cannot have string arguments"});
    {
        std::vector<ScriptValue> seventeen = {S("ext_testlib.dll"), S("ext_sixteen"), R(0), R(0), R(17)};
        for (int i = 0; i < 17; ++i)
            seventeen.push_back(R(0));
        cases.push_back({"seventeen arguments", seventeen, "DLL functions can have at most 16 arguments"});
    }
    cases.push_back({"a missing library",
                     {S("missing.dll"), S("f"), R(0), R(0), R(0)},
                     "Error defining an external function."});
    cases.push_back({"a missing function",
                     {S("ext_testlib.dll"), S("no_such"), R(0), R(0), R(0)},
                     "Error defining an external function."});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reports().clear();
        EXPECT_EQ(CallArgs("external_define", c.args), -1);
        EXPECT_EQ(Reports(), (std::vector<std::string>{c.report}));
    }
    EXPECT_EQ(DLL_Count(), 0);
    EXPECT_EQ(message.lines, "LoadLibraryA failed with error code 126\n");
    // external_call(-1) calls nothing.
    EXPECT_EQ(Real("external_call", {R(-1)}), -1);
}

TEST_F(External, DefineRefusesWhatTheTrampolinesCannotServe) {
    int32_t kinds[17] = {};
    EXPECT_EQ(DLL_Define("ext_testlib.dll", "ext_sixteen", 0, 17, kinds, false), -1);
    EXPECT_EQ(trace.lines,
              "ERROR :: DLL_Define :: function ext_sixteen has too many parameters (limit 16) - has 17\n");
    trace.lines.clear();
    kinds[1] = kinds[3] = 1;
    EXPECT_EQ(DLL_Define("ext_testlib.dll", "ext_six", 0, 6, kinds, false), -1);
    EXPECT_EQ(
        trace.lines,
        "ERROR :: DLL_Define :: function ext_six has more than 4 parameters and they are not all numbers\n"
        "ERROR :: DLL_Define :: function ext_six has more than 4 parameters and they are not all numbers\n");
    EXPECT_EQ(DLL_Count(), 0);
}

TEST_F(External, ValuesCrossBothWays) {
    const double add = Define("ext_testlib.dll", "ext_add", 0, {0, 0});
    const double lengthPlus = Define("ext_testlib.dll", "ext_length_plus", 0, {0, 1});
    const double echo = Define("ext_testlib.dll", "ext_echo", 1, {1, 0});
    const double nullText = Define("ext_testlib.dll", "ext_null_text", 1, {});
    const double six = Define("ext_testlib.dll", "ext_six", 0, {0, 0, 0, 0, 0, 0});
    const double sixteen = Define("ext_testlib.dll", "ext_sixteen", 0, std::vector<double>(16, 0));
    EXPECT_EQ(add, 0);
    EXPECT_EQ(sixteen, 5);
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(Real("external_call", {R(add), R(1.25), R(2.5)}), 3.75);
    EXPECT_EQ(Real("external_call2", {R(add), R(-4), R(0.5)}), -3.5);
    EXPECT_EQ(Real("external_call", {R(lengthPlus), R(10), S("abcd")}), 14);
    EXPECT_EQ(Text("external_call", {R(echo), S("héllo"), R(42)}), "héllo|42");
    EXPECT_EQ(Text("external_call", {R(nullText)}), "");
    EXPECT_EQ(Real("external_call6", {R(six), R(1), R(2), R(3), R(4), R(5), R(6)}), 654321);
    std::vector<ScriptValue> args = {R(sixteen)};
    for (int i = 1; i <= 16; ++i)
        args.push_back(R(i));
    EXPECT_EQ(CallArgs("external_call", args), 120 + 16000);
    // A real given where a text is expected passes no text (the library sees a null pointer).
    EXPECT_EQ(Real("external_call", {R(lengthPlus), R(10), R(3)}), 10 - 1000);
}

TEST_F(External, AWrongCountOrSwitchedOffCallsNothing) {
    const double add = Define("ext_testlib.dll", "ext_add", 0, {0, 0});
    const double count = Define("ext_testlib.dll", "ext_calls", 0, {});
    const double before = Calls(count);
    EXPECT_EQ(Real("external_call", {R(add), R(1)}), 0);                // one too few
    EXPECT_EQ(Real("external_call", {R(add), R(1), R(2), R(3)}), 0);    // one too many
    EXPECT_EQ(Real("external_call", {R(DLL_Count()), R(1), R(2)}), 0);  // no such id
    EXPECT_EQ(Calls(count), before);

    RunConfig.extensionCallsDisabled = true;
    const double six = Define("ext_testlib.dll", "ext_six", 0, {0, 0, 0, 0, 0, 0});
    EXPECT_GE(six, 0);  // definitions still succeed
    EXPECT_EQ(Real("external_call", {R(add), R(1), R(2)}), 0);
    EXPECT_EQ(Real("external_call6", {R(six), R(1), R(2), R(3), R(4), R(5), R(6)}), 0);
    EXPECT_EQ(Real("external_call", {R(count)}), 0);
    RunConfig.extensionCallsDisabled = false;
    EXPECT_EQ(Calls(count), before);
}

TEST_F(External, TwoFunctionsLoadTheLibraryOnceAndFreeingForgetsIt) {
    const double add = Define("ext_testlib.dll", "ext_add", 0, {0, 0});
    const double count = Define("ext_testlib.dll", "ext_calls", 0, {});
    EXPECT_EQ(Real("external_call", {R(add), R(1), R(2)}), 3);
    EXPECT_EQ(Calls(count), 1);  // one library: the counter the first function moved
    Real("external_free", {S("ext_testlib.dll")});
    // Both definitions forgot the library: their ids do nothing.
    EXPECT_EQ(Real("external_call", {R(add), R(1), R(2)}), 0);
    EXPECT_EQ(Real("external_call", {R(count)}), 0);
    // A new definition loads it again.
    const double again = Define("ext_testlib.dll", "ext_add", 0, {0, 0});
    EXPECT_EQ(again, 2);
    EXPECT_EQ(Real("external_call", {R(again), R(1), R(2)}), 3);
    // Freeing a name nothing was defined with changes nothing.
    Real("external_free", {S("other.dll")});
    EXPECT_EQ(Real("external_call", {R(again), R(1), R(2)}), 3);
}

TEST_F(External, OnlyTheBundleFolderIsSearched) {
    fs::create_directories(bundle / "lib");
    fs::create_directories(save);
    fs::copy_file(EXT_TESTLIB_PATH, bundle / "lib" / "inner.so");
    fs::copy_file(EXT_TESTLIB_PATH, save / "saved.so");
    fs::copy_file(EXT_TESTLIB_PATH, top / "x.so");
    fs::create_symlink(top / "x.so", bundle / "linked.so");
    fs::create_symlink(save / "saved.so", bundle / "tosave.so");
    struct Case {
        std::string library;
        bool loads;
    } cases[] = {
        {"ext_testlib.dll", true},
        {"EXT_TESTLIB.DLL", false},  // names keep their case
        {"ext_testlib.so", true},
        {"lib/inner.dll", true},
        {"lib\\inner.dll", true},
        {"saved.dll", false},  // in the save area only
        {"../x.dll", false},
        {"lib/../ext_testlib.dll", false},
        {(top / "x.so").string(), false},
        {(bundle / "ext_testlib.so").string(), false},  // absolute, even inside the bundle
        {"C:/ext_testlib.dll", false},
        {"linked.dll", false},  // a link out of the bundle
        {"tosave.dll", false},  // a link into the save area
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        message.lines.clear();
        const double id = Define(c.library.c_str(), "ext_add", 0, {0, 0});
        EXPECT_EQ(id >= 0, c.loads);
        EXPECT_EQ(message.lines, c.loads ? "" : "LoadLibraryA failed with error code 126\n");
        if (c.loads) {
            EXPECT_EQ(Real("external_call", {R(id), R(2), R(3)}), 5);
        }
    }
}

TEST_F(External, RegisterCallbacksIsCalledOnceWithFourRoutines) {
    const double registered = Define("ext_testlib.dll", "ext_register_calls", 0, {});
    const double set = Define("ext_testlib.dll", "ext_callbacks_set", 0, {});
    EXPECT_EQ(Real("external_call", {R(registered)}), 0);
    EXPECT_EQ(Real("external_call", {R(set)}), 0);
    Define("ext_testlib.dll", "ext_RegisterCallbacks", 0, {0, 0, 0, 0});
    EXPECT_EQ(Real("external_call", {R(registered)}), 1);
    EXPECT_EQ(Real("external_call", {R(set)}), 4);

    // The routines build an async_load map and queue it for the event the library names.
    ASSERT_EQ(Async_RequestHead(), nullptr);
    const double raise = Define("ext_testlib.dll", "ext_raise", 0, {0});
    const double map = Real("external_call", {R(raise), R(70)});
    ASSERT_GE(map, 0);
    EXPECT_NE(Async_RequestHead(), nullptr);
    CDS_Map* m = DsMap_Get(static_cast<int32_t>(map));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 3);
}

TEST_F(External, TheRowsFollowTheHeadersSwitch) {
    int id = -1;
    EXPECT_TRUE(Function_Find("external_define", &id));
    EXPECT_TRUE(Function_Find("external_call8", &id));
    Function_Clear();
    GameData_Header.infoFlags = 0x1000;
    ExternalFunctions_Register();
    EXPECT_FALSE(Function_Find("external_define", &id));
    EXPECT_FALSE(Function_Find("external_call", &id));
    GameData_Header.infoFlags = 0;
}

}  // namespace
