#include "Files/Code/Code_Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Files/Code/Code_Console.h"

bool ErrorSuppressed = false;
bool ScriptErrorPending = false;
bool ChainedGameRunning = false;

namespace {
void DefaultReport(const char* message, bool) {
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
}
void DefaultTerminate(int code) { exit(code); }
void DefaultEndGame() {}

ErrorHandlers g_handlers{DefaultReport, DefaultTerminate, DefaultEndGame};
}  // namespace

void Error_SetHandlers(const ErrorHandlers& handlers) {
    g_handlers.report = handlers.report ? handlers.report : DefaultReport;
    g_handlers.terminate = handlers.terminate ? handlers.terminate : DefaultTerminate;
    g_handlers.endGame = handlers.endGame ? handlers.endGame : DefaultEndGame;
}

ErrorHandlers Error_GetHandlers() { return g_handlers; }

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
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (ErrorSuppressed) {
        ScriptErrorPending = true;
        return;
    }
    g_handlers.report(text, true);
    if (ChainedGameRunning) {
        g_handlers.endGame();
        return;
    }
    g_handlers.terminate(1);
}
