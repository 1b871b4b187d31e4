// The runtime's one allocator: five fixed-size pools for blocks up to 128 bytes, the standard heap
// with a 16-byte header above that, zero-filled growth, and an optional allocation log ("-memlog").
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryManager {
public:
    // Reads "-memlog <file>" from the command line text and opens the log; creates the mutex.
    // Safe to call more than once; the first allocation also sets up what it needs.
    static void Init(const char* commandLine = nullptr);

    static void* Alloc(size_t size, const char* file, int line, bool clear);
    static void* AllocRaw(size_t size, const char* file, int line, bool clear);
    // Null, pointers inside a large block and pointers the manager did not hand out are ignored.
    static void Free(void* p);
    // Blocks never shrink; growth is zero-filled. A pointer that is not ours stops the process
    // (so does growing a pointer inside a large block past that block's end).
    static void* Realloc(void* p, size_t size, const char* file, int line);
    // Reallocates *slot to `size` bytes and stores the result back (zero-filled tail).
    static void* SetLength(void** slot, size_t size, const char* file, int line);
    template <typename T>
    static T* SetLength(T** slot, size_t size, const char* file, int line) {
        return static_cast<T*>(SetLength(reinterpret_cast<void**>(slot), size, file, line));
    }
    // True for a large block or a pointer inside one; false for pool blocks and anything else.
    static bool IsAllocated(void* p);
    // The usable size of one of our blocks (pool block size or requested large size; for a pointer
    // inside a large block, the bytes from it to the block's end); 0 otherwise.
    static size_t BlockSize(void* p);

    static void PushTag(const char* label);
    static void PopTag();
    static void LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void DumpTotal();
    static void NextFrame();
    static void EnterMainLoop() {}

    // Marks the calling thread as tracked (labels and script frames are logged only for it).
    static void SetThreadTracked(bool tracked);
    static bool IsThreadTracked();

    // Live bytes in large blocks (pool blocks are not counted).
    static int64_t TotalLarge();
    static int64_t FrameCount();

    // Writes whatever the allocation log still buffers. Called at exit.
    static void FlushLog();
    // Closes the log (flushing it). Tests reopen it with OpenLog.
    static void CloseLog();
    static bool OpenLog(const char* fileName);
};

// A failed heap allocation: tells the user (unless headless), prints the size and ends the process
// with exit code -1. MemoryManager::Init also installs it as the new-handler.
[[noreturn]] void OutOfMemoryHandler(long long size);

// Entries used by the value code and compiled scripts.
void* Code_Alloc(size_t size);
void* Code_Realloc(void* p, size_t size);
void Code_Free(void* p);

// Hooks the memory manager reads for the allocation log: the name of the built-in being called
// (null when none) and the script frames of running bytecode (innermost first). Set by their owners.
struct MemLogFrame {
    const char* name;
    int line;
};
using MemLogBuiltinNameFn = const char* (*)();
using MemLogScriptFramesFn = int (*)(MemLogFrame* frames, int maxFrames);
void MemoryManager_SetLogHooks(MemLogBuiltinNameFn builtinName, MemLogScriptFramesFn scriptFrames);

#define MM_ALLOC(size, clear) MemoryManager::Alloc((size), __FILE__, __LINE__, (clear))
#define MM_REALLOC(p, size) MemoryManager::Realloc((p), (size), __FILE__, __LINE__)
#define MM_SETLENGTH(slot, size) MemoryManager::SetLength((slot), (size), __FILE__, __LINE__)
#define MM_FREE(p) MemoryManager::Free(p)
