// The skeleton kit's readers: what the atlas and the description give, and the malformed inputs
// each of them refuses with a clear error.
#include <gtest/gtest.h>

#include <string>

#include "Files/GameData/GameData_View.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Kit.h"
#include "Files/Sprite/Sprite_Class.h"
#include "runner/Skeleton/SkeletonTestSupport.h"
#include "runner/Sprite/SpriteFixture.h"

namespace {

using namespace skeleton_test;

class SkeletonKit : public sprite_test::SpriteFixture {};

std::unique_ptr<skel::Atlas> ReadAtlas(const std::string& text, std::string* error) {
    return skel::Atlas_Read(text.data(), text.size(), "", nullptr, error);
}

TEST_F(SkeletonKit, TheAtlasGivesPagesAndRegionsInPageSpace) {
    std::string error;
    auto atlas = ReadAtlas(kAtlas, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].name, "page.png");
    EXPECT_EQ(atlas->pages[0].width, 16);
    ASSERT_EQ(atlas->regions.size(), 2u);
    const skel::AtlasRegion* hand = atlas->FindRegion("hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->x, 8);
    EXPECT_FLOAT_EQ(hand->u, 0.5f);
    EXPECT_FLOAT_EQ(hand->v2, 1.0f);
    EXPECT_EQ(hand->originalWidth, 8);  // no "orig": the size
}

TEST_F(SkeletonKit, MalformedAtlasesAreRefused) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"size: 4,4\n", "a key before any page"},
        {"p.png\nsize: 8,8\nr\n  xy: 4, 4\n  size: 8, 8\n", "lies outside its page"},
        {"p.png\nsize: -1,8\n", "a bad page size"},
        {"p.png\nsize: 8,8\nr\n  xy: -1, 0\n", "a negative position"},
        {"p.png\nsize: 8,8\nr\n  xy: 1\n", "bad numbers"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadAtlas(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(SkeletonKit, TheDescriptionGivesBonesSlotsSkinsAndAnimations) {
    std::string error;
    auto atlas = ReadAtlas(kAtlas, &error);
    auto data = skel::SkeletonData_Read(kSkeleton, strlen(kSkeleton), atlas.get(), &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data->bones[1].x, 5);
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_FLOAT_EQ(data->slots[0].g, 1.0f);
    EXPECT_FLOAT_EQ(data->slots[0].b, 0.0f);
    EXPECT_EQ(data->slots[2].attachment, "");
    ASSERT_TRUE(data->defaultSkin);
    EXPECT_EQ(data->skins.size(), 2u);
    const skel::Attachment* box = data->defaultSkin->Find(1, "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, skel::ATTACHMENT_BOUNDING_BOX);
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_FLOAT_EQ(data->FindAnimation("walk")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("jump")->duration, 0.5f);
}

// Every reference the description makes is checked before it is used.
TEST_F(SkeletonKit, MalformedDescriptionsAreRefused) {
    std::string nested(40, '[');
    nested += std::string(40, ']');
    const std::string mesh =
        R"("skins": {"default": {"s": {"m": {"type": "mesh", "name": "body", "vertices": [0, 0, 1, 0, 1, 1],
                                             "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, %]}}}})";
    auto withMesh = [&](const char* triangle) {
        std::string m = mesh;
        m.replace(m.find('%'), 1, triangle);
        return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], )" + m + "}";
    };
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})",
         "parent bone not found"},
        {R"({"bones": [{"name": "root"}, {"name": "other"}]})", "only the first bone is a root"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})", "slot bone not found"},
        {withMesh("3"), "a triangle index past its vertex count"},
        {withMesh("-1"), "a triangle index past its vertex count"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"k": {"type": "skinnedmesh", "name": "body",
               "vertices": [1, 7, 0, 0, 1], "uvs": [0, 0], "triangles": []}}}}})",
         "names a bone that does not exist"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"r": {"name": "nowhere"}}}}})",
         "region not found in atlas: nowhere"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"ghost": {"rotate": []}}}}})",
         "names a bone that does not exist: ghost"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
         "is not 8 hex digits"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "animations": {"a": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 4}]}]}}})",
         "moves a slot outside the order"},
        {nested, "does not read as JSON"},
        {"{\"bones\": []}", "has no bones"},
    };
    std::string error;
    auto atlas = ReadAtlas(kAtlas, &error);
    for (const auto& c : cases) {
        EXPECT_FALSE(skel::SkeletonData_Read(c.text.data(), c.text.size(), atlas.get(), &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\ngave: " << error;
    }
}

TEST_F(SkeletonKit, TheGameDataBlockIsUnscrambledWithTheWritersSeed) {
    std::string block = Block();
    std::vector<uint8_t> bytes(block.begin(), block.end());
    // Scrambling moves every byte by a key that starts at the seed.
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]), static_cast<uint8_t>('{' + kSkeletonScrambleSeed));
    GameDataView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CSprite sprite;
    sprite.kind = SPRITE_KIND_SKELETON;
    ASSERT_TRUE(Skeleton_LoadSpriteRecord(&sprite, SPRITE_KIND_SKELETON, view, 4, bytes.size(), 7)) << view.Error();
    EXPECT_EQ(sprite.frameCount, SPRITE_SKELETON_FRAMES);
    CSkeletonSprite* s = Skeleton_SpriteData(&sprite);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->data->animations[0].name, "walk");
    // The page image became a 16 x 16 texture.
    const int32_t texture = s->atlas->pages[0].texture;
    EXPECT_EQ(Texture_GetWidth(texture), 16);
    sprite.Clear();
    EXPECT_FALSE(Texture_Exists(texture));
}

TEST_F(SkeletonKit, ABadBlockFailsTheLoadAndLeavesNoSkeleton) {
    const struct {
        std::string block;
        const char* error;
    } cases[] = {
        {Block().substr(0, 30), "texts run past its end"},
        {Block(R"({"bones": [{"name": "a", "parent": "a"}]})"), "parent bone not found"},
        {Block(kSkeleton, "p.png\nsize: 16,16\nbody\n  xy: 12, 12\n  size: 8, 8\n"), "lies outside its page"},
        {Block(kSkeleton, "p.png\nbody\n  xy: 0, 0\n  size: 8, 8\n"), "region not found in atlas: hand"},
        {std::string(12, '\0'), "no skeleton data"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.block.begin(), c.block.end());
        GameDataView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CSprite sprite;
        EXPECT_FALSE(Skeleton_LoadSpriteRecord(&sprite, SPRITE_KIND_SKELETON, view, 4, bytes.size(), 7));
        EXPECT_NE(std::string(view.Error()).find(c.error), std::string::npos) << view.Error();
        EXPECT_NE(std::string(view.Error()).find("sprite at offset 7"), std::string::npos) << view.Error();
        EXPECT_EQ(sprite.kindData, nullptr);
    }
}

}  // namespace
