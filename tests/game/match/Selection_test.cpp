// Selection by mouse: the controller's global left press, hold and release and its right press.
#include <gtest/gtest.h>

#include <functional>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

struct Point {
    double x, y;
};
// Room position of a unit's anchor cell centre at grid position (gx, gy), as drawn.
Point RoomOf(double gx, double gy) {
    return {5888 + (gx - gy), -1952 + gx / 2 + gy / 2 - 16};
}

class Selection : public ControllerTest {
public:
    void SetUp() override {
        ControllerTest::SetUp();
        Global(gv::iam) = 1;
        StartMatch();
        ctrl = Controller();
        RecordCalls({"event_perform"});
    }
    void Press(Point p) {
        PointAt(p.x, p.y);
        Perform(ctrl, EVENT_MOUSE, 53);
    }
    void Hold(Point p) {
        PointAt(p.x, p.y);
        Perform(ctrl, EVENT_MOUSE, 50);
    }
    void Release() { Perform(ctrl, EVENT_MOUSE, 56); }
    // Press at a, drag to b, let go there.
    void Drag(Point a, Point b) {
        Press(a);
        Hold(b);
        Release();
    }
    static CInstance* Own(double gx, double gy, int str = 0, int cw = 1, int ch = 1, int selected = 0) {
        UnitSetup u;
        u.x = gx;
        u.y = gy;
        u.str = str;
        u.cw = cw;
        u.ch = ch;
        u.selected = selected;
        return Place(u);
    }
    static int Selected(CInstance* unit) { return Var(unit, iv::selected).Int(); }
    CInstance* ctrl = nullptr;
};

struct Expect {
    CInstance* unit;
    int selected;
    int acks;
};

// Three cell centres near the middle of the map, and room points around them.
constexpr double kA = 3216, kB = 3280;

TEST_F(Selection, GesturesSelectAndDeselectTheLocalSidesUnits) {
    struct Case {
        const char* what;
        // Places the units (what each must show afterwards) and makes the gesture.
        std::function<std::vector<Expect>(Selection&)> run;
        int recType;
        int drawRect = 0;
    };
    const Case cases[] = {
        {"a click with no movement hits by the footprint only",
         [](Selection& t) {
             CInstance* u = Own(kA, kA);
             CInstance* other = Own(kB, kA, 0, 1, 1, 1);
             t.Drag(RoomOf(kA, kA), RoomOf(kA, kA));
             return std::vector<Expect>{{u, 1, 1}, {other, 0, 0}};
         },
         0},
        {"a press near the left edge starts no rectangle and the release there changes nothing",
         [](Selection& t) {
             CInstance* kept = Own(kA, kA, 0, 1, 1, 1);
             Var(t.ctrl, iv::mouse_x1) = 7;
             t.Press({100, 1200});
             EXPECT_EQ(Real(t.ctrl, iv::draw_rect), 0);
             EXPECT_EQ(Real(t.ctrl, iv::mouse_x1), 7);
             // Held there, the far corner sits at the view's right side.
             t.Hold({200, 1400});
             t.Release();
             return std::vector<Expect>{{kept, 1, 0}};
         },
         1, 0},  // from (7, 0) to (1664, 1400): right and below
        {"a point on both a structure and a unit selects both, and pruning leaves the unit",
         [](Selection& t) {
             CInstance* building = Own(kA, kA, 1, 2, 2);
             CInstance* unit = Own(kA - 32, kA - 32);
             t.Drag(RoomOf(kA - 32, kA - 32), RoomOf(kA - 32, kA - 32));
             return std::vector<Expect>{{building, 0, 1}, {unit, 1, 1}};
         },
         0},
        {"a click on a structure alone keeps it",
         [](Selection& t) {
             CInstance* building = Own(kA, kA, 1, 2, 2);
             t.Drag(RoomOf(kA, kA), RoomOf(kA, kA));
             return std::vector<Expect>{{building, 1, 1}};
         },
         0},
        {"a rectangle over structures only selects nothing and clears the old selection",
         [](Selection& t) {
             CInstance* s1 = Own(kA, kA, 1);
             CInstance* s2 = Own(kB, kA, 1);
             CInstance* old = Own(kA + 1280, kA, 0, 1, 1, 1);
             t.Drag({5700, 1100}, {6100, 1400});
             return std::vector<Expect>{{s1, 0, 0}, {s2, 0, 0}, {old, 0, 0}};
         },
         1},
        {"a rectangle drawn up and to the left takes the units inside",
         [](Selection& t) {
             CInstance* in = Own(kA, kA);
             CInstance* out = Own(kA + 1280, kA);
             t.Drag({6100, 1400}, {5700, 1100});
             return std::vector<Expect>{{in, 1, 1}, {out, 0, 0}};
         },
         3},
        {"units of other sides and units that cannot be selected are never touched",
         [](Selection& t) {
             UnitSetup enemy;
             enemy.x = kA;
             enemy.y = kA;
             enemy.side = 2;
             CInstance* e = Place(enemy);
             CInstance* fixed = Own(kB, kA, 0, 1, 1, 1);
             Var(fixed, iv::selectable) = 0;
             t.Drag({5700, 1100}, {6100, 1400});
             return std::vector<Expect>{{e, 0, 0}, {fixed, 1, 0}};
         },
         1},
        {"a locked camera changes no selection",
         [](Selection& t) {
             Var(Instance_FindById(IdsOf(obj::obj_scroll).front()), iv::locked) = 1;
             CInstance* kept = Own(kB, kA, 0, 1, 1, 1);
             CInstance* clicked = Own(kA, kA);
             Var(t.ctrl, iv::rec_type) = 9;
             t.Drag(RoomOf(kA, kA), RoomOf(kA, kA));
             return std::vector<Expect>{{kept, 1, 0}, {clicked, 0, 0}};
         },
         9, 1},  // the rectangle is neither measured nor closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Expect> expected = c.run(*this);
        for (const Expect& e : expected) {
            EXPECT_EQ(Selected(e.unit), e.selected) << "unit " << e.unit->id;
            // Each unit the release took was acknowledged once (user event 14), nothing else.
            EXPECT_EQ(CallsBy("event_perform", e.unit->id), std::vector<std::string>(e.acks, "7 24"))
                << "unit " << e.unit->id;
        }
        EXPECT_EQ(Real(ctrl, iv::rec_type), c.recType);
        EXPECT_EQ(Real(ctrl, iv::draw_rect), c.drawRect);
        // Clean slate for the next row.
        for (const Expect& e : expected)
            Instance_Destroy(e.unit);
        for (int32_t id : IdsOf(obj::obj_scroll))
            Var(Instance_FindById(id), iv::locked) = 0;
        calls.clear();
        callers.clear();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Selection, HoldingRRunsEachUnitsRKeyEventOnceWithoutAcknowledgement) {
    std::vector<CInstance*> units = {Own(kA, kA), Own(kB, kA), Own(kA, kB)};
    HoldKey(82);
    Drag({5700, 1100}, {6100, 1400});
    for (CInstance* u : units) {
        EXPECT_EQ(Selected(u), 1);
        EXPECT_EQ(CallsBy("event_perform", u->id), std::vector<std::string>{"9 82"}) << u->id;
        EXPECT_EQ(Real(u, iv::voice_type), 5);  // untouched: no acknowledgement
    }
    // Without R each is acknowledged instead.
    HoldKey(82, false);
    calls.clear();
    callers.clear();
    Drag({5700, 1100}, {6100, 1400});
    for (CInstance* u : units) {
        EXPECT_EQ(CallsBy("event_perform", u->id), std::vector<std::string>{"7 24"}) << u->id;
        EXPECT_EQ(Real(u, iv::voice_type), 0);
    }
}

TEST_F(Selection, ThePressStartsTheRectangleOnlyInPlay) {
    struct Case {
        const char* what;
        std::function<void(Selection&)> arrange;
        Point at;
        bool starts;
    };
    const Case cases[] = {
        {"in play", [](Selection&) {}, {6000, 1200}, true},
        {"the console open", [](Selection&) { Slot(Console(), bv::visible) = 1; }, {6000, 1200}, false},
        {"another controller state",
         [](Selection& t) { Var(t.ctrl, iv::my_state) = 2; },
         {6000, 1200},
         false},
        {"near the left edge", [](Selection&) {}, {256, 1200}, false},
        {"near the right edge", [](Selection&) {}, {12000 - 256, 1200}, false},
        {"just inside the right margin", [](Selection&) {}, {12000 - 257, 1200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Var(ctrl, iv::draw_rect) = 0;
        Var(ctrl, iv::mouse_x1) = 0;
        Var(ctrl, iv::my_state) = 0;
        Slot(Console(), bv::visible) = 0;
        c.arrange(*this);
        const Point at = c.at;
        Press(at);
        EXPECT_EQ(Real(ctrl, iv::draw_rect), c.starts ? 1 : 0);
        EXPECT_EQ(Real(ctrl, iv::mouse_x1), c.starts ? at.x : 0);
    }
    // Over a bounds handle the corner stays but the rectangle still starts.
    Var(ctrl, iv::draw_rect) = 0;
    Var(ctrl, iv::mouse_x1) = 1234;
    Var(ctrl, iv::bound_state) = 3;
    Press({6400, 1300});
    EXPECT_EQ(Real(ctrl, iv::draw_rect), 1);
    EXPECT_EQ(Real(ctrl, iv::mouse_x1), 1234);
}

TEST_F(Selection, TheHeldCornerFollowsThePointerAwayFromTheEdges) {
    Hold({6000, 1500});
    EXPECT_EQ(Real(ctrl, iv::mouse_x2), 6000);
    EXPECT_EQ(Real(ctrl, iv::mouse_y2), 1500);
    Slot(ctrl, bv::view_yview, 0) = 0;
    Hold({100, 900});
    EXPECT_EQ(Real(ctrl, iv::mouse_x2), 1920 - 256);  // the view's right side
    EXPECT_EQ(Real(ctrl, iv::mouse_y2), 900);
    Slot(Console(), bv::visible) = 1;
    Hold({7000, 1700});
    EXPECT_EQ(Real(ctrl, iv::mouse_x2), 1920 - 256);  // the console holds it
}

TEST_F(Selection, TogglingAPlayerRowTwiceRestoresTheAlliance) {
    Var(ctrl, iv::tab_bar_real) = 0;
    // The toggle of row i: x 996 to 1124, y strictly within 16 of 268 + 32 i (view at 0, 0).
    struct Case {
        int row;
        double mine, theirs;         // before; row 1 is the local side's own, one element
        std::vector<double> status;  // after the first and the second click
    };
    for (const Case& c : {Case{4, 0, 0, {2, 0}}, Case{5, 0, 1, {3, 1}}, Case{1, 1, 1, {0, 3}}}) {
        SCOPED_TRACE(c.row);
        Var(ctrl, iv::ally).Set(1, c.row, c.mine);
        Var(ctrl, iv::ally).Set(c.row, 1, c.theirs);
        for (size_t click = 0; click < 2; ++click) {
            Press({1000, 268.0 + 32 * c.row + 15});
            EXPECT_EQ(Var(ctrl, iv::ally).At(1, c.row).Real(), click == 0 ? 1 - c.mine : c.mine);
            EXPECT_EQ(Numbers(Var(ctrl, iv::status_list))[c.row], c.status[click]);
        }
        if (c.row != 1) {
            EXPECT_EQ(Var(ctrl, iv::ally).At(c.row, 1).Real(), c.theirs);  // theirs is untouched
        }
    }
    // Off the toggle, or with the board closed, nothing changes.
    Press({1130, 268.0 + 32 * 4});
    Press({1000, 268.0 + 32 * 4 + 16});
    Var(ctrl, iv::tab_bar_real) = 32;
    Press({1000, 268.0 + 32 * 4});
    EXPECT_EQ(Var(ctrl, iv::ally).At(1, 4).Real(), 0);
}

TEST_F(Selection, EitherButtonClosesTheChatInput) {
    for (int event : {53, 54}) {
        SCOPED_TRACE(event);
        Var(ctrl, iv::message_on) = 1;
        Var(ctrl, iv::message_target) = 32;
        Slot(ctrl, bv::keyboard_string) = "half a line";
        PointAt(6000, 500);
        Perform(ctrl, EVENT_MOUSE, event);
        EXPECT_EQ(Real(ctrl, iv::message_on), 0);
        EXPECT_EQ(Real(ctrl, iv::message_target), 0);
        EXPECT_STREQ(Slot(ctrl, bv::keyboard_string).Get().Text(), "");
    }
    // A left press on the strip itself leaves it open.
    Var(ctrl, iv::message_on) = 1;
    PointAt(6000, 1080 - 20);
    Perform(ctrl, EVENT_MOUSE, 53);
    EXPECT_EQ(Real(ctrl, iv::message_on), 1);
}

TEST_F(Selection, AHeldBoundsHandleIsLetGoOnRelease) {
    Var(ctrl, iv::editing) = 1;
    Var(ctrl, iv::bound_state) = 6;
    CInstance* editor = Make(obj::editor_ui);
    Var(editor, iv::view_setting).Set(10, 1);
    Press({900, 500});  // outside the four panels
    EXPECT_EQ(Real(ctrl, iv::bound_resize), 6);
    Release();
    EXPECT_EQ(Real(ctrl, iv::bound_resize), 0);
    // On a panel, or with the bounds view off, no handle is taken.
    Press({100, 500});
    EXPECT_EQ(Real(ctrl, iv::bound_resize), 0);
    Var(editor, iv::view_setting).Set(10, 0);
    Press({900, 500});
    EXPECT_EQ(Real(ctrl, iv::bound_resize), 0);
}

}  // namespace
}  // namespace match_test

namespace match_test {
namespace {

// Through whole steps: the step's mouse phase raises the controller's global events before its
// step event, so the step sees the selection of the same step.
TEST_F(Selection, AClickOverWholeStepsSelectsBeforeTheStepChoosesTheCursor) {
    CInstance* unit = Own(kA, kA);
    Call(fn::ds_list_add, {Var(ctrl, iv::my_unit_list), unit->id});
    UnitSetup enemy;
    enemy.x = kB;
    enemy.y = kA;
    enemy.side = 2;
    Place(enemy);
    const Point at = RoomOf(kA, kA);
    PointAt(at.x, at.y);
    LeftButton(true);
    Step();
    EXPECT_EQ(Real(ctrl, iv::draw_rect), 1);
    LeftButton(false);
    PointAtGrid(kB, kA);
    Step();
    EXPECT_EQ(Real(ctrl, iv::draw_rect), 0);
    // The release went to the enemy's cell: the own unit is deselected again.
    EXPECT_EQ(Selected(unit), 0);

    PointAt(at.x, at.y);
    LeftButton(true);
    Step();
    LeftButton(false);
    Step();
    EXPECT_EQ(Selected(unit), 1);
    EXPECT_EQ(Real(ctrl, iv::rec_type), 0);
    // Over the enemy with an own unit selected, the same step shows the attack cursor.
    PointAtGrid(kB, kA);
    Step();
    EXPECT_EQ(Slot(ctrl, bv::cursor_sprite).Real(), spr::mouse_1_attack);
}

}  // namespace
}  // namespace match_test
