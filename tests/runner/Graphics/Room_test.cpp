// Room contents and frame drawing: the legacy depth merge, draw events of drawable instances only,
// the views-off frame and the unbalanced surface stack.
#include <gtest/gtest.h>

#include <array>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Particles/Particles.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Graphics/RoomDrawFixture.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

using Lines = std::vector<std::string>;

// Logs every legacy tile drawn (a background part) into the phase log.
class TileLoggingDraw : public RecordingDraw {
public:
    bool TextureDrawPart(TextureRef texture, float left, float top, float width, float height, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour,
                         float alpha) override {
        RoomDrawTest::Log().push_back("tile " + std::to_string(static_cast<int>(x)));
        return RecordingDraw::TextureDrawPart(texture, left, top, width, height, x, y, xscale, yscale, angle,
                                              colour, alpha);
    }
    bool TextureDrawExt(TextureRef texture, float xOrigin, float yOrigin, float x, float y, float xscale,
                        float yscale, float angle, uint32_t colour, float alpha) override {
        RoomDrawTest::Log().push_back("particle " + std::to_string(static_cast<int>(x)));
        return RecordingDraw::TextureDrawExt(texture, xOrigin, yOrigin, x, y, xscale, yscale, angle, colour,
                                             alpha);
    }
};

class RoomDraw : public RoomDrawTest {
protected:
    friend class TileLoggingDraw;
    // A 16 x 16 background made at run time.
    int32_t MakeBackground() {
        int32_t index = Background_CreateEmpty();
        Background_Get(index)->CreateColour(16, 16, 0xFFFFFF, true);
        return index;
    }
    RoomTile Tile(int32_t background, float x, float depth) {
        RoomTile t;
        t.background = background;
        t.x = x;
        t.width = t.height = 16;
        t.depth = depth;
        return t;
    }
};

TEST_F(RoomDraw, LegacyMergeDrawsAnInstanceBeforeATileOfEqualDepthAndSkipsInvisibleInstances) {
    gamedata::Object drawn = MakeObject("drawn", -1, {{EVENT_DRAW, 0, {0}}, {EVENT_DRAW, 72, {1}}});
    drawn.depth = 5;
    gamedata::Object hidden = MakeObject("hidden", 0);
    hidden.visible = false;
    hidden.depth = 5;
    game.objects = {drawn, hidden};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {0, 0, 1, 100002}})};
    Record(0, "draw");
    Record(1, "begin");
    StartGame();
    TileLoggingDraw draw;
    Draw_Set(&draw);
    int32_t bg = MakeBackground();
    CurrentRoom->AddTile(Tile(bg, 10, 5));    // same depth as the instance
    CurrentRoom->AddTile(Tile(bg, 20, 50));   // deeper: first
    CurrentRoom->AddTile(Tile(bg, 30, -9));   // shallower: last
    CurrentRoom->AddTile(Tile(bg, 900, -9));  // outside the visible area: culled
    CurrentRoom->SortTiles();
    TakeLog();
    DrawTheRoom(0, 0, 640, 480);
    EXPECT_EQ(TakeLog(), (Lines{"begin 100001", "tile 20", "draw 100001", "tile 10", "tile 30"}));
}

// A particle system joins the depth merge: on equal depth after the instance, before the tile.
TEST_F(RoomDraw, AParticleSystemOfEqualDepthComesBetweenTheInstanceAndTheTile) {
    gamedata::Object drawn = MakeObject("drawn", -1, {{EVENT_DRAW, 0, {0}}});
    drawn.depth = 5;
    game.objects = {drawn};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "draw");
    StartGame();
    TileLoggingDraw draw;
    Draw_Set(&draw);
    CurrentRoom->AddTile(Tile(MakeBackground(), 10, 5));
    TakeLog();
    DrawTheRoom(0, 0, 640, 480);
    EXPECT_EQ(TakeLog(), (Lines{"draw 100001", "tile 10"}));

    // Sprite particles draw through the drawing interface, so they show in the log.
    std::vector<uint32_t> pixels(8 * 8, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 8, 8, 1, false, false, false, 0, 0, true);
    const int32_t type = ParticleType_Create();
    ParticleType_SetSprite(type, sprite, false, false, false);
    const struct {
        float depth;
        Lines order;
    } cases[] = {
        {5, {"draw 100001", "particle 77", "tile 10"}},
        {6, {"particle 77", "draw 100001", "tile 10"}},
        {4, {"draw 100001", "tile 10", "particle 77"}},
    };
    for (const auto& c : cases) {
        const int32_t system = ParticleSystem_Create();
        ParticleSystem_SetDepth(system, c.depth);
        ParticleSystem_CreateParticles(system, 77, 20, type, 1);
        TakeLog();
        DrawTheRoom(0, 0, 640, 480);
        EXPECT_EQ(TakeLog(), c.order) << c.depth;
        ParticleSystem_Destroy(system);
    }
}

TEST_F(RoomDraw, TheOwedDisplayClearComesBeforePreDrawOrElseBeforePostDraw) {
    for (bool withPreDraw : {true, false}) {
        std::vector<gamedata::Event> events = {{EVENT_DRAW, 0, {0}}, {EVENT_DRAW, 77, {1}}};
        if (withPreDraw) events.push_back({EVENT_DRAW, 76, {2}});
        game.objects = {MakeObject("o", -1, events)};
        gamedata::Room room = MakeRoom("rm", {{0, 0, 0, 100001}});
        room.showColour = false;  // the room itself clears nothing
        game.rooms = {room};
        Lines seen;
        auto clears = [&] { return device.clears.size(); };
        world::Handlers()[0] = [&](CInstance*, CInstance*) {
            seen.push_back("draw " + std::to_string(clears()));
        };
        world::Handlers()[1] = [&](CInstance*, CInstance*) {
            seen.push_back("post " + std::to_string(clears()));
        };
        world::Handlers()[2] = [&](CInstance*, CInstance*) {
            seen.push_back("pre " + std::to_string(clears()));
        };
        StartGame();
        g_D3D.sceneDepth = 1;
        device.ClearLog();
        DrawRoom();
        if (withPreDraw)
            EXPECT_EQ(seen, (Lines{"pre 1", "draw 1", "post 1"}));
        else
            EXPECT_EQ(seen, (Lines{"draw 0", "post 1"}));
        g_D3D.sceneDepth = 0;
        RoomRun_Reset();
    }
}

TEST_F(RoomDraw, ViewsOffDrawsTheRoomOnceOverTheWholeRoomAndRunsTheGuiLayer) {
    gamedata::Object o = MakeObject("o", -1, {{EVENT_DRAW, 0, {0}}, {EVENT_DRAW, 64, {1}}});
    game.objects = {o};
    gamedata::Room room = MakeRoom("rm", {{0, 0, 0, 100001}});
    room.width = 1000;
    room.height = 300;
    game.rooms = {room};
    int32_t views = 0;
    world::Handlers()[0] = [&](CInstance*, CInstance*) {
        ++views;
        EXPECT_EQ(g_Transforms.visibleArea[0], 0);
        EXPECT_EQ(g_Transforms.visibleArea[2], 1000);
        EXPECT_EQ(g_Transforms.visibleArea[3], 300);
        int32_t x, y, w, h;
        GR_GetViewport(&x, &y, &w, &h);
        EXPECT_EQ(w, 640);  // the application surface (the back buffer's size)
        EXPECT_EQ(h, 480);
    };
    Record(1, "gui");
    StartGame();
    TakeLog();
    DrawRoom();
    EXPECT_EQ(views, 1);
    EXPECT_EQ(TakeLog(), Lines{"gui 100001"});
    EXPECT_EQ(GR_Surface_ViewStackWords(), 0);
}

TEST_F(RoomDraw, ASurfaceTargetLeftSetReportsTheUnbalancedStackAndSkipsTheGuiLayer) {
    gamedata::Object o = MakeObject("o", -1, {{EVENT_DRAW, 0, {0}}, {EVENT_DRAW, 64, {1}}});
    game.objects = {o};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    int32_t surface = -1;
    world::Handlers()[0] = [&](CInstance*, CInstance*) {
        surface = GR_Surface_Create(32, 32);
        EXPECT_TRUE(GR_Surface_SetTarget(0, surface));
    };
    Record(1, "gui");
    StartGame();
    TakeLog();
    DrawRoom();
    ASSERT_GE(surface, 0);
    ASSERT_NE(Error_GetLastError(), nullptr);
    EXPECT_STREQ(Error_GetLastErrorText(), UNBALANCED_SURFACE_STACK_MESSAGE);
    EXPECT_TRUE(TakeLog().empty()) << "no GUI events in that frame";
    // Nothing is popped on the game's behalf.
    EXPECT_GT(GR_Surface_ViewStackWords(), 0);
    GR_Surface_ResetTarget();
}

TEST_F(RoomDraw, TwoViewsSpanningTwiceTheSurfaceWidthHalveTheHorizontalPortScale) {
    gamedata::Object o = MakeObject("o", -1, {{EVENT_DRAW, 0, {0}}});
    game.objects = {o};
    gamedata::Room room = MakeRoom("rm", {{0, 0, 0, 100001}});
    room.enableViews = true;
    gamedata::RoomView left, right;
    left.enabled = right.enabled = true;
    right.xport = 640;
    gamedata::RoomView hidden;  // not visible: skipped
    room.views = {left, right, hidden};
    game.rooms = {room};
    std::vector<std::array<int32_t, 5>> seen;
    world::Handlers()[0] = [&](CInstance*, CInstance*) {
        std::array<int32_t, 5> v{};
        GR_GetViewport(&v[0], &v[1], &v[2], &v[3]);
        v[4] = g_Frame.currentView;
        seen.push_back(v);
    };
    StartGame();
    DrawRoom();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::array<int32_t, 5>{0, 0, 320, 480, 0}));
    EXPECT_EQ(seen[1], (std::array<int32_t, 5>{320, 0, 320, 480, 1}));
    EXPECT_EQ(ViewPorts_Count(), 2);
    EXPECT_EQ(g_Frame.currentView, 0);
}

}  // namespace
