// The right press of the client: the target under the pointer, who answers, and the message 1
// that goes out.
#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "game/net/NetFixture.h"

using namespace wq;

namespace net_test {
namespace {

class Orders : public NetTest {
protected:
    void StartOrders() {
        StartNet();
        ctrl = Controller();
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::editing) = 0;
        Var(ctrl, iv::game_height_offset) = 0;
        Var(Console(), iv::o_linedraw) = 1;
        Slot(Console(), bv::visible) = 0;
        Of(obj::tick, iv::tick_h) = 1200;
        roomWidth = Slot(ctrl, bv::room_width).Real();
        ASSERT_EQ(Slot(ctrl, bv::room).Real(), room::offline);
    }
    // A unit whose footprint is under room point (mx, my) when `under`, else far from it.
    CInstance* Soldier(double uId, double side, bool selected, double mx = 0, double my = 0, bool under = false) {
        double x = 320, y = 320;
        if (under) {
            x = ((my + 1970) / 32 + (mx - 5888) / 64) * 32;
            y = ((my + 1970) / 32 - (mx - 5888) / 64) * 32;
        }
        CInstance* u = Unit(uId, side, x, y);
        Var(u, iv::selected) = selected ? 1 : 0;
        Var(u, iv::str) = 0;
        Var(u, iv::c_w) = 1;
        Var(u, iv::c_h) = 1;
        Var(u, iv::real_offset) = 0;
        Var(u, iv::height) = 0;
        Var(u, iv::flash_me) = 0;
        Slot(u, bv::visible) = 1;
        return u;
    }
    void Press(double mx, double my) {
        PointAt(mx, my);
        packets.clear();
        Perform(client, EVENT_MOUSE, 54);
    }
    size_t Lines() { return Numbers(Var(ctrl, iv::dest_x)).size(); }
    CInstance* ctrl = nullptr;
    double roomWidth = 0;
};

TEST_F(Orders, ThreeUnitsMoveInOneFortyByteMessage) {
    StartOrders();
    for (double id : {17, 23, 31})
        Soldier(id, 1, true);
    Soldier(40, 2, false);
    Press(1000, 500);
    const double mx = Slot(client, bv::mouse_x).Real(), my = Slot(client, bv::mouse_y).Real();
    ASSERT_TRUE(mx > 256 && mx < roomWidth - 256);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 40u);
    const double px = mx - Of(obj::grid_handle, iv::offset_x).Real();
    const double py = my - Of(obj::grid_handle, iv::offset_y).Real() + 18;
    std::vector<uint32_t> words = U32s(packets[0]);
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 7),
              (std::vector<uint32_t>{1, 1, 1200, 3, 0, static_cast<uint32_t>(static_cast<int32_t>(px)),
                                     static_cast<uint32_t>(static_cast<int32_t>(py))}));
    // The local side's ids, each once, in the order a with block visits the units.
    std::sort(words.begin() + 7, words.end());
    EXPECT_EQ(std::vector<uint32_t>(words.begin() + 7, words.end()), (std::vector<uint32_t>{17, 23, 31}));
    EXPECT_EQ(Lines(), 3u);
    EXPECT_EQ(Numbers(Var(ctrl, iv::dest_colour)), (std::vector<double>{16777215, 16777215, 16777215}));
    EXPECT_TRUE(Call(fn::ds_list_empty, {Var(client, iv::list_select)}).Truth());
}

// A message holds at most 1017 ids (4096 bytes): a larger selection goes out as several, every id
// once.
TEST_F(Orders, ASelectionOverTheLimitIsSplitIntoFullMessages) {
    StartOrders();
    for (int id = 1; id <= 1018; ++id)
        Soldier(id, 1, true);
    Press(1000, 500);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].size(), 4096u);
    EXPECT_EQ(packets[1].size(), 32u);
    std::vector<uint32_t> ids;
    for (const std::vector<uint8_t>& packet : packets) {
        const std::vector<uint32_t> words = U32s(packet);
        EXPECT_EQ(words[3], words.size() - 7);
        ids.insert(ids.end(), words.begin() + 7, words.end());
    }
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 1018u);
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 1018u);
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(Orders, TargetsAndPressesThatSendNothing) {
    StartOrders();
    // Only another side's unit selected: it answers, nothing is sent.
    CInstance* theirs = Soldier(50, 2, true);
    Press(1000, 500);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(Real(theirs, iv::voice_type), 1);

    // In the sidebar strip: nothing is sent, nobody answers, but the enemy under the pointer
    // blinks and becomes the order's instance.
    CInstance* mine = Soldier(17, 1, true);
    const double sx = roomWidth - 100, sy = 500;
    PointAt(sx, sy);
    CInstance* enemy = Soldier(60, 3, false, Slot(client, bv::mouse_x).Real(), Slot(client, bv::mouse_y).Real(), true);
    const size_t lines = Lines();
    Press(sx, sy);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(Real(enemy, iv::flash_me), 12);
    EXPECT_EQ(Real(client, iv::att_inst), enemy->id);
    EXPECT_EQ(Lines(), lines);

    // Neither the map view nor the minimap square: the column x = 256 below the square.
    Press(256, 600);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(Lines(), lines);

    // In the map view the same enemy is the target; an ally is none.
    PointAt(1000, 500);
    CInstance* target = Soldier(70, 3, false, Slot(client, bv::mouse_x).Real(), Slot(client, bv::mouse_y).Real(), true);
    Press(1000, 500);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0])[4], 70u);
    EXPECT_EQ(Real(mine, iv::voice_type), 2);
    Var(ctrl, iv::ally).Set(1, 3, 1);
    Press(1000, 500);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0])[4], 0u);
    EXPECT_EQ(Real(target, iv::flash_me), 12) << "still blinking from the first press";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace net_test
