// The shared routines of game/common that units and the match call: the isometric conversions
// against the coordinate scripts, footprint cells, the u32 message sender and the particle entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Packet.h"
#include "common/Common_Particles.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class CommonTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
};

TEST_F(CommonTest, IsometricConversionsGiveTheScriptsResults) {
    using Routine = Value (*)(const Value&, const Value&);
    const struct {
        const char* name;
        Routine routine;
        CompiledCodeRoutine script;
    } pairs[] = {
        {"iso_x", common::IsoX, wql_Script_iso_x},
        {"iso_y", common::IsoY, wql_Script_iso_y},
        {"grid_iso_x", common::GridIsoX, wql_Script_grid_iso_x},
        {"grid_iso_y", common::GridIsoY, wql_Script_grid_iso_y},
        {"grid_iso_x_noround", common::GridIsoXNoRound, wql_Script_grid_iso_x_noround},
        {"grid_iso_y_noround", common::GridIsoYNoRound, wql_Script_grid_iso_y_noround},
    };
    // Cell corners and centres, fractions, negatives, the far side of the map and the room points
    // that sit on a diamond's edge (where floor decides the cell).
    const double points[][2] = {{0, 0},        {16, 16},      {100.5, 70.25}, {-64, 16},    {-0.001, 5},
                                {12160, 12160}, {5888, -1968}, {5888, -1970},  {5950, -1990}, {6000, 100},
                                {5920, -1954},  {5856, -1954}, {1e6, -1e6}};
    Scope s("common_test", Controller(), Controller());
    for (const auto& pair : pairs)
        for (const auto& p : points) {
            SCOPED_TRACE(std::string(pair.name) + " " + std::to_string(p[0]) + ", " + std::to_string(p[1]));
            const Value ours = pair.routine(p[0], p[1]);
            const Value script = s.Script(pair.script, {p[0], p[1]});
            EXPECT_EQ(ours.Kind(), ValueKind::Real);
            EXPECT_EQ(ours.Real(), script.Real());
        }
    // A few values by hand, so a change of both sides together is caught.
    EXPECT_EQ(common::IsoX(100, 70).Real(), 5918);
    EXPECT_EQ(common::IsoY(100, 70).Real(), -1883);
    EXPECT_EQ(common::GridIsoX(5888, -1968).Real(), 16);
    EXPECT_EQ(common::GridIsoYNoRound(5950, -1990).Real(), -51);
}

TEST_F(CommonTest, FootprintOffsetsCountUpWhileBelowTheBounds) {
    using Offsets = std::vector<common::CellOffset>;
    const struct {
        double w, h;
        Offsets cells;
    } cases[] = {
        {1, 1, {{0, 0}}},
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        // A fractional bound covers the next whole cell too; 0 or less covers nothing.
        {1.5, 1, {{0, 0}, {1, 0}}},
        {0, 4, {}},
        {3, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(common::FootprintOffsets(c.w, c.h), c.cells);
    }
}

TEST_F(CommonTest, AU32MessageIsWrittenFromTheBufferStartAndSentWhole) {
    Scope s("common_test", Controller(), Controller());
    common::SendU32Packet(s, {1, 800, 3});  // no client yet: nothing is sent
    EXPECT_TRUE(packets.empty());

    StartClient(41);
    common::SendU32Packet(s, {1, 430, 2, 4000000000.0, 0});
    common::SendU32Packet(s, {7});
    ASSERT_EQ(packets.size(), 2u);
    const std::vector<uint8_t> first = {1, 0, 0, 0, 0xAE, 1, 0, 0, 2, 0, 0, 0, 0, 0x28, 0x6B, 0xEE, 0, 0, 0, 0};
    EXPECT_EQ(packets[0], first);
    // The second starts over at the buffer start: the leftovers beyond it are not sent.
    EXPECT_EQ(U32s(packets[1]), std::vector<uint32_t>{7});
    EXPECT_EQ(packetSockets, (std::vector<double>{41, 41}));
}

TEST_F(CommonTest, AParticleEntryGoesIntoAllTwentyOneListsInOrder) {
    const InstanceVar lists[] = {
        iv::part_col,         iv::part_x,           iv::part_y,         iv::part_sprite,   iv::part_frame,
        iv::part_frame_var,   iv::part_scale_x,     iv::part_scale_y,   iv::part_scale_x_var,
        iv::part_scale_y_var, iv::part_bounce,      iv::part_rot,       iv::part_rot_var,  iv::part_alpha,
        iv::part_alpha_var,   iv::part_height,      iv::part_x_speed,   iv::part_y_speed,  iv::part_z_speed,
        iv::part_g_speed,     iv::part_time};
    common::Particle p;
    Value* fields[] = {&p.col,       &p.x,         &p.y,       &p.sprite,  &p.frame,       &p.frame_var,
                       &p.scale_x,   &p.scale_y,   &p.scale_x_var, &p.scale_y_var, &p.bounce, &p.rot,
                       &p.rot_var,   &p.alpha,     &p.alpha_var,   &p.height,  &p.x_speed, &p.y_speed,
                       &p.z_speed,   &p.g_speed,   &p.time};
    static_assert(std::size(fields) == 21 && std::size(lists) == 21);
    for (size_t k = 0; k < 21; ++k)
        *fields[k] = 100.0 + static_cast<double>(k);
    Scope s("common_test", Controller(), Controller());
    common::AppendParticle(s, p);
    p.time = 7;
    common::AppendParticle(s, p);
    for (size_t k = 0; k < 21; ++k) {
        SCOPED_TRACE(k);
        const double second = k == 20 ? 7 : 100.0 + static_cast<double>(k);
        EXPECT_EQ(Numbers(Var(Controller(), lists[k])), (std::vector<double>{100.0 + static_cast<double>(k), second}));
    }
}

}  // namespace
}  // namespace match_test
