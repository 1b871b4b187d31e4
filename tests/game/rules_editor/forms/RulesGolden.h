// Reviewed pictures and dumps of the rules editor, for every form's tests:
//
//   ExpectReviewedDump("FramePanels.dump");    // FormDump() of the last DrawRules(), line by line
//   ExpectReviewedImage("FramePanels.png");    // the editor alone drawn through the room's frame
//                                              // drawing on the headless GL device
//
// Both files sit beside this header. To write them anew after a deliberate change to the drawing,
// point PLOVIK_WRITE_GOLDEN at this folder (ending in "/"), run the tests, and review the files:
//
//   PLOVIK_WRITE_GOLDEN=$PWD/tests/game/rules_editor/forms/ build/test/tests/game_tests
//   --gtest_filter='RulesGolden*'
//
// An image is compared with a tolerance (8 per channel, 1 % of the pixels); a test without headless
// OpenGL skips the image, not the dump.
#pragma once

#include <memory>
#include <string>

#include "Files/Graphics_API/GfxDevice.h"
#include "game/rules_editor/forms/RulesDrawFixture.h"

namespace rules_test {

class RulesGoldenTest : public RulesDrawTest {
protected:
    void TearDown() override;

    void ExpectReviewedDump(const std::string& name);
    // The lines of a reviewed dump beside this header (none when it is missing).
    static Dump ReviewedDump(const std::string& name);
    // The room drawn with obj_ruled the only instance shown; skips without headless OpenGL.
    void ExpectReviewedImage(const std::string& name, int width = 1920, int height = 1080);

private:
    bool UseGLDevice(int width, int height);
    std::unique_ptr<GfxDevice> gl_;
};

}  // namespace rules_test
