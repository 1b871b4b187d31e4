#include "Files/IO/IO_Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSandbox.h"
#include "Files/IO/IO_Window.h"
#include "Files/Run/Run_Main.h"

namespace {

using file_test::FileSandbox;
using file_test::R;
using file_test::S;
namespace fs = std::filesystem;

struct Spawned {
    std::vector<std::string> argv;
    bool wait;
};
std::vector<Spawned>& SpawnLog() {
    static std::vector<Spawned> log;
    return log;
}
bool RecordSpawn(const std::vector<std::string>& argv, const char*, bool wait) {
    SpawnLog().push_back({argv, wait});
    return true;
}

class Processes : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        SpawnLog().clear();
    }
};

TEST(ProcessArguments, SplitIntoWords) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"a;rm -rf $HOME", {"a;rm", "-rf", "$HOME"}},
        {"\"\"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Process_SplitArguments(c.text), c.words) << (c.text ? c.text : "null");
}

TEST_F(Processes, NothingStartsUnlessEnabled) {
    Process_SetSpawnRoutine(RecordSpawn);
    EXPECT_FALSE(Process_Execute("/bin/true", "x", nullptr, 1));
    EXPECT_FALSE(Shell_Open("document.txt", nullptr, nullptr));
    EXPECT_EQ(Real("execute_program", {S("/bin/true"), S(""), R(1)}), -1);
    EXPECT_EQ(Real("execute_shell", {S("/bin/true"), S("")}), -1);
    EXPECT_EQ(trace.lines, "Cannot execute /bin/true\nCannot execute /bin/true\n");
    EXPECT_TRUE(SpawnLog().empty());

    Process_SetExecuteEnabled(true);
    EXPECT_EQ(Real("execute_program", {S("tool"), S("-a \"b c\""), R(1)}), 0);
    ASSERT_EQ(SpawnLog().size(), 1u);
    EXPECT_EQ(SpawnLog()[0].argv, (std::vector<std::string>{"tool", "-a", "b c"}));
    EXPECT_TRUE(SpawnLog()[0].wait);
}

TEST_F(Processes, OnlyWebAddressesOpenWithoutTheOption) {
    Process_SetSpawnRoutine(RecordSpawn);
    const struct {
        const char* target;
        bool opens;
    } cases[] = {
        {"https://example.org/news", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b", false},
        {"ftp://host/x", false},
        {"notes.txt", false},
    };
    for (const auto& c : cases) {
        SpawnLog().clear();
        EXPECT_EQ(Shell_Open(c.target, nullptr, nullptr), c.opens) << c.target;
        if (c.opens) {
            ASSERT_EQ(SpawnLog().size(), 1u);
            EXPECT_EQ(SpawnLog()[0].argv, (std::vector<std::string>{"xdg-open", c.target}));
        } else {
            EXPECT_TRUE(SpawnLog().empty()) << c.target;
        }
    }
    // With the option a document opens with the desktop's handler; other schemes stay refused.
    Process_SetExecuteEnabled(true);
    SpawnLog().clear();
    EXPECT_TRUE(Shell_Open("notes.txt", "ignored", nullptr));
    EXPECT_FALSE(Shell_Open("file:///etc/passwd", nullptr, nullptr));
    ASSERT_EQ(SpawnLog().size(), 1u);
    EXPECT_EQ(SpawnLog()[0].argv, (std::vector<std::string>{"xdg-open", "notes.txt"}));
}

TEST_F(Processes, ProgramsGetAnArgumentVectorAndAreWaitedFor) {
    Process_SetExecuteEnabled(true);
    // A quit waiting in the window's queue is handled while the program runs: the wait pumps.
    Window_ResetState();
    Running = true;
    Window_PostQuit();
    // No shell reads the words: ';' and '$' arrive as they are, in one file name.
    ASSERT_TRUE(Process_Execute("touch", "\"a;b $HOME\"", bundle.c_str(), 1));
    EXPECT_TRUE(fs::exists(bundle / "a;b $HOME"));
    ASSERT_TRUE(Process_Execute("sh", "-c \"sleep 0.1; touch done\"", bundle.c_str(), 1));
    EXPECT_TRUE(fs::exists(bundle / "done"));  // returned only after the program ended
    EXPECT_FALSE(Running) << "the window's messages were pumped during the wait";
    Window_ResetState();
    EXPECT_FALSE(Process_Execute("/no/such/program", nullptr, nullptr, 1));
}

}  // namespace
