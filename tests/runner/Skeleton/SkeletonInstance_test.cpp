// Skeleton sprites and the skeletons of instances: posing by frame, tracks and mixes, skins and
// attachments, bones, bounds and collisions, drawing, and loading from files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Kit.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "runner/Skeleton/SkeletonTestSupport.h"
#include "runner/Sprite/SpriteFixture.h"

namespace {

using namespace skeleton_test;

class SkeletonInstances : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        std::string block = Block();
        std::vector<uint8_t> bytes(block.begin(), block.end());
        GameDataView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
        sprite.kind = SPRITE_KIND_SKELETON;
        ASSERT_TRUE(Skeleton_LoadSpriteRecord(&sprite, SPRITE_KIND_SKELETON, view, 4, bytes.size(), 0));
        data = Skeleton_SpriteData(&sprite);
        ASSERT_TRUE(data);
    }
    void TearDown() override {
        sprite.Clear();
        SpriteFixture::TearDown();
    }
    // A map's value by key (NaN when missing); its text through `text`.
    static double MapReal(int32_t map, const char* key, std::string* text = nullptr) {
        ScriptValue k;
        ScriptValue_MakeString(&k, key);
        CDS_MapEntry* e = DsMap_Get(map)->Find(&k);
        ScriptValue_Free(&k);
        if (!e) return NAN;
        if (text && e->value.Is(ValueKind::String)) *text = ScriptValue_GetText(&e->value);
        return e->value.Is(ValueKind::Real) ? e->value.real : 0;
    }
    CSprite sprite;
    CSkeletonSprite* data = nullptr;
};

TEST_F(SkeletonInstances, AFreshSkeletonPlaysTheFirstAnimationWithTheDefaultSkin) {
    CSkeletonInstance s(data);
    EXPECT_EQ(s.GetAnimationName(0), "walk");
    EXPECT_EQ(s.GetSkinName(), "default");
    EXPECT_EQ(s.GetAttachmentName("body"), "body");
    EXPECT_EQ(s.GetAttachmentName("hand"), "");
    EXPECT_EQ(s.GetAttachmentName("nothing"), "");
}

// With no room the game runs at 30 frames a second: "walk" (1 s) has 30 frames.
TEST_F(SkeletonInstances, PosingByFrameMovesTimeForwardAndWraps) {
    CSkeletonInstance s(data);
    s.Pose(1, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(s.state->tracks[0]->time, 1.0f / 30, 1e-6);
    s.Pose(32, 0, 0, 1, 1, 0, nullptr);  // frame n + 2 after frame 1: one frame on
    EXPECT_NEAR(s.state->tracks[0]->time, 2.0f / 30, 1e-6);
    s.Pose(31, 0, 0, 1, 1, 0, nullptr);  // frame 1 again: a whole loop less one frame... forward
    EXPECT_NEAR(s.state->tracks[0]->time, 2.0f / 30 + 29.0f / 30, 1e-5);
    // The arm's rotation follows the animation (linear 0 to 90 over the second).
    EXPECT_NEAR(s.skeleton->bones[1].rotation, 90.0f * (1.0f / 30), 1e-3);
}

TEST_F(SkeletonInstances, PosingTwiceAlikeWithoutAnInstanceDoesNothing) {
    CSkeletonInstance s(data);
    s.Pose(3, 100, 50, 1, 1, 0, nullptr);
    const float worldX = s.skeleton->bones[1].worldX;
    s.skeleton->bones[1].x = 40;  // a change that only a new world transform would show
    s.Pose(3, 100, 50, 1, 1, 0, nullptr);
    EXPECT_EQ(s.skeleton->bones[1].worldX, worldX);
    s.Pose(3, 101, 50, 1, 1, 0, nullptr);
    EXPECT_FLOAT_EQ(s.skeleton->bones[1].worldX, 40);
}

TEST_F(SkeletonInstances, ANegativeXScaleFlipsAndUsesItsSize) {
    CSkeletonInstance s(data);
    s.Pose(0, 0, 0, -2, 3, 30, nullptr);
    EXPECT_TRUE(s.skeleton->flipX);
    EXPECT_FALSE(s.skeleton->flipY);
    EXPECT_FLOAT_EQ(s.skeleton->bones[0].scaleX, 2);
    EXPECT_FLOAT_EQ(s.skeleton->bones[0].scaleY, 3);
    EXPECT_FLOAT_EQ(s.skeleton->bones[0].rotation, 30);
    // The arm (x 5) now lies to the left of the root, twice as far.
    EXPECT_NEAR(s.skeleton->bones[1].worldX, -10 * std::cos(30 * 3.14159265f / 180), 1e-3);
}

TEST_F(SkeletonInstances, TracksNamesAndDurations) {
    CSkeletonInstance s(data);
    EXPECT_EQ(s.GetAnimationName(5), "");
    EXPECT_EQ(s.GetAnimationName(-1), "");
    EXPECT_FALSE(s.SetAnimationExt("nothing", 1));
    EXPECT_EQ(s.state->tracks.size(), 1u);
    EXPECT_TRUE(s.SetAnimationExt("jump", 1));
    EXPECT_EQ(s.GetAnimationName(1), "jump");
    s.ClearTrack(1);
    EXPECT_EQ(s.GetAnimationName(1), "");
    EXPECT_FLOAT_EQ(s.GetAnimationDuration("jump"), 0.5f);
    RecordingConsole trace;
    tagIConsole* saved = TraceConsole;
    TraceConsole = &trace;
    EXPECT_EQ(s.GetAnimationDuration("fly"), 0);
    TraceConsole = saved;
    EXPECT_EQ(trace.out, "WARNING: Could not find animation \"fly\"\n");
}

TEST_F(SkeletonInstances, AMixBlendsTheOldAnimationOut) {
    CSkeletonInstance s(data);
    s.SetMix("jump", "walk", 1.0f);
    s.SetAnimation("jump");  // 15 frames: 7 of them raise the root by 10 x 7 / 15
    s.Pose(7, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(s.skeleton->bones[0].y, 10.0f * 7 / 15, 1e-4);
    s.SetAnimation("walk");
    EXPECT_EQ(s.frame, 0);
    // Half a second into the one-second mix: jump still holds the root, walk turns the arm half
    // of its way to 45 degrees.
    s.Pose(15, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(s.skeleton->bones[0].y, 10.0f * 7 / 15, 1e-4);
    EXPECT_NEAR(s.skeleton->bones[1].rotation, 45 * 0.5f, 1e-3);
    s.Pose(14, 0, 0, 1, 1, 0, nullptr);  // 29 frames on, the mix is over: walk alone
    EXPECT_EQ(s.state->tracks[0]->previous, nullptr);
}

TEST_F(SkeletonInstances, SkinsAndAttachments) {
    CSkeletonInstance s(data);
    s.SetSkin("big");
    EXPECT_EQ(s.GetSkinName(), "big");
    EXPECT_FLOAT_EQ(s.skeleton->slots[0].attachment->width, 16);
    s.SetSkin("nothing");  // unknown: the skin stays
    EXPECT_EQ(s.GetSkinName(), "big");
    s.SetSkin(nullptr);
    EXPECT_EQ(s.GetSkinName(), "default");

    s.SetAttachment("hand", "hand");
    EXPECT_EQ(s.GetAttachmentName("hand"), "hand");
    s.SetAttachment("hand", "ghost");  // found nowhere: the old one stays
    EXPECT_EQ(s.GetAttachmentName("hand"), "hand");
    // A name found only among the created attachments.
    std::unique_ptr<CSprite> bitmap(sprite_test::MakeSprite({"##", "##"}));
    bitmap->name = "spr_ring";
    s.CreateAttachmentFromSprite("ring", bitmap.get(), 0, 1, 2, 1, 1, 0);
    ASSERT_EQ(s.created.size(), 1u);
    s.SetAttachment("hand", "ring");
    EXPECT_EQ(s.GetAttachmentName("hand"), "ring");
    s.SetAttachment("hand", nullptr);
    EXPECT_EQ(s.GetAttachmentName("hand"), "");
}

TEST_F(SkeletonInstances, ASpriteWithoutPageEntriesIsNoAttachment) {
    CSkeletonInstance s(data);
    CSprite empty;
    empty.name = "spr_empty";
    RecordingConsole messages;
    tagIConsole* saved = MessageConsole;
    MessageConsole = &messages;
    s.CreateAttachmentFromSprite("x", &empty, 0, 0, 0, 1, 1, 0);
    MessageConsole = saved;
    EXPECT_EQ(messages.out, "ERROR: Sprite 'spr_empty' is not valid for use as an attachment\n");
    EXPECT_TRUE(s.created.empty());
}

TEST_F(SkeletonInstances, BoneMaps) {
    CSkeletonInstance s(data);
    const int32_t map = DsMap_Register(new CDS_Map());
    ASSERT_TRUE(s.GetBoneData("root", map));
    EXPECT_TRUE(std::isnan(MapReal(map, "parent")));  // the root has no "parent" key
    ASSERT_TRUE(s.GetBoneData("arm", map));
    std::string parent;
    MapReal(map, "parent", &parent);
    EXPECT_EQ(parent, "root");
    EXPECT_EQ(MapReal(map, "x"), 5);
    EXPECT_EQ(MapReal(map, "length"), 10);
    EXPECT_FALSE(s.GetBoneData("arm", 99999));
    EXPECT_FALSE(s.GetBoneData("leg", map));

    // The state setter takes the keys present only.
    DsMap_Get(map)->Clear();
    {
        ScriptValue k, v;
        ScriptValue_MakeString(&k, "angle");
        ScriptValue_MakeReal(&v, 45);
        DsMap_Get(map)->Replace(&k, &v);
        ScriptValue_Free(&k);
    }
    ASSERT_TRUE(s.SetBoneState("arm", map));
    EXPECT_FLOAT_EQ(s.skeleton->bones[1].rotation, 45);
    EXPECT_FLOAT_EQ(s.skeleton->bones[1].x, 5);
    ASSERT_TRUE(s.GetBoneState("arm", map));
    EXPECT_EQ(MapReal(map, "worldScaleX"), 1);
}

TEST_F(SkeletonInstances, ACopyKeepsTracksMixesAndAttachments) {
    CSkeletonInstance source(data);
    source.SetAnimationExt("jump", 1);
    source.SetMix("walk", "jump", 0.25f);
    source.SetAttachment("hand", "hand");
    source.Pose(4, 10, 20, 1, 1, 0, nullptr);
    CSkeletonInstance copy(data);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetAnimationName(0), "walk");
    EXPECT_EQ(copy.GetAnimationName(1), "jump");
    EXPECT_FLOAT_EQ(copy.stateData->GetMix(data->data->FindAnimation("walk"), data->data->FindAnimation("jump")),
                    0.25f);
    EXPECT_EQ(copy.GetAttachmentName("hand"), "hand");
    EXPECT_EQ(copy.frame, 4);
    EXPECT_EQ(copy.skeleton->x, 10);
    EXPECT_TRUE(copy.boundsReady);
}

TEST_F(SkeletonInstances, BoundsAndCollisions) {
    CSkeletonInstance s(data);
    SpriteRect box{};
    EXPECT_FALSE(s.GetBoundingBox(&box, 0, 0, 0, 1, 1, 0));  // never posed: no polygon yet
    ASSERT_TRUE(s.GetBoundingBox(&box, 0, 100, 100, 1, 1, 0));
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.top, 90);
    EXPECT_EQ(box.bottom, 110);
    EXPECT_TRUE(s.PointCollision(0, 100, 100, 1, 1, 0, 105, 95));
    EXPECT_FALSE(s.PointCollision(0, 100, 100, 1, 1, 0, 115, 95));
    EXPECT_TRUE(s.LineCollision(0, 100, 100, 1, 1, 0, 80, 100, 100, 100));
    EXPECT_FALSE(s.LineCollision(0, 100, 100, 1, 1, 0, 95, 95, 105, 105));  // inside, crossing no edge
    EXPECT_FALSE(s.RectangleCollision(0, 100, 100, 1, 1, 0, 95, 95, 105, 105));
    EXPECT_TRUE(s.RectangleCollision(0, 100, 100, 1, 1, 0, 105, 105, 120, 120));
    CSkeletonInstance other(data);
    EXPECT_TRUE(s.SkeletonCollision(0, 100, 100, 1, 1, 0, &other, 0, 115, 100, 1, 1, 0));
    EXPECT_FALSE(s.SkeletonCollision(0, 100, 100, 1, 1, 0, &other, 0, 130, 100, 1, 1, 0));
}

// A sprite that is not precise collides wherever the polygon holds a point of the overlap that
// maps inside its frame.
TEST_F(SkeletonInstances, ASpriteCollisionWithoutPreciseMasks) {
    CSkeletonInstance s(data);
    std::unique_ptr<CSprite> bitmap(sprite_test::MakeSprite({"#...", "....", "....", "...."}));
    bitmap->precise = false;
    // The sprite at (108, 100): a box whose overlap with the polygon misses its solid pixel.
    const SpriteRect clear{109, 100, 112, 103}, whole{108, 100, 111, 103}, far{120, 100, 123, 103};
    EXPECT_TRUE(s.SpriteCollision(0, 100, 100, 1, 1, 0, bitmap.get(), clear, 0, 108, 100, 1, 1, 0));
    EXPECT_FALSE(s.SpriteCollision(0, 100, 100, 1, 1, 0, bitmap.get(), far, 0, 120, 100, 1, 1, 0));
    bitmap->precise = true;  // now only its one solid pixel (108, 100) counts
    EXPECT_FALSE(s.SpriteCollision(0, 100, 100, 1, 1, 0, bitmap.get(), clear, 0, 108, 100, 1, 1, 0));
    EXPECT_TRUE(s.SpriteCollision(0, 100, 100, 1, 1, 0, bitmap.get(), whole, 0, 108, 100, 1, 1, 0));
}

TEST_F(SkeletonInstances, DrawingColoursEachSlot) {
    const struct {
        uint32_t colour;
        float alpha;
        uint32_t vertex;
    } cases[] = {
        {0xFFFFFF, 1.0f, 0xFFFFFF00u},  // white keeps the slot's yellow
        {0x0000FF, 1.0f, 0xFFFF0000u},  // red keeps only the red channel
        {0xFFFFFF, 0.5f, 0x7FFFFF00u},
    };
    for (const auto& c : cases) {
        draw.Clear();
        data->DrawSkeleton(nullptr, nullptr, 0, 50, 60, 1, 1, 0, c.colour, c.alpha, nullptr);
        // The body only: the hit slot shows a bounding box, which draws nothing; the hand is empty.
        std::vector<DrawVertex> v = draw.AllVertices();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(v[0].colour, c.vertex);
    }
    // Corners 1, 2, 3 and 3, 0, 1 of an 8 x 8 region around (50, 60), y down; uvs of "body".
    std::vector<DrawVertex> v = draw.AllVertices();
    EXPECT_FLOAT_EQ(v[0].x, 46);
    EXPECT_FLOAT_EQ(v[0].y, 56);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 0);
    EXPECT_FLOAT_EQ(v[1].x, 54);
    EXPECT_FLOAT_EQ(v[2].y, 64);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
    EXPECT_EQ(draw.Named("AllocVertices")[0]->b, data->atlas->pages[0].texture);
}

// Meshes draw one vertex per triangle index; every kind of timeline applies.
TEST_F(SkeletonInstances, MeshesAndEveryTimeline) {
    std::string error;
    auto meshes = std::make_unique<CSkeletonSprite>();
    meshes->atlas = skel::Atlas_Read(kAtlas, strlen(kAtlas), "", nullptr, &error);
    meshes->data = skel::SkeletonData_Read(kMeshes, strlen(kMeshes), meshes->atlas.get(), &error);
    ASSERT_TRUE(meshes->IsLoaded()) << error;
    CSkeletonInstance s(meshes.get());
    s.Pose(0, 10, 10, 1, 1, 0, nullptr);
    // The skinned vertex shared half and half by two bones lies between their two placements.
    std::vector<float> world;
    s.skeleton->WorldVertices(1, *s.skeleton->slots[1].attachment, &world);
    ASSERT_EQ(world.size(), 6u);
    const skel::Bone& a = s.skeleton->bones[1];
    EXPECT_NEAR(world[2], 10 + 0.5f * 4 + 0.5f * (4 * a.m00 + a.worldX), 1e-4);
    draw.Clear();
    CSkeletonSprite::DrawSlots(*s.skeleton, 0xFFFFFF, 1);
    EXPECT_EQ(draw.AllVertices().size(), 3u);  // at time 0 the mesh slot is empty; the skinned mesh
    // At 0.5 s (15 frames): the mesh is back, its colour half-way to green, the draw order moved.
    s.Pose(15, 10, 10, 1, 1, 0, nullptr);
    EXPECT_EQ(s.GetAttachmentName("m"), "m");
    EXPECT_NEAR(s.skeleton->slots[0].r, 0.5f, 1e-4);
    EXPECT_EQ(s.skeleton->drawOrder, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_NEAR(s.skeleton->bones[1].rotation, 10 + 0.0f, 1e-3);  // 350 to 10 the short way: 0 at 0.5
    draw.Clear();
    CSkeletonSprite::DrawSlots(*s.skeleton, 0xFFFFFF, 1);
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[3].colour >> 24, 0xBFu);  // alpha half-way from ff to 80
    EXPECT_FLOAT_EQ(v[3].u, 0);  // the mesh's uvs in the body region
    EXPECT_FLOAT_EQ(v[5].v, 0.5f);
    // After 0.8 s the setup order is back.
    s.Pose(25, 10, 10, 1, 1, 0, nullptr);
    EXPECT_EQ(s.skeleton->drawOrder, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SkeletonInstances, DrawSkeletonWithAnEmptySkinNameKeepsTheSkinAndResetsTheSlots) {
    CInstance self(0, 0, 100001, -1, false);
    // The instance's skeleton is looked up through the sprite table.
    const int32_t index = Sprite_Add("hero.json", 1, false, false, false, true, 0, 0);
    EXPECT_EQ(index, -1);  // no files yet
    Put("hero.json", kSkeleton);
    Put("hero.atlas", kAtlas);
    Put("page.png", PagePng());
    const int32_t hero = Sprite_Add("hero.json", 1, false, false, false, true, 0, 0);
    ASSERT_GE(hero, 0);
    self.sprite_index = hero;
    CSkeletonInstance* s = Skeleton_InstanceOf(&self);
    ASSERT_TRUE(s);
    s->SetSkin("big");
    s->SetAttachment("hand", "hand");
    Skeleton_SpriteData(Sprite_Get(hero))->DrawSkeleton("walk", "", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1, &self);
    EXPECT_EQ(s->GetSkinName(), "big");
    EXPECT_EQ(s->GetAttachmentName("hand"), "");
    // The instance's own skeleton drew: the big body.
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16);
    // A new sprite makes a new skeleton.
    self.sprite_index = -1;
    EXPECT_EQ(Skeleton_InstanceOf(&self), nullptr);
    EXPECT_EQ(self.skeleton, nullptr);
}

// With an instance the pose always runs its Animation Update and the world transform; a sprite
// draw of the instance being drawn uses its skeleton and its collision drawing.
TEST_F(SkeletonInstances, TheInstanceBeingDrawnPosesItsOwnSkeleton) {
    Put("hero.json", kSkeleton);
    Put("hero.atlas", kAtlas);
    Put("page.png", PagePng());
    const int32_t hero = Sprite_Add("hero.json", 1, false, false, false, true, 0, 0);
    ASSERT_GE(hero, 0);
    CInstance self(0, 0, 100001, -1, false);
    self.sprite_index = hero;
    CSkeletonInstance* s = Skeleton_InstanceOf(&self);
    ASSERT_TRUE(s);
    s->Pose(2, 40, 40, 1, 1, 0, &self);
    s->skeleton->bones[1].x = 30;
    s->Pose(2, 40, 40, 1, 1, 0, &self);  // alike, but with the instance: the world moves
    EXPECT_FLOAT_EQ(s->skeleton->bones[1].worldX, 30);

    s->drawCollision = true;
    draw.Clear();
    CInstance* saved = g_DrawingInstance;
    g_DrawingInstance = &self;
    SpriteDraw(Sprite_Get(hero), 2, 40, 40, 1, 1, 0, 0xFFFFFF, 1);
    g_DrawingInstance = saved;
    EXPECT_EQ(s->GetAnimationName(0), "walk");
    EXPECT_EQ(draw.AllVertices().size(), 6u);  // the body
    // Not the instance being drawn: a temporary skeleton draws, this one stays.
    s->SetSkin("big");
    draw.Clear();
    SpriteDraw(Sprite_Get(hero), 2, 40, 40, 1, 1, 0, 0xFFFFFF, 1);
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 8);  // the default skin's body
    EXPECT_EQ(s->GetSkinName(), "big");
}

TEST_F(SkeletonInstances, FilesLoadWithTheirAtlasAndPages) {
    std::filesystem::create_directories(top / "anim");
    Put("anim/hero.json", kSkeleton);
    Put("anim/hero.atlas", kAtlas);
    Put("anim/page.png", PagePng());
    RecordingConsole trace;
    tagIConsole* saved = TraceConsole;
    TraceConsole = &trace;
    const int32_t hero = Sprite_Add("anim/hero.json", 1, false, false, false, true, 0, 0);
    TraceConsole = saved;
    ASSERT_GE(hero, 0);
    CSprite* s = Sprite_Get(hero);
    EXPECT_EQ(s->kind, SPRITE_KIND_SKELETON);
    EXPECT_EQ(s->frameCount, SPRITE_SKELETON_FRAMES);
    for (const char* line : {"First region name: body, x: 0, y: 0\n", "First page name: page.png, size: 16, 16\n",
                             "Default skin name: default\n"})
        EXPECT_NE(trace.out.find(line), std::string::npos) << line;
    // A page named outside the bundle is refused by the sandbox: the page has no texture.
    const std::string outside = top.filename().string() + "_page.png";
    std::ofstream(top.parent_path() / outside, std::ios::binary) << PagePng();
    std::string escaping = kAtlas;
    escaping.replace(0, strlen("page.png"), "../../" + outside);  // from anim/: out of the bundle
    Put("anim/esc.json", kSkeleton);
    Put("anim/esc.atlas", escaping);
    const int32_t esc = Sprite_Add("anim/esc.json", 1, false, false, false, true, 0, 0);
    std::filesystem::remove(top.parent_path() / outside);
    ASSERT_GE(esc, 0);
    EXPECT_EQ(Skeleton_SpriteData(Sprite_Get(esc))->atlas->pages[0].texture, -1);
    EXPECT_GE(Skeleton_SpriteData(Sprite_Get(hero))->atlas->pages[0].texture, 0);
    // A description that does not read: the error, and the file is tried as an image.
    Put("anim/bad.json", "{\"bones\": [}");
    Put("anim/bad.atlas", kAtlas);
    trace.out.clear();
    TraceConsole = &trace;
    EXPECT_EQ(Sprite_Add("anim/bad.json", 1, false, false, false, true, 0, 0), -1);
    TraceConsole = saved;
    EXPECT_NE(trace.out.find("Error: the skeleton text does not read as JSON"), std::string::npos);
}

}  // namespace
