#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Instance.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Save.h"
#include "Files/Variable/Variable.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "runner/IO/FileSandbox.h"
#include "runner/World/WorldTestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;
namespace fs = std::filesystem;

enum Obj { kA, kB };

void SetReal(ScriptValue* slot, double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    ScriptValue_Assign(slot, &v);
}
void SetText(ScriptValue* slot, const char* text) {
    ScriptValue v;
    ScriptValue_SetUndefined(&v);
    ScriptValue_MakeString(&v, text);
    ScriptValue_Assign(slot, &v);
    ScriptValue_Release(&v);
}

class SaveLoad : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        char pattern[] = "/tmp/savetest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = fs::canonical(pattern);
        fs::create_directories(top / "save");
        saveEnv.emplace("PLOVIK_SAVE_ROOT", (top / "save").c_str());
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();
        game.objects = {MakeObject("a"), MakeObject("b")};
        gamedata::Room kept = MakeRoom("kept", {{10, 20, kA, 100001}, {30, 40, kB, 100002}});
        kept.persistent = true;
        game.rooms = {kept, MakeRoom("other", {{5, 5, kB, 100003}}), MakeRoom("unused")};
        game.header.lastInstanceId = 100010;
        game.globalVariables = 4;
        game.instanceVariables = 3;
    }
    void TearDown() override {
        WorldTest::TearDown();
        saveEnv.reset();
        fs::remove_all(top);
    }

    // Starts the game in room 0 and gives it state worth saving.
    void StartWithState() {
        StartGame();
        ASSERT_NE(CurrentRoom, nullptr);
        CInstance* a = Instance_FindById(100001);
        a->alarm[0] = -1;
        a->alarm[3] = 17;
        a->path_index = -1;
        a->path_position = 0.25f;
        a->image_blend = 0xFFFFFF;
        a->image_alpha = 0.5f;
        a->timeline_index = 2;
        a->timeline_position = 7.5f;
        a->timeline_running = true;
        a->SetPosition(11.5f, 22.25f);
        CInstance* b = Instance_FindById(100002);
        b->path_index = 2;
        b->image_blend = 0x123456;
        b->alarm[11] = 300;
        SetReal(a->GetSlot(0), 42);
        SetText(a->GetSlot(2), "slot text");
        ScriptValue row;
        ScriptValue_SetUndefined(&row);
        SetReal(&row, 9);
        ScriptValue_SetIndexed(b->GetSlot(1), &row, ARRAY_ROW_STRIDE + 2);  // [1, 2] of an array
        SetText(GlobalObject->GetSlot(1), "global text");
        SetReal(GlobalObject->GetSlot(3), -8);
        Score = 1234;
        Lives = 3;
        Health = 55.5;
        ShowLives = true;
        ScriptString_Release(CaptionLives);
        CaptionLives = ScriptString_Create("Lives: ");
        StepCounter = 77;
    }

    // Everything a load may change, as one text.
    static std::string State() {
        std::ostringstream s;
        s << "score " << Score << " lives " << Lives << " health " << Health << " steps " << StepCounter
          << " caption " << (CaptionLives && CaptionLives->text ? CaptionLives->text : "-") << " room "
          << CurrentRoomIndex << " " << static_cast<const void*>(CurrentRoom) << " copies "
          << Room_LiveCopyCount() << " last id " << Room_LastInstanceId << " tile id " << Room_LastTileId
          << "\n";
        for (int32_t i = 0; i < Code_Variable_GlobalCount(); ++i)
            s << "global " << i << " " << ScriptValue_TextForm(GlobalObject->GetSlot(i)) << "\n";
        for (int32_t r = 0; r < Room_LiveCopyCount(); ++r) {
            CLiveRoom* room = Room_LiveCopy(r);
            if (!room) continue;
            for (CInstance* i = room->activeList.head; i; i = i->depthNext) {
                s << "room " << r << " " << static_cast<const void*>(i) << " id " << i->id << " object "
                  << i->object_index << " at " << i->x << "," << i->y << " alarm3 " << i->alarm[3]
                  << " mapped " << (Instance_FindById(i->id) == i);
                for (int32_t k = 0; k < 3; ++k) {
                    ScriptValue* v = i->FindSlot(k);
                    s << " [" << (v ? ScriptValue_TextForm(v) : std::string("none")) << "]";
                }
                s << "\n";
            }
        }
        return s.str();
    }

    // The saved game in a new buffer, read back from its start.
    int32_t SaveToBuffer() {
        const int32_t index = Buffer_Create(64, buffer_grow, 1);
        EXPECT_TRUE(SaveGameToBuffer(index));
        Buffer_Get(index)->Seek(0, 0);
        return index;
    }
    // A buffer holding `bytes`.
    static int32_t BufferOf(const std::vector<uint8_t>& bytes) {
        const int32_t index = Buffer_Create(static_cast<int32_t>(bytes.size()), buffer_fixed, 1);
        if (!bytes.empty()) memcpy(Buffer_Get(index)->data, bytes.data(), bytes.size());
        return index;
    }
    static std::vector<uint8_t> BytesOf(int32_t index) {
        IBuffer* b = Buffer_Get(index);
        return std::vector<uint8_t>(b->data, b->data + b->usedSize);
    }

    fs::path top;
    std::optional<file_test::ScopedEnv> saveEnv;
};

TEST_F(SaveLoad, InstancesGlobalsAndGameStateRoundTrip) {
    StartWithState();
    const std::string saved = State();
    const int32_t buffer = SaveToBuffer();

    // Change everything, then load.
    Score = 0;
    Health = 1;
    StepCounter = 5;
    SetText(GlobalObject->GetSlot(1), "changed");
    Instance_Destroy(Instance_FindById(100001));
    CurrentRoom->RemoveMarkedInstances();
    CurrentRoom->CreateInstance(1, 1, kB);
    ASSERT_TRUE(QueueLoad(buffer));
    EXPECT_TRUE(ExecuteQueuedLoad());
    EXPECT_FALSE(ExecuteQueuedLoad()) << "the queue is empty again";
    EXPECT_EQ(SaveGame_LastVersionRead(), SAVE_FORMAT_VERSION);

    // Instances are new objects with the saved state; compare everything but their addresses.
    auto withoutAddresses = [](std::string s) {
        std::string out;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find(" 0x");
            if (at != std::string::npos) line.erase(at, line.find(' ', at + 1) - at);
            out += line + "\n";
        }
        return out;
    };
    EXPECT_EQ(withoutAddresses(State()), withoutAddresses(saved));

    CInstance* a = Instance_FindById(100001);
    CInstance* b = Instance_FindById(100002);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->alarm[0], -1);
    EXPECT_EQ(a->path_index, -1);
    EXPECT_EQ(b->path_index, 2);
    EXPECT_EQ(b->alarm[11], 300);
    EXPECT_EQ(a->image_blend, 0xFFFFFF);
    EXPECT_EQ(b->image_blend, 0x123456);
    EXPECT_EQ(a->image_alpha, 0.5f);
    EXPECT_EQ(a->path_position, 0.25f);
    EXPECT_TRUE(a->timeline_running);
    EXPECT_EQ(a->timeline_position, 7.5f);
    ScriptValue element;
    ScriptValue_SetUndefined(&element);
    ASSERT_TRUE(ScriptValue_GetIndexed(&element, b->GetSlot(1), ARRAY_ROW_STRIDE + 2));
    EXPECT_EQ(element.real, 9.0);
    ScriptValue_Release(&element);
    EXPECT_EQ(Object_Instances(kA)->count, 1);
    EXPECT_EQ(Object_Instances(kB)->count, 1);

    // The next instance takes the id after the saved last one.
    EXPECT_EQ(CurrentRoom->CreateInstance(0, 0, kA)->id, 100011);
}

TEST_F(SaveLoad, RoomsOtherThanTheCurrentOneWaitToBeEntered) {
    StartWithState();
    Room_Goto(1);
    Room_Switch(PendingRoom);  // room 0 is persistent: its copy stays
    ASSERT_NE(Room_LiveCopy(0), nullptr);
    EXPECT_EQ(Room_LiveCopy(2), nullptr);
    const int32_t buffer = SaveToBuffer();
    Room_Switch(2);
    ASSERT_TRUE(QueueLoad(buffer));
    ASSERT_TRUE(ExecuteQueuedLoad());

    EXPECT_EQ(CurrentRoomIndex, 1);
    EXPECT_NE(Instance_FindById(100003), nullptr);
    ASSERT_NE(Room_LiveCopy(0), nullptr);
    EXPECT_EQ(Room_LiveCopy(2), nullptr) << "a slot without a live room stays without one";
    ASSERT_NE(Room_LiveCopy(0)->activeList.head, nullptr);
    EXPECT_EQ(Instance_FindById(100001), nullptr) << "not mapped until its room is entered";
    EXPECT_STREQ(Room_LiveCopy(0)->name, "kept");

    Room_Switch(0);
    CInstance* a = Instance_FindById(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->alarm[3], 17);
    EXPECT_EQ(ScriptValue_TextForm(a->GetSlot(2)), "slot text");
}

TEST_F(SaveLoad, FilesGoThroughTheSaveAreaAndOneFileLoadIsQueuedAtATime) {
    StartWithState();
    ASSERT_TRUE(SaveGame("games/one.sav"));
    ASSERT_TRUE(fs::exists(top / "save" / "games" / "one.sav"));
    EXPECT_FALSE(SaveGame("../outside.sav"));
    EXPECT_FALSE(fs::exists(top / "outside.sav"));
    Score = 1;

    trace.out.clear();
    EXPECT_FALSE(::LoadGame(nullptr));
    EXPECT_FALSE(::LoadGame("nothing.sav"));
    EXPECT_EQ(trace.out,
              "WARNING: Game load failed, null filename passed\n"
              "WARNING: Game load failed,  not found\n");

    ASSERT_TRUE(::LoadGame("games/one.sav"));
    trace.out.clear();
    EXPECT_FALSE(::LoadGame("games/one.sav"));
    EXPECT_FALSE(QueueLoad(0));
    EXPECT_EQ(trace.out,
              "WARNING: Load game being ignored due to load game already queued\n"
              "WARNING: Load game being ignored due to load game already queued\n");
    EXPECT_TRUE(ExecuteQueuedLoad());
    EXPECT_EQ(Score, 1234);
    for (int32_t i = 0; i < Buffer_Count(); ++i)
        EXPECT_EQ(Buffer_Get(i), nullptr) << "the file's buffer is gone after the load";

    trace.out.clear();
    EXPECT_FALSE(QueueLoad(99));
    EXPECT_EQ(trace.out, "WARNING: No buffer available for 99\n");

    // game_load asks for the room change; the main loop's room change then reads the file.
    SaveGameFunctions_Register();
    Score = 2;
    int id = -1;
    ASSERT_TRUE(Function_Find("game_load", &id));
    ScriptValue name, result;
    ScriptValue_SetUndefined(&name);
    ScriptValue_SetUndefined(&result);
    ScriptValue_MakeString(&name, "games/one.sav");
    Function_CallByIndexArray(nullptr, nullptr, &result, 1, id, &name);
    ScriptValue_Release(&name);
    EXPECT_EQ(PendingRoom, ROOM_LOAD_GAME);
    Run_LoadPendingGame();
    EXPECT_EQ(Score, 2) << "applied at the start of the next step";
    ExecuteQueuedLoad();  // the start of the step
    EXPECT_EQ(Score, 1234);
}

TEST_F(SaveLoad, TheLastQueuedBufferWins) {
    StartWithState();
    Score = 10;
    const int32_t first = SaveToBuffer();
    Score = 20;
    const int32_t second = SaveToBuffer();
    Score = 0;
    ASSERT_TRUE(QueueLoad(first));
    ASSERT_TRUE(QueueLoad(second));
    ASSERT_TRUE(ExecuteQueuedLoad());
    EXPECT_EQ(Score, 20);
    EXPECT_NE(Buffer_Get(first), nullptr) << "a script's buffer stays the script's";
}

TEST_F(SaveLoad, VirtualKeysTravelWithTheSave) {
    StartWithState();
    VirtualKey_Create();
    ASSERT_EQ(VirtualKey_Add(10, 20, 30, 40, 'A'), 1);
    ASSERT_EQ(VirtualKey_Add(1, 2, 3, 4, 'B'), 2);
    VirtualKey_Show(2);
    const std::vector<VirtualKeyRecord> before = VirtualKey_Save();
    const int32_t saved = SaveToBuffer();
    VirtualKey_ClearAll();
    VirtualKey_Add(7, 7, 7, 7, 'Z');
    ASSERT_TRUE(QueueLoad(saved));
    ASSERT_TRUE(ExecuteQueuedLoad());
    const std::vector<VirtualKeyRecord> after = VirtualKey_Save();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const VirtualKeyRecord &a = before[i], &b = after[i];
        EXPECT_EQ(
            (std::vector<int32_t>{a.flags, a.slot, a.x, a.y, a.right, a.bottom, a.width, a.height, a.key}),
            (std::vector<int32_t>{b.flags, b.slot, b.x, b.y, b.right, b.bottom, b.width, b.height, b.key}))
            << "entry " << i;
    }
    EXPECT_EQ(after[1].flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
}

TEST_F(SaveLoad, DamagedSavesChangeNothing) {
    StartWithState();
    const std::vector<uint8_t> good = BytesOf(SaveToBuffer());
    ASSERT_GT(good.size(), 200u);
    Score = 99;
    SetText(GlobalObject->GetSlot(1), "now");
    const std::string before = State();

    // Every truncation.
    for (size_t n = 0; n < good.size(); ++n) {
        trace.out.clear();
        ASSERT_TRUE(QueueLoad(BufferOf(std::vector<uint8_t>(good.begin(), good.begin() + n))));
        ASSERT_FALSE(ExecuteQueuedLoad()) << n;
        ASSERT_EQ(State(), before) << "cut at " << n;
        ASSERT_EQ(trace.out.rfind("WARNING: Game load failed, ", 0), 0u) << trace.out;
        Buffer_DeleteAll();
    }

    // Damaged words: the version, the current room pointing past the slots, a global count claiming
    // more than the file holds, a negative count.
    const std::string healthText = "Health: ";
    auto at = std::search(good.begin(), good.end(), healthText.begin(), healthText.end());
    ASSERT_NE(at, good.end());
    const size_t globalsAt = static_cast<size_t>(at - good.begin()) + healthText.size() + 1 + 3 * 4;
    ASSERT_EQ(good[globalsAt], 4) << "the game's four globals";
    // The second instance's id (100002, once in the save) made the first one's.
    const uint8_t secondId[4] = {0xA2, 0x86, 0x01, 0};
    auto idAt = std::search(good.begin(), good.end(), secondId, secondId + 4);
    ASSERT_NE(idAt, good.end());
    ASSERT_EQ(std::search(idAt + 1, good.end(), secondId, secondId + 4), good.end());
    struct Damage {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Damage damages[] = {
        {"version 850", 0, {0x52, 0x03, 0, 0}},
        {"current room", 8, {9, 0, 0, 0}},
        {"global count", globalsAt, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"negative global count", globalsAt, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"fewer globals than the game has", globalsAt, {3, 0, 0, 0}},
        {"two instances share an id", static_cast<size_t>(idAt - good.begin()), {0xA1, 0x86, 0x01, 0}},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.at));
        ASSERT_TRUE(QueueLoad(BufferOf(bytes)));
        trace.out.clear();
        EXPECT_FALSE(ExecuteQueuedLoad()) << d.what;
        EXPECT_EQ(State(), before) << d.what;
        EXPECT_EQ(trace.out.rfind("WARNING: Game load failed, ", 0), 0u) << d.what << ": " << trace.out;
        Buffer_DeleteAll();
    }

    // A file whose first word is not 851.
    std::vector<uint8_t> wrong = good;
    wrong[0] = 0x50;
    std::ofstream(top / "save" / "old.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wrong.data()), static_cast<std::streamsize>(wrong.size()));
    trace.out.clear();
    ASSERT_TRUE(::LoadGame("old.sav"));
    EXPECT_FALSE(ExecuteQueuedLoad());
    EXPECT_EQ(SaveGame_LastVersionRead(), 0x350);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(trace.out, "WARNING: Game load failed, the save's format version is 848, not 851\n");
}

TEST_F(SaveLoad, ASlotCountMismatchWarnsAndKeepsTheStoredValues) {
    StartWithState();
    const int32_t buffer = SaveToBuffer();
    Code_Variable_SetCounts(Code_Variable_GlobalCount(), 2);
    trace.out.clear();
    ASSERT_TRUE(QueueLoad(buffer));
    ASSERT_TRUE(ExecuteQueuedLoad());
    EXPECT_NE(trace.out.find("WARNING! game_load variable mismatch - unpredictable results!"),
              std::string::npos);
    CInstance* a = Instance_FindById(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ScriptValue_TextForm(a->GetSlot(2)), "slot text") << "stored under its slot number";
}

TEST_F(SaveLoad, APhysicsRoomReportsWhenSaved) {
    StartWithState();
    CurrentRoom->physicsWorld = this;  // any world
    SaveToBuffer();
    CurrentRoom->physicsWorld = nullptr;
    const char* last = Error_GetLastErrorText();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(std::string(last).find("ERROR: game_save unavailable for rooms using physics"),
              std::string::npos);
    TakeReport();
}

}  // namespace
