// The match's particle pool, the 21 lists of ingame_sys: scr_gov_partic moves, lands, ages and
// removes particles; scr_draw_partic draws those near view 0 on cells the fog shows.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "common/Common_Particles.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr InstanceVar kLists[] = {
    iv::part_col,         iv::part_x,           iv::part_y,         iv::part_sprite,   iv::part_frame,
    iv::part_frame_var,   iv::part_scale_x,     iv::part_scale_y,   iv::part_scale_x_var, iv::part_scale_y_var,
    iv::part_bounce,      iv::part_rot,         iv::part_rot_var,   iv::part_alpha,    iv::part_alpha_var,
    iv::part_height,      iv::part_x_speed,     iv::part_y_speed,   iv::part_z_speed,  iv::part_g_speed,
    iv::part_time,
};

// A particle resting at (320, 320) on flat ground, at full opacity, with a long life.
struct P {
    double x = 320, y = 320, sprite = spr::spr_bullet_spark, frame = 0, frameVar = 0;
    double alpha = 1, alphaVar = 0, height = 0, xSpeed = 0, ySpeed = 0, zSpeed = 0, gSpeed = 0;
    double bounce = 0, time = 1000;
};

class ParticlePool : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        ASSERT_NE(ctrl, nullptr);
        for (InstanceVar v : kLists)
            Call(fn::ds_list_clear, {Var(ctrl, v)});
        Var(ctrl, iv::part_state) = 3;
        Var(ctrl, iv::paused) = 0;
        GR_ComputeVisibleArea(-20000, -20000, 40000, 40000, 0);  // no sprite is culled
    }
    void Add(const P& p) {
        Scope s("pool_test", ctrl, ctrl);
        common::AppendParticle(s, {16777215, p.x, p.y, p.sprite, p.frame, p.frameVar, 1, 1, 0, 0, p.bounce, 0, 0,
                                   p.alpha, p.alphaVar, p.height, p.xSpeed, p.ySpeed, p.zSpeed, p.gSpeed, p.time});
    }
    void Update() {
        Scope s("pool_test", ctrl, ctrl);
        s.Script(wql_Script_scr_gov_partic);
    }
    void DrawPass() {
        draw.calls.clear();
        Scope s("pool_test", ctrl, ctrl);
        s.Script(wql_Script_scr_draw_partic);
    }
    std::vector<double> L(InstanceVar v) { return Numbers(Var(ctrl, v)); }
    size_t Count() { return L(iv::part_x).size(); }
    // Updates until the pool is empty: the number of the update that removed the particle (0: none
    // in `limit`).
    int UpdatesToRemoval(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Update();
            if (Count() == 0) return n;
        }
        return 0;
    }
    void SetCell(InstanceVar grid, int column, int row, double v) {
        Call(fn::ds_grid_set, {Var(ctrl, grid), column, row, v});
    }
    // View 0 around the screen point of map point (x, y), and the fog showing its cell.
    void ShowPoint(double x, double y) {
        Var(ctrl, iv::get_xview) = x - y + 5888 - 900;
        Var(ctrl, iv::get_yview) = x / 2 - 1952 + y / 2 - 16 - 500;
        SetCell(iv::fog_grid, static_cast<int>(x / 32), static_cast<int>(y / 32), 1);
    }
    CInstance* ctrl = nullptr;
};

TEST_F(ParticlePool, LifeShortensWithQualityAndSpentMeansBelowZeroOrTimeUp) {
    struct Case {
        const char* what;
        double state;
        P p;
        int removedOn;
    };
    P long300;
    long300.time = 300;
    P timeOne;
    timeOne.time = 1;
    P fadesToZero;  // alpha 0 after one update: still there; below 0 after the second
    fadesToZero.alpha = 0.5;
    fadesToZero.alphaVar = -0.5;
    P missingSprite;
    missingSprite.sprite = 9999;
    P eightFrames;  // frame 8 of 8 stays, 9 goes
    eightFrames.frameVar = 1;
    const Case cases[] = {
        {"time 300 at Low", 0, long300, 75},     {"time 300 at Medium", 1, long300, 100},
        {"time 300 at Ultra", 3, long300, 300},  {"part_state 4", 4, long300, 300},
        {"part_state -1", -1, long300, 300},     {"time reaching 0", 3, timeOne, 1},
        {"alpha exactly 0", 3, fadesToZero, 2},  {"alpha at Low fades four times as fast", 0, fadesToZero, 1},
        {"missing sprite", 3, missingSprite, 1}, {"8 sub-images", 3, eightFrames, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (InstanceVar v : kLists)
            Call(fn::ds_list_clear, {Var(ctrl, v)});
        Var(ctrl, iv::part_state) = c.state;
        Add(c.p);
        EXPECT_EQ(UpdatesToRemoval(400), c.removedOn);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticlePool, TheFrameWrapsWhenDrawnAndTheDrawSkipsWhatTheViewOrFogHides) {
    P p;
    p.frame = 7;
    p.frameVar = 1;
    Add(p);
    ShowPoint(p.x, p.y);
    Update();  // frame 8 of 8: kept, drawn as sub-image 0
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(L(iv::part_frame)[0], 8);
    DrawPass();
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].texture.PixelSlot(), Sprite_Get(spr::spr_bullet_spark)->GetTextureRef(0).PixelSlot());

    // Off the view, or fogged: advanced, not drawn.
    struct Case {
        const char* what;
        double dx, dy;  // view offset from the point's view
        double fog;
    };
    const double vx = Real(ctrl, iv::get_xview), vy = Real(ctrl, iv::get_yview);
    for (const Case& c : {Case{"left of the view", 900 + 129, 0, 1}, Case{"right of the view", -(2048 - 900) - 1, 0, 1},
                          Case{"above the view", 0, 500 + 129, 1}, Case{"fog 0", 0, 0, 0}, Case{"fog 2", 0, 0, 2}}) {
        SCOPED_TRACE(c.what);
        for (InstanceVar v : kLists)
            Call(fn::ds_list_clear, {Var(ctrl, v)});
        P q;
        q.xSpeed = 0.5;
        q.time = 10;
        Add(q);
        Var(ctrl, iv::get_xview) = vx + c.dx;
        Var(ctrl, iv::get_yview) = vy + c.dy;
        SetCell(iv::fog_grid, 10, 10, c.fog);
        Update();
        EXPECT_EQ(L(iv::part_x)[0], 320.5);
        DrawPass();
        EXPECT_TRUE(draw.calls.empty());
    }
    // High up over a point below the view: the lower bound grows with the height.
    for (InstanceVar v : kLists)
        Call(fn::ds_list_clear, {Var(ctrl, v)});
    SetCell(iv::fog_grid, 10, 10, 1);
    Var(ctrl, iv::get_xview) = vx;
    Var(ctrl, iv::get_yview) = vy - 1200;  // the point lies 1700 below the view's top
    P high;
    high.height = 600;
    Add(high);
    DrawPass();
    ASSERT_EQ(draw.calls.size(), 1u);
}

TEST_F(ParticlePool, LandingsKeepParticlesOnTheGround) {
    struct Case {
        const char* what;
        double bounce;
        double zSpeed, height, level;
        double zAfter, xAfter, heightAfter;
    };
    const Case cases[] = {
        {"bounce 1 falling at -10", 1, -10, 5, 0, 5, 2, 0},
        {"bounce 0 stops dead", 0, -10, 5, 0, 0, 0, 0},
        {"any other bounce slides on", 2, -10, 5, 0, -10, 4, 0},
        {"a raised cell lifts it to its level", 2, 0, 0, 3, 0, 4, 192},
        {"above the ground nothing lands", 1, -1, 50, 0, -1, 4, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (InstanceVar v : kLists)
            Call(fn::ds_list_clear, {Var(ctrl, v)});
        SetCell(iv::ds_grid, 10, 10, c.level);
        P p;
        p.bounce = c.bounce;
        p.zSpeed = c.zSpeed;
        p.height = c.height;
        p.xSpeed = 4;
        p.ySpeed = -2;
        p.x = 316;  // one update takes it to 320, into cell (10, 10)
        p.y = 322;
        Add(p);
        Update();
        EXPECT_EQ(L(iv::part_z_speed)[0], c.zAfter);
        EXPECT_EQ(L(iv::part_x_speed)[0], c.xAfter);
        EXPECT_EQ(L(iv::part_height)[0], c.heightAfter);
        EXPECT_GE(L(iv::part_height)[0], c.level * 64);
    }
    // A cell off the grid reads cell (0, 0), without a crash.
    for (InstanceVar v : kLists)
        Call(fn::ds_list_clear, {Var(ctrl, v)});
    SetCell(iv::ds_grid, 0, 0, 2);
    P off;
    off.x = -40;       // column -1
    off.y = 400 * 32;  // row 400
    off.bounce = 2;
    Add(off);
    Update();
    EXPECT_EQ(L(iv::part_height), std::vector<double>{128});
    DrawPass();  // the fog read of that cell is cell (0, 0) too
}

TEST_F(ParticlePool, TwoSpentNeighboursGoInOnePassAndTheListsStayParallel) {
    P spent;
    spent.time = 1;
    P alive;
    alive.xSpeed = 1;
    alive.x = 100;
    Add(spent);
    Add(spent);
    Add(alive);
    Add(spent);
    alive.x = 200;
    Add(alive);
    Update();
    EXPECT_EQ(L(iv::part_x), (std::vector<double>{101, 201}));
    for (InstanceVar v : kLists)
        EXPECT_EQ(L(v).size(), 2u);
    // An empty pool: both passes do nothing.
    for (InstanceVar v : kLists)
        Call(fn::ds_list_clear, {Var(ctrl, v)});
    Update();
    DrawPass();
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticlePool, ThePausedControllerDrawsThePoolButDoesNotAdvanceIt) {
    P p;
    p.xSpeed = 1;
    Add(p);
    ShowPoint(p.x + 1, p.y);
    Var(ctrl, iv::paused) = 1;
    Perform(ctrl, EVENT_OTHER, 23);
    EXPECT_EQ(L(iv::part_x), std::vector<double>{320});
    DrawPass();
    EXPECT_EQ(draw.calls.size(), 1u);
    Var(ctrl, iv::paused) = 0;
    Perform(ctrl, EVENT_OTHER, 23);
    EXPECT_EQ(L(iv::part_x), std::vector<double>{321});
}

}  // namespace
}  // namespace match_test
