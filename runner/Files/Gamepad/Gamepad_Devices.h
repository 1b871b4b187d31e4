// The controllers the system reports, as the gamepads read them. The start sequence installs the
// SDL layer (runner/Host/Host_SDLPads); tests install a fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PadDeviceInfo {
    int32_t id = -1;          // stays the same while the device is attached
    bool controller = false;  // its layout is known: it reads as a standard controller
    std::string name;
};

// A standard controller in the classic pad's terms: button bits (0 up, 1 down, 2 left, 3 right,
// 4 start, 5 back, 6/7 stick presses, 8/9 shoulders, 12 A, 13 B, 14 X, 15 Y), triggers 0..255,
// sticks -32768..32767 with up positive.
struct ControllerReading {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0, rightTrigger = 0;
    int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;
};

// Any joystick: raw axes -32768..32767, buttons 0/1, hats in hundredths of a degree clockwise
// from up (-1 centred).
struct JoystickReading {
    static constexpr int kMaxAxes = 32, kMaxButtons = 128, kMaxHats = 4;
    int32_t axisCount = 0, buttonCount = 0, hatCount = 0;
    int16_t axes[kMaxAxes] = {};
    uint8_t buttons[kMaxButtons] = {};
    int32_t hats[kMaxHats] = {-1, -1, -1, -1};
};

class PadDevices {
public:
    virtual ~PadDevices() = default;
    // Whether the standard-controller interface started.
    virtual bool ControllersAvailable() const = 0;
    // Takes in what the devices did since the last call (arrivals, losses, new values).
    virtual void Update() = 0;
    // The attached devices in the system's order.
    virtual std::vector<PadDeviceInfo> List() = 0;
    // False when the device is gone.
    virtual bool ReadController(int32_t id, ControllerReading* out) = 0;
    virtual bool ReadJoystick(int32_t id, JoystickReading* out) = 0;
    // Motor speeds 0..1; a colour 0xRRGGBB. Devices without them ignore the call.
    virtual void Rumble(int32_t id, float left, float right) = 0;
    virtual void SetLight(int32_t id, uint32_t rgb) = 0;
};
