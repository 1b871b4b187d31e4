// The rules editor's input tests: the rules fixture's editor, shown, with the console closed and
// view 0 away from the room's corner, and presses, releases and steps at view points:
//
//   StartInput();
//   OpenFolder(ruled::kUnit, {"Tank", "Jeep"});     // names listed, the folder open
//   Press(400, 200);                                // left press at view point (400, 200)
//   StepRules({.keys = {53}}, "5");                 // one step: key 5 down, "5" typed
#pragma once

#include <string>
#include <vector>

#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Class.h"
#include "game/rules_editor/RuledFixture.h"

namespace rules_input_test {

class RulesInputTest : public ruled_test::RuledTest {
protected:
    static constexpr double kVx = 1000, kVy = 500;

    void StartInput() {
        StartRuled();
        wq::Slot(rules, wq::bv::visible) = 1;
        wq::Slot(Console(), wq::bv::visible) = 0;
        PlaceMatchViews(kVx, kVy);
        At(0, 0);
    }
    // The pointer at view point (x, y).
    void At(double x, double y) {
        PointAt(x, y);
        if (IO_GetMouseX(0) != std::lround(kVx + x) || IO_GetMouseY(0) != std::lround(kVy + y))
            PointAt(kVx + x, kVy + y);
        ASSERT_EQ(IO_GetMouseX(0), std::lround(kVx + x));
        ASSERT_EQ(IO_GetMouseY(0), std::lround(kVy + y));
    }
    void Press(double x, double y) {
        At(x, y);
        Perform(rules, EVENT_MOUSE, 53);
    }
    void RightPress(double x, double y) {
        At(x, y);
        Perform(rules, EVENT_MOUSE, 54);
    }
    void Release(double x, double y) {
        At(x, y);
        Perform(rules, EVENT_MOUSE, 56);
    }
    // One step event with this step's input and typed text.
    void StepRules(const editor_test::StepInput& input = {}, const std::string& typed = "") {
        Input(input);
        wq::Slot(rules, wq::bv::keyboard_string) = typed.c_str();
        Perform(rules, EVENT_STEP, 0);
        Input({});
    }
    // One step with these keys gone down and this text typed.
    void StepKeys(const std::vector<int>& keys, const std::string& typed) {
        Input({});
        for (int key : keys)
            IO_KeyTables.pressed[key] = 1;
        wq::Slot(rules, wq::bv::keyboard_string) = typed.c_str();
        Perform(rules, EVENT_STEP, 0);
        Input({});
    }
    void SetConsoleOpen(bool open) { wq::Slot(Console(), wq::bv::visible) = open ? 1 : 0; }

    // The kind's names listed and its folder open.
    void OpenFolder(int32_t kind, const std::vector<std::string>& names) {
        for (const std::string& n : names)
            AddName(kind, n);
        Var(rules, wq::iv::expand_array).Set(kind, 1);
    }
    // A tab of the kind made the active one, all fields 0; its column.
    int32_t ShowTab(int32_t kind, const std::string& name = "Def") {
        const int32_t column = AddTab(kind, name);
        Var(rules, wq::iv::active_tab) = column - 1;
        Var(rules, wq::iv::active_tab_int) = column;
        Var(rules, wq::iv::active_tab_type) = kind;
        return column;
    }
    wq::Value Entry(int32_t row, int32_t column) const {
        return Var(rules, wq::iv::entry).Get().At(row, column);
    }
    void SetEntry(int32_t row, int32_t column, const wq::Value& v) {
        Var(rules, wq::iv::entry).Set(row, column, v);
    }
    // The view Y of the middle of form row `row` with the form shown from rule_start_a.
    double RowY(int32_t row) const { return 152 + 32 * (row - Real(rules, wq::iv::rule_start_a)); }
    // A press in the value column on form row `row`.
    void PressRow(int32_t row) { Press(1000, RowY(row)); }
    std::vector<std::string> ListOf(wq::InstanceVar var) const { return Texts(Var(rules, var).Get()); }
};

}  // namespace rules_input_test
