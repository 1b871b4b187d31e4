// One fuzz target per reader of outside bytes. A target file defines its entry with
//
//     FUZZ_TARGET(name) { ... return 0; }
//
// Under the fuzz preset (clang, libFuzzer) each target file is its own executable and the entry is
// LLVMFuzzerTestOneInput. Under g++ every target file is compiled into one replay program
// (FuzzReplay.cpp) that runs a corpus folder through the named entry, so CI exercises each harness
// on every run. A target resets the global state its reader touches at the start of every input,
// the way the tests' fixtures do, so inputs do not depend on each other.
#pragma once

#include <cstddef>
#include <cstdint>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

#ifdef ISOFRONT_FUZZ_REPLAY
// Adds a named entry to the replay program's table (at static initialisation).
struct FuzzRegistration {
    FuzzRegistration(const char* name, FuzzEntry entry);
};
#define FUZZ_TARGET(name)                                                          \
    static int FuzzEntry_##name(const uint8_t* data, size_t size);                 \
    static const FuzzRegistration fuzzRegistration_##name(#name, FuzzEntry_##name); \
    static int FuzzEntry_##name(const uint8_t* data, size_t size)
#else
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

// Every area a reader fills back to its empty state: the resets the tests' fixtures run today.
// (One place to switch to the runtime's own reset of every area.)
void Fuzz_ResetRuntime();

// A folder of its own under the temporary folder, made once per process and emptied on request;
// targets that write files (archives, saves) work there.
const char* Fuzz_ScratchFolder();
void Fuzz_EmptyScratchFolder();
// Trace and message consoles that drop everything (the readers report on them).
void Fuzz_SilenceConsoles();
// Fatal script errors are dropped instead of ending the process, as the tests' ErrorCapture does.
void Fuzz_IgnoreFatalErrors();
