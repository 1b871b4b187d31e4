#include "Files/Runner/Runner_Reset.h"

#include <iterator>

#include "Files/Async/Async_Request.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Base_Hash.h"
#include "Files/Base/Base_Random.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Trace.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Action.h"
#include "Files/Extension/Extension.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Particles/Particles.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/IAP/IAP.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_Input.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Shader/Shader.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Networking/Networking.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Files/IO/IO_Http.h"
#include "Files/OS/OS.h"
#include "Files/IO/IO_Csv.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Dialog.h"
#include "Files/IO/IO_ErrorDialog.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_FileTables.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Record.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_Zip.h"
#include "Files/Language/Language_Main.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics.h"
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
#include "Files/Runner/Runner_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Files/Steam/Steam.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Platform/MemoryManager.h"

namespace {

// Kept across a chained game's restart (reset only by Runtime_ResetAll), or released with the run.
enum class Lifetime { Run, Process };

struct AreaReset {
    const char* name;
    void (*reset)();
    Lifetime lifetime;
};

// ---- Rows made of more than one call of an area ----
void ResetNumbers() {
    ComparisonEpsilon = COMPARISON_EPSILON_DEFAULT;
}
void FreeConstants() {
    Code_Constant_Free();
}
void FreeCode() {
    Code_FreeAll();
    TraceFrameHead = nullptr;
}
void ResetExecution() {
    Code_OldExecution = false;
}
void FreeVariableNames() {
    Code_Variable_Free();
    Code_Variable_NewLayout = false;
}
// Whatever script objects are still alive go with the run, then the pool of freed ones. Instances
// belong to their rooms (freed above); one still listed here is someone else's and only forgotten.
void FreeScriptObjects() {
    for (int32_t i = ObjectTable_Capacity() - 1; i >= 0; --i) {
        QzObjectBase* object = ObjectTable_Get(i);
        if (object && object->objectClass != OBJECT_CLASS_INSTANCE) QzObjectBase_Free(object);
    }
    ObjectTable_Free();
    QzObjectBase_FreePool();
}
void ResetSandbox() {
    LoadSave_SetWorkingDirectory(nullptr);
    LoadSave_SetBundleRoot(nullptr);
    LoadSave_SetGameName(nullptr);
    LoadSave_Reset();
    Zip_SetLimits(ZIP_MAX_ENTRY_BYTES, ZIP_MAX_TOTAL_BYTES);
}
// Open files are closed (written out), then the tables and the binary mode start afresh.
void CloseFiles() {
    FileTables_Shutdown();
    TextFiles_CloseAll();
    FileTables_ClearBinary();
    FileTables_ClearText();
}
void CloseWindow() {
    Window_Destroy();
    ZidPlus_Shutdown();
    Window_ResetState();
}
void ResetDevice() {
    GR_D3D_End();
    GR_D3D_ResetGlobals();
}
void FreeVertexFormats() {
    VertexFormat_FreeAll();
    VertexFormat_ResetGlobals();
}
void FreeTextures() {
    GR_Texture_FreeAll();
    TexturePage_FreeAll();
}
void ResetTransforms() {
    GR_Transforms_ResetGlobals();
    Frustum_Reset();
}
void FreeSprites() {
    Sprite_Free();
    Sprite_SetHttpGet(nullptr);
    ReadPNG_Free();
}
void FreeBackgrounds() {
    Background_Free();
    Background_SetHttpGet(nullptr);
}
void FreeFonts() {
    Font_Free();
    Font_FreeDefault();
    Font_SetBuiltinGlyphs(nullptr);
}
void ResetEvents() {
    Event_FreeLists();
    CurrentEvent = {0, 0, 0, 0};
    EventRecursionDepth = 0;
}
void FreeInstances() {
    InstanceIdMap.Free();
    Object_FreeInstanceLists();
}
void ResetLoop() {
    Run_ResetState();
    Phases_ResetState();
    PendingRoom = ROOM_NONE;
}
void ForgetGame() {
    MemoryManager::Free(GameFileName);
    GameFileName = nullptr;
    OrientLandscape = OrientLandscapeFlipped = OrientPortrait = OrientPortraitFlipped = true;
}
void ResetCommandLine() {
    CommandLine_Reset();
    GameData_ForceWindowed = false;
    MemoryManager::Free(FirstGameFileName);
    FirstGameFileName = nullptr;
}

// Every area's reset in dependency order: an area comes after the areas it stands on. Both walks
// go from the end, so nothing is freed while an area above still holds it; the end of a run skips
// the Process rows. A new area adds its row above the first area that holds something of it.
constexpr AreaReset kAreas[] = {
    // The start sequence's wiring (hooks, host, command line, chained request): set up before any
    // area and taken back after all of them, so an area's reset still finds its hooks.
    {"start sequence: wiring and host", Runner_ResetState, Lifetime::Process},
    {"base: random numbers", Random_Reset, Lifetime::Process},
    {"base: message box", [] { ShowMessage_SetHandler(nullptr); }, Lifetime::Process},
    {"run: clock and sleep", Timing_ResetState, Lifetime::Process},
    {"code: consoles", Console_ResetState, Lifetime::Process},
    {"code: error flags", Error_ResetState, Lifetime::Process},
    {"code: how code runs", ResetExecution, Lifetime::Process},
    {"code: error report", Error_ResetReportState, Lifetime::Run},
    {"code: numbers", ResetNumbers, Lifetime::Run},
    {"code: constants", FreeConstants, Lifetime::Run},
    {"code: code objects and trace frames", FreeCode, Lifetime::Run},
    // Code objects point at the interpreter's buffers: the buffers go first (the walk runs up).
    {"code: interpreter buffers, breakpoints and step state", Interpreter_Reset, Lifetime::Run},
    {"script objects", FreeScriptObjects, Lifetime::Run},
    {"script objects: exception state, prototypes and global scope", ScriptObject_Reset, Lifetime::Run},
    {"variables: names", FreeVariableNames, Lifetime::Run},
    {"variables: built-in rows", Variable_BuiltIn_Clear, Lifetime::Run},
    {"variables: global object", Variable_Global_Free, Lifetime::Run},
    {"variables: built-in values", Variable_BuiltIn_ResetState, Lifetime::Run},
    {"functions: built-in table", Function_Clear, Lifetime::Run},
    {"functions: error reporter", [] { Builtin_SetErrorReporter(nullptr); }, Lifetime::Process},
    {"functions: file built-ins", FileBuiltins_Reset, Lifetime::Run},
    {"functions: motion planning", MP_ResetSettings, Lifetime::Run},
    {"functions: date zone setting", Date_ResetState, Lifetime::Run},
    {"functions: input waits", Function_Input_ResetState, Lifetime::Process},
    {"functions: vector anti-aliasing setting", Function_Display_Reset, Lifetime::Run},
    {"functions: splash options", Function_Dialog_ResetState, Lifetime::Run},
    {"functions: action particles", Function_Action_ResetState, Lifetime::Run},
    {"io: processes", Process_Reset, Lifetime::Process},
    {"platform services: pause and achievement queue", Platform_ResetState, Lifetime::Run},
    {"io: frame timing", FrameTiming_ResetState, Lifetime::Process},
    {"debug: profiler", Profiler_Shutdown, Lifetime::Run},
    {"io: sandbox roots", ResetSandbox, Lifetime::Run},
    {"io: folders", Folder_Reset, Lifetime::Run},
    {"io: open files", CloseFiles, Lifetime::Run},
    {"io: input recording", IO_RecordingReset, Lifetime::Run},
    {"io: input", IO_ResetState, Lifetime::Run},
    {"io: gamepads", Gamepad_ResetState, Lifetime::Run},
    {"io: virtual keys", VirtualKey_Free, Lifetime::Run},
    {"io: display", Display_ResetState, Lifetime::Run},
    {"io: mouse mapping through views", ViewPorts_ClearAll, Lifetime::Run},
    {"io: window", CloseWindow, Lifetime::Run},
    {"io: error dialog", ErrorDialog_ResetState, Lifetime::Process},
    {"io: highscore table", Highscore_Reset, Lifetime::Run},
    {"start sequence: graphics device", Runner_ReleaseDevice, Lifetime::Run},
    {"graphics device: display", ResetDevice, Lifetime::Run},
    {"graphics device: vertex formats", FreeVertexFormats, Lifetime::Run},
    {"graphics device: textures", DeviceTexture_ResetGlobals, Lifetime::Run},
    {"graphics device: render state", GPUState_ResetGlobals, Lifetime::Run},
    {"graphics device: batcher", GR_Batch_ResetGlobals, Lifetime::Run},
    {"graphics: texture table", FreeTextures, Lifetime::Run},
    {"graphics: surfaces", GR_Surface_ResetGlobals, Lifetime::Run},
    {"graphics: views", GR_View_ResetGlobals, Lifetime::Run},
    {"graphics: transforms", ResetTransforms, Lifetime::Run},
    {"graphics: drawing", GR_Draw_ResetGlobals, Lifetime::Run},
    {"graphics: text", GR_Text_Shutdown, Lifetime::Run},
    {"graphics: texture slots", GR_TextureSlots_ResetGlobals, Lifetime::Run},
    {"graphics: frame", GR_Frame_ResetGlobals, Lifetime::Run},
    {"graphics: shaders", Shader_Init, Lifetime::Run},
    {"graphics: lights", GR_Lights_Reset, Lifetime::Run},
    {"graphics: script matrix stack", MatrixStack_Reset, Lifetime::Run},
    {"graphics: particles", Particles_Shutdown, Lifetime::Run},
    {"graphics: 3-D models and primitives", Graphics3D_Reset, Lifetime::Run},
    {"graphics: user vertex buffers", VertexBuffer_FreeAll, Lifetime::Run},
    {"graphics: built-in images", [] { BuiltinImages_Register(nullptr); }, Lifetime::Run},
    {"graphics: 2-D drawing layer", [] { Draw_Set(nullptr); }, Lifetime::Run},
    // The overlay's font texture goes before the device's textures.
    {"debug: overlay", DebugOverlay_Reset, Lifetime::Run},
    {"buffers", Buffer_Reset, Lifetime::Run},
    {"data structures", DataStructures_Reset, Lifetime::Run},
    // The store's waiting requests sit in a ds_queue: they go before the tables empty.
    {"store: products, purchases, requests and answers", IAP_Reset, Lifetime::Run},
    // Requests hold maps and buffers: their cleanups run before those tables empty.
    {"asynchronous requests", Async_ResetRequests, Lifetime::Run},
    // Workers write into their requests: every transfer stops and joins before those go.
    {"http: workers", HTTP_Shutdown, Lifetime::Run},
    {"networking", Networking_Reset, Lifetime::Run},
    // The debugger's server and link: closed before the sockets' table and the interpreter go.
    {"debug: remote-debugger link", Debug_ResetLink, Lifetime::Run},
    {"asynchronous dialogs", Dialog_ResetQueue, Lifetime::Run},
    // A bound library may hold maps and queue events: it is closed before those tables empty.
    {"extensions: packages and external libraries", [] { Extension_Reset(); DLL_Reset(); }, Lifetime::Run},
    // The service library holds requests and queues events: it stops before those go.
    {"platform service binding", Steam_Reset, Lifetime::Run},
    // The compiled game's record takes the code source and CompiledCode with it.
    {"game data: compiled game", [] { GameData_SetCompiledGame(nullptr); }, Lifetime::Process},
    {"game data: the file and its reader", RunnerLoad_FreeGameData, Lifetime::Run},
    {"options", Options_ResetAll, Lifetime::Run},
    {"language", Language_Free, Lifetime::Run},
    // The sound hardware quits; the sounds point into the game data's file.
    {"sound", Sound_Reset, Lifetime::Run},
    // Sprites hold skeleton and vector data; the skeleton area keeps the page image of a load.
    {"skeletons: the pending page image", Skeleton_Reset, Lifetime::Run},
    {"sprites", FreeSprites, Lifetime::Run},
    {"backgrounds", FreeBackgrounds, Lifetime::Run},
    {"fonts", FreeFonts, Lifetime::Run},
    {"paths", Path_Init, Lifetime::Run},
    {"scripts", Script_Free, Lifetime::Run},
    {"timelines", TimeLine_Free, Lifetime::Run},
    {"physics: fixtures and joints", Physics_Reset, Lifetime::Run},
    {"objects: table", Object_FreeAll, Lifetime::Run},
    {"objects: event lists", ResetEvents, Lifetime::Run},
    {"objects: instances", FreeInstances, Lifetime::Run},
    {"motion grids", MotionGrid_DestroyAll, Lifetime::Run},
    {"rooms: collision tree", CollisionTree_Delete, Lifetime::Run},
    {"rooms: table", Room_Free, Lifetime::Run},
    {"rooms: live room and kept instances", RoomRun_Reset, Lifetime::Run},
    {"rooms: layer ids, target room and tile mask", Layer_Reset, Lifetime::Run},
    {"run: loop", ResetLoop, Lifetime::Run},
    {"run: saves", SaveGame_Reset, Lifetime::Run},
    {"start sequence: the game's file and settings", ForgetGame, Lifetime::Run},
    {"start sequence: command line", ResetCommandLine, Lifetime::Process},
};

void Walk(bool wholeProcess) {
    for (auto row = std::rbegin(kAreas); row != std::rend(kAreas); ++row)
        if (wholeProcess || row->lifetime == Lifetime::Run) row->reset();
}

}  // namespace

void Runtime_ResetAll() {
    Walk(true);
}

void Runtime_ResetRun() {
    Walk(false);
}
