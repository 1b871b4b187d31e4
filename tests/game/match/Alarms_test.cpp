// The controller's alarms: the chat cursor's blink, the snapshot of the map's preview images and
// the views coming back after it.
#include <gtest/gtest.h>

#include <filesystem>

#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class Alarms : public ControllerTest {
protected:
    CInstance* Sidebar() { return Instance_FindById(IdsOf(obj::sidebar).front()); }
    void Snapshot() { Perform(Controller(), EVENT_ALARM, 1); }
};

TEST_F(Alarms, TheBlinkFlipsAroundTheMiddle) {
    StartMatch();
    CInstance* ctrl = Controller();
    struct Case {
        double before, after;
    };
    for (const Case& c : {Case{0.7, 0}, Case{0.2, 1}, Case{0.5, 1}, Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.before);
        Var(ctrl, iv::append_message) = c.before;
        Slot(ctrl, bv::alarm, 0) = -1;
        Perform(ctrl, EVENT_ALARM, 0);
        EXPECT_EQ(Real(ctrl, iv::append_message), c.after);
        EXPECT_EQ(Slot(ctrl, bv::alarm, 0).Real(), 30);  // armed again
    }
}

TEST_F(Alarms, TheBlinkChangesOnceEveryThirtySteps) {
    StartMatch();
    CInstance* ctrl = Controller();
    std::vector<int> changes;
    double last = Real(ctrl, iv::append_message);
    for (int step = 1; step <= 95; ++step) {
        Step();
        const double now = Real(ctrl, iv::append_message);
        EXPECT_TRUE(now == 0 || now == 1) << step;
        if (now != last) changes.push_back(step);
        last = now;
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1] - changes[0], 30);
    EXPECT_EQ(changes[2] - changes[1], 30);
    EXPECT_EQ(changes[0], 30);  // 0 for the match's first 30 steps
}

TEST_F(Alarms, ASnapshotSavesBothImagesAndAddsTwoChatLines) {
    Global(gv::iam) = 3;
    StartMatch();
    CInstance* ctrl = Controller();
    Slot(Console(), iv::load_map) = 3;  // a number: the name is its digits
    const int32_t surface = GR_Surface_Create(16, 16);
    ASSERT_GE(surface, 0);
    Var(Sidebar(), iv::surf) = surface;
    Slot(ctrl, bv::cursor_sprite) = spr::mouse_1;
    Snapshot();

    const std::string folder = Slot(ctrl, bv::working_directory).Get().Text();
    const std::string minimap = folder + "\\minimap\\3.png", splash = folder + "\\splash\\3.png";
    EXPECT_EQ(Texts(Var(ctrl, iv::chat_string)),
              (std::vector<std::string>{"Saved: " + minimap, "Saved: " + splash}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)), (std::vector<double>{3, 3}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_life)), (std::vector<double>{600, 600}));
    // Yellow console lines, the newest on top.
    EXPECT_EQ(Texts(Var(Console(), iv::print_string)),
              (std::vector<std::string>{"Saved: " + splash, "Saved: " + minimap}));
    EXPECT_EQ(Numbers(Var(Console(), iv::colour_string)), (std::vector<double>{65535, 65535}));
    EXPECT_EQ(Slot(ctrl, bv::cursor_sprite).Real(), 0);
    EXPECT_EQ(Slot(ctrl, bv::alarm, 2).Real(), 1);
    // Through the sandbox: into the save area's minimap folder.
    EXPECT_TRUE(std::filesystem::exists(SavePath("minimap/3.png"))) << SavePath("minimap/3.png");
    EXPECT_TRUE(std::filesystem::exists(SavePath("splash/3.png"))) << SavePath("splash/3.png");
}

TEST_F(Alarms, AMapNameThatIsNoPlainFileNameWritesNothing) {
    StartMatch();
    CInstance* ctrl = Controller();
    Var(Sidebar(), iv::surf) = GR_Surface_Create(16, 16);
    for (const char* name : {"../escape", "..", ".", "", "a/b", "a\\b", "x:y"}) {
        SCOPED_TRACE(name);
        message.lines.clear();
        Slot(Console(), iv::load_map) = name;
        Slot(ctrl, bv::alarm, 2) = -1;
        Snapshot();
        EXPECT_TRUE(message.Has("ERROR:"));
        EXPECT_TRUE(Numbers(Var(ctrl, iv::chat_player)).empty());
        EXPECT_EQ(Slot(ctrl, bv::alarm, 2).Real(), 1);  // the views still come back
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saveRoot)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 0);
    // A name with spaces, dots and dashes is one component.
    Slot(Console(), iv::load_map) = "Desert Storm-2.v1";
    Snapshot();
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)).size(), 2u);
}

TEST_F(Alarms, TwoStepsAfterTheKeyTheViewsAreBack) {
    StartMatch();
    CInstance* ctrl = Controller();
    Var(Sidebar(), iv::surf) = GR_Surface_Create(16, 16);
    // What the P key does when it accepts the key.
    Slot(ctrl, bv::view_visible, 1) = 0;
    Slot(ctrl, bv::view_visible, 2) = 0;
    Var(ctrl, iv::disable_tab_temp) = 1;
    Slot(ctrl, bv::alarm, 1) = 1;

    Step();
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)).size(), 2u);  // the snapshot ran
    Step();
    EXPECT_EQ(Slot(ctrl, bv::view_visible, 1).Real(), 1);
    EXPECT_EQ(Slot(ctrl, bv::view_visible, 2).Real(), 1);
    EXPECT_EQ(Real(ctrl, iv::disable_tab_temp), 0);
}

}  // namespace
}  // namespace match_test
