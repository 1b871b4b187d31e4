// What the controller fixture promises later tests: message boxes answered at once by the scripted
// dialogs, a seeded random generator, writes landing in the test's own save area, and recorded
// built-ins that still do their work.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class ControllerFixture : public ControllerTest {};

TEST_F(ControllerFixture, MessageBoxesGoToTheScriptedDialogsAndNeverWait) {
    StartMatch();
    CallByName("show_message", {Value("Objective complete")});
    bool seen = false;
    for (const auto& s : dialogs.shown)
        seen = seen || s.text.find("Objective complete") != std::string::npos;
    for (const auto& m : dialogs.messages)
        seen = seen || m.find("Objective complete") != std::string::npos;
    EXPECT_TRUE(seen);
}

TEST_F(ControllerFixture, TheRandomGeneratorIsSeeded) {
    EXPECT_EQ(CallByName("random_get_seed").Real(), 2101988);
}

TEST_F(ControllerFixture, WritesLandInTheTestsSaveArea) {
    StartMatch();
    const Value name = Slot(Controller(), bv::working_directory).Get() + "notes\\today.txt";
    const Value file = Call(fn::file_text_open_write, {name});
    Call(fn::file_text_write_string, {file, "kept"});
    Call(fn::file_text_close, {file});
    EXPECT_TRUE(std::filesystem::exists(SavePath("notes/today.txt")));
}

TEST_F(ControllerFixture, RecordedBuiltinsStillWork) {
    StartMatch();
    RecordCalls({"ds_list_add"});
    const Value list = Call(fn::ds_list_create);
    Call(fn::ds_list_add, {list, 5, "five"});
    EXPECT_EQ(CallsOf("ds_list_add"), std::vector<std::string>{std::to_string(list.Int()) + " 5 five"});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"5", "five"}));
}

}  // namespace
}  // namespace match_test
