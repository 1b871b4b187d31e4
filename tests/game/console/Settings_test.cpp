// The console's settings: start values in the creation step, the settings pass of the next step
// (quick-start preset, default file, reading, refusing unusable numbers), and the settings writer.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

using console_test::ConsoleTest;
namespace iv = wq::iv;

const wq::InstanceVar kFileOrder[16] = {iv::g_tree,     iv::g_particle,   iv::g_outline, iv::g_res_width,
                                        iv::g_res_height, iv::g_screen,   iv::s_master,  iv::s_soundtrack,
                                        iv::s_voice,    iv::s_weapon,     iv::s_warhead, iv::s_ui,
                                        iv::o_linedraw, iv::g_aa,         iv::g_vs,      iv::o_team};

std::vector<double> Settings(CInstance* console) {
    std::vector<double> values;
    for (wq::InstanceVar v : kFileOrder)
        values.push_back(wq::Slot(console, v).Real());
    return values;
}

std::string Lines(std::initializer_list<const char*> values) {
    std::string text;
    for (const char* v : values) {
        if (!text.empty()) text += "\r\n";
        text += v;
        text += ' ';
    }
    return text;
}

TEST_F(ConsoleTest, SettingsReadZeroInTheCreationStepAndTheDefaultsOnceTheFileIsWritten) {
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(Settings(console), std::vector<double>(16, 0.0));
    EXPECT_FALSE(SaveFileExists("config.txt"));

    Step();
    const double w = DisplayWidth(), h = DisplayHeight();
    char size[64];
    std::snprintf(size, sizeof size, "%g \r\n%g ", w, h);
    EXPECT_EQ(ReadSaveFile("config.txt"), "1 \r\n1 \r\n1 \r\n" + std::string(size) +
                                               "\r\n1 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n"
                                               "0.7 \r\n2 \r\n0 \r\n0 ");
    EXPECT_EQ(Settings(console),
              (std::vector<double>{1, 1, 1, w, h, 1, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 2, 0, 0}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ConsoleTest, CreateGivesTheSharedStateAndTheGlobalsTheirStartValues) {
    StartEmptyRoom();
    wq::Global(wq::gv::iam) = 3;
    CInstance* console = Make(wq::obj::obj_console);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(Real(console, iv::version), 2);
    EXPECT_EQ(Real(console, iv::tick_stretch), 5);
    EXPECT_EQ(Real(console, iv::beta), 1);
    EXPECT_EQ(Real(console, iv::yheight), 512);
    EXPECT_EQ(Real(console, iv::respond_colour), 16777215);
    EXPECT_EQ(Real(console, iv::str_left), -1);
    EXPECT_STREQ(Var(console, iv::ruleset).Get().Text(), "tasty5");
    EXPECT_EQ(Real(console, iv::blend_multiplier), 32);
    EXPECT_EQ(Real(console, iv::mem_pos_x), 256);
    EXPECT_EQ(wq::Global(wq::gv::iam).Real(), 1);
    EXPECT_EQ(wq::Global(wq::gv::buildid).Real(), 1.5);
    EXPECT_EQ(wq::Global(wq::gv::mapsizex).Real(), 192);
    EXPECT_TRUE(Texts(Var(console, iv::print_string).Get()).empty());
    EXPECT_EQ(Builtin(console, wq::bv::visible), 0) << "the console starts hidden";
    EXPECT_EQ(IdsOf(wq::obj::obj_console_child).size(), 1u);
    EXPECT_EQ(IdsOf(wq::obj::obj_beta).size(), 1u);
}

// With beta 1 every start presets the first map load, whatever was there.
TEST_F(ConsoleTest, QuickStartPresetsTheStartMapInTheEditorOnEveryStart) {
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    wq::Slot(console, iv::load_map) = "other";
    wq::Slot(console, iv::save_map) = "mine";
    Step();
    EXPECT_STREQ(Var(console, iv::load_map).Get().Text(), "m012");
    EXPECT_STREQ(Var(console, iv::save_map).Get().Text(), "");
    EXPECT_EQ(Real(console, iv::mem_ed), 1);
    EXPECT_EQ(Real(console, iv::mem_pos), 1);

    // beta 0: no preset.
    CInstance* second = Make(wq::obj::obj_console);
    wq::Slot(second, iv::beta) = 0;
    wq::Slot(second, iv::load_map) = "other";
    Step();
    EXPECT_STREQ(Var(second, iv::load_map).Get().Text(), "other");
    EXPECT_EQ(Real(second, iv::mem_ed), 0);
}

// The file the build writes beside the game is the one the first start reads.
TEST_F(ConsoleTest, TheInstalledConfigFileIsRead) {
    std::ifstream in(std::filesystem::path(ISOFRONT_CONTENT_DIR) / "config.txt", std::ios::binary);
    WriteGameFile("config.txt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    Step();
    EXPECT_EQ(Settings(console),
              (std::vector<double>{1, 1, 1, 1920, 1080, 1, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 2, 0, 0}));
    EXPECT_FALSE(SaveFileExists("config.txt")) << "an existing file is not rewritten";
}

// What a file holds, and the settings it gives. W and H stand for the display's size (-1, -2).
TEST_F(ConsoleTest, DamagedFilesReadAsZeroOrTheDefaultAndAreLeftAsTheyAre) {
    constexpr double W = -1, H = -2;
    const std::string full = Lines({"2", "3", "0", "1280", "720", "0", "0.5", "0.4", "0.3", "0.2", "0.1",
                                      "1", "1", "4", "1", "2"});
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> want;
    } cases[] = {
        {"all sixteen", full, {2, 3, 0, 1280, 720, 0, 0.5, 0.4, 0.3, 0.2, 0.1, 1, 1, 4, 1, 2}},
        {"fifteen numbers",
         Lines({"2", "3", "0", "1280", "720", "0", "0.5", "0.4", "0.3", "0.2", "0.1", "1", "1", "4", "1"}),
         {2, 3, 0, 1280, 720, 0, 0.5, 0.4, 0.3, 0.2, 0.1, 1, 1, 4, 1, 0}},
        // The blank line is passed over, not read as 0: each later number lands one line up.
        {"a blank line moves the later values up",
         "2 \r\n\r\n3 \r\n0 \r\n1280 \r\n720 \r\n0 \r\n0.5 \r\n0.4 \r\n0.3 \r\n0.2 \r\n0.1 \r\n1 \r\n1 \r\n4 \r\n1 "
         "\r\n2 ",
         {2, 3, 0, 1280, 720, 0, 0.5, 0.4, 0.3, 0.2, 0.1, 1, 1, 4, 1, 2}},
        {"more than sixteen lines", full + "\r\n7 \r\n8 ", {2, 3, 0, 1280, 720, 0, 0.5, 0.4, 0.3, 0.2, 0.1, 1, 1, 4, 1, 2}},
        {"unusable numbers",
         Lines({"inf", "nan", "0x1", "0", "16385", "-1", "1.5", "-0.1", "0.3", "0.2", "0.1", "1", "1", "4", "1",
                  "2"}),
         {1, 1, 1, W, H, 1, 0.7, 0.7, 0.3, 0.2, 0.1, 1, 1, 4, 1, 2}},
        {"a word reads as 0", Lines({"high", "3"}), {0, 3, 0, W, H, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the largest window", Lines({"1", "1", "1", "16384", "16384"}),
         {1, 1, 1, 16384, 16384, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteGameFile("config.txt", c.text);
        StartEmptyRoom();
        CInstance* console = Make(wq::obj::obj_console);
        Step();
        std::vector<double> want = c.want;
        for (double& v : want)
            v = v == W ? DisplayWidth() : v == H ? DisplayHeight() : v;
        EXPECT_EQ(Settings(console), want);
        EXPECT_FALSE(SaveFileExists("config.txt"));
    }
}

TEST_F(ConsoleTest, TheWriterSavesTheCurrentValuesInSixDigits) {
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    Step();
    wq::Slot(console, iv::s_master) = 0.6666667;
    wq::Slot(console, iv::g_res_width) = 1920;
    wq::Slot(console, iv::o_team) = 2;
    std::vector<int32_t> child = IdsOf(wq::obj::obj_console_child);
    ASSERT_EQ(child.size(), 1u);
    Perform(Instance_FindById(child[0]), EVENT_OTHER, 10);
    const std::string file = ReadSaveFile("config.txt");
    EXPECT_NE(file.find("\r\n1920 \r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n0.666667 \r\n"), std::string::npos) << file;
    EXPECT_EQ(file.substr(file.size() - 4), "\r\n2 ") << file;
}

}  // namespace
