// The placed map objects' fixture: the editor fixture with the input lock released, objects made
// on cells (visible, as their alarm 0 leaves them), the editor's cursor set, one instance's events
// run, and the captured client packets sent back to the client as the server relays them.
//
//   StartPlaced();
//   CInstance* w = MakeAt(obj::waypoint, 100, 100);  // on cell (100, 100), visible
//   EditorCursor(w);                                  // editor_ui.mouse_xx_z, mouse_yy_z on it
//   Press(w); StepObject(w);
//   RelayPackets();                                   // every captured packet back, as kind 2
#pragma once

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "game/editor/EditorFixture.h"

namespace placed_test {

class PlacedTest : public editor_test::EditorTest {
protected:
    using EditorTest::Real;
    using EditorTest::Var;
    static double Real(CInstance* i, wq::BuiltinVar v) { return wq::Slot(i, v).Real(); }
    static wq::BuiltinCell Var(CInstance* i, wq::BuiltinVar v) { return wq::Slot(i, v); }

    void StartPlaced();
    static CInstance* MakeAt(int32_t object, int column, int row, bool visible = true);
    void EditorCursor(double x, double y);
    void EditorCursor(CInstance* on);
    static void Press(CInstance* i) { Perform(i, EVENT_MOUSE, 53); }
    static void RightPress(CInstance* i) { Perform(i, EVENT_MOUSE, 54); }
    static void Release(CInstance* i) { Perform(i, EVENT_MOUSE, 56); }
    static void Key(CInstance* i, int key) { Perform(i, EVENT_KEYPRESS, key); }
    static void StepObject(CInstance* i) { Perform(i, EVENT_STEP, 0); }
    static void UserEvent(CInstance* i, int n) { Perform(i, EVENT_OTHER, 10 + n); }
    // The event for every active instance of the object, in instance order.
    static void ForAll(int32_t object, int32_t type, int32_t number);
    // Every captured packet delivered to the client with sender kind 2, then forgotten.
    void RelayPackets();
    static void SetViewOrigin(double x, double y);
};

}  // namespace placed_test
