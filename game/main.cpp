// isofront: the runtime with the compiled game. The game data comes from a file named with -game
// or the data.win beside the executable that the build makes.
//
// Until the game can be played, "-demo" runs the small demo of demo.gamedata.txt with its own code
// table instead of the game's: a controller that reports the room it entered and then once a
// second, and balls that bounce inside the room, all printing to the trace console.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Main.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "net/Net_Catalogue.h"
#include "net/Net_InputScript.h"
#include "net/Net_TestOptions.h"
#include "net/Server.h"
#include "resources/CompiledGame.h"

namespace {

// Object indices of the demo, as demo.gamedata.txt declares them.
constexpr int32_t kDemoBall = 1;
constexpr int32_t kControllerAlarm = 0;

int32_t CountBalls() {
    InstanceList* balls = Object_Instances(kDemoBall);
    return balls ? balls->count : 0;
}

void ControllerCreate(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    TraceConsole->Output("Plovik demo: entered room %s with %d balls\n", Room_GetName(CurrentRoomIndex),
                         CountBalls());
    self->SetAlarm(kControllerAlarm, CurrentRoom ? CurrentRoom->speed : 60);
}

// Once a second: a report; the first room hands over to the next after five.
void ControllerAlarm(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    static int seconds = 0;
    ++seconds;
    TraceConsole->Output("Plovik demo: %d s, %d balls in room %s\n", seconds, CountBalls(),
                         Room_GetName(CurrentRoomIndex));
    if (CurrentRoomIndex == Room_First() && seconds % 5 == 0)
        Room_GotoNext();
    else
        self->SetAlarm(kControllerAlarm, CurrentRoom ? CurrentRoom->speed : 60);
}

void BallCreate(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    self->SetHSpeed(3.0f);
    self->SetVSpeed(2.0f);
}

// Intersect boundary: turn back toward the room.
void BallBoundary(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    if (!CurrentRoom) return;
    if ((self->x < 0 && self->hspeed < 0) || (self->x > CurrentRoom->width && self->hspeed > 0))
        self->SetHSpeed(-self->hspeed);
    if ((self->y < 0 && self->vspeed < 0) || (self->y > CurrentRoom->height && self->vspeed > 0))
        self->SetVSpeed(-self->vspeed);
    TraceConsole->Output("Plovik demo: ball %d bounced at %.0f,%.0f\n", self->id, self->x, self->y);
}

// In the order of demo.gamedata.txt's code statements.
const CompiledCodeEntry kDemoCode[] = {
    {"wql_Object_demo_controller_Create_0", ControllerCreate},
    {"wql_Object_demo_controller_Alarm_0", ControllerAlarm},
    {"wql_Object_demo_ball_Create_0", BallCreate},
    {"wql_Object_demo_ball_Other_1", BallBoundary},
};

CompiledGameInfo* DemoGame() {
    static CompiledGameInfo info;
    info.codeTable = kDemoCode;
    info.codeCount = static_cast<int32_t>(sizeof kDemoCode / sizeof kDemoCode[0]);
    return &info;
}

const char kHelp[] =
    "usage: isofront [options]\n"
    "Starts Isofront with the data.win beside this program, or the game file given with -game.\n"
    "\n"
    "  -game FILE        the game file to run\n"
    "  -headless         no window, no sound device, no dialogs (tests and servers)\n"
    "  -maxsteps N       end after N steps\n"
    "  -skipeditor       after loading a map, go on to play without the editor\n"
    "  -online           the main menu's online mode: the lobby browser and lobbies\n"
    "  -master HOST      the lobby's master server (port 9000); without it, no lobby list\n"
    "  -lookupurl URL    the public-address lookup (an https:// address answering the caller's IPv4)\n"
    "  -inawindow        windowed, not full screen\n"
    "  -noaudio          no sound\n"
    "  -software         software rendering\n"
    "  -debug, -trace    debug mode, trace output\n"
    "  -output FILE      the trace console into FILE\n"
    "  -dir FOLDER       the working folder\n"
    "  -record FILE, -playback FILE\n"
    "                    record the input to FILE, or play it back\n"
    "  -demo             the runtime's small demo (with -game and its data)\n"
    "\n"
    "Options for tests (a networked match head-less, without the menu):\n"
    "  -seed N           seed the simulation and cosmetic generators (and the match)\n"
    "  -inputscript FILE input by step, tick or the loading screen's wait (with -headless)\n"
    "  -digest           the lockstep digest lines into the -debugoutput file\n"
    "  -netrole host|join, -netport P, -netside S, -netplayers N, -nethost ADDR\n"
    "                    host or join a match on ADDR:P after the intro\n"
    "  -help, --help     this text\n";

std::string ExecutableFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (slash) *slash = 0;
    return path;
}

// The game file the runtime will open: -game's, else data.win beside the executable. Empty with
// the reason when it cannot be read; the runtime's own message and exit follow on stderr.
bool GameFileReadable(int argc, char** argv, std::string* path, std::string* why) {
    *path = ExecutableFolder() + "/data.win";
    bool named = false;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "-game") == 0) *path = argv[i + 1], named = true;
    struct stat st;
    if (stat(path->c_str(), &st) != 0) {
        *why = named ? strerror(errno) : "no data.win beside the program and no -game given";
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = "a folder, not a game file";
        return false;
    }
    if (access(path->c_str(), R_OK) != 0) {
        *why = strerror(errno);
        return false;
    }
    return true;
}

// The test options; with -inputscript and -headless, a head-less window that the script's input is
// fed through. False with a message on stderr when an option or the script is bad.
bool SetUpTestOptions(int argc, char** argv) {
    static std::unique_ptr<HeadlessPlatform> platform;
    static std::unique_ptr<ScriptedDialogs> dialogs;
    static std::unique_ptr<net::test::InputFeed> feed;
    std::vector<std::string> words(argv, argv + argc);
    std::string error;
    const net::test::Options options = net::test::Parse(words, &error);
    if (!error.empty()) {
        fprintf(stderr, "isofront: %s\n", error.c_str());
        return false;
    }
    net::test::Configure(options);
    // Seeded from the start too, so what the menu draws (its lobby port) follows the seed; the
    // match hand-over seeds again.
    if (options.seed) {
        Random_SetStreamSeed(RandomStream::Simulation, *options.seed);
        Random_SetStreamSeed(RandomStream::Cosmetic, *options.seed);
        // A server the menu makes (the quick start's, a lobby's) hands its clients this seed too.
        net::SetMatchSeed(static_cast<uint32_t>(*options.seed));
    }
    // The match port from the start too: a match that the menu's lobby starts listens there.
    if (options.port) net::SetMatchPort(options.port);
    if (options.inputScript.empty()) return true;
    std::ifstream in(options.inputScript, std::ios::binary);
    if (!in) {
        fprintf(stderr, "isofront: cannot read the input script %s\n", options.inputScript.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<net::test::ScriptLine> lines;
    if (!net::test::ParseInputScript(text.str(), &lines, &error)) {
        fprintf(stderr, "isofront: %s: %s\n", options.inputScript.c_str(), error.c_str());
        return false;
    }
    bool headless = false;
    for (const std::string& w : words)
        headless = headless || w == "-headless";
    if (!headless) {
        fprintf(stderr, "isofront: -inputscript needs -headless\n");
        return false;
    }
    feed = std::make_unique<net::test::InputFeed>(std::move(lines));
    if (feed->Captures()) {
        // The pictures go beside the debug output; the run draws on a surfaceless device for them.
        std::string folder = ".";
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == "-debugoutput") {
                const size_t slash = words[i + 1].rfind('/');
                folder = slash == std::string::npos ? "." : words[i + 1].substr(0, slash);
            }
        feed->OnCapture([folder](const std::string& name) {
            const std::string path = folder + "/" + name + ".png";
            if (!Screen_CaptureFile(path, 4))
                fprintf(stderr, "isofront: capture %s not written\n", path.c_str());
        });
        Runner_SetHeadlessRendering(true);
    }
    platform = std::make_unique<HeadlessPlatform>();
    dialogs = std::make_unique<ScriptedDialogs>();
    platform->onPoll = [](HeadlessPlatform& p) {
        feed->Poll(net::test::CurrentMoment(), [&p](const WindowMessage& m) { p.Inject(m); });
    };
    Runner_SetHost(platform.get(), dialogs.get());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (strcmp(argv[i], "-help") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(kHelp, stdout);
            return 0;
        }
    std::string path, why;
    if (!GameFileReadable(argc, argv, &path, &why)) {
        fprintf(stderr, "Unable to find game!!: %s (%s)\n", path.c_str(), why.c_str());
        return 1;
    }
    // "-demo" is the executable's own word; the runtime never sees it.
    std::vector<char*> words;
    bool demo = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && strcmp(argv[i], "-demo") == 0)
            demo = true;
        else
            words.push_back(argv[i]);
    }
    words.push_back(nullptr);
    if (!SetUpTestOptions(argc, argv)) return 1;
    GameData_SetCompiledGame(demo ? DemoGame() : wq::CompiledGame_Info());
    return Runner_Main(static_cast<int>(words.size()) - 1, words.data());
}
