// Step-phase tests: a loaded test world (WorldTest) whose handlers write what they saw into one
// log, with a solid sprite of 16 x 16 pixels and 4 frames at index 0, and the loop's state cleared
// before and after (WorldTest resets every area).
#pragma once

#include <string>
#include <vector>

#include "Files/Base/Base_Common.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Window.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Object/Object_Class.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Run/Run_Timing.h"
#include "runner/World/WorldTestSupport.h"

class PhaseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Sprite_Init();
        world::AddSolidSprite(16, 16, 4, 0, 0, false);  // sprite 0
        Log().clear();
    }

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Handler `code` logs "<label> <self id>".
    static void Record(int code, const std::string& label) {
        world::Handlers()[code] = [label](CInstance* self, CInstance*) {
            Log().push_back(label + " " + std::to_string(self->id));
        };
    }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(Log());
        return out;
    }
};
