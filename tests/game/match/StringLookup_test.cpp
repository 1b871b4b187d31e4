// The controller's user event 10: a text of the ruleset's compiled string table by its id, appended
// to the on-screen messages, exactly one per call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class StringLookup : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
    }
    // The compiled string table of ruleset `name` as the rules editor writes it: a header, an empty
    // line, then name, "<id> <text>" and an empty line for each string.
    void WriteTable(const std::string& name, const std::vector<std::string>& texts, const char* eol = "\r\n") {
        const std::filesystem::path folder = std::filesystem::path(bundleRoot) / "user" / "ruled" / name / "compiled";
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "string_default.txt", std::ios::binary);
        out << "[String Default]" << eol << eol;
        for (size_t i = 0; i < texts.size(); ++i)
            out << "string_" << i << eol << (i + 1) << " " << texts[i] << eol << eol;
    }
    std::vector<std::string> Lookup(double id) {
        Var(ctrl, iv::getstring) = id;
        Perform(ctrl, EVENT_OTHER, 20);
        return Texts(Var(ctrl, iv::ui_display_string));
    }
    CInstance* ctrl = nullptr;
};

TEST_F(StringLookup, TextsKeepTheirLeadingBlankAndAMissingIdGivesTheEmptyText) {
    for (const char* eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        WriteTable("tasty5", {"Base under attack", "Reinforcements have arrived", "3 2 1"}, eol);
        Call(fn::ds_list_clear, {Var(ctrl, iv::ui_display_string)});
        struct Case {
            double id;
            const char* text;
        };
        std::vector<std::string> expected;
        for (const Case& c : {Case{1, " Base under attack"}, Case{3, " 3 2 1"}, Case{2, " Reinforcements have arrived"},
                              Case{4, ""}, Case{0, ""}, Case{-1, ""}, Case{2 + 1e-11, " Reinforcements have arrived"},
                              Case{1.5, ""}, Case{1, " Base under attack"}}) {
            SCOPED_TRACE(c.id);
            expected.push_back(c.text);
            EXPECT_EQ(Lookup(c.id), expected);  // one more entry each call, in call order
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StringLookup, AnEmptyTableGivesTheEmptyText) {
    WriteTable("tasty5", {});
    EXPECT_EQ(Lookup(1), std::vector<std::string>{""});
}

TEST_F(StringLookup, ATableThatDoesNotOpenEndsTheSearch) {
    Slot(Console(), iv::ruleset) = "nosuchruleset";
    EXPECT_EQ(Lookup(1), std::vector<std::string>{""});
    EXPECT_EQ(Lookup(2), (std::vector<std::string>{"", ""}));
}

TEST_F(StringLookup, ARulesetNameThatIsNoPlainFolderNameReadsNothing) {
    // A table one folder up, where "../ruled" would lead.
    WriteTable("tasty5", {"secret"});
    for (const char* name : {"..", ".", "", "a/b", "a\\b", "x:y", "../tasty5", "..\\tasty5"}) {
        SCOPED_TRACE(name);
        message.lines.clear();
        Slot(Console(), iv::ruleset) = name;
        Call(fn::ds_list_clear, {Var(ctrl, iv::ui_display_string)});
        EXPECT_EQ(Lookup(1), std::vector<std::string>{""});
        EXPECT_EQ(std::count_if(message.lines.begin(), message.lines.end(),
                                [](const std::string& l) { return l.find("ERROR:") != std::string::npos; }),
                  1);
    }
    // Spaces, dots and dashes are fine inside one component.
    WriteTable("Tasty 5.v-2", {"found"});
    Slot(Console(), iv::ruleset) = "Tasty 5.v-2";
    Call(fn::ds_list_clear, {Var(ctrl, iv::ui_display_string)});
    EXPECT_EQ(Lookup(1), std::vector<std::string>{" found"});
}

}  // namespace
}  // namespace match_test
