// The interpreter's side of the remote debugger: breakpoints as (buffer, offset) pairs inside
// prepared code, the step state the debugger link sets, the record of the last stop, and the
// writers that put values, locals, globals, instances, data structures and the call stack into
// the debugger's packet buffer (little-endian fields through IBuffer::Write).
#pragma once

#include <cstdint>

class CInstance;
class IBuffer;
class QzObjectBase;
struct ScriptValue;
struct VMBuffer;
struct VMExec;

// ---- Breakpoints ----
// At most 255 breakpoints. A breakpoint names the instruction that starts at `offset` of a
// buffer that prepares (validates) cleanly; anything else is refused (false). The same place
// twice takes one slot; when every slot is taken nothing happens (false).
constexpr int32_t VM_BREAKPOINT_SLOTS = 255;
bool VM_AddBreakpoint(VMBuffer* buffer, int32_t offset);
void VM_RemoveBreakpoint(VMBuffer* buffer, int32_t offset);
void VM_ClearBreakpoints();
int32_t VM_BreakpointCount();
// Patching puts a break in place of each breakpoint's prepared instruction (first slot to last);
// unpatching restores them (last to first). Only the prepared instructions change, never the
// bytecode itself.
void VM_PatchBreakpoints();
void VM_UnpatchBreakpoints();
// A buffer about to be destroyed leaves the table.
void VM_ForgetBuffer(VMBuffer* buffer);

// ---- Stepping ----
enum : int32_t { VM_STEP_NONE = -1, VM_STEP_INTO = 0, VM_STEP_OVER = 1, VM_STEP_OUT = 2 };
struct VMStepState {
    int32_t kind = VM_STEP_NONE;
    // Where the last stop happened (the step compares against it).
    const char* source = nullptr;
    int32_t line = -1;
    int32_t depth = 0;
    bool breakRequested = false;
    bool connected = false;        // a debugger is linked: the service runs now and then
    uint64_t instructionCount = 0;
    int64_t lastService = 0;       // microseconds (Timing_Now) of the last debugger service
};
VMStepState& VM_StepState();
// Call after changing the step state: the run loop watches only while something is asked of it.
void VM_StepStateChanged();
void VM_ResetStepState();

// The last stop: the code, its offset and line, the call depth; and how many stops there were.
struct VMStopRecord {
    const char* codeName = nullptr;
    int32_t offset = -1;
    int32_t line = -1;
    int32_t depth = 0;
    uint32_t count = 0;
};
const VMStopRecord& VM_LastStop();

// ---- Packet writers (the debugger link calls them; `include` false writes the empty form) ----
void Debug_WriteValue(const ScriptValue* value, IBuffer* buffer);
// u32 total, u32 n (at most 50 from `start`; a negative start writes all when total <= 50, else
// none); answers n and moves `start` to 0 when it was negative.
int32_t Debug_WriteRange(IBuffer* buffer, int32_t total, int32_t* start);
void Debug_WriteListRange(IBuffer* buffer, int32_t list, int32_t start);
void Debug_WriteStackRange(IBuffer* buffer, int32_t stack, int32_t start);
void Debug_WriteQueueRange(IBuffer* buffer, int32_t queue, int32_t start);
void Debug_WritePriorityRange(IBuffer* buffer, int32_t priority, int32_t start);
void Debug_WriteGridRange(IBuffer* buffer, int32_t grid, int32_t column);
void Debug_WriteLocals(IBuffer* buffer, bool include, int32_t idBase);
void Debug_WriteInstanceSlots(IBuffer* buffer, CInstance* instance, bool include, int32_t idBase);
void Debug_WriteObjectProperties(IBuffer* buffer, QzObjectBase* object, bool include);
void Debug_WriteGlobals(IBuffer* buffer, bool include);
void Debug_WriteCallStack(IBuffer* buffer, VMExec* context, bool include);
void Debug_WriteInstance(IBuffer* buffer, CInstance* instance);
void Debug_WriteInstanceList(IBuffer* buffer, bool include);
void Debug_WriteStructureCounts(IBuffer* buffer);
void Debug_WriteGraphicsState(IBuffer* buffer, bool include);
// The text form the writers use: s32 length with the NUL, the bytes and the NUL; "<null>" for none.
void Debug_WriteString(IBuffer* buffer, const char* text);
