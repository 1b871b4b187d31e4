// The placed map objects' shared input and step: selection, the double-press window, the lock,
// Ctrl, the right press, the Delete key, and the drag's move messages through the relay.
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"
#include "Files/Object/Object_Instance.h"
#include "game/editor/placed/PlacedFixture.h"

using namespace wq;

namespace placed_test {
namespace {

constexpr int kC = 150, kR = 150;

TEST_F(PlacedTest, SecondPressOpensThePanelOnlyInsideTheWindow) {
    StartPlaced();
    const struct {
        int delay;  // steps between the two presses
        bool opens;
        double pOpenAfter;  // p_open right after the second press
    } cases[] = {{1, false, 30}, {2, true, 29}, {30, true, 1}, {31, false, 31}};
    for (const auto& c : cases) {
        DestroyAll(obj::waypoint);
        DestroyAll(obj::unit_ed_prop);
        Var(editor, iv::lock) = 0;
        for (InstanceVar corner :
             {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
            Var(editor, corner) = 7;
        CInstance* w = MakeAt(obj::waypoint, kC, kR);
        EditorCursor(w);
        Press(w);
        EXPECT_EQ(Real(w, iv::selected), 1);
        EXPECT_EQ(Real(w, iv::move), 1);
        EXPECT_EQ(Real(w, iv::p_open), 31);
        EXPECT_EQ(Ed(iv::select_tool_x1) + Ed(iv::select_tool_y2), 0);
        for (int k = 0; k < c.delay; ++k)
            StepObject(w);
        EXPECT_EQ(Real(w, iv::p_open), 31 - c.delay);
        Press(w);
        EXPECT_EQ(IdsOf(obj::unit_ed_prop).size(), c.opens ? 1u : 0u) << "delay " << c.delay;
        EXPECT_EQ(Real(w, iv::p_open), c.pOpenAfter) << "delay " << c.delay;
        if (c.opens) {
            CInstance* panel = Instance_FindById(IdsOf(obj::unit_ed_prop)[0]);
            EXPECT_EQ(Real(panel, iv::win_type), 1);
            EXPECT_EQ(Real(panel, iv::child), Real(w, bv::id));
            EXPECT_EQ(Real(w, iv::move), 0);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, LockCtrlRightPressAndDelete) {
    StartPlaced();
    CInstance* w = MakeAt(obj::waypoint, kC, kR);
    CInstance* l = MakeAt(obj::light, kC + 2, kR);
    CInstance* f = MakeAt(obj::debris, kC + 4, kR);

    // The lock freezes selected, move and p_open.
    Var(editor, iv::lock) = 1;
    EditorCursor(w);
    Press(w);
    EXPECT_EQ(Real(w, iv::selected) + Real(w, iv::move) + Real(w, iv::p_open), 0);
    Var(editor, iv::lock) = 0;
    Press(w);
    Var(editor, iv::lock) = 1;
    EditorCursor(0, 0);
    Release(w);
    EXPECT_EQ(Real(w, iv::move), 1);
    Var(editor, iv::lock) = 0;

    // A release off the object with Ctrl held keeps it selected; without Ctrl it goes.
    HoldKey(17);
    Input({});
    Release(w);
    EXPECT_EQ(Real(w, iv::selected), 1);
    EXPECT_EQ(Real(w, iv::move), 0);
    HoldKey(17, false);
    Input({});
    Release(w);
    EXPECT_EQ(Real(w, iv::selected), 0);

    // A right press deselects the shown layers only.
    for (CInstance* i : {w, l, f})
        Var(i, iv::selected) = 1;
    Var(editor, iv::view_setting).Set(12, 0);
    for (CInstance* i : {w, l, f})
        RightPress(i);
    EXPECT_EQ(Real(w, iv::selected) + Real(l, iv::selected), 0);
    EXPECT_EQ(Real(f, iv::selected), 1);
    Var(editor, iv::view_setting).Set(12, 1);

    // Delete: none while a panel is open, then every selected one, invisible too, with a dialog open.
    const int32_t wid = Real(w, bv::id), lid = Real(l, bv::id), fid = Real(f, bv::id);
    Var(w, iv::selected) = 1;
    Var(l, bv::visible) = 0;
    Var(l, iv::selected) = 1;
    CInstance* panel = Make(obj::unit_ed_prop);
    for (CInstance* i : {w, l, f})
        Key(i, 46);
    EXPECT_TRUE(Alive(wid) && Alive(lid) && Alive(fid));
    Instance_Destroy(panel);
    Var(editor, iv::lock) = 0;
    Var(editor, iv::saveas) = 1;
    for (CInstance* i : {w, l, f})
        Key(i, 46);
    EXPECT_FALSE(Alive(wid) || Alive(lid) || Alive(fid));
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, DragSendsMovesThatTheRelayApplies) {
    StartPlaced();
    Global(gv::iam) = 2;
    CInstance* w = MakeAt(obj::waypoint, kC, kR);
    Var(w, bv::y) = 2000;
    Var(w, iv::selected) = 1;
    Var(w, iv::move) = 1;
    CursorAtCell(kC + 3, kR);
    EditorCursor(CellX(kC + 3, kR), CellY(kC + 3, kR));
    StepObject(w);
    EXPECT_EQ(Real(w, bv::depth), -3892);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 107, 2, static_cast<uint32_t>(Real(w, iv::u_id)),
                                                       static_cast<uint32_t>(CellX(kC + 3, kR)),
                                                       static_cast<uint32_t>(CellY(kC + 3, kR))}));
    EXPECT_EQ(Real(w, bv::x), CellX(kC, kR));  // the step never moves it
    RelayPackets();
    EXPECT_EQ(Real(w, bv::x), CellX(kC + 3, kR));
    EXPECT_EQ(Real(w, bv::y), CellY(kC + 3, kR));

    // Onto another waypoint: nothing goes.
    MakeAt(obj::waypoint, kC + 6, kR);
    CursorAtCell(kC + 6, kR);
    EditorCursor(CellX(kC + 6, kR), CellY(kC + 6, kR));
    StepObject(w);
    EXPECT_TRUE(packets.empty());

    // A trigger sends 108 and stands still until the relay brings it back.
    CInstance* t = MakeAt(obj::trigger, kC, kR + 6);
    Var(t, iv::selected) = 1;
    Var(t, iv::move) = 1;
    CursorAtCell(kC + 2, kR + 6);
    EditorCursor(CellX(kC + 2, kR + 6), CellY(kC + 2, kR + 6));
    StepObject(t);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0])[1], 108u);
    EXPECT_EQ(Real(t, bv::x), CellX(kC, kR + 6));
    RelayPackets();
    EXPECT_EQ(Real(t, bv::x), CellX(kC + 2, kR + 6));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Ctrl+C on a trigger: its settings and every parameter of each row's kind, action kind 28 too.
TEST_F(PlacedTest, TriggerCopyTakesEveryParameterOfEachRowsKind) {
    StartPlaced();
    CInstance* t = MakeAt(obj::trigger, kC, kR);
    Var(t, iv::fireonce) = 0;
    Var(t, iv::disabled) = 1;
    CallByName("ds_list_add", {Var(t, iv::table_y_event).Get(), 5});    // 5 parameters
    CallByName("ds_list_add", {Var(t, iv::table_y_action).Get(), 28});  // 2 parameters
    for (int p = 0; p < 6; ++p) {
        Var(t, iv::table_x_event).Set(p, 0, 10 + p);
        Var(t, iv::table_x_action).Set(p, 0, 20 + p);
    }
    Var(t, iv::selected) = 1;
    Key(t, 67);
    EXPECT_NE(Ed(iv::paste_type), 1);                        // C alone copies nothing
    Window_PostMessage(WindowMessage_Make(WM_KEYDOWN, 17));  // the trigger reads the device's state
    Key(t, 67);
    EXPECT_EQ(Ed(iv::paste_type), 1);
    EXPECT_EQ(Ed(iv::t_once), 0);
    EXPECT_EQ(Ed(iv::t_disabled), 1);
    EXPECT_EQ(Ed(iv::t_e_size), 1);
    EXPECT_EQ(Ed(iv::t_a_size), 1);
    EXPECT_EQ(Var(editor, iv::t_a_list).At(0).Real(), 28);
    EXPECT_EQ(Var(editor, iv::t_e_table).At(4, 0).Real(), 14);
    EXPECT_EQ(Var(editor, iv::t_e_table).At(5, 0).Real(), 0);  // beyond the kind's parameters
    EXPECT_EQ(Var(editor, iv::t_a_table).At(1, 0).Real(), 21);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, IdsComeFromEachKindsCounter) {
    StartPlaced();
    const struct {
        int32_t object;
        GlobalVar counter;
        std::vector<double> taken;
        double start;
        std::vector<double> want;  // the ids of objects made one after another
        double counterAfter;
    } cases[] = {
        {obj::waypoint, gv::waypoint_uid, {3, 4}, 3, {5}, 6},
        {obj::light, gv::light_uid, {0, 2}, 0, {1, 3}, 4},
        {obj::resource, gv::resource_uid, {5, 6}, 5, {7}, 8},
        {obj::soundscape, gv::soundscape_uid, {5, 6}, 5, {7}, 8},
        {obj::soundscape, gv::soundscape_uid, {6}, 5, {5}, 6},
    };
    for (const auto& c : cases) {
        DestroyAll(c.object);
        for (double id : c.taken)
            Var(MakeAt(c.object, kC, kR), iv::u_id) = id;
        Global(c.counter) = c.start;
        for (size_t k = 0; k < c.want.size(); ++k)
            EXPECT_EQ(Real(MakeAt(c.object, kC + 1 + static_cast<int>(k), kR), iv::u_id), c.want[k])
                << c.object;
        EXPECT_EQ(Global(c.counter).Real(), c.counterAfter) << c.object;
    }
    // Foliage loaded with stored ids 1 then 0: the reader's ids come after each Create's search.
    DestroyAll(obj::debris);
    Global(gv::debris_uid) = 0;
    Var(MakeAt(obj::debris, kC, kR), iv::u_id) = 1;
    Var(MakeAt(obj::debris, kC + 1, kR), iv::u_id) = 0;
    EXPECT_EQ(Global(gv::debris_uid).Real(), 3);
    EXPECT_EQ(Real(MakeAt(obj::debris, kC + 2, kR), iv::u_id), 3);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace placed_test
