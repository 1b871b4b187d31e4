#include "Files/Runner/Runner_Reset.h"

#include <iterator>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Base_Random.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FileTables.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Record.h"
#include "Files/IO/IO_Window.h"
#include "Files/Language/Language_Main.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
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
#include "Files/Script/TimeLine_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_PNG.h"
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
void ResetErrorHandlers() {
    Error_SetHandlers({});
    Error_SetVMStopHook(nullptr);
}
void ResetNumbers() {
    ComparisonEpsilon = COMPARISON_EPSILON_DEFAULT;
}
// Whatever script objects are still alive go with the run, then the pool of freed ones.
void FreeScriptObjects() {
    for (int32_t i = ObjectTable_Capacity() - 1; i >= 0; --i)
        if (QzObjectBase* object = ObjectTable_Get(i)) QzObjectBase_Free(object);
    QzObjectBase_FreePool();
}
void ResetSandbox() {
    LoadSave_SetWorkingDirectory(nullptr);
    LoadSave_Reset();
}
void CloseFiles() {
    FileTables_Shutdown();
    TextFiles_CloseAll();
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
    ReadPNG_Free();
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
void ForgetGameFile() {
    MemoryManager::Free(GameFileName);
    GameFileName = nullptr;
}

// Every area's reset in dependency order: an area comes after the areas it stands on. Both walks
// go from the end, so nothing is freed while an area above still holds it; the end of a run skips
// the Process rows. A new area adds its row above the first area that holds something of it.
constexpr AreaReset kAreas[] = {
    // The start sequence's wiring (hooks, host, command line, chained request): set up before any
    // area and taken back after all of them, so an area's reset still finds its hooks.
    {"start sequence: wiring and host", Runner_ResetState, Lifetime::Process},
    {"base: random numbers", Random_Reset, Lifetime::Process},
    {"run: clock and sleep", Timing_ResetState, Lifetime::Process},
    {"code: consoles", Console_ResetState, Lifetime::Process},
    {"code: error flags", Error_ResetState, Lifetime::Process},
    {"code: error handlers", ResetErrorHandlers, Lifetime::Process},
    {"code: error report", Error_ResetReportState, Lifetime::Run},
    {"code: numbers", ResetNumbers, Lifetime::Run},
    {"code: constants", Code_Constant_Free, Lifetime::Run},
    {"code: code objects", Code_FreeAll, Lifetime::Run},
    {"script objects", FreeScriptObjects, Lifetime::Run},
    {"variables: names", Code_Variable_Free, Lifetime::Run},
    {"variables: built-in rows", Variable_BuiltIn_Clear, Lifetime::Run},
    {"variables: global object", Variable_Global_Free, Lifetime::Run},
    {"variables: built-in values", Variable_BuiltIn_ResetState, Lifetime::Run},
    {"functions: built-in table", Function_Clear, Lifetime::Run},
    {"functions: file built-ins", FileBuiltins_Reset, Lifetime::Run},
    {"functions: motion planning", MP_ResetSettings, Lifetime::Run},
    {"io: processes", Process_Reset, Lifetime::Process},
    {"io: frame timing", FrameTiming_ResetState, Lifetime::Process},
    {"io: sandbox roots", ResetSandbox, Lifetime::Run},
    {"io: folders", Folder_Reset, Lifetime::Run},
    {"io: open files", CloseFiles, Lifetime::Run},
    {"io: input recording", IO_RecordingReset, Lifetime::Run},
    {"io: input", IO_ResetState, Lifetime::Run},
    {"io: display", Display_ResetState, Lifetime::Run},
    {"io: window", CloseWindow, Lifetime::Run},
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
    {"buffers", Buffer_DeleteAll, Lifetime::Run},
    {"data structures", DataStructures_Reset, Lifetime::Run},
    {"game data: compiled game", [] { GameData_SetCompiledGame(nullptr); }, Lifetime::Process},
    {"game data: the file and its reader", FreeGameData, Lifetime::Run},
    {"options", Options_ResetAll, Lifetime::Run},
    {"language", Language_Free, Lifetime::Run},
    {"sprites", FreeSprites, Lifetime::Run},
    {"backgrounds", Background_Free, Lifetime::Run},
    {"fonts", Font_Free, Lifetime::Run},
    {"paths", Path_Init, Lifetime::Run},
    {"scripts", Script_Free, Lifetime::Run},
    {"timelines", TimeLine_Free, Lifetime::Run},
    {"objects: table", Object_FreeAll, Lifetime::Run},
    {"objects: event lists", ResetEvents, Lifetime::Run},
    {"objects: instances", FreeInstances, Lifetime::Run},
    {"motion grids", MotionGrid_DestroyAll, Lifetime::Run},
    {"rooms: table", Room_Free, Lifetime::Run},
    {"rooms: live room and kept instances", RoomRun_Reset, Lifetime::Run},
    {"run: loop", ResetLoop, Lifetime::Run},
    {"run: saves", SaveGame_Reset, Lifetime::Run},
    {"start sequence: game file", ForgetGameFile, Lifetime::Run},
    {"start sequence: command line", CommandLine_Reset, Lifetime::Process},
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
