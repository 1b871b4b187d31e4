// The runtime's output streams: the trace console (start-up stages, warnings, debug text), the
// message console, and a growing text console that error reports are composed in.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool Ready() { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole {
public:
    explicit TConsole(bool isTrace) : isTrace(isTrace) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool isTrace;
};

class TErrStreamConsole : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return buffer; }
    size_t Capacity() const { return capacity; }

private:
    char* buffer;
    size_t capacity;
    size_t length = 0;
};

extern tagIConsole* TraceConsole;
extern tagIConsole* MessageConsole;

// Console settings owned by the start sequence.
extern bool HeadlessMode;
// "-maxsteps": the run ends after this many steps (0: no limit). A head-less run with a limit
// runs its steps instead of ending as the first room starts.
extern int64_t MaxSteps;
extern const char* ConsoleOutputFile;       // "-output"
extern const char* ConsoleDebugOutputFile;  // "-debugoutput"
// Hands a text to the remote debugger while one is linked (null when none).
extern void (*ConsoleDebuggerSink)(const char* text);

// The consoles and their settings back to the process-start state (standard output, no files).
void Console_ResetState();
