// Extension packages from the EXTN chunk: lookups by name and id, the dropped package, files
// without an implementation, functions bound to the test library, and the init functions that
// decide whether the first room starts.
#include <filesystem>

#include "Files/Extension/Extension.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Room/Room_Run.h"
#include "runner/Extension/ExtnChunk.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using extn::File;
using extn::Function;
using extn::Package;

class Extensions : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        char pattern[] = "/tmp/extntest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        LoadSave_SetBundleRoot(folder.c_str());
        fs::copy_file(EXT_TESTLIB_PATH, folder / "ext_testlib.so");
        testgame::LastCall() = {};
    }
    void TearDown() override {
        GameDataTest::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Loads the sample game with these packages and prepares them.
    void LoadPackages(const std::vector<Package>& packages) {
        gamedata::GameData g = SampleGame();
        g.extensions.push_back(extn::Chunk(packages));
        ASSERT_TRUE(Load(g)) << GameData_File.Error();
        ASSERT_TRUE(Extension_Prepare());
    }
    static int IdOf(const char* name) {
        int id = -1;
        return Function_Find(name, &id) ? id : -1;
    }
    // Calls a function id as compiled code does; the result's kind and real.
    static std::pair<ValueKind, double> CallId(int id, std::vector<double> reals) {
        std::vector<ScriptValue> args(reals.size());
        for (size_t i = 0; i < reals.size(); ++i)
            ScriptValue_MakeReal(&args[i], reals[i]);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(args.size()), id, args.data());
        const auto out = std::make_pair(result.Kind(), result.Is(ValueKind::Real) ? result.real : 0.0);
        ScriptValue_Release(&result);
        return out;
    }

    fs::path folder;
};

Function NoImplementation(const char* name, int32_t id) {
    return Function{name, id, 12, 2, name, {}};
}

TEST_F(Extensions, AZeroCountHasNothingToFind) {
    LoadPackages({});
    EXPECT_EQ(Extension_FindFunction("anything"), -1);
    EXPECT_EQ(IdOf("anything"), -1);
    // The per-id tables have the one entry of id 0, unbound.
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    EXPECT_TRUE(Extension_CallFunction(0, 0, nullptr, &result));
    EXPECT_TRUE(result.Is(ValueKind::Real) && result.real == 0);
    EXPECT_FALSE(Extension_CallFunction(1, 0, nullptr, &result));
    EXPECT_FALSE(Extension_CallFunction(-1, 0, nullptr, &result));
    EXPECT_TRUE(Extension_RunInitFunctions());
}

TEST_F(Extensions, NamesResolveInPackageOrder) {
    LoadPackages({
        Package{"QuexoGames",
                "",
                "",
                {File{"", "", "", 4, {NoImplementation("qx_only", 1), NoImplementation("shared", 2)}}}},
        Package{"", "", "", {}, true},
        Package{"first", "", "", {File{"", "", "", 4, {NoImplementation("dup", 3)}}}},
        Package{"second",
                "",
                "",
                {File{"", "", "", 4, {NoImplementation("dup", 4), NoImplementation("shared", 5)}}}},
    });
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {
        {"qx_only", -1},                     // the dropped package's functions are gone
        {"shared", 5},   {"dup", 3},         // the first package wins
        {"DUP", -1},     {"scr_first", -1},  // scripts are not extension functions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Extension_FindFunction(c.name), c.id);
    }
    // Scripts come first in the built-in name space, then extension functions at 500000 + id,
    // then the built-in table.
    Function_Add("dup", nullptr, 0, 0);
    EXPECT_EQ(IdOf("dup"), FUNCTION_ID_EXTENSION + 3);
    EXPECT_EQ(IdOf("scr_first"), FUNCTION_ID_SCRIPT + 0);
}

TEST_F(Extensions, FunctionsWithoutAnImplementationDoNothing) {
    LoadPackages({Package{"pkg", "", "", {File{"", "", "", 4, {NoImplementation("nothing_here", 7)}}}}});
    ScriptValue result;
    ScriptValue_MakeReal(&result, 42);
    EXPECT_TRUE(Extension_CallFunction(7, 0, nullptr, &result));
    EXPECT_TRUE(result.Is(ValueKind::Real) && result.real == 42);  // untouched
    EXPECT_EQ(CallId(IdOf("nothing_here"), {1, 2}).first, ValueKind::Undefined);
    // Ids the tables do not reach answer nothing, without a fatal report.
    EXPECT_EQ(CallId(FUNCTION_ID_EXTENSION + 8, {}).first, ValueKind::Undefined);
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(Extensions, LibraryFunctionsBindAndCall) {
    std::vector<int32_t> seventeen(17, 2);
    LoadPackages({Package{"pkg",
                          "",
                          "",
                          {File{"ext_testlib.dll",
                                "",
                                "",
                                1,
                                {
                                    Function{"pkg_add", 1, 12, 2, "ext_add", {2, 2}},
                                    Function{"pkg_six", 2, 0, 2, "ext_six", {2, 2, 2, 2, 2, 2}},
                                    Function{"pkg_missing", 3, 12, 2, "no_such_export", {}},
                                    Function{"pkg_too_many", 4, 12, 2, "ext_sixteen", seventeen},
                                }}}}});
    EXPECT_EQ(CallId(IdOf("pkg_add"), {2, 3}), std::make_pair(ValueKind::Real, 5.0));
    EXPECT_EQ(CallId(IdOf("pkg_six"), {1, 2, 3, 4, 5, 6}), std::make_pair(ValueKind::Real, 654321.0));
    EXPECT_EQ(CallId(IdOf("pkg_add"), {2}), std::make_pair(ValueKind::Real, 0.0));  // one too few
    EXPECT_EQ(CallId(IdOf("pkg_missing"), {}), std::make_pair(ValueKind::Real, 0.0));
    // Seventeen kinds keep sixteen, the count stays: the binding refuses it.
    EXPECT_NE(
        trace.out.find(
            "ERROR :: DLL_Define :: function ext_sixteen has too many parameters (limit 16) - has 17\n"),
        std::string::npos);
    EXPECT_EQ(CallId(IdOf("pkg_too_many"), {}), std::make_pair(ValueKind::Real, 0.0));
}

TEST_F(Extensions, InitFunctionsRunScriptsOrPackageFunctions) {
    LoadPackages({Package{"pkg",
                          "",
                          "",
                          {
                              File{"", "pkg_final", "scr_second", 4, {NoImplementation("pkg_final", 1)}},
                              File{"", "", "pkg_init", 4, {NoImplementation("pkg_init", 2)}},
                          }}});
    ASSERT_TRUE(Script_Prepare());
    EXPECT_TRUE(Extension_RunInitFunctions());
    EXPECT_EQ(testgame::LastCall().entry, 1);  // scr_second ran
    EXPECT_NE(testgame::LastCall().self, nullptr);
    EXPECT_TRUE(Extension_RunFinalFunctions());
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(Extensions, AMissingInitFunctionStopsTheFirstRoom) {
    struct Case {
        bool init;
        const char* message;
    } cases[] = {
        {true, "ERROR!!! :: Could not locate initialization function ext_nowhere\n"},
        {false, "ERROR!!! :: Could not locate finalization function ext_nowhere\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Runtime_ResetAll();
        TraceConsole = &trace;
        MessageConsole = &message;
        GameData_SetCompiledGame(&info);
        Error_ResetReportState();
        message.out.clear();
        File file{"",
                  c.init ? "" : "ext_nowhere",
                  c.init ? "ext_nowhere" : "",
                  4,
                  {NoImplementation("present", 1)}};
        LoadPackages({Package{"pkg", "", "", {file}}});
        if (c.init) {
            Room_StartFirst();
            EXPECT_EQ(CurrentRoom, nullptr);
        } else {
            EXPECT_FALSE(Extension_RunFinalFunctions());
        }
        EXPECT_EQ(message.out, c.message);
        EXPECT_TRUE(ErrorAborting);
    }
    Error_ResetReportState();
}

TEST_F(Extensions, AMalformedChunkFailsTheLoad) {
    gamedata::GameData g = SampleGame();
    gamedata::RawChunk chunk =
        extn::Chunk({Package{"pkg", "", "", {File{"", "", "", 4, {NoImplementation("f", 1)}}}}});
    // The package count claims more packages than the chunk holds.
    chunk.bytes[0] = 0xFF;
    g.extensions.push_back(chunk);
    EXPECT_FALSE(Load(g));
    EXPECT_EQ(Extension_FindFunction("f"), -1);

    // An id past what the per-id tables take is refused before anything is sized by it.
    Runtime_ResetAll();
    GameData_SetCompiledGame(&info);
    g = SampleGame();
    g.extensions.push_back(
        extn::Chunk({Package{"pkg", "", "", {File{"", "", "", 4, {NoImplementation("f", 2000000000)}}}}}));
    EXPECT_FALSE(Load(g));
    EXPECT_NE(std::string(GameData_File.Error()).find("an extension function id 2000000000 is out of range"),
              std::string::npos)
        << GameData_File.Error();
    EXPECT_EQ(Extension_FindFunction("f"), -1);
}

}  // namespace
