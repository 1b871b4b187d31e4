// Breakpoints, the step checks the run loop makes while a debugger watches, and stops.
#include "Files/Interpreter/VM_Debug.h"

#include "Files/Code/Code_CodeObject.h"
#include "Files/Debug/Debug.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Run/Run_Timing.h"

bool VM_DebugWatching = false;

namespace {

struct Slot {
    VMBuffer* buffer = nullptr;  // null: free
    int32_t instruction = -1;
    uint16_t saved = 0;
    bool patched = false;
};

struct DebugState {
    Slot slots[VM_BREAKPOINT_SLOTS];
    VMStepState step;
    VMStopRecord stop;
};
DebugState g_debug;

constexpr uint64_t kServiceEvery = 20000;
constexpr int64_t kServiceInterval = 500000;

int32_t LineAt(const VMExec* c, int32_t offset) {
    if (!c->code) return -1;
    const DebugInfoPair* pair = DebugInfo_FindEntry(c->code->debugTable, offset);
    return DebugInfo_GetLineNumber(pair, c->code->sourceAgain, nullptr);
}

void Unpatch(Slot& s) {
    if (!s.patched) return;
    s.buffer->prepared[s.instruction].h = s.saved;
    s.patched = false;
}

}  // namespace

bool VM_AddBreakpoint(VMBuffer* buffer, int32_t offset) {
    if (!buffer || !VMBuffer_Prepare(buffer)) return false;
    if (offset < 0 || offset >= buffer->size || offset % 4 != 0) return false;
    const int32_t n = buffer->instructionIndex[offset / 4];
    if (n < 0) return false;
    for (Slot& s : g_debug.slots)
        if (s.buffer == buffer && s.instruction == n) return true;
    for (Slot& s : g_debug.slots)
        if (!s.buffer) {
            s.buffer = buffer;
            s.instruction = n;
            s.saved = buffer->prepared[n].h;
            s.patched = false;
            return true;
        }
    return false;
}

void VM_RemoveBreakpoint(VMBuffer* buffer, int32_t offset) {
    if (!buffer || !buffer->instructionIndex || offset < 0 || offset >= buffer->size || offset % 4) return;
    const int32_t n = buffer->instructionIndex[offset / 4];
    for (Slot& s : g_debug.slots)
        if (s.buffer == buffer && s.instruction == n) {
            Unpatch(s);
            s = Slot{};
        }
}

void VM_ClearBreakpoints() {
    for (int32_t i = VM_BREAKPOINT_SLOTS - 1; i >= 0; --i)
        Unpatch(g_debug.slots[i]);
    for (Slot& s : g_debug.slots)
        s = Slot{};
}

int32_t VM_BreakpointCount() {
    int32_t n = 0;
    for (const Slot& s : g_debug.slots)
        n += s.buffer != nullptr;
    return n;
}

void VM_PatchBreakpoints() {
    for (Slot& s : g_debug.slots) {
        if (!s.buffer || s.patched) continue;
        s.saved = s.buffer->prepared[s.instruction].h;
        s.buffer->prepared[s.instruction].h = H_BREAKPOINT;
        s.patched = true;
    }
}

void VM_UnpatchBreakpoints() {
    for (int32_t i = VM_BREAKPOINT_SLOTS - 1; i >= 0; --i)
        Unpatch(g_debug.slots[i]);
}

void VM_ForgetBuffer(VMBuffer* buffer) {
    for (Slot& s : g_debug.slots)
        if (s.buffer == buffer) {
            Unpatch(s);
            s = Slot{};
        }
}

uint16_t VM_BreakpointSavedHandler(const VMInstr* instruction) {
    for (const Slot& s : g_debug.slots)
        if (s.buffer && s.patched && s.buffer->prepared + s.instruction == instruction) return s.saved;
    return H_END;  // not one of ours any more: leave the code
}

VMStepState& VM_StepState() {
    return g_debug.step;
}

void VM_StepStateChanged() {
    const VMStepState& s = g_debug.step;
    VM_DebugWatching = s.connected || s.kind >= 0 || s.breakRequested;
}

void VM_ResetStepState() {
    g_debug.step = VMStepState{};
    g_debug.stop = VMStopRecord{};
    VM_StepStateChanged();
}

const VMStopRecord& VM_LastStop() {
    return g_debug.stop;
}

bool VM_DebugCheck(VMExec* c, const VMInstr* in) {
    VMStepState& s = g_debug.step;
    if (s.connected && ++s.instructionCount % kServiceEvery == 0) {
        const int64_t now = Timing_Now();
        if (now - s.lastService > kServiceInterval) {
            s.lastService = now;
            VM_UnpatchBreakpoints();
            Debug_Update();
            VM_PatchBreakpoints();
        }
    }
    if (s.kind >= 0 && c->code) {
        const char* source = c->code->sourceAgain;
        const int32_t line = LineAt(c, in->offset);
        const bool sameLine = source == s.source && line == s.line;
        bool stop = source && *source && !sameLine;
        if (s.kind == VM_STEP_OVER && c->callDepth > s.depth) stop = false;
        if (s.kind == VM_STEP_OUT && (c->callDepth > s.depth || source == s.source)) stop = false;
        if (stop) s.breakRequested = true;
    }
    if (!s.breakRequested) return false;
    s.breakRequested = false;
    s.kind = VM_STEP_NONE;
    VM_StepStateChanged();
    return true;
}

void VM_DebugStop(VMExec* c, const VMInstr* in) {
    VMStopRecord& r = g_debug.stop;
    r.codeName = VM_CodeName(c);
    r.offset = in->offset;
    r.line = LineAt(c, in->offset);
    r.depth = c->callDepth;
    ++r.count;
    VMStepState& s = g_debug.step;
    s.source = c->code ? c->code->sourceAgain : nullptr;
    s.line = r.line;
    s.depth = c->callDepth;
    VM_UnpatchBreakpoints();
    Debug_WaitWhilePaused();
    VM_PatchBreakpoints();
}
