// The controllers through SDL2: devices with a game-controller mapping read as standard
// controllers, every other joystick as a plain one.
#pragma once

#include <memory>
#include <vector>

#include "Files/Gamepad/Gamepad_Devices.h"

struct _SDL_Joystick;
struct _SDL_GameController;

class SDLPads : public PadDevices {
public:
    // Starts SDL's game-controller subsystem, or only its joysticks when that fails; null when
    // neither starts.
    static std::unique_ptr<SDLPads> Create();
    ~SDLPads() override;

    bool ControllersAvailable() const override { return controllers_; }
    void Update() override;
    std::vector<PadDeviceInfo> List() override;
    bool ReadController(int32_t id, ControllerReading* out) override;
    bool ReadJoystick(int32_t id, JoystickReading* out) override;
    void Rumble(int32_t id, float left, float right) override;
    void SetLight(int32_t id, uint32_t rgb) override;

private:
    explicit SDLPads(bool controllers) : controllers_(controllers) {}
    struct Device {
        int32_t id;
        _SDL_Joystick* joystick;
        _SDL_GameController* controller;  // null: a plain joystick
        uint16_t rumbleLeft = 0, rumbleRight = 0;
    };
    Device* Find(int32_t id);
    void CloseAll();

    bool controllers_;
    std::vector<Device> devices_;
};
