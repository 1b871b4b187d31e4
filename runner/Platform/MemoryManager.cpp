// The runtime's allocator.
//
// Blocks of 1 to 128 bytes come from five pools of fixed-size blocks (8, 16, 32, 64, 128 bytes).
// A pool grows by whole chunks taken from the heap and never given back; a chunk's first 8 bytes
// link to the pool's previous chunk and its first block starts at the smallest multiple of the
// block size above chunk + 8, so blocks of 16 bytes and more are 16-byte aligned. Free blocks form
// a singly linked list through their first word. A sorted table of every chunk finds the chunk of a
// pointer in O(log chunks); a bit per block says whether it is handed out, so a pointer that is not
// a live block start (a second free, a pointer into a block) is never pushed on a free list.
//
// Larger blocks come from the heap with a 16-byte header, so the caller's pointer keeps malloc's
// 16-byte alignment:
//     offset 0   u64  size as requested
//     offset 8   u32  0xDEADC0DE
//     offset 12  u32  0xBAADB00B
// Large blocks are identified by an ordered registry of the live ones, never by reading memory
// before a pointer we do not know. A pointer strictly inside a live large block and less than
// 8,192 bytes past its start is an interior pointer: recognised, never freed.
//
// Allocation log ("-memlog <file>"): a sequence of records, each a 4-byte ASCII tag, a u32 body
// length and the body. All numbers are little-endian; addresses and sizes are 64-bit, the rest
// 32-bit:
//     "NAME"  the text of a label or code name, without its NUL. The first NAME gets id 0, the
//             next id 1, and so on; each text is written once, before the first record using it.
//     "ALLC"  u32 0, u64 address, u64 size, u32 0, i32 label id, u32 frame count F,
//             then F pairs {i32 name id of the code, i32 source line}, innermost first
//     "FREE"  u32 0, u64 address
//     "EVNT"  the event text, without its NUL
// The label id is the name of the built-in being called, else the current allocation label, else
// -1; always -1 (and F = 0) on a thread that is not tracked.
#include "Platform/MemoryManager.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Console.h"
#include "Platform/Mutex.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Pools

constexpr int kPoolCount = 5;
constexpr size_t kLargeHeader = 16;
constexpr size_t kInteriorReach = 8192;

struct PoolClass {
    size_t blockSize;
    int shift;  // log2 of blockSize
    size_t blocksPerChunk;
};
constexpr PoolClass kPoolClasses[kPoolCount] = {
    {8, 3, 16383}, {16, 4, 16383}, {32, 5, 8191}, {64, 6, 8191}, {128, 7, 4095}};

struct Pool {
    void* chunks = nullptr;    // most recently added chunk; each links to the one before
    void* freeList = nullptr;  // first free block; each links to the next
    size_t inUse = 0;
    size_t freeCount = 0;
};

struct Chunk {
    uintptr_t first;  // address of the first block
    uintptr_t end;    // one past the last block
    int pool;
    int shift;       // log2 of the block size
    uint64_t* used;  // one bit per block: handed out
};

// ---------------------------------------------------------------------------------------------
// Name table of the allocation log: open addressing with Robin Hood insertion, keyed by the
// MurmurHash3 of the text with the top bit cleared (0 marks an empty entry). Entries match on hash
// and text, and own a copy of their text.

struct NameEntry {
    char* text;
    int32_t id;
    uint32_t hash;
};

class NameTable {
public:
    void Clear() {
        for (size_t i = 0; i < capacity; ++i)
            free(entries[i].text);
        free(entries);
        entries = nullptr;
        capacity = count = 0;
    }

    static uint32_t HashOf(const char* text) {
        uint32_t h = MurmurHash3_String(text) & 0x7FFFFFFFu;
        return h ? h : 1;  // 0 marks an empty entry
    }

    // The id of the text, or -1 when it is not in the table.
    int32_t Find(const char* text, uint32_t hash) const {
        if (!capacity) return -1;
        size_t mask = capacity - 1;
        size_t i = hash & mask;
        for (size_t dist = 0;; ++dist, i = (i + 1) & mask) {
            const NameEntry& e = entries[i];
            if (e.hash == 0 || Distance(e, i) < dist) return -1;
            if (e.hash == hash && strcmp(e.text, text) == 0) return e.id;
        }
    }

    // Adds a text known to be absent; the table takes a copy.
    void Add(const char* text, uint32_t hash, int32_t id) {
        if (count + 1 > capacity * 8 / 10) Grow();
        size_t len = strlen(text);
        char* copy = static_cast<char*>(malloc(len + 1));
        if (!copy) OutOfMemoryHandler(static_cast<long long>(len + 1));
        memcpy(copy, text, len + 1);
        Place(NameEntry{copy, id, hash});
        ++count;
    }

private:
    size_t Distance(const NameEntry& e, size_t slot) const {
        return (slot - (e.hash & (capacity - 1))) & (capacity - 1);
    }

    void Place(NameEntry entry) {
        size_t mask = capacity - 1;
        size_t i = entry.hash & mask;
        for (size_t dist = 0;; ++dist, i = (i + 1) & mask) {
            NameEntry& e = entries[i];
            if (e.hash == 0) {
                e = entry;
                return;
            }
            size_t resident = Distance(e, i);
            if (resident < dist) {
                std::swap(e, entry);
                dist = resident;
            }
        }
    }

    void Grow() {
        NameEntry* old = entries;
        size_t oldCapacity = capacity;
        capacity = capacity ? capacity * 2 : 8;
        entries = static_cast<NameEntry*>(calloc(capacity, sizeof(NameEntry)));
        if (!entries) OutOfMemoryHandler(static_cast<long long>(capacity * sizeof(NameEntry)));
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].hash) Place(old[i]);
        free(old);
    }

    NameEntry* entries = nullptr;
    size_t capacity = 0;
    size_t count = 0;
};

// ---------------------------------------------------------------------------------------------
// Allocation log

constexpr size_t kLogBufferSize = 1048576;
constexpr size_t kScratchSize = 16384;
constexpr size_t kAllocHeaderSize = 4 + 8 + 8 + 4 + 4 + 4;
constexpr int kMaxLogFrames = int((kScratchSize - kAllocHeaderSize) / 8);
constexpr size_t kMaxFileName = 2048;

struct AllocLog {
    bool open = false;
    bool inside = false;  // set while a record is being made: the log's own work is not logged
    bool exitHookSet = false;
    char fileName[kMaxFileName + 1] = {};
    uint8_t* buffer = nullptr;
    size_t fill = 0;
    uint8_t* scratch = nullptr;
    MemLogFrame frames[kMaxLogFrames + 1] = {};
    NameTable names;
    int32_t nextId = 0;
};

// ---------------------------------------------------------------------------------------------
// Manager state. Made on first use and never destroyed, so blocks can be freed during static
// destruction of other files.

struct State {
    CMutex mutex;
    Pool pools[kPoolCount];
    std::vector<Chunk> chunks;  // sorted by address
    // Live large blocks by caller address, stored complemented so that a leak checker scanning this
    // table does not count the blocks as referenced. Ordered by complement: descending address.
    std::map<uintptr_t, size_t> large;
    int64_t totalLarge = 0;
    AllocLog log;
};

State& S() {
    static State* state = [] {
        auto* s = new State;
        s->mutex.Init("MemoryManagerMutex");
        return s;
    }();
    return *state;
}

std::atomic<MemLogBuiltinNameFn> g_builtinNameHook{nullptr};
std::atomic<MemLogScriptFramesFn> g_scriptFramesHook{nullptr};
std::atomic<int64_t> g_frameCount{0};
std::once_flag g_newHandlerOnce;

// Allocation labels of the calling thread: entries 1..31, the current one at `tagDepth`.
constexpr int kMaxTagDepth = 31;
thread_local bool t_tracked = false;
thread_local int t_tagDepth = 0;
thread_local const char* t_tags[kMaxTagDepth + 1] = {};

void* HeapAlloc(size_t size, bool clear) {
    void* p = clear ? calloc(1, size) : malloc(size);
    if (!p) OutOfMemoryHandler(static_cast<long long>(size));
    return p;
}

// --- pools -----------------------------------------------------------------------------------

int PoolIndexFor(size_t size) {
    if (size <= 8) return 0;
    if (size <= 16) return 1;
    if (size <= 32) return 2;
    if (size <= 64) return 3;
    return 4;
}

// The chunk holding p as one of its block addresses (live or free), or null.
Chunk* FindChunk(State& s, uintptr_t p) {
    auto it = std::upper_bound(s.chunks.begin(), s.chunks.end(), p,
                               [](uintptr_t v, const Chunk& c) { return v < c.first; });
    if (it == s.chunks.begin()) return nullptr;
    --it;
    if (p >= it->end) return nullptr;
    if ((p - it->first) & ((uintptr_t(1) << it->shift) - 1)) return nullptr;
    return &*it;
}

inline size_t BlockIndex(const Chunk& c, uintptr_t p) {
    return (p - c.first) / kPoolClasses[c.pool].blockSize;
}
inline bool IsUsed(const Chunk& c, size_t i) {
    return (c.used[i >> 6] >> (i & 63)) & 1;
}
inline void SetUsed(Chunk& c, size_t i, bool on) {
    if (on) {
        c.used[i >> 6] |= uint64_t(1) << (i & 63);
    } else {
        c.used[i >> 6] &= ~(uint64_t(1) << (i & 63));
    }
}

// The live pool block at p, or null.
Chunk* FindLivePoolBlock(State& s, void* p) {
    Chunk* c = FindChunk(s, reinterpret_cast<uintptr_t>(p));
    if (c && IsUsed(*c, BlockIndex(*c, reinterpret_cast<uintptr_t>(p)))) return c;
    return nullptr;
}

void AddChunk(State& s, int poolIndex) {
    const PoolClass& pc = kPoolClasses[poolIndex];
    Pool& pool = s.pools[poolIndex];
    size_t chunkSize = 8 + (pc.blocksPerChunk + 2) * pc.blockSize;
    auto* chunk = static_cast<uint8_t*>(HeapAlloc(chunkSize, false));
    memcpy(chunk, &pool.chunks, sizeof(void*));
    memset(chunk + 8, 0x78, chunkSize - 8);
    pool.chunks = chunk;

    uintptr_t base = reinterpret_cast<uintptr_t>(chunk) + 8;
    uintptr_t first = (base / pc.blockSize + 1) * pc.blockSize;
    for (size_t i = 0; i < pc.blocksPerChunk; ++i) {
        auto* block = reinterpret_cast<uint8_t*>(first + i * pc.blockSize);
        memcpy(block, &pool.freeList, sizeof(void*));
        pool.freeList = block;
        ASAN_POISON_MEMORY_REGION(block + sizeof(void*), pc.blockSize - sizeof(void*));
    }
    pool.freeCount += pc.blocksPerChunk;

    size_t words = (pc.blocksPerChunk + 63) / 64;
    auto* used = static_cast<uint64_t*>(HeapAlloc(words * sizeof(uint64_t), true));
    Chunk entry{first, first + pc.blocksPerChunk * pc.blockSize, poolIndex, pc.shift, used};
    auto at = std::upper_bound(s.chunks.begin(), s.chunks.end(), entry.first,
                               [](uintptr_t v, const Chunk& c) { return v < c.first; });
    s.chunks.insert(at, entry);
}

void* AllocFromPool(State& s, size_t size, bool clear) {
    if (size > kPoolClasses[kPoolCount - 1].blockSize) return nullptr;
    int poolIndex = PoolIndexFor(size);
    Pool& pool = s.pools[poolIndex];
    if (!pool.freeList) AddChunk(s, poolIndex);
    size_t blockSize = kPoolClasses[poolIndex].blockSize;
    auto* block = static_cast<uint8_t*>(pool.freeList);
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
    memcpy(&pool.freeList, block, sizeof(void*));
    pool.inUse++;
    pool.freeCount--;
    Chunk* c = FindChunk(s, reinterpret_cast<uintptr_t>(block));
    SetUsed(*c, BlockIndex(*c, reinterpret_cast<uintptr_t>(block)), true);
    if (clear) memset(block, 0, blockSize);
    return block;
}

void ReturnToPool(State& s, Chunk& c, void* p) {
    Pool& pool = s.pools[c.pool];
    size_t blockSize = kPoolClasses[c.pool].blockSize;
    SetUsed(c, BlockIndex(c, reinterpret_cast<uintptr_t>(p)), false);
    memcpy(p, &pool.freeList, sizeof(void*));
    pool.freeList = p;
    pool.inUse--;
    pool.freeCount++;
    ASAN_POISON_MEMORY_REGION(static_cast<uint8_t*>(p) + sizeof(void*), blockSize - sizeof(void*));
}

// --- large blocks ------------------------------------------------------------------------------

inline uintptr_t LargeKey(const void* p) {
    return ~reinterpret_cast<uintptr_t>(p);
}

// What the manager knows of a pointer.
enum class Kind { Unknown, Pool, Large, Interior };
struct Lookup {
    Kind kind = Kind::Unknown;
    size_t capacity = 0;  // usable bytes from the pointer on
    Chunk* chunk = nullptr;
};

Lookup Identify(State& s, void* p) {
    Lookup r;
    if (!p) return r;
    if (Chunk* c = FindLivePoolBlock(s, p)) {
        r.kind = Kind::Pool;
        r.capacity = kPoolClasses[c->pool].blockSize;
        r.chunk = c;
        return r;
    }
    // Smallest complement >= ~p: the live large block with the greatest start <= p.
    auto it = s.large.lower_bound(LargeKey(p));
    if (it == s.large.end()) return r;
    uintptr_t start = ~it->first;
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    size_t size = it->second;
    if (at == start) {
        r.kind = Kind::Large;
        r.capacity = size;
    } else if (at - start < size && at - start < kInteriorReach) {
        r.kind = Kind::Interior;
        r.capacity = size - (at - start);
    }
    return r;
}

void* AllocLarge(State& s, size_t size, bool clear) {
    if (size > SIZE_MAX - kLargeHeader) return nullptr;
    auto* base = static_cast<uint8_t*>(HeapAlloc(size + kLargeHeader, clear));
    uint64_t size64 = size;
    uint32_t marks[2] = {0xDEADC0DEu, 0xBAADB00Bu};
    memcpy(base, &size64, 8);
    memcpy(base + 8, marks, 8);
    void* p = base + kLargeHeader;
    s.large.emplace(LargeKey(p), size);
    s.totalLarge += static_cast<int64_t>(size);
    return p;
}

void FreeLarge(State& s, void* p) {
    auto it = s.large.find(LargeKey(p));
    s.totalLarge -= static_cast<int64_t>(it->second);
    s.large.erase(it);
    free(static_cast<uint8_t*>(p) - kLargeHeader);
}

// --- log ---------------------------------------------------------------------------------------

inline void Put32(uint8_t*& q, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        *q++ = uint8_t(v >> (8 * i));
}
inline void Put64(uint8_t*& q, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        *q++ = uint8_t(v >> (8 * i));
}

void FlushLogLocked(AllocLog& log) {
    if (!log.buffer || log.fill == 0) return;
    if (FILE* f = fopen(log.fileName, "ab")) {
        fwrite(log.buffer, 1, log.fill, f);
        fclose(f);
    }
    log.fill = 0;
}

void AppendRecord(AllocLog& log, const char tag[4], const void* body, size_t length) {
    if (length > kScratchSize) {
        if (TraceConsole) TraceConsole->Output("block too big (> 16384 bytes)\n");
        length = kScratchSize;
    }
    if (log.fill + 8 + length > kLogBufferSize) FlushLogLocked(log);
    uint8_t* q = log.buffer + log.fill;
    memcpy(q, tag, 4);
    q += 4;
    Put32(q, uint32_t(length));
    memcpy(q, body, length);
    log.fill += 8 + length;
}

// The log id of a name, writing its NAME record the first time it is met.
int32_t NameId(AllocLog& log, const char* text) {
    if (!text) return -1;
    uint32_t hash = NameTable::HashOf(text);
    int32_t id = log.names.Find(text, hash);
    if (id >= 0) return id;
    id = log.nextId++;
    log.names.Add(text, hash, id);
    AppendRecord(log, "NAME", text, strlen(text));
    return id;
}

void LogAlloc(State& s, void* p, size_t size) {
    AllocLog& log = s.log;
    if (!log.open || log.inside) return;
    log.inside = true;
    int32_t label = -1;
    int frameCount = 0;
    if (t_tracked) {
        MemLogBuiltinNameFn builtinHook = g_builtinNameHook.load();
        const char* builtin = builtinHook ? builtinHook() : nullptr;
        if (builtin) {
            label = NameId(log, builtin);
        } else if (t_tagDepth > 0 && t_tagDepth <= kMaxTagDepth) {
            label = NameId(log, t_tags[t_tagDepth]);
        }
        if (MemLogScriptFramesFn framesHook = g_scriptFramesHook.load()) {
            frameCount = framesHook(log.frames, kMaxLogFrames + 1);
            if (frameCount > kMaxLogFrames) {
                if (TraceConsole) TraceConsole->Output("block too big (> 16384 bytes)\n");
                frameCount = kMaxLogFrames;
            }
            if (frameCount < 0) frameCount = 0;
        }
    }
    // Frame names first: their NAME records must precede this record.
    uint8_t* q = log.scratch + kAllocHeaderSize;
    for (int i = 0; i < frameCount; ++i) {
        Put32(q, uint32_t(NameId(log, log.frames[i].name)));
        Put32(q, uint32_t(log.frames[i].line));
    }
    uint8_t* h = log.scratch;
    Put32(h, 0);
    Put64(h, reinterpret_cast<uintptr_t>(p));
    Put64(h, size);
    Put32(h, 0);
    Put32(h, uint32_t(label));
    Put32(h, uint32_t(frameCount));
    AppendRecord(log, "ALLC", log.scratch, size_t(q - log.scratch));
    log.inside = false;
}

void LogFree(State& s, void* p) {
    AllocLog& log = s.log;
    if (!log.open || log.inside) return;
    uint8_t body[12];
    uint8_t* q = body;
    Put32(q, 0);
    Put64(q, reinterpret_cast<uintptr_t>(p));
    AppendRecord(log, "FREE", body, sizeof body);
}

void FlushLogAtExit() {
    MemoryManager::FlushLog();
}

void NewHandler() {
    OutOfMemoryHandler(0);
}

[[noreturn]] void ReallocOfUnknown(State& s) {
    if (TraceConsole) TraceConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
    FlushLogLocked(s.log);
    abort();
}

}  // namespace

// -----------------------------------------------------------------------------------------------

void OutOfMemoryHandler(long long size) {
    if (!HeadlessMode) fprintf(stderr, "Fatal Memory Error: Out of Memory!\n");
    fprintf(stderr, "Out of Memory allocating %lld bytes\n", size);
    fflush(stderr);
    exit(-1);
}

void MemoryManager::Init(const char* commandLine) {
    State& s = S();
    std::call_once(g_newHandlerOnce, [] { std::set_new_handler(NewHandler); });
    if (!commandLine) return;
    const char* option = strstr(commandLine, "-memlog ");
    if (!option) return;
    CMutexLock lock(s.mutex);
    if (s.log.open) return;
    const char* name = option + strlen("-memlog ");
    size_t length = 0;
    while (name[length] && name[length] != ' ' && name[length] != '\t' && length < kMaxFileName)
        ++length;
    char fileName[kMaxFileName + 1];
    memcpy(fileName, name, length);
    fileName[length] = '\0';
    OpenLog(fileName);
}

// The public entries take the lock once; these do the work with it held.
namespace {
void* AllocRawLocked(State& s, size_t size, bool clear) {
    if (void* p = AllocFromPool(s, size, clear)) return p;
    return AllocLarge(s, size, clear);
}

void* AllocLocked(State& s, size_t size, bool clear) {
    void* p = AllocRawLocked(s, size, clear);
    if (p) LogAlloc(s, p, size);
    return p;
}

void FreeLocked(State& s, void* p, const Lookup& found) {
    LogFree(s, p);
    if (found.kind == Kind::Pool) {
        ReturnToPool(s, *found.chunk, p);
    } else if (found.kind == Kind::Large) {
        FreeLarge(s, p);
    }
    // Interior and unknown pointers are left alone.
}
}  // namespace

void* MemoryManager::Alloc(size_t size, const char*, int, bool clear) {
    if (size == 0) return nullptr;
    State& s = S();
    CMutexLock lock(s.mutex);
    return AllocLocked(s, size, clear);
}

void* MemoryManager::AllocRaw(size_t size, const char*, int, bool clear) {
    State& s = S();
    CMutexLock lock(s.mutex);
    return AllocRawLocked(s, size, clear);
}

void MemoryManager::Free(void* p) {
    if (!p) return;
    State& s = S();
    CMutexLock lock(s.mutex);
    FreeLocked(s, p, Identify(s, p));
}

void* MemoryManager::Realloc(void* p, size_t size, const char* file, int line) {
    if (!p) return size ? Alloc(size, file, line, true) : nullptr;
    State& s = S();
    CMutexLock lock(s.mutex);
    Lookup found = Identify(s, p);
    if (found.kind == Kind::Unknown) ReallocOfUnknown(s);
    if (found.capacity >= size) return p;
    // An interior pointer cannot move: growing one past its block's end is as wrong as an unknown one.
    if (found.kind == Kind::Interior) ReallocOfUnknown(s);
    void* n = AllocLocked(s, size, true);
    memcpy(n, p, found.capacity);
    FreeLocked(s, p, Identify(s, p));  // again: a new chunk may have moved the chunk table
    return n;
}

void* MemoryManager::SetLength(void** slot, size_t size, const char* file, int line) {
    *slot = Realloc(*slot, size, file, line);
    return *slot;
}

bool MemoryManager::IsAllocated(void* p) {
    if (!p) return false;
    State& s = S();
    CMutexLock lock(s.mutex);
    Kind kind = Identify(s, p).kind;
    return kind == Kind::Large || kind == Kind::Interior;
}

size_t MemoryManager::BlockSize(void* p) {
    if (!p) return 0;
    State& s = S();
    CMutexLock lock(s.mutex);
    return Identify(s, p).capacity;
}

void MemoryManager::PushTag(const char* label) {
    if (!t_tracked) return;
    if (t_tagDepth < kMaxTagDepth) t_tags[t_tagDepth + 1] = label;
    ++t_tagDepth;
}

void MemoryManager::PopTag() {
    if (!t_tracked || t_tagDepth <= 0) return;
    --t_tagDepth;
}

void MemoryManager::LogEvent(const char* format, ...) {
    State& s = S();
    CMutexLock lock(s.mutex);
    if (!s.log.open || s.log.inside || !format) return;
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    AppendRecord(s.log, "EVNT", text, strlen(text));
}

void MemoryManager::DumpTotal() {
    int64_t total = TotalLarge();
    if (TraceConsole)
        TraceConsole->Output("Total memory used = %lld(0x%08llx) bytes\n", static_cast<long long>(total),
                             static_cast<unsigned long long>(total));
}

void MemoryManager::NextFrame() {
    g_frameCount.fetch_add(1, std::memory_order_relaxed);
}
int64_t MemoryManager::FrameCount() {
    return g_frameCount.load(std::memory_order_relaxed);
}

void MemoryManager::SetThreadTracked(bool tracked) {
    t_tracked = tracked;
    if (!tracked) t_tagDepth = 0;
}
bool MemoryManager::IsThreadTracked() {
    return t_tracked;
}

int64_t MemoryManager::TotalLarge() {
    State& s = S();
    CMutexLock lock(s.mutex);
    return s.totalLarge;
}

void MemoryManager::FlushLog() {
    State& s = S();
    CMutexLock lock(s.mutex);
    FlushLogLocked(s.log);
}

void MemoryManager::CloseLog() {
    State& s = S();
    CMutexLock lock(s.mutex);
    AllocLog& log = s.log;
    if (!log.open) return;
    FlushLogLocked(log);
    free(log.buffer);
    free(log.scratch);
    log.buffer = log.scratch = nullptr;
    log.names.Clear();
    log.nextId = 0;
    log.open = false;
}

bool MemoryManager::OpenLog(const char* fileName) {
    if (!fileName || !*fileName || strlen(fileName) > kMaxFileName) return false;
    State& s = S();
    CMutexLock lock(s.mutex);
    AllocLog& log = s.log;
    if (log.open) CloseLog();
    FILE* f = fopen(fileName, "wb");
    if (!f) return false;
    fclose(f);
    snprintf(log.fileName, sizeof log.fileName, "%s", fileName);
    log.buffer = static_cast<uint8_t*>(HeapAlloc(kLogBufferSize, false));
    log.scratch = static_cast<uint8_t*>(HeapAlloc(kScratchSize, false));
    log.fill = 0;
    log.open = true;
    if (!log.exitHookSet) {
        log.exitHookSet = true;
        atexit(FlushLogAtExit);
    }
    return true;
}

void* Code_Alloc(size_t size) {
    return MemoryManager::Alloc(size, "Files/Code/Code_Main", 1165, false);
}
void* Code_Realloc(void* p, size_t size) {
    return MemoryManager::Realloc(p, size, "Files/Code/Code_Main", 1170);
}
void Code_Free(void* p) {
    MemoryManager::Free(p);
}

void MemoryManager_SetLogHooks(MemLogBuiltinNameFn builtinName, MemLogScriptFramesFn scriptFrames) {
    g_builtinNameHook.store(builtinName);
    g_scriptFramesHook.store(scriptFrames);
}
