// The gamepads over SDL's own joysticks: virtual devices, one with a game-controller mapping and
// one plain, stand in for hardware.
#include <SDL.h>

#include <cmath>
#include <string>

#include "Host/Host_SDLPads.h"
#include "runner/Gamepad/GamepadFixture.h"

namespace padtest {
namespace {

class SDLPadsTest : public GamepadTest {
protected:
    void SetUp() override {
        GamepadTest::SetUp();
        sdl = SDLPads::Create();
        if (!sdl) GTEST_SKIP() << "SDL joysticks unavailable: " << SDL_GetError();
    }
    void TearDown() override {
        for (SDL_Joystick* j : opened) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(j);
            SDL_JoystickClose(j);
            Detach(id);
        }
        GamepadTest::TearDown();
        sdl.reset();
    }

    // A virtual joystick, opened here to move its controls; `mapped` gives it a controller mapping
    // (A on button 0, the left stick on axes 0 and 1).
    SDL_Joystick* Attach(const char* name, bool mapped) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = mapped ? 6 : 4;
        d.nbuttons = mapped ? 15 : 10;
        d.nhats = mapped ? 0 : 1;
        d.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (mapped && !SDL_IsGameController(index)) {
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
            const std::string mapping =
                std::string(guid) + "," + name +
                ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
                "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,"
                "righttrigger:a5,";
            EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        }
        EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, mapped);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        opened.push_back(j);
        return j;
    }
    static void Detach(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    std::unique_ptr<SDLPads> sdl;
    std::vector<SDL_Joystick*> opened;
};

TEST_F(SDLPadsTest, AMappedPadIsAStandardSlotAndAPlainStickAnotherPad) {
    SDL_Joystick* pad = Attach("virtual pad", true);
    SDL_Joystick* stick = Attach("virtual stick", false);
    Start(sdl.get());
    EXPECT_EQ(Real("gamepad_is_supported"), 1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"discovered 0", "discovered 4"}));
    EXPECT_EQ(Real("gamepad_axis_count", {0}), 4);
    EXPECT_EQ(Real("gamepad_axis_count", {4}), 40);

    // A held for three polls, then let go.
    const int expected[][3] = {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int step = 0; step < 4; ++step) {
        SDL_JoystickSetVirtualButton(pad, 0, step < 3 ? SDL_PRESSED : SDL_RELEASED);
        Gamepad_Poll();
        EXPECT_EQ(Real("gamepad_button_check", {0, 0x8001}), expected[step][0]) << step;
        EXPECT_EQ(Real("gamepad_button_check_pressed", {0, 0x8001}), expected[step][1]) << step;
        EXPECT_EQ(Real("gamepad_button_check_released", {0, 0x8001}), expected[step][2]) << step;
    }

    SDL_JoystickSetVirtualAxis(pad, 1, -32768);  // the left stick pushed up
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    Gamepad_Poll();
    EXPECT_LT(Real("gamepad_axis_value", {0, 0x8012}), -0.99);
    EXPECT_NEAR(Real("gamepad_axis_value", {4, 32}), std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(Real("gamepad_axis_value", {4, 33}), std::sqrt(0.5), 1e-4);
    EXPECT_EQ(Real("gamepad_button_check_pressed", {4, 0x8003}), 1);

    Detach(SDL_JoystickInstanceID(pad));
    Gamepad_Poll();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"lost 0"});
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0);
    EXPECT_EQ(Real("gamepad_is_connected", {4}), 1);
}

TEST_F(SDLPadsTest, OneAttachedStickIsTheFirstLegacyJoystick) {
    Attach("virtual stick", false);
    Start(sdl.get());
    Gamepad_Poll();
    EXPECT_EQ(Real("joystick_exists", {1}), 1);
    EXPECT_EQ(Real("joystick_exists", {2}), 0);
    EXPECT_EQ(Real("joystick_direction", {1}), 101);
    EXPECT_NEAR(Real("joystick_xpos", {1}), 0.0, 1e-3);
    EXPECT_EQ(Real("joystick_pov", {1}), -1);
    EXPECT_EQ(Call("joystick_name", {1}).text(), "virtual stick");
}

}  // namespace
}  // namespace padtest
