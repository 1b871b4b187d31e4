// Asynchronous buffer saves and loads: requests on the request list, done at the next
// asynchronous pass and reported as Save-Load events (72), alone or in named groups.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Async.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_LoadSave.h"
#include "runner/IO/FileSandbox.h"
#include "runner/Run/Run_TestSupport.h"
#include "support/ErrorCapture.h"
#include "support/OwnedValue.h"

namespace {

namespace fs = std::filesystem;
using world::MakeObject;
using world::MakeRoom;

struct SaveLoadEvent {
    double id, status, error;
    bool operator==(const SaveLoadEvent&) const = default;
};

std::vector<SaveLoadEvent>& Events() {
    static std::vector<SaveLoadEvent> events;
    return events;
}

double RealAt(CDS_Map* map, const char* key) {
    const testsupport::Val k(key);
    const CDS_MapEntry* entry = map ? map->Find(&k.v) : nullptr;
    return entry ? entry->value.real : -1;
}

class BufferAsync : public PhaseTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bufferasync_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        save = top / "save";
        bundle = top / "bundle";
        fs::create_directories(bundle);
        saveEnv.emplace("PLOVIK_SAVE_ROOT", save.c_str());
        PhaseTest::SetUp();
        LoadSave_SetBundleRoot(bundle.c_str());
        Events().clear();
        game.objects = {MakeObject("watcher", -1, {{EVENT_OTHER, 72, {0}}})};
        game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
        world::Handlers()[0] = [](CInstance*, CInstance*) {
            CDS_Map* map = DsMap_Get(AsyncLoadMap);
            Events().push_back({RealAt(map, "id"), RealAt(map, "status"), RealAt(map, "error")});
        };
        StartGame();
    }
    void TearDown() override {
        PhaseTest::TearDown();
        LoadSave_SetBundleRoot(nullptr);
        saveEnv.reset();
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    static std::string Get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static void Put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static int32_t BufferHolding(const char* bytes, int32_t type = buffer_fixed) {
        const int32_t n = static_cast<int32_t>(strlen(bytes));
        const int32_t index = Buffer_Create(n, type, 1);
        memcpy(Buffer_Get(index)->data, bytes, static_cast<size_t>(n));
        return index;
    }
    static std::string Contents(int32_t index) {
        const IBuffer* b = Buffer_Get(index);
        return std::string(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->size));
    }

    fs::path top, save, bundle;
    std::optional<file_test::ScopedEnv> saveEnv;
    ErrorCapture fatal;
};

TEST_F(BufferAsync, ASaveOutsideAGroupIsWrittenUnderDefaultAtTheNextPass) {
    const int32_t b = BufferHolding("abcd");
    const int32_t expectedId = Async_PeekRequestId();
    const int32_t id = Buffer_SaveAsync(b, "f.bin", 1, 2);
    EXPECT_EQ(id, expectedId);
    memcpy(Buffer_Get(b)->data, "wxyz", 4);  // the bytes were taken when the save was queued
    EXPECT_FALSE(fs::exists(save / "default/f.bin"));
    EXPECT_TRUE(Events().empty());
    HandleAsync();
    EXPECT_EQ(Get(save / "default/f.bin"), "bc");
    EXPECT_EQ(Events(), (std::vector<SaveLoadEvent>{{static_cast<double>(id), 1, 0}}));
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_EQ(AsyncLoadMap, -1);
}

TEST_F(BufferAsync, AGroupIsOneRequestAndOneEvent) {
    const int32_t a = BufferHolding("one"), b = BufferHolding("two");
    Buffer_AsyncGroupBegin("slot1");
    EXPECT_EQ(Buffer_SaveAsync(a, "a.txt", 0, 3), -1);
    EXPECT_EQ(Buffer_SaveAsync(b, "b.txt", 0, 3), -1);
    EXPECT_EQ(Async_RequestHead(), nullptr);
    const int32_t id = Buffer_AsyncGroupEnd();
    EXPECT_GE(id, 0);
    HandleAsync();
    EXPECT_EQ(Get(save / "slot1/a.txt"), "one");
    EXPECT_EQ(Get(save / "slot1/b.txt"), "two");
    EXPECT_EQ(Events(), (std::vector<SaveLoadEvent>{{static_cast<double>(id), 1, 0}}));
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(BufferAsync, LoadsLookInTheGroupFolderThenTheirPlainNameAndGrowTheBuffer) {
    Put(save / "plain.bin", "PLAIN");
    Put(save / "g/both.bin", "GROUP");
    Put(save / "both.bin", "other");
    const int32_t first = BufferHolding("..", buffer_fixed), second = BufferHolding("..", buffer_fixed);
    Buffer_AsyncGroupBegin("g");
    Buffer_LoadAsync(first, "plain.bin", 1, -1);
    Buffer_LoadAsync(second, "both.bin", 0, 3);
    // The targets are pinned until the request has run.
    EXPECT_EQ(Buffer_Get(first)->useCount, 1);
    const int32_t id = Buffer_AsyncGroupEnd();
    HandleAsync();
    EXPECT_EQ(Contents(first), ".PLAIN");  // even a fixed buffer grows to take the file
    EXPECT_EQ(Contents(second), "GRO");
    EXPECT_EQ(Buffer_Get(first)->useCount, 0);
    EXPECT_EQ(Events(), (std::vector<SaveLoadEvent>{{static_cast<double>(id), 1, 0}}));
}

TEST_F(BufferAsync, AnEntryThatFailsMakesTheStatusZeroAndTheOthersStillRun) {
    const int32_t b = BufferHolding("abcd");
    const struct {
        const char* name;
        int32_t buffer, offset, size;
    } saves[] = {
        {"bad index", 99, 0, 1},
        {"range past the end", b, 2, 3},
        {"negative size", b, 0, -1},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.name);
        Events().clear();
        Buffer_AsyncGroupBegin("s");
        Buffer_SaveAsync(c.buffer, "bad.bin", c.offset, c.size);
        Buffer_SaveAsync(b, "good.bin", 0, 4);
        const int32_t id = Buffer_AsyncGroupEnd();
        HandleAsync();
        EXPECT_EQ(Get(save / "s/good.bin"), "abcd");
        EXPECT_FALSE(fs::exists(save / "s/bad.bin"));
        EXPECT_EQ(Events(), (std::vector<SaveLoadEvent>{{static_cast<double>(id), 0, 0}}));
    }
    // A load of a missing file, into a missing buffer, or past the buffer's end.
    Put(save / "there.bin", "x");
    const struct {
        const char* file;
        int32_t buffer, offset;
    } loads[] = {{"missing.bin", b, 0}, {"there.bin", 77, 0}, {"there.bin", b, 5}};
    for (const auto& c : loads) {
        SCOPED_TRACE(c.file);
        Events().clear();
        const int32_t id = Buffer_LoadAsync(c.buffer, c.file, c.offset, -1);
        HandleAsync();
        EXPECT_EQ(Events(), (std::vector<SaveLoadEvent>{{static_cast<double>(id), 0, 0}}));
    }
    EXPECT_EQ(Contents(b), "abcd");
    EXPECT_EQ(Buffer_Get(b)->useCount, 0);
}

TEST_F(BufferAsync, MisuseOfGroupsIsFatal) {
    const int32_t b = BufferHolding("abcd");
    const struct {
        const char* name;
        void (*misuse)(int32_t buffer);
        const char* text;
    } cases[] = {
        {"blank in the name", [](int32_t) { Buffer_AsyncGroupBegin("my slot"); },
         "Group name should not contain whitespace or slash characters."},
        {"slash in the name", [](int32_t) { Buffer_AsyncGroupBegin("a/b"); },
         "Group name should not contain whitespace or slash characters."},
        {"two groups",
         [](int32_t) {
             Buffer_AsyncGroupBegin("one");
             Buffer_AsyncGroupBegin("two");
         },
         "only one buffer group at a time"},
        {"end without begin", [](int32_t) { Buffer_AsyncGroupEnd(); }, "no matching buffer_group_begin"},
        {"empty group",
         [](int32_t) {
             Buffer_AsyncGroupBegin("empty");
             Buffer_AsyncGroupEnd();
         },
         "no content in group to save"},
        {"load after save",
         [](int32_t buffer) {
             Buffer_AsyncGroupBegin("mixed");
             Buffer_SaveAsync(buffer, "a", 0, 1);
             Buffer_LoadAsync(buffer, "b", 0, 1);
         },
         "mixing async save and loads in the same group"},
        {"save after load",
         [](int32_t buffer) {
             Buffer_AsyncGroupBegin("mixed");
             Buffer_LoadAsync(buffer, "b", 0, 1);
             Buffer_SaveAsync(buffer, "a", 0, 1);
         },
         "mixing async save and loads in the same group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorCapture::Messages().clear();
        c.misuse(b);
        ASSERT_EQ(fatal.messages().size(), 1u);
        EXPECT_NE(fatal.last().find(c.text), std::string::npos) << fatal.last();
        Buffer_AsyncReset();
    }
    // The reset let go of the pinned buffer.
    EXPECT_EQ(Buffer_Get(b)->useCount, 0);
}

TEST_F(BufferAsync, ALoadGroupMayNotMixBundleAndSaveAreaFiles) {
    Put(bundle / "shipped.bin", "s");
    Put(save / "mine.bin", "m");
    file_test::RecordingConsole trace;
    tagIConsole* saved = TraceConsole;
    TraceConsole = &trace;
    const int32_t b = BufferHolding("..");
    Buffer_AsyncGroupBegin("g");
    Buffer_LoadAsync(b, "shipped.bin", 0, -1);
    Buffer_LoadAsync(b, "mine.bin", 0, -1);
    EXPECT_EQ(Buffer_AsyncGroupEnd(), -1);
    TraceConsole = saved;
    EXPECT_NE(trace.lines.find("LOAD: checking file mine.bin\nLOAD: checking file shipped.bin\n"
                               "LOAD: numFiles 2, numBundleFiles 1\n"),
              std::string::npos);
    ASSERT_EQ(fatal.messages().size(), 1u);
    EXPECT_NE(fatal.last().find("Do not mix buffer loads from bundle and savedata in one group."), std::string::npos);
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_EQ(Buffer_Get(b)->useCount, 0);
}

TEST_F(BufferAsync, GroupOptionsAnswerOneForTheDialogTexts) {
    testsupport::Val values[] = {"text", testsupport::Val::Bool(true), 3, "/tmp/elsewhere"};
    const struct {
        const char* option;
        int valueIndex;
        int32_t result;
    } cases[] = {{"subtitle", 0, 1},     {"slottitle", 0, 1},    {"showdialog", 1, 1}, {"savepadindex", 2, 0},
                 {"saveslotsize", 2, 0}, {"temprloc", 3, 0},     {"Subtitle", 0, 0},   {"other", 2, 0}};
    ScriptValue args[4];
    for (int i = 0; i < 4; ++i)
        args[i] = values[i].v;
    for (const auto& c : cases)
        EXPECT_EQ(Buffer_AsyncGroupOption(c.option, args, c.valueIndex), c.result) << c.option;
    EXPECT_TRUE(AllowedPath_ContainsPrefix(&AllowedPaths_Write, "/tmp/elsewhere"));
}

}  // namespace
