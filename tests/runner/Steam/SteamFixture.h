// A program folder of the test's own, a game header with an application id, the service's
// start and the fake library's record of calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Steam/Steam.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "support/OwnedValue.h"
#include "support/steamfake/FakeSteam.h"

namespace steamtest {

using testsupport::Val;

class SteamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        savedTrace = TraceConsole;
        TraceConsole = &trace;
        HeadlessMode = true;
        char pattern[] = "/tmp/steamtest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Steam_SetProgramFolder(folder.c_str());
    }
    void TearDown() override {
        Runtime_ResetAll();
        FakeSteam_Release(&handle);
        GameData_Header.steamAppId = 0;
        TraceConsole = savedTrace;
        std::filesystem::remove_all(folder);
    }

    // Puts a build of the fake library into the program folder.
    void InstallFake(const char* from) {
        std::filesystem::copy_file(std::string(from) + "/libsteam_api.so", folder + "/libsteam_api.so");
    }

    // Registers the rows of a game with this application id (the start runs first).
    void Start(int32_t appId) {
        GameData_Header.steamAppId = appId;
        Function_Clear();
        Steam_RegisterBuiltins();
        if (!fake) fake = FakeSteam_Attach(folder, &handle);
    }

    // Starts against the whole fake, with the stats received.
    void StartWithFake() {
        InstallFake(STEAM_FAKE_FOLDER);
        Start(480);
        ASSERT_NE(fake, nullptr);
        ASSERT_TRUE(Steam_IsInitialised());
        fake->calls.clear();
    }

    void StatsReceived() {
        fake->Notify(UserStatsReceived_t{480, 1, fake->steamId});
        Steam_Tick();
    }

    Val Call(const char* name, std::initializer_list<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values;
        for (const Val& a : args)
            values.push_back(a.v);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        if (id >= 0)
            Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        Val out = Val::Of(&result);
        ScriptValue_Release(&result);
        return out;
    }

    // The calls the fake saw since the last look, then forgets them.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        calls.swap(fake->calls);
        calls.erase(std::remove(calls.begin(), calls.end(), "SteamAPI_RunCallbacks"), calls.end());
        return calls;
    }

    // Every finished asynchronous result in queue order: its event number and its map's entries as
    // text; the results are taken off the queue.
    struct Event {
        int32_t number;
        std::map<std::string, std::string> keys;
        std::string Key(const char* key) const {
            auto it = keys.find(key);
            return it == keys.end() ? "<none>" : it->second;
        }
    };
    std::vector<Event> TakeEvents() {
        std::vector<HTTP_REQ_CONTEXT*> done;
        for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next)
            if (c->state == ASYNC_DONE) done.push_back(c);
        std::vector<Event> events;
        for (HTTP_REQ_CONTEXT* c : done) {
            int32_t map = -1;
            Event e{c->process(c, c->userData, &map), {}};
            if (CDS_Map* m = DsMap_Get(map)) {
                m->ForEach([&](const CDS_MapEntry* entry) {
                    ScriptValue key = entry->key, value = entry->value;
                    std::string text = ScriptValue_TextForm(&value);
                    if (value.Is(ValueKind::String)) text = ScriptValue_GetText(&value);
                    if (value.Is(ValueKind::Int64)) text = "int64 " + std::to_string(value.i64);
                    e.keys[ScriptValue_GetText(&key)] = text;
                });
            }
            events.push_back(e);
            DsMap_Delete(map);
            Async_RemoveRequest(c);
        }
        return events;
    }

    RecordingConsole trace;
    tagIConsole* savedTrace = nullptr;
    std::string folder;
    void* handle = nullptr;
    FakeSteamControl* fake = nullptr;
};

}  // namespace steamtest
