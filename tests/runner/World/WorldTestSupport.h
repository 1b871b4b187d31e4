// Test worlds: objects and rooms written with the data-file writer and loaded, whose events are
// entries of a small code table that run per-test handlers. Handler n runs for code id n.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Files/IO/IO_Process.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_With.h"
#include "Files/Room/Room_Run.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable_Builtin.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace world {

constexpr int kHandlerCount = 24;
using Handler = std::function<void(CInstance* self, CInstance* other)>;

inline std::array<Handler, kHandlerCount>& Handlers() {
    static std::array<Handler, kHandlerCount> handlers;
    return handlers;
}

template <int N>
void Entry(CInstance* self, CInstance* other, ScriptValue*, int, ScriptValue**) {
    if (Handlers()[N]) Handlers()[N](self, other);
}

template <int... N>
std::array<CompiledCodeEntry, sizeof...(N)> MakeTable(std::integer_sequence<int, N...>) {
    return {CompiledCodeEntry{"wql_test_entry", Entry<N>}...};
}

inline const CompiledCodeEntry* CodeTable() {
    static const auto table = MakeTable(std::make_integer_sequence<int, kHandlerCount>{});
    return table.data();
}

// An object with events given as {type, number, code id}.
inline gamedata::Object MakeObject(const std::string& name, int32_t parent = -1,
                                   std::vector<gamedata::Event> events = {}) {
    gamedata::Object o;
    o.name = name;
    o.parent = parent;
    o.events = std::move(events);
    return o;
}

inline gamedata::Room MakeRoom(const std::string& name, std::vector<gamedata::RoomInstance> instances = {}) {
    gamedata::Room r;
    r.name = name;
    r.instances = std::move(instances);
    return r;
}

// A new sprite of `frames` solid w x h frames with its origin at (xo, yo): its mask box is the whole
// frame. Its index (0 for the first after Sprite_Init).
inline int32_t AddSolidSprite(int32_t w, int32_t h, int32_t frames, int32_t xo, int32_t yo, bool precise) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * frames * h, 0xFFFFFFFFu);
    int32_t index = Sprite_CreateEmpty();
    Sprite_Get(index)->LoadFromPixels(pixels.data(), w * frames, h, frames, precise, false, false, xo, yo, true);
    return index;
}

}  // namespace world

// A loaded game with an empty world around it; everything the world keeps is released after each
// test.
class WorldTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        info.codeTable = world::CodeTable();
        info.codeCount = world::kHandlerCount;
        GameData_SetCompiledGame(&info);
        Process_SetExitRoutine([](int code) { ExitCodes().push_back(code); });
        ExitCodes().clear();
        for (auto& h : world::Handlers())
            h = nullptr;
        Variable_BuiltIn_Init();
        game.instanceVariables = 8;
        game.globalVariables = 4;
    }
    void TearDown() override {
        GameDataTest::TearDown();
        for (auto& h : world::Handlers())
            h = nullptr;
    }

    static std::vector<int>& ExitCodes() {
        static std::vector<int> codes;
        return codes;
    }

    // Writes and loads `game`, then builds the event lists.
    void LoadGame() {
        ASSERT_TRUE(Load(game)) << GameData_File.Error();
        BuildObjectEventLists();
    }
    // Loads and enters the first room as the game start does.
    void StartGame() {
        LoadGame();
        StartFirstRoom();
    }
    // A live room made from room `index` (no room-start events), as the current room.
    CLiveRoom* EnterRoomQuietly(int32_t index) {
        auto* room = new CLiveRoom();
        room->CopyFrom(Room_Get(index), false);
        Run_SetCurrentRoom(room);
        CurrentRoomIndex = index;
        return room;
    }
    // The last script error shown or logged ("" when none), and a fresh start for the next.
    static std::string TakeReport() {
        const char* text = Error_GetLastErrorText();
        std::string out = text ? text : "";
        Error_ResetReportState();
        PendingRoom = ROOM_NONE;
        return out;
    }

    gamedata::GameData game;
};
