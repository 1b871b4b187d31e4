// Virtual keys: read from options.ini, hit-tested against the pointers every step and merged into
// the step's key and button tables, gone at room end; the virtual_key_* rows and the GUI-layer
// rows that map device positions into GUI coordinates.
#include <deque>
#include <string>
#include <vector>

#include "Files/Code/Code_Constant.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_Ini.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "runner/IO/InputFixture.h"
#include "support/OwnedValue.h"

namespace {

using Val = testsupport::Val;

std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

class VirtualKeys : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Code_Constant_RegisterBuiltins();
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
    }
    void TearDown() override {
        results.clear();
        InputTest::TearDown();
    }

    void ReadOptions(const char* text) {
        IniFile ini;
        ini.LoadFromText(text);
        VirtualKey_ReadOptions(&ini);
    }
    // Pointer records for the next step: window positions of the pointers that are down.
    static void Pointers(std::initializer_list<std::pair<int, int>> down) {
        memset(InputStateTables.live, 0, sizeof InputStateTables.live);
        int i = 0;
        for (auto [x, y] : down) {
            PointerRecord& r = InputStateTables.live[i++];
            r.state = static_cast<int32_t>(0x80000003u);
            r.x = x;
            r.y = y;
        }
        InputStateTables_CopyForTick();
    }
    // One step with those pointers: "pressed", "down", "released" or "-" for key `key`.
    static std::string Step(int key, std::initializer_list<std::pair<int, int>> down) {
        Pointers(down);
        IO_Update();
        if (IO_KeyCheckPressed(key)) return "pressed";
        if (IO_KeyCheckReleased(key)) return "released";
        if (IO_KeyCheck(key)) return "down";
        return "-";
    }

    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Function_CallByIndexArray(nullptr, nullptr, &results.back().v, static_cast<int>(raw.size()), id,
                                  raw.data());
        return results.back();
    }

    std::deque<Val> results;
};

TEST_F(VirtualKeys, OptionsGiveKeysByLetterAndConstantAndButtonsByConstant) {
    ReadOptions(
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=4\nTEXTURE=pad.png\n"
        "[IO_BUTTON_0]\nX=10\nY=20\nW=30\nH=40\nU=1\nV=2\nKEY=A\n"
        "[IO_BUTTON_1]\nX=0\nY=0\nW=5\nH=5\nKEY=VK_SPACE\n"
        "[IO_BUTTON_2]\nX=0\nY=0\nW=5\nH=5\nBUTTON=MB_LEFT\n"
        "[IO_BUTTON_3]\nKEY=VK_NO_SUCH_KEY\nBUTTON=MB_NO_SUCH_BUTTON\n");
    const VirtualKeyRecord* t = VirtualKey_Table();
    ASSERT_NE(t, nullptr);
    struct Case {
        int32_t x, y, right, bottom, u, key, button;
    } cases[] = {
        {10, 20, 40, 60, 1, 65, 0},
        {0, 0, 5, 5, 0, 32, 0},
        {0, 0, 5, 5, 0, 0, 1},
        {0, 0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(t[i].flags, VIRTUAL_KEY_IN_USE) << i;
        EXPECT_EQ(t[i].slot, i);
        EXPECT_EQ(
            (std::vector<int32_t>{t[i].x, t[i].y, t[i].right, t[i].bottom, t[i].u, t[i].key, t[i].button}),
            (std::vector<int32_t>{c.x, c.y, c.right, c.bottom, c.u, c.key, c.button}))
            << "button " << i;
    }
    EXPECT_EQ(t[4].flags, 0);
}

TEST_F(VirtualKeys, KeysFromTheOptionsReadBeforeInputStartsStay) {
    VirtualKey_Free();
    ReadOptions("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nX=0\nY=0\nW=50\nH=50\nKEY=A\n");
    IO_Init();
    ASSERT_EQ(VirtualKey_Count(), VIRTUAL_KEY_COUNT);
    EXPECT_EQ(VirtualKey_Table()[0].key, 'A');
    EXPECT_EQ(Step('A', {{10, 10}}), "pressed");
}

TEST_F(VirtualKeys, APointerHeldThreeStepsPressesHoldsAndReleasesTheKey) {
    ReadOptions("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nX=100\nY=100\nW=50\nH=50\nKEY=A\n");
    const std::pair<int, int> inside{120, 130};
    EXPECT_EQ(Step('A', {inside}), "pressed");
    EXPECT_EQ(Step('A', {inside}), "down");
    EXPECT_EQ(Step('A', {inside}), "down");
    EXPECT_EQ(Step('A', {}), "released");
    EXPECT_EQ(Step('A', {}), "-");
    // Right and bottom are outside.
    EXPECT_EQ(Step('A', {{150, 120}}), "-");
    EXPECT_EQ(Step('A', {{120, 150}}), "-");
    EXPECT_EQ(Step('A', {{100, 100}}), "pressed");
}

TEST_F(VirtualKeys, TwoPointersOnOneKeyCountOnce) {
    ReadOptions("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nX=0\nY=0\nW=50\nH=50\nKEY=B\n");
    EXPECT_EQ(Step('B', {{10, 10}, {20, 20}}), "pressed");
    EXPECT_EQ(Step('B', {{20, 20}}), "down") << "one pointer still on it";
    EXPECT_EQ(Step('B', {}), "released");
}

TEST_F(VirtualKeys, AButtonEntryPressesTheMouseButtonOfDeviceZero) {
    ReadOptions(
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nX=0\nY=0\nW=50\nH=50\nBUTTON=MB_RIGHT\n");
    Pointers({{5, 5}});
    IO_Update();
    EXPECT_EQ(IO_MouseButtonPressed(2, 0), 1);
    Pointers({{5, 5}});
    IO_Update();
    EXPECT_EQ(IO_MouseButtonDown(2, 0), 1);
    Pointers({});
    IO_Update();
    EXPECT_EQ(IO_MouseButtonReleased(2, 0), 1);
}

TEST_F(VirtualKeys, OnlyTheFirst32EntriesAreHit) {
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(VirtualKey_Add(1000, 1000, 1, 1, 'Z'), i + 1);
    ASSERT_EQ(VirtualKey_Add(0, 0, 50, 50, 'C'), 33);
    EXPECT_EQ(Step('C', {{10, 10}}), "-");
    VirtualKey_Delete(1);
    ASSERT_EQ(VirtualKey_Add(0, 0, 50, 50, 'D'), 1);
    EXPECT_EQ(Step('D', {{10, 10}}), "pressed");
}

TEST_F(VirtualKeys, RoomEndClearsEveryKey) {
    VirtualKey_Add(0, 0, 50, 50, 'A');
    VirtualKey_Show(1);
    VirtualKey_ClearAll();
    for (int i = 0; i < VirtualKey_Count(); ++i)
        EXPECT_EQ(VirtualKey_Table()[i].flags, 0);
    EXPECT_EQ(Step('A', {{10, 10}}), "-");
}

TEST_F(VirtualKeys, HandlesComeBackAndBadHandlesAreReported) {
    Platform_RegisterServiceBuiltins();
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 10, 10, 65}).real(), 1);
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 10, 10, 66}).real(), 2);
    Call("virtual_key_delete", {1});
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 10, 10, 67}).real(), 1);
    Call("Quexo_ShowVirtualKey", {2});
    EXPECT_EQ(VirtualKey_Table()[1].flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
    Call("virtual_key_hide", {2});
    EXPECT_EQ(VirtualKey_Table()[1].flags, VIRTUAL_KEY_IN_USE);
    EXPECT_TRUE(Reports().empty());
    for (int handle : {0, -1, 129}) {
        Reports().clear();
        Call("virtual_key_show", {handle});
        EXPECT_EQ(Reports(), std::vector<std::string>{"Illegal virtual key handle"}) << handle;
    }
    for (int i = 2; i < VIRTUAL_KEY_COUNT; ++i)
        VirtualKey_Add(0, 0, 1, 1, 1);
    EXPECT_EQ(Call("virtual_key_add", {0, 0, 10, 10, 65}).kind(), ValueKind::Undefined)
        << "the table is full";
}

class GuiLayer : public VirtualKeys {
protected:
    void SetUp() override {
        VirtualKeys::SetUp();
        Platform_RegisterServiceBuiltins();
        MakeWindow(1280, 720);
    }
};

TEST_F(GuiLayer, DevicePositionsMapIntoTheGuiSize) {
    Call("display_set_gui_size", {640, 360});
    EXPECT_EQ(Call("display_get_gui_width").real(), 640);
    EXPECT_EQ(Call("display_get_gui_height").real(), 360);
    struct Case {
        int rawX, rawY;
        double guiX, guiY;
    } cases[] = {{0, 0, 0, 0}, {1279, 719, 639, 359}, {641, 3, 320, 1}};
    for (const Case& c : cases) {
        IO_WindowMouseMove(c.rawX, c.rawY);
        IO_Update();
        EXPECT_EQ(Call("device_mouse_raw_x", {0}).real(), c.rawX);
        EXPECT_EQ(Call("device_mouse_x_to_gui", {0}).real(), c.guiX) << c.rawX;
        EXPECT_EQ(Call("device_mouse_y_to_gui", {0}).real(), c.guiY) << c.rawY;
    }
    EXPECT_EQ(Call("device_mouse_raw_x", {10}).real(), 0);
    EXPECT_EQ(Call("device_mouse_x_to_gui", {10}).kind(), ValueKind::Undefined);
}

TEST_F(GuiLayer, MaximiseWithoutArgumentsKeepsScaleOneAndTheWindowSize) {
    Call("display_set_gui_size", {640, 360});
    Call("display_set_gui_maximise");
    EXPECT_EQ(g_Frame.guiScaleX, 1.0f);
    EXPECT_EQ(g_Frame.guiScaleY, 1.0f);
    EXPECT_TRUE(g_Frame.guiMaximised);
    EXPECT_EQ(Call("display_get_gui_width").real(), 1280);
    EXPECT_EQ(Call("display_get_gui_height").real(), 720);

    Call("display_set_gui_maximise", {2.0, 0.5});
    EXPECT_EQ(g_Frame.guiScaleX, 2.0f);
    EXPECT_EQ(g_Frame.guiScaleY, 0.5f);
    EXPECT_EQ(g_Frame.guiOffsetX, 2147483648.0f) << "an offset not given stays unset";
    EXPECT_EQ(Call("display_set_gui_size", {100, 100}).real(), 0);
    EXPECT_FALSE(g_Frame.guiMaximised);
    EXPECT_EQ(g_Frame.guiScaleX, 1.0f);
}

TEST_F(GuiLayer, DeviceZeroButtonsAndTheApplicationSurfaceFlags) {
    IO_WindowMouseDown(1, 5, 5);
    IO_Update();
    struct Case {
        const char* row;
        int button;
        double answer;
    } cases[] = {
        {"device_mouse_check_button", 1, 1},         {"device_mouse_check_button", 2, 0},
        {"device_mouse_check_button", -1, 1},        {"device_mouse_check_button", 0, 0},
        {"device_mouse_check_button_pressed", 1, 1}, {"Quexo_MouseCheckButtonReleased", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.row, {0, c.button}).real(), c.answer) << c.row << " " << c.button;
    EXPECT_EQ(Call("device_mouse_check_button", {1, 1}).real(), 0) << "device 1 has nothing held";
    EXPECT_EQ(Call("device_get_tilt_x").real(), 0);

    EXPECT_EQ(Call("application_surface_is_enabled").real(), 1);
    g_Frame.appSurfaceWidth = 300;
    g_Frame.appSurfaceHeight = 200;
    Call("application_surface_enable", {0});
    EXPECT_EQ(Call("application_surface_is_enabled").real(), 0);
    EXPECT_EQ(g_Frame.appSurfaceDefaultWidth, 300) << "its size is kept for when it comes back";
    Call("application_surface_draw_enable", {0.4});
    EXPECT_FALSE(g_Frame.automaticDraw);
    const Val& position = Call("application_get_position");
    ASSERT_EQ(position.kind(), ValueKind::Array);
    ASSERT_EQ(position.v.arr->rows[0].length, 4);
    EXPECT_EQ(position.v.arr->rows[0].items[2].real, 1280);
}

}  // namespace
