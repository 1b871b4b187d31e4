// The gamepad slots: standard controllers in slots 0-3, other controllers in a pool of eight pads
// behind them, the per-step poll, arrivals and losses as asynchronous events, and the legacy
// joysticks read straight from the devices.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/Gamepad/Gamepad_Devices.h"
#include "Files/Option/Option_Run.h"

namespace {

constexpr int32_t kStandardSlots = 4;
constexpr int32_t kOtherPads = 8;
constexpr int32_t kStandardButtons = 16, kStandardAxes = 4;
constexpr int32_t kOtherButtons = 128, kOtherAxes = 40;
constexpr int32_t kSystemEvent = 75;
constexpr size_t kDescriptionMax = 511;

struct OtherDevice {
    int32_t id;
    Gamepad* pad;  // null: the pool was empty when it came
};

struct GamepadState {
    PadDevices* devices = nullptr;
    std::vector<std::unique_ptr<Gamepad>> slots;
    int32_t standardDevice[kStandardSlots] = {-1, -1, -1, -1};
    std::vector<OtherDevice> others;
    std::vector<Gamepad*> freePads;  // the top is the back
    bool unsupportedNoted = false;
};
GamepadState g;

int32_t SlotOf(const Gamepad* pad) {
    for (size_t i = 0; i < g.slots.size(); ++i)
        if (g.slots[i].get() == pad) return static_cast<int32_t>(i);
    return -1;
}

void QueueConnectionEvent(const Gamepad* pad, bool connected) {
    const int32_t map = DsMap_CreateFromPairs({
        {"event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost"},
        {"pad_index", static_cast<double>(SlotOf(pad)), nullptr},
    });
    Async_QueueMapEvent(map, kSystemEvent);
}

// Standard controllers are read when their interface started and the game asks for them.
bool StandardEnabled() {
    return g.devices && g.devices->ControllersAvailable() && (GameData_Header.featureFlags & 4);
}

bool Listed(const std::vector<PadDeviceInfo>& list, int32_t id) {
    for (const PadDeviceInfo& d : list)
        if (d.id == id) return true;
    return false;
}

bool Known(int32_t id) {
    for (int32_t s = 0; s < kStandardSlots; ++s)
        if (g.standardDevice[s] == id) return true;
    for (const OtherDevice& d : g.others)
        if (d.id == id) return true;
    return false;
}

// Follows the devices that came and went since the last look.
void Rescan() {
    const std::vector<PadDeviceInfo> list = g.devices->List();
    for (int32_t s = 0; s < kStandardSlots; ++s) {
        if (g.standardDevice[s] < 0 || Listed(list, g.standardDevice[s])) continue;
        g.standardDevice[s] = -1;
        g.slots[s]->SetDescription("");
        g.slots[s]->SetConnected(false);
    }
    for (size_t i = 0; i < g.others.size();) {
        if (Listed(list, g.others[i].id)) {
            ++i;
            continue;
        }
        if (Gamepad* pad = g.others[i].pad) {
            pad->SetConnected(false);
            pad->SetDescription("");
            g.freePads.push_back(pad);
        }
        g.others.erase(g.others.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const bool standard = StandardEnabled();
    const bool others = static_cast<int32_t>(g.slots.size()) > kStandardSlots;
    for (const PadDeviceInfo& d : list) {
        if (Known(d.id)) continue;
        if (d.controller) {
            // A controller is only ever a standard pad, never one of the others.
            if (!standard) continue;
            for (int32_t s = 0; s < kStandardSlots; ++s) {
                if (g.standardDevice[s] >= 0) continue;
                g.standardDevice[s] = d.id;
                g.slots[s]->SetConnected(true);
                g.slots[s]->SetDescription(d.name.c_str());
                break;
            }
        } else if (others) {
            Gamepad* pad = nullptr;
            if (!g.freePads.empty()) {
                pad = g.freePads.back();
                g.freePads.pop_back();
                pad->SetDescription(d.name.c_str());
                pad->SetConnected(true);
            }
            g.others.push_back({d.id, pad});
        }
    }
}

void PollOthers() {
    float buttons[kOtherButtons];
    float axes[kOtherAxes];
    JoystickReading r;
    for (OtherDevice& d : g.others) {
        r = JoystickReading{};
        if (!g.devices->ReadJoystick(d.id, &r)) {
            if (d.pad) d.pad->SetConnected(false);
            continue;
        }
        if (!d.pad) continue;
        std::fill(std::begin(buttons), std::end(buttons), 0.0f);
        std::fill(std::begin(axes), std::end(axes), 0.0f);
        const int32_t nb = std::min<int32_t>(r.buttonCount, kOtherButtons);
        for (int32_t i = 0; i < nb; ++i)
            buttons[i] = r.buttons[i] ? 1.0f : 0.0f;
        const int32_t na = std::min<int32_t>(r.axisCount, JoystickReading::kMaxAxes);
        for (int32_t i = 0; i < na; ++i)
            axes[i] = std::clamp(static_cast<float>(r.axes[i]) / 32767.0f, -1.0f, 1.0f);
        for (int32_t k = 0; k < JoystickReading::kMaxHats && k < r.hatCount; ++k) {
            if (r.hats[k] < 0) continue;  // centred: both 0
            const float a = static_cast<float>(r.hats[k]) * 3.141592f / 18000.0f;
            axes[32 + 2 * k] = std::sin(a);
            axes[33 + 2 * k] = std::cos(a);
        }
        d.pad->Update(buttons, axes);
        d.pad->SetConnected(true);
    }
}

void PollStandard() {
    if (!StandardEnabled()) return;
    for (int32_t s = 0; s < kStandardSlots; ++s) {
        Gamepad* pad = g.slots[s].get();
        const int32_t id = g.standardDevice[s];
        if (id < 0 || !pad->Connected()) continue;
        ControllerReading c;
        if (!g.devices->ReadController(id, &c)) {
            g.standardDevice[s] = -1;
            pad->SetDescription("");
            pad->SetConnected(false);
            continue;
        }
        float buttons[kStandardButtons];
        for (int32_t i = 0; i < kStandardButtons; ++i)
            buttons[i] = (c.buttons >> i) & 1 ? 1.0f : 0.0f;
        buttons[10] = c.leftTrigger / 256.0f;
        buttons[11] = c.rightTrigger / 256.0f;
        const float axes[kStandardAxes] = {c.thumbLX / 32768.0f, c.thumbLY / 32768.0f, c.thumbRX / 32768.0f,
                                           c.thumbRY / 32768.0f};
        pad->Update(buttons, axes);
        g.devices->Rumble(id, pad->vibrationLeft, pad->vibrationRight);
    }
}

void FreeTable() {
    g.slots.clear();
    g.others.clear();
    g.freePads.clear();
    std::fill(std::begin(g.standardDevice), std::end(g.standardDevice), -1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One pad

Gamepad::Gamepad(int32_t buttons, int32_t axes)
    : buttonCount_(buttons),
      axisCount_(axes),
      buttons_(buttons, 0.0f),
      previousButtons_(buttons, 0.0f),
      axes_(axes, 0.0f),
      previousAxes_(axes, 0.0f) {
    TraceConsole->Output("GAMEPAD: %d axis values (last) at 0x%x\n", axes,
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(previousAxes_.data())));
}

void Gamepad::SetConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    QueueConnectionEvent(this, on);
    if (!on) {
        std::fill(buttons_.begin(), buttons_.end(), 0.0f);
        std::fill(previousButtons_.begin(), previousButtons_.end(), 0.0f);
        std::fill(axes_.begin(), axes_.end(), 0.0f);
        std::fill(previousAxes_.begin(), previousAxes_.end(), 0.0f);
    }
}

void Gamepad::SetDescription(const char* text) {
    if (!text) return;
    std::string t(text, strnlen(text, kDescriptionMax));
    if (t != description_) description_ = std::move(t);
}

int32_t Gamepad::ButtonCount() const {
    return connected_ ? buttonCount_ : 0;
}
int32_t Gamepad::AxisCount() const {
    return connected_ ? axisCount_ : 0;
}

void Gamepad::Update(const float* buttons, const float* axes) {
    previousButtons_.swap(buttons_);
    previousAxes_.swap(axes_);
    std::copy(buttons, buttons + buttonCount_, buttons_.begin());
    std::copy(axes, axes + axisCount_, axes_.begin());
}

bool Gamepad::Read(int32_t code, float* now, float* before) const {
    if (code < 0) return false;
    if (code & 0x1000) {
        const int32_t n = code & ~(0x1000 | 0x2000 | 0x4000);
        if (n >= axisCount_) return false;
        const bool negative = code & 0x2000;
        auto side = [&](float v) {
            if (negative) return v < -deadZone ? std::fabs(v) : 0.0f;
            return v > -deadZone ? v : 0.0f;
        };
        *now = side(axes_[n]);
        *before = side(previousAxes_[n]);
        return true;
    }
    if (code >= ButtonCount()) return false;
    *now = buttons_[code];
    *before = previousButtons_[code];
    return true;
}

bool Gamepad::ButtonDown(int32_t code) const {
    float now, before;
    return Read(code, &now, &before) && now >= threshold;
}
bool Gamepad::ButtonPressed(int32_t code) const {
    float now, before;
    return Read(code, &now, &before) && now >= threshold && before < threshold;
}
bool Gamepad::ButtonReleased(int32_t code) const {
    float now, before;
    return Read(code, &now, &before) && now < threshold && before >= threshold;
}
float Gamepad::ButtonValue(int32_t code) const {
    float now, before;
    return Read(code, &now, &before) ? now : 0.0f;
}

float Gamepad::AxisValue(int32_t code) const {
    if (code < 0) return 0.0f;
    if (code & 0x1000) {
        const int32_t n = code & 0xFFF;
        return n < ButtonCount() ? buttons_[n] : 0.0f;
    }
    const int32_t n = code & ~0x8000;
    if (n >= AxisCount()) return 0.0f;
    float v = axes_[n];
    if (deadZone > 0.0f) {
        const float m = std::fabs(v);
        v = m < deadZone ? 0.0f : std::copysign((m - deadZone) / (1.0f - deadZone), v);
    }
    return (code & 0x8000) ? -v : v;
}

// ---------------------------------------------------------------------------------------------
// The slot table

void Gamepad_SetDevices(PadDevices* devices) {
    g.devices = devices;
}

void Gamepad_Start() {
    FreeTable();
    if (!g.devices) return;  // no device interface: no table, as when it cannot start
    for (int32_t i = 0; i < kStandardSlots; ++i)
        g.slots.push_back(std::make_unique<Gamepad>(kStandardButtons, kStandardAxes));
    if (!RunConfig.noDirectInput) {
        for (int32_t i = 0; i < kOtherPads; ++i)
            g.slots.push_back(std::make_unique<Gamepad>(kOtherButtons, kOtherAxes));
        for (int32_t i = kOtherPads - 1; i >= 0; --i)  // the first pad on top
            g.freePads.push_back(g.slots[kStandardSlots + i].get());
    }
    g.devices->Update();
    Rescan();
}

void Gamepad_Poll() {
    if (!g.devices) return;
    g.devices->Update();
    if (g.slots.empty()) return;
    Rescan();
    if (!RunConfig.noDirectInput) PollOthers();
    PollStandard();
}

void Gamepad_AnnounceConnected() {
    for (const auto& pad : g.slots)
        if (pad->Connected()) QueueConnectionEvent(pad.get(), true);
}

void Gamepad_Free() {
    FreeTable();
}

void Gamepad_ResetState() {
    FreeTable();
    g = GamepadState{};
}

int32_t Gamepad_SlotCount() {
    return static_cast<int32_t>(g.slots.size());
}

Gamepad* Gamepad_Slot(int32_t slot) {
    return (slot >= 0 && slot < Gamepad_SlotCount()) ? g.slots[slot].get() : nullptr;
}

bool Gamepad_IsSupported() {
    return g.devices && g.devices->ControllersAvailable();
}

bool Gamepad_CheckSupported() {
    if (Gamepad_IsSupported()) return true;
    if (!g.unsupportedNoted) {
        g.unsupportedNoted = true;
        TraceConsole->Output("!!!!! xinput1_3.dll not found. Gamepad support disabled\n");
    }
    return false;
}

bool Gamepad_IsStandardSlot(int32_t slot) {
    return slot >= 0 && slot < kStandardSlots;
}

void Gamepad_SetLight(int32_t slot, uint32_t rgb) {
    if (!g.devices) return;
    if (Gamepad_IsStandardSlot(slot) && g.standardDevice[slot] >= 0) {
        g.devices->SetLight(g.standardDevice[slot], rgb);
        return;
    }
    const Gamepad* pad = Gamepad_Slot(slot);
    for (const OtherDevice& d : g.others)
        if (pad && d.pad == pad) g.devices->SetLight(d.id, rgb);
}

// ---------------------------------------------------------------------------------------------
// Legacy joysticks

bool Gamepad_JoystickReadAll(int32_t index, GamepadJoystick* out) {
    if (!g.devices || index < 0) return false;
    const std::vector<PadDeviceInfo> list = g.devices->List();
    if (index >= static_cast<int32_t>(list.size())) return false;
    JoystickReading r;
    if (!g.devices->ReadJoystick(list[index].id, &r)) return false;
    *out = GamepadJoystick{};
    out->name = list[index].name;
    out->axes = r.axisCount;
    out->buttons = r.buttonCount;
    out->hasPov = r.hatCount > 0;
    for (int32_t i = 0; i < 6; ++i)
        out->position[i] = i < r.axisCount ? static_cast<int32_t>(r.axes[i]) + 32768 : 32767;
    for (int32_t i = 0; i < 32 && i < r.buttonCount; ++i)
        if (r.buttons[i]) out->buttonBits |= 1u << i;
    out->pov = r.hatCount > 0 ? r.hats[0] : -1;
    return true;
}

bool Gamepad_JoystickPresent(int32_t index) {
    GamepadJoystick j;
    return Gamepad_JoystickReadAll(index, &j);
}

bool Gamepad_JoystickRead(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons) {
    GamepadJoystick j;
    if (!Gamepad_JoystickReadAll(index, &j)) return false;
    *x = j.position[0];
    *y = j.position[1];
    *buttons = j.buttonBits;
    return true;
}
