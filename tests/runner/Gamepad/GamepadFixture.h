// Gamepads over a fake device layer: controllers and plain joysticks that tests plug, press and
// unplug, the gamepad and joystick rows called by name, and the connection events read back from
// the asynchronous request list.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Input.h"
#include "Files/Function/Function_Table.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/Gamepad/Gamepad_Devices.h"
#include "Files/Runner/Runner_Reset.h"
#include "support/OwnedValue.h"

namespace padtest {

using Val = testsupport::Val;

class FakePads : public PadDevices {
public:
    struct Device {
        PadDeviceInfo info;
        ControllerReading controller;
        JoystickReading joystick;
        float rumbleLeft = 0, rumbleRight = 0;
        uint32_t light = 0;
    };

    int32_t Plug(const char* name, bool controller, int axes = 2, int buttons = 8, int hats = 0) {
        Device d;
        d.info = {nextId++, controller, name};
        d.joystick.axisCount = axes;
        d.joystick.buttonCount = buttons;
        d.joystick.hatCount = hats;
        devices.push_back(d);
        return d.info.id;
    }
    void Unplug(int32_t id) {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].info.id == id) devices.erase(devices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Device& At(int32_t id) {
        for (Device& d : devices)
            if (d.info.id == id) return d;
        ADD_FAILURE() << "no device " << id;
        return devices.front();
    }

    bool ControllersAvailable() const override { return controllers; }
    void Update() override {}
    std::vector<PadDeviceInfo> List() override {
        std::vector<PadDeviceInfo> list;
        for (const Device& d : devices)
            list.push_back(d.info);
        return list;
    }
    bool ReadController(int32_t id, ControllerReading* out) override {
        for (const Device& d : devices)
            if (d.info.id == id) return *out = d.controller, true;
        return false;
    }
    bool ReadJoystick(int32_t id, JoystickReading* out) override {
        for (const Device& d : devices)
            if (d.info.id == id) return *out = d.joystick, true;
        return false;
    }
    void Rumble(int32_t id, float left, float right) override {
        for (Device& d : devices)
            if (d.info.id == id) d.rumbleLeft = left, d.rumbleRight = right;
    }
    void SetLight(int32_t id, uint32_t rgb) override {
        for (Device& d : devices)
            if (d.info.id == id) d.light = rgb;
    }

    bool controllers = true;
    std::vector<Device> devices;
    int32_t nextId = 100;
};

class TraceCapture : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        out += text;
    }
    std::string out;
};

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        TraceConsole = &trace;
        GamepadFunctions_Register();
        Function_Input_Register();
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
    }
    void TearDown() override {
        results.clear();
        Runtime_ResetAll();
    }

    // The pads over `devices` from the window's creation on.
    void Start(PadDevices* devices) {
        Gamepad_SetDevices(devices);
        Gamepad_Start();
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
    double Real(const char* name, std::vector<Val> args = {}) { return Call(name, std::move(args)).real(); }

    // The connection events queued since the last call, as "discovered 0" / "lost 4", in order.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> events;
        for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next) {
            int32_t map = -1;
            const int32_t event = c->process(c, c->userData, &map);
            EXPECT_EQ(event, 75);
            CDS_Map* m = DsMap_Get(map);
            if (!m) continue;
            Val type("event_type"), pad("pad_index");
            const CDS_MapEntry* t = m->Find(&type.v);
            const CDS_MapEntry* p = m->Find(&pad.v);
            if (!t || !p) continue;
            std::string kind = Val::Of(&t->value).text();
            if (kind.rfind("gamepad ", 0) == 0) kind = kind.substr(8);
            events.push_back(kind + " " + std::to_string(static_cast<int>(p->value.real)));
        }
        Async_ResetRequests();
        return events;
    }

    TraceCapture trace;
    std::deque<Val> results;
};

}  // namespace padtest
