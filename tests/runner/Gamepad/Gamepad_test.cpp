// The gamepad slots and rows over the fake device layer: presses and releases, axes through the
// dead zone, the settings' checks, devices coming and going, and the legacy joysticks.
#include "runner/Gamepad/GamepadFixture.h"

#include <cmath>

#include "Files/GameData/GameData_File.h"
#include "Files/Option/Option_Run.h"

namespace padtest {
namespace {

constexpr int kPadA = 0x8001, kLeftTrigger = 0x8007, kPadUp = 0x800D, kPadRight = 0x8010;
constexpr int kLeftX = 0x8011, kLeftY = 0x8012, kRightY = 0x8014;

class Gamepads : public GamepadTest {
protected:
    FakePads pads;
};

TEST_F(Gamepads, APressIsPressedForOneStepThenHeldThenReleasedForOneStep) {
    const int32_t pad = pads.Plug("pad", true);
    Start(&pads);
    Gamepad_Poll();
    struct Step {
        bool down;
        int check, pressed, released;
    } steps[] = {
        {true, 1, 1, 0}, {true, 1, 0, 0}, {true, 1, 0, 0}, {false, 0, 0, 1}, {false, 0, 0, 0},
    };
    for (const Step& s : steps) {
        pads.At(pad).controller.buttons = s.down ? (1u << 12) : 0;
        Gamepad_Poll();
        EXPECT_EQ(Real("gamepad_button_check", {0, kPadA}), s.check);
        EXPECT_EQ(Real("gamepad_button_check_pressed", {0, kPadA}), s.pressed);
        EXPECT_EQ(Real("gamepad_button_check_released", {0, kPadA}), s.released);
    }
}

TEST_F(Gamepads, StandardButtonsFollowTheClassicPadsBitOrder) {
    const int32_t pad = pads.Plug("pad", true);
    Start(&pads);
    struct Case {
        int bit, constant;
    } cases[] = {{12, 0x8001}, {13, 0x8002}, {14, 0x8003}, {15, 0x8004}, {8, 0x8005},
                 {9, 0x8006},  {5, 0x8009},  {4, 0x800A},  {6, 0x800B},  {7, 0x800C},
                 {0, 0x800D},  {1, 0x800E},  {2, 0x800F},  {3, 0x8010}};
    for (const Case& c : cases) {
        pads.At(pad).controller.buttons = static_cast<uint16_t>(1u << c.bit);
        Gamepad_Poll();
        for (const Case& other : cases)
            EXPECT_EQ(Real("gamepad_button_check", {0, other.constant}), other.bit == c.bit ? 1 : 0)
                << "bit " << c.bit << " read as 0x" << std::hex << other.constant;
        EXPECT_EQ(Real("gamepad_button_check", {0, c.bit}), 1) << "the raw index " << c.bit;
    }
}

TEST_F(Gamepads, AxesPassTheDeadZoneAndTheStandardYAxesAreInverted) {
    const int32_t pad = pads.Plug("pad", true);
    Start(&pads);
    ASSERT_EQ(Real("gamepad_set_axis_deadzone", {0, 0.25}), 0);
    struct Case {
        int16_t raw;  // left x, and the left y pushed that far up
        double x, y;
    } cases[] = {
        {0, 0, 0},           {6554, 0, 0},  // 0.2: inside the dead zone
        {20480, 0.5, -0.5},                 // 0.625
        {-20480, -0.5, 0.5}, {32767, 1.0, -1.0},
    };
    for (const Case& c : cases) {
        pads.At(pad).controller.thumbLX = c.raw;
        pads.At(pad).controller.thumbLY = c.raw;
        Gamepad_Poll();
        EXPECT_NEAR(Real("gamepad_axis_value", {0, kLeftX}), c.x, 1e-4) << c.raw;
        EXPECT_NEAR(Real("gamepad_axis_value", {0, kLeftY}), c.y, 1e-4) << c.raw;
        EXPECT_NEAR(Real("gamepad_axis_value", {0, 1}), -c.y, 1e-4) << "the raw axis is not inverted";
    }
    pads.At(pad).controller.thumbRY = 32767;
    Gamepad_Poll();
    EXPECT_LT(Real("gamepad_axis_value", {0, kRightY}), -0.9);
}

TEST_F(Gamepads, ATriggerIsDownFromHalfWay) {
    const int32_t pad = pads.Plug("pad", true);
    Start(&pads);
    for (auto [raw, down] : {std::pair{0, 0}, {127, 0}, {128, 1}, {255, 1}}) {
        pads.At(pad).controller.leftTrigger = static_cast<uint8_t>(raw);
        Gamepad_Poll();
        EXPECT_EQ(Real("gamepad_button_check", {0, kLeftTrigger}), down) << raw;
        EXPECT_NEAR(Real("gamepad_button_value", {0, kLeftTrigger}), raw / 256.0, 1e-6) << raw;
    }
}

TEST_F(Gamepads, SettingsOutsideTheirRangeAreReportedAndKeepTheOldValue) {
    pads.Plug("pad", true);
    Start(&pads);
    struct Case {
        const char* set;
        const char* get;
        double value;
        double after;
        const char* report;
    } cases[] = {
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 1.5, 0.5,
         "Button threshold is outside the accepted range"},
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 0.25, 0.25, nullptr},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", -0.1, 0.0,
         "Axis dead zone is outside the accepted range"},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", 1.0, 1.0, nullptr},
    };
    for (const Case& c : cases) {
        Reports().clear();
        Call(c.set, {0, c.value});
        EXPECT_DOUBLE_EQ(Real(c.get, {0}), c.after) << c.set << " " << c.value;
        if (c.report)
            EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
        else
            EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(Gamepads, SlotsOutsideTheTableAnswerNothing) {
    pads.Plug("pad", true);
    Start(&pads);
    EXPECT_EQ(Real("gamepad_get_device_count"), 12);
    for (int slot : {-1, 12, 100}) {
        EXPECT_EQ(Real("gamepad_is_connected", {slot}), 0);
        EXPECT_EQ(Call("gamepad_get_description", {slot}).text(), "");
        EXPECT_EQ(Real("gamepad_button_check", {slot, kPadA}), 0);
        EXPECT_EQ(Real("gamepad_axis_count", {slot}), 0);
    }
    EXPECT_EQ(Real("gamepad_button_count", {0}), 16);
    EXPECT_EQ(Real("gamepad_axis_count", {0}), 4);
    EXPECT_EQ(Real("gamepad_button_count", {1}), 0) << "an empty slot counts nothing";
}

TEST_F(Gamepads, WithoutDirectInputOnlyTheFourStandardSlotsExist) {
    RunConfig.noDirectInput = true;
    pads.Plug("stick", false);
    Start(&pads);
    Gamepad_Poll();
    EXPECT_EQ(Real("gamepad_get_device_count"), 4);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Gamepads, UnsupportedControllersAnswerZeroAndSaySoOnce) {
    pads.controllers = false;
    pads.Plug("pad", true);
    Start(&pads);
    EXPECT_EQ(Real("gamepad_is_supported"), 0);
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0) << "a controller never takes another kind of slot";
    EXPECT_EQ(Real("gamepad_button_check", {0, kPadA}), 0);
    EXPECT_EQ(Real("gamepad_axis_value", {0, kLeftX}), 0);
    const std::string line = "!!!!! xinput1_3.dll not found. Gamepad support disabled\n";
    EXPECT_EQ(trace.out.find(line), trace.out.rfind(line));
    EXPECT_NE(trace.out.find(line), std::string::npos);

    FakePads supported;
    Gamepad_ResetState();
    trace.out.clear();
    Start(&supported);
    EXPECT_EQ(Real("gamepad_is_supported"), 1);
    Real("gamepad_button_check", {0, kPadA});
    EXPECT_EQ(trace.out.find("!!!!!"), std::string::npos);
}

TEST_F(Gamepads, ArrivalsAndLossesAreEventsWithTheirSlot) {
    const int32_t pad = pads.Plug("pad", true);
    const int32_t stick = pads.Plug("stick", false);
    Start(&pads);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"discovered 0", "discovered 4"}));
    EXPECT_EQ(Call("gamepad_get_description", {0}).text(), "pad");
    EXPECT_EQ(Call("gamepad_get_description", {4}).text(), "stick");

    pads.Unplug(pad);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"lost 0"});
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0);
    EXPECT_EQ(Call("gamepad_get_description", {0}).text(), "");

    pads.Unplug(stick);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"lost 4"});

    pads.Plug("pad again", true);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"discovered 0"});

    Gamepad_AnnounceConnected();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"discovered 0"});
}

TEST_F(Gamepads, APluggedBackStickTakesThePadFreedMostRecently) {
    std::vector<int32_t> sticks;
    for (int i = 0; i < 3; ++i)
        sticks.push_back(pads.Plug("stick", false));
    Start(&pads);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"discovered 4", "discovered 5", "discovered 6"}));

    pads.Unplug(sticks[0]);
    pads.Unplug(sticks[2]);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"lost 4", "lost 6"}));
    pads.Plug("stick", false);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"discovered 6"});
    pads.Plug("stick", false);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"discovered 4"});
}

TEST_F(Gamepads, ANinthStickGetsNoPadAndAFifthControllerNoSlot) {
    for (int i = 0; i < 9; ++i)
        pads.Plug("stick", false);
    for (int i = 0; i < 5; ++i)
        pads.Plug("pad", true);
    Start(&pads);
    const std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(events.size(), 12u);
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(Real("gamepad_is_connected", {slot}), 1) << slot;

    // The ninth stick stays without a pad even when one is freed later.
    pads.Unplug(pads.devices[0].info.id);
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"lost 4"});
}

TEST_F(Gamepads, ControllersAreOnlyReadWhenTheGameAsksForThem) {
    GameData_Header.featureFlags = ~4ull;
    pads.Plug("pad", true);
    Start(&pads);
    Gamepad_Poll();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0);
}

TEST_F(Gamepads, OtherPadsReadButtonsAxesAndHats) {
    const int32_t stick = pads.Plug("stick", false, 3, 12, 1);
    Start(&pads);
    JoystickReading& r = pads.At(stick).joystick;
    r.buttons[0] = 1;
    r.axes[1] = 16384;
    r.hats[0] = 4500;  // up and right
    Gamepad_Poll();
    EXPECT_EQ(Real("gamepad_button_check", {4, kPadA}), 1);
    EXPECT_EQ(Real("gamepad_button_count", {4}), 128);
    EXPECT_EQ(Real("gamepad_axis_count", {4}), 40);
    EXPECT_NEAR(Real("gamepad_axis_value", {4, kLeftY}), 0.5, 1e-4) << "other pads' y is not inverted";
    EXPECT_NEAR(Real("gamepad_axis_value", {4, 32}), std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(Real("gamepad_axis_value", {4, 33}), std::sqrt(0.5), 1e-4);
    EXPECT_EQ(Real("gamepad_button_check", {4, kPadUp}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {4, kPadRight}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {4, 0x800E}), 0) << "down";
    EXPECT_EQ(Real("gamepad_button_check", {4, 0x800F}), 0) << "left";

    r.hats[0] = -1;  // centred
    Gamepad_Poll();
    EXPECT_EQ(Real("gamepad_axis_value", {4, 32}), 0);
    EXPECT_EQ(Real("gamepad_axis_value", {4, 33}), 0);
    EXPECT_EQ(Real("gamepad_button_check_released", {4, kPadUp}), 1);
}

TEST_F(Gamepads, VibrationIsClampedAndSentAndTheColourGoesToTheLight) {
    const int32_t pad = pads.Plug("pad", true);
    Start(&pads);
    Call("gamepad_set_vibration", {0, 0.5, 2.0});
    Gamepad_Poll();
    EXPECT_FLOAT_EQ(pads.At(pad).rumbleLeft, 0.5f);
    EXPECT_FLOAT_EQ(pads.At(pad).rumbleRight, 1.0f);
    trace.out.clear();
    Call("gamepad_set_colour", {0, 0x0000FF});  // red in the script's blue-green-red order
    EXPECT_EQ(pads.At(pad).light, 0xFF0000u);
    EXPECT_EQ(trace.out, "setting pad color to 0x1ff0000\n");
}

TEST_F(Gamepads, LegacyJoysticksAreTheFirstTwoDevices) {
    const int32_t stick = pads.Plug("stick", false, 6, 4, 1);
    Start(&pads);
    struct Case {
        const char* row;
        int joystick;
        double answer;
    } centred[] = {
        {"joystick_exists", 1, 1}, {"joystick_exists", 2, 0},      {"joystick_direction", 1, 101},
        {"joystick_axes", 1, 6},   {"joystick_buttons", 1, 4},     {"joystick_has_pov", 1, 1},
        {"joystick_pov", 1, -1},   {"joystick_direction", 2, 101}, {"joystick_check_button", 1, 0},
    };
    for (const Case& c : centred)
        EXPECT_EQ(Real(c.row, {c.joystick, 1}), c.answer) << c.row << "(" << c.joystick << ")";
    EXPECT_NEAR(Real("joystick_xpos", {1}), 0.0, 1e-3);
    EXPECT_EQ(Call("joystick_name", {1}).text(), "stick");
    EXPECT_EQ(Call("joystick_name", {2}).text(), "");

    JoystickReading& r = pads.At(stick).joystick;
    struct Push {
        int16_t x, y;
        double direction;
    } pushes[] = {{-32768, -32768, 103}, {0, -32768, 104},    {32767, -32768, 105}, {-32768, 0, 100},
                  {32767, 0, 102},       {-32768, 32767, 97}, {0, 32767, 98},       {32767, 32767, 99}};
    for (const Push& p : pushes) {
        r.axes[0] = p.x;
        r.axes[1] = p.y;
        EXPECT_EQ(Real("joystick_direction", {1}), p.direction) << p.x << ", " << p.y;
    }
    r.buttons[2] = 1;
    r.hats[0] = 9000;
    EXPECT_EQ(Real("joystick_check_button", {1, 3}), 1);
    EXPECT_EQ(Real("joystick_pov", {1}), 90);
    EXPECT_NEAR(Real("joystick_ypos", {1}), 1.0, 1e-3);

    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    ASSERT_TRUE(Gamepad_JoystickRead(0, &x, &y, &buttons));
    EXPECT_EQ(buttons, 4u);
    EXPECT_FALSE(Gamepad_JoystickPresent(1));
}

TEST_F(Gamepads, WithoutADeviceLayerThereIsNoTable) {
    Start(nullptr);
    Gamepad_Poll();
    EXPECT_EQ(Real("gamepad_get_device_count"), 0);
    EXPECT_EQ(Real("gamepad_is_supported"), 0);
    EXPECT_EQ(Real("joystick_exists", {1}), 0);
    EXPECT_EQ(Real("joystick_direction", {1}), 101);
}

}  // namespace
}  // namespace padtest
