// The match controller's test fixture: the game's own data file loaded through the runtime's
// loader with the compiled game's code table and every built-in library, over test backends:
// the headless platform (input injected as the window would send it), scripted dialogs (nothing
// waits for a player), the recording graphics device and 2-D drawing layer, the loopback sound
// output, a seeded random generator, and a save area and working directory of the test's own.
//
//   StartMatch();                       // the console, then the match room as a match starts it
//   CInstance* ctrl = Controller();     // the one ingame_sys
//   PointAt(6000, 3000);                // the pointer, in room pixels
//   RecordCalls({"tile_set_blend"});    // these built-ins are logged, then run as they are
//   Perform(ctrl, EVENT_OTHER, 24);     // one event of one instance
//   Step();                             // a whole game step, and the room change it asked for
//
// Built-ins are the runtime's own; RecordCalls only wraps them. Each test starts from the loaded
// game: in a process of its own forked from a parent that loaded it once (support/ForkedTests.h),
// or, when the tests run in one process, after a reset and a load of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Object/Object_Class.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

class CInstance;

namespace match_test {

// Every line written to a console.
class LineConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.emplace_back(text);
    }
    bool Has(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A unit (test_u) as the controller's events read it; Place sets the variables after its Create.
struct UnitSetup {
    double x = 0, y = 0;  // grid position of the anchor cell's centre
    int side = 1;
    int str = 0;  // 1: a structure
    int cw = 1, ch = 1;
    double flyheight = 0;
    int selectable = 1;
    int selected = 0;
    int fogged = 0;
    bool visible = true;
};

// The backends the loaded game is bound to, shared by the tests that start from one load.
struct ControllerBackends {
    HeadlessPlatform platform;
    ScriptedDialogs dialogs;
    RecordingDevice device;
    RecordingDraw draw;
    std::vector<uint8_t> data;  // the data file, which the loaded game points into
};

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest();

    void SetUp() override;
    void TearDown() override;

    // The persistent console, as start-up makes it, then the match room: its creation code makes
    // readytoload, obj_scroll, sidebar, tick, ingame_sys and audio_engine.
    void StartMatch();
    // The first active ingame_sys, or null.
    static CInstance* Controller();
    static CInstance* Console();
    // A new instance of the object; its Create event has run.
    static CInstance* Make(int32_t object, double x = 0, double y = 0);
    static CInstance* Place(const UnitSetup& unit);
    // One event of the instance, with it as self and other.
    static void Perform(CInstance* self, int32_t type, int32_t number);
    // A whole game step (without drawing), then the room change it asked for.
    void Step(int count = 1);

    // Input, as the window sends it; the step's input latch takes it over (and it holds at once
    // for events run directly).
    void PointAt(double roomX, double roomY);
    // The pointer over grid position (gx, gy) drawn `height` pixels up: the room point that the
    // coordinate scripts map back onto it (within their 2-unit round trip).
    void PointAtGrid(double gx, double gy, double height = 0);
    void HoldKey(int key, bool down = true);
    // The left button goes down (up) at the pointer; the next step's mouse phase sees it.
    void LeftButton(bool down);

    // The built-ins named are logged into `calls` as "<name> <arg> <arg>..." and then run.
    void RecordCalls(std::initializer_list<const char*> names);
    std::vector<std::string> CallsOf(const std::string& name) const;
    // The same, only the calls made with that instance as self.
    std::vector<std::string> CallsBy(const std::string& name, int32_t self) const;

    // Values through the kit, with a frame of the test's own.
    static wq::Value Call(wq::Builtin f, std::initializer_list<wq::CallArg> args = {});
    // A built-in the game's table does not list, by name.
    static wq::Value CallByName(const char* name, std::initializer_list<wq::Value> args = {});
    static wq::Cell Var(CInstance* instance, wq::InstanceVar var) { return wq::Slot(instance, var); }
    static double Real(CInstance* instance, wq::InstanceVar var) { return wq::Slot(instance, var).Real(); }
    static std::vector<double> Numbers(const wq::Value& list);
    static std::vector<std::string> Texts(const wq::Value& list);
    // The ids of the object's active instances, in the runtime's instance order.
    static std::vector<int32_t> IdsOf(int32_t object);
    // A save-area path as a test reads it back ("" when the sandbox refuses it).
    std::string SavePath(const std::string& relative) const;

private:
    ControllerBackends& backends_;

protected:
    HeadlessPlatform& platform;
    ScriptedDialogs& dialogs;
    RecordingDevice& device;
    RecordingDraw& draw;
    LineConsole trace, message;
    std::vector<std::string> errors;  // fatal script errors and built-in error reports
    std::vector<std::string> calls;   // the recorded built-ins
    std::vector<int32_t> callers;     // the id of each recorded call's self (-1 none)
    std::string saveRoot, bundleRoot;
    std::vector<uint8_t>& data;

private:
    static void ShowViewZero();
    bool prepared_ = false;  // started from the parent's loaded game
    bool setUp_ = false;
    std::string keptSaveRoot_;
    bool hadSaveRoot_ = false;
};

}  // namespace match_test
