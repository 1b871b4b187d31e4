// The shared map edit as every client applies the server's copies.
#include "Files/Object/Object_Instance.h"
#include "game/net/NetFixture.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace net_test {
namespace {

using W = net::PacketWriter;

class EditorActions : public NetTest {
protected:
    void StartEditing() {
        StartNet();
        Var(Controller(), iv::editing) = 1;
    }
    static W Four(double id, double a, double b, double c, double d = 2) {
        return std::move(W(2, id).u32(d).u32(a).u32(b).u32(c));
    }
};

TEST_F(EditorActions, PlacementsMovesAndTheEraser) {
    StartEditing();
    // Two 129 at one point: one resource, and mouse_inst keeps it.
    Receive(Four(129, 5888, 0, 1));
    Receive(Four(129, 5888, 0, 1));
    ASSERT_EQ(IdsOf(obj::resource).size(), 1u);
    const int32_t resource = IdsOf(obj::resource).front();
    EXPECT_EQ(Real(client, iv::mouse_inst), resource);
    EXPECT_EQ(Real(Instance_FindById(resource), iv::side), 2);
    // Another kind may share the point.
    Receive(Four(131, 5888, 0, 1));
    EXPECT_EQ(IdsOf(obj::light).size(), 1u);

    // A move recolours from the light grid plus the base colour, at most 255 a channel.
    CInstance* r = Instance_FindById(resource);
    Var(r, iv::u_id) = 40;
    Var(Console(), iv::base_rgb_red) = 100;
    Var(Console(), iv::base_rgb_green) = 5;
    Var(Console(), iv::base_rgb_blue) = 0;
    double column = 0, row = 0;
    net::MapCellOf(5952, 32, &column, &row);
    Call(fn::ds_grid_set, {Of(obj::grid_light, iv::grid_red), column, row, 200});
    Call(fn::ds_grid_set, {Of(obj::grid_light, iv::grid_green), column, row, 10});
    Receive(W(2, 128).u32(2).u32(40).u32(5952).u32(32));
    EXPECT_EQ(Slot(r, bv::x).Real(), 5952);
    EXPECT_EQ(Real(r, iv::red), 255);
    EXPECT_EQ(Real(r, iv::green), 15);
    EXPECT_EQ(Real(r, iv::col), 255 + 256 * 15);

    // Eraser size 1 takes what lies 32 away and keeps what lies 33 away.
    CInstance* near = Make(obj::waypoint, 6000, 532);
    CInstance* far = Make(obj::waypoint, 6033, 500);
    const int32_t nearId = near->id, farId = far->id;
    Receive(Four(2555, 6000, 500, 1));
    EXPECT_FALSE(Alive(nearId));
    EXPECT_TRUE(Alive(farId));
    Receive(Four(2555, 6033, 500, 7));  // no such size
    EXPECT_TRUE(Alive(farId));
    Receive(Four(2555, 6033, 500, 0));
    EXPECT_FALSE(Alive(farId));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EditorActions, RotationsWrapBodyAndTurretApart) {
    StartEditing();
    CInstance* u = Make(obj::unit_ed_placehold, 100, 100);
    Var(u, iv::u_id) = 9;
    Var(u, iv::current_angle) = 36;
    Var(u, iv::turret_angle) = 0;
    Receive(W(2, 104).u32(1).u32(9).u32(0).u32(0));  // body up
    Receive(W(2, 104).u32(1).u32(9).u32(1).u32(1));  // turret down
    EXPECT_EQ(Real(u, iv::current_angle), 0);
    EXPECT_EQ(Real(u, iv::turret_angle), 36);
    Receive(W(2, 104).u32(1).u32(9).u32(0).u32(1));
    Receive(W(2, 104).u32(1).u32(9).u32(2).u32(1));  // neither
    EXPECT_EQ(Real(u, iv::current_angle), 36);
    EXPECT_EQ(Real(u, iv::turret_angle), 36);
}

TEST_F(EditorActions, StrokesAndTheEditorSwitch) {
    StartEditing();
    CInstance* editor = Make(obj::editor_ui);
    Var(editor, iv::tile_set_c) = -1;
    // A cliff stroke hands kind 5 to the editor whatever the sender painted.
    Receive(W(2, 120).u32(1).u32(5888).u32(0).u32(3).u32(4).u32(2).u32(2).u32(3).u32(1).u32(0));
    EXPECT_EQ(Real(editor, iv::tile_set_c), 5);
    EXPECT_EQ(Real(editor, iv::paint_height_cliff), 2);
    EXPECT_EQ(Real(editor, iv::set_w), 2);
    // A brush over 32 cells or a point off the map is dropped.
    Receive(W(2, 101).u32(1).u32(5888).u32(0).u32(3).u32(4).u32(0).u32(2).u32(0).u32(33).u32(1).u32(0));
    Receive(W(2, 101).u32(1).u32(0).u32(0).u32(3).u32(4).u32(0).u32(2).u32(0).u32(3).u32(1).u32(0));
    EXPECT_EQ(Real(editor, iv::tile_set_c), 5);
    Receive(W(2, 101).u32(1).u32(5888).u32(0).u32(3).u32(4).u32(0).u32(2).u32(0).u32(3).u32(1).u32(0));
    EXPECT_EQ(Real(editor, iv::tile_set_c), 2);
    EXPECT_EQ(Real(editor, iv::set_w), 3);

    // With the editor off no editor message acts.
    Var(Controller(), iv::editing) = 0;
    Receive(Four(106, 700, 700, 1));
    Receive(Four(2400, 700, 700, 3));
    Receive(W(2, 2000).u32(1).u32(700).u32(700).u32(1).u32(2).u32(3).u32(4).u32(5));
    EXPECT_TRUE(IdsOf(obj::waypoint).empty());
    EXPECT_TRUE(IdsOf(obj::debris).empty());
    EXPECT_TRUE(IdsOf(obj::light).empty());
    Var(Controller(), iv::editing) = 1;
    Receive(Four(2400, 700, 700, 3));
    ASSERT_EQ(IdsOf(obj::debris).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::debris).front()), iv::type), 3);
}

}  // namespace
}  // namespace net_test
