// The library scripts that read and write other objects: a small game with the game's object
// indices, a controller (ingame_sys) and the console (obj_console), run through the runtime.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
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
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "GameDataWriter.h"
#include "game/scripts/ScriptsFixture.h"

using namespace wq;
using scripts_test::CallsOf;

namespace {

// Keeps what the runtime writes to the message console while it lives.
class MessageRecorder : public tagIConsole {
public:
    MessageRecorder() : saved_(MessageConsole) { MessageConsole = this; }
    ~MessageRecorder() override { MessageConsole = saved_; }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;

private:
    tagIConsole* saved_;
};

// A grid of the given size in the next free slot, with the cells given as {x, y, value}.
struct CellValue {
    int32_t x, y;
    double value;
};
int32_t GridWith(int32_t width, int32_t height, std::initializer_list<CellValue> cells) {
    const int32_t grid = DsGrid_Create(width, height);
    for (const CellValue& c : cells)
        DsGrid_SetReal(grid, c.x, c.y, c.value);
    return grid;
}

CInstance* FirstOf(int32_t object) {
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->object_index == object) return i;
    return nullptr;
}

void BindSlots(QzObjectBase*) {
    BindInstanceSlots(iv::Table);
    BindGlobalSlots(gv::Table);
}

class ScriptsMatch : public scripts_test::ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        Variable_BuiltIn_Init();
        info.codeTable = nullptr;
        info.codeCount = 0;
        info.builtinNames = fn::Table;
        info.variableNames = bv::Table;
        info.traceHead = &TraceFrameHead;
        info.initGlobals = BindSlots;
        GameData_SetCompiledGame(&info);
        Option_ShowErrors = false;

        namespace gd = gamedata;
        gd::GameData g;
        g.header.format = 15;
        // Every object of the game up to obj_console, at its own index.
        for (const ObjectDef& o : Objects()) {
            if (o.index > obj::obj_console) break;
            gd::Object object;
            object.name = o.name;
            g.objects.push_back(object);
        }
        gd::Room room;
        room.name = "scripts_room";
        room.instances = {{0, 0, obj::ingame_sys}, {0, 0, obj::obj_console}, {0, 0, obj::grid_handle},
                          {64, 96, obj::test_u},   {320, 32, obj::test_u},   {0, 0, obj::obj_proj},
                          {0, 0, obj::obj_proj}};
        g.rooms = {room};
        std::string error;
        data = gd::Write(g, &error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(GameData_PrePass(data.data(), static_cast<uint32_t>(data.size())) &&
                    GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size())));
        Room_Start(0, true);
    }
    static std::vector<std::string> Items(const Value& id) {
        std::vector<std::string> out;
        CDS_List* list = DsList_Get(id.Int());
        for (int32_t i = 0; list && i < list->Size(); ++i)
            out.push_back(Show(Value::CopyOf(list->GetItem(i))));
        return out;
    }

    CompiledGameInfo info;
    std::vector<uint8_t> data;
};

TEST_F(ScriptsMatch, ConsoleLinesGoFirstInBothLists) {
    Value colours = static_cast<double>(DsList_Register(new CDS_List()));
    Value texts = static_cast<double>(DsList_Register(new CDS_List()));
    Of(obj::obj_console, iv::colour_string) = colours;
    Of(obj::obj_console, iv::print_string) = texts;
    Run(wql_Script_console_print, {32768, "x"});
    Run(wql_Script_console_print, {12345, "y"});
    Run(wql_Script_console_print, {"255", "z"});
    Run(wql_Script_console_print, {0, 7});
    EXPECT_EQ(Items(colours), (std::vector<std::string>{"0", "16777215", "16777215", "32768"}));
    EXPECT_EQ(Items(texts), (std::vector<std::string>{"7", "z", "y", "x"}));
    // The temporary list of named colours is gone each time.
    int32_t count = 0;
    CDS_List** lists = DsList_GetAll(&count);
    int32_t live = 0;
    for (int32_t i = 0; i < count; ++i)
        live += lists[i] != nullptr;
    EXPECT_EQ(live, 2);
}

TEST_F(ScriptsMatch, AllianceReadsTheControllersArray) {
    Value ally = 0;
    ally.Set(2, 3, 7);
    Of(obj::ingame_sys, iv::ally) = ally;
    EXPECT_EQ(Run(wql_Script_scr_ally, {2.9, 3.2}).Real(), 7);
    EXPECT_EQ(Run(wql_Script_scr_ally, {-1, 0}).Real(), 0);
}

TEST_F(ScriptsMatch, MouseScriptsAgree) {
    Of(obj::grid_handle, iv::offset_x) = 100;
    Of(obj::grid_handle, iv::offset_y) = -50;
    EXPECT_EQ(Run(wql_Script_m_x, {}).Real(), Run(wql_Script_mouse_iso_x, {}).Real());
    EXPECT_EQ(Run(wql_Script_m_y, {}).Real() - Run(wql_Script_mouse_iso_y, {}).Real(), 0);
    EXPECT_EQ(Run(wql_Script_m_y, {}).Real() - Run(wql_Script_m_x, {}).Real(),
              150 + Value(Slot(nullptr, bv::mouse_y)).Real() - Value(Slot(nullptr, bv::mouse_x)).Real());
}
TEST_F(ScriptsMatch, MapCellsFootprintsAndLight) {
    // The map is grid 3; a row or column of -1 is outside it and reads cell (0, 0) with the message.
    GridWith(1, 1, {{0, 0, 200}});
    for (int i = 0; i < 2; ++i)
        GridWith(1, 1, {});
    ASSERT_EQ(GridWith(70, 70, {{66, 62, 200}, {0, 0, 10}, {0, 1, 20}}), 3);
    Of(obj::ingame_sys, iv::ds_grid) = 3.9;
    MessageRecorder messages;
    EXPECT_EQ(Run(wql_Script_ds_cords, {6000, 100}).Real(), 200);
    EXPECT_EQ(messages.text, "");
    EXPECT_EQ(Run(wql_Script_ds_cords, {5950, -1990}).Real(), 10);
    EXPECT_EQ(messages.text, "Grid 3, index out of bounds reading [0,-1] - size is [70,70]\n");
    EXPECT_EQ(Run(wql_Script_ds_cords_ongrid, {-16, 40}).Real(), 20);
    EXPECT_TRUE(CallsOf("ds_grid_get").empty());  // the direct read, not the built-in

    // The footprint block ends at the instance's own cell.
    CInstance* handle = FirstOf(obj::grid_handle);
    ASSERT_NE(handle, nullptr);
    Of(obj::grid_handle, bv::x) = 320;
    Of(obj::grid_handle, bv::y) = 96;
    Of(obj::grid_handle, iv::c_w) = 2;
    Of(obj::grid_handle, iv::c_h) = 3;
    Of(obj::grid_handle, iv::grid) = 5;
    Run(wql_Script_scr_addmp, {obj::grid_handle});
    EXPECT_EQ(CallsOf("mp_grid_add_cell"),
              (std::vector<std::string>{"5 10 3", "5 10 2", "5 10 1", "5 9 3", "5 9 2", "5 9 1"}));
    EXPECT_TRUE(CallsOf("mp_grid_clear_cell").empty());

    // Light at (100.7, 40): cell (3, 1) of each light grid; no grid_light instance, so every
    // channel reads grid 0, whose cell (3, 1) holds 200: 200 + base + 64, capped at 255.
    scripts_test::Log().clear();
    Of(obj::grid_handle, bv::x) = 100.7;
    Of(obj::grid_handle, bv::y) = 40;
    Of(obj::obj_console, iv::base_rgb_red) = 0;
    Of(obj::obj_console, iv::base_rgb_green) = -100;
    Of(obj::obj_console, iv::base_rgb_blue) = -300;
    Value result;
    DsGrid_Get(0)->Resize(4, 2);
    DsGrid_SetReal(0, 3, 1, 200);
    wql_Script_scr_rgb(handle, nullptr, result.Raw(), 0, nullptr);
    EXPECT_TRUE(CallsOf("ds_grid_get").empty());
    EXPECT_EQ(CallsOf("make_colour_rgb"), (std::vector<std::string>{"255 164 -36"}));
}
TEST_F(ScriptsMatch, SelectingGlowTextWithTheMouse) {
    // mouse_x and mouse_y: the window position scaled over the room, one to one in a client area of
    // the room's size.
    DisplayState.clientWidth = CurrentRoom->width;
    DisplayState.clientHeight = CurrentRoom->height;
    scripts_test::MouseState& mouse = scripts_test::Mouse();
    // "abcd" centred on (100, 50): 40 wide from x 80, character centres at offsets 5, 15, 25, 35.
    auto draw = [&](bool pressed, bool held, int x) {
        mouse.pressed = pressed;
        mouse.held = held;
        mouse.x = x;
        mouse.y = 52;
        IO_Step.mouseX[0] = mouse.x;
        IO_Step.mouseY[0] = mouse.y;
        Run(wql_Script_draw_text_glow_edit, {100, 50, 255, "abcd"});
        return std::string(Of(obj::obj_console, iv::edit_string).Get().Text());
    };
    EXPECT_EQ(draw(true, true, 85), "");  // press and release on one point
    EXPECT_EQ(Of(obj::obj_console, iv::str_left).Real(), 5);
    EXPECT_EQ(draw(false, true, 112), "bc");
    EXPECT_EQ(draw(false, false, 150), "bc");  // released: the selection stays
    EXPECT_EQ(draw(true, true, 115), "");
    EXPECT_EQ(draw(false, true, 90), "");  // right to left selects nothing
    EXPECT_EQ(draw(true, true, 10), "");   // outside: -1, -1, ""
    EXPECT_EQ(Of(obj::obj_console, iv::str_left).Real(), -1);
    EXPECT_EQ(Of(obj::obj_console, iv::str_right).Real(), -1);
    EXPECT_EQ(draw(false, true, 100), "ab");
    EXPECT_EQ(CallsOf("draw_set_halign").back(), "1");
    EXPECT_EQ(CallsOf("draw_set_valign").back(), "1");
    EXPECT_EQ(CallsOf("draw_text").back(), "100 50 abcd");
}
TEST_F(ScriptsMatch, PauseLeavesStillCopiesAndThawsAgain) {
    // Two units, one with a sound; two projectiles, one with a looping sound.
    std::vector<CInstance*> units;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->object_index == obj::test_u) units.push_back(i);
    ASSERT_EQ(units.size(), 2u);
    for (size_t k = 0; k < units.size(); ++k) {
        Slot(units[k], iv::height) = 30;
        Slot(units[k], iv::floatbob) = 4.0 + k;
        Slot(units[k], iv::real_turret_rot) = 90.0 + k;
        Slot(units[k], iv::my_snd) = k == 0 ? 7 : 0;
        Slot(units[k], iv::side) = 3;
    }
    Of(obj::obj_proj, iv::snd_loop) = 0;
    Of(FirstOf(obj::obj_proj)->id, iv::snd_loop) = 12;
    Of(obj::obj_console, iv::g_outline) = 1;

    Run(wql_Script_deactivate_lag, {});
    for (size_t k = 0; k < units.size(); ++k) {
        CInstance* copy = nullptr;
        int32_t id = Slot(units[k], iv::inst_fake).Int();
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            if (i->id == id) copy = i;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->object_index, obj::test_f);
        EXPECT_EQ(Value(Slot(copy, bv::x)).Real(), Value(Slot(units[k], bv::x)).Real());
        EXPECT_EQ(Slot(copy, iv::height).Real(), 30 - (4.0 + k));
        EXPECT_EQ(Slot(copy, iv::t_current_angle).Real(), 90.0 + k);
        EXPECT_EQ(Slot(copy, iv::side).Real(), 3);
    }
    EXPECT_EQ(CallsOf("audio_pause_sound"), (std::vector<std::string>{"7", "12"}));
    EXPECT_EQ(CallsOf("instance_deactivate_object"),
              (std::vector<std::string>{std::to_string(obj::test_u), std::to_string(obj::obj_proj)}));

    Run(wql_Script_reactivate_lag, {});
    EXPECT_EQ(CallsOf("instance_destroy").size(), 2u);
    EXPECT_EQ(CallsOf("instance_activate_object"),
              (std::vector<std::string>{std::to_string(obj::test_u), std::to_string(obj::obj_proj)}));
    EXPECT_EQ(CallsOf("audio_resume_sound"), (std::vector<std::string>{"7", "12"}));
    for (CInstance* unit : units)
        EXPECT_EQ(Slot(unit, iv::outline_me).Real(), 1);
}
}  // namespace
