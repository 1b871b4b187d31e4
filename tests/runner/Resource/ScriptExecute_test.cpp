#include <string>
#include <vector>

#include "Files/Variable/Variable_Builtin.h"
#include "runner/Resource/ResourceTestSupport.h"

namespace {
using restest::Call;
using restest::Val;

// What the script saw of its call.
struct Probe {
    int argc = -1;
    int argumentCount = -1;
    std::vector<std::string> texts;
    int firstRefCount = 0;
};
Probe& Seen() {
    static Probe probe;
    return probe;
}
// The string the script hands back (it keeps its own reference).
ScriptValue& Kept() {
    static ScriptValue kept;
    return kept;
}

void ProbeScript(CInstance*, CInstance*, ScriptValue* result, int argc, ScriptValue** argv) {
    Probe& p = Seen();
    p.argc = argc;
    p.argumentCount = CurrentScriptArguments.count;
    for (int i = 0; i < argc; ++i)
        p.texts.push_back(ScriptValue_TextForm(argv[i]));
    if (argc > 0 && argv[0]->Is(ValueKind::String)) p.firstRefCount = argv[0]->str->refCount;
    ScriptValue_Assign(result, &Kept());
}

const CompiledCodeEntry kTable[] = {{"wql_Script_probe", ProbeScript}};

class ScriptExecute : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        info.codeTable = kTable;
        info.codeCount = 1;
        GameData_SetCompiledGame(&info);
        game.scripts = {{true, "probe", 0}};
        Seen() = Probe();
        ScriptValue_SetUndefined(&Kept());
        ScriptValue_MakeString(&Kept(), "kept");
    }
    void TearDown() override {
        ScriptValue_Release(&Kept());
        ResourceTest::TearDown();
    }
};

TEST_F(ScriptExecute, PassesAtMostFifteenArgumentsAsCountedCopies) {
    Ready();
    Val first("first");
    std::vector<ScriptValue> raw;
    Val index(0);
    raw.push_back(index.v);
    raw.push_back(first.v);
    std::vector<Val> numbers;
    for (int i = 2; i < 20; ++i)
        numbers.emplace_back(i);
    for (const Val& n : numbers)
        raw.push_back(n.v);
    ASSERT_EQ(raw.size(), 20u);
    int id = -1;
    ASSERT_TRUE(Function_Find("script_execute", &id));
    CurrentScriptArguments.count = 0;
    Val result;
    Function_CallByIndexArray(nullptr, nullptr, &result.v, 20, id, raw.data());

    EXPECT_EQ(Seen().argc, 15);
    EXPECT_EQ(Seen().argumentCount, 15);
    std::vector<std::string> expected{"first"};
    for (int i = 2; i <= 15; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(Seen().texts, expected);
    EXPECT_EQ(Seen().firstRefCount, 2) << "the script's copy counts once more";
    EXPECT_EQ(first.v.str->refCount, 1) << "and is released afterwards";
    EXPECT_EQ(CurrentScriptArguments.count, 0) << "argument_count is restored";

    ASSERT_EQ(result.kind(), ValueKind::String);
    EXPECT_EQ(result.v.str, Kept().str) << "the caller gets the script's own string";
    EXPECT_EQ(Kept().str->refCount, 2);
    ScriptValue_Release(&result.v);
    EXPECT_EQ(Kept().str->refCount, 1) << "no reference left behind";
}

TEST_F(ScriptExecute, TheScriptIndexAloneAndMissingScripts) {
    Ready();
    Val r = Call("script_execute", {0});
    EXPECT_EQ(Seen().argc, 0);
    EXPECT_EQ(r.text(), "kept");
    Seen() = Probe();
    EXPECT_EQ(Call("script_execute", {3, 1}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("script_execute", {}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Seen().argc, -1) << "nothing ran";
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Trying to execute non-existing script.",
                                                       "Trying to execute non-existing script."}));
    EXPECT_EQ(restest::Text("script_get_name", {0}), "probe");
}

}  // namespace
