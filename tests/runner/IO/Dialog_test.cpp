// The dialog built-ins over the scripted dialog backend: modal messages, questions and input
// boxes, the asynchronous dialogs and their event 63, the file dialogs and the allow-lists, the
// notices of the members without a dialog, and the file chooser through a dialog program.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Files/Async/Async_Request.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/IO/IO_Dialog.h"
#include "Files/IO/IO_LoadSave.h"
#include "Host/Host_SDLDialog.h"
#include "Host/Host_ScriptedDialog.h"
#include "runner/IO/BuiltinCall.h"
#include "runner/Run/Run_TestSupport.h"

namespace {

using testsupport::Val;
using world::MakeObject;
using world::MakeRoom;

class Dialogs : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        // One watcher whose Dialog event (63) copies the async_load map.
        game.objects = {MakeObject("watcher", -1, {{EVENT_OTHER, 63, {0}}})};
        game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
        world::Handlers()[0] = [this](CInstance*, CInstance*) {
            events.push_back(MapOf(AsyncLoadMap));
            messagesAtEvent.push_back(dialogs.messages.size());
        };
        StartGame();
        Function_RegisterLibraries();
        Dialog_Set(&dialogs);
    }
    void TearDown() override {
        Dialog_Set(nullptr);
        PhaseTest::TearDown();
    }
    // The map's entries as texts ("1" for the real 1).
    static std::map<std::string, std::string> MapOf(int32_t index) {
        std::map<std::string, std::string> out;
        CDS_Map* map = DsMap_Get(index);
        if (!map) return out;
        for (const char* key : {"id", "status", "result", "value", "username", "password"}) {
            const Val k(key);
            if (const CDS_MapEntry* e = map->Find(&k.v)) out[key] = Val::Of(&e->value).text().empty() && e->value.Is(ValueKind::Real)
                                                                     ? std::to_string(static_cast<int>(e->value.real))
                                                                     : Val::Of(&e->value).text();
        }
        return out;
    }
    std::string Trace() {
        std::string out = trace.out;
        trace.out.clear();
        return out;
    }

    ScriptedDialogs dialogs;
    std::vector<std::map<std::string, std::string>> events;
    std::vector<size_t> messagesAtEvent;
};

TEST_F(Dialogs, MessagesShowTheValuesTextWithTheHashConvention) {
    struct Case {
        Val value;
        std::string shown;
    } cases[] = {
        {"two#lines", "two\rlines"},
        {"a \\# sign", "a # sign"},
        {42, "42"},
    };
    for (const Case& c : cases) {
        CallBuiltin("show_message", {c.value});
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back(), c.shown);
    }
    dialogs.buttonAnswers = {1};
    EXPECT_EQ(CallBuiltin("show_question", {3.5}).real(), 1);
    EXPECT_EQ(dialogs.shown.back().text, "3.50");
    EXPECT_EQ(dialogs.shown.back().buttonIds, (std::vector<int>{1, 0}));
    EXPECT_EQ(CallBuiltin("show_question", {"again?"}).real(), 0) << "the box closed without Yes";
}

TEST_F(Dialogs, InputBoxesAnswerTheTypedTextOrTheirCancelValue) {
    dialogs.textAnswers = {std::string("12ab"), std::nullopt, std::nullopt, std::string("hello")};
    EXPECT_EQ(CallBuiltin("get_integer", {"How many?", 5}).real(), 12);
    EXPECT_EQ(dialogs.textPrompts.back(), "How many?|5");
    EXPECT_EQ(CallBuiltin("get_string", {"Name", "x"}).text(), "") << "cancelled";
    EXPECT_EQ(CallBuiltin("get_integer", {"Again", 0}).kind(), ValueKind::Undefined) << "a cancel answers nothing";
    const Val typed = CallBuiltin("get_string", {"Name", "x"});
    EXPECT_EQ(typed.kind(), ValueKind::String);
    EXPECT_EQ(typed.text(), "hello");
}

TEST_F(Dialogs, AsynchronousMessagesShowOneAtATimeInCallOrder) {
    const double a = CallBuiltin("show_message_async", {"first"}).real();
    const double b = CallBuiltin("show_message_async", {"second"}).real();
    const double c = CallBuiltin("show_message_async", {"third"}).real();
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing shows before the asynchronous phase";
    HandleAsync();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i]["status"], "1");
        EXPECT_EQ(events[i]["id"], std::to_string(static_cast<int>(i == 0 ? a : i == 1 ? b : c)));
        // When an event runs, the next dialog has not been shown yet.
        EXPECT_EQ(messagesAtEvent[i], i + 1);
    }
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_EQ(Dialog_OnScreen(), nullptr);
}

TEST_F(Dialogs, AsynchronousInputsQuestionsAndLoginsDeliverTheirAnswers) {
    dialogs.textAnswers = {std::string("12ab"), std::nullopt};
    dialogs.buttonAnswers = {1, 0};
    dialogs.loginAnswers = {ScriptedDialogs::Login{"ab", "secret"}, std::nullopt};
    CallBuiltin("get_integer_async", {"Count", 3});
    CallBuiltin("get_string_async", {"Name", ""});
    CallBuiltin("show_question_async", {"Yes?"});
    CallBuiltin("show_question_async", {"No?"});
    CallBuiltin("get_login_async", {"user", "pw"});
    CallBuiltin("get_login_async", {"", ""});
    HandleAsync();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]["result"], "12ab");
    EXPECT_EQ(events[0]["value"], "12");
    EXPECT_EQ(events[0]["status"], "1");
    EXPECT_EQ(events[1]["result"], "");
    EXPECT_EQ(events[1]["value"], "0");
    EXPECT_EQ(events[1]["status"], "0");
    EXPECT_EQ(events[2]["result"], "1");
    EXPECT_EQ(events[2]["status"], "1");
    EXPECT_EQ(events[3]["result"], "");
    EXPECT_EQ(events[3]["status"], "0");
    EXPECT_EQ(events[4]["username"], "ab");
    EXPECT_EQ(events[4]["password"], "secret");
    EXPECT_EQ(events[4]["status"], "3");
    EXPECT_EQ(events[5]["username"], "");
    EXPECT_EQ(events[5]["password"], "");
    EXPECT_EQ(events[5]["status"], "0");
    EXPECT_EQ(dialogs.loginPrompts.front(), "user|pw") << "the defaults reach the box";
    EXPECT_NE(Trace().find("Finished dialog - IDOK\nFinished dialog - IDCANCEL\n"), std::string::npos);
}

TEST_F(Dialogs, AnAnswerForARequestThatIsGoneIsDropped) {
    const int32_t id = Dialog_QueueMessage("c", "t");
    Async_ResetRequests();
    EXPECT_EQ(Dialog_OnScreen(), nullptr);
    Dialog_CompleteRequest(id, 1, "late");  // nothing to find, nothing happens
    HandleAsync();
    EXPECT_TRUE(events.empty());
}

TEST_F(Dialogs, FileDialogsAllowListWhatWasChosenAndNothingOnCancel) {
    dialogs.fileAnswers = {std::nullopt, std::string("/elsewhere/in.txt"), std::string("/elsewhere/out.txt")};
    EXPECT_EQ(CallBuiltin("get_open_filename", {"Text|*.txt", ""}).text(), "");
    EXPECT_EQ(AllowedPaths_Read.head, nullptr);
    EXPECT_EQ(CallBuiltin("get_open_filename_ext", {"Text|*.txt", "in.txt", "/elsewhere", "Open"}).text(),
              "/elsewhere/in.txt");
    EXPECT_TRUE(AllowedPath_Contains(&AllowedPaths_Read, "/elsewhere/in.txt"));
    EXPECT_FALSE(AllowedPath_Contains(&AllowedPaths_Write, "/elsewhere/in.txt"));
    EXPECT_EQ(dialogs.fileRequests.back().title, "Open");
    EXPECT_EQ(CallBuiltin("get_save_filename", {"Text|*.txt", "out"}).text(), "/elsewhere/out.txt");
    EXPECT_TRUE(AllowedPath_Contains(&AllowedPaths_Write, "/elsewhere/out.txt"));
    EXPECT_TRUE(dialogs.fileRequests.back().save);
}

TEST_F(Dialogs, MembersWithoutADialogWriteTheirNotice) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        const char* notice;
        ValueKind kind;
        double real;
    } cases[] = {
        {"show_menu", {"a|b", 0}, "show_menu(str,default) not implemented.\n", ValueKind::Real, 0},
        {"show_message_ext", {"m", "a", "b", "c"}, "show_message_ext(str,but1,but2,but3) not impleneted\n",
         ValueKind::Real, 1},
        {"message_size", {1, 2}, "message_size(w,h)not impleneted\n", ValueKind::Undefined, 0},
        {"get_directory", {""}, "get_directory(dname) not implemented.\n", ValueKind::String, 0},
        {"show_info", {}, "show_info(str) not supported\n", ValueKind::Undefined, 0},
    };
    Trace();
    for (const Case& c : cases) {
        const Val r = CallBuiltin(c.name, c.args);
        EXPECT_EQ(Trace(), c.notice) << c.name;
        EXPECT_EQ(r.kind(), c.kind) << c.name;
        if (c.kind == ValueKind::Real) {
            EXPECT_EQ(r.real(), c.real) << c.name;
        }
    }
}

// A stand-in dialog program: writes its arguments one per line and answers a path (or cancels).
class DialogProgram : public Dialogs {
protected:
    void SetUp() override {
        Dialogs::SetUp();
        folder = std::filesystem::temp_directory_path() / ("dialog_program_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const char* path = getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", folder.c_str(), 1);
        Dialog_Set(&sdl);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(folder);
        Dialogs::TearDown();
    }
    void Install(const char* name, const std::string& answer, int exitCode) {
        const std::filesystem::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << (folder / "args").string() << "'\nprintf '%s\\n' '" << answer << "'\nexit "
                               << exitCode << "\n";
        chmod(program.c_str(), 0755);
    }
    std::vector<std::string> Arguments() {
        std::ifstream in(folder / "args");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    std::filesystem::path folder;
    std::string savedPath;
    SDLDialogs sdl;
};

TEST_F(DialogProgram, TheChosenPathIsReturnedAndAllowListedAndTheFilterStaysOneArgument) {
    Install("zenity", "/picked/by hand.txt", 0);
    EXPECT_EQ(CallBuiltin("get_open_filename", {"Text; rm -rf x|*.txt;*.md", "start.txt"}).text(),
              "/picked/by hand.txt");
    EXPECT_TRUE(AllowedPath_Contains(&AllowedPaths_Read, "/picked/by hand.txt"));
    const std::vector<std::string> args = Arguments();
    EXPECT_EQ(args.front(), "--file-selection");
    EXPECT_NE(std::find(args.begin(), args.end(), "--file-filter=Text; rm -rf x | *.txt *.md"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "--filename=start.txt"), args.end());

    CallBuiltin("get_save_filename", {"Text|*.txt", "out"});
    const std::vector<std::string> saveArgs = Arguments();
    EXPECT_NE(std::find(saveArgs.begin(), saveArgs.end(), "--save"), saveArgs.end());
    EXPECT_TRUE(AllowedPath_Contains(&AllowedPaths_Write, "/picked/by hand.txt"));
}

TEST_F(DialogProgram, ACancelOrNoProgramIsCancelled) {
    EXPECT_EQ(CallBuiltin("get_open_filename", {"", ""}).text(), "") << "no dialog program installed";
    Install("kdialog", "/never.txt", 1);
    EXPECT_EQ(CallBuiltin("get_open_filename", {"Text|*.txt", ""}).text(), "");
    EXPECT_EQ(Arguments().front(), "--getopenfilename");
    EXPECT_EQ(AllowedPaths_Read.head, nullptr);
}

}  // namespace
