// The in-window input box over the headless window and the recording device: typing, Backspace,
// Enter and Escape, a hidden text, and the frame and transforms the game had put back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_InputBox.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"
#include "Files/Run/Run_Main.h"
#include "Host/Host_HeadlessPlatform.h"
#include "runner/Graphics_API/GraphicsFixture.h"

namespace {

class InputBox : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        Platform_Set(&platform);
        Running = true;
        IO_Init();
        Window_CreateMain(640, 480);
        ASSERT_TRUE(platform.HasWindow());
    }
    // One staged message per frame the box presents (the first before any).
    void Stage(std::vector<WindowMessage> messages) {
        staged = std::move(messages);
        next = 0;
        const int32_t start = device.presents;
        platform.onPoll = [this, start](HeadlessPlatform& p) {
            if (next < staged.size() && device.presents - start >= static_cast<int32_t>(next))
                p.Inject(staged[next++]);
        };
    }
    static WindowMessage Char(uint16_t unit) { return WindowMessage_Make(WM_CHAR, unit, 1); }
    static WindowMessage Key(int vk) { return WindowMessage_Key(WM_KEYDOWN, vk, vk, 0, false, false); }

    HeadlessPlatform platform;
    std::vector<WindowMessage> staged;
    size_t next = 0;
};

TEST_F(InputBox, TypingEndsWithEnterAndTheBoxIsDrawnMeanwhile) {
    Stage({Char('h'), Char('i'), Char('!'), Char(8), Key(VK_RETURN)});
    std::string text;
    EXPECT_TRUE(InputBox_Run("Title", "Your name", "x", false, &text));
    EXPECT_EQ(text, "xhi");
    EXPECT_GE(device.presents, 4) << "a frame per turn of the loop until Enter";
    EXPECT_FALSE(device.draws.empty());
    EXPECT_EQ(IO_GetKeyboardString(), std::string("")) << "what was typed does not reach the game";
}

TEST_F(InputBox, EscapeOrAClosedWindowCancels) {
    Stage({Char('a'), Key(VK_ESCAPE)});
    std::string text = "kept";
    EXPECT_FALSE(InputBox_Run("T", "P", "", true, &text));
    EXPECT_EQ(text, "kept");
    Stage({Char('a'), WindowMessage_Make(WM_CLOSE, 0, 0)});
    EXPECT_FALSE(InputBox_Run("T", "P", "", false, &text));
    EXPECT_EQ(text, "kept");
}

TEST_F(InputBox, AnOpenFrameAndTheTransformsArePutBack) {
    ASSERT_TRUE(Start_Frame());
    GR_SetProjectionOrtho(10, 20, 300, 200, 0);
    GR_SetViewport(5, 6, 300, 200);
    const TransformState before = g_Transforms;
    Stage({Char('z'), Key(VK_RETURN)});
    std::string text;
    EXPECT_TRUE(InputBox_Run("T", "P", "", false, &text));
    EXPECT_EQ(text, "z");
    EXPECT_EQ(g_D3D.sceneDepth, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(memcmp(&g_Transforms.matrices[i], &before.matrices[i], sizeof(Matrix4)), 0) << "matrix " << i;
    int32_t viewport[4];
    GR_GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
    EXPECT_EQ(viewport[0], 5);
    EXPECT_EQ(viewport[3], 200);
    End_Frame(false);
}

TEST_F(InputBox, WithoutAWindowThereIsNoBox) {
    Window_Destroy();
    std::string text;
    EXPECT_FALSE(InputBox_Available());
    EXPECT_FALSE(InputBox_Run("T", "P", "", false, &text));
}

}  // namespace
