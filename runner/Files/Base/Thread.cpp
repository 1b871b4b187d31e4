#include "Files/Base/Thread.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include "Platform/MemoryManager.h"

namespace {
constexpr int32_t kSlotCount = 64;
std::atomic<int32_t> g_slotsUsed{0};
thread_local void* t_slots[kSlotCount];
}  // namespace

int32_t ThreadKindSlot = -1;

CThread::CThread() : TermMutex(new CMutex) {
    TermMutex->Init("TermMutex");
}

CThread::~CThread() {
    Wait();
    delete TermMutex;
}

bool CThread::Start(Routine r, void* data, const char*) {
    userData = data;
    routine = r;
    running = true;
    try {
        handle = std::thread(Entry, this);
    } catch (const std::system_error& e) {
        lastError = e.code().value();
        running = false;
        return false;
    }
    return true;
}

void CThread::Entry(CThread* self) {
    TLS_SetValue(ThreadKindSlot, nullptr);
    MemoryManager::SetThreadTracked(false);
    self->exitCode = self->routine(self);
    self->running = false;
}

void CThread::Wait() {
    if (handle.joinable()) handle.join();
}

void CThread::RequestStop() {
    CMutexLock lock(*TermMutex);
    stopRequest = true;
}

bool CThread::StopRequested() {
    CMutexLock lock(*TermMutex);
    return stopRequest;
}

void Thread_Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int32_t TLS_Alloc() {
    int32_t slot = g_slotsUsed.fetch_add(1);
    if (slot >= kSlotCount) {
        g_slotsUsed = kSlotCount;
        return -1;
    }
    return slot;
}

void* TLS_GetValue(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return t_slots[slot];
}

bool TLS_SetValue(int32_t slot, void* value) {
    if (slot < 0 || slot >= kSlotCount) return false;
    t_slots[slot] = value;
    return true;
}

void Thread_InitMainThread() {
    if (ThreadKindSlot < 0) ThreadKindSlot = TLS_Alloc();
    TLS_SetValue(ThreadKindSlot, reinterpret_cast<void*>(1));
    MemoryManager::SetThreadTracked(true);
}

bool Thread_IsMainThread() {
    return TLS_GetValue(ThreadKindSlot) != nullptr;
}
