// Runs the game's library scripts directly, on the runtime's type-check, array, math and string
// rows, with small stand-ins for the built-ins they call that the runtime does not register yet
// (message boxes, drawing). The stand-ins record what the scripts asked of them, with the trace
// frame current at the time; every call notes the trace chain.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace scripts_test {

struct Recorded {
    std::string call;   // "show_message ASSERTION ERROR: ...", "draw_text -2 -2 hp" ...
    std::string frame;  // the trace chain, newest first: "wql_Script_assert<wql_Script_array_init"
    int32_t line;       // the newest frame's line
};
std::vector<Recorded>& Log();
// What the mouse stand-ins answer: the left button pressed this step, held, and the position
// (room coordinates) that the mouse_x and mouse_y variables read when a test hooks them up.
struct MouseState {
    bool pressed = false;
    bool held = false;
    int x = 0, y = 0;
};
MouseState& Mouse();
// The trace chain at each built-in call, in order, as "<newest<...<oldest<".
std::vector<std::string>& FramesSeen();
// The recorded calls of one built-in, without its name.
std::vector<std::string> CallsOf(const std::string& builtin);

class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls a compiled script with these arguments; the result starts undefined.
    static wq::Value Run(CompiledCodeRoutine entry, std::initializer_list<wq::Value> args);
    // A one-row array of the values, and an array of rows.
    static wq::Value Row(std::initializer_list<wq::Value> items);
    static wq::Value Rows(std::initializer_list<std::initializer_list<wq::Value>> rows);
    // The text form of a value, arrays as [a, b], rows as [[a], [b]].
    static std::string Show(const wq::Value& v);
};

}  // namespace scripts_test
