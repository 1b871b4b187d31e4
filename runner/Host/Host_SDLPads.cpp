#include "Host/Host_SDLPads.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr uint32_t kRumbleMilliseconds = 1000;  // sent again every poll while it lasts

// SDL's controller buttons in the classic pad's bit order.
constexpr struct {
    SDL_GameControllerButton button;
    int bit;
} kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
    {SDL_CONTROLLER_BUTTON_START, 4},        {SDL_CONTROLLER_BUTTON_BACK, 5},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
    {SDL_CONTROLLER_BUTTON_A, 12},           {SDL_CONTROLLER_BUTTON_B, 13},
    {SDL_CONTROLLER_BUTTON_X, 14},           {SDL_CONTROLLER_BUTTON_Y, 15},
};

// SDL's y axes grow downwards; the classic pad's grow upwards.
int16_t Negated(int16_t v) {
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(v), -32768, 32767));
}

uint8_t Trigger(int16_t v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(v), 0, 32767) * 255 / 32767);
}

int32_t HatHundredths(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<SDLPads> SDLPads::Create() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return std::unique_ptr<SDLPads>(new SDLPads(true));
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) return std::unique_ptr<SDLPads>(new SDLPads(false));
    return nullptr;
}

SDLPads::~SDLPads() {
    CloseAll();
    SDL_QuitSubSystem(controllers_ ? SDL_INIT_GAMECONTROLLER : SDL_INIT_JOYSTICK);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SDLPads::CloseAll() {
    for (Device& d : devices_) {
        if (d.controller)
            SDL_GameControllerClose(d.controller);
        else
            SDL_JoystickClose(d.joystick);
    }
    devices_.clear();
}

SDLPads::Device* SDLPads::Find(int32_t id) {
    for (Device& d : devices_)
        if (d.id == id) return &d;
    return nullptr;
}

void SDLPads::Update() {
    if (controllers_)
        SDL_GameControllerUpdate();
    else
        SDL_JoystickUpdate();
    // Devices that left are closed; the list keeps the system's order of the others.
    for (size_t i = 0; i < devices_.size();) {
        Device& d = devices_[i];
        if (SDL_JoystickGetAttached(d.joystick)) {
            ++i;
            continue;
        }
        if (d.controller)
            SDL_GameControllerClose(d.controller);
        else
            SDL_JoystickClose(d.joystick);
        devices_.erase(devices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0 || Find(id)) continue;
        Device d{id, nullptr, nullptr};
        if (controllers_ && SDL_IsGameController(i)) {
            d.controller = SDL_GameControllerOpen(i);
            if (d.controller) d.joystick = SDL_GameControllerGetJoystick(d.controller);
        }
        if (!d.joystick) d.joystick = SDL_JoystickOpen(i);
        if (d.joystick) devices_.push_back(d);
    }
}

std::vector<PadDeviceInfo> SDLPads::List() {
    std::vector<PadDeviceInfo> list;
    list.reserve(devices_.size());
    for (const Device& d : devices_) {
        const char* name = d.controller ? SDL_GameControllerName(d.controller) : SDL_JoystickName(d.joystick);
        list.push_back({d.id, d.controller != nullptr, name ? name : ""});
    }
    return list;
}

bool SDLPads::ReadController(int32_t id, ControllerReading* out) {
    Device* d = Find(id);
    if (!d || !d->controller || !SDL_JoystickGetAttached(d->joystick)) return false;
    SDL_GameController* c = d->controller;
    *out = ControllerReading{};
    for (const auto& b : kButtons)
        if (SDL_GameControllerGetButton(c, b.button)) out->buttons |= static_cast<uint16_t>(1u << b.bit);
    out->leftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    out->rightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    out->thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    out->thumbLY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    out->thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    out->thumbRY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

bool SDLPads::ReadJoystick(int32_t id, JoystickReading* out) {
    Device* d = Find(id);
    if (!d || !SDL_JoystickGetAttached(d->joystick)) return false;
    SDL_Joystick* j = d->joystick;
    *out = JoystickReading{};
    out->axisCount = std::clamp(SDL_JoystickNumAxes(j), 0, JoystickReading::kMaxAxes);
    out->buttonCount = std::clamp(SDL_JoystickNumButtons(j), 0, JoystickReading::kMaxButtons);
    out->hatCount = std::clamp(SDL_JoystickNumHats(j), 0, JoystickReading::kMaxHats);
    for (int i = 0; i < out->axisCount; ++i)
        out->axes[i] = SDL_JoystickGetAxis(j, i);
    for (int i = 0; i < out->buttonCount; ++i)
        out->buttons[i] = SDL_JoystickGetButton(j, i) ? 1 : 0;
    for (int i = 0; i < out->hatCount; ++i)
        out->hats[i] = HatHundredths(SDL_JoystickGetHat(j, i));
    return true;
}

void SDLPads::Rumble(int32_t id, float left, float right) {
    Device* d = Find(id);
    if (!d) return;
    const auto speed = [](float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    const uint16_t l = speed(left), r = speed(right);
    if (l == 0 && r == 0 && d->rumbleLeft == 0 && d->rumbleRight == 0) return;
    d->rumbleLeft = l;
    d->rumbleRight = r;
    SDL_JoystickRumble(d->joystick, l, r, kRumbleMilliseconds);
}

void SDLPads::SetLight(int32_t id, uint32_t rgb) {
    Device* d = Find(id);
    if (d && SDL_JoystickHasLED(d->joystick))
        SDL_JoystickSetLED(d->joystick, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
