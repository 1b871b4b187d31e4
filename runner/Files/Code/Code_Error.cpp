#include "Files/Code/Code_Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Interpreter/Interpreter.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Platform/MemoryManager.h"

bool ErrorSuppressed = false;
bool ScriptErrorPending = false;
bool ChainedGameRunning = false;

namespace {
void DefaultReport(const char* message, bool abort) {
    Error_ReportScriptError(message, abort);
}

void DefaultTerminate(int code) {
    // Headless runs show no dialog and print nothing to standard output: say why we stop.
    if (HeadlessMode) {
        if (const char* last = Error_GetLastErrorText()) fprintf(stderr, "%s\n", last);
    }
    fflush(stdout);
    fflush(stderr);
    MemoryManager::FlushLog();
    exit(code);
}

void DefaultEndGame() {
    PendingRoom = ROOM_END_GAME;
}

ErrorHandlers g_handlers{DefaultReport, DefaultTerminate, DefaultEndGame};

// Both fatal routines after the suppression test: format, report, end.
void Fatal(const char* format, va_list args, int exitCode) {
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    if (ErrorSuppressed) {
        ScriptErrorPending = true;
        return;
    }
    g_handlers.report(text, true);
    if (ChainedGameRunning) {
        g_handlers.endGame();
        return;
    }
    g_handlers.terminate(exitCode);
}
}  // namespace

void Error_SetHandlers(const ErrorHandlers& handlers) {
    g_handlers.report = handlers.report ? handlers.report : DefaultReport;
    g_handlers.terminate = handlers.terminate ? handlers.terminate : DefaultTerminate;
    g_handlers.endGame = handlers.endGame ? handlers.endGame : DefaultEndGame;
}

ErrorHandlers Error_GetHandlers() {
    return g_handlers;
}

void Error_ResetState() {
    ErrorSuppressed = false;
    ScriptErrorPending = false;
    ChainedGameRunning = false;
}

void Error_Fatal(const char* format, ...) {
    if (ErrorSuppressed) {
        ScriptErrorPending = true;
        return;
    }
    va_list args;
    va_start(args, format);
    Fatal(format, args, 1);
    va_end(args);
}

void Error_FatalVM(VMExec* context, const char* format, ...) {
    if (ErrorSuppressed) {
        if (context) Interpreter_Stop(context);
        ScriptErrorPending = true;
        return;
    }
    va_list args;
    va_start(args, format);
    Fatal(format, args, -1);
    va_end(args);
}
