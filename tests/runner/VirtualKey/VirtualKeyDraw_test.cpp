// Visible virtual keys are drawn over the frame as white rectangles scaled from the GUI size to
// the window; hidden ones are not, and the draw colour and alpha come back afterwards.
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Host/Host_HeadlessPlatform.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

class VirtualKeyDraw : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        WindowCreateParams params;
        params.clientWidth = 640;
        params.clientHeight = 480;
        ASSERT_TRUE(platform.CreateWindow(params));
        Platform_Set(&platform);
        VirtualKey_Create();
    }
    HeadlessPlatform platform;
};

TEST_F(VirtualKeyDraw, VisibleKeysAreWhiteRectanglesInWindowPixels) {
    g_Frame.guiWidth = 320;
    g_Frame.guiHeight = 240;
    ASSERT_EQ(VirtualKey_Add(10, 20, 30, 40, 'A'), 1);
    ASSERT_EQ(VirtualKey_Add(0, 0, 5, 5, 'B'), 2);  // hidden
    VirtualKey_Draw();
    GraphicsFlush();
    EXPECT_TRUE(device.draws.empty()) << "nothing is shown";

    VirtualKey_Show(1);
    GR_Draw_SetColour(0x123456);
    GR_Draw_SetAlpha(0.25f);
    const float alpha = GR_Draw_GetAlpha();
    VirtualKey_Draw();
    const std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 6u);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const SeenVertex& s : v) {
        EXPECT_EQ(s.colour, 0xFFFFFFFFu);
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    EXPECT_EQ((std::vector<float>{minX, minY, maxX, maxY}), (std::vector<float>{20, 40, 80, 120}));
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(GR_Draw_GetAlpha(), alpha);
}

TEST_F(VirtualKeyDraw, WithoutAGuiSizeTheWindowIsTheScale) {
    VirtualKey_Show(VirtualKey_Add(100, 50, 10, 10, 'A'));
    VirtualKey_Draw();
    const std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 100);
    EXPECT_EQ(v[0].y, 50);
}

}  // namespace
