// A small game built with the data-file writer and run through the kit: its controller's Create
// event calls built-ins by index, visits the units in a with block, reads and writes instance,
// global and other objects' variables, calls a script, and ends in a fatal error inside another
// script, whose report must show the trace chain with the lines the code set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "GameDataWriter.h"
#include "kit/Kit.h"

using namespace wq;

namespace tg {

// The test game's name tables, bound at load as the game's own are.
CompiledBuiltinName builtins[] = {{"tg_record", -1}, {"tg_text", -1}, {nullptr, -1}};
CompiledVariableName variables[] = {{"id", -1}, {nullptr, -1}};
SlotName instanceVars[] = {{"hp", -1}, {"count", -1}, {"owner", -1}, {"label", -1}};
SlotName globalVars[] = {{"name", -1}};

const Builtin kRecord{&builtins[0]};
const Builtin kText{&builtins[1]};
const BuiltinVar kId{&variables[0]};
const InstanceVar kHp{&instanceVars[0]};
const InstanceVar kCount{&instanceVars[1]};
const InstanceVar kOwner{&instanceVars[2]};
const InstanceVar kLabel{&instanceVars[3]};  // not in the game data: bound past its slots
const GlobalVar kName{&globalVars[0]};
constexpr int32_t kUnit = 0;

std::vector<std::string>& Recorded() {
    static std::vector<std::string> texts;
    return texts;
}
void Record(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    for (int i = 0; i < argc; ++i)
        Recorded().push_back(ScriptValue_TextForm(&args[i]));
}
void Text(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = QZGS(args, 0);
    ScriptValue_MakeString(result, text ? text : "");
}

WQ_SCRIPT_UNLISTED(wql_Script_tg_double) {
    s.Line(1);
    return s.Return(s.Arg(0) * 2);
}

// Its second argument is missing: the built-in that wants a text reports.
WQ_SCRIPT_UNLISTED(wql_Script_tg_fail) {
    s.Line(2);
    s.Call(kText, {s.Arg(1)});
    s.Line(3);
}

WQ_EVENT_UNLISTED(wql_Object_tg_unit_Create_0) {
    s.Line(1);
    s.Self(kHp) = 10;
}

WQ_EVENT_UNLISTED(wql_Object_tg_controller_Create_0) {
    s.Line(3);
    Value name = Global(kName);
    s.Line(4);
    s.Call(kRecord, {1, "two", name, s.Call(kText, {name + "!"})});
    s.Line(5);
    for (With with(s, kUnit); with.Next();) {
        s.Self(kHp) += 1;
        s.Self(kOwner) = s.Other(kId);
    }
    s.Line(7);
    s.Self(kCount) = s.Script(wql_Script_tg_double, {Of(kUnit, kHp)});
    s.Line(8);
    s.Self(kLabel) = name + "?";
    s.Line(9);
    s.Script(wql_Script_tg_fail, {name});
    s.Line(10);
    s.Call(kRecord, {"after"});
}

const CompiledCodeEntry codeTable[] = {
    {"wql_Object_tg_unit_Create_0", wql_Object_tg_unit_Create_0},
    {"wql_Object_tg_controller_Create_0", wql_Object_tg_controller_Create_0},
    {"wql_Script_tg_double", wql_Script_tg_double},
    {"wql_Script_tg_fail", wql_Script_tg_fail},
};

void BindSlots(QzObjectBase*) {
    BindInstanceSlots(instanceVars);
    BindGlobalSlots(globalVars);
}

gamedata::GameData Game() {
    namespace gd = gamedata;
    gd::GameData g;
    g.header.format = 15;
    g.scripts = {{true, "tg_double", 2}, {true, "tg_fail", 3}};
    gd::Object unit;
    unit.name = "tg_unit";
    unit.events = {{0, 0, {0}}};
    gd::Object controller;
    controller.name = "tg_controller";
    controller.events = {{0, 0, {1}}};
    g.objects = {unit, controller};
    gd::Room room;
    room.name = "tg_room";
    // The units first, so that they exist with their hit points when the controller's Create runs.
    room.instances = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {0, 0, 1}};
    g.rooms = {room};
    g.globalVariables = 1;
    g.instanceVariables = 3;
    g.variables = {{"hp", -1, 0, {}}, {"count", -1, 1, {}}, {"owner", -1, 2, {}}, {"name", -5, 0, {}}};
    return g;
}

}  // namespace tg

namespace {
class KitTestGame : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Variable_BuiltIn_Init();
        Function_Add("tg_record", tg::Record, -1, 0);
        Function_Add("tg_text", tg::Text, 1, 0);
        Function_Add("event_perform", tg::Record, 2, 0);
        info.codeTable = tg::codeTable;
        info.codeCount = 4;
        info.builtinNames = tg::builtins;
        info.kitBuiltinNames = kit::BuiltinNames;
        info.variableNames = tg::variables;
        info.traceHead = &TraceFrameHead;
        info.initGlobals = tg::BindSlots;
        GameData_SetCompiledGame(&info);
        // The real report composes the text with the trace chain; the process goes on.
        Error_SetHandlers({nullptr, [](int) {}, nullptr});
        Option_ShowErrors = false;
        tg::Recorded().clear();
    }
    void TearDown() override {
        Error_SetHandlers({});
        Runtime_ResetAll();
    }

    bool Load() {
        std::string error;
        data = gamedata::Write(tg::Game(), &error);
        EXPECT_TRUE(error.empty()) << error;
        return GameData_PrePass(data.data(), static_cast<uint32_t>(data.size())) &&
               GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size()));
    }

    CompiledGameInfo info;
    std::vector<uint8_t> data;
};
}  // namespace

TEST_F(KitTestGame, TheControllerEventRunsThroughTheKit) {
    ASSERT_TRUE(Load());
    ASSERT_GE(tg::builtins[0].index, 0);
    ASSERT_GE(kit::event_perform.row->index, 0);  // the kit's own table is bound as the game's
    ASSERT_GE(tg::variables[0].id, 0);
    EXPECT_EQ(tg::instanceVars[0].slot, 0);
    EXPECT_EQ(tg::instanceVars[3].slot, 3);  // past the game data's three instance slots

    Global(tg::kName) = "hero";
    ScriptString* name = Global(tg::kName).Raw()->str;
    ASSERT_EQ(name->refCount, 1);

    StartRoom(0, true);

    // Built-ins by index, arguments in order; the result of one call is an argument of the next.
    ASSERT_GE(tg::Recorded().size(), 4u);
    EXPECT_EQ(std::vector<std::string>(tg::Recorded().begin(), tg::Recorded().begin() + 4),
              (std::vector<std::string>{"1", "two", "hero", "hero!"}));

    // The with block visited every unit with the controller as other; the script doubled the
    // first unit's hit points; the controller wrote its own variables.
    CInstance* controller = nullptr;
    int units = 0;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext) {
        if (i->object_index == tg::kUnit)
            ++units;
        else
            controller = i;
    }
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(units, 3);
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext) {
        if (i == controller) continue;
        EXPECT_EQ(Slot(i, tg::kHp).Real(), 11);
        EXPECT_EQ(Slot(i, tg::kOwner).Real(), controller->id);
    }
    EXPECT_EQ(Slot(controller, tg::kCount).Real(), 22);
    EXPECT_STREQ(Slot(controller, tg::kLabel).Get().Text(), "hero?");
    EXPECT_EQ(Of(tg::kUnit, tg::kHp).Real(), 11);
    EXPECT_TRUE(Of(199999, tg::kHp).Get().Is(ValueKind::Undefined));  // no such instance

    // An element by row and column: written into every unit, read from the first.
    Of(tg::kUnit, tg::kCount, 1, 2) = 7;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext) {
        if (i == controller) continue;
        EXPECT_EQ(Slot(i, tg::kCount).At(1, 2).Real(), 7);
    }
    EXPECT_EQ(Of(Value(tg::kUnit), tg::kCount, 1, 2).Real(), 7);
    EXPECT_EQ(Of(tg::kUnit, tg::kCount, 1, 1).Real(), 0);  // grown

    // The fatal error inside the script: its report lists the frames newest first, each with
    // the line its code had set; the event went on afterwards and every frame has left.
    std::string report = Error_GetLastErrorText() ? Error_GetLastErrorText() : "";
    EXPECT_NE(report.find("tg_text argument 1 incorrect type (5) expecting a String (QZGS)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("called from - wql_Script_tg_fail (line 2)\n"
                          "called from - wql_Object_tg_controller_Create_0 (line 9)\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(tg::Recorded().back(), "after");
    EXPECT_EQ(TraceFrameHead, nullptr);

    // Every reference the event took to the global's string is back.
    EXPECT_EQ(name->refCount, 1);
}
