// The one fatal script-error path and the process-wide error flags.
#pragma once

// Set while errors must not end the game (the debugger evaluating a watch expression).
extern bool ErrorSuppressed;
// Set by an error that was suppressed.
extern bool ScriptErrorPending;
// The game was started with an exit game: a fatal error ends the game, not the process.
extern bool ChainedGameRunning;

// Reports a fatal script error: formats at most 1,023 characters, shows the script error report
// (Error_ReportScriptError with abort) and ends the process with exit code 1, or ends the game
// and returns when a chained game runs. Returns at once, setting ScriptErrorPending, while errors
// are suppressed. Callers go on with a neutral value when it returns.
void Error_Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same for the interpreter: while errors are suppressed it also stops `context` (its program
// counter moves to the end of its code, its stack is emptied); the exit code is -1.
struct VMExec;
void Error_FatalVM(VMExec* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What a fatal error does once the text is composed. `report` receives the message (default:
// Error_ReportScriptError); `terminate` ends the process (default: flush the consoles and the
// allocation log, exit with the code) and may return, in which case the caller goes on; `endGame`
// ends a chained game (default: the pending room becomes "end the game"). Tests install
// recorders; a null entry restores its default.
struct ErrorHandlers {
    void (*report)(const char* message, bool abort);
    void (*terminate)(int exitCode);
    void (*endGame)();
};
void Error_SetHandlers(const ErrorHandlers& handlers);
ErrorHandlers Error_GetHandlers();
// Clears the error flags (tests, restart of the start sequence).
void Error_ResetState();
