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

// What the report asks of the world, the interpreter, the debugger and the input layer. Every
// entry may be null (nothing known, nothing to do).
struct ErrorReportHooks {
    const char* (*objectName)(int32_t objectIndex);  // null for no such object
    const char* (*timelineName)(int32_t index);
    // The shader whose compilation failed (event type -1): its name; *fragment tells the stage.
    const char* (*shaderName)(bool* fragment);
    // The bytecode running now, if any: its code name and, with debug information, the line and
    // that line's source text.
    bool (*runningBytecode)(const char** codeName, bool* hasDebugInfo, int32_t* line,
                            const char** sourceLine);
    // While a remote debugger is linked: hand it the error, wait while it keeps the game paused,
    // answer true. False when none is linked.
    bool (*debuggerTakesError)(const char* text);
    // Shows the main window if needed and leaves exclusive full screen before a dialog.
    void (*prepareForDialog)();
};
void Error_SetReportHooks(const ErrorReportHooks& hooks);
ErrorReportHooks Error_GetReportHooks();

void Error_ReportScriptError(const char* text, bool abort);
// The final abort decision; false at once while ErrorAborting.
bool Error_ShowMessage(const char* text, bool abort);
// Shows the "Code Error" dialog; true = abort (a dialog that cannot be shown counts as Ignore).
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
