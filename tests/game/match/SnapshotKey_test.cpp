// The controller's P key: it arms the map snapshot or reports why not, and Shift forces it.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

const char* const kInfo =
    "INFO: You can force save a snapshot by holding 'SHIFT' while pressing 'P', but this is not recommended.";

class SnapshotKey : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Global(gv::iam) = 2;
        StartMatch();
        ctrl = Controller();
        Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::surf) = GR_Surface_Create(16, 16);
        Slot(Console(), iv::load_map) = "desert";
        Var(ctrl, iv::editing) = 0;
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::paused) = 0;
        Slot(ctrl, bv::alarm, 1) = -1;
        Slot(ctrl, bv::view_visible, 1) = 1;
        Slot(ctrl, bv::view_visible, 2) = 1;
    }
    void PressP() { Perform(ctrl, EVENT_KEYPRESS, 80); }
    bool Armed() {
        return Slot(ctrl, bv::alarm, 1).Real() == 1 && Real(ctrl, iv::disable_tab_temp) == 1 &&
               Slot(ctrl, bv::view_visible, 1).Real() == 0 && Slot(ctrl, bv::view_visible, 2).Real() == 0;
    }
    // The console's lines, oldest first (the console keeps the newest on top).
    std::vector<std::string> ConsoleLines() {
        std::vector<std::string> lines = Texts(Var(Console(), iv::print_string));
        return {lines.rbegin(), lines.rend()};
    }
    CInstance* ctrl = nullptr;
};

TEST_F(SnapshotKey, OnASavedMapInPlayItArmsSilently) {
    PressP();
    EXPECT_TRUE(Armed());
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_TRUE(Texts(Var(ctrl, iv::chat_string)).empty());
}

TEST_F(SnapshotKey, AnUnsavedMapIsRefusedUnlessShiftIsHeld) {
    Slot(Console(), iv::load_map) = "";
    const std::vector<std::string> expected{"ERROR: The map must be saved before you can save a splashscreen.", kInfo};
    PressP();
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Slot(ctrl, bv::alarm, 1).Real(), -1);
    EXPECT_EQ(ConsoleLines(), expected);
    EXPECT_EQ(Texts(Var(ctrl, iv::chat_string)), expected);
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)), (std::vector<double>{2, 2}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_life)), (std::vector<double>{600, 600}));
    EXPECT_EQ(Numbers(Var(Console(), iv::colour_string)), (std::vector<double>{65535, 255}));  // newest first

    HoldKey(16);
    PressP();
    EXPECT_TRUE(Armed());
    EXPECT_EQ(ConsoleLines().size(), 4u);  // the same two messages again
    HoldKey(16, false);
}

TEST_F(SnapshotKey, EveryReasonIsReportedInItsOrder) {
    Slot(Console(), iv::load_map) = "";
    Var(ctrl, iv::editing) = 1;
    Var(ctrl, iv::my_state) = 3;
    HoldKey(9);
    Slot(Console(), bv::visible) = 1;
    Var(ctrl, iv::paused) = 1;
    Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::surf) = -1;
    PressP();
    HoldKey(9, false);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{
                                  "ERROR: The map must be saved before you can save a splashscreen.",
                                  "ERROR: Cannot save splashscreen while in editing mode.",
                                  "ERROR: Cannot save splashscreen while in post-game.",
                                  "ERROR: Cannot save splashscreen while scoreboard is shown.",
                                  "ERROR: Cannot save splashscreen while console is shown.",
                                  "ERROR: Cannot save splashscreen while the game is paused.",
                                  "ERROR: Minimap surface not found.",
                                  kInfo,
                              }));
}

TEST_F(SnapshotKey, PausedWithTheConsoleOpenReportsConsoleThenPausedThenInfo) {
    Slot(Console(), bv::visible) = 1;
    Var(ctrl, iv::paused) = 1;
    PressP();
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"ERROR: Cannot save splashscreen while console is shown.",
                                                        "ERROR: Cannot save splashscreen while the game is paused.",
                                                        kInfo}));
    EXPECT_FALSE(Armed());
}

}  // namespace
}  // namespace match_test
