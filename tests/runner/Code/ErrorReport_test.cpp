#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Trace.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_ErrorDialog.h"
#include "Files/IO/IO_Window.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Script/TimeLine_Main.h"
#include "Host/Host_ScriptedDialog.h"

namespace {
std::string* g_consoleText = nullptr;
std::vector<int> g_exitCodes;

// The game's objects as the reports name them: obj_a (0) and obj_b (1).
void AddObjects() {
    Object_FreeAll();
    Object_Add();
    Object_Add();
    Object_Data(0)->SetName("obj_a");
    Object_Data(1)->SetName("obj_b");
}

// Runs the report as in the game: the default report and dialog, recorded exits, a scripted dialog.
class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Error_SetHandlers({nullptr, [](int code) { g_exitCodes.push_back(code); }, nullptr});
        g_exitCodes.clear();
        AddObjects();
        Dialog_Set(&dialog);
        ErrorDialog_SetSettleDelay(0);
        g_consoleText = &console;
        ConsoleDebuggerSink = [](const char* text) { *g_consoleText += text; };
        CurrentEvent = {3, 0, 0, 0};  // obj_a, Step, action 1
    }
    void TearDown() override {
        Error_SetHandlers({});
        Runtime_ResetAll();
    }
    // The lines the message console received after "ERROR!!! :: ".
    std::string Logged() const {
        size_t at = console.find("ERROR!!! :: ");
        return at == std::string::npos ? std::string() : console.substr(at + 12);
    }

    // The "Code Error" dialogs shown: their texts and whether Ignore was offered.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& d : dialog.shown)
            if (d.title == "Code Error") texts.push_back(d.text);
        return texts;
    }
    bool IgnoreOffered(size_t i) const {
        const auto& ids = dialog.shown.at(i).buttonIds;
        return std::find(ids.begin(), ids.end(), ERROR_DIALOG_IGNORE) != ids.end();
    }

    ScriptedDialogs dialog;
    std::string console;
};

TEST_F(ErrorReport, StepEventErrorWithTheCallChainNewestFirst) {
    TraceFrame outer, inner;
    TraceFrame_Push(&outer, "wql_Object_obj_a_Step_0");
    outer.line = 12;
    TraceFrame_Push(&inner, "wql_Script_scr_move");
    inner.line = 4;
    TraceFrame builtin;
    TraceFrame_Push(&builtin, "instance_create");
    builtin.line = -1;

    Error_Fatal("Variable %s not set", "speed");
    TraceFrameHead = nullptr;

    const std::string rule92(92, '#');
    const std::string dashes(92, '-');
    const std::string expected =
        rule92 + "\nFATAL ERROR in\naction number 1\nof  Step Event0\nfor object obj_a:\n\n\n" +
        "Variable speed not set\n" + rule92 + "\n" + dashes + "\n" + "called from - instance_create\n" +
        "called from - wql_Script_scr_move (line 4)\n" + "called from - wql_Object_obj_a_Step_0 (line 12)\n";
    EXPECT_EQ(Error_GetLastErrorText(), expected);
    EXPECT_EQ(Logged(), expected + "\n");
    // Abort: the dialog shows no Ignore, the game ends, the process exits with 1.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(IgnoreOffered(0));
    EXPECT_NE(
        Shown()[0].find("\r\nFATAL ERROR in\r\naction number 1\r\nof  Step Event0\r\nfor object obj_a:\r\n"),
        std::string::npos);
    EXPECT_TRUE(ErrorAborting);
    EXPECT_EQ(PendingRoom, ROOM_ABORT);
    EXPECT_EQ(Window_PendingMessageCount(), 1) << "the quit message is posted";
    EXPECT_EQ(g_exitCodes, (std::vector<int>{1}));
}

TEST_F(ErrorReport, LongMessagesAreCutTo1023Characters) {
    std::string message(2000, 'x');
    Error_Fatal("%s", message.c_str());
    std::string text = Error_GetLastErrorText();
    EXPECT_NE(text.find(":\n\n\n" + std::string(1023, 'x') + "\n#"), std::string::npos);
}

TEST_F(ErrorReport, SuppressedErrorsOnlySetThePendingFlag) {
    ErrorSuppressed = true;
    Error_Fatal("hidden %d", 1);
    Error_FatalVM(nullptr, "hidden %d", 2);
    EXPECT_TRUE(ScriptErrorPending);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Error_GetLastError(), nullptr);
    EXPECT_TRUE(g_exitCodes.empty());
    EXPECT_EQ(console, "");
}

TEST_F(ErrorReport, AChainedGameEndsTheGameInsteadOfTheProcess) {
    ChainedGameRunning = true;
    Error_FatalVM(nullptr, "DoAdd :: Execution Error");
    EXPECT_TRUE(g_exitCodes.empty());
    EXPECT_EQ(PendingRoom, ROOM_END_GAME);

    // The interpreter's error exits with -1 when no chained game runs; a second error while
    // aborting is neither shown nor logged again.
    ChainedGameRunning = false;
    console.clear();
    Error_FatalVM(nullptr, "again");
    EXPECT_EQ(g_exitCodes, (std::vector<int>{-1}));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(console, "");
}

TEST_F(ErrorReport, IgnoreKeepsTheGameGoingAndAbortEndsIt) {
    dialog.buttonAnswers = {ERROR_DIALOG_IGNORE};
    EXPECT_FALSE(Error_ShowMessage("first", false));
    EXPECT_TRUE(IgnoreOffered(0));
    EXPECT_FALSE(ErrorAborting);
    EXPECT_TRUE(ErrorOccurred);
    EXPECT_EQ(PendingRoom, ROOM_NONE);

    dialog.buttonAnswers = {ERROR_DIALOG_ABORT};
    EXPECT_TRUE(Error_ShowMessage("second", false));
    EXPECT_EQ(Shown()[1], Error_BuildDisplayText("second"));
    EXPECT_TRUE(ErrorAborting);
    EXPECT_EQ(PendingRoom, ROOM_ABORT);

    EXPECT_FALSE(Error_ShowMessage("third", false));
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_STREQ(Error_GetLastErrorText(), "second");
}

TEST_F(ErrorReport, ADialogThatCannotBeShownCountsAsIgnore) {
    Dialog_Set(nullptr);
    EXPECT_FALSE(Error_ShowMessage("nobody to ask", false));
    EXPECT_FALSE(ErrorAborting);
    EXPECT_EQ(Logged(), "nobody to ask\n");
}

TEST_F(ErrorReport, WhenNoDialogIsShownTheErrorIsStillLogged) {
    struct Case {
        bool headless;
        bool showErrors;
        bool abortOnAll;
        bool abortExpected;
    } cases[] = {
        {true, true, false, false},    // -headless
        {false, false, false, false},  // -noerrors
        {false, false, true, true},    // every error aborts
    };
    for (const Case& c : cases) {
        Error_ResetReportState();
        HeadlessMode = c.headless;
        Option_ShowErrors = c.showErrors;
        Option_AbortOnAllErrors = c.abortOnAll;
        console.clear();
        EXPECT_EQ(Error_ShowMessage("report text", false), c.abortExpected);
        EXPECT_EQ(Logged(), "report text\n");
        EXPECT_EQ(ErrorAborting, c.abortExpected);
    }
    EXPECT_TRUE(Shown().empty());

    // With every error aborting the dialog comes without Ignore.
    Error_ResetReportState();
    HeadlessMode = false;
    Option_ShowErrors = true;
    dialog.buttonAnswers = {ERROR_DIALOG_IGNORE, ERROR_DIALOG_ABORT};
    EXPECT_TRUE(Error_ShowMessage("report text", false));
    EXPECT_FALSE(IgnoreOffered(0));
}

// A linked remote debugger takes the error instead of the dialog (DebugLink.h, tested in
// tests/runner/Debug); with none linked the dialog shows.
TEST_F(ErrorReport, WithoutALinkedDebuggerTheDialogShows) {
    dialog.buttonAnswers = {ERROR_DIALOG_IGNORE};
    EXPECT_FALSE(Error_ShowMessage("paused here", false));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("paused here"), std::string::npos);
}

TEST_F(ErrorReport, DisplayTextJoinsLinesWithCrLf) {
    const std::string rule = "\r\n" + std::string(43, '_') + "\r\n";
    struct Case {
        const char* text;
        std::string shown;
    } cases[] = {
        {"one\ntwo", rule + "one\r\ntwo"},           {"one\n\ntwo", rule + "one\r\ntwo"},  // one blank line
                                                                                           // is dropped
        {"one\r\n\r\ntwo", rule + "one\r\n\r\ntwo"}, {"a\tb\n", rule + "a       b\r\n"},  {"", rule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error_BuildDisplayText(c.text), c.shown) << c.text;
}

TEST_F(ErrorReport, TimelineAndShaderReports) {
    CurrentEvent = {EVENT_TYPE_TIMELINE, 30, 2, 1};
    ErrorPlace timeline;
    timeline.timelineName = "tl_intro";
    EXPECT_NE(
        Error_BuildReport("bad moment", false, timeline)
            .find("#\nERROR in\naction number 2\nat time step30\nof time line tl_intro:\n\n\nbad moment\n#"),
        std::string::npos);
    // The place names the time line of the table.
    for (int i = 0; i < 3; ++i)
        TimeLine_Add();
    Error_ReportScriptError("bad moment", false);
    EXPECT_NE(std::string(Error_GetLastErrorText()).find("of time line __newtimeline2:\n"),
              std::string::npos);

    Error_ResetReportState();
    CurrentEvent = {EVENT_TYPE_SHADER, 0, 0, 0};
    ErrorPlace shader;
    shader.shaderName = "sh_crt";
    shader.fragment = true;
    EXPECT_NE(
        Error_BuildReport("line 3: syntax", true, shader)
            .find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_crt\n\n\nline 3: syntax\n"),
        std::string::npos);
    // No shader area yet (Shader_Absent.cpp): the vertex stage and no name.
    EXPECT_EQ(Error_CurrentPlace().shaderName, nullptr);
    Error_ReportScriptError("line 3: syntax", true);
    EXPECT_NE(std::string(Error_GetLastErrorText())
                  .find("FATAL ERROR in Vertex Shader compilation\n\nShaderName: \n\n\nline 3: syntax\n"),
              std::string::npos);
}

TEST_F(ErrorReport, RunningBytecodeNamesItsLineAndAction) {
    CurrentEvent = {8, 0, 1, 0};
    ErrorPlace place = Error_CurrentPlace();
    EXPECT_STREQ(place.objectName, "obj_b");
    EXPECT_FALSE(place.bytecode);  // no bytecode runs now
    place.bytecode = true;
    place.codeName = "wql_Object_obj_b_Draw_3";
    place.hasDebugInfo = true;
    place.line = 9;
    place.sourceLine = "draw_self();";
    std::string text = Error_BuildReport("oops", false, place);
    EXPECT_NE(text.find("ERROR in\naction number 3\nof Draw Event\nfor object obj_b:\n\n\noops\n"
                        " at wql_Object_obj_b_Draw_3 (line 9) - draw_self();\n#"),
              std::string::npos);
}

TEST(EventNames, EveryFamily) {
    AddObjects();
    struct Case {
        int type, number;
        const char* name;
    } cases[] = {
        {0, 0, "Create Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 2, " Step Event2"},
        {4, 1, " Step Eventobj_b"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {9, 65, "Key Press Event for A-key Key"},
        {10, 98, "Key Release Event for Keypad-2 Key"},
        {5, 115, "Keyboard Event for F4 Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {6, 28, "Mouse Event for Joystick 1 Button 8"},
        {6, 58, "Mouse Event for Glob Middle Released"},
        {6, 59, "Mouse Event for <unknown>"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 58, "Other Event: Animation Update"},
        {7, 68, "Async Event: Networking"},
        {7, 64, "Async Event: <unknown>"},
        {8, 64, "Draw Event"},
        {11, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetEventName(c.type, c.number), c.name) << c.type << "/" << c.number;
    Object_FreeAll();
}
}  // namespace
