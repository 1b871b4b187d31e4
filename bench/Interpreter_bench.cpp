// The bytecode interpreter against Lua 5.4 on the same three programs: recursive fib(30), a loop
// of ten million iterations of arithmetic on locals, and building a text by 20,000 appends. Our
// programs are assembled, written into a bytecode game and loaded as the runtime loads one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Assembler.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "GameDataWriter.h"

#ifdef BENCH_HAVE_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif

namespace {

struct QuietConsole : tagIConsole {
    void Output(const char*, ...) override {}
};

const char* const kFib =
    "push.b.v self.$argument0$\npush.i 2\nset.i.v LT\nbf recurse\npush.b.v self.$argument0$\nret.v\n"
    "recurse:\npush.b.v self.$argument0$\npush.i 1\nsub.i.v\ncall.i fib(1)\n"
    "push.b.v self.$argument0$\npush.i 2\nsub.i.v\ncall.i fib(1)\nadd.v.v\nret.v\n";
const char* const kLoop =
    "push.d 0\nconv.d.v\npop.v.v local.$i$\npush.d 0\nconv.d.v\npop.v.v local.$s$\n"
    "top:\npush.l.v local.$i$\npush.d 10000000\nset.d.v LT\nbf done\n"
    "push.l.v local.$s$\npush.l.v local.$i$\npush.d 2\nmul.d.v\nadd.v.v\npop.v.v local.$s$\n"
    "push.l.v local.$i$\npush.d 1\nadd.d.v\npop.v.v local.$i$\nb top\n"
    "done:\npush.l.v local.$s$\nret.v\n";
const char* const kText =
    "push.s \"\"\nconv.s.v\npop.v.v local.$s$\npush.d 0\nconv.d.v\npop.v.v local.$i$\n"
    "top:\npush.l.v local.$i$\npush.d 20000\nset.d.v LT\nbf done\n"
    "push.l.v local.$s$\npush.s \"ab\"\nconv.s.v\nadd.v.v\npop.v.v local.$s$\n"
    "push.l.v local.$i$\npush.d 1\nadd.d.v\npop.v.v local.$i$\nb top\n"
    "done:\npush.l.v local.$s$\nret.v\n";

// A bytecode game of the three scripts, loaded.
class Game {
public:
    Game() {
        Runtime_ResetAll();
        TraceConsole = &quiet;
        MessageConsole = &quiet;
        GameData_SetCompiledGame(nullptr);
        Variable_BuiltIn_Init();
        gamedata::GameData g;
        g.instanceVariables = 1;
        g.globalVariables = 1;
        g.localVariables = 2;
        g.variables = {{"argument0", -1, -6, {}}, {"i", -7, 0, {}}, {"s", -7, 1, {}}};
        const std::pair<const char*, const char*> scripts[] = {{"fib", kFib}, {"loop", kLoop}, {"text", kText}};
        for (const auto& [name, text] : scripts) {
            gamedata::Assembly a;
            std::string error;
            ok = gamedata::Assemble(text, &a) || (error = a.error, false);
            const int32_t code = ok ? gamedata::AddCode(g, std::string("wql_Script_") + name, a, 2, 1, &error) : -1;
            ok = ok && code >= 0;
            if (!ok) {
                why = error;
                return;
            }
            g.scripts.push_back({true, name, code});
        }
        std::string error;
        file = gamedata::Write(g, &error);
        const uint32_t n = static_cast<uint32_t>(file.size());
        ok = !file.empty() && GameData_PrePass(file.data(), n) && GameData_ProcessChunks(file.data(), n) &&
             Script_Prepare();
        if (!ok) why = error.empty() ? GameData_LastError() : error;
    }
    ~Game() { Runtime_ResetAll(); }

    double Run(int32_t script, double argument) {
        ScriptValue arg, result;
        ScriptValue_MakeReal(&arg, argument);
        ScriptValue_SetUndefined(&result);
        VM_ExecuteCode(Script_Get(script)->GetCode(), nullptr, nullptr, &result, 1, &arg);
        const double answer = result.Is(ValueKind::String) ? ScriptValue_GetText(&result)[0] : ScriptValue_ToReal(&result);
        ScriptValue_Release(&result);
        return answer;
    }

    bool ok = false;
    std::string why;

private:
    QuietConsole quiet;
    std::vector<uint8_t> file;
};

void RunOurs(benchmark::State& state, int32_t script, double argument, double expected) {
    Game game;
    if (!game.ok) {
        state.SkipWithError(game.why.c_str());
        return;
    }
    for (auto _ : state) {
        const double answer = game.Run(script, argument);
        if (answer != expected) {
            state.SkipWithError("wrong answer");
            break;
        }
    }
}

void BM_Bytecode_Fib30(benchmark::State& state) {
    RunOurs(state, 0, 30, 832040);
}
void BM_Bytecode_Loop10M(benchmark::State& state) {
    RunOurs(state, 1, 0, 99999990000000.0);
}
void BM_Bytecode_TextBuild20k(benchmark::State& state) {
    RunOurs(state, 2, 0, 'a');
}
BENCHMARK(BM_Bytecode_Fib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bytecode_Loop10M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bytecode_TextBuild20k)->Unit(benchmark::kMillisecond);

#ifdef BENCH_HAVE_LUA
// The same programs in Lua: a while loop (not the numeric for) to match the bytecode's shape.
const char* const kLua =
    "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "function loop() local i, s = 0, 0 while i < 10000000 do s = s + i * 2 i = i + 1 end return s end\n"
    "function text() local s, i = '', 0 while i < 20000 do s = s .. 'ab' i = i + 1 end return #s end\n";

void RunLua(benchmark::State& state, const char* call, double expected) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, kLua) != LUA_OK) {
        state.SkipWithError("the Lua programs do not load");
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        if (luaL_dostring(L, call) != LUA_OK || lua_tonumber(L, -1) != expected) {
            state.SkipWithError("wrong answer");
            break;
        }
        lua_pop(L, 1);
    }
    lua_close(L);
}

void BM_Lua_Fib30(benchmark::State& state) {
    RunLua(state, "return fib(30)", 832040);
}
void BM_Lua_Loop10M(benchmark::State& state) {
    RunLua(state, "return loop()", 99999990000000.0);
}
void BM_Lua_TextBuild20k(benchmark::State& state) {
    RunLua(state, "return text()", 40000);
}
BENCHMARK(BM_Lua_Fib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Loop10M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_TextBuild20k)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
