// The request list: work that finishes after the script call that started it (downloads, modeless
// dialogs, buffer groups saved or loaded in the background, queued events) is one context linked
// here. The asynchronous phase of each step walks the list on the main thread, reports progress of
// requests still receiving, and turns every finished context into its event.
#pragma once

#include <atomic>
#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Turns a finished context into an event: may build a map and store its index through `map`
// (it becomes async_load); answers the event number (below 60: no event).
using AsyncProcessRoutine = int32_t (*)(HTTP_REQ_CONTEXT* context, void* userData, int32_t* map);
// Releases what the user data holds.
using AsyncCleanupRoutine = void (*)(HTTP_REQ_CONTEXT* context);
// Runs on every pass before the state is looked at (background work done on the main thread).
using AsyncPollRoutine = void (*)(HTTP_REQ_CONTEXT* context);

// What a context is doing; the pass delivers state Done and reports progress in state Receiving.
enum AsyncRequestState : int32_t {
    ASYNC_CREATED = 1,
    ASYNC_RECEIVING = 3,
    ASYNC_SENT = 5,
    ASYNC_POST_SENT = 6,
    ASYNC_DONE = 7,
    ASYNC_POST_WAITING = 8,
    ASYNC_GET_WAITING = 9,
    ASYNC_REQUEST_WAITING = 10,
};

// One request. Constructed on the main thread, it links itself into the list; the asynchronous
// pass destroys it after delivery. Derived requests add what their work needs.
struct HTTP_REQ_CONTEXT {
    // Buffer size above 0 allocates a data buffer filled with 0xFF. `append` links at the tail
    // (delivered after everything queued before), otherwise at the head.
    HTTP_REQ_CONTEXT(const char* name, int32_t bufferSize, AsyncProcessRoutine process,
                     AsyncCleanupRoutine cleanup, void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    bool active = true;  // the pass skips an inactive context
    // State, status and lengths may be written by a worker thread while the main thread reads them.
    std::atomic<int32_t> state{ASYNC_CREATED};
    AsyncProcessRoutine process = nullptr;
    AsyncCleanupRoutine cleanup = nullptr;
    AsyncPollRoutine poll = nullptr;
    void* userData = nullptr;
    char* name = nullptr;  // owned copy of the name or URL; may be null
    int32_t id = 0;
    std::atomic<int32_t> httpStatus{200};
    int32_t headersMap = -1;  // a map made for every context (response headers); destroyed with it
    uint8_t* data = nullptr;
    int32_t bufferSize = 0;
    std::atomic<int32_t> dataLength{0};
    std::atomic<int32_t> contentLength{-1};
};

// The first context of the list (null when empty).
HTTP_REQ_CONTEXT* Async_RequestHead();
// The id the next context will take; ids are shared by every producer of asynchronous results.
int32_t Async_PeekRequestId();
// Takes an id without making a context (producers of results that are not contexts).
int32_t Async_TakeRequestId();

// Queues a finished context that hands `map` to event `event` as async_load on the next pass,
// after every context queued before it. The map is destroyed after the event.
HTTP_REQ_CONTEXT* Async_QueueMapEvent(int32_t map, int32_t event);
// The same, and the buffer is deleted after the event.
HTTP_REQ_CONTEXT* Async_QueueMapEventWithBuffer(int32_t map, int32_t buffer, int32_t event);

// Unlinks the context, runs its cleanup and destroys it without an event (a request that could
// not start).
void Async_RemoveRequest(HTTP_REQ_CONTEXT* context);

// Destroys every context (running their cleanups) and starts ids again at 0 (game end, tests).
void Async_ResetRequests();
