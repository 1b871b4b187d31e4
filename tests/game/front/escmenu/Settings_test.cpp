// The option labels from the console's settings, the copies the match objects keep, the settings
// file the menu writes and the window mode it applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Files/Object/Object_Instance.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

class EscMenuSettings : public EscMenuTest {
protected:
    void SetUp() override {
        EscMenuTest::SetUp();
        menu = Open();
        ASSERT_NE(menu, nullptr);
    }
    void Relabel() { Perform(menu, EVENT_OTHER, 16); }
    void Save() { Perform(menu, EVENT_OTHER, 15); }
    CInstance* menu = nullptr;
};

TEST_F(EscMenuSettings, LabelsFollowTheSettingsAndUnknownValuesKeepTheLastLabel) {
    struct Case {
        InstanceVar setting;
        double value;
        InstanceVar page;
        int row;
        const char* label;
    };
    const Case cases[] = {
        {iv::g_tree, 2.9, iv::menu_5, 2, "3. Tree Quality: High"},
        {iv::g_particle, 0, iv::menu_5, 3, "4. Particle Quality: Low"},
        {iv::g_outline, 0, iv::menu_5, 4, "5. Outlines: Disabled"},
        {iv::g_aa, 8, iv::menu_5, 5, "6. Anti-Aliasing: 8x"},
        {iv::g_aa, 6, iv::menu_5, 5, "6. Anti-Aliasing: 8x"},  // no label for 6
        {iv::g_screen, 0, iv::menu_5, 1, "2. Screen Mode: Windowed"},
        {iv::s_voice, 0.1 + 0.2, iv::menu_6, 2, "3. Voice volume: 30%"},
        {iv::s_voice, 0.35, iv::menu_6, 2, "3. Voice volume: 30%"},   // between tenths
        {iv::s_voice, 1e-12, iv::menu_6, 2, "3. Voice volume: 30%"},  // not exactly 0
        {iv::s_ui, 0, iv::menu_6, 5, "6. UI volume: Disabled"},
        {iv::s_warhead, 1, iv::menu_6, 4, "5. Warhead volume: 100%"},
        {iv::o_linedraw, 0.7, iv::menu_8, 0, "1. Draw command lines: Disabled"},
        {iv::o_team, 2, iv::menu_8, 1, "2.Team colouring: Outlines + Sprite Shading"},
    };
    for (const Case& c : cases) {
        Slot(console, c.setting) = c.value;
        Relabel();
        EXPECT_EQ(Page(c.page)[c.row], c.label) << c.label << " " << c.value;
    }
    // The copies take the value as it stands.
    EXPECT_EQ(Real(ctrl, iv::line_state), 0.7);
    EXPECT_EQ(Real(ctrl, iv::part_state), 0);
    Slot(console, iv::g_res_width) = 1366.5;
    Relabel();
    EXPECT_EQ(Page(iv::menu_5)[0], "1. Resolution: 1366.50x1080");
    // The Back rows and the other pages are left alone.
    EXPECT_EQ(Page(iv::menu_5)[7], "8. Back");
    EXPECT_EQ(Page(iv::menu_6)[6], "7. Back");
    EXPECT_EQ(Page(iv::menu_1)[0], "1. Resume");
}

TEST_F(EscMenuSettings, TheFileHoldsSixteenNumbersInTheConsoleLayout) {
    Highlight(iv::sound_1, 3);  // "4. 30%" on the master volume page
    Press();
    const std::string bytes = ConfigBytes();
    EXPECT_EQ(bytes,
              "3 \r\n1 \r\n1 \r\n1920 \r\n1080 \r\n1 \r\n0.3 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n1 "
              "\r\n2 \r\n0 "
              "\r\n0 ");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 15);
    EXPECT_FALSE(std::filesystem::exists(SavePath("config.txt.tmp")));
    // The same choice again: the same bytes.
    Highlight(iv::sound_1, 3);
    Press();
    EXPECT_EQ(ConfigBytes(), bytes);
    // Six significant digits.
    Slot(console, iv::s_ui) = 0.1 + 0.2;
    Slot(console, iv::g_res_width) = 1234567;
    Save();
    const std::string again = ConfigBytes();
    EXPECT_NE(again.find("\r\n0.3 \r\n1 \r\n2 \r\n0 \r\n0 "), std::string::npos) << again;
    EXPECT_NE(again.find("1.23457e+06 \r\n"), std::string::npos) << again;
}

TEST_F(EscMenuSettings, AFailedSaveKeepsTheOldFileAndSaysSo) {
    Save();
    const std::string old = ConfigBytes();
    ASSERT_FALSE(old.empty());
    // The temporary file's place is taken: nothing can be written there.
    std::filesystem::create_directory(SavePath("config.txt.tmp"));
    Slot(console, iv::s_master) = 0.2;
    Save();
    EXPECT_EQ(ConfigBytes(), old);
    EXPECT_TRUE(trace.Has("ERROR: settings not saved") || message.Has("ERROR: settings not saved"));
    EXPECT_EQ(Real(console, iv::s_master), 0.2);
}

TEST_F(EscMenuSettings, TheWindowModeMakesItsThreeCallsInOrder) {
    RecordCalls({"window_set_size", "window_set_fullscreen", "display_reset"});
    Slot(console, iv::g_aa) = 4;
    Perform(menu, EVENT_OTHER, 14);
    EXPECT_EQ(calls, (std::vector<std::string>{"window_set_size 1920 1080", "window_set_fullscreen 1",
                                               "display_reset 4 0"}));
}

}  // namespace
}  // namespace escmenu_test
