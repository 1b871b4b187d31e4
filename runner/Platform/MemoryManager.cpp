// Temporary heap-backed allocator; replaced by the pooled manager.
#include "Platform/MemoryManager.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
struct Header {
    size_t size;
    size_t pad;
};
}  // namespace

void MemoryManager::Init(const char*) {}
void* MemoryManager::Alloc(size_t size, const char* file, int line, bool clear) {
    return size == 0 ? nullptr : AllocRaw(size, file, line, clear);
}
void* MemoryManager::AllocRaw(size_t size, const char*, int, bool) {
    auto* h = static_cast<Header*>(calloc(1, size + sizeof(Header)));
    h->size = size;
    return h + 1;
}
void MemoryManager::Free(void* p) {
    if (p) free(static_cast<Header*>(p) - 1);
}
void* MemoryManager::Realloc(void* p, size_t size, const char* file, int line) {
    if (!p) return size ? Alloc(size, file, line, true) : nullptr;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->size >= size) return p;
    void* n = Alloc(size, file, line, true);
    memcpy(n, p, h->size);
    Free(p);
    return n;
}
void* MemoryManager::SetLength(void** slot, size_t size, const char* file, int line) {
    *slot = Realloc(*slot, size, file, line);
    return *slot;
}
bool MemoryManager::IsAllocated(void* p) { return p != nullptr; }
size_t MemoryManager::BlockSize(void* p) { return p ? (static_cast<Header*>(p) - 1)->size : 0; }
void MemoryManager::PushTag(const char*) {}
void MemoryManager::PopTag() {}
void MemoryManager::LogEvent(const char*, ...) {}
void MemoryManager::DumpTotal() {}
void MemoryManager::NextFrame() {}
void MemoryManager::SetThreadTracked(bool) {}
bool MemoryManager::IsThreadTracked() { return true; }
int64_t MemoryManager::TotalLarge() { return 0; }
int64_t MemoryManager::FrameCount() { return 0; }
void MemoryManager::FlushLog() {}
void MemoryManager::CloseLog() {}
bool MemoryManager::OpenLog(const char*) { return false; }

void* Code_Alloc(size_t size) { return MemoryManager::Alloc(size, "Files/Code/Code_Main", 1165, false); }
void* Code_Realloc(void* p, size_t size) { return MemoryManager::Realloc(p, size, "Files/Code/Code_Main", 1170); }
void Code_Free(void* p) { MemoryManager::Free(p); }
void MemoryManager_SetLogHooks(MemLogBuiltinNameFn, MemLogScriptFramesFn) {}
