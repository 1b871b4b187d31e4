// A posed test skeleton drawn on the headless GL device and compared with a reviewed image:
// the body region, the hand region on the turned arm, and the bounding polygon's lines.
// SkeletonFrame_golden.png (beside the graphics tests) is the reviewed frame;
// PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn.
#include <gtest/gtest.h>

#include <vector>

#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"
#include "runner/Skeleton/SkeletonTestSupport.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The page: the body quarter a red and yellow checker, the hand quarter blue, the rest clear.
std::string Page() {
    std::vector<uint32_t> pixels(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * 16 + x];
            if (x < 8 && y < 8) p = ((x / 2 + y / 2) % 2) ? 0xFFFFFF00u : 0xFFFF0000u;
            if (x >= 8 && y >= 8) p = 0xFF2040FFu;
        }
    return image_test::PngFromPixels(16, 16, pixels);
}

class SkeletonFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(implementation_);
    }
    void TearDown() override {
        if (implementation_) End_Frame(false);
        Runtime_ResetAll();
    }
    std::vector<uint32_t> Screen() {
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return pixels;
    }
    std::unique_ptr<GfxDevice> implementation_;
};

TEST_F(SkeletonFrame, APosedSkeletonMatchesTheReviewedImage) {
    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF402010u, 1.0f, 0, 7);

    const std::string block = skeleton_test::Block(skeleton_test::kSkeleton, skeleton_test::kAtlas, Page());
    std::vector<uint8_t> bytes(block.begin(), block.end());
    GameDataView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CSprite sprite;
    sprite.kind = SPRITE_KIND_SKELETON;
    ASSERT_TRUE(Skeleton_LoadSpriteRecord(&sprite, SPRITE_KIND_SKELETON, view, 4, bytes.size(), 0));
    CSkeletonSprite* data = Skeleton_SpriteData(&sprite);
    ASSERT_TRUE(data);

    // Frame 10 of "walk" (the arm turned 30 degrees) at twice the size, the hand shown.
    CSkeletonInstance skeleton(data);
    skeleton.SetAttachment("hand", "hand");
    skeleton.Pose(10, 32, 24, 2, 2, 0, nullptr);
    CSkeletonSprite::DrawSlots(*skeleton.skeleton, 0xFFFFFF, 1.0f);
    GR_Draw_SetColour(0x00FF00);
    CSkeletonSprite::DrawBounds(skeleton.bounds);
    const std::vector<uint32_t> px = Screen();
    golden::ExpectMatches(px, kWidth, kHeight, "SkeletonFrame_golden.png");
    sprite.Clear();
}

}  // namespace
