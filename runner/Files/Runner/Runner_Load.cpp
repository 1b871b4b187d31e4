#include "Files/Runner/Runner_Load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Extension/Extension.h"
#include "Files/Font/Font_Main.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Ini.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Process.h"
#include "Files/Language/Language_Main.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Option/Option_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Platform/MemoryManager.h"

char* GameFileName = nullptr;
char* FirstGameFileName = nullptr;
bool OrientLandscape = true, OrientLandscapeFlipped = true, OrientPortrait = true,
     OrientPortraitFlipped = true;

namespace {
uint8_t* g_data = nullptr;
uint32_t g_size = 0;
bool g_ownsData = false;

IniFile* g_ini = nullptr;

uint8_t* g_debugData = nullptr;
const uint8_t* g_debugInfo = nullptr;
const uint8_t* g_debugSources = nullptr;
int32_t g_debugInstanceCount = 0;
const uint8_t* g_debugInstanceNames = nullptr;

// The open-file dialog; null when nothing was chosen. The choice may be read from now on.
const char* ChooseGameFile() {
    static std::string chosen;
    DialogBackend* dialogs = Dialog_Get();
    FileDialogRequest request;
    request.filters = {{"Game data", "*.win"}};
    if (!dialogs || !dialogs->ChooseFile(request, &chosen)) return nullptr;
    AllowedPath_Add(&AllowedPaths_Read, chosen.c_str(), false);
    return chosen.c_str();
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void FreeDebugFile() {
    MemoryManager::Free(g_debugData);
    g_debugData = nullptr;
    g_debugInfo = nullptr;
    g_debugSources = nullptr;
    g_debugInstanceCount = 0;
    g_debugInstanceNames = nullptr;
}

void FreeData() {
    if (g_ownsData) MemoryManager::Free(g_data);
    g_data = nullptr;
    g_size = 0;
    g_ownsData = false;
}

// A game file, resolved to a full path: as given when it is a readable file, else in the bundle,
// else in the save area. Empty when it is nowhere.
std::string ResolveGameFile(const char* name) {
    if (LoadSave_FileExists(name)) return LoadSave_FullPath(name);
    std::string path;
    if (LoadSave_ResolveRead(name, &path) && LoadSave_FileExists(path.c_str())) return path;
    char save[1024];
    if (LoadSave_GetSavePath(save, sizeof save, name) && LoadSave_FileExists(save)) return save;
    return std::string();
}

// Stores `path` as the game file; its folder becomes the bundle and the working directory.
void SetGameFile(const std::string& path) {
    char* copy = String_Duplicate(path.c_str());
    MemoryManager::Free(GameFileName);
    GameFileName = copy;
    std::string folder = FolderOf(path);
    if (!folder.empty()) {
        LoadSave_SetBundleRoot(folder.c_str());
        LoadSave_SetWorkingDirectory(folder.c_str());
    }
}
}  // namespace

IniFile* RunnerLoad_GetIniFile() {
    return g_ini;
}
uint8_t* RunnerLoad_Data() {
    return g_data;
}
uint32_t RunnerLoad_Size() {
    return g_size;
}

void RunnerLoad_IniPath(const char* gameFile, char* out, size_t size) {
    if (size == 0) return;
    out[0] = 0;
    if (!gameFile) return;
    std::string name = gameFile;
    size_t cut = name.find_last_of('/');
    if (cut == std::string::npos) cut = name.find_last_of('\\');
    if (cut == std::string::npos) return;
    std::string path = name.substr(0, cut) + "/options.ini";
    if (path.size() < size) memcpy(out, path.c_str(), path.size() + 1);
}

void RunnerLoad_DebugPath(const char* gameFile, char* out, size_t size) {
    if (size == 0) return;
    out[0] = 0;
    if (!gameFile) return;
    std::string name = gameFile;
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    name += ".qzdebug";
    if (name.size() < size) memcpy(out, name.c_str(), name.size() + 1);
}

void Options_Read(IniFile* ini) {
    if (!ini) return;
    Options_ReadWindowsSection(ini);
    auto flag = [ini](const char* key, bool* out) {
        if (IniKey* k = ini->FindKey("DEFAULT", key)) *out = atoi(k->value.c_str()) != 0;
    };
    flag("OrientLandscape", &OrientLandscape);
    flag("OrientLandscapeFlipped", &OrientLandscapeFlipped);
    flag("OrientPortrait", &OrientPortrait);
    flag("OrientPortraitFlipped", &OrientPortraitFlipped);
    if (IniKey* k = ini->FindKey("DEFAULT", "Debug"))
        RunConfig.debugMode = atoi(k->value.c_str()) != 0;
    if (IniKey* k = ini->FindKey("DEFAULT", "Trace"))
        RunConfig.trace = atoi(k->value.c_str()) != 0;
}

bool DebugFile_Read(const uint8_t* data, uint32_t size) {
    if (!data || size < 8 || memcmp(data, "FORM", 4) != 0 || GameData_LoadU32(data + 4) != size - 8) {
        TraceConsole->Output("WARNING: the debug file is not a FORM container; ignored\n");
        return true;
    }
    for (uint64_t at = 8; at + 8 <= size;) {
        char tag[5] = {};
        memcpy(tag, data + at, 4);
        uint32_t length = GameData_LoadU32(data + at + 4);
        if (length > size - at - 8) {
            TraceConsole->Output("WARNING: debug chunk %s runs past the end of the file; ignored\n", tag);
            break;
        }
        TraceConsole->Output("Process Chunk: %s   %d\n", tag, static_cast<int32_t>(length));
        const uint8_t* chunk = data + at + 8;
        if (length >= 4) {
            if (memcmp(tag, "DBGI", 4) == 0) g_debugInfo = chunk + 4;
            if (memcmp(tag, "SCPT", 4) == 0) g_debugSources = chunk + 4;
            if (memcmp(tag, "INST", 4) == 0) {
                g_debugInstanceCount = GameData_LoadI32(chunk);
                g_debugInstanceNames = chunk + 4;
            }
        }
        at += 8ull + length;
    }
    return true;
}

const uint8_t* DebugFile_Info() {
    return g_debugInfo;
}
const uint8_t* DebugFile_Sources() {
    return g_debugSources;
}
int32_t DebugFile_InstanceCount() {
    return g_debugInstanceCount;
}
const uint8_t* DebugFile_InstanceNames() {
    return g_debugInstanceNames;
}

void RunnerLoad_Game() {
    TraceConsole->Output("RunnerLoadGame: %s\n", GameFileName ? GameFileName : "");
    FreeData();
    CompiledGameInfo* info = GameData_GetCompiledGame();
    const bool embedded = info && info->form && info->formSize > 0;

    // 1. The game file's name.
    std::string path;
    if (embedded) {
        path = GetExecutablePath();
    } else {
        const char* name = (GameFileName && *GameFileName) ? GameFileName : nullptr;
        std::string chosen;
        if (!name && !HeadlessMode) {
            const char* pick = ChooseGameFile();
            if (pick && *pick) chosen = pick;
            name = chosen.empty() ? nullptr : chosen.c_str();
        }
        if (!name) {
            if (ChainedGameRunning) {
                PendingRoom = ROOM_END_GAME;
                return;
            }
            Process_Exit(1);
            return;
        }
        path = ResolveGameFile(name);
        if (path.empty()) path = LoadSave_FullPath(name);
        TraceConsole->Output("RunnerLoadGame() - %s\n", path.c_str());
    }
    SetGameFile(path);

    // 2. options.ini beside the game file.
    char iniPath[2048];
    RunnerLoad_IniPath(GameFileName, iniPath, sizeof iniPath);
    if (iniPath[0]) {
        TraceConsole->Output("Checking if INIFile %s Exists\n", iniPath);
        int64_t iniSize = 0;
        char* text = static_cast<char*>(LoadSave_ReadFile(iniPath, &iniSize));
        if (text) {
            std::string contents(text, static_cast<size_t>(iniSize));
            MemoryManager::Free(text);
            delete g_ini;
            g_ini = new IniFile();
            g_ini->LoadFromText(contents.c_str());
            VirtualKey_ReadOptions(g_ini);
            Options_Read(g_ini);
        } else {
            TraceConsole->Output("!!!!No INI File %s\n", iniPath);
        }
    }

    // 3. The debug side file.
    char debugPath[2048];
    RunnerLoad_DebugPath(GameFileName, debugPath, sizeof debugPath);
    FreeDebugFile();
    int64_t debugSize = 0;
    if (debugPath[0]) g_debugData = static_cast<uint8_t*>(LoadSave_ReadFile(debugPath, &debugSize));
    if (g_debugData) DebugFile_Read(g_debugData, static_cast<uint32_t>(debugSize));

    // 4. The data: a private copy of the embedded file (the loader patches code words in place),
    // else the whole file.
    TraceConsole->Output("Reading File %s\n", GameFileName);
    if (embedded) {
        g_data = static_cast<uint8_t*>(
            MemoryManager::Alloc(static_cast<size_t>(info->formSize), __FILE__, __LINE__, false));
        memcpy(g_data, info->form, static_cast<size_t>(info->formSize));
        g_size = static_cast<uint32_t>(info->formSize);
        g_ownsData = true;
    } else {
        MemoryManager::PushTag("WAD file");
        int64_t size = 0;
        g_data = static_cast<uint8_t*>(LoadSave_ReadFile(GameFileName, &size));
        MemoryManager::PopTag();
        if (g_data) {
            g_size = static_cast<uint32_t>(size);
            g_ownsData = true;
            TraceConsole->Output("Loaded File %s(%d)\n", GameFileName, static_cast<int32_t>(size));
        } else {
            TraceConsole->Output("FAILED to load File %s\n", GameFileName);
        }
    }

    if (g_data && g_size >= 4 && (memcmp(g_data, "FORM", 4) == 0 || memcmp(g_data, "MROF", 4) == 0)) {
        TraceConsole->Output("IFF wad found\n");
    } else if (!g_data) {
        char text[1024];
        snprintf(text, sizeof text, "Unable to find game!!: %s", GameFileName);
        if (!HeadlessMode) ShowMessage(text);
        TraceConsole->Output("%s\n", text);
        if (ChainedGameRunning)
            PendingRoom = ROOM_END_GAME;
        else
            Process_Exit(1);
    }
    if (!FirstGameFileName) FirstGameFileName = String_Duplicate(GameFileName);
}

bool RunnerLoad_PrePass() {
    if (GameData_PrePass(g_data, g_size)) return true;
    GameData_ReportLoadError(GameData_LastError());
    return false;
}

bool RunnerLoad_LoadGameData() {
    TraceConsole->Output("LoadGameData()\n");
    return GameData_ProcessChunks(g_data, g_size);
}

namespace {
// The game's own constants (the options chunk's list), defined in order.
bool PrepareConstants() {
    return Code_Constant_PrepareNames(Option_ConstantNames, Option_ConstantCount);
}
}  // namespace

bool RunnerLoad_PrepareResources() {
    struct Step {
        const char* log;
        bool (*run)();
        const char* failure;
    };
    const Step steps[] = {
        {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
        {"Code_Constant_Prepare() \n", PrepareConstants, "Failed to define the constants."},
        {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
        {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
        {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
        {"Room_Prepare() \n", Room_Prepare, nullptr},
        {"Sound_Prepare() \n", Sound_Prepare, "Failed to prepare the sounds."},
    };
    for (const Step& step : steps) {
        TraceConsole->Output("%s", step.log);
        if (!step.run() && step.failure) {
            if (!HeadlessMode) ShowMessage(step.failure);
            TraceConsole->Output("%s\n", step.failure);
            return false;
        }
    }
    if (!RunConfig.audioDisabled) Sound_StartAudioGroups();
    TraceConsole->Output("InitGraphics() \n");
    TraceConsole->Output("Finished PrepareGame() \n");
    return true;
}

bool RunnerLoad_PrepareGame() {
    srand(2101988);
    if (!RunnerLoad_LoadGameData()) {
        TraceConsole->Output("Failed to load the game\n");
        GameData_ReportLoadError(GameData_LastError());
        return false;
    }
    Variable_Global_InitFlags();
    TraceConsole->Output("PrepareGame()\n");
    if (!RunnerLoad_PrepareResources()) return false;
    TraceConsole->Output("Run_Start\n");
    if (RunConfig.profileDump)
        Profiler_Init(RunConfig.profileDumpFile.c_str(), RunConfig.profileDumpFrames, GameFileName ? GameFileName : "");
    Run_Start();
    return true;
}

bool RunnerLoad_InitGraphics() {
    if (Option_SetDisplayMode) {
        static const int32_t kSizes[][2] = {{320, 240},  {640, 480},   {800, 600},
                                            {1024, 768}, {1280, 1024}, {1600, 1200}};
        static const int32_t kRates[] = {60, 70, 85, 100, 120};
        int32_t width = -1, height = -1, rate = -1, bits = -1;
        if (Option_Resolution >= 1 && Option_Resolution <= 6) {
            width = kSizes[Option_Resolution - 1][0];
            height = kSizes[Option_Resolution - 1][1];
        }
        if (Option_Frequency >= 1 && Option_Frequency <= 5) rate = kRates[Option_Frequency - 1];
        if (Option_ColourDepth == 1) bits = 16;
        if (Option_ColourDepth == 2) bits = 32;
        Display_SetMode(width, height, rate, bits);
    }
    TraceConsole->Output("GR_D3D_Init()\n");
    if (!Runner_InitDevice(GameData_Header.windowWidth, GameData_Header.windowHeight, GameData_Header.infoFlags))
        return false;
    TraceConsole->Output("Background_InitTextures()\n");
    Background_InitTextures();
    TraceConsole->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    TraceConsole->Output("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}

void RunnerLoad_FreeGameData() {
    TimeLine_Free();
    Language_Free();  // points into the file
    GameData_ResetPaths();
    GameData_Forget();
    FreeData();
    FreeDebugFile();
}
