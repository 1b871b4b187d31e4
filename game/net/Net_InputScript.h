// The input script of "-inputscript": lines of input that a head-less test feeds to the window
// procedure, keyed by the step (counted from 1), by the simulation tick (tickrate2, once the match
// runs), by the loading screen's wait for its click, or by the main menu's lobby lists:
//
//   step 130: left press at (960, 540)      a click: down now, up at the next step
//   loaded: left press at (960, 540)
//   tick 400: left hold at (100, 100)       down and held ...
//   tick 402: left release at (1500, 900)   ... moved and let go (a drag)
//   tick 420: right press at (700, 500)
//   tick 300: left press at unit of side 1  the side's first unit (lowest u_id): the camera is
//                                           centred on it, and two steps later it is pressed
//   tick 300: left press at unit of side 1 kind 7   the same among the side's units of kind 7
//   tick 500: key 13                        a key (virtual-key code) pressed and let go
//   tick 501: text gg                       typed characters
//   tick 1220: close                        the window closed (the game ends)
//   menu 100: left press at (1790, 30)      100 steps after the main menu first exists
//   lobbies 1: pointer at (1500, 88)        the pointer moved there, no button; once the lobby
//                                           browser lists at least one lobby
//   roster 2: key 79                        once the lobby's roster holds at least two players
//   loaded+60: key 27                       60 steps after the loading screen began its wait
//   room main+1: capture menu               1 step after the game last entered the room "main";
//                                           "capture NAME" writes the frame last drawn as NAME.png
//                                           (a quarter of the window each way) beside the
//                                           -debugoutput file
//
// "#" starts a comment; blank lines are skipped. Each line fires once, at the first poll whose
// moment has reached it; of the lines due together, one a step, in file order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Files/IO/IO_WindowMessages.h"

namespace net::test {

struct ScriptLine {
    enum class When { Step, Tick, Loaded, Menu, Lobbies, Roster, Room } when = When::Step;
    int64_t at = 0;    // the step, tick or count; for Loaded and Room the steps after it
    std::string room;  // When::Room: the room's name
    enum class Act { Press, Hold, Release, Pointer, Key, Text, Close, Capture } act = Act::Press;
    bool right = false;
    int32_t x = 0, y = 0;
    int32_t unitSide = 0;  // "at unit of side S": the point is that unit's, found as the line fires
    int32_t unitKind = 0;  // "... kind K": only units of that kind (c_c_id); 0 any
    int32_t key = 0;
    std::string text;  // Text: the characters; Capture: the picture's name
    int line = 0;
};

// The lines of a script; false with "line N: why" in *error at the first bad line.
bool ParseInputScript(const std::string& text, std::vector<ScriptLine>* lines, std::string* error);

// Where the game stands at a poll.
struct Moment {
    int64_t nextStep = 0;   // the step the next input latch belongs to (from 1)
    int64_t tick = -1;      // tickrate2 while the match runs, else -1
    bool loaded = false;    // the loading screen waits for its click
    bool menu = false;      // the main menu exists
    int64_t lobbies = 0;    // rows of the main menu's lobby browser
    int64_t roster = 0;     // players in the main menu's lobby roster
    std::string room = "";  // the current room's name
};

class InputFeed {
public:
    explicit InputFeed(std::vector<ScriptLine> lines)
        : lines_(std::move(lines)), done_(lines_.size()), aimed_(lines_.size(), -1) {}
    // Posts the messages due at this moment: the ups of the previous step's clicks and keys first.
    // A line at a unit whose side has none is dropped.
    void Poll(const Moment& now, const std::function<void(const WindowMessage&)>& post);
    // What a capture line does with its name (nothing until set).
    void OnCapture(std::function<void(const std::string&)> capture) { capture_ = std::move(capture); }
    // Whether any line captures a frame (the run must then draw).
    bool Captures() const;

private:
    std::vector<ScriptLine> lines_;
    std::vector<bool> done_;
    std::vector<int64_t> aimed_;       // a unit line: the step the camera was centred at, -1 before
    std::vector<WindowMessage> next_;  // the ups of the clicks and keys of the last step polled
    int64_t nextStep_ = 0;
    int64_t menuSince_ = -1;    // the first step polled with the main menu, -1 before
    int64_t loadedSince_ = -1;  // the step the loading screen's latest wait began, -1 before
    bool loadedLast_ = false;   // the loading screen waited at the last poll
    std::string room_;          // the room of the last poll
    int64_t roomSince_ = -1;    // the step the game last entered it
    std::function<void(const std::string&)> capture_;
};

// The game's moment (the step counter, the tick object, the loading screen, the menu's lists).
Moment CurrentMoment();
// The window point over the middle of the side's unit of lowest u_id (of the kind, unless 0), as
// view 0 shows it; false when the side has no such unit. AimAtUnit centres the match camera on it (shown from
// the next step).
bool LocateUnit(int32_t side, int32_t kind, int32_t* x, int32_t* y);
bool AimAtUnit(int32_t side, int32_t kind);

}  // namespace net::test
