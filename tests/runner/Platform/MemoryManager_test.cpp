#include "Platform/MemoryManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Console.h"

namespace {

uint8_t* Bytes(void* p) {
    return static_cast<uint8_t*>(p);
}

bool AllEqual(const void* p, size_t n, uint8_t value) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<const uint8_t*>(p)[i] != value) return false;
    return true;
}

std::string TempPath(const char* name) {
    return testing::TempDir() + "mm_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MemoryManager, SizeClassesAndAlignment) {
    EXPECT_EQ(MM_ALLOC(0, true), nullptr);
    struct Case {
        size_t request;
        size_t blockSize;  // what BlockSize reports
        bool large;
    } cases[] = {{1, 8, false},   {8, 8, false},    {9, 16, false},    {16, 16, false},  {17, 32, false},
                 {33, 64, false}, {65, 128, false}, {128, 128, false}, {129, 129, true}, {5000, 5000, true}};
    for (const Case& c : cases) {
        void* p = MM_ALLOC(c.request, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(MemoryManager::BlockSize(p), c.blockSize) << c.request;
        EXPECT_EQ(MemoryManager::IsAllocated(p), c.large) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (c.blockSize >= 16 ? 16 : 8), 0u) << c.request;
        EXPECT_TRUE(AllEqual(p, c.blockSize, 0)) << c.request;
        MM_FREE(p);
    }
}

TEST(MemoryManager, ReallocKeepsFittingBlocksAndZeroFillsGrowth) {
    void* p = MM_REALLOC(nullptr, 20);
    ASSERT_NE(p, nullptr);
    memset(p, 0xAB, 20);
    EXPECT_EQ(MM_REALLOC(p, 30), p);  // its pool block is 32 bytes
    EXPECT_EQ(MM_REALLOC(p, 0), p);   // blocks never shrink
    void* q = MM_REALLOC(p, 40);
    ASSERT_NE(q, p);
    EXPECT_TRUE(AllEqual(q, 20, 0xAB));
    EXPECT_TRUE(AllEqual(Bytes(q) + 20, 20, 0));
    EXPECT_EQ(MemoryManager::BlockSize(p), 0u);  // the old block went back to its pool

    // Large to larger: the requested bytes are kept, the rest is zero.
    void* big = MM_ALLOC(200, false);
    memset(big, 0xCD, 200);
    void* bigger = MM_REALLOC(big, 1000);
    EXPECT_TRUE(AllEqual(bigger, 200, 0xCD));
    EXPECT_TRUE(AllEqual(Bytes(bigger) + 200, 800, 0));
    EXPECT_EQ(MM_REALLOC(bigger, 1000), bigger);

    // SetLength grows an array in place through its slot.
    int32_t* array = nullptr;
    MM_SETLENGTH(&array, 10 * sizeof(int32_t));
    array[9] = 7;
    MM_SETLENGTH(&array, 100 * sizeof(int32_t));
    EXPECT_EQ(array[9], 7);
    EXPECT_TRUE(AllEqual(array + 10, 90 * sizeof(int32_t), 0));

    EXPECT_EQ(MM_REALLOC(nullptr, 0), nullptr);
    MM_FREE(q);
    MM_FREE(bigger);
    MM_FREE(array);
}

TEST(MemoryManager, FreedBlockIsHandedOutAgain) {
    for (size_t size : {1, 16, 100}) {
        void* p = MM_ALLOC(size, false);
        MM_FREE(p);
        void* q = MM_ALLOC(size, false);
        EXPECT_EQ(q, p) << size;
        MM_FREE(q);
    }
}

TEST(MemoryManager, LargeBlocksAreCountedAndInteriorPointersRecognised) {
    int64_t before = MemoryManager::TotalLarge();
    void* small = MM_ALLOC(128, false);
    EXPECT_EQ(MemoryManager::TotalLarge(), before);
    uint8_t* p = Bytes(MM_ALLOC(20000, false));
    EXPECT_EQ(MemoryManager::TotalLarge(), before + 20000);

    EXPECT_TRUE(MemoryManager::IsAllocated(p + 1));
    EXPECT_TRUE(MemoryManager::IsAllocated(p + 8191));
    EXPECT_FALSE(MemoryManager::IsAllocated(p + 8192));
    EXPECT_EQ(MemoryManager::BlockSize(p + 100), 20000u - 100);
    EXPECT_EQ(MM_REALLOC(p + 100, 50), p + 100);  // fits: stays where it is

    MM_FREE(p + 100);  // an interior pointer is not freed
    EXPECT_TRUE(MemoryManager::IsAllocated(p));
    EXPECT_EQ(MemoryManager::TotalLarge(), before + 20000);

    MM_FREE(p);
    EXPECT_EQ(MemoryManager::TotalLarge(), before);
    EXPECT_FALSE(MemoryManager::IsAllocated(p));
    MM_FREE(small);
}

TEST(MemoryManager, ForeignAndStalePointersAreLeftAlone) {
    int onStack = 0;
    void* fromHeap = malloc(64);
    MM_FREE(&onStack);
    MM_FREE(fromHeap);  // not handed to free(): freeing it below must be fine
    EXPECT_FALSE(MemoryManager::IsAllocated(fromHeap));
    EXPECT_EQ(MemoryManager::BlockSize(&onStack), 0u);
    free(fromHeap);

    // A second free of a pool block, or a pointer into one, must not corrupt the free list.
    void* a = MM_ALLOC(32, false);
    MM_FREE(Bytes(a) + 16);
    MM_FREE(a);
    MM_FREE(a);
    void* x = MM_ALLOC(32, false);
    void* y = MM_ALLOC(32, false);
    EXPECT_EQ(x, a);
    EXPECT_NE(y, a);

    // A second free of a large block is ignored as well.
    int64_t before = MemoryManager::TotalLarge();
    void* big = MM_ALLOC(300, false);
    MM_FREE(big);
    MM_FREE(big);
    EXPECT_EQ(MemoryManager::TotalLarge(), before);
    MM_FREE(x);
    MM_FREE(y);
}

TEST(MemoryManager, ThreadsShareThePools) {
    auto worker = [](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<std::pair<uint8_t*, size_t>> live;
        for (int i = 0; i < 20000; ++i) {
            if (live.size() < 64 && (live.empty() || rng() % 2)) {
                size_t size = 1 + rng() % 300;
                auto* p = Bytes(MM_ALLOC(size, false));
                memset(p, int(seed), size);
                live.emplace_back(p, size);
            } else {
                size_t k = rng() % live.size();
                ASSERT_TRUE(AllEqual(live[k].first, live[k].second, uint8_t(seed)));
                MM_FREE(live[k].first);
                live[k] = live.back();
                live.pop_back();
            }
        }
        for (auto& [p, size] : live)
            MM_FREE(p);
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t <= 4; ++t)
        threads.emplace_back(worker, t);
    for (auto& t : threads)
        t.join();
}

TEST(MemoryManagerDeathTest, ReallocOfAPointerNotOursStops) {
    std::string trace = TempPath("trace.txt");
    remove(trace.c_str());
    int onStack = 0;
    EXPECT_DEATH(
        {
            ConsoleDebugOutputFile = trace.c_str();
            MM_REALLOC(&onStack, 10);
        },
        "");
    EXPECT_NE(ReadFile(trace).find("Why are we reallocing a block that we didn't alloc?!\n"),
              std::string::npos);

    uint8_t* p = Bytes(MM_ALLOC(1000, false));
    EXPECT_DEATH(MM_REALLOC(p + 100, 2000), "");  // an interior pointer cannot grow past its block
    MM_FREE(p);
    remove(trace.c_str());
}

TEST(MemoryManagerDeathTest, OutOfMemoryEndsTheProcess) {
    EXPECT_EXIT(OutOfMemoryHandler(123), testing::ExitedWithCode(255),
                "Fatal Memory Error: Out of Memory!\nOut of Memory allocating 123 bytes");
    EXPECT_EXIT(
        {
            HeadlessMode = true;
            OutOfMemoryHandler(5);
        },
        testing::ExitedWithCode(255), "^Out of Memory allocating 5 bytes");
    MemoryManager::Init(nullptr);
    EXPECT_NE(std::get_new_handler(), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(MemoryManagerDeathTest, FreePoolBlocksArePoisoned) {
    auto* p = static_cast<volatile uint8_t*>(MM_ALLOC(64, false));
    MM_FREE(const_cast<uint8_t*>(p));
    EXPECT_DEATH(p[16] = 1, "use-after-poison");
}
#endif

// --- allocation log ------------------------------------------------------------------------------

struct Record {
    std::string tag;
    std::string body;
    uint32_t U32(size_t at) const {
        uint32_t v;
        memcpy(&v, body.data() + at, 4);
        return v;
    }
    uint64_t U64(size_t at) const {
        uint64_t v;
        memcpy(&v, body.data() + at, 8);
        return v;
    }
};

// An ALLC record decoded.
struct AllocRecord {
    uint64_t address;
    uint64_t size;
    int32_t label;
    std::vector<std::pair<int32_t, int32_t>> frames;
};

class MemoryManagerLog : public testing::Test {
protected:
    void SetUp() override {
        path = TempPath("memlog.bin");
        MemoryManager::SetThreadTracked(true);
    }
    void TearDown() override {
        MemoryManager::CloseLog();
        MemoryManager_SetLogHooks(nullptr, nullptr);
        MemoryManager::SetThreadTracked(false);
        remove(path.c_str());
    }

    // Closes the log and reads it back.
    void Load() {
        MemoryManager::CloseLog();
        std::string data = ReadFile(path);
        size_t at = 0;
        while (at + 8 <= data.size()) {
            uint32_t length;
            memcpy(&length, data.data() + at + 4, 4);
            ASSERT_LE(at + 8 + length, data.size());
            records.push_back({data.substr(at, 4), data.substr(at + 8, length)});
            at += 8 + length;
        }
        ASSERT_EQ(at, data.size());
        for (const Record& r : records) {
            if (r.tag == "NAME") {
                names.push_back(r.body);
            } else if (r.tag == "ALLC") {
                ASSERT_GE(r.body.size(), 32u);
                EXPECT_EQ(r.U32(0), 0u);
                EXPECT_EQ(r.U32(20), 0u);
                AllocRecord a{r.U64(4), r.U64(12), int32_t(r.U32(24)), {}};
                uint32_t count = r.U32(28);
                EXPECT_EQ(r.body.size(), 32u + 8 * count);
                for (uint32_t i = 0; i < count; ++i) {
                    int32_t id = int32_t(r.U32(32 + 8 * i));
                    // A name is written before its first use.
                    EXPECT_LT(size_t(id), names.size());
                    a.frames.emplace_back(id, int32_t(r.U32(36 + 8 * i)));
                }
                if (a.label >= 0) {
                    EXPECT_LT(size_t(a.label), names.size());
                }
                allocs.push_back(a);
            } else if (r.tag == "FREE") {
                ASSERT_EQ(r.body.size(), 12u);
                frees.push_back(r.U64(4));
            } else if (r.tag == "EVNT") {
                events.push_back(r.body);
            } else {
                ADD_FAILURE() << "unknown record " << r.tag;
            }
        }
    }

    const AllocRecord* AllocOf(void* p) const {
        for (const AllocRecord& a : allocs)
            if (a.address == reinterpret_cast<uintptr_t>(p)) return &a;
        return nullptr;
    }
    int32_t IdOf(const std::string& name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return int32_t(i);
        return -1;
    }

    std::string path;
    std::vector<Record> records;
    std::vector<std::string> names;
    std::vector<AllocRecord> allocs;
    std::vector<uint64_t> frees;
    std::vector<std::string> events;
};

TEST_F(MemoryManagerLog, RecordsLabelsFreesAndEvents) {
    std::string commandLine = "isofront -memlog " + path + " -game data.win";
    MemoryManager::Init(commandLine.c_str());

    MemoryManager::PushTag("string copy");
    void* a = MM_ALLOC(200, false);
    void* b = MM_ALLOC(200, false);
    MemoryManager::PopTag();
    void* unlabelled = MM_ALLOC(16, false);
    void* fromWorker = nullptr;
    std::thread([&] {
        MemoryManager::PushTag("ignored: not tracked");
        fromWorker = MM_ALLOC(200, false);
    }).join();
    MM_FREE(a);
    MemoryManager::LogEvent("Room %d", 3);
    Load();

    EXPECT_EQ(names, std::vector<std::string>{"string copy"});
    ASSERT_TRUE(AllocOf(a) && AllocOf(b) && AllocOf(unlabelled) && AllocOf(fromWorker));
    EXPECT_EQ(AllocOf(a)->size, 200u);
    EXPECT_EQ(AllocOf(a)->label, 0);
    EXPECT_EQ(AllocOf(b)->label, 0);
    EXPECT_EQ(AllocOf(unlabelled)->size, 16u);
    EXPECT_EQ(AllocOf(unlabelled)->label, -1);
    EXPECT_EQ(AllocOf(fromWorker)->label, -1);
    EXPECT_EQ(frees, std::vector<uint64_t>{reinterpret_cast<uintptr_t>(a)});
    EXPECT_EQ(events, std::vector<std::string>{"Room 3"});
    MM_FREE(b);
    MM_FREE(unlabelled);
    MM_FREE(fromWorker);
}

TEST_F(MemoryManagerLog, BuiltinNameAndScriptFramesOnTheTrackedThreadOnly) {
    ASSERT_TRUE(MemoryManager::OpenLog(path.c_str()));
    MemoryManager_SetLogHooks(
        []() -> const char* { return "ds_list_add"; },
        [](MemLogFrame* frames, int max) {
            const MemLogFrame mine[] = {{"scr_spawn_unit", 12}, {"obj_factory_Step", 7}};
            int n = std::min(max, 2);
            std::copy(mine, mine + n, frames);
            return n;
        });
    MemoryManager::PushTag("string copy");  // the built-in's name wins over the label
    void* mainBlock = MM_ALLOC(40, false);
    MemoryManager::PopTag();
    void* workerBlock = nullptr;
    std::thread([&] { workerBlock = MM_ALLOC(40, false); }).join();
    Load();

    ASSERT_TRUE(AllocOf(mainBlock) && AllocOf(workerBlock));
    EXPECT_EQ(AllocOf(mainBlock)->label, IdOf("ds_list_add"));
    using Frames = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(AllocOf(mainBlock)->frames,
              (Frames{{IdOf("scr_spawn_unit"), 12}, {IdOf("obj_factory_Step"), 7}}));
    EXPECT_EQ(AllocOf(workerBlock)->label, -1);
    EXPECT_TRUE(AllocOf(workerBlock)->frames.empty());
    EXPECT_EQ(IdOf("string copy"), -1);
    MM_FREE(mainBlock);
    MM_FREE(workerBlock);
}

TEST_F(MemoryManagerLog, NamesSharingAHashKeepTheirOwnIds) {
    // These two differ only in the top bit of their hash, which the table clears.
    ASSERT_EQ(MurmurHash3_String("label40777") & 0x7FFFFFFF, MurmurHash3_String("label76576") & 0x7FFFFFFF);
    ASSERT_TRUE(MemoryManager::OpenLog(path.c_str()));
    std::vector<void*> blocks;
    for (const char* label : {"label40777", "label76576", "label40777", ""}) {
        MemoryManager::PushTag(label);
        blocks.push_back(MM_ALLOC(8, false));
        MemoryManager::PopTag();
    }
    Load();
    EXPECT_EQ(names, (std::vector<std::string>{"label40777", "label76576", ""}));
    std::vector<int32_t> labels;
    for (void* p : blocks)
        labels.push_back(AllocOf(p) ? AllocOf(p)->label : -2);
    EXPECT_EQ(labels, (std::vector<int32_t>{0, 1, 0, 2}));
    for (void* p : blocks)
        MM_FREE(p);
}

TEST_F(MemoryManagerLog, LabelStackHolds31Labels) {
    ASSERT_TRUE(MemoryManager::OpenLog(path.c_str()));
    std::vector<std::string> labels;
    for (int i = 1; i <= 32; ++i)
        labels.push_back("stage " + std::to_string(i));
    for (const std::string& l : labels)
        MemoryManager::PushTag(l.c_str());
    void* tooDeep = MM_ALLOC(8, false);
    MemoryManager::PopTag();
    void* deepest = MM_ALLOC(8, false);
    for (int i = 0; i < 31; ++i)
        MemoryManager::PopTag();
    MemoryManager::PopTag();  // one more than pushed: stays at depth 0
    void* none = MM_ALLOC(8, false);
    Load();
    ASSERT_TRUE(AllocOf(tooDeep) && AllocOf(deepest) && AllocOf(none));
    EXPECT_EQ(AllocOf(tooDeep)->label, -1);
    EXPECT_EQ(AllocOf(deepest)->label, IdOf("stage 31"));
    EXPECT_EQ(AllocOf(none)->label, -1);
    for (void* p : {tooDeep, deepest, none})
        MM_FREE(p);
}

TEST_F(MemoryManagerLog, FullBufferIsWrittenOutInOrder) {
    ASSERT_TRUE(MemoryManager::OpenLog(path.c_str()));
    // About 2.8 MB of ALLC records: the 1 MB buffer goes to the file twice before the close.
    std::vector<void*> blocks;
    for (int i = 0; i < 70000; ++i)
        blocks.push_back(MM_ALLOC(1 + i % 8, false));
    MemoryManager::LogEvent("%s", std::string(600, 'e').c_str());  // cut to 511 characters
    Load();
    ASSERT_EQ(allocs.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(allocs[i].address, reinterpret_cast<uintptr_t>(blocks[i])) << i;
        ASSERT_EQ(allocs[i].size, 1 + i % 8) << i;
    }
    EXPECT_EQ(events, std::vector<std::string>{std::string(511, 'e')});
    for (void* p : blocks)
        MM_FREE(p);
}

}  // namespace
