// Input recording and playback files.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runner/IO/InputFixture.h"

namespace {

class RecordTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        path =
            (std::filesystem::temp_directory_path() / ("rec_" + std::to_string(getpid()) + ".bin")).string();
        std::filesystem::remove(path);
    }
    void TearDown() override {
        InputTest::TearDown();
        std::filesystem::remove(path);
    }
    // A fresh run with the given command-line choice.
    void StartRun(bool record, bool playback) {
        IO_ResetState();
        IO_SetRecordingOptions(record, playback, path.c_str());
        IO_Init();
    }
    size_t FileSize() { return std::filesystem::file_size(path); }
    std::string path;
};

TEST_F(RecordTest, ARecordHoldsTheStepStateAtItsOffsets) {
    IO_SetKeyboardString("hi");
    IO_Step.lastChar = 0x263A;
    IO_Step.lastKey = 0x41;
    IO_Step.key = -2;
    IO_KeyTables.down[0x41] = 1;
    IO_Step.mouseButton[9] = 3;
    IO_Step.buttonPressed[2 * 3 + 1] = 1;  // device 2, button 2
    IO_Step.screenX = -1;
    IO_Step.latchedY = 0x01020304;
    uint8_t r[IO_RECORD_SIZE];
    IO_RecordEncode(r);
    auto s32 = [&](size_t at) {
        return static_cast<int32_t>(r[at] | r[at + 1] << 8 | r[at + 2] << 16 | r[at + 3] << 24);
    };
    EXPECT_EQ(r[0] | r[1] << 8, 0x263A);
    EXPECT_EQ(r[2], 'h');
    EXPECT_EQ(r[4], 'i');
    EXPECT_EQ(s32(2052), 0x41);
    EXPECT_EQ(s32(2056), -2);
    EXPECT_EQ(r[2060 + 0x41], 1);
    EXPECT_EQ(s32(2868 + 9 * 4), 3);
    EXPECT_EQ(r[2968 + 7], 1);
    EXPECT_EQ(s32(3018), -1);
    EXPECT_EQ(s32(3030), 0x01020304);

    // Back in: a whole record restores everything; a short one only its whole fields.
    IOStepState saved = IO_Step;
    IO_ResetState();
    IO_RecordDecode(r, sizeof r);
    EXPECT_EQ(memcmp(&IO_Step, &saved, offsetof(IOStepState, mouseX)), 0);
    EXPECT_EQ(IO_Step.latchedY, 0x01020304);
    IO_ResetState();
    IO_RecordDecode(r, 2058);
    EXPECT_EQ(IO_Step.lastKey, 0x41);
    EXPECT_EQ(IO_Step.key, 0) << "the field cut short is left alone";
}

TEST_F(RecordTest, ARecordingHasOneRecordPerStepAndPlaysBackThenHoldsTheLastKeys) {
    StartRun(true, false);
    for (int step = 0; step < 10; ++step) {
        if (step == 2) Send(Down('A'));
        if (step == 9) Send(Down('B'));
        IO_Update();
    }
    IO_End();
    EXPECT_EQ(FileSize(), 10 * IO_RECORD_SIZE);

    StartRun(false, true);
    Send(Down('Z'));  // window input is not latched during playback
    std::vector<int> pressedA;
    for (int step = 0; step < 10; ++step) {
        IO_Update();
        if (IO_KeyCheckPressed('A')) pressedA.push_back(step);
        EXPECT_FALSE(IO_KeyCheck('Z'));
    }
    EXPECT_EQ(pressedA, std::vector<int>{2});
    EXPECT_TRUE(IO_KeyCheckPressed('B'));
    for (int step = 0; step < 3; ++step) {
        IO_Update();
        EXPECT_TRUE(IO_KeyCheck('A') && IO_KeyCheck('B')) << "keys stay held after the end";
        EXPECT_FALSE(IO_KeyCheckPressed('B'));
    }
    IO_End();
    EXPECT_EQ(FileSize(), 10 * IO_RECORD_SIZE);
}

TEST_F(RecordTest, RecordAndPlaybackTogetherOnlyPlayBack) {
    StartRun(true, false);
    for (int step = 0; step < 3; ++step)
        IO_Update();
    IO_End();
    StartRun(true, true);
    EXPECT_FALSE(IO_IsRecording());
    for (int step = 0; step < 5; ++step)
        IO_Update();
    IO_End();
    EXPECT_EQ(FileSize(), 3 * IO_RECORD_SIZE);
}

TEST_F(RecordTest, AMissingPlaybackFileLeavesInputCleared) {
    StartRun(false, true);
    Send(Down('A'));
    IO_Update();
    EXPECT_FALSE(IO_KeyCheck('A'));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
