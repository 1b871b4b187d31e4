#include "Files/Code/Code_Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/MemoryManager.h"

bool HeadlessMode = false;
int64_t MaxSteps = 0;
const char* ConsoleOutputFile = nullptr;
const char* ConsoleDebugOutputFile = nullptr;
void (*ConsoleDebuggerSink)(const char* text) = nullptr;

namespace {
TConsole g_trace(true);
TConsole g_message(false);
}  // namespace

tagIConsole* TraceConsole = &g_trace;
tagIConsole* MessageConsole = &g_message;

void Console_ResetState() {
    TraceConsole = &g_trace;
    MessageConsole = &g_message;
    HeadlessMode = false;
    MaxSteps = 0;
    ConsoleOutputFile = nullptr;
    ConsoleDebugOutputFile = nullptr;
    ConsoleDebuggerSink = nullptr;
}

void TConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    if (!HeadlessMode) {
        va_list copy;
        va_copy(copy, args);
        vfprintf(stdout, format, copy);
        va_end(copy);
    }
    char text[4096];
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (ConsoleDebuggerSink) ConsoleDebuggerSink(text);
    const char* file = isTrace ? ConsoleDebugOutputFile : ConsoleOutputFile;
    if (file) {
        if (FILE* f = fopen(file, "a+")) {
            fputs(text, f);
            fclose(f);
        }
    }
    fflush(stdout);
}

TErrStreamConsole::TErrStreamConsole() : capacity(102400) {
    buffer = static_cast<char*>(MM_ALLOC(capacity, true));
}

TErrStreamConsole::~TErrStreamConsole() {
    MM_FREE(buffer);
}

void TErrStreamConsole::Output(const char* format, ...) {
    static char text[16384];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    size_t add = strlen(text);
    if (length + add + 2 >= capacity) {
        capacity = capacity + add + 1024;
        buffer = static_cast<char*>(MemoryManager::Realloc(buffer, capacity, "Files/Code/VM_Exec", 225));
    }
    memcpy(buffer + length, text, add + 1);
    length += add;
}
