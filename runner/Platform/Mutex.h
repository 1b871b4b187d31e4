// A re-entrant lock with a name kept for diagnostics.
#pragma once

#include <mutex>

class CMutex {
public:
    // Stores the name (truncated to 63 characters); the lock itself is ready from construction.
    void Init(const char* name);
    void Lock() { mutex.lock(); }
    void Unlock() { mutex.unlock(); }
    const char* Name() const { return name; }

private:
    std::recursive_mutex mutex;
    char name[64] = {};
};

// Holds a CMutex for the lifetime of a scope.
class CMutexLock {
public:
    explicit CMutexLock(CMutex& m) : mutex(m) { mutex.Lock(); }
    ~CMutexLock() { mutex.Unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    CMutex& mutex;
};
