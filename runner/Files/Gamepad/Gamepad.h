// Gamepads and the legacy joysticks 0 and 1, as the window, the input tables, the step phases and
// the gamepad built-ins call them.
//
// Slots 0-3 hold the standard controllers (the system recognises their layout): 16 buttons in the
// classic pad's bit order and 4 stick axes. Slots 4-11 hold up to eight other controllers, with
// 128 buttons and 40 axes (hats from axis 32 on). A pad remembers this step's values and the last
// step's; presses and releases are read from the two against a threshold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PadDevices;

class Gamepad {
public:
    Gamepad(int32_t buttons, int32_t axes);

    bool Connected() const { return connected_; }
    // A change raises "gamepad discovered" or "gamepad lost" (event 75); going off zeroes the values.
    void SetConnected(bool on);
    const std::string& Description() const { return description_; }
    void SetDescription(const char* text);
    // The counts while connected, else 0.
    int32_t ButtonCount() const;
    int32_t AxisCount() const;
    // Last step's values become the previous ones; missing values are 0.
    void Update(const float* buttons, const float* axes);

    // Codes: a raw index below 0x8000; 0x1000 reads an axis as a button (0x2000: its negative
    // side); an axis code with 0x8000 is inverted, with 0x1000 it reads a button.
    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float ButtonValue(int32_t code) const;
    float AxisValue(int32_t code) const;

    float threshold = 0.5f;
    float deadZone = 0.0f;
    float vibrationLeft = 0.0f, vibrationRight = 0.0f;

private:
    bool Read(int32_t code, float* now, float* before) const;

    bool connected_ = false;
    int32_t buttonCount_, axisCount_;
    std::vector<float> buttons_, previousButtons_, axes_, previousAxes_;
    std::string description_;
};

// The devices' layer: the start sequence installs the system's (SDL), tests a fake; none: no pads.
void Gamepad_SetDevices(PadDevices* devices);

// The window exists: the slot table is made and the attached devices take their slots.
void Gamepad_Start();
// Once per step, with the input tables: devices that came or went are followed and every pad read.
void Gamepad_Poll();
// The game restarts: every connected pad is announced again.
void Gamepad_AnnounceConnected();
// Input end: the slots are freed.
void Gamepad_Free();
// Everything back to the process start (the reset list).
void Gamepad_ResetState();

// The slot table: its size (0 before the start), a slot (null outside), and whether the
// standard-controller interface started.
int32_t Gamepad_SlotCount();
Gamepad* Gamepad_Slot(int32_t slot);
bool Gamepad_IsSupported();
// The same, and the first time it is false in a run the trace console says so.
bool Gamepad_CheckSupported();
// The standard slots map the pad constants 0x8001.. to their own numbers.
bool Gamepad_IsStandardSlot(int32_t slot);
// Sends a colour (0xRRGGBB) to the slot's light, where it has one.
void Gamepad_SetLight(int32_t slot, uint32_t rgb);

// The legacy joystick `index` (0 or 1: the system's first and second joystick): whether one is
// connected, and a read of its axes (0..65535, centre 32767) and button bits.
bool Gamepad_JoystickPresent(int32_t index);
bool Gamepad_JoystickRead(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons);

struct GamepadJoystick {
    std::string name;
    int32_t axes = 0, buttons = 0;
    bool hasPov = false;
    int32_t position[6] = {};  // x, y, z, r, u, v as 0..65535
    uint32_t buttonBits = 0;
    int32_t pov = -1;  // hundredths of a degree clockwise from up; -1 centred
};
// Everything the legacy joystick rows read; false when no joystick answers.
bool Gamepad_JoystickReadAll(int32_t index, GamepadJoystick* out);
