// The one fatal script-error path and the process-wide error flags.
#pragma once

// Set while errors must not end the game (the debugger evaluating a watch expression).
extern bool ErrorSuppressed;
// Set by an error that was suppressed.
extern bool ScriptErrorPending;
// The game was started with an exit game: a fatal error ends the game, not the process.
extern bool ChainedGameRunning;

// Reports a fatal script error: formats at most 1,023 characters, shows the report and ends the
// process with exit code 1 (or ends the game when a chained game runs). Returns when suppressed.
void Error_Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What a fatal error does once the text is composed. The error-report subsystem installs the
// dialog; tests install recorders. `report` receives the message; `terminate` ends the process
// (default: exit with the given code) and may return, in which case the caller goes on.
struct ErrorHandlers {
    void (*report)(const char* message, bool abort);
    void (*terminate)(int exitCode);
    void (*endGame)();
};
void Error_SetHandlers(const ErrorHandlers& handlers);
ErrorHandlers Error_GetHandlers();
void Error_ResetState();
