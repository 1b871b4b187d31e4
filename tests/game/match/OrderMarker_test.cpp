// The controller's user event 0: the order marker and the minimap ping of a right-click order.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class OrderMarker : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        client = Make(obj::client_main);
        Var(client, iv::att_inst) = -4;
        Var(ctrl, iv::bound_x1) = 1000;
        Var(ctrl, iv::bound_x2) = 3000;
        Var(ctrl, iv::bound_y1) = 500;
        Var(ctrl, iv::bound_y2) = 1500;
        roomWidth = Slot(ctrl, bv::room_width).Real();
    }
    void Click(double x, double y) {
        PointAt(x, y);
        Var(ctrl, iv::marker_var) = 1;
        Perform(ctrl, EVENT_OTHER, 10);
    }
    std::vector<double> L(InstanceVar v) { return Numbers(Var(ctrl, v)); }
    void Clear() {
        for (InstanceVar v : {iv::marker_x, iv::marker_y, iv::marker_type, iv::marker_frame, iv::poi_x, iv::poi_y,
                              iv::poi_frame, iv::poi_col})
            Call(fn::ds_list_clear, {Var(ctrl, v)});
    }
    CInstance* ctrl = nullptr;
    CInstance* client = nullptr;
    double roomWidth = 0;
};

TEST_F(OrderMarker, AWorldClickMarksThePointAndPingsItsMinimapPixel) {
    Click(2000, 1000);  // the centre of the bounds
    EXPECT_EQ(L(iv::marker_x), std::vector<double>{2000});
    EXPECT_EQ(L(iv::marker_y), std::vector<double>{1000});
    EXPECT_EQ(L(iv::marker_type), std::vector<double>{spr::spr_land_move});
    EXPECT_EQ(L(iv::marker_frame), std::vector<double>{0});
    EXPECT_EQ(L(iv::poi_x), std::vector<double>{128});
    EXPECT_EQ(L(iv::poi_y), std::vector<double>{128});
    EXPECT_EQ(L(iv::poi_frame), std::vector<double>{0});
    EXPECT_EQ(L(iv::poi_col), std::vector<double>{16777215});
    EXPECT_EQ(Real(ctrl, iv::marker_var), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(OrderMarker, MinimapPixelsSpanTheBounds) {
    struct Case {
        double mx, my, wx, wy;
    };
    for (const Case& c : {Case{0, 0, 1000, 500}, Case{128, 64, 2000, 750}, Case{255, 255, 1000 + 2000 * 255.0 / 256,
                                                                                 500 + 1000 * 255.0 / 256}}) {
        SCOPED_TRACE(c.mx);
        Clear();
        Click(c.mx, c.my);
        EXPECT_EQ(L(iv::marker_x), std::vector<double>{c.wx});
        EXPECT_EQ(L(iv::marker_y), std::vector<double>{c.wy});
        EXPECT_EQ(L(iv::poi_x), std::vector<double>{c.mx});
        EXPECT_EQ(L(iv::poi_y), std::vector<double>{c.my});
    }
    // Pixel 256 would be bound_x2: the formula at its end.
    Clear();
    Click(1000 + 2000, 1500);
    EXPECT_EQ(L(iv::poi_x), std::vector<double>{256});
    EXPECT_EQ(L(iv::poi_y), std::vector<double>{256});
}

TEST_F(OrderMarker, AClickOnAUnitPingsWithoutAMarker) {
    UnitSetup u;
    u.x = 640;
    u.y = 640;
    Var(client, iv::att_inst) = Place(u)->id;
    Click(2000, 1000);
    EXPECT_TRUE(L(iv::marker_x).empty());
    EXPECT_TRUE(L(iv::marker_type).empty());
    EXPECT_EQ(L(iv::poi_x), std::vector<double>{128});
    EXPECT_EQ(Real(ctrl, iv::marker_var), 0);
}

TEST_F(OrderMarker, OutsideBothAreasOnlyTheMarkerKindIsAdded) {
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{256, 100}, {roomWidth - 256, 100}, {100, 256}}) {
        SCOPED_TRACE(x);
        Clear();
        Click(x, y);
        EXPECT_TRUE(L(iv::marker_x).empty());
        EXPECT_TRUE(L(iv::poi_x).empty());
        EXPECT_EQ(L(iv::marker_type), std::vector<double>{spr::spr_land_move});
        EXPECT_EQ(L(iv::marker_frame), std::vector<double>{0});
    }
}

TEST_F(OrderMarker, NothingWhileDisarmedAndNoPingWithoutABoundSpan) {
    PointAt(2000, 1000);
    Var(ctrl, iv::marker_var) = 0;
    Perform(ctrl, EVENT_OTHER, 10);
    EXPECT_TRUE(L(iv::marker_type).empty());
    EXPECT_EQ(Real(ctrl, iv::marker_var), 0);

    Var(ctrl, iv::bound_x2) = 1000;
    Click(2000, 1000);
    EXPECT_EQ(L(iv::marker_x), std::vector<double>{2000});
    EXPECT_TRUE(L(iv::poi_x).empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test
