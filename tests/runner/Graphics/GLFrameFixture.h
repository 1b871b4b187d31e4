// Step-phase tests whose frames are drawn on the headless GL device and read back as pixels.
#pragma once

#include <memory>
#include <vector>

#include "Files/Graphics/Graphics_Draw.h"
#include "runner/Graphics/RoomDrawFixture.h"
#include "runner/Host/GLTestSupport.h"

class GLFrameTest : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        GL_DEVICE_OR_SKIP(implementation_);
    }
    void TearDown() override {
        if (implementation_) End_Frame(false);
        PhaseTest::TearDown();
    }
    // The back buffer's pixels as 0xAARRGGBB words.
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
