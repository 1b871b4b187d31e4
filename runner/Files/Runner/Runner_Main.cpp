#include "Files/Runner/Runner_Main.h"
#include "Files/OS/OS.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>

#include <unistd.h>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Base_Common.h"
#include "Files/Base/Base_Hash.h"
#include "Files/Base/Thread.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Input.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Table.h"
#include "Files/Function/Function_View.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FileTables.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Record.h"
#include "Files/IO/IO_Window.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Particles/Particles.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Run/Run_Save.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Script/TimeLine_Run.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Steam/Steam.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Host/Host_GLContext.h"
#include "Host/Host_GLDevice.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_SDLDialog.h"
#include "Host/Host_SDLPads.h"
#include "Host/Host_SDLPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "Platform/MemoryManager.h"

std::vector<std::string> CommandLineArguments;
bool RelaunchRequested = false;
bool FirstRun = true;
int64_t GameStartTime = 0;

namespace {

// ---- Host choice ----
PlatformBackend* g_hostPlatform = nullptr;  // handed over by a harness, not owned
bool g_headlessRendering = false;           // head-less runs draw on a surfaceless device
DialogBackend* g_hostDialogs = nullptr;
std::unique_ptr<PlatformBackend> g_ownPlatform;
std::unique_ptr<DialogBackend> g_ownDialogs;
std::unique_ptr<SDLPads> g_ownPads;  // with the SDL window only; null when SDL has no joysticks
// The graphics device: OpenGL in the SDL window; none without a window (head-less).
std::unique_ptr<GfxDevice> g_device;

// The window system and the dialogs: a harness's, else head-less ones with "-headless", else SDL.
bool ChooseHost() {
    if (g_hostPlatform || g_hostDialogs) {
        Platform_Set(g_hostPlatform);
        Dialog_Set(g_hostDialogs);
        Gamepad_SetDevices(nullptr);
        return true;
    }
    if (HeadlessMode) {
        if (!dynamic_cast<HeadlessPlatform*>(g_ownPlatform.get())) {
            g_ownPlatform = std::make_unique<HeadlessPlatform>();
            g_ownDialogs = std::make_unique<ScriptedDialogs>();
        }
    } else if (!dynamic_cast<SDLPlatform*>(g_ownPlatform.get())) {
        std::string error;
        std::unique_ptr<SDLPlatform> sdl = SDLPlatform::Create(true, &error);
        if (!sdl) {
            fprintf(stderr, "Cannot start the window system: %s\n", error.c_str());
            return false;
        }
        g_ownPlatform = std::move(sdl);
        g_ownDialogs = std::make_unique<SDLDialogs>();
        g_ownPads = SDLPads::Create();
    }
    if (HeadlessMode) g_ownPads.reset();
    Platform_Set(g_ownPlatform.get());
    Dialog_Set(g_ownDialogs.get());
    Gamepad_SetDevices(g_ownPads.get());
    return true;
}

// ---- Chained games ----
ChainedGameRequest& g_chained = Run_ChainedGame;
std::string g_savePrefix;

// ---- Head-less crash handling ----
void CrashSignal(int) {
    Headless_ExceptionExit();
}
void UncaughtException() {
    Headless_ExceptionExit();
}
void InstallHeadlessHandlers() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = CrashSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(UncaughtException);
}

}  // namespace

// Graphics start-up: an OpenGL device in the window. Without a window (head-less) there is no
// device and nothing is drawn, unless head-less rendering asks for a surfaceless one; a window
// without OpenGL fails the start.
bool Runner_InitDevice(int32_t width, int32_t height, uint32_t infoFlags) {
    GraphicsStartOptions options;
    options.software = RunConfig.softwareVertexProcessing;
    options.intel = RunConfig.adapterWorkaround;
    options.manualVsync = RunConfig.alternateSync;
    options.vertexBufferMethod = RunConfig.noVertexBuffer ? 2 : RunConfig.singleVertexBuffer ? 0 : 1;
    g_GraphicsOptions = options;
    PlatformBackend* platform = Platform_Get();
    void* window = platform ? platform->NativeWindow() : nullptr;
    if (!window) {
        if (!g_headlessRendering) return true;
        if (!g_device) {
            std::string error;
            g_device = GLDevice_CreateHeadless(&error);
            if (!g_device) {
                MessageConsole->Output("No surfaceless OpenGL device, nothing is drawn: %s\n", error.c_str());
                return true;
            }
        }
    } else if (!g_device) {
        std::string error;
        std::unique_ptr<GLContext> context = GLContext_CreateForSDLWindow(window, &error);
        if (!context) {
            MessageConsole->Output("Failed to create the OpenGL context: %s\n", error.c_str());
            return false;
        }
        g_device = GLDevice_Create(std::move(context));
    }
    GR_D3D_SetImplementation(g_device.get());
    if (!GR_D3D_Init(GraphicsInitParams{window, width, height, infoFlags})) return false;
    // Sprites, backgrounds, paths and fonts draw through the 2-D layer from now on.
    Graphics2D_Install();
    return true;
}

namespace {

// The seams the start sequence fills once per run: the real clock and wait (tests install their own).
void InstallAreas() {
    FrameTiming_SetClock(Timing_Now);
    Timing_SetWaitHook(Timing_Wait);
}

// Takes back what InstallAreas installed (tests, before the next start).
void UninstallAreas() {
    FrameTiming_SetClock(nullptr);
    Timing_SetWaitHook(nullptr);
}

// The command line as one text (the memory manager looks for "-memlog" in it).
std::string JoinedCommandLine(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

// "data.win" beside the executable, when it opens.
void UseDataFileBesideExecutable() {
    std::string path = GetExecutablePath();
    size_t slash = path.find_last_of('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "data.win";
    if (FILE* f = fopen(path.c_str(), "rb")) {
        fclose(f);
        MemoryManager::Free(GameFileName);
        GameFileName = String_Duplicate(path.c_str());
    }
}

void Log(const char* text) {
    TraceConsole->Output("%s", text);
}

}  // namespace

void Runner_SetHost(PlatformBackend* platform, DialogBackend* dialogs) {
    g_hostPlatform = platform;
    g_hostDialogs = dialogs;
}

void Runner_SetHeadlessRendering(bool on) {
    g_headlessRendering = on;
}

void Run_InitGlobals() {
    Variable_BuiltIn_ResetState();
    Run_ResetState();
    Phases_ResetState();
    PendingRoom = ROOM_NONE;
}

bool Runner_InitSubsystems() {
    if (!ChooseHost()) return false;
    InstallAreas();
    Timing_Init();
    CRC32_BuildTable();
    Window_InitLibraries();
    BuiltinImages_Register(BuiltinImages_Table(nullptr));
    TempFolder_Init();
    GR_Draw_Init();
    Code_Constant_RegisterBuiltins();
    Run_InitGlobals();
    Variable_BuiltIn_Init();
    Path_Init();
    Window_PumpMessages();
    return true;
}

void Runner_StartSequence() {
    TraceConsole->Output(
        "\n***************************************\n*     Quexo Games Runner v%d.%d(%d)[r%d]    *\n"
        "***************************************\t \n",
        1, 0, 999, 32908);
    Thread_InitMainThread();
    RunnerLoad_Game();
    GameStartTime = static_cast<int64_t>(time(nullptr));
    if (PendingRoom == ROOM_END_GAME) return;  // a chained game without data ends at once
    Variable_InitWorkingDirectory(GameFileName);
    LoadSave_SetWorkingDirectory(Variable_WorkingDirectory());

    Log("Get Resolution\n");
    if (!RunnerLoad_PrePass()) return;
    Function_RegisterLibraries();  // after the header: which rows a game gets follows its version
    Highscore_LoadDefaultFile();
    GR_SetCameraMode(GameData_Header.major > 1);
    g_CM.Clear();
    g_DefaultCameraID = g_CM.CreateCamera()->GetID();
    if (GameData_Header.fileName) LoadSave_SetGameName(GameData_Header.fileName);

    Log("Create Window\n");
    Window_Options.flags = GameData_Header.infoFlags;
    Window_Options.displayName = GameData_Header.displayName ? GameData_Header.displayName : "";
    Window_Options.gameWidth = GameData_Header.windowWidth;
    Window_Options.gameHeight = GameData_Header.windowHeight;
    Window_CreateMain(GameData_Header.windowWidth, GameData_Header.windowHeight);

    Log("Init Graphics\n");
    if (!RunnerLoad_InitGraphics()) return;

    Log("IO Init\n");
    IO_SetRecordingOptions(RunConfig.recordInput, RunConfig.playbackInput, RunConfig.inputFile.c_str());
    IO_Init();

    Log("Process Messages\n");
    Window_PumpMessages();
    Log("Splash!\n");
    Log("Start Frame\n");
    Start_Frame();
    Log("Part Create Textures\n");
    Particles_CreateTextures();
    Log("Debug Init Remote Interface\n");
    Debug_InitRemoteInterface();
    Log("VM Init\n");
    Log("Create Score Form\n");
    Log("Create Load Form\n");
    Log("Create Error Form\n");
    Log("Do The Work\n");
    RunnerLoad_PrepareGame();
}

bool Runner_BeginRun() {
    RelaunchRequested = false;
    UseDataFileBesideExecutable();
    CommandLine_Parse(CommandLineArguments);
    if (HeadlessMode) InstallHeadlessHandlers();
    if (GameFileName) {
        std::string full = LoadSave_FullPath(GameFileName);
        MemoryManager::Free(GameFileName);
        GameFileName = String_Duplicate(full.c_str());
    }
    if (!Runner_InitSubsystems()) return false;
    Runner_StartSequence();
    Window_BringToFront();
    return true;
}

void Runner_Frame() {
    InputStateTables_CopyForTick();
    Run_Tick();
    Window_PumpMessages();
}

void Runner_EndRun() {
    if (Profiler_HasDumpFile()) Profiler_Dump();
    Room_EndGame();
    GR_Text_Reset();
    Runner_StopServices();
    Window_PostQuit();
    Runner_Shutdown();
    Runner_PrepareChainedGame();
    FirstRun = false;
}

int Runner_Main(int argc, char** argv) {
    CommandLineArguments.assign(argv, argv + argc);
    MemoryManager::Init(JoinedCommandLine(CommandLineArguments).c_str());
    MemoryManager::SetThreadTracked(true);
    File_ExpandAtPaths();
    do {
        if (!Runner_BeginRun()) return 1;
        while (Running)
            Runner_Frame();
        Runner_EndRun();
    } while (RelaunchRequested);
    return 0;
}

void Runner_StopServices() {
    IO_StopRecording();
}

void Runner_Shutdown() {
    Platform_Shutdown();
    Steam_Shutdown();
    Highscore_SaveIfChanged();
    Runtime_ResetRun();
}

void Runner_ReleaseDevice() {
    GR_D3D_SetImplementation(nullptr);
    g_device.reset();
}

const std::string& Runner_SavePrefix() {
    return g_savePrefix;
}

void Runner_PrepareChainedGame() {
    const std::string program = CommandLineArguments.empty() ? std::string() : CommandLineArguments[0];
    if (g_chained.requested) {
        // An argument vector, never a command text: a quote in a name cannot add options.
        CommandLineArguments = {program, "-game", g_chained.game};
        if (!g_chained.exitGame.empty()) {
            CommandLineArguments.push_back("-exit");
            CommandLineArguments.push_back(g_chained.exitGame);
            printf("-game \"%s\" -exit \"%s\"\n", g_chained.game.c_str(), g_chained.exitGame.c_str());
            ChainedGameRunning = true;
        }
        RelaunchRequested = true;
        g_savePrefix = g_chained.savePrefix;
        g_chained = ChainedGameRequest();
    } else if (RunConfig.hasExitGame) {
        Error_ResetReportState();
        CommandLineArguments = {program, "-game", RunConfig.exitGameFile};
        ChainedGameRunning = false;
        RelaunchRequested = true;
        RunConfig.exitGameFile.clear();
        RunConfig.hasExitGame = false;
        g_savePrefix.clear();
    }
}

void Runner_ResetState() {
    UninstallAreas();
    g_hostPlatform = nullptr;
    g_hostDialogs = nullptr;
    g_headlessRendering = false;
    Platform_Set(nullptr);
    Dialog_Set(nullptr);
    g_chained = ChainedGameRequest();
    g_savePrefix.clear();
    CommandLineArguments.clear();
    RelaunchRequested = false;
    FirstRun = true;
    GameStartTime = 0;
}
