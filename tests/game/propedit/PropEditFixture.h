// The property panel's fixture: the editor draw fixture (editor in a match, the recording of the
// draw built-ins) with the editor unlocked, placed objects opening their panels, and the panel's
// events run with the pointer at offsets from view 0's corner:
//
//   CInstance* t = PlaceObject(obj::trigger);
//   AddConditions(t, {{5}, {2, 1}});        // types 5 and 2, the second negated
//   CInstance* p = Open(t);                 // user event 0, then the panel's alarm 1
//   PressAt(p, 500, 381);                   // the panel's and every picker's left press
//   ReleaseAt(p, 444, 341);                 // the left release ("Add Event")
//   DrawPanel(p);                           // the draw event in view 0's pass; lines as dumped
#pragma once

#include <string>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "game/editor/draw/EditorDrawFixture.h"

namespace propedit_test {

struct Condition {
    double type;
    double negated = 0;
};

class PropEditTest : public editor_test::EditorDrawTest {
protected:
    void SetUp() override;
    // No runtime error was raised by anything the test ran.
    void TearDown() override;

    // A placed object on the map, visible.
    static CInstance* PlaceObject(int32_t object, double x = 5888, double y = 1248);
    // The object's user event 0 and the panel it opened, after the panel's alarm 1.
    CInstance* Open(CInstance* placed);
    // Rows appended to a trigger as its picker would add them (the column after each cleared).
    static void AddConditions(CInstance* trigger, const std::vector<Condition>& rows);
    static void AddActions(CInstance* trigger, const std::vector<double>& types);
    static std::vector<double> Types(CInstance* trigger, wq::InstanceVar list);
    static std::vector<std::string> Labels(CInstance* panel, wq::InstanceVar list);
    // Element [p, k] of a trigger's parameter table.
    static wq::Value Param(CInstance* trigger, wq::InstanceVar table, int p, int k);

    // The pointer at (dx, dy) from view 0's corner.
    void PointerAt(double dx, double dy);
    // The left button pressed there: the panel's press, then every picker's.
    void PressAt(CInstance* panel, double dx, double dy);
    void ReleaseAt(CInstance* panel, double dx, double dy);
    // A key pressed this step with `typed` appended to keyboard_string: the any-key event, then the
    // key's own (Enter, Up, Down).
    void Key(CInstance* panel, int key, const char* typed = "");
    static void KeyboardString(const char* text);
    static std::string KeyboardString();
    void StepPanel(CInstance* panel) { Perform(panel, EVENT_STEP, 0); }
    void ShowConsole(bool shown) { Var(Console(), wq::bv::visible) = shown ? 1 : 0; }
    static wq::BuiltinCell Var(CInstance* i, wq::BuiltinVar v) { return wq::Slot(i, v); }
    using EditorDrawTest::Var;
    static bool PanelOpen() { return !IdsOf(wq::obj::unit_ed_prop).empty(); }

    // The panel's draw event in view 0's pass; `drawn` holds what it drew.
    void DrawPanel(CInstance* panel);
};

}  // namespace propedit_test
