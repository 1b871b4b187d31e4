#include <gtest/gtest.h>

#include <cstring>

#include "Host/Host_GLDevice.h"
#include "runner/Host/GLTestSupport.h"

namespace {

struct ColouredVertex {
    float x, y, z, rhw;
    uint32_t colour;
};

class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        GL_DEVICE_OR_SKIP(device_);
        ASSERT_TRUE(device_->Open(false));
        GfxPresentParams p = {};
        p.backBufferWidth = 16;
        p.backBufferHeight = 8;
        p.backBufferFormat = GFX_FMT_A8R8G8B8;
        p.backBufferCount = 1;
        p.swapEffect = GFX_SWAPEFFECT_COPY;
        p.windowed = true;
        p.autoDepthStencil = true;
        p.depthStencilFormat = GFX_FMT_D24S8;
        ASSERT_EQ(device_->CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_OK);
    }
    std::vector<uint32_t> BackBuffer() {
        GfxSurface* back = nullptr;
        device_->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(device_.get(), back);
        back->Release();
        return pixels;
    }
    std::unique_ptr<GfxDevice> device_;
};

TEST_F(GLDeviceTest, ClearAndPretransformedQuadAreExactAtPixelCentres) {
    device_->SetRenderState(GFX_RS_LIGHTING, 0);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    ASSERT_EQ(device_->Clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0), GFX_OK);
    // A quad from (2, 1) to (6, 4): pixel centres 2..5 by 1..3 in the device model.
    ColouredVertex v[4] = {{1.5f, 0.5f, 0, 1, 0xFFFF0000u},
                           {5.5f, 0.5f, 0, 1, 0xFFFF0000u},
                           {1.5f, 3.5f, 0, 1, 0xFFFF0000u},
                           {5.5f, 3.5f, 0, 1, 0xFFFF0000u}};
    device_->SetFVF(GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(ColouredVertex)), GFX_OK);
    std::vector<uint32_t> px = BackBuffer();
    ASSERT_EQ(px.size(), 16u * 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(px[y * 16 + x], inside ? 0xFFFF0000u : 0xFF102030u) << x << "," << y;
        }
}

}  // namespace
