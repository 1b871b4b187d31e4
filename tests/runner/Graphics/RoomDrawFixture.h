// Room drawing tests: a loaded test world (PhaseTest) on a recording device with a 640 x 480 back
// buffer, and the frame, view and mouse-mapping state cleared around each test.
#pragma once

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_MouseView.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Run/Run_TestSupport.h"

class RoomDrawTest : public PhaseTest {
public:
    using PhaseTest::Log;

protected:
    void SetUp() override {
        PhaseTest::SetUp();
        GfxPresentParams params = {};
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        params.backBufferFormat = GFX_FMT_A8R8G8B8;
        params.windowed = true;
        params.autoDepthStencil = true;
        params.depthStencilFormat = GFX_FMT_D24S8;
        ASSERT_EQ(device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params), GFX_OK);
        g_GfxDevice = &device;
        g_D3D.renderTargetCount = 4;
        g_D3D.backBufferWidth = 640;
        g_D3D.backBufferHeight = 480;
        DeviceTexture_InstallTableHooks();
        device.ClearLog();
    }
    RecordingDevice device;
};
