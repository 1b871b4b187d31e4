// The HUD's superweapon bar: the slots' places and contents, the countdown text, the alpha the first
// slot inherits, the gradients, the click that selects a structure, and the gates.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Instance.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Frame.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr double kVx = 4000, kVy = 2000;

struct Superweapon {
    double rof = 0;
    int32_t icon = spr::p_str_1;
    double selected = 0;
    double flash = 0;
};

class HudSuperweaponsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlaceViewZero(kVx, kVy);
        // The pointer maps through view 0 where it now stands.
        ViewPorts_Set(0, 0, 0, 1920, 1080, kVx, kVy, 1920, 1080, 0, -1, -1);
    }
    void TearDown() override {
        IO_Step.buttonReleased[0] = 0;
        IO_Step.buttonDown[0] = 0;
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    // A superweapon of the local player, entered in the controller's four lists as its unit
    // enters itself.
    CInstance* AddSuperweapon(const Superweapon& slot) {
        CInstance* unit = AddUnit({.x = 320, .y = 320, .kind = 1});
        Var(unit, iv::rof_i) = slot.rof;
        Var(unit, iv::selected) = 0;
        Var(unit, iv::voice_timer) = 0;
        CInstance* c = Controller();
        Call(fn::ds_list_add, {Var(c, iv::superweapon_list), unit->id});
        Call(fn::ds_list_add, {Var(c, iv::superweapon_ico), slot.icon});
        Call(fn::ds_list_add, {Var(c, iv::superweapon_selected), slot.selected});
        Call(fn::ds_list_add, {Var(c, iv::x_flash_alpha), slot.flash});
        return unit;
    }
    void ClearSuperweapons() {
        for (InstanceVar list :
             {iv::superweapon_list, iv::superweapon_ico, iv::superweapon_selected, iv::x_flash_alpha})
            Call(fn::ds_list_clear, {Var(Controller(), list)});
    }
    static void Destroy(CInstance* unit) {
        Scope s("hud_test", unit, unit);
        InstanceDestroy(s);
    }

    std::vector<const HudPrim*> Between(int32_t first, int32_t last) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim& p : prims)
            if (EventLine(p) >= first && EventLine(p) <= last) out.push_back(&p);
        return out;
    }
    std::vector<const HudPrim*> At(int32_t line) const { return Between(line, line); }
    // The x of every backing drawn: one per slot drawn.
    std::vector<double> SlotCentres() const {
        std::vector<double> xs;
        for (const HudPrim* p : At(881))
            xs.push_back(p->args[0]);
        return xs;
    }
    // The countdown's text as the glow script draws it last (the text over its halo); "" for none.
    std::string Label(int32_t line) const {
        const std::vector<const HudPrim*> texts = At(line);
        return texts.empty() ? "" : texts.back()->text;
    }
    // A release of the left button at room point (x, y), or the button held there.
    void Release(double x, double y) {
        PointAt(x - kVx, y - kVy);
        IO_Step.buttonReleased[0] = 1;
    }
    // View 0's call and the side views' calls of one frame.
    void DrawFrame() {
        for (int32_t view : {0, 1, 2})
            DrawHud(view);
    }
};

TEST_F(HudSuperweaponsTest, SlotsAreCentredHalfASlotLeftOfTheViewsMiddleAndGradientsRunFromTheRowsEnds) {
    const struct {
        int count;
        int dead;  // index of a slot whose unit is gone, -1 none
        std::vector<double> centres;
        double left, right;  // the gradients' first lines
    } cases[] = {
        {1, -1, {4928}, 4896, 4960},
        {2, -1, {4896, 4960}, 4864, 4992},
        {3, 1, {4864, 4992}, 4832, 5024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ClearSuperweapons();
        for (int i = 0; i < c.count; ++i) {
            CInstance* unit = AddSuperweapon({.rof = 0});
            if (i == c.dead) Destroy(unit);
        }
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(SlotCentres(), c.centres);
        for (const HudPrim* p : At(881)) {
            EXPECT_EQ(p->sprite, spr::spr_ico_grad);
            EXPECT_EQ(p->frame, 4);
            EXPECT_EQ(p->args[1], 3016);
        }
        // Each side: 128 lines one pixel apart outward, the icon's height, alpha 1 down to 1/128.
        const std::vector<const HudPrim*> left = At(997), right = At(1000);
        ASSERT_EQ(left.size(), 128u);
        ASSERT_EQ(right.size(), 128u);
        for (int j = 0; j < 128; j += 127) {
            SCOPED_TRACE(j);
            EXPECT_EQ(left[j]->args, (std::vector<double>{c.left - j, 2984, c.left - j, 3048}));
            EXPECT_EQ(right[j]->args, (std::vector<double>{c.right + j, 2984, c.right + j, 3048}));
            EXPECT_EQ(left[j]->Rgb(), 16777215u);
            EXPECT_EQ(left[j]->Alpha(), AlphaByte(1 - j / 128.0));
            EXPECT_EQ(right[j]->Alpha(), AlphaByte(1 - j / 128.0));
        }
        EXPECT_EQ(Real(Controller(), iv::xloc), 4960 + 32 * c.count);
    }
    // One slot reaches 127 pixels out on either side, and the alpha is left at the last line's.
    ClearSuperweapons();
    AddSuperweapon({.rof = 0});
    prims.clear();
    Scope s(kEvent, Controller(), Controller());
    hud::HudCtx h(s);
    hud::PassSuperweapons(h);
    EXPECT_EQ(At(997).back()->args[0], 4769);
    EXPECT_EQ(At(1000).back()->args[0], 5087);
    EXPECT_EQ(GR_Draw_GetAlpha(), Kept(1.0 / 128));
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 16777215u);
}

TEST_F(HudSuperweaponsTest, EachSlotDrawsBackingIconBorderFlashBandAndLabelInThatOrder) {
    const struct {
        double selected, flash;
        bool border, fogged, flashes;
    } cases[] = {
        {0, 0, true, false, false},
        {1, 0.5, true, true, true},
        {2, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        ClearSuperweapons();
        AddSuperweapon({.rof = 600, .icon = spr::p_veh_8, .selected = c.selected, .flash = c.flash});
        prims.clear();
        DrawHud(0);
        std::vector<int32_t> lines;
        for (const HudPrim* p : Between(876, 975))
            lines.push_back(EventLine(*p));
        std::vector<int32_t> expected = {881, 883};
        if (c.border) expected.push_back(c.fogged ? 892 : 886);
        if (c.flashes) expected.push_back(906);
        expected.push_back(916);
        expected.insert(expected.end(), 5, 948);  // halo and text
        EXPECT_EQ(lines, expected);

        const std::vector<const HudPrim*> slot = Between(876, 975);
        EXPECT_EQ(slot[1]->sprite, spr::p_veh_8);
        EXPECT_EQ(slot[1]->frame, 0);
        EXPECT_EQ(slot[1]->args[0], 4928);
        EXPECT_EQ(slot[1]->args[1], 3016);
        if (c.border) {
            const HudPrim& border = *slot[2];
            EXPECT_EQ(border.sprite, spr::sprite117);
            EXPECT_EQ(border.frame, 0);  // frame 4 of a one-frame sprite
            EXPECT_EQ(border.fog, c.fogged);
            if (c.fogged) {
                EXPECT_EQ(border.fogColour & 0xFFFFFFu, 0xFFFFFFu);
            }
        }
        if (c.flashes) {
            const HudPrim& flash = *At(906)[0];
            EXPECT_EQ(flash.args, (std::vector<double>{4896, 2984, 4960, 3048, 0}));
            EXPECT_EQ(flash.Rgb(), 65535u);
            EXPECT_EQ(flash.Alpha(), AlphaByte(0.5));
        }
        const HudPrim& band = *At(916)[0];
        EXPECT_EQ(band.args, (std::vector<double>{4896, 3016, 4960, 3032, 0}));
        EXPECT_EQ(band.Rgb(), 0u);
        EXPECT_EQ(band.Alpha(), AlphaByte(0.8));
        EXPECT_FALSE(band.fog);
        const HudPrim& label = *At(948).back();
        EXPECT_EQ(label.text, "0:10");
        EXPECT_EQ(label.args[0], 4928);
        EXPECT_EQ(label.args[1], 3024);
        EXPECT_EQ(label.Rgb(), 16777215u);
        EXPECT_EQ(label.Alpha(), 255u);
        EXPECT_EQ(label.halign, 1);
        EXPECT_EQ(label.valign, 1);
    }
}

TEST_F(HudSuperweaponsTest, TheCountdownShowsMinutesAndTwoDigitSecondsRoundedUp) {
    const struct {
        double rof;
        const char* text;
    } cases[] = {
        {1, "0:01"},      {59, "0:01"},     {60, "0:01"},      {0.4, "0:01"},  {0.5, "0:01"},  {61, "0:02"},
        {540, "0:09"},    {541, "0:10"},    {599, "0:10"},     {600, "0:10"},  {601, "0:11"},  {3540, "0:59"},
        {3541, "1:00"},   {3599, "1:00"},   {3600, "1:00"},    {3601, "1:01"}, {7260, "2:01"}, {7530, "2:06"},
        {36000, "10:00"}, {43200, "12:00"}, {216000, "60:00"},
    };
    CInstance* unit = AddSuperweapon({.rof = 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rof);
        Var(unit, iv::rof_i) = c.rof;
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(Label(948), c.text);
        EXPECT_TRUE(At(955).empty());
    }
}

TEST_F(HudSuperweaponsTest, ReadyNoTextAndAHugeCountdownThatCannotHoldTheFrame) {
    CInstance* unit = AddSuperweapon({.rof = 0});
    const struct {
        double rof;
        std::string countdown;
        bool ready;
    } cases[] = {
        {0, "", true},
        {-1, "", false},
        {1e12, "277777777:47", false},  // 16666666667 seconds
        {std::numeric_limits<double>::infinity(), "", false},
        {std::numeric_limits<double>::quiet_NaN(), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rof);
        Var(unit, iv::rof_i) = c.rof;
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(Label(948), c.countdown);
        EXPECT_EQ(Label(955), c.ready ? "Ready" : "");
        if (c.ready) {
            EXPECT_EQ(At(955).back()->Rgb(), 65280u);
        }
        EXPECT_EQ(At(916).size(), 1u);  // the band, whatever the text
    }
}

TEST_F(HudSuperweaponsTest, AnIconIndexThatNamesNoSpriteDrawsNoIcon) {
    for (int32_t icon : {-3, 100000}) {
        SCOPED_TRACE(icon);
        ClearSuperweapons();
        AddSuperweapon({.rof = 0, .icon = icon});
        prims.clear();
        DrawHud(0);
        EXPECT_TRUE(At(883).empty());
        EXPECT_EQ(At(881).size(), 1u);
        EXPECT_EQ(At(886).size(), 1u);
    }
}

TEST_F(HudSuperweaponsTest, TheFirstSlotsSpritesTakeTheAlphaLeftBeforeThemAndLaterSlotsAreOpaque) {
    AddSuperweapon({.rof = 0});
    AddSuperweapon({.rof = 0});
    // Under the veil: fade_in / 100.
    Var(Controller(), iv::fade_in) = 40;
    DrawHud(0);
    std::vector<double> alphas;
    for (const HudPrim* p : Between(881, 886))
        alphas.push_back(p->args[6]);
    const double veil = Kept(0.4);
    EXPECT_EQ(alphas, (std::vector<double>{veil, veil, veil, 1, 1, 1}));

    // Without it, whatever the sections before left.
    Var(Controller(), iv::fade_in) = 0;
    prims.clear();
    GR_Draw_SetAlpha(0.25f);
    {
        Scope s(kEvent, Controller(), Controller());
        hud::HudCtx h(s);
        hud::PassSuperweapons(h);
    }
    alphas.clear();
    for (const HudPrim* p : Between(881, 886))
        alphas.push_back(p->args[6]);
    const double before = Kept(0.25);
    EXPECT_EQ(alphas, (std::vector<double>{before, before, before, 1, 1, 1}));
}

TEST_F(HudSuperweaponsTest, AReleaseStrictlyInsideASlotSelectsItsStructureOncePerFrame) {
    Watch({"event_perform"});
    CInstance* charging = AddSuperweapon({.rof = 3000});
    CInstance* ready = AddSuperweapon({.rof = 0});
    CInstance* bystander = AddUnit({.x = 640, .y = 320, .kind = 1});
    Var(bystander, iv::selected) = 1;
    Var(ready, iv::voice_type) = 2;
    Var(ready, iv::voice_timer) = 0;

    // The second slot spans 4928..4992 by 2984..3048.
    Release(4930, 3046);
    EXPECT_EQ(Slot(Controller(), bv::mouse_x).Real(), 4930);
    EXPECT_EQ(Slot(Controller(), bv::mouse_y).Real(), 3046);
    DrawFrame();
    EXPECT_EQ(Real(ready, iv::selected), 1);
    EXPECT_EQ(Real(ready, iv::voice_type), 0);
    EXPECT_EQ(Real(ready, iv::voice_timer), 1);  // its voice event ran
    ASSERT_EQ(Named("event_perform").size(), 1u);
    EXPECT_EQ(Named("event_perform")[0]->args, (std::vector<double>{7, 24}));
    EXPECT_EQ(Real(charging, iv::selected), 0);
    EXPECT_EQ(Real(bystander, iv::selected), 1);

    // A charging structure is selected all the same.
    prims.clear();
    Release(4900, 3000);
    DrawHud(0);
    EXPECT_EQ(Real(charging, iv::selected), 1);
    EXPECT_EQ(Named("event_perform").size(), 1u);
}

TEST_F(HudSuperweaponsTest, AReleaseOnAnEdgeOrWithTheBarOffSelectsNothing) {
    Watch({"event_perform"});
    CInstance* first = AddSuperweapon({.rof = 0});
    CInstance* second = AddSuperweapon({.rof = 0});
    // Slots 4864..4928 and 4928..4992, by 2984..3048.
    const double edges[][2] = {
        {4864, 3000}, {4992, 3000}, {4928, 3000}, {4900, 2984}, {4900, 3048}, {4950, 2984},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(::testing::Message() << e[0] << ", " << e[1]);
        Release(e[0], e[1]);
        EXPECT_EQ(Slot(Controller(), bv::mouse_x).Real(), e[0]);
        EXPECT_EQ(Slot(Controller(), bv::mouse_y).Real(), e[1]);
        DrawFrame();
        EXPECT_TRUE(Named("event_perform").empty());
    }
    EXPECT_TRUE(Named("event_perform").empty());
    // Inside, but the button held, not released.
    PointAt(4900 - kVx, 3000 - kVy);
    IO_Step.buttonReleased[0] = 0;
    IO_Step.buttonDown[0] = 1;
    DrawHud(0);
    IO_Step.buttonDown[0] = 0;
    EXPECT_TRUE(Named("event_perform").empty());
    EXPECT_EQ(Real(first, iv::selected), 0);
    EXPECT_EQ(Real(second, iv::selected), 0);

    // Released inside while a gate is shut: nothing happens and no bar is drawn.
    const InstanceVar gates[] = {iv::paused, iv::my_state, iv::disable_tab_temp};
    for (InstanceVar gate : gates) {
        SCOPED_TRACE(gate.row->name);
        Var(Controller(), gate) = 1;
        prims.clear();
        Release(4900, 3000);
        DrawFrame();
        EXPECT_TRUE(Between(865, 1003).empty());
        EXPECT_TRUE(Named("event_perform").empty());
        EXPECT_EQ(Real(first, iv::selected), 0);
        Var(Controller(), gate) = 0;
    }
    // Over a gap left by a missing unit.
    Destroy(first);
    Release(4900, 3000);
    DrawHud(0);
    EXPECT_TRUE(Named("event_perform").empty());
}

TEST_F(HudSuperweaponsTest, AnEmptyListOrASideViewDrawsNothingButTheAlignmentIsStillSet) {
    Watch({"draw_set_halign", "draw_set_valign", "draw_set_colour"});
    DrawHud(0);
    EXPECT_TRUE(Between(865, 1003).empty());
    ASSERT_EQ(At(862).size(), 1u);
    ASSERT_EQ(At(863).size(), 1u);

    AddSuperweapon({.rof = 0});
    for (int32_t view : {1, 2}) {
        SCOPED_TRACE(view);
        prims.clear();
        DrawHud(view);
        EXPECT_TRUE(Between(865, 1003).empty());
        EXPECT_EQ(At(862).size(), 1u);
        EXPECT_EQ(At(863).size(), 1u);
    }
}

}  // namespace
}  // namespace match_test
