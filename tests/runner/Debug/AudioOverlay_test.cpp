// The audio engine's debug switches and its two views, drawn on the recording device over the
// loopback sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Sound/Audio_Stream.h"
#include "runner/Debug/OverlayReader.h"
#include "runner/Sound/SoundTestSupport.h"

namespace {

using namespace soundtest;
using overlaytest::Lines;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class AudioOverlay : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        GfxPresentParams params = {};
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        params.backBufferFormat = GFX_FMT_A8R8G8B8;
        params.windowed = true;
        ASSERT_EQ(device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params), GFX_OK);
        g_GfxDevice = &device;
        g_D3D.backBufferWidth = 640;
        g_D3D.backBufferHeight = 480;
        BuiltinImages_Register(BuiltinImages_Table(nullptr));
        DebugOverlay_Init();
    }
    template <typename Draw>
    std::vector<std::string> Drawn(Draw draw, uint32_t colour = kWhite) {
        device.ClearLog();
        draw();
        GraphicsFlush();
        return Lines(device, colour);
    }
    RecordingDevice device;
};

TEST_F(AudioOverlay, TheSwitchesReplaceTheWholeFlagWord) {
    StartEngine();
    struct Case {
        int32_t before;
        const char* row;
        double argument;
        int32_t after;
    } cases[] = {
        {DEBUG_OVERLAY_FPS, "audio_debug", 1, DEBUG_OVERLAY_AUDIO},
        {DEBUG_OVERLAY_FPS | DEBUG_OVERLAY_PANEL, "audio_debug", 0, 0},
        {DEBUG_OVERLAY_AUDIO, "audio_debug", -2, 0},
        {DEBUG_OVERLAY_FPS, "audio_sync_group_debug", -1, 0},
        {DEBUG_OVERLAY_FPS | DEBUG_OVERLAY_AUDIO, "audio_sync_group_debug", 0, DEBUG_OVERLAY_AUDIO_SYNC},
        {0, "audio_sync_group_debug", 3, DEBUG_OVERLAY_AUDIO_SYNC},
    };
    for (const Case& c : cases) {
        RunConfig.debugFlags = c.before;
        Call(c.row, {c.argument});
        EXPECT_EQ(RunConfig.debugFlags, c.after) << c.row << "(" << c.argument << ")";
    }
    EXPECT_EQ(AudioSync_DebugGroup(), 3);
}

TEST_F(AudioOverlay, OnlyPlayingSourcesHaveARow) {
    StartEngine();
    const double playing = Num("audio_play_sound", {kLoop, 1, 1});
    const double paused = Num("audio_play_sound", {kBeep, 1, 1});
    const double stopped = Num("audio_play_sound", {kBeep, 1, 1});
    ASSERT_GT(playing, 0);
    Call("audio_pause_sound", {paused});
    Call("audio_stop_sound", {stopped});
    Ticks(1);
    const ALuint source = Audio_SourceOf(Voice(static_cast<int32_t>(playing)));
    const std::vector<std::string> lines = Drawn(Audio_DrawVoiceOverlay);
    std::vector<std::string> firstColumn;
    for (const std::string& l : lines)
        if (l.find("@10,") != std::string::npos) firstColumn.push_back(l);
    EXPECT_EQ(firstColumn, (std::vector<std::string>{std::to_string(source) + "@10,100"}));
    // Processed 0, queued 1, gain 65536 times 1.0, then the play offset: the reader joins the
    // narrow columns with blanks.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("0   1   65536", 0) == 0; }),
              lines.end());
}

TEST_F(AudioOverlay, TheSyncViewShowsTheGroupOrOnlyTheCount) {
    StartEngine();
    Call("audio_sync_group_debug", {0});
    EXPECT_EQ(Drawn(AudioSync_DrawDebug), (std::vector<std::string>{"AUDIO SYNC COUNT 0@10,100"}));

    const double group = Num("audio_create_sync_group", {1});
    ASSERT_EQ(group, 0);
    ASSERT_EQ(Num("audio_play_in_sync_group", {group, kCompressed}), 0);
    ASSERT_EQ(Num("audio_play_in_sync_group", {group, kCompressed}), 1);
    const std::vector<std::string> white = Drawn(AudioSync_DrawDebug);
    EXPECT_EQ(white, (std::vector<std::string>{"AUDIO SYNC COUNT 1 DEBUG 0, 2 CHANNELS, 0 FAILS@10,100",
                                               "0 BUFFERS QUEUED@10,130"}));
    // Members before the start: the source is initial (cyan), no size yet.
    const std::vector<std::string> members = Drawn(AudioSync_DrawDebug, 0xFFFFFF00u);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].rfind("CHANNEL 0 : SND_COMPRESSED.WAV : 0 BYTES", 0), 0u) << members[0];
    EXPECT_NE(members[0].find("@10,160"), std::string::npos) << members[0];
    EXPECT_NE(members[1].find("@10,175"), std::string::npos) << members[1];

    Call("audio_sync_group_debug", {-1});
    EXPECT_TRUE(Drawn(AudioSync_DrawDebug).empty());
}

}  // namespace
