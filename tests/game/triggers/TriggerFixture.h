// The trigger tests' fixture: the match fixture's match (ruleset "test", local side 1) with
// triggers whose rows the test writes, waypoints placed at isometric room points, and the console's
// lines read back newest first.
//
//   CInstance* t = NewTrigger();
//   AddCondition(t, 1, {0, 10.5});          // kind 1: time, flag 0, limit 10.5
//   AddAction(t, 3, {7, 50});               // kind 3: set hit points of tag 7 to 50 %
//   GoLive(t);                              // dis_ingame 0
//   NextTick(t);                            // tickrate2 + 1, then the trigger's step
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/fixture/MatchFixture.h"

namespace match_test {

class TriggerTest : public MatchTest {
protected:
    void SetUp() override;

    static CInstance* NewTrigger();
    // A row of the kind with its parameters [0, row], [1, row] ... (numbers or texts); a condition
    // also gains its fulfilled flag 0.
    static void AddCondition(CInstance* trigger, const wq::Value& kind,
                             std::initializer_list<wq::Value> params);
    static void AddAction(CInstance* trigger, const wq::Value& kind, std::initializer_list<wq::Value> params);
    static void GoLive(CInstance* trigger);
    // The simulation tick advances, then the trigger's step runs.
    static void NextTick(CInstance* trigger);
    // A waypoint tagged `tag` at room point (x, y); the centre of map cell (c, r) lies under
    // WaypointAt(c, r).
    static CInstance* NewWaypoint(double tag, double x, double y);
    static CInstance* WaypointOnCell(double tag, int c, int r);
    // A unit with a fixed tag at grid position (x, y).
    static CInstance* TaggedUnit(double tag, double x, double y, double side = 1, double str = 0,
                                 double vehicle = 0);

    // A condition or action script run with the trigger as self.
    static wq::Value RunScript(CInstance* trigger, CompiledCodeRoutine script,
                               std::initializer_list<wq::Value> args);

    // The console's lines and their colours, newest first.
    static std::vector<std::string> ConsoleLines();
    static std::vector<double> ConsoleColours();
    static void Debug(bool on);

private:
    static void AddRow(CInstance* trigger, wq::InstanceVar kinds, wq::InstanceVar table,
                       const wq::Value& kind, std::initializer_list<wq::Value> params);
};

}  // namespace match_test
