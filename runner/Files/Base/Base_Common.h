// Small utilities that live beside the random generator: a wide-to-narrow text copy, the frame-wait
// forwarder, the "#" line-break convention of message texts, and the answer of a capability this
// platform lacks.
#pragma once

#include <cstdint>

// A new memory-manager text (the caller frees it) holding the low byte of each 16-bit unit of
// `text`, NUL-terminated; null for a null text.
char* Text_WideToNarrow(const char16_t* text);

// Waits `microseconds` through the main loop's frame wait.
void Timing_Sleep(int64_t microseconds);
// The main loop installs its frame wait here; null restores the default (a monotonic-clock sleep).
using TimingWaitFn = void (*)(int64_t microseconds);
void Timing_SetWaitHook(TimingWaitFn wait);

// Rewrites a UTF-8 text in place: every "#" becomes a carriage return (byte 13), "\#" becomes a
// plain "#", everything else stays. Returns the number of characters written; null gives 0.
int32_t String_HashToNewline(char* text);

// The answer of a platform capability this system does not have.
bool ReturnFalse();
