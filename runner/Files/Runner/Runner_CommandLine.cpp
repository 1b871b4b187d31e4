#include "Files/Runner/Runner_CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Function/Function_File.h"
#include "Files/IO/IO_Ini.h"
#include "Files/Run/Run_Timing.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Option/Option_Main.h"
#include "Platform/MemoryManager.h"

std::vector<std::string> ParameterList;
bool AssertHookInstalled = false;
bool ReleaseMode = false;

namespace {

void SetGameFileName(const std::string& name) {
    MemoryManager::Free(GameFileName);
    GameFileName = String_Duplicate(name.c_str());
}

// The player URL form: what follows "dedadeve://" (or "dedadeve:"), less one trailing '/'.
std::string LaunchArguments(const std::string& word) {
    static const char kScheme[] = "dedadeve:";
    std::string rest = word.substr(sizeof kScheme - 1);
    if (rest.compare(0, 2, "//") == 0) rest.erase(0, 2);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest;
}

}  // namespace

void CommandLine_Parse(const std::vector<std::string>& arguments) {
    RunConfiguration& c = RunConfig;
    c.debugMode = false;
    c.debugAddress = RunConfiguration{}.debugAddress;
    c.debugPort = RunConfiguration{}.debugPort;
    c.extensionCallsDisabled = false;
    c.recordInput = false;
    c.playbackInput = false;
    c.oldExecution = false;
    c.audioDisabled = false;
    c.windowed = false;
    c.debugFlags = 0;
    Code_OldExecution = false;
    GameData_ForceWindowed = false;

    std::vector<std::string> words;
    words.reserve(arguments.size());
    for (const std::string& a : arguments)
        words.push_back(a.size() > COMMAND_LINE_WORD_MAX ? a.substr(0, COMMAND_LINE_WORD_MAX) : a);

    ParameterList.assign(words.begin(), words.begin() + std::min<size_t>(words.size(), PARAMETER_LIST_MAX));
    std::vector<const char*> texts;
    for (const std::string& w : ParameterList)
        texts.push_back(w.c_str());
    FileBuiltins_SetParameters(static_cast<int>(texts.size()), texts.data());

    // The option's argument: the next word, or none at the end of the line.
    size_t i = 1;
    auto next = [&](std::string* out) {
        if (i + 1 >= words.size()) return false;
        *out = words[++i];
        return true;
    };
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        std::string arg;
        if (w == "-debug") {
            if (!GameFileName) {
                c.debugMode = true;
                c.debugFlags = 2;
                Runner_InstallAssertHook();
            }
        } else if (w == "-debugaddress") {
            if (next(&arg)) c.debugAddress = arg;
        } else if (w == "-debugport") {
            if (next(&arg)) c.debugPort = std::clamp(atoi(arg.c_str()), 0, 65535);
        } else if (w == "-trace") {
            c.trace = true;
        } else if (w == "-ext") {
            c.extensionCallsDisabled = true;
        } else if (w == "-noerrors") {
            Option_ShowErrors = false;
        } else if (w == "-oldexec") {
            c.oldExecution = true;
            Code_OldExecution = true;
        } else if (w == "-noaudio") {
            c.audioDisabled = true;
        } else if (w == "-inawindow") {
            c.windowed = true;
            GameData_ForceWindowed = true;
        } else if (w == "-game") {
            if (next(&arg)) SetGameFileName(arg);
        } else if (w == "-exit") {
            if (next(&arg)) {
                c.exitGameFile = arg;
                c.hasExitGame = true;
            }
        } else if (w == "-dir") {
            if (next(&arg)) c.directory = arg;
        } else if (w == "-record") {
            if (next(&arg)) {
                c.recordInput = true;
                c.inputFile = arg;
            }
        } else if (w == "-steam") {
            c.steamBuild = true;
        } else if (w == "-software") {
            c.softwareVertexProcessing = true;
        } else if (w == "-intel") {
            c.manualClears = true;
            c.adapterWorkaround = true;
        } else if (w == "-audiodebug") {
            c.debugFlags |= 16;
        } else if (w == "-networkdebug") {
            c.networkDebug = true;
        } else if (w == "-vanillaGFX") {
            c.vanillaGraphics = true;
        } else if (w == "-playback") {
            if (next(&arg)) {
                c.playbackInput = true;
                c.inputFile = arg;
            }
        } else if (w == "-output") {
            if (next(&arg)) {
                c.outputFile = arg;
                ConsoleOutputFile = c.outputFile.c_str();
            }
        } else if (w == "-debugoutput") {
            if (next(&arg)) {
                c.debugOutputFile = arg;
                ConsoleDebugOutputFile = c.debugOutputFile.c_str();
            }
        } else if (w == "-headless") {
            HeadlessMode = true;
        } else if (w == "-maxsteps") {
            if (next(&arg)) MaxSteps = std::max<int64_t>(0, atoll(arg.c_str()));
        } else if (w == "-profiledump") {
            std::string count;
            if (next(&arg) && next(&count)) {
                c.profileDump = true;
                c.profileDumpFile = arg;
                c.profileDumpFrames = atoi(count.c_str());
            }
        } else if (w.compare(0, 9, "dedadeve:") == 0) {
            c.launchArguments = LaunchArguments(w);
            c.hasLaunchArguments = true;
        } else if (w == "-sleepmargin") {
            if (next(&arg)) {
                SleepMargin = atoi(arg.c_str());
                c.sleepMarginOverride = true;
            }
        } else if (w == "-multivb") {
            c.singleVertexBuffer = false;
            c.vertexBufferOverride = true;
        } else if (w == "-novb") {
            c.noVertexBuffer = true;
            c.vertexBufferOverride = true;
        } else if (w == "-compresstextures") {
            c.compressTextures = true;
        } else if (w == "-manualvsync") {
            c.alternateSync = true;
            c.alternateSyncOverride = true;
        } else if (w == "-nodirectinput") {
            c.noDirectInput = true;
        }
    }
}

void Options_ReadWindowsSection(IniFile* ini) {
    if (!ini) return;
    RunConfiguration& c = RunConfig;
    // The key's number, or false when it is absent or empty.
    auto read = [ini](const char* key, int32_t* out) {
        IniKey* k = ini->FindKey("Windows", key);
        if (!k || k->value.empty()) return false;
        *out = atoi(k->value.c_str());
        return true;
    };
    int32_t v = 0;
    if (read("CreateTexturesOnDemand", &v)) c.createTexturesOnDemand = v != 0;
    if (!c.vertexBufferOverride && read("VertexBufferMethod", &v)) {
        if (v == 0) {
            c.singleVertexBuffer = true;
            c.noVertexBuffer = false;
        } else if (v == 1) {
            c.singleVertexBuffer = false;
            c.noVertexBuffer = false;
        } else if (v == 2) {
            c.singleVertexBuffer = false;
            c.noVertexBuffer = true;
        }
    }
    if (!c.alternateSyncOverride && read("AlternateSyncMethod", &v) && v != 0) c.alternateSync = true;
    if (!c.sleepMarginOverride && read("SleepMargin", &v)) SleepMargin = v < 1 ? 0 : v;
}

void Runner_AssertHook(int flag, const char* expressionText) {
    if (flag != 0) return;
    char text[1024];
    snprintf(text, sizeof text, "%s %s", expressionText ? expressionText : "", "");
    Error_ReportScriptError(text, false);
}

void Runner_InstallAssertHook() {
    AssertHookInstalled = true;
}

void SetReleaseMode(bool release) {
    ReleaseMode = release;
    SetDsGridAccessChecks(!release);
    VertexBuiltins_Rebind(!release);
}

void CommandLine_Reset() {
    RunConfig = RunConfiguration();
    ParameterList.clear();
    AssertHookInstalled = false;
    ReleaseMode = false;
    ConsoleOutputFile = nullptr;
    ConsoleDebugOutputFile = nullptr;
}
