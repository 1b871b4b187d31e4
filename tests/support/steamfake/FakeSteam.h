// The tests' stand-in for the platform service library: built as libsteam_api.so in a folder of
// the test build, it exports every entry point the binding looks up, hands out one object that
// implements every interface, records each call as a line, answers from settings the tests make,
// and delivers the notifications and call results the tests post inside SteamAPI_RunCallbacks.
//
// The tests reach its state through FakeSteam_Control (found with dlsym on the loaded library).
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files/Steam/Steam_Interfaces.h"

struct FakeSteamControl {
    // ---- What was called, one line each: "Name(arguments)" ----
    std::vector<std::string> calls;
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    // ---- Answers ----
    bool initSafe = true;
    bool loggedOn = true;
    uint64_t steamId = 0x0110000100000005ull;
    AppId_t appId = 480;
    std::string missingInterface;  // the version whose getter answers null
    // Answers by method name (bools: 0 or 1; calls: 0 gives no call handle); others answer true.
    std::map<std::string, int64_t> answers;
    int64_t Answer(const std::string& name, int64_t otherwise) const {
        auto it = answers.find(name);
        return it == answers.end() ? otherwise : it->second;
    }
    std::string personaName = "player";
    std::map<uint64_t, std::string> friendNames;
    std::map<uint64_t, std::string> boardNames;
    // Downloaded entries by index; an index past the end gives a made-up entry.
    struct Entry {
        LeaderboardEntry_t entry;
        std::vector<int32_t> details;
    };
    std::vector<Entry> entries;
    std::vector<PublishedFileId_t> subscribed;
    std::map<PublishedFileId_t, uint32_t> itemStates;
    std::map<PublishedFileId_t, std::string> itemFolders;
    std::vector<SteamUGCDetails_t> queryResults;
    std::map<std::string, std::string> files;  // cloud storage

    // ---- Calls handed out: the last handle of each method ----
    SteamAPICall_t nextCall = 100;
    std::map<std::string, SteamAPICall_t> lastCall;

    // ---- Registered objects and what waits for the next run of callbacks ----
    std::multimap<int, SteamCallbackBase*> notifications;
    std::map<SteamAPICall_t, SteamCallbackBase*> callResults;
    SteamWarningHook_t warningHook = nullptr;
    struct Pending {
        bool notification;
        int number;
        SteamAPICall_t call;
        std::vector<uint8_t> data;
        bool ioFailure;
    };
    std::vector<Pending> pending;

    template <typename T>
    void Notify(const T& data) {
        pending.push_back({true, T::Number, 0, Bytes(data), false});
    }
    template <typename T>
    void Complete(SteamAPICall_t call, const T& data, bool ioFailure = false) {
        pending.push_back({false, T::Number, call, Bytes(data), ioFailure});
    }
    template <typename T>
    static std::vector<uint8_t> Bytes(const T& data) {
        std::vector<uint8_t> bytes(sizeof(T));
        memcpy(bytes.data(), &data, sizeof(T));
        return bytes;
    }
};

extern "C" FakeSteamControl* FakeSteam_Control();

// The control of the fake loaded from `folder` (it must be loaded already), or null. The handle
// keeps the library loaded until FakeSteam_Release.
inline FakeSteamControl* FakeSteam_Attach(const std::string& folder, void** handle) {
    *handle = dlopen((folder + "/libsteam_api.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!*handle) return nullptr;
    auto control = reinterpret_cast<FakeSteamControl* (*)()>(dlsym(*handle, "FakeSteam_Control"));
    return control ? control() : nullptr;
}
inline void FakeSteam_Release(void** handle) {
    if (*handle) dlclose(*handle);
    *handle = nullptr;
}
