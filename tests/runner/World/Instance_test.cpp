#include <gtest/gtest.h>

#include <cmath>

#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Main.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/World/WorldTestSupport.h"

namespace {

class Instances : public ::testing::Test {
protected:
    // Sprite 0: a precise 32 x 32 image in 4 frames with its mask box (0, 0, 31, 31) and the origin
    // in the middle.
    void SetUp() override {
        Runtime_ResetAll();
        Sprite_Init();
        world::AddSolidSprite(32, 32, 4, 16, 16, true);
    }
    void TearDown() override { Runtime_ResetAll(); }
    CInstance instance{100.0f, 100.0f, 100001, 0};
};

TEST_F(Instances, SpeedsGiveDirectionAndSpeed) {
    struct Case {
        float h, v, direction, speed;
    } cases[] = {
        {3, -4, 53.130104f, 5}, {0, 2, 270, 2}, {0, -2, 90, 2},
        {-1, 0, 180, 1},        {0, 0, 0, 0},   {1, 1, 315, 1.4142135f},
    };
    for (const Case& c : cases) {
        CInstance i(0, 0, 100002, 0);
        i.hspeed = c.h;
        i.vspeed = c.v;
        i.ComputeDirectionSpeed();
        EXPECT_FLOAT_EQ(i.direction, c.direction) << c.h << ", " << c.v;
        EXPECT_FLOAT_EQ(i.speed, c.speed) << c.h << ", " << c.v;
    }
}

TEST_F(Instances, DirectionAndSpeedGiveSnappedSpeeds) {
    instance.SetSpeed(2);
    instance.SetDirection(90);
    EXPECT_EQ(instance.hspeed, 0.0f);
    EXPECT_FALSE(std::signbit(instance.hspeed)) << "a snapped speed is never -0";
    EXPECT_EQ(instance.vspeed, -2.0f);
    instance.SetDirection(180);
    EXPECT_EQ(instance.hspeed, -2.0f);
    EXPECT_EQ(instance.vspeed, 0.0f);
}

TEST_F(Instances, DirectionWrapsIntoOneTurn) {
    struct Case {
        float in, stored;
    } cases[] = {{-30, 330}, {720, 0}, {370, 10}, {360, 0}, {-720, 0}, {1e9f, std::fmod(1e9f, 360.0f)}};
    for (const Case& c : cases) {
        instance.SetDirection(c.in);
        EXPECT_FLOAT_EQ(instance.direction, c.stored) << c.in;
    }
}

TEST_F(Instances, FrictionNeverOvershootsZero) {
    struct Case {
        float speed, friction, after;
    } cases[] = {{0.3f, 0.5f, 0}, {2, 0.5f, 1.5f}, {-2, 0.5f, -1.5f}, {-0.3f, 0.5f, 0}, {0, 0.5f, 0}};
    for (const Case& c : cases) {
        CInstance i(0, 0, 100002, 0);
        i.SetSpeed(c.speed);
        i.friction = c.friction;
        i.ApplyFrictionAndGravity();
        EXPECT_FLOAT_EQ(i.speed, c.after) << c.speed;
        EXPECT_FLOAT_EQ(i.hspeed, c.after) << "the speeds follow " << c.speed;
    }
    CInstance falling(0, 0, 100003, 0);
    falling.gravity = 0.5f;
    falling.ApplyFrictionAndGravity();
    falling.ApplyFrictionAndGravity();
    EXPECT_FLOAT_EQ(falling.vspeed, 1.0f);
    EXPECT_FLOAT_EQ(falling.direction, 270.0f);
}

TEST_F(Instances, BoundingBoxFollowsSpriteOriginScaleAndAngle) {
    struct Case {
        float x, xscale, yscale, angle;
        bool tree;
        int32_t left, top, right, bottom;
    } cases[] = {
        {100, 1, 1, 0, false, 84, 84, 115, 115},    {100, 1, 1, 90, false, 84, 84, 115, 115},
        {100, 2, 1, 0, false, 68, 84, 131, 115},    {100, -1, 1, 0, false, 84, 84, 115, 115},
        {100, 1, 0.5f, 0, false, 84, 92, 115, 107}, {100.6f, 1, 1, 0, false, 85, 84, 116, 115},
        {100.6f, 1, 1, 0, true, 84, 84, 115, 115},  {100, 2, 1, 90, false, 84, 68, 115, 131},
    };
    for (const Case& c : cases) {
        Option_CollisionTree = c.tree;
        CInstance i(c.x, 100, 100002, 0);
        i.SetSpriteIndex(0);
        i.SetImageXScale(c.xscale);
        i.SetImageYScale(c.yscale);
        i.SetImageAngle(c.angle);
        i.Compute_BoundingBox(false);
        EXPECT_EQ((std::vector<int32_t>{i.bbox_left, i.bbox_top, i.bbox_right, i.bbox_bottom}),
                  (std::vector<int32_t>{c.left, c.top, c.right, c.bottom}))
            << "x " << c.x << " scale " << c.xscale << "," << c.yscale << " angle " << c.angle;
        EXPECT_TRUE(i.preciseCollision);
        EXPECT_FALSE(i.bboxDirty);
    }
}

TEST_F(Instances, WithoutASpriteTheBoxIsThePoint) {
    CInstance i(10.7f, -3.7f, 100002, 0);
    i.SetSpriteIndex(5);
    i.Compute_BoundingBox(false);
    EXPECT_EQ((std::vector<int32_t>{i.bbox_left, i.bbox_top, i.bbox_right, i.bbox_bottom}),
              (std::vector<int32_t>{10, -3, 10, -3}));
    EXPECT_FALSE(i.preciseCollision);

    i.SetSpriteIndex(5);
    i.image_index = 2.5f;
    i.SetSpriteIndex(0);
    EXPECT_EQ(i.image_index, 2.5f) << "frame 2 exists in a 4-frame sprite";
    i.image_index = 4.0f;
    i.SetSpriteIndex(0);
    EXPECT_EQ(i.image_index, 0.0f);
    EXPECT_EQ(i.GetImageNumber(), 4);
}

TEST_F(Instances, GeometryChangesMarkTheBoxAndTellTheTree) {
    Option_CollisionTree = true;
    instance.Compute_BoundingBox(false);
    instance.SetPosition(1, 2);
    EXPECT_TRUE(instance.bboxDirty);
    EXPECT_EQ(Collision_PendingQueue(), std::vector<CInstance*>{&instance}) << "the tree searches it next";
    instance.EnsureBoundingBox();
    EXPECT_EQ(instance.bbox_left, 1);
    EXPECT_FALSE(instance.bboxDirty);
}

TEST_F(Instances, AlarmsOutsideTheTwelveAreIgnored) {
    instance.SetAlarm(3, 7);
    EXPECT_EQ(instance.GetAlarm(3), 7);
    EXPECT_EQ(instance.GetAlarm(0), -1);
    for (int32_t bad : {-1, 12, 1000}) {
        instance.SetAlarm(bad, 5);
        EXPECT_EQ(instance.GetAlarm(bad), -1);
    }
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        EXPECT_EQ(instance.alarm[i], i == 3 ? 7 : -1);
}

TEST_F(Instances, CopyTakesStateAndCountedVariables) {
    CInstance source(5, 6, 100009, 0);
    source.SetSpeed(3);
    source.SetAlarm(2, 9);
    ScriptValue text;
    ScriptValue_MakeString(&text, "kept");
    ScriptValue_Assign(source.GetSlot(3), &text);
    CInstance copy(0, 0, 100010, 0, false);
    copy.carriedOver = true;
    copy.CopyFrom(&source, false);
    EXPECT_EQ(copy.id, 100009);
    EXPECT_EQ(copy.x, 5.0f);
    EXPECT_EQ(copy.speed, 3.0f);
    EXPECT_EQ(copy.GetAlarm(2), 9);
    EXPECT_FALSE(copy.carriedOver);
    ASSERT_TRUE(copy.GetSlot(3)->Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(copy.GetSlot(3)), "kept");
    EXPECT_EQ(text.str->refCount, 3) << "the copy shares the text by counting";
    ScriptValue_Release(&text);
}

}  // namespace
