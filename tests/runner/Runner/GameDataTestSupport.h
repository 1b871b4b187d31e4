// Test games: build a game with the data-file writer, load it through both passes with a small
// compiled code table, and leave every table empty again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Table.h"
#include "Files/Language/Language_Main.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Object/Object_Event.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Variable/Variable.h"
#include "GameDataWriter.h"
#include "support/ErrorCapture.h"

namespace testgame {

// The last call of a compiled routine of the test code table.
struct Call {
    int entry = -1;
    CInstance* self = nullptr;
    int argc = 0;
    double firstArgument = 0;
};
inline Call& LastCall() {
    static Call call;
    return call;
}

template <int N>
void Routine(CInstance* self, CInstance*, ScriptValue* result, int argc, ScriptValue** argv) {
    LastCall() = {N, self, argc, argc > 0 ? ScriptValue_ToReal(argv[0]) : 0.0};
    if (result) ScriptValue_MakeReal(result, 100 + N);
}

inline const CompiledCodeEntry* CodeTable() {
    static const CompiledCodeEntry table[] = {
        {"wql_Script_first", Routine<0>},         {"wql_Script_second", Routine<1>},
        {"wql_Object_a_Create_0", Routine<2>},    {"wql_Object_a_Step_0", Routine<3>},
        {"wql_Object_b_Collision_0", Routine<4>}, {"wql_Room_main_Create", Routine<5>},
        {"wql_Timeline_t_0", Routine<6>},         {"wql_Instance_Create", Routine<7>},
    };
    return table;
}
constexpr int kCodeCount = 8;

}  // namespace testgame

// Keeps what is written to a console.
class RecordingConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[2048];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        out += text;
    }
    std::string out;
};

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        TraceConsole = &trace;
        MessageConsole = &message;
        HeadlessMode = true;  // no dialogs
        info.codeTable = testgame::CodeTable();
        info.codeCount = testgame::kCodeCount;
        GameData_SetCompiledGame(&info);
    }
    void TearDown() override { Runtime_ResetAll(); }

    // Writes and loads the game through both passes; false when either pass fails.
    bool Load(const gamedata::GameData& game) {
        std::string error;
        data = gamedata::Write(game, &error);
        EXPECT_TRUE(error.empty()) << error;
        return LoadBytes();
    }
    bool LoadBytes() {
        if (!GameData_PrePass(data.data(), static_cast<uint32_t>(data.size()))) return false;
        return GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size()));
    }
    // True when every table a load fills is empty (what a failed load must leave).
    static bool TablesEmpty() {
        return Object_GetCount() == 0 && Room_GetCount() == 0 && Script_GetCount() == 0 &&
               TimeLine_GetCount() == 0 && Room_OrderCount() == 0 && Option_ConstantCount == 0;
    }

    CompiledGameInfo info;
    std::vector<uint8_t> data;
    ErrorCapture errors;
    RecordingConsole trace, message;
};

// A small game touching every table this area loads.
inline gamedata::GameData SampleGame() {
    namespace gd = gamedata;
    gd::GameData g;
    g.header.displayName = "Sample Game";
    g.header.windowWidth = 800;
    g.header.windowHeight = 600;
    g.header.gameId = 4242;
    g.header.lastInstanceId = 100010;
    g.options.constants = {{"VersionMajor", "3"}, {"VersionMinor", "7"}};
    g.language.keys = {"hello"};
    g.language.languages = {{"English", "en", {"Hello"}}, {"Deutsch", "de", {"Hallo"}}};
    g.scripts = {{true, "scr_first", 0}, {false, "", -1}, {true, "scr_second", 1}};
    g.globalInit = {};
    gd::Object a;
    a.name = "obj_a";
    a.depth = -5;
    a.solid = true;
    a.events = {{0, 0, {2}}, {3, 0, {3, 7}}};
    gd::Object b;
    b.name = "obj_b";
    b.parent = 0;
    b.visible = false;
    b.persistent = true;
    b.events = {{4, 0, {4}}};
    g.objects = {a, b};
    gd::TimeLine t;
    t.name = "tl_intro";
    t.moments = {{0, false, {6}}, {5, true, {}}, {10, false, {6}}};
    g.timelines = {t};
    gd::Room main;
    main.name = "rm_main";
    main.caption = "Main";
    main.width = 1024;
    main.height = 768;
    main.speed = 60;
    main.creationCode = 5;
    main.enableViews = true;
    main.keepDisplay = true;
    main.backgrounds = {gd::RoomBackground{true, false, -1, 3, 4, false, true, 1, 2, false}};
    gd::RoomView v;
    v.enabled = true;
    v.wview = 320;
    v.hview = 240;
    v.object = 0;
    main.views = {v};
    main.instances = {{10, 20, 0, 0, 7, 2.0f, 0.5f, 0x80FF0000u, 45.0f},
                      {30, 40, 1, 0, -1, 1, 1, 0xFFFFFFFFu, 0}};
    main.tiles = {{1, 2, -1, 0, 0, 16, 16, 1000, 0, 1, 1, 0x80FF0000u}};
    gd::Room second;
    second.name = "rm_second";
    g.rooms = {main, second};
    g.header.roomOrder = {1, 0};
    g.textures = {{{0x89, 'P', 'N', 'G'}, 1}, {{0x89, 'P', 'N', 'G', 1}, 0}};
    g.texturePages = {{0, 0, 16, 16, 0, 0, 16, 16, 16, 16, 1}, {16, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0}};
    return g;
}
