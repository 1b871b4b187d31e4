// Loading and saving the full-size start map m012 (380 x 380 cells, 17 MB of text) with the
// game's own data file, compiled code and built-ins, over the head-less platform, the recording
// graphics device and the loopback sound output. One iteration is a whole load (load_1's nine
// alarms) or a whole save (the controller's user event 11 after a load).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/Function/Function_Instance.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/RecordingDevice.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "kit/Kit.h"
#include "resources/CompiledGame.h"
#include "resources/Resources.h"

#if defined(ISOFRONT_DATA_FILE) && defined(ISOFRONT_CONTENT_DIR)

namespace {

class QuietConsole : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

const std::vector<uint8_t>& DataFile() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(ISOFRONT_DATA_FILE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The first active instance of an object, by id.
CInstance* First(int32_t object) {
    CInstance* first = nullptr;
    if (!CurrentRoom) return nullptr;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->object_index == object && i->IsActive() && (!first || i->id < first->id)) first = i;
    return first;
}

// The runtime as the match starts it, with the map m012 in a game folder of its own.
class MatchWorld {
public:
    bool ok = false;
    const char* why = "the graphics device";

    MatchWorld() {
        Runtime_ResetAll();
        root_ = std::filesystem::temp_directory_path() / ("mapload_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "save");
        setenv("PLOVIK_SAVE_ROOT", (root_ / "save").c_str(), 1);
        std::filesystem::copy_file(std::string(ISOFRONT_CONTENT_DIR) + "/m012.txt", root_ / "m012.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        TraceConsole = &quiet_;
        MessageConsole = &quiet_;
        Platform_Set(&platform_);
        Dialog_Set(&dialogs_);
        SoundOutput_Set(SoundOutput_Loopback());
        Error_SetHandlers({[](const char*, bool) {}, [](int) {}, nullptr});

        GfxPresentParams params = {};
        params.backBufferWidth = 1920;
        params.backBufferHeight = 1080;
        params.backBufferFormat = GFX_FMT_A8R8G8B8;
        params.windowed = true;
        params.autoDepthStencil = true;
        params.depthStencilFormat = GFX_FMT_D24S8;
        if (device_.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params) != GFX_OK) return;
        g_GfxDevice = &device_;
        g_D3D.renderTargetCount = 4;
        g_D3D.backBufferWidth = 1920;
        g_D3D.backBufferHeight = 1080;
        DeviceTexture_ServeTable();
        Draw_Set(&draw_);

        why = "the data file";
        Variable_BuiltIn_Init();
        GameData_SetCompiledGame(wq::CompiledGame_Info());
        data_ = DataFile();
        const auto size = static_cast<uint32_t>(data_.size());
        if (data_.empty() || !GameData_PrePass(data_.data(), size)) return;
        Function_RegisterLibraries();
        if (!GameData_ProcessChunks(data_.data(), size) || !Sound_Prepare()) return;
        why = "the match start";
        LoadSave_SetBundleRoot(root_.c_str());
        LoadSave_SetWorkingDirectory(root_.c_str());
        Variable_InitWorkingDirectory((root_ / "data.win").c_str());
        Window_Options.flags = OPTION_ALLOW_CURSOR;
        Window_CreateMain(1920, 1080);
        platform_.ShowWindow();
        IO_Init();
        IO_Update();
        Random_SetSeed(2101988);
        DrawEventEnabled = false;
        ok = StartMatch();
    }

    ~MatchWorld() {
        Error_SetHandlers({});
        Runtime_ResetAll();
        for (CompiledBuiltinName* n = wq::fn::Table; n->name; ++n)
            n->index = -1;
        LoadSave_Reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // load_1 and its nine stages, as the loading screen runs them.
    void Load() {
        Wq("load_map") = "m012";
        Instance_Create(wq::obj::load_bar_draw, 0, 0);
        CInstance* loader = Instance_Create(wq::obj::load_1, 0, 0);
        for (int a = 0; a <= 8; ++a)
            PerformInstanceEvent(loader, loader, EVENT_ALARM, a);
    }

    // The controller's save of the map as loaded.
    void Save() {
        Wq("save_map") = "bench";
        CInstance* ctrl = First(wq::obj::ingame_sys);
        if (ctrl) PerformInstanceEvent(ctrl, ctrl, EVENT_OTHER, 11);
    }

private:
    wq::Cell Wq(const char* name) {
        CInstance* console = First(wq::obj::obj_console);
        return wq::Slot(console, name == std::string("load_map") ? wq::iv::load_map : wq::iv::save_map);
    }

    bool StartMatch() {
        BuildObjectEventLists();
        CRoom* offline = Room_Get(wq::room::offline);
        if (!offline) return false;
        CCode* creation = offline->creationCode;
        offline->creationCode = nullptr;
        Room_Start(wq::room::offline, true);
        offline->creationCode = creation;
        if (!CurrentRoom) return false;

        CInstance* console = Instance_Create(wq::obj::obj_console, 0, 0);
        if (!console) return false;
        wq::Slot(console, wq::bv::alarm, 2) = -1;
        wq::Slot(console, wq::iv::g_particle) = 1;
        wq::Slot(console, wq::iv::o_linedraw) = 1;
        wq::Slot(console, wq::iv::load_map) = "start";
        wq::Slot(console, wq::iv::g_outline) = 0;
        wq::Slot(console, wq::iv::tick_stretch) = 5;
        wq::Slot(console, wq::iv::ruleset) = "tasty5";
        wq::Global(wq::gv::iam) = wq::Value(1);
        CompiledCodeRoutine code = wq::FindRegisteredEntry("wql_Room_offline_Create");
        if (!code) return false;
        CInstance placeholder(0.0f, 0.0f, 0, 0, false);
        code(&placeholder, &placeholder, nullptr, 0, nullptr);
        if (!First(wq::obj::ingame_sys)) return false;

        CInstance* lights = Instance_Create(wq::obj::grid_light, 0, 0);
        for (wq::InstanceVar v : {wq::iv::grid_red, wq::iv::grid_green, wq::iv::grid_blue})
            wq::Slot(lights, v) = CallByName("ds_grid_create", {380, 380});
        CInstance* handle = First(wq::obj::grid_handle);
        if (!handle) return false;
        wq::Slot(handle, wq::iv::grid) = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32});
        wq::Slot(handle, wq::iv::grid1) = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32});
        wq::Slot(console, wq::iv::version) = 2;
        wq::Slot(console, wq::iv::proceed_load) = 1;
        wq::Global(wq::gv::development) = 0;
        return true;
    }

    static wq::Value CallByName(const char* name, std::initializer_list<wq::Value> args) {
        int id = -1;
        wq::Value result;
        if (!Function_Find(name, &id)) return result;
        std::vector<ScriptValue*> argv;
        for (const wq::Value& a : args)
            argv.push_back(a.Raw());
        CInstance* ctrl = First(wq::obj::ingame_sys);
        Function_CallByIndex(ctrl, ctrl, result.Raw(), static_cast<int>(argv.size()), id, argv.data());
        return result;
    }

    std::filesystem::path root_;
    QuietConsole quiet_;
    HeadlessPlatform platform_;
    ScriptedDialogs dialogs_;
    RecordingDevice device_;
    RecordingDraw draw_;
    std::vector<uint8_t> data_;
};

void BM_MapLoad_m012(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            MatchWorld world;
            if (!world.ok) {
                state.SkipWithError(world.why);
                break;
            }
            state.ResumeTiming();
            world.Load();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapLoad_m012)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapSave_m012(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            MatchWorld world;
            if (!world.ok) {
                state.SkipWithError(world.why);
                break;
            }
            world.Load();
            state.ResumeTiming();
            world.Save();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapSave_m012)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
