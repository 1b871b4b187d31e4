// Worker threads, thread-local slots and the thread-kind slot that tells the main thread from the
// workers. Locks are CMutex (Platform/Mutex.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "Platform/Mutex.h"

class CThread {
public:
    using Routine = int32_t (*)(CThread* thread);

    CThread();
    // Waits for a thread that was started and not yet waited for.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Runs `routine(this)` on a new thread. False, with the error kept in lastError, when the
    // thread cannot be created. The third argument is accepted and not used.
    bool Start(Routine routine, void* data, const char* name = nullptr);
    void Wait();

    // The owner's stop request, read and written under TermMutex.
    void RequestStop();
    bool StopRequested();

    bool IsRunning() const { return running.load(); }
    void* UserData() const { return userData; }

    int32_t lastError = 0;
    int32_t exitCode = 0;
    CMutex* TermMutex;

private:
    static void Entry(CThread* self);

    std::thread handle;
    bool stopRequest = false;
    std::atomic<bool> running{false};
    void* userData = nullptr;
    Routine routine = nullptr;
};

void Thread_Sleep(int milliseconds);

// Thread-local slots: null until set. Up to 64 slots; -1 when none is left.
int32_t TLS_Alloc();
void* TLS_GetValue(int32_t slot);
bool TLS_SetValue(int32_t slot, void* value);

// The thread-kind slot: 1 on the main thread, null on every CThread worker.
extern int32_t ThreadKindSlot;
// Allocates the slot (once) and marks the calling thread as the main thread.
void Thread_InitMainThread();
bool Thread_IsMainThread();
