// Script error reports, the error dialog decision and the event display names.
#include "Files/Code/Code_ErrorReport.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug.h"
#include "Files/IO/IO_ErrorDialog.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Window.h"
#include "Files/Interpreter/Interpreter.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Shader/Shader.h"

bool ErrorAborting = false;
bool ErrorOccurred = false;

namespace {
ScriptString* g_lastError = nullptr;
// The text the dialog shows (the dialog record borrows it).
std::string g_displayText;

const char* ObjectNameOrNull(int32_t index) {
    return Object_Exists(index) ? Object_GetName(index) : nullptr;
}

const char* ObjectName(int32_t index) {
    const char* name = ObjectNameOrNull(index);
    return name ? name : "<undefined>";
}

const char kDashes[] =
    "--------------------------------------------------------------------------------------------\n";
const char kHashes[] =
    "############################################################################################\n";

}  // namespace

ScriptString* Error_GetLastError() {
    return g_lastError;
}
const char* Error_GetLastErrorText() {
    return g_lastError ? g_lastError->text : nullptr;
}

void Error_ResetReportState() {
    ErrorAborting = false;
    ErrorOccurred = false;
    if (g_lastError) g_lastError->DecRef();
    g_lastError = nullptr;
}

ErrorPlace Error_CurrentPlace() {
    ErrorPlace place;
    const int32_t index = CurrentEvent.event_object;
    if (CurrentEvent.event_type == EVENT_TYPE_SHADER)
        place.shaderName = Shader_FailedCompileName(&place.fragment);
    else if (CurrentEvent.event_type == EVENT_TYPE_TIMELINE)
        place.timelineName = TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr;
    else
        place.objectName = ObjectNameOrNull(index);
    place.bytecode =
        Interpreter_RunningCode(&place.codeName, &place.hasDebugInfo, &place.line, &place.sourceLine);
    return place;
}

std::string Error_BuildReport(const char* text, bool abort, const ErrorPlace& place) {
    if (!text) text = "";
    std::vector<char> buffer(32768, '\0');
    const char* prefix = abort ? "FATAL " : "";

    int32_t number = CurrentEvent.event_action + 1;
    const char* codeName = place.codeName;
    if (place.bytecode && place.hasDebugInfo && codeName && strncmp(codeName, "wql_Object", 10) == 0) {
        // The action number is the decimal digits at the end of the code's name.
        const char* end = codeName + strlen(codeName);
        const char* digits = end;
        while (digits > codeName && isdigit(static_cast<unsigned char>(digits[-1])))
            --digits;
        if (digits < end) number = static_cast<int32_t>(strtol(digits, nullptr, 10));
    }

    TErrStreamConsole chain;
    chain.Output("%s", kDashes);
    for (TraceFrame* f = TraceFrameHead; f; f = f->previous) {
        if (f->line < 0)
            chain.Output("called from - %s\n", f->name);
        else
            chain.Output("called from - %s (line %d)\n", f->name, f->line);
    }

    const size_t size = buffer.size();
    if (CurrentEvent.event_type == EVENT_TYPE_SHADER) {
        snprintf(buffer.data(), size, "%s%s\n\n\n%s\n",
                 place.fragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                 place.shaderName ? place.shaderName : "", text);
    } else if (CurrentEvent.event_type == EVENT_TYPE_TIMELINE) {
        snprintf(buffer.data(), size,
                 "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix, number,
                 CurrentEvent.event_number, place.timelineName ? place.timelineName : "<undefined>", text);
    } else {
        // The event name lives in a shared buffer; copy it first.
        std::string eventName = GetEventName(CurrentEvent.event_type, CurrentEvent.event_number);
        snprintf(buffer.data(), size, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix,
                 number, eventName.c_str(), place.objectName ? place.objectName : "<undefined>", text);
    }

    TErrStreamConsole report;
    report.Output("%s", kHashes);
    report.Output("%s", buffer.data());
    report.Output("\n");
    if (place.bytecode) {
        if (place.hasDebugInfo)
            report.Output(" at %s (line %d) - %s\n", codeName ? codeName : "", place.line,
                          place.sourceLine ? place.sourceLine : "");
        else
            report.Output("at %s\n", codeName ? codeName : "");
    }
    report.Output("%s", kHashes);
    report.Output("%s", chain.Text());
    return report.Text();
}

void Error_ReportScriptError(const char* text, bool abort) {
    std::string report = Error_BuildReport(text, abort, Error_CurrentPlace());
    if (!ErrorAborting) Error_ShowMessage(report.c_str(), abort);
}

bool Error_ShowMessage(const char* text, bool abort) {
    if (ErrorAborting) return false;
    if (Option_AbortOnAllErrors) abort = true;
    if (!HeadlessMode) {
        if (Option_ShowErrors) {
            if (abort)
                Error_ShowDialog(text, false);
            else
                abort = Error_ShowDialog(text, true);
        }
    }
    Input_Clear();
    ScriptString* record = ScriptString_Create(text);
    if (g_lastError) g_lastError->DecRef();
    g_lastError = record;
    if (!ErrorSuppressed) MessageConsole->Output("ERROR!!! :: %s\n", text);
    ErrorOccurred = true;
    if (abort) {
        ErrorAborting = true;
        PendingRoom = ROOM_ABORT;
        Window_PostQuit();
    }
    return abort;
}

std::string Error_BuildDisplayText(const char* text) {
    std::string out = "\r\n";
    out.append(43, '_');
    out += "\r\n";
    if (!text) return out;
    std::string line;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '\r' || c == '\n') {
            out += line;
            out += "\r\n";
            line.clear();
            if (p[1] == '\r' || p[1] == '\n') ++p;
        } else if (c == '\t') {
            line.append(7, ' ');
        } else {
            line += c;
        }
    }
    out += line;
    return out;
}

bool Error_ShowDialog(const char* text, bool allowIgnore) {
    g_displayText = Error_BuildDisplayText(text);
    ErrorDialog.text = g_displayText.c_str();
    ErrorDialog.allowIgnore = allowIgnore;
    if (Debug_DebuggerTakesError(text)) return false;
    return ErrorDialog_Show() == 1;
}

// ---- Event display names ----
namespace {
char g_eventName[512];
char g_keyName[64];
}  // namespace

const char* GetKeyEventName(int32_t key) {
    switch (key) {
        case 0:
            return "<no key>";
        case 1:
            return "<any key>";
        case 8:
            return "<Backspace>";
        case 9:
            return "<Tab>";
        case 13:
            return "<Enter>";
        case 16:
            return "<Shift>";
        case 17:
            return "<Ctrl>";
        case 18:
            return "<Alt>";
        case 27:
            return "<Escape>";
        case 32:
            return "<Space>";
        case 33:
            return "<Page Up>";
        case 34:
            return "<Page Down>";
        case 35:
            return "<End>";
        case 36:
            return "<Home>";
        case 37:
            return "<Left>";
        case 38:
            return "<Up>";
        case 39:
            return "<Right>";
        case 40:
            return "<Down>";
        case 45:
            return "<Insert>";
        case 46:
            return "<Delete>";
        case 106:
            return "Keypad *";
        case 107:
            return "Keypad +";
        case 109:
            return "Keypad -";
        case 110:
            return "Keypad .";
        case 111:
            return "Keypad /";
        default:
            break;
    }
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90))
        snprintf(g_keyName, sizeof g_keyName, "%c-key", static_cast<char>(key));
    else if (key >= 96 && key <= 105)
        snprintf(g_keyName, sizeof g_keyName, "Keypad-%d", key - 96);
    else if (key >= 112 && key <= 123)
        snprintf(g_keyName, sizeof g_keyName, "F%d", key - 111);
    else
        return "<unknown>";
    return g_keyName;
}

const char* GetMouseEventName(int32_t number) {
    static const char* const kNames[] = {"Left Button",     "Right Button",  "Middle Button",
                                         "No Button",       "Left Pressed",  "Right Pressed",
                                         "Middle Pressed",  "Left Released", "Right Released",
                                         "Middle Released", "Mouse Enter",   "Mouse Leave"};
    static const char* const kJoystick1[] = {"Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up",
                                             "Joystick 1 Down"};
    static const char* const kJoystick2[] = {"Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up",
                                             "Joystick 2 Down"};
    static const char* const kJoystick1Buttons[] = {
        "Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
        "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8"};
    static const char* const kJoystick2Buttons[] = {
        "Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
        "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8"};
    static const char* const kGlobal[] = {
        "Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
        "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
        "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
    if (number >= 0 && number <= 11) return kNames[number];
    if (number >= 16 && number <= 19) return kJoystick1[number - 16];
    if (number >= 21 && number <= 28) return kJoystick1Buttons[number - 21];
    if (number >= 31 && number <= 34) return kJoystick2[number - 31];
    if (number >= 36 && number <= 43) return kJoystick2Buttons[number - 36];
    if (number >= 50 && number <= 58) return kGlobal[number - 50];
    if (number == 60) return "Mouse Wheel Up";
    if (number == 61) return "Mouse Wheel Down";
    return "<unknown>";
}

const char* GetOtherEventName(int32_t number) {
    static const char* const kNames[] = {
        "Outside Room", "Intersect Boundary", "Game Start",    "Game End",    "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End Of Path", "No More Health"};
    static const char* const kUser[] = {
        "User Defined 0",  "User Defined 1",  "User Defined 2",  "User Defined 3",
        "User Defined 4",  "User Defined 5",  "User Defined 6",  "User Defined 7",
        "User Defined 8",  "User Defined 9",  "User Defined 10", "User Defined 11",
        "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15"};
    static const char* const kOutsideView[] = {"Outside View 0", "Outside View 1", "Outside View 2",
                                               "Outside View 3", "Outside View 4", "Outside View 5",
                                               "Outside View 6", "Outside View 7"};
    static const char* const kBoundaryView[] = {"Boundary View 0", "Boundary View 1", "Boundary View 2",
                                                "Boundary View 3", "Boundary View 4", "Boundary View 5",
                                                "Boundary View 6", "Boundary View 7"};
    if (number >= 0 && number <= 9) return kNames[number];
    if (number >= 10 && number <= 25) return kUser[number - 10];
    if (number == 30) return "Close Button";
    if (number >= 40 && number <= 47) return kOutsideView[number - 40];
    if (number >= 50 && number <= 57) return kBoundaryView[number - 50];
    if (number == 58) return "Animation Update";
    return "<unknown>";
}

const char* GetAsyncEventName(int32_t number) {
    switch (number) {
        case 60:
            return "Image Loaded";
        case 61:
            return "Sound Loaded";
        case 62:
            return "HTTP";
        case 63:
            return "Dialog";
        case 66:
            return "IAP";
        case 67:
            return "Cloud";
        case 68:
            return "Networking";
        case 69:
            return "Steam";
        case 70:
            return "Social";
        case 71:
            return "Push";
        case 72:
            return "Save-Load";
        case 73:
            return "Audio Recording";
        case 74:
            return "Audio Playback";
        case 75:
            return "System Event";
        default:
            return "<unknown>";
    }
}

const char* GetEventName(int32_t type, int32_t number) {
    char* b = g_eventName;
    const size_t n = sizeof g_eventName;
    switch (type) {
        case 0:
            return "Create Event";
        case 1:
            return "Destroy Event";
        case 2:
            snprintf(b, n, "Alarm Event for alarm %d", number);
            break;
        case 3:
            snprintf(b, n, " Step Event%d", number);
            break;
        case 4:
            snprintf(b, n, " Step Event%s", ObjectName(number));
            break;
        case 5:
            snprintf(b, n, "%s%s%s", "Keyboard Event for ", GetKeyEventName(number), " Key");
            break;
        case 6:
            snprintf(b, n, "%s%s", "Mouse Event for ", GetMouseEventName(number));
            break;
        case 7:
            if (number < 60)
                snprintf(b, n, "%s%s", "Other Event: ", GetOtherEventName(number));
            else
                snprintf(b, n, "Async Event: %s", GetAsyncEventName(number));
            break;
        case 8:
            return "Draw Event";
        case 9:
            snprintf(b, n, "%s%s%s", "Key Press Event for ", GetKeyEventName(number), " Key");
            break;
        case 10:
            snprintf(b, n, "%s%s%s", "Key Release Event for ", GetKeyEventName(number), " Key");
            break;
        default:
            return "<Unknown Event>";
    }
    return b;
}
