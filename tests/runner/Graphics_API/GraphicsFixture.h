// A created recording device installed as the graphics device, with every area reset before and after,
// the trace console and built-in error reports captured, and a check that no draw read a locked or
// too-short buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/Runner/Runner_Reset.h"

class CapturingConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

inline std::vector<std::string>& BuiltinErrors() {
    static std::vector<std::string> errors;
    return errors;
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        TraceConsole = &trace;
        BuiltinErrors().clear();
        Builtin_SetErrorReporter([](const char* text) { BuiltinErrors().emplace_back(text); });
        GfxPresentParams params = {};
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        params.backBufferFormat = GFX_FMT_A8R8G8B8;
        params.windowed = true;
        params.autoDepthStencil = true;
        params.depthStencilFormat = GFX_FMT_D24S8;
        ASSERT_EQ(device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params), GFX_OK);
        g_GfxDevice = &device;
        device.ClearLog();
    }

    void TearDown() override {
        for (const RecordedDraw& d : device.draws)
            EXPECT_FALSE(d.bufferLocked) << "a draw read a buffer that was still locked";
        EXPECT_EQ(device.refusedDraws, 0) << "a draw read past the end of its buffer";
        Runtime_ResetAll();
    }

    // Sets every render and sampler state of the device to a value no one sends, so that what is
    // sent afterwards shows.
    void MarkDeviceStates() {
        for (uint32_t s = 0; s < GFX_RENDER_STATE_COUNT; ++s)
            device.SetRenderState(s, kUnsent);
        for (int32_t sampler = 0; sampler < GFX_MAX_SAMPLERS; ++sampler)
            for (uint32_t s = 0; s < GFX_SAMPLER_STATE_COUNT; ++s)
                device.SetSamplerState(sampler, s, kUnsent);
    }
    static constexpr uint32_t kUnsent = 0x5EA1ED00u;

    RecordingDevice device;
    CapturingConsole trace;
};
