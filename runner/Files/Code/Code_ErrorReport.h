// Script error reports: where the error happened, the call chain and the message; whether the
// "Code Error" dialog (IO_ErrorDialog) is shown; the log line; and ending the game on abort. Also
// the display names of events used in reports.
#pragma once

#include <cstdint>
#include <string>

struct ScriptString;

// Set once an error has aborted the game; further errors are neither shown nor logged.
extern bool ErrorAborting;
// Set by every shown or logged error.
extern bool ErrorOccurred;

// Where a script error happened, as the report names it (each field may be null: unknown).
struct ErrorPlace {
    const char* objectName = nullptr;    // the current event's object
    const char* timelineName = nullptr;  // the current time line (event type EVENT_TYPE_TIMELINE)
    const char* shaderName = nullptr;    // the shader whose compilation failed (EVENT_TYPE_SHADER)
    bool fragment = false;               // its fragment stage failed (else the vertex stage)
    // The bytecode running now, if any: its code name and, with debug information, the line and
    // that line's source text.
    bool bytecode = false;
    const char* codeName = nullptr;
    bool hasDebugInfo = false;
    int32_t line = 0;
    const char* sourceLine = nullptr;
};
// The place of the current event (CurrentEvent): from the object and time-line tables, the shader
// area and the interpreter.
ErrorPlace Error_CurrentPlace();
// The report text: the place, the message, the bytecode position and the call chain (TraceFrameHead).
std::string Error_BuildReport(const char* text, bool abort, const ErrorPlace& place);

// Builds the report of the current place and shows it (Error_ShowMessage) unless already aborting.
void Error_ReportScriptError(const char* text, bool abort);
// The final abort decision; false at once while ErrorAborting.
bool Error_ShowMessage(const char* text, bool abort);
// Shows the "Code Error" dialog; true = abort (a dialog that cannot be shown counts as Ignore).
// A linked remote debugger takes the error instead (no dialog; false).
bool Error_ShowDialog(const char* text, bool allowIgnore);
// The dialog's text: a rule of underscores, then the lines joined with CR LF (a line break
// directly after another is dropped, tabs become 7 spaces).
std::string Error_BuildDisplayText(const char* text);

// The last error shown or logged (null before the first).
ScriptString* Error_GetLastError();
const char* Error_GetLastErrorText();
// Clears ErrorAborting, ErrorOccurred and the last error (a relaunch, tests).
void Error_ResetReportState();

const char* GetEventName(int32_t type, int32_t number);
const char* GetKeyEventName(int32_t key);
const char* GetMouseEventName(int32_t number);
const char* GetOtherEventName(int32_t number);
const char* GetAsyncEventName(int32_t number);
