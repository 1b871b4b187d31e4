#include "Files/Option/Option_Main.h"
#include "Files/Option/Option_Run.h"

#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_Display.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_Layout.h"
#include "Files/GameData/GameData_View.h"
#include "Platform/MemoryManager.h"

RunConfiguration RunConfig;

bool Option_ShowErrors = true;
bool Option_AbortOnAllErrors = false;
bool Option_MarkUnsetVariables = false;
bool Option_NewAudio = false;
bool Option_CollisionTree = false;
bool Option_ShowCursor = true;
uint32_t Option_WindowColour = 0xFFFFFF;
bool Option_SetDisplayMode = false;
int32_t Option_ColourDepth = 0;
int32_t Option_Resolution = 0;
int32_t Option_Frequency = 0;
bool Option_FullscreenSwitch = true;
bool Option_FreezeWhenInactive = false;

int32_t Option_ConstantCount = 0;
char** Option_ConstantNames = nullptr;
char** Option_ConstantValues = nullptr;

int32_t GameVersionMajor = 0;
int32_t GameVersionMinor = 0;

void Options_SetDefaults() {
    Option_ShowCursor = true;
    Option_WindowColour = 0xFFFFFF;
    Option_SetDisplayMode = false;
    Option_ColourDepth = 0;
    Option_Resolution = 0;
    Option_Frequency = 0;
    Option_FullscreenSwitch = true;
    Option_FreezeWhenInactive = false;
    Option_AbortOnAllErrors = false;
    Option_MarkUnsetVariables = false;
    Option_ShowErrors = true;
    Options_FreeConstants();
}

void Options_FreeConstants() {
    for (int32_t i = 0; i < Option_ConstantCount; ++i) {
        if (Option_ConstantNames) MemoryManager::Free(Option_ConstantNames[i]);
        if (Option_ConstantValues) MemoryManager::Free(Option_ConstantValues[i]);
    }
    MemoryManager::Free(Option_ConstantNames);
    MemoryManager::Free(Option_ConstantValues);
    Option_ConstantNames = nullptr;
    Option_ConstantValues = nullptr;
    Option_ConstantCount = 0;
}

void Options_ResetAll() {
    Options_FreeConstants();
    Options_SetDefaults();
    Option_NewAudio = false;
    Option_CollisionTree = false;
    GameVersionMajor = 0;
    GameVersionMinor = 0;
}

namespace {

// The constants: `n` pairs of text offsets at `offset`.
bool ReadConstants(GameDataView& file, uint64_t offset, uint64_t end, int32_t n) {
    if (n < 0 || offset > end || static_cast<uint64_t>(n) * 8 > end - offset)
        return file.Fail("the options record claims %d constants, more than it holds", n);
    Options_FreeConstants();
    if (n == 0) return true;
    size_t bytes = sizeof(char*) * static_cast<size_t>(n);
    Option_ConstantNames = static_cast<char**>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    Option_ConstantValues = static_cast<char**>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    Option_ConstantCount = n;
    for (int32_t i = 0; i < n; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        uint32_t nameOffset = GameData_LoadU32(file.Data() + offset + 8ull * i);
        uint32_t valueOffset = GameData_LoadU32(file.Data() + offset + 8ull * i + 4);
        if (!file.Text(nameOffset, &name, "a constant's name") ||
            !file.Text(valueOffset, &value, "a constant's value"))
            return false;
        Option_ConstantNames[i] = name ? String_Duplicate(name) : nullptr;
        Option_ConstantValues[i] = value ? String_Duplicate(value) : nullptr;
        if (name && value) {
            if (strcmp(name, "VersionMajor") == 0) GameVersionMajor = atoi(value);
            if (strcmp(name, "VersionMinor") == 0) GameVersionMinor = atoi(value);
        }
    }
    return true;
}

void SetWindowColour(uint32_t colour) {
    Option_WindowColour = colour;
    Window_SetColour(colour);
}

}  // namespace

bool OPTN_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    uint64_t end = static_cast<uint64_t>(offset) + length;
    if (!file.Contains(offset, length)) return file.Fail("the options record lies outside the file");
    if (length < 4) return file.Fail("the options record is cut short (%u bytes)", length);
    const uint8_t* r = file.Data() + offset;
    auto word = [r](uint32_t at) { return GameData_LoadU32(r + at); };

    if (GameData_LoadI32(r) < 0) {
        if (length < OPTN_CONSTANTS) return file.Fail("the options record is cut short (%u bytes)", length);
        int32_t layout = GameData_LoadI32(r + 4);
        if (layout != OPTN_LAYOUT_VERSION) {
            TraceConsole->Output("WARNING: options record of layout %d ignored\n", layout);
            return true;
        }
        uint32_t flags = word(8);  // only the low 32 bits carry options
        Option_NewAudio = (flags & OPTN_FLAG_NEW_AUDIO) != 0;
        Option_ShowCursor = (flags & OPTN_FLAG_SHOW_CURSOR) != 0;
        SetWindowColour(word(20));
        Option_SetDisplayMode = (flags & OPTN_FLAG_SET_DISPLAY_MODE) != 0;
        Option_ColourDepth = static_cast<int32_t>(word(24));
        Option_Resolution = static_cast<int32_t>(word(28));
        Option_Frequency = static_cast<int32_t>(word(32));
        Option_FullscreenSwitch = (flags & OPTN_FLAG_FULLSCREEN_SWITCH) != 0;
        Option_FreezeWhenInactive = (flags & OPTN_FLAG_FREEZE_INACTIVE) != 0;
        Option_AbortOnAllErrors = (flags & OPTN_FLAG_ABORT_ON_ERRORS) != 0;
        Option_MarkUnsetVariables = (flags & OPTN_FLAG_MARK_UNSET) != 0;
        Option_CollisionTree = (flags & OPTN_FLAG_COLLISION_TREE) != 0;
        return ReadConstants(file, static_cast<uint64_t>(offset) + OPTN_CONSTANTS, end,
                             GameData_LoadI32(r + OPTN_CONSTANTS - 4));
    }

    // The old layout: one word per option, non-zero = on; the collision mode is not in it.
    constexpr uint32_t kOldConstantCount = 140;
    if (length < kOldConstantCount + 4)
        return file.Fail("the options record is cut short (%u bytes)", length);
    Option_NewAudio = word(8) != 0;
    Option_ShowCursor = word(16) != 0;
    SetWindowColour(word(32));
    Option_SetDisplayMode = word(36) != 0;
    Option_ColourDepth = static_cast<int32_t>(word(40));
    Option_Resolution = static_cast<int32_t>(word(44));
    Option_Frequency = static_cast<int32_t>(word(48));
    Option_FullscreenSwitch = word(60) != 0;
    Option_FreezeWhenInactive = word(88) != 0;
    Option_AbortOnAllErrors = word(128) != 0;
    Option_MarkUnsetVariables = word(132) != 0;
    // Word 136 (from format 5 on) has no effect on this runner.
    return ReadConstants(file, static_cast<uint64_t>(offset) + kOldConstantCount + 4, end,
                         GameData_LoadI32(r + kOldConstantCount));
}
