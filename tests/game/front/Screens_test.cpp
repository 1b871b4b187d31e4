// The notice of save_warn and the timed splash of intro, reached as the game reaches them: the
// console first, then a room change.
#include <algorithm>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

using namespace wq;

class Screens : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        StartEmptyRoom();
        ASSERT_NE(Make(obj::obj_console), nullptr);
        Step();  // the settings pass
        PointAt(960, 540);
    }
    // The room changes as a room's event changes it; the new room's instances are made (the
    // persistent console moves over as a new instance).
    void Enter(int32_t room) {
        Slot(Console(), bv::room) = room;
        Step();
        ASSERT_EQ(RoomIndex(), room);
    }
    static CInstance* Only(int32_t object) {
        const std::vector<int32_t> ids = IdsOf(object);
        return ids.size() == 1 ? Instance_FindById(ids[0]) : nullptr;
    }
    void Click() {
        LeftButton(true);
        Step();
        LeftButton(false);
    }
    std::vector<std::string> TextsDrawnBy(CInstance* self) {
        calls.clear();
        RecordCalls({"draw_text_ext", "draw_text"});
        Perform(self, EVENT_DRAW, 0);
        std::vector<std::string> texts = CallsOf("draw_text_ext");
        for (const std::string& t : CallsOf("draw_text"))
            texts.push_back(t);
        return texts;
    }
};

TEST_F(Screens, TheNoticeTakesAClickFromItsHundredAndTwentiethStepOn) {
    struct Case {
        int clickStep;
        int32_t roomAfter;
    };
    for (const Case& c : {Case{119, room::save_warn}, Case{120, room::intro}}) {
        SCOPED_TRACE(c.clickStep);
        Enter(room::save_warn);
        Step(c.clickStep - 1);
        Click();
        EXPECT_EQ(RoomIndex(), c.roomAfter);
        Step();
    }
}

TEST_F(Screens, TheNoticeIgnoresClicksWhileTheConsoleIsOpen) {
    Enter(room::save_warn);
    Step(130);
    Slot(Console(), bv::visible) = 1;
    Click();
    Step();
    EXPECT_EQ(RoomIndex(), room::save_warn);
    Slot(Console(), bv::visible) = 0;
    Click();
    EXPECT_EQ(RoomIndex(), room::intro);
}

TEST_F(Screens, TheNoticeDrawsThePromptOnlyOnceClicksCount) {
    Enter(room::save_warn);
    CInstance* notice = Only(obj::intro_info);
    ASSERT_NE(notice, nullptr);
    std::vector<std::string> texts = TextsDrawnBy(notice);
    ASSERT_EQ(texts.size(), 5u) << "the notice with its glow";
    EXPECT_EQ(texts.back(),
              "960 270 This game is a work in progress; everything is subject to change and nothing is "
              "guaranteed. 16 1792");
    EXPECT_EQ(CallsOf("draw_text_ext").front().rfind("958 268 ", 0), 0u) << "the glow 2 pixels off";
    Step(120);
    texts = TextsDrawnBy(notice);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.back(), "960 540 Click to continue... 16 1792");
}

// Alarm 4 (30) arms alarm 0 (150); alarms 0, 1 and 2 each arm a higher-numbered alarm in the same
// alarm phase, which the runtime lowers in that step: 60, 210 and 210 count 59, 209 and 209. The
// menu is entered in step 30 + 150 + 59 + 209 + 209 = 657.
TEST_F(Screens, TheSplashEntersTheMenuWhenItsLastAlarmFires) {
    RecordCalls({"audio_play_sound"});
    Enter(room::intro);
    EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>{std::to_string(snd::intro_sfx) + " 5 0"});
    CInstance* splash = Only(obj::obj_intro_v2);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(Real(splash, iv::text_gain), 540 + 128);

    Step(448);
    EXPECT_EQ(Real(splash, iv::block_gain_alpha_target), 1) << "alarm 2";
    Step(208);
    EXPECT_EQ(RoomIndex(), room::intro);
    EXPECT_GT(Real(splash, iv::block_gain_alpha), 0.99) << "black well before the end";
    Step();
    EXPECT_EQ(RoomIndex(), room::main);
}

TEST_F(Screens, TheSplashLayersFollowTheTimeline) {
    Enter(room::intro);
    CInstance* splash = Only(obj::obj_intro_v2);
    ASSERT_NE(splash, nullptr);
    Step(29);
    EXPECT_EQ(Real(splash, iv::gain_alpha_target), 0);
    Step();
    EXPECT_EQ(Real(splash, iv::gain_alpha_target), 1) << "the game logo gathers at step 30";
    EXPECT_NEAR(Real(splash, iv::gain), 32 - 32.0 / 20, 1e-9) << "moved in its own step";
    Step(59);
    EXPECT_LT(Real(splash, iv::gain), 1.5);
    Step(90);
    EXPECT_EQ(Real(splash, iv::gain_alpha_target), 1);
    Step();
    EXPECT_EQ(Real(splash, iv::gain_alpha_target), -1) << "step 180";
    EXPECT_NEAR(Real(splash, iv::gain_alpha), 1 - 2.0 / 100, 1e-9);
    EXPECT_TRUE(TextsDrawnBy(splash).empty()) << "no credit line yet";
    Step(60);
    EXPECT_EQ(Real(splash, iv::text_gain_target), 540 + 80) << "step 240";
    Step(9);
    EXPECT_LT(Real(splash, iv::gain_alpha), 0) << "the game logo ring is gone 69 steps after it peaked";
    const std::vector<std::string> texts = TextsDrawnBy(splash);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.back().substr(texts.back().find(' ', 4) + 1), "Made in Plovik");
}

TEST_F(Screens, TheSplashSoundFollowsTheVolumesEveryStep) {
    Slot(Console(), iv::s_master) = 0.5;
    Slot(Console(), iv::s_soundtrack) = 0.5;
    RecordCalls({"audio_sound_gain"});
    Enter(room::intro);
    calls.clear();
    Step();
    ASSERT_FALSE(CallsOf("audio_sound_gain").empty());
    const std::string gain = CallsOf("audio_sound_gain").back();
    EXPECT_EQ(gain.substr(gain.find(' ') + 1), "0.25 0");
    Slot(Console(), iv::s_master) = 0;
    calls.clear();
    Step();
    const std::string muted = CallsOf("audio_sound_gain").back();
    EXPECT_EQ(muted.substr(muted.find(' ') + 1), "0 0");
}

TEST_F(Screens, TheLogoRingsAreTwelveCopiesAroundTheCentre) {
    Enter(room::intro);
    CInstance* splash = Only(obj::obj_intro_v2);
    RecordCalls({"draw_sprite_ext"});
    calls.clear();
    Perform(splash, EVENT_DRAW, 0);
    EXPECT_TRUE(CallsOf("draw_sprite_ext").empty()) << "both alphas 0";
    Var(splash, iv::gain) = 10;
    Var(splash, iv::gain_alpha) = 0.5;
    Perform(splash, EVENT_DRAW, 0);
    const std::vector<std::string> copies = CallsOf("draw_sprite_ext");
    ASSERT_EQ(copies.size(), 12u);
    const std::string logo = std::to_string(spr::spr_logo) + " 0 ";
    EXPECT_EQ(copies[0], logo + "970 540 1 1 0 16777215 0.5");
    EXPECT_EQ(copies[3], logo + "960 530 1 1 0 16777215 0.5") << "90 degrees is up";
    EXPECT_EQ(copies[6], logo + "950 540 1 1 0 16777215 0.5");
}

}  // namespace
