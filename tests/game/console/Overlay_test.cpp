// The console's panel, the volume keys and their overlay, and the console line object.
#include <cstdlib>
#include <filesystem>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

namespace iv = wq::iv;

class Overlay : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        StartEmptyRoom();
        console = Make(wq::obj::obj_console);
        ASSERT_NE(console, nullptr);
        Step();  // the settings pass
        std::vector<int32_t> ids = IdsOf(wq::obj::obj_console_child);
        ASSERT_EQ(ids.size(), 1u);
        child = Instance_FindById(ids[0]);
    }
    void Tap(int key) {
        PressKey(key);
        Step();
        ReleaseKey(key);
        Step();
    }
    // The texts the event draws.
    std::vector<std::string> TextsDrawnBy(CInstance* self, int number) {
        calls.clear();
        RecordCalls({"draw_text"});
        Perform(self, EVENT_DRAW, number);
        std::vector<std::string> texts;
        for (const std::string& c : CallsOf("draw_text"))
            texts.push_back(c.substr(c.find(' ', c.find(' ') + 1) + 1));
        return texts;
    }
    CInstance* console = nullptr;
    CInstance* child = nullptr;
};

TEST_F(Overlay, SevenMinusPressesStepTheMasterVolumeDownToMutedAndAnEighthSavesNothing) {
    wq::Slot(console, iv::s_master) = 0.7;
    const char* shown[] = {"60%", "50%", "40%", "30%", "20%", "10%", "Muted"};
    for (const char* want : shown) {
        SCOPED_TRACE(want);
        Tap(189);
        EXPECT_EQ(TextsDrawnBy(child, 0), std::vector<std::string>{std::string("Master Volume: ") + want});
    }
    EXPECT_NEAR(Real(console, iv::s_master), 0, 1e-12);
    // Each change was saved: the file's seventh number is the last volume.
    const std::string file = ReadSaveFile("config.txt");
    size_t at = 0;
    for (int line = 0; line < 6; ++line)
        at = file.find("\r\n", at) + 2;
    EXPECT_NEAR(std::strtod(file.c_str() + at, nullptr), 0, 1e-12) << file;
    std::filesystem::remove(std::filesystem::path(saveRoot) / "config.txt");
    Tap(189);
    EXPECT_FALSE(SaveFileExists("config.txt")) << "at the limit nothing is saved";
    EXPECT_EQ(Real(child, iv::ui_alpha_1), 1.5 - 0.02) << "the overlay shows again";

    Tap(187);
    EXPECT_TRUE(SaveFileExists("config.txt"));
    EXPECT_NEAR(Real(console, iv::s_master), 0.1, 1e-12);
}

TEST_F(Overlay, TheOverlayFadesAndThenDrawsNothing) {
    Tap(187);
    EXPECT_FALSE(TextsDrawnBy(child, 0).empty());
    Step(150);
    EXPECT_TRUE(TextsDrawnBy(child, 0).empty());
}

TEST_F(Overlay, TheOpenConsoleDrawsTheTypedLineAndTheTwentyOneNewestLines) {
    for (int i = 0; i < 30; ++i)
        Call(wq::fn::ds_list_insert,
             {Var(console, iv::print_string).Get(), 0, ("line " + std::to_string(i)).c_str()});
    wq::Slot(console, iv::input_string) = "list";
    wq::Slot(console, iv::append) = "|";
    EXPECT_TRUE(TextsDrawnBy(console, 64).empty()) << "closed: nothing";

    wq::Slot(console, wq::bv::visible) = 1;
    const std::vector<std::string> texts = TextsDrawnBy(console, 64);
    ASSERT_EQ(texts.size(), 22u * 5) << "each glow text is drawn five times";
    EXPECT_EQ(texts[4], "list|");
    EXPECT_EQ(texts[9], "line 29");
    EXPECT_EQ(texts.back(), "line 9");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Overlay, TheLineFollowsTheConsoleUntilTheMarginReachesItsOffset) {
    CInstance* line = Make(wq::obj::console_input);
    ASSERT_NE(line, nullptr);
    Step();
    EXPECT_EQ(Builtin(line, wq::bv::visible), 0) << "an offset below 32 hides it";

    wq::Slot(line, iv::ypos) = 40;
    wq::Slot(console, wq::bv::visible) = 1;
    Step();
    EXPECT_EQ(Builtin(line, wq::bv::visible), 1);
    EXPECT_EQ(Builtin(line, wq::bv::x), Builtin(console, wq::bv::x) + 4);
    EXPECT_EQ(Builtin(line, wq::bv::y), Builtin(console, wq::bv::y) + 40);

    PressKey(38);  // Up held: the margin grows by 2 a step
    Step(235);
    EXPECT_EQ(Real(line, iv::testheight), 470);
    wq::Slot(console, wq::bv::visible) = 0;
    Step();
    EXPECT_EQ(Real(line, iv::testheight), 472);
    EXPECT_EQ(Builtin(line, wq::bv::visible), 0) << "still followed at 470";
    wq::Slot(console, wq::bv::visible) = 1;
    Step();
    EXPECT_EQ(Builtin(line, wq::bv::visible), 0) << "at 472 it keeps what it had";
    ReleaseKey(38);
}

}  // namespace
