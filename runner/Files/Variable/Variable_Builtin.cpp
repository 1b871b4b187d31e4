// The global rows of the built-in variable table and the game state behind them.
#include "Files/OS/OS.h"
#include "Files/Variable/Variable_Builtin.h"

#include <cstring>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Timing.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_BuiltinRules.h"
#include "Files/View/View.h"
#include "Platform/MemoryManager.h"

using namespace builtin_rules;

int32_t Score = 0;
int32_t Lives = -1;
double Health = 100.0;
bool ShowScore = true, ShowLives = false, ShowHealth = false;
bool CaptionChanged = false;
ScriptString* CaptionScore = nullptr;
ScriptString* CaptionLives = nullptr;
ScriptString* CaptionHealth = nullptr;
int32_t CursorSprite = -1;
int32_t TransitionKind = 0;
bool ArgumentRelative = false;
ScriptCallArguments CurrentScriptArguments;

namespace {
constexpr int32_t kBackgroundCount = ROOM_BACKGROUND_SLOTS;
constexpr int32_t kViewCount = ROOM_VIEW_SLOTS;
constexpr int32_t kArgumentSlots = 16;

char* g_workingDirectory = nullptr;

// error_last as written by a script, and the report's record at the time of that write (held, so
// that a later report is told apart from it).
ScriptString* g_errorLastWritten = nullptr;
ScriptString* g_errorLastSeen = nullptr;

void ReplaceRecord(ScriptString** slot, ScriptString* record) {
    if (record) ++record->refCount;
    if (*slot) (*slot)->DecRef();
    *slot = record;
}

bool SetText(ScriptValue* result, ScriptString* record) {
    ScriptValue_Release(result);
    if (record)
        ScriptValue_SetStringRecordCopy(result, record);
    else
        ScriptValue_MakeString(result, "");
    return true;
}

bool SetString(ScriptValue* result, const char* text) {
    ScriptValue_Release(result);
    ScriptValue_MakeString(result, text ? text : "");
    return true;
}

// ---- Script arguments ----
bool Get_ArgumentRelative(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, ArgumentRelative ? 1.0 : 0.0);
}

bool Get_Argument(CInstance*, int32_t index, ScriptValue* result) {
    ScriptValue_Release(result);
    if (index < 0 || index >= CurrentScriptArguments.count || !CurrentScriptArguments.values) {
        Error_ReportScriptError("illegal access of argument, argument is not provided to script", true);
        return true;
    }
    ScriptValue_CopyInto(result, CurrentScriptArguments.values[index]);
    return true;
}

bool Set_Argument(CInstance*, int32_t index, ScriptValue* value) {
    index = Clamp(index, kArgumentSlots);
    // The argument array holds exactly the arguments given: a write past them has nowhere to go.
    if (index >= CurrentScriptArguments.count || !CurrentScriptArguments.values) return true;
    ScriptValue_SetIndexed(CurrentScriptArguments.values[index], value, ARRAY_INDEX_WHOLE);
    return true;
}

template <int N>
bool Get_ArgumentN(CInstance*, int32_t index, ScriptValue* result) {
    ScriptValue_Release(result);
    if (N < CurrentScriptArguments.count && CurrentScriptArguments.values)
        return ScriptValue_GetIndexed(result, CurrentScriptArguments.values[N], index);
    return true;  // undefined
}

template <int N>
bool Set_ArgumentN(CInstance*, int32_t index, ScriptValue* value) {
    if (N < CurrentScriptArguments.count && CurrentScriptArguments.values)
        ScriptValue_SetIndexed(CurrentScriptArguments.values[N], value, index);
    return true;
}

bool Get_ArgumentCount(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentScriptArguments.count);
}

// ---- Constants ----
bool Get_DebugMode(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, (GameData_Header.debugFlag & 1) == 0 ? 1.0 : 0.0);
}
bool Get_PointerInvalid(CInstance*, int32_t, ScriptValue* result) {
    ScriptValue_Release(result);
    ScriptValue_MakePointer(result, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    return true;
}
bool Get_PointerNull(CInstance*, int32_t, ScriptValue* result) {
    ScriptValue_Release(result);
    ScriptValue_MakePointer(result, nullptr);
    return true;
}
bool Get_Undefined(CInstance*, int32_t, ScriptValue* result) {
    ScriptValue_Release(result);
    return true;
}
bool Get_Null(CInstance*, int32_t, ScriptValue* result) {
    ScriptValue_Release(result);
    ScriptValue_MakeKind(result, ValueKind::Null);
    return true;
}

// ---- Rooms and game state ----
bool Get_Room(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentRoomIndex);
}
bool Set_Room(CInstance*, int32_t, ScriptValue* value) {
    Room_Goto(N(value));
    return true;
}
bool Get_RoomFirst(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Room_First());
}
bool Get_RoomLast(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Room_Last());
}
bool Get_TransitionKind(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, TransitionKind);
}
bool Set_TransitionKind(CInstance*, int32_t, ScriptValue* value) {
    TransitionKind = N(value);
    TraceConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
        "SV_TransitionKind() "
        ".\n");
    TransitionKind = 0;
    return true;
}
bool Get_TransitionSteps(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, 0.0);
}
bool Set_TransitionSteps(CInstance*, int32_t, ScriptValue*) {
    return true;
}
bool Get_Score(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Score);
}
bool Set_Score(CInstance*, int32_t, ScriptValue* value) {
    Score = N(value);
    return true;
}
bool Get_Lives(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Lives);
}
bool Set_Lives(CInstance*, int32_t, ScriptValue* value) {
    int32_t old = Lives;
    Lives = N(value);
    if (old > 0 && Lives <= 0) PerformEventAll(EVENT_OTHER, 6);
    return true;
}
bool Get_Health(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Health);
}
bool Set_Health(CInstance*, int32_t, ScriptValue* value) {
    double old = Health;
    Health = ScriptValue_ToReal(value);
    if (old > 0.0 && Health <= 0.0) PerformEventAll(EVENT_OTHER, 9);
    return true;
}
bool Get_GameId(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, GameData_Header.gameId);
}
bool Get_GameGuid(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, "");
}
bool Get_GameDisplayName(CInstance*, int32_t, ScriptValue* result) {
    const char* name = GameData_Header.displayName;
    return SetString(result, name ? name : "Made with Plovik");
}
bool Get_GameProjectName(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, GameData_Header.projectName);
}
bool Get_GameSaveId(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, GetSavePrePend());
}
bool Get_WorkingDirectory(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, g_workingDirectory);
}
bool Get_TempDirectory(CInstance*, int32_t, ScriptValue* result) {
    char* text = File_GetTempDirectory();
    SetString(result, text);
    MemoryManager::Free(text);
    return true;
}
bool Get_ProgramDirectory(CInstance*, int32_t, ScriptValue* result) {
    char* folder = File_GetDirectory(GetExecutablePath());
    if (folder) {
        size_t n = strlen(folder);
        if (n > 0 && (folder[n - 1] == '\\' || folder[n - 1] == '/')) folder[n - 1] = '\0';
    }
    SetString(result, folder);
    MemoryManager::Free(folder);
    return true;
}
bool Get_InstanceCount(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentRoom ? CurrentRoom->activeList.count : 0);
}

// ---- The current room ----
#define ROOM_INT(NAME, FIELD)                                         \
    bool Get_##NAME(CInstance*, int32_t, ScriptValue* result) {       \
        return SetReal(result, CurrentRoom ? CurrentRoom->FIELD : 0); \
    }                                                                 \
    bool Set_##NAME(CInstance*, int32_t, ScriptValue* value) {        \
        if (CurrentRoom) CurrentRoom->FIELD = N(value);               \
        return true;                                                  \
    }
ROOM_INT(RoomWidth, width)
ROOM_INT(RoomHeight, height)

bool Get_RoomCaption(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, CurrentRoom ? CurrentRoom->caption : nullptr);
}
bool Set_RoomCaption(CInstance*, int32_t, ScriptValue* value) {
    if (!CurrentRoom) return true;
    char* text = value->Is(ValueKind::String) ? String_Duplicate(ScriptValue_GetText(value)) : nullptr;
    MemoryManager::Free(CurrentRoom->caption);
    CurrentRoom->caption = text;
    return true;
}

bool Get_RoomSpeed(CInstance*, int32_t, ScriptValue* result) {
    if (GameVersion2) {
        return SetReal(result, MasterTimingSource.GetFPS());
    }
    return SetReal(result, CurrentRoom ? CurrentRoom->speed : 0);
}
bool Set_RoomSpeed(CInstance*, int32_t, ScriptValue* value) {
    bool refused = N(value) <= 0 || (!GameVersion2 && T(value) <= 0);
    if (refused) {
        Error_ReportScriptError("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (GameVersion2) {
        MasterTimingSource.SetFPS(ScriptValue_ToReal(value));
    } else if (CurrentRoom) {
        CurrentRoom->speed = T(value);
    }
    return true;
}

bool Get_RoomPersistent(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentRoom && CurrentRoom->persistent ? 1.0 : 0.0);
}
bool Set_RoomPersistent(CInstance*, int32_t, ScriptValue* value) {
    if (CurrentRoom) CurrentRoom->persistent = B(value);
    return true;
}
bool Get_BackgroundColor(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result,
                   CurrentRoom ? static_cast<double>(static_cast<uint32_t>(CurrentRoom->colour)) : 0.0);
}
bool Set_BackgroundColor(CInstance*, int32_t, ScriptValue* value) {
    if (CurrentRoom) CurrentRoom->colour = N(value);
    return true;
}
bool Get_BackgroundShowColor(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentRoom && CurrentRoom->showColour ? 1.0 : 0.0);
}
bool Set_BackgroundShowColor(CInstance*, int32_t, ScriptValue* value) {
    if (CurrentRoom) CurrentRoom->showColour = B(value);
    return true;
}

// Background and view rows address slot i (0 outside the slots); without a room they read 0 and
// ignore writes.
RoomBackground* BackgroundAt(int32_t index) {
    return CurrentRoom ? &CurrentRoom->backgrounds[Clamp(index, kBackgroundCount)] : nullptr;
}
RoomView* ViewAt(int32_t index) {
    return CurrentRoom ? &CurrentRoom->views[Clamp(index, kViewCount)] : nullptr;
}

#define SLOT_ROW(NAME, AT, FIELD, RULE, READ)                         \
    bool Get_##NAME(CInstance*, int32_t index, ScriptValue* result) { \
        auto* slot = AT(index);                                       \
        return SetReal(result, slot ? READ(slot->FIELD) : 0.0);       \
    }                                                                 \
    bool Set_##NAME(CInstance*, int32_t index, ScriptValue* value) {  \
        if (auto* slot = AT(index)) slot->FIELD = RULE(value);        \
        return true;                                                  \
    }
#define AS_FLAG(v) ((v) ? 1.0 : 0.0)
#define AS_NUMBER(v) static_cast<double>(v)
#define AS_COLOUR(v) static_cast<double>(static_cast<uint32_t>(v))

SLOT_ROW(BackgroundVisible, BackgroundAt, visible, B, AS_FLAG)
SLOT_ROW(BackgroundForeground, BackgroundAt, foreground, B, AS_FLAG)
SLOT_ROW(BackgroundIndex, BackgroundAt, index, N, AS_NUMBER)
SLOT_ROW(BackgroundX, BackgroundAt, x, F, AS_NUMBER)
SLOT_ROW(BackgroundY, BackgroundAt, y, F, AS_NUMBER)
SLOT_ROW(BackgroundHTiled, BackgroundAt, htiled, B, AS_FLAG)
SLOT_ROW(BackgroundVTiled, BackgroundAt, vtiled, B, AS_FLAG)
SLOT_ROW(BackgroundXScale, BackgroundAt, xscale, F, AS_NUMBER)
SLOT_ROW(BackgroundYScale, BackgroundAt, yscale, F, AS_NUMBER)
SLOT_ROW(BackgroundHSpeed, BackgroundAt, hspeed, F, AS_NUMBER)
SLOT_ROW(BackgroundVSpeed, BackgroundAt, vspeed, F, AS_NUMBER)
SLOT_ROW(BackgroundBlend, BackgroundAt, blend, N, AS_COLOUR)
SLOT_ROW(BackgroundAlpha, BackgroundAt, alpha, F, AS_NUMBER)

bool BackgroundMeasure(int32_t index, ScriptValue* result, bool height) {
    RoomBackground* slot = BackgroundAt(index);
    CBackground* background = slot ? Background_Get(slot->index) : nullptr;
    if (!background) return SetReal(result, 0);
    return SetReal(result, height ? background->GetHeight() : background->GetWidth());
}
bool Get_BackgroundWidth(CInstance*, int32_t index, ScriptValue* result) {
    return BackgroundMeasure(index, result, false);
}
bool Get_BackgroundHeight(CInstance*, int32_t index, ScriptValue* result) {
    return BackgroundMeasure(index, result, true);
}

bool Get_ViewEnabled(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentRoom && CurrentRoom->enableViews ? 1.0 : 0.0);
}
bool Set_ViewEnabled(CInstance*, int32_t, ScriptValue* value) {
    if (CurrentRoom) CurrentRoom->enableViews = B(value);
    return true;
}
bool Get_ViewCurrent(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, GR_Frame_CurrentView());
}
SLOT_ROW(ViewVisible, ViewAt, enabled, B, AS_FLAG)
SLOT_ROW(ViewXView, ViewAt, xview, F, AS_NUMBER)
SLOT_ROW(ViewYView, ViewAt, yview, F, AS_NUMBER)
SLOT_ROW(ViewWView, ViewAt, wview, F, AS_NUMBER)
SLOT_ROW(ViewHView, ViewAt, hview, F, AS_NUMBER)
SLOT_ROW(ViewXPort, ViewAt, xport, N, AS_NUMBER)
SLOT_ROW(ViewYPort, ViewAt, yport, N, AS_NUMBER)
SLOT_ROW(ViewWPort, ViewAt, wport, N, AS_NUMBER)
SLOT_ROW(ViewHPort, ViewAt, hport, N, AS_NUMBER)
SLOT_ROW(ViewAngle, ViewAt, angle, F, AS_NUMBER)
SLOT_ROW(ViewHBorder, ViewAt, hborder, N, AS_NUMBER)
SLOT_ROW(ViewVBorder, ViewAt, vborder, N, AS_NUMBER)
SLOT_ROW(ViewHSpeed, ViewAt, hspeed, N, AS_NUMBER)
SLOT_ROW(ViewVSpeed, ViewAt, vspeed, N, AS_NUMBER)
SLOT_ROW(ViewObject, ViewAt, object, N, AS_NUMBER)
SLOT_ROW(ViewSurfaceId, ViewAt, surfaceId, N, AS_NUMBER)
SLOT_ROW(ViewCamera, ViewAt, cameraId, N, AS_NUMBER)

// ---- Input ----
bool Get_MouseX(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetMouseX(0));
}
bool Get_MouseY(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetMouseY(0));
}
bool Get_MouseButton(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetMouseButton(0));
}
bool Set_MouseButton(CInstance*, int32_t, ScriptValue* value) {
    IO_SetMouseButton(N(value), 0);
    return true;
}
bool Get_MouseLastButton(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetMouseLastButton(0));
}
bool Set_MouseLastButton(CInstance*, int32_t, ScriptValue* value) {
    IO_SetMouseLastButton(N(value), 0);
    return true;
}
bool Get_KeyboardKey(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetKeyboardKey());
}
bool Set_KeyboardKey(CInstance*, int32_t, ScriptValue* value) {
    IO_SetKeyboardKey(N(value));
    return true;
}
bool Get_KeyboardLastKey(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IO_GetLastKey());
}
bool Set_KeyboardLastKey(CInstance*, int32_t, ScriptValue* value) {
    IO_SetLastKey(N(value));
    return true;
}
bool Get_KeyboardLastChar(CInstance*, int32_t, ScriptValue* result) {
    char text[8] = {};
    char* cursor = text;
    UTF8_Encode(&cursor, IO_GetLastChar());
    *cursor = '\0';
    return SetString(result, text);
}
bool Set_KeyboardLastChar(CInstance*, int32_t, ScriptValue* value) {
    if (!value->Is(ValueKind::String)) return true;
    const char* text = ScriptValue_GetText(value);
    IO_SetLastChar(text ? static_cast<uint8_t>(text[0]) : 0);
    return true;
}
bool Get_KeyboardString(CInstance*, int32_t, ScriptValue* result) {
    return SetString(result, IO_GetKeyboardString());
}
bool Set_KeyboardString(CInstance*, int32_t, ScriptValue* value) {
    IO_SetKeyboardString(value->Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr);
    return true;
}

// ---- Captions and display of the game state ----
bool Get_CursorSprite(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CursorSprite);
}
bool Set_CursorSprite(CInstance*, int32_t, ScriptValue* value) {
    CursorSprite = N(value);
    return true;
}
bool Get_ShowScore(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, ShowScore ? 1.0 : 0.0);
}
bool Set_ShowScore(CInstance*, int32_t, ScriptValue* value) {
    CaptionChanged = true;
    ShowScore = B(value);
    return true;
}
#define GLOBAL_FLAG(NAME, FLAG)                                 \
    bool Get_##NAME(CInstance*, int32_t, ScriptValue* result) { \
        return SetReal(result, FLAG ? 1.0 : 0.0);               \
    }                                                           \
    bool Set_##NAME(CInstance*, int32_t, ScriptValue* value) {  \
        FLAG = B(value);                                        \
        return true;                                            \
    }
GLOBAL_FLAG(ShowLives, ShowLives)
GLOBAL_FLAG(ShowHealth, ShowHealth)

// Captions take only strings; another kind leaves the caption as it was.
#define CAPTION(NAME, RECORD)                                                 \
    bool Get_##NAME(CInstance*, int32_t, ScriptValue* result) {               \
        return SetText(result, RECORD);                                       \
    }                                                                         \
    bool Set_##NAME(CInstance*, int32_t, ScriptValue* value) {                \
        if (value->Is(ValueKind::String)) ReplaceRecord(&RECORD, value->str); \
        return true;                                                          \
    }
CAPTION(CaptionScore, CaptionScore)
CAPTION(CaptionLives, CaptionLives)
CAPTION(CaptionHealth, CaptionHealth)

// ---- Clock ----
bool Get_Fps(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, FrameTimes.fps);
}
bool Get_FpsReal(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, FpsReal);
}
bool Get_CurrentTime(CInstance*, int32_t, ScriptValue* result) {
    int64_t now = Timing_Now();
    return SetReal(result, static_cast<double>(now / 1000));
}

// By the game's zone setting (date_set_timezone).
bool Now(struct tm* out) {
    return Date_Now(out);
}
enum class DatePart { Year, Month, Day, Weekday, Hour, Minute, Second };
bool GetDatePart(ScriptValue* result, DatePart part) {
    struct tm t = {};
    Now(&t);
    switch (part) {
        case DatePart::Year:
            return SetReal(result, t.tm_year + 1900);
        case DatePart::Month:
            return SetReal(result, t.tm_mon + 1);
        case DatePart::Day:
            return SetReal(result, t.tm_mday);
        case DatePart::Weekday:
            return SetReal(result, t.tm_wday);
        case DatePart::Hour:
            return SetReal(result, t.tm_hour);
        case DatePart::Minute:
            return SetReal(result, t.tm_min);
        case DatePart::Second:
            return SetReal(result, t.tm_sec);
    }
    return false;
}
#define DATE_ROW(NAME, PART)                                    \
    bool Get_##NAME(CInstance*, int32_t, ScriptValue* result) { \
        return GetDatePart(result, DatePart::PART);             \
    }
DATE_ROW(CurrentYear, Year)
DATE_ROW(CurrentMonth, Month)
DATE_ROW(CurrentDay, Day)
DATE_ROW(CurrentWeekday, Weekday)
DATE_ROW(CurrentHour, Hour)
DATE_ROW(CurrentMinute, Minute)
DATE_ROW(CurrentSecond, Second)

// ---- Event context and errors ----
bool Get_EventType(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentEvent.event_type);
}
bool Get_EventNumber(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentEvent.event_number);
}
bool Get_EventObject(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentEvent.event_object);
}
bool Get_EventAction(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, CurrentEvent.event_action);
}
bool Get_SecureMode(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, 0.0);
}
bool Get_ErrorOccurred(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, ErrorOccurred ? 1.0 : 0.0);
}
bool Set_ErrorOccurred(CInstance*, int32_t, ScriptValue* value) {
    ErrorOccurred = ScriptValue_ToReal(value) >= 0.5;
    return true;
}
bool Get_ErrorLast(CInstance*, int32_t, ScriptValue* result) {
    // A report after the script's write wins over it.
    ScriptString* reported = Error_GetLastError();
    if (g_errorLastWritten && reported == g_errorLastSeen) return SetText(result, g_errorLastWritten);
    return SetText(result, reported);
}
bool Set_ErrorLast(CInstance*, int32_t, ScriptValue* value) {
    if (!value->Is(ValueKind::String)) return true;
    ReplaceRecord(&g_errorLastWritten, value->str);
    ReplaceRecord(&g_errorLastSeen, Error_GetLastError());
    return true;
}
bool Get_ApplicationSurface(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, View_ApplicationSurface());
}

// ---- Platform (the operating system as the game sees it) ----
bool Get_OsType(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, 0.0);
}
bool Get_MinusOne(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, -1.0);
}
bool Get_OsVersion(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, OS_GetVersion());
}
bool Get_BrowserWidth(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Window_GetClientWidth());
}
bool Get_BrowserHeight(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, Window_GetClientHeight());
}
}  // namespace

bool GV_InstanceId(CInstance*, int32_t index, ScriptValue* result) {
    int32_t id = -4;
    if (CurrentRoom && index >= 0 && index < CurrentRoom->activeList.count) {
        CInstance* instance = CurrentRoom->activeList.head;
        for (int32_t i = 0; instance && i < index; ++i)
            instance = instance->depthNext;
        if (instance) id = instance->id;
    }
    return SetReal(result, id);
}

void Variable_BuiltIn_ResetState() {
    Score = 0;
    Lives = -1;
    Health = 100.0;
    ShowScore = true;
    ShowLives = false;
    ShowHealth = false;
    CaptionChanged = false;
    ReplaceRecord(&CaptionScore, nullptr);
    ReplaceRecord(&CaptionLives, nullptr);
    ScriptString* health = ScriptString_Create("Health: ");
    ReplaceRecord(&CaptionHealth, health);
    health->DecRef();
    CursorSprite = -1;
    TransitionKind = 0;
    ArgumentRelative = false;
    CurrentScriptArguments = ScriptCallArguments{};
    ReplaceRecord(&g_errorLastWritten, nullptr);
    ReplaceRecord(&g_errorLastSeen, nullptr);
    MemoryManager::Free(g_workingDirectory);
    g_workingDirectory = nullptr;
}

void Variable_InitWorkingDirectory(const char* path) {
    if (g_workingDirectory) return;
    const char* cut = path ? strrchr(path, '/') : nullptr;
    if (!cut && path) cut = strrchr(path, '\\');
    std::string directory = cut ? std::string(path, static_cast<size_t>(cut - path) + 1) : std::string();
    g_workingDirectory = String_Duplicate(directory.c_str());
    const char* rule = "#########################################################################\n";
    TraceConsole->Output("%s", rule);
    TraceConsole->Output("####!!!!$$$$$$ pwd - %s\n", g_workingDirectory);
    TraceConsole->Output("%s", rule);
}

const char* Variable_WorkingDirectory() {
    return g_workingDirectory ? g_workingDirectory : "";
}

void Variable_BuiltIn_Init() {
    Variable_BuiltIn_Clear();
    Variable_BuiltIn_RegisterInstance();
    Variable_BuiltIn_RegisterGlobal();
}

void Variable_BuiltIn_RegisterOS() {
    Variable_BuiltIn_Add("os_type", Get_OsType, nullptr);
    Variable_BuiltIn_Add("os_device", Get_MinusOne, nullptr);
    Variable_BuiltIn_Add("os_version", Get_OsVersion, nullptr);
    Variable_BuiltIn_Add("os_browser", Get_MinusOne, nullptr);
    Variable_BuiltIn_Add("browser_width", Get_BrowserWidth, nullptr);
    Variable_BuiltIn_Add("browser_height", Get_BrowserHeight, nullptr);
}

void Variable_BuiltIn_RegisterGlobal() {
    Variable_BuiltIn_Add("argument_relative", Get_ArgumentRelative, nullptr);
    Variable_BuiltIn_Add("argument", Get_Argument, Set_Argument);
    static constexpr BuiltinVariableGetter kArgGetters[kArgumentSlots] = {
        Get_ArgumentN<0>,  Get_ArgumentN<1>,  Get_ArgumentN<2>,  Get_ArgumentN<3>,
        Get_ArgumentN<4>,  Get_ArgumentN<5>,  Get_ArgumentN<6>,  Get_ArgumentN<7>,
        Get_ArgumentN<8>,  Get_ArgumentN<9>,  Get_ArgumentN<10>, Get_ArgumentN<11>,
        Get_ArgumentN<12>, Get_ArgumentN<13>, Get_ArgumentN<14>, Get_ArgumentN<15>};
    static constexpr BuiltinVariableSetter kArgSetters[kArgumentSlots] = {
        Set_ArgumentN<0>,  Set_ArgumentN<1>,  Set_ArgumentN<2>,  Set_ArgumentN<3>,
        Set_ArgumentN<4>,  Set_ArgumentN<5>,  Set_ArgumentN<6>,  Set_ArgumentN<7>,
        Set_ArgumentN<8>,  Set_ArgumentN<9>,  Set_ArgumentN<10>, Set_ArgumentN<11>,
        Set_ArgumentN<12>, Set_ArgumentN<13>, Set_ArgumentN<14>, Set_ArgumentN<15>};
    for (int i = 0; i < kArgumentSlots; ++i) {
        std::string name = "argument" + std::to_string(i);
        Variable_BuiltIn_Add(name.c_str(), kArgGetters[i], kArgSetters[i]);
    }
    Variable_BuiltIn_Add("argument_count", Get_ArgumentCount, nullptr);
    Variable_BuiltIn_Add("debug_mode", Get_DebugMode, nullptr);
    Variable_BuiltIn_Add("pointer_invalid", Get_PointerInvalid, nullptr);
    Variable_BuiltIn_Add("pointer_null", Get_PointerNull, nullptr);
    Variable_BuiltIn_Add("undefined", Get_Undefined, nullptr);
    Variable_BuiltIn_Add("null", Get_Null, nullptr);
    Variable_BuiltIn_Add("room", Get_Room, Set_Room);
    Variable_BuiltIn_Add("room_first", Get_RoomFirst, nullptr);
    Variable_BuiltIn_Add("room_last", Get_RoomLast, nullptr);
    Variable_BuiltIn_Add("transition_kind", Get_TransitionKind, Set_TransitionKind);
    Variable_BuiltIn_Add("transition_steps", Get_TransitionSteps, Set_TransitionSteps);
    Variable_BuiltIn_Add("score", Get_Score, Set_Score);
    Variable_BuiltIn_Add("lives", Get_Lives, Set_Lives);
    Variable_BuiltIn_Add("health", Get_Health, Set_Health);
    Variable_BuiltIn_Add("game_id", Get_GameId, nullptr);
    Variable_BuiltIn_Add("game_guid", Get_GameGuid, nullptr);
    Variable_BuiltIn_Add("game_display_name", Get_GameDisplayName, nullptr);
    Variable_BuiltIn_Add("game_project_name", Get_GameProjectName, nullptr);
    Variable_BuiltIn_Add("game_save_id", Get_GameSaveId, nullptr);
    Variable_BuiltIn_Add("working_directory", Get_WorkingDirectory, nullptr);
    Variable_BuiltIn_Add("temp_directory", Get_TempDirectory, nullptr);
    Variable_BuiltIn_Add("program_directory", Get_ProgramDirectory, nullptr);
    Variable_BuiltIn_Add("instance_count", Get_InstanceCount, nullptr);
    Variable_BuiltIn_Add("instance_id", GV_InstanceId, nullptr);
    Variable_BuiltIn_Add("room_width", Get_RoomWidth, Set_RoomWidth);
    Variable_BuiltIn_Add("room_height", Get_RoomHeight, Set_RoomHeight);
    Variable_BuiltIn_Add("room_caption", Get_RoomCaption, Set_RoomCaption);
    Variable_BuiltIn_Add("room_speed", Get_RoomSpeed, Set_RoomSpeed);
    Variable_BuiltIn_Add("room_persistent", Get_RoomPersistent, Set_RoomPersistent);
    Variable_BuiltIn_Add("background_color", Get_BackgroundColor, Set_BackgroundColor);
    Variable_BuiltIn_Add("background_showcolor", Get_BackgroundShowColor, Set_BackgroundShowColor);
    Variable_BuiltIn_Add("background_colour", Get_BackgroundColor, Set_BackgroundColor);
    Variable_BuiltIn_Add("background_showcolour", Get_BackgroundShowColor, Set_BackgroundShowColor);
    Variable_BuiltIn_Add("background_visible", Get_BackgroundVisible, Set_BackgroundVisible);
    Variable_BuiltIn_Add("background_foreground", Get_BackgroundForeground, Set_BackgroundForeground);
    Variable_BuiltIn_Add("background_index", Get_BackgroundIndex, Set_BackgroundIndex);
    Variable_BuiltIn_Add("background_x", Get_BackgroundX, Set_BackgroundX);
    Variable_BuiltIn_Add("background_y", Get_BackgroundY, Set_BackgroundY);
    Variable_BuiltIn_Add("background_width", Get_BackgroundWidth, nullptr);
    Variable_BuiltIn_Add("background_height", Get_BackgroundHeight, nullptr);
    Variable_BuiltIn_Add("background_htiled", Get_BackgroundHTiled, Set_BackgroundHTiled);
    Variable_BuiltIn_Add("background_vtiled", Get_BackgroundVTiled, Set_BackgroundVTiled);
    Variable_BuiltIn_Add("background_xscale", Get_BackgroundXScale, Set_BackgroundXScale);
    Variable_BuiltIn_Add("background_yscale", Get_BackgroundYScale, Set_BackgroundYScale);
    Variable_BuiltIn_Add("background_hspeed", Get_BackgroundHSpeed, Set_BackgroundHSpeed);
    Variable_BuiltIn_Add("background_vspeed", Get_BackgroundVSpeed, Set_BackgroundVSpeed);
    Variable_BuiltIn_Add("background_blend", Get_BackgroundBlend, Set_BackgroundBlend);
    Variable_BuiltIn_Add("background_alpha", Get_BackgroundAlpha, Set_BackgroundAlpha);
    Variable_BuiltIn_Add("view_enabled", Get_ViewEnabled, Set_ViewEnabled);
    Variable_BuiltIn_Add("view_current", Get_ViewCurrent, nullptr);
    Variable_BuiltIn_Add("view_visible", Get_ViewVisible, Set_ViewVisible);
    Variable_BuiltIn_Add("view_xview", Get_ViewXView, Set_ViewXView);
    Variable_BuiltIn_Add("view_yview", Get_ViewYView, Set_ViewYView);
    Variable_BuiltIn_Add("view_wview", Get_ViewWView, Set_ViewWView);
    Variable_BuiltIn_Add("view_hview", Get_ViewHView, Set_ViewHView);
    Variable_BuiltIn_Add("view_xport", Get_ViewXPort, Set_ViewXPort);
    Variable_BuiltIn_Add("view_yport", Get_ViewYPort, Set_ViewYPort);
    Variable_BuiltIn_Add("view_wport", Get_ViewWPort, Set_ViewWPort);
    Variable_BuiltIn_Add("view_hport", Get_ViewHPort, Set_ViewHPort);
    Variable_BuiltIn_Add("view_angle", Get_ViewAngle, Set_ViewAngle);
    Variable_BuiltIn_Add("view_hborder", Get_ViewHBorder, Set_ViewHBorder);
    Variable_BuiltIn_Add("view_vborder", Get_ViewVBorder, Set_ViewVBorder);
    Variable_BuiltIn_Add("view_hspeed", Get_ViewHSpeed, Set_ViewHSpeed);
    Variable_BuiltIn_Add("view_vspeed", Get_ViewVSpeed, Set_ViewVSpeed);
    Variable_BuiltIn_Add("view_object", Get_ViewObject, Set_ViewObject);
    Variable_BuiltIn_Add("view_surface_id", Get_ViewSurfaceId, Set_ViewSurfaceId);
    Variable_BuiltIn_Add("view_camera", Get_ViewCamera, Set_ViewCamera);
    Variable_BuiltIn_Add("mouse_x", Get_MouseX, nullptr);
    Variable_BuiltIn_Add("mouse_y", Get_MouseY, nullptr);
    Variable_BuiltIn_Add("mouse_button", Get_MouseButton, Set_MouseButton);
    Variable_BuiltIn_Add("mouse_lastbutton", Get_MouseLastButton, Set_MouseLastButton);
    Variable_BuiltIn_Add("keyboard_key", Get_KeyboardKey, Set_KeyboardKey);
    Variable_BuiltIn_Add("keyboard_lastkey", Get_KeyboardLastKey, Set_KeyboardLastKey);
    Variable_BuiltIn_Add("keyboard_lastchar", Get_KeyboardLastChar, Set_KeyboardLastChar);
    Variable_BuiltIn_Add("keyboard_string", Get_KeyboardString, Set_KeyboardString);
    Variable_BuiltIn_Add("cursor_sprite", Get_CursorSprite, Set_CursorSprite);
    Variable_BuiltIn_Add("show_score", Get_ShowScore, Set_ShowScore);
    Variable_BuiltIn_Add("show_lives", Get_ShowLives, Set_ShowLives);
    Variable_BuiltIn_Add("show_health", Get_ShowHealth, Set_ShowHealth);
    Variable_BuiltIn_Add("caption_score", Get_CaptionScore, Set_CaptionScore);
    Variable_BuiltIn_Add("caption_lives", Get_CaptionLives, Set_CaptionLives);
    Variable_BuiltIn_Add("caption_health", Get_CaptionHealth, Set_CaptionHealth);
    Variable_BuiltIn_Add("fps", Get_Fps, nullptr);
    Variable_BuiltIn_Add("fps_real", Get_FpsReal, nullptr);
    Variable_BuiltIn_Add("current_time", Get_CurrentTime, nullptr);
    Variable_BuiltIn_Add("current_year", Get_CurrentYear, nullptr);
    Variable_BuiltIn_Add("current_month", Get_CurrentMonth, nullptr);
    Variable_BuiltIn_Add("current_day", Get_CurrentDay, nullptr);
    Variable_BuiltIn_Add("current_weekday", Get_CurrentWeekday, nullptr);
    Variable_BuiltIn_Add("current_hour", Get_CurrentHour, nullptr);
    Variable_BuiltIn_Add("current_minute", Get_CurrentMinute, nullptr);
    Variable_BuiltIn_Add("current_second", Get_CurrentSecond, nullptr);
    Variable_BuiltIn_Add("event_type", Get_EventType, nullptr);
    Variable_BuiltIn_Add("event_number", Get_EventNumber, nullptr);
    Variable_BuiltIn_Add("event_object", Get_EventObject, nullptr);
    Variable_BuiltIn_Add("event_action", Get_EventAction, nullptr);
    Variable_BuiltIn_Add("secure_mode", Get_SecureMode, nullptr);
    Variable_BuiltIn_Add("error_occurred", Get_ErrorOccurred, Set_ErrorOccurred);
    Variable_BuiltIn_Add("error_last", Get_ErrorLast, Set_ErrorLast);
    Variable_BuiltIn_Add("application_surface", Get_ApplicationSurface, nullptr);
    Variable_BuiltIn_RegisterOS();
}
