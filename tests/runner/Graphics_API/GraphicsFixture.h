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
        for (const RecordedDraw& d : device.draws) {
            EXPECT_FALSE(d.bufferLocked) << "a draw read a buffer that was still locked";
            EXPECT_FALSE(d.outOfRange) << "a draw read past the end of its buffer";
        }
        Runtime_ResetAll();
    }

    // Render states sent to the device since the log was last cleared, as (state, value).
    std::vector<std::pair<uint32_t, uint32_t>> SentRenderStates() const {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const GfxCall& c : device.CallsOf(GfxOp::RenderState))
            out.emplace_back(static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b));
        return out;
    }

    RecordingDevice device;
    CapturingConsole trace;
};
