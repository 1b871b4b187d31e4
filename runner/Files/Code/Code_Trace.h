// The chain of trace frames that compiled functions keep for error reports: each links a frame on
// entry, stores the source line before each statement and unlinks on exit.
#pragma once

#include <cstdint>

struct TraceFrame {
    TraceFrame* previous;
    const char* name;  // the function's entry-point name
    int32_t line;      // 0 on entry; negative for a built-in called from bytecode
};

// The innermost frame; null outside compiled code.
extern TraceFrame* TraceFrameHead;

inline void TraceFrame_Push(TraceFrame* frame, const char* name) {
    frame->previous = TraceFrameHead;
    frame->name = name;
    frame->line = 0;
    TraceFrameHead = frame;
}
inline void TraceFrame_Pop(TraceFrame* frame) {
    TraceFrameHead = frame->previous;
}

// Links a frame for the lifetime of a scope.
class TraceFrameGuard {
public:
    explicit TraceFrameGuard(const char* name) { TraceFrame_Push(&frame, name); }
    ~TraceFrameGuard() { TraceFrame_Pop(&frame); }
    TraceFrameGuard(const TraceFrameGuard&) = delete;
    TraceFrameGuard& operator=(const TraceFrameGuard&) = delete;
    void Line(int32_t line) { frame.line = line; }

private:
    TraceFrame frame;
};
