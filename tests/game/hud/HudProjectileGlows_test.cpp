// The HUD's projectile glows: the discs of each kind with their cosmetic random radii, the fog cell
// a projectile is tested on, the lift, the kinds that draw nothing, and the view test.
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Iso.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Frame.h"
#include "kit/Kit_Random.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";

struct Kind {
    double id;
    int discs;
    int base, range, step;
};
constexpr Kind kKinds[] = {{1, 9, 12, 8, 2}, {2, 5, 6, 3, 2}, {3, 3, 2, 2, 1}};

class HudProjectileGlowsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Watch({"draw_set_colour"});
        fog = Var(Controller(), iv::fog_grid).Int();
        Call(fn::ds_grid_clear, {fog, 1});
    }
    void TearDown() override {
        g_Frame.currentView = 0;
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    CInstance* AddGlow(double x, double y, double kind, double height = 0, double calcDir = 0) {
        CInstance* p = AddProjectile(x, y);
        Var(p, iv::proj_id) = kind;
        Var(p, iv::height_temp_apply) = height;
        Var(p, iv::calc_dir) = calcDir;
        return p;
    }
    // The pass alone, as the call for `view` runs it.
    void RunPass(int32_t view = 0) {
        g_Frame.currentView = view;
        Scope s(kEvent, Controller(), Controller());
        hud::HudCtx h(s);
        hud::PassProjectileGlows(h);
        g_Frame.currentView = 0;
    }
    std::vector<const HudPrim*> Circles() const { return Named("draw_circle"); }
    // Someone else's colour and alpha before the pass.
    static void Foreign() {
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.3f);
    }
    static void ExpectForeign() {
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 255u);
        EXPECT_EQ(GR_Draw_GetAlpha(), Kept(0.3));
    }

    int32_t fog = -1;
};

TEST_F(HudProjectileGlowsTest, EachKindStacksDiscsWithCosmeticRandomRadiiAndFallingAlpha) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.id);
        Without(obj::obj_proj);
        AddGlow(320, 160, k.id);
        Random_SetStreamSeed(RandomStream::Cosmetic, 4242);
        const uint64_t simulation = Random_Draws(RandomStream::Simulation);
        const uint64_t cosmetic = Random_Draws(RandomStream::Cosmetic);
        prims.clear();
        Foreign();
        RunPass();

        // The simulation generator is never drawn; the cosmetic one once per disc, the last
        // invisible disc of kind 1 included.
        EXPECT_EQ(Random_Draws(RandomStream::Simulation), simulation);
        EXPECT_EQ(Random_Draws(RandomStream::Cosmetic), cosmetic + k.discs);

        const std::vector<const HudPrim*> circles = Circles();
        ASSERT_EQ(circles.size(), static_cast<size_t>(k.discs));
        Random_SetStreamSeed(RandomStream::Cosmetic, 4242);
        const double cx = common::IsoX(320, 160).Real(), cy = common::IsoY(320, 160).Real();
        for (int d = 0; d < k.discs; ++d) {
            SCOPED_TRACE(d);
            double expected;
            {
                CosmeticRandom replay;
                expected = k.base + Random(k.range) + k.step * d;
            }
            const HudPrim& c = *circles[d];
            EXPECT_EQ(c.args, (std::vector<double>{cx, cy, expected, 0}));
            EXPECT_GE(c.args[2], k.base + k.step * d);
            EXPECT_LT(c.args[2], k.base + k.range + k.step * d);
            EXPECT_EQ(c.Rgb(), 16777215u);
            EXPECT_EQ(c.Alpha(), AlphaByte(1 - d / 8.0));
            EXPECT_EQ(c.top.name, kEvent);
            EXPECT_EQ(c.top.line, static_cast<int32_t>(1034 + 20 * (k.id - 1) + 9));
        }
        // Left white at the last disc's alpha.
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
        EXPECT_EQ(GR_Draw_GetAlpha(), Kept(1 - (k.discs - 1) / 8.0));
    }
}

TEST_F(HudProjectileGlowsTest, ProjIdIsTruncatedAndOtherKindsChangeNothing) {
    const struct {
        double id;
        int discs;
    } cases[] = {{1.9, 9}, {2.9, 5}, {0, 0}, {-0.5, 0}, {4, 0}, {5, 0}, {-1, 0}};
    AddGlow(320, 160, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Var(Instance_FindById(IdsOf(obj::obj_proj)[0]), iv::proj_id) = c.id;
        prims.clear();
        Foreign();
        RunPass();
        EXPECT_EQ(Circles().size(), static_cast<size_t>(c.discs));
        if (c.discs == 0) {
            EXPECT_TRUE(prims.empty());
            ExpectForeign();
        }
    }
}

TEST_F(HudProjectileGlowsTest, TheFogCellIsTheTruncatedQuotientAndOnlyAOneShows) {
    // Exactly the cell read holds 1: a glow; every cell but it holds 1: none.
    const struct {
        double x;
        int32_t column;  // the cell the read lands on (an index outside the grid reads cell (0, 0))
        int32_t row;
    } cases[] = {{31.9, 0, 2}, {32, 1, 2}, {-10, 0, 2}, {-40, 0, 0}};
    CInstance* p = AddGlow(0, 64, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Slot(p, bv::x) = c.x;
        Call(fn::ds_grid_clear, {fog, 0});
        GridSet(fog, c.column, c.row, 1);
        prims.clear();
        message.lines.clear();
        RunPass();
        EXPECT_EQ(Circles().size(), 3u);
        Call(fn::ds_grid_clear, {fog, 1});
        GridSet(fog, c.column, c.row, 0);
        prims.clear();
        RunPass();
        EXPECT_TRUE(Circles().empty());
        if (c.x < -32) {
            EXPECT_TRUE(message.Has("index out of bounds reading [-1,2]"))
                << ::testing::PrintToString(message.lines);
        }
        errors.clear();  // the out-of-range read may be reported there too
    }
    // A cell of 0 or 2 hides the glow: the colour is set white, the alpha is left alone.
    Slot(p, bv::x) = 100;
    for (double cell : {0.0, 2.0}) {
        SCOPED_TRACE(cell);
        Call(fn::ds_grid_clear, {fog, cell});
        prims.clear();
        Foreign();
        RunPass();
        EXPECT_TRUE(Circles().empty());
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
        EXPECT_EQ(GR_Draw_GetAlpha(), Kept(0.3));
    }
}

TEST_F(HudProjectileGlowsTest, TheGlowIsRaisedByHeightLessCalcDir) {
    const struct { double height, calcDir, lift; } cases[] = {{40, 0, 40}, {40, -10, 50}, {25, 25, 0}};
    CInstance* p = AddGlow(320, 160, 2);
    const double cx = common::IsoX(320, 160).Real(), cy = common::IsoY(320, 160).Real();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calcDir);
        Var(p, iv::height_temp_apply) = c.height;
        Var(p, iv::calc_dir) = c.calcDir;
        prims.clear();
        RunPass();
        for (const HudPrim* circle : Circles()) {
            EXPECT_EQ(circle->args[0], cx);
            EXPECT_EQ(circle->args[1], cy - c.lift);
        }
    }
}

TEST_F(HudProjectileGlowsTest, SideViewsVisitEveryProjectileButDrawAndSetNothing) {
    AddGlow(320, 160, 1);
    AddGlow(640, 160, 3);
    for (int32_t view : {1, 2}) {
        SCOPED_TRACE(view);
        const uint64_t cosmetic = Random_Draws(RandomStream::Cosmetic);
        prims.clear();
        Foreign();
        RunPass(view);
        EXPECT_TRUE(prims.empty());
        ExpectForeign();
        EXPECT_EQ(Random_Draws(RandomStream::Cosmetic), cosmetic);
        // The whole event's call for that view draws no glow either.
        DrawHud(view);
        EXPECT_TRUE(Circles().empty());
    }
    prims.clear();
    DrawHud(0);
    EXPECT_EQ(Circles().size(), 12u);
}

TEST_F(HudProjectileGlowsTest, AtOnePointTheLaterVisitedGlowIsDrawnOverTheEarlier) {
    AddGlow(320, 160, 1);
    AddGlow(320, 160, 3);  // newer: visited first
    RunPass();
    const std::vector<const HudPrim*> circles = Circles();
    ASSERT_EQ(circles.size(), 12u);
    for (int d = 0; d < 3; ++d)
        EXPECT_LT(circles[d]->args[2], 6) << d;
    EXPECT_GE(circles.back()->args[2], 28);
    EXPECT_EQ(GR_Draw_GetAlpha(), 0.0f);
}

}  // namespace
}  // namespace match_test
