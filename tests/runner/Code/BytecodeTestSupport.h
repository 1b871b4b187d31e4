// Bytecode games for the interpreter's tests: scripts written in the assembler's notation, loaded
// through the game-data writer and reader as a bytecode game, in a world with objects and a room.
#pragma once

#include <string>
#include <vector>

#include "Assembler.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Interpreter/VM.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Script/Script_Class.h"
#include "runner/World/WorldTestSupport.h"

class BytecodeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameData_SetCompiledGame(nullptr);
        game.objects = {world::MakeObject("obj_a"), world::MakeObject("obj_b")};
        game.rooms = {world::MakeRoom("rm")};
        // Instance variables x, y, hp; globals score, g; every built-in the scripts name.
        game.variables = {{"hp", -1, 0, {}},       {"count", -1, 1, {}},     {"list", -1, 2, {}},
                          {"score", -5, 0, {}},    {"g", -5, 1, {}},         {"argument0", -1, -6, {}},
                          {"argument1", -1, -6, {}}, {"argument_count", -1, -6, {}}, {"i", -7, 0, {}},
                          {"j", -7, 1, {}},        {"k", -7, 2, {}},         {"m", -7, 3, {}}};
        game.localVariables = 4;
    }

    // Adds script `name` (its code entry named wql_Script_<name>); answers its script index.
    int32_t AddScript(const std::string& name, const std::string& text, uint16_t locals = 4, uint16_t arguments = 0) {
        gamedata::Assembly a;
        EXPECT_TRUE(gamedata::Assemble(text, &a)) << a.error;
        std::string error;
        int32_t code = gamedata::AddCode(game, "wql_Script_" + name, a, locals, arguments, &error);
        EXPECT_GE(code, 0) << error;
        game.scripts.push_back({true, name, code});
        sources.push_back(a);
        if (locals) game.localNames.push_back({"wql_Script_" + name, {"i", "j", "k", "m"}});
        return static_cast<int32_t>(game.scripts.size()) - 1;
    }

    // Loads the game and enters its room.
    void Start() {
        LoadGame();
        ASSERT_TRUE(Script_Prepare());  // the scripts' code objects
        EnterRoomQuietly(0);
    }

    // The source and debug table of a script's assembly, attached to its code object.
    void AttachDebugInfo(int32_t script) {
        CCode* code = Script_Get(script)->GetCode();
        const gamedata::Assembly& a = sources[static_cast<size_t>(script)];
        debugTables.push_back(VMBuffer_CreateDebugTable(a.debugPairs.data(), static_cast<int32_t>(a.debugPairs.size() / 2)));
        keptSources.push_back(a.source);
        code->debugTable = debugTables.back();
        code->source = code->sourceAgain = keptSources.back().c_str();
    }

    void TearDown() override {
        WorldTest::TearDown();
        for (VMBuffer* b : debugTables)
            VMBuffer_Destroy(b);
    }

    // Runs a script with arguments; the result (undefined when it gives none).
    ScriptValue Run(int32_t script, std::vector<ScriptValue> args = {}, CInstance* self = nullptr, CInstance* other = nullptr) {
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        CCode* code = Script_Get(script)->GetCode();
        VM_ExecuteCode(code, self, other ? other : self, &result, static_cast<int32_t>(args.size()), args.data());
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        return result;
    }

    static ScriptValue Real(double d) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return v;
    }

    std::vector<gamedata::Assembly> sources;
    std::vector<VMBuffer*> debugTables;
    std::vector<std::string> keptSources;
};
