// The request list as the asynchronous phase walks it: queued events, progress, order and cleanup.
#include <gtest/gtest.h>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Run/Run_Phases.h"
#include "Run_TestSupport.h"
#include "support/OwnedValue.h"

namespace {
using world::MakeObject;
using world::MakeRoom;
using Lines = std::vector<std::string>;

class AsyncRequests : public PhaseTest {
protected:
    // One instance with handlers for the HTTP (62), dialog (63) and save/load (72) events; each
    // logs the event and what async_load named.
    void StartWatcher() {
        game.objects = {MakeObject("n", -1, {{EVENT_OTHER, 62, {0}}, {EVENT_OTHER, 63, {1}}, {EVENT_OTHER, 72, {2}}})};
        game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
        for (int code : {0, 1, 2}) {
            world::Handlers()[code] = [this, code](CInstance*, CInstance*) {
                Log().push_back(std::to_string(code == 0 ? 62 : code == 1 ? 63 : 72) + " map " +
                                std::to_string(AsyncLoadMap));
                if (onEvent) onEvent();
            };
        }
        StartGame();
    }
    std::function<void()> onEvent;
};

// The number under `key` in the map, or -1 when it has none.
double RealAt(CDS_Map* map, const char* key) {
    const testsupport::Val k(key);
    const CDS_MapEntry* entry = map->Find(&k.v);
    return entry ? entry->value.real : -1;
}

int32_t CountRequests() {
    int32_t n = 0;
    for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next) ++n;
    return n;
}

TEST_F(AsyncRequests, QueuedEventsComeAtTheNextPassInCallOrderEachWithItsMap) {
    StartWatcher();
    const int32_t a = DsMap_CreateFromPairs({{"k", 1, nullptr}});
    const int32_t b = DsMap_CreateFromPairs({{"k", 2, nullptr}});
    const int32_t buffer = Buffer_Create(8, 1, 1);
    Async_QueueMapEvent(a, 72);
    Async_QueueMapEventWithBuffer(b, buffer, 63);
    EXPECT_TRUE(TakeLog().empty());  // nothing until the pass
    EXPECT_EQ(CountRequests(), 2);

    HandleAsync();
    EXPECT_EQ(TakeLog(), (Lines{"72 map " + std::to_string(a), "63 map " + std::to_string(b)}));
    // The maps went after their events (the cleanup's second delete is harmless), the buffer after
    // its event, and the list is empty.
    EXPECT_EQ(DsMap_Get(a), nullptr);
    EXPECT_EQ(DsMap_Get(b), nullptr);
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_EQ(AsyncLoadMap, -1);
    HandleAsync();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(AsyncRequests, ARequestStillReceivingReportsProgressEveryPassUnderOneId) {
    StartWatcher();
    struct Seen {
        int processed = 0, cleaned = 0;
    } seen;
    auto* request = new HTTP_REQ_CONTEXT(
        "http://host/file", 64,
        [](HTTP_REQ_CONTEXT* context, void* user, int32_t* map) {
            ++static_cast<Seen*>(user)->processed;
            *map = DsMap_CreateFromPairs({{"id", static_cast<double>(context->id), nullptr}});
            return 62;
        },
        [](HTTP_REQ_CONTEXT* context) { ++static_cast<Seen*>(context->userData)->cleaned; }, &seen, false);
    EXPECT_EQ(request->bufferSize, 64);
    EXPECT_EQ(request->data[63], 0xFF);
    const int32_t headers = request->headersMap;
    const double id = request->id;
    ASSERT_NE(DsMap_Get(headers), nullptr);

    std::vector<double> ids, downloaded;
    onEvent = [&] {
        CDS_Map* map = DsMap_Get(AsyncLoadMap);
        ASSERT_NE(map, nullptr);
        ids.push_back(RealAt(map, "id"));
        if (RealAt(map, "sizeDownloaded") >= 0) downloaded.push_back(RealAt(map, "sizeDownloaded"));
    };
    request->state = ASYNC_RECEIVING;
    request->contentLength = 100;
    request->dataLength = 10;
    HandleAsync();
    request->dataLength = 60;
    HandleAsync();
    EXPECT_EQ(seen.processed, 0);
    EXPECT_EQ(CountRequests(), 1);
    EXPECT_EQ(downloaded, (std::vector<double>{10, 60}));

    request->state = ASYNC_DONE;
    HandleAsync();
    EXPECT_EQ(seen.processed, 1);
    EXPECT_EQ(seen.cleaned, 1);
    EXPECT_EQ(ids, (std::vector<double>(3, id)));
    EXPECT_EQ(DsMap_Get(headers), nullptr);  // the headers map goes with the context
    EXPECT_EQ(Async_RequestHead(), nullptr);
}

TEST_F(AsyncRequests, RequestsMadeDuringDeliveryAreHandledAndOthersWaitTheirState) {
    StartWatcher();
    // Waiting, inactive and low-numbered requests: left alone, skipped, cleaned up without event.
    auto* waiting = new HTTP_REQ_CONTEXT("w", 0, nullptr, nullptr, nullptr, false);
    waiting->state = ASYNC_GET_WAITING;
    auto* inactive = new HTTP_REQ_CONTEXT("i", 0, nullptr, nullptr, nullptr, false);
    inactive->active = false;
    inactive->state = ASYNC_DONE;
    int cleaned = 0;
    auto* quiet = new HTTP_REQ_CONTEXT(
        nullptr, 0, [](HTTP_REQ_CONTEXT*, void*, int32_t*) { return 12; },
        [](HTTP_REQ_CONTEXT* c) { ++*static_cast<int*>(c->userData); }, &cleaned, false);
    quiet->state = ASYNC_DONE;

    bool chained = false;
    onEvent = [&] {
        if (!chained) Async_QueueMapEvent(DsMap_CreateFromPairs({{"second", 1, nullptr}}), 62);
        chained = true;
    };
    const int32_t first = Async_PeekRequestId();
    Async_QueueMapEvent(DsMap_CreateFromPairs({{"first", 1, nullptr}}), 72);
    EXPECT_EQ(Async_PeekRequestId(), first + 1);
    HandleAsync();
    const Lines log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 2), "72");
    EXPECT_EQ(log[1].substr(0, 2), "62");
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(CountRequests(), 2);  // the waiting and the inactive one

    Async_ResetRequests();
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_EQ(Async_PeekRequestId(), 0);
}

}  // namespace
