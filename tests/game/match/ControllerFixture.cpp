#include "game/match/ControllerFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "Files/Variable/Variable_Builtin.h"
#include "resources/CompiledGame.h"
#include "support/ForkedTests.h"

using wq::Value;

namespace match_test {

namespace {

const std::vector<uint8_t>& FileBytes() {
    static const std::vector<uint8_t> bytes = [] {
        // One read of the whole file: a character-by-character copy of the 15 MB file cost every
        // test process a quarter of its time under the sanitizers.
        std::ifstream in(ISOFRONT_DATA_FILE, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!in) bytes.clear();
        return bytes;
    }();
    return bytes;
}

std::string TextOf(ScriptValue* v) {
    if (v->Is(ValueKind::String)) return ScriptValue_GetText(v) ? ScriptValue_GetText(v) : "";
    if (v->Is(ValueKind::Real)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", v->real);
        return text;
    }
    return ScriptValue_TextForm(v);
}

// The wrapped built-ins' own routines, by name.
std::map<std::string, BuiltinRoutine>& RealRoutines() {
    static std::map<std::string, BuiltinRoutine> routines;
    return routines;
}

std::vector<std::string>* g_calls = nullptr;
std::vector<int32_t>* g_callers = nullptr;
std::vector<std::string>* g_errors = nullptr;

void Recorded(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const std::string name = CurrentBuiltin->name;
    std::string line = name;
    for (int i = 0; i < argc; ++i)
        line += " " + TextOf(&args[i]);
    if (g_calls) g_calls->push_back(line);
    if (g_callers) g_callers->push_back(self ? self->id : -1);
    RealRoutines().at(name)(result, self, other, argc, args);
}

std::string MakeTempFolder(const char* stem) {
    std::string pattern = std::string("/tmp/") + stem + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? made : "";
}

// The backends of the current load: one for every test when the tests share the parent's load,
// a fresh one for each test that loads the game itself.
std::unique_ptr<ControllerBackends>& CurrentBackends() {
    static std::unique_ptr<ControllerBackends> backends;
    return backends;
}

ControllerBackends& BackendsForNewTest() {
    std::unique_ptr<ControllerBackends>& backends = CurrentBackends();
    if (!backends || !forked_tests::UsePrepared()) backends = std::make_unique<ControllerBackends>();
    return *backends;
}

void InstallReporters() {
    Error_SetHandlers({[](const char* text, bool) {
                           if (g_errors) g_errors->push_back(std::string("error ") + text);
                       },
                       [](int) {}, nullptr});
    // A built-in's report, with the compiled entry and line that called it.
    Builtin_SetErrorReporter([](const char* text) {
        std::string where;
        if (TraceFrameHead)
            where = std::string(" (") + TraceFrameHead->name + " line " +
                    std::to_string(TraceFrameHead->line) + ")";
        if (g_errors) g_errors->push_back(text + where);
    });
}

// The game's data through the start sequence's steps over the backends, up to a shown 1920 x 1080
// window on the headless platform (so that the step's input and mouse phases run as in the game).
// The sound system (whose output runs a thread) starts apart, with StartSound. "" when it loaded,
// else what failed.
std::string LoadGame(ControllerBackends& b) {
    Platform_Set(&b.platform);
    Dialog_Set(&b.dialogs);
    SoundOutput_Set(SoundOutput_Loopback());
    InstallReporters();

    // The recording device as the graphics device, and the recording 2-D layer.
    GfxPresentParams params = {};
    params.backBufferWidth = 1920;
    params.backBufferHeight = 1080;
    params.backBufferFormat = GFX_FMT_A8R8G8B8;
    params.windowed = true;
    params.autoDepthStencil = true;
    params.depthStencilFormat = GFX_FMT_D24S8;
    if (b.device.CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &params) != GFX_OK)
        return "the recording device was not made";
    g_GfxDevice = &b.device;
    g_D3D.renderTargetCount = 4;
    g_D3D.backBufferWidth = 1920;
    g_D3D.backBufferHeight = 1080;
    DeviceTexture_ServeTable();
    Draw_Set(&b.draw);

    // Built-in variables, header, built-in functions, chunks.
    Variable_BuiltIn_Init();
    GameData_SetCompiledGame(wq::CompiledGame_Info());
    b.data = FileBytes();
    if (b.data.empty()) return std::string("no ") + ISOFRONT_DATA_FILE;
    if (!GameData_PrePass(b.data.data(), static_cast<uint32_t>(b.data.size()))) return GameData_LastError();
    Function_RegisterLibraries();
    if (!GameData_ProcessChunks(b.data.data(), static_cast<uint32_t>(b.data.size())))
        return GameData_LastError();

    Window_Options.flags = OPTION_ALLOW_CURSOR;
    Window_CreateMain(1920, 1080);
    if (!MainWindow.created) return "the game window was not made";
    b.platform.ShowWindow();
    IO_Init();
    IO_Update();
    return "";
}

// The parent's load, which every forked test starts from.
bool PrepareSharedGame() {
    Runtime_ResetAll();
    const std::string failure = LoadGame(*CurrentBackends());
    if (!failure.empty()) fprintf(stderr, "the game did not load: %s\n", failure.c_str());
    return failure.empty();
}

const bool kPreparationSet = forked_tests::SetPreparation(
    [] {
        CurrentBackends() = std::make_unique<ControllerBackends>();
        return PrepareSharedGame();
    },
    [] { Runtime_ResetAll(); });

}  // namespace

ControllerTest::ControllerTest()
    : backends_(BackendsForNewTest()),
      platform(backends_.platform),
      dialogs(backends_.dialogs),
      device(backends_.device),
      draw(backends_.draw),
      data(backends_.data) {}

void ControllerTest::SetUp() {
    // A test that sets up again (to play a second time from the start) loads the game itself.
    prepared_ = !setUp_ && forked_tests::UsePrepared();
    setUp_ = true;
    if (!prepared_) Runtime_ResetAll();
    g_calls = &calls;
    g_callers = &callers;
    g_errors = &errors;
    RealRoutines().clear();

    // A save area and a game folder of the test's own; the game folder is the working directory.
    const char* previous = getenv("PLOVIK_SAVE_ROOT");
    hadSaveRoot_ = previous != nullptr;
    keptSaveRoot_ = previous ? previous : "";
    saveRoot = MakeTempFolder("controller_save");
    bundleRoot = MakeTempFolder("controller_game");
    ASSERT_FALSE(saveRoot.empty());
    ASSERT_FALSE(bundleRoot.empty());
    setenv("PLOVIK_SAVE_ROOT", saveRoot.c_str(), 1);
    LoadSave_Reset();  // the roots are read again, from the test's own save area

    TraceConsole = &trace;
    MessageConsole = &message;
    if (prepared_) {
        InstallReporters();
    } else {
        const std::string failure = LoadGame(backends_);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    ASSERT_TRUE(Sound_Prepare());  // the sound system, as the start sequence starts it
    LoadSave_SetBundleRoot(bundleRoot.c_str());
    LoadSave_SetWorkingDirectory(bundleRoot.c_str());
    Variable_InitWorkingDirectory((bundleRoot + "/data.win").c_str());
    Random_SetSeed(2101988);
    DrawEventEnabled = false;
    trace.lines.clear();
}

void ControllerTest::TearDown() {
    EXPECT_EQ(TraceFrameHead, nullptr);
    Error_SetHandlers({});
    // A forked test's process ends with it: only what lies outside the process is cleaned up.
    if (!prepared_) {
        Runtime_ResetAll();
        for (CompiledBuiltinName* n = wq::fn::Table; n->name; ++n)
            n->index = -1;
    }
    g_calls = nullptr;
    g_callers = nullptr;
    g_errors = nullptr;
    RealRoutines().clear();
    std::error_code ignored;
    if (!saveRoot.empty()) std::filesystem::remove_all(saveRoot, ignored);
    if (!bundleRoot.empty()) std::filesystem::remove_all(bundleRoot, ignored);
    if (hadSaveRoot_)
        setenv("PLOVIK_SAVE_ROOT", keptSaveRoot_.c_str(), 1);
    else
        unsetenv("PLOVIK_SAVE_ROOT");
    if (!prepared_) LoadSave_Reset();
}

// A 1920 x 1080 window and application surface, and view 0 showing the room from (0, 0) one to
// one: window pixels are room pixels.
void ControllerTest::ShowViewZero() {
    g_Frame.appSurfaceWidth = 1920;
    g_Frame.appSurfaceHeight = 1080;
    DisplayState.clientWidth = 1920;
    DisplayState.clientHeight = 1080;
    ViewPorts_Set(0, 0, 0, 1920, 1080, 0, 0, 1920, 1080, 0, -1, -1);
}

void ControllerTest::StartMatch() {
    BuildObjectEventLists();
    // The match room starts without its creation code, so that the console can come first.
    CRoom* offline = Room_Get(wq::room::offline);
    ASSERT_NE(offline, nullptr);
    CCode* creation = offline->creationCode;
    offline->creationCode = nullptr;
    Room_Start(wq::room::offline, true);
    offline->creationCode = creation;
    ASSERT_NE(CurrentRoom, nullptr);

    ShowViewZero();

    // The console's Create gives the local side its start value; the menu sets it before a match,
    // to the side the test chose if it chose one.
    const wq::Value chosenSide = wq::Global(wq::gv::iam).Get();
    const bool sideChosen =
        chosenSide.Kind() != ValueKind::Unset && chosenSide.Kind() != ValueKind::Undefined;

    // The console as start-up makes it (its Create makes its two line lists first of all lists),
    // with the settings these tests assume in place of the settings pass, which does not run.
    CInstance* console = Make(wq::obj::obj_console);
    ASSERT_NE(console, nullptr);
    wq::Slot(console, wq::bv::alarm, 2) = -1;
    wq::Slot(console, wq::iv::g_particle) = 1;
    wq::Slot(console, wq::iv::o_linedraw) = 1;
    wq::Slot(console, wq::iv::load_map) = "start";
    wq::Slot(console, wq::iv::g_outline) = 0;
    wq::Slot(console, wq::iv::tick_stretch) = 5;
    wq::Slot(console, wq::iv::ruleset) = "tasty5";
    wq::Global(wq::gv::iam) = sideChosen ? chosenSide : wq::Value(1);

    CompiledCodeRoutine code = wq::FindRegisteredEntry("wql_Room_offline_Create");
    ASSERT_NE(code, nullptr);
    CInstance placeholder(0.0f, 0.0f, 0, 0, false);
    code(&placeholder, &placeholder, nullptr, 0, nullptr);
    ASSERT_NE(Controller(), nullptr);
}

CInstance* ControllerTest::Controller() {
    std::vector<int32_t> ids = IdsOf(wq::obj::ingame_sys);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

CInstance* ControllerTest::Console() {
    std::vector<int32_t> ids = IdsOf(wq::obj::obj_console);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

CInstance* ControllerTest::Make(int32_t object, double x, double y) {
    return Instance_Create(object, static_cast<float>(x), static_cast<float>(y));
}

CInstance* ControllerTest::Place(const UnitSetup& u) {
    CInstance* unit = Make(wq::obj::test_u, u.x, u.y);
    if (!unit) return nullptr;
    using namespace wq;
    Slot(unit, iv::side) = u.side;
    Slot(unit, iv::str) = u.str;
    Slot(unit, iv::c_w) = u.cw;
    Slot(unit, iv::c_h) = u.ch;
    Slot(unit, iv::flyheight) = u.flyheight;
    Slot(unit, iv::selectable) = u.selectable;
    Slot(unit, iv::selected) = u.selected;
    Slot(unit, iv::fogged) = u.fogged;
    Slot(unit, iv::tar_x) = 0;
    Slot(unit, iv::tar_y) = 0;
    Slot(unit, iv::voice_type) = 5;
    Slot(unit, bv::visible) = u.visible ? 1 : 0;
    // The unit is set up by hand here: its set-up alarm, which would look for a ruleset the test has
    // not written and destroy it, stays off.
    Slot(unit, bv::alarm, 10) = -1;
    // The rest of what the pause scripts copy into a still copy.
    for (InstanceVar v :
         {iv::c_image,         iv::c_calc_angle, iv::turret_image, iv::real_turret_rot, iv::t_current_angle,
          iv::turret_offset_z, iv::u_id,         iv::height,       iv::floatbob,        iv::dis_x,
          iv::dis_y,           iv::isx,          iv::isy,          iv::vehicle,         iv::canstealth,
          iv::pu_stealth,      iv::my_bound_x1,  iv::my_bound_x2,  iv::my_bound_y1,     iv::my_bound_y2,
          iv::my_snd})
        Slot(unit, v) = 0;
    return unit;
}

void ControllerTest::Perform(CInstance* self, int32_t type, int32_t number) {
    PerformInstanceEvent(self, self, type, number);
}

void ControllerTest::Step(int count) {
    for (int i = 0; i < count; ++i) {
        Run_DoAStep();
        if (PendingRoom >= 0) Room_Switch(PendingRoom);
        PendingRoom = ROOM_NONE;
        ShowViewZero();
    }
}

void ControllerTest::PointAt(double roomX, double roomY) {
    const int x = static_cast<int>(std::lround(roomX)), y = static_cast<int>(std::lround(roomY));
    IO_WindowMouseMove(x, y);
    IO_Step.mouseX[0] = x;
    IO_Step.mouseY[0] = y;
}

void ControllerTest::PointAtGrid(double gx, double gy, double height) {
    PointAt(5888 + (gx - gy), -1952 + gx / 2 + gy / 2 - 16 - height);
}

void ControllerTest::LeftButton(bool down) {
    const int x = IO_Step.mouseX[0], y = IO_Step.mouseY[0];
    if (down)
        IO_WindowMouseDown(1, x, y);
    else
        IO_WindowMouseUp(1, x, y);
}

void ControllerTest::HoldKey(int key, bool down) {
    if (down)
        IO_WindowKeyDown(key, 0, false);
    else
        IO_WindowKeyUp(key, 0);
    IO_KeyTables.down[key] = down ? 1 : 0;
}

void ControllerTest::RecordCalls(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        int id = -1;
        ASSERT_TRUE(Function_Find(name, &id)) << name;
        BuiltinRoutine routine = nullptr;
        Function_GetInfo(id, nullptr, &routine, nullptr, nullptr);
        if (routine == Recorded) continue;
        RealRoutines()[name] = routine;
        Function_Replace(name, Recorded);
    }
}

std::vector<std::string> ControllerTest::CallsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c == name || c.compare(0, name.size() + 1, name + " ") == 0)
            out.push_back(c.size() > name.size() ? c.substr(name.size() + 1) : "");
    return out;
}

std::vector<std::string> ControllerTest::CallsBy(const std::string& name, int32_t self) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < calls.size(); ++i)
        if (callers[i] == self && (calls[i] == name || calls[i].compare(0, name.size() + 1, name + " ") == 0))
            out.push_back(calls[i].size() > name.size() ? calls[i].substr(name.size() + 1) : "");
    return out;
}

Value ControllerTest::Call(wq::Builtin f, std::initializer_list<wq::CallArg> args) {
    wq::Scope s("controller_test", Controller(), Controller());
    return s.Call(f, args);
}

Value ControllerTest::CallByName(const char* name, std::initializer_list<Value> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    std::vector<ScriptValue*> argv;
    for (const Value& a : args)
        argv.push_back(a.Raw());
    Value result;
    if (id >= 0)
        Function_CallByIndex(Controller(), Controller(), result.Raw(), static_cast<int>(argv.size()), id,
                             argv.data());
    return result;
}

std::vector<double> ControllerTest::Numbers(const Value& list) {
    std::vector<double> out;
    const int32_t n = Call(wq::fn::ds_list_size, {list}).Int();
    for (int32_t i = 0; i < n; ++i)
        out.push_back(Call(wq::fn::ds_list_find_value, {list, i}).Real());
    return out;
}

std::vector<std::string> ControllerTest::Texts(const Value& list) {
    std::vector<std::string> out;
    const int32_t n = Call(wq::fn::ds_list_size, {list}).Int();
    for (int32_t i = 0; i < n; ++i) {
        Value v = Call(wq::fn::ds_list_find_value, {list, i});
        out.push_back(TextOf(v.Raw()));
    }
    return out;
}

std::vector<int32_t> ControllerTest::IdsOf(int32_t object) {
    std::vector<int32_t> ids;
    if (!CurrentRoom) return ids;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->object_index == object && i->IsActive()) ids.push_back(i->id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string ControllerTest::SavePath(const std::string& relative) const {
    return saveRoot + "/" + relative;
}

}  // namespace match_test
