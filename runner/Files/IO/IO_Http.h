// HTTP and HTTPS requests on worker threads (libcurl), at most eight at a time. Each request is a
// context on the asynchronous request list: a worker fills only its own request (state, status,
// lengths, raw headers, body); the main thread reaps ended workers once a step, builds the
// headers map there and marks the request done, so the same pass delivers it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/IO/IO_HttpRequest.h"

// Bodies and header blocks beyond these end the request with status -1.
constexpr int64_t kHttpBodyCap = 64ll << 20;
constexpr size_t kHttpHeaderCap = 64u << 10;
constexpr int kHttpWorkerSlots = 8;

enum class HttpMethodKind { Get, Post, Full };

struct HttpRequestContext : HTTP_REQ_CONTEXT {
    HttpRequestContext(const char* url, HttpMethodKind kind, AsyncProcessRoutine process,
                       AsyncCleanupRoutine cleanup, void* userData);

    HttpMethodKind kind;
    std::string method;                // full requests
    std::vector<std::string> headers;  // full requests and posts: "Key: value" lines
    std::vector<uint8_t> body;         // what is sent
    std::vector<uint8_t> response;     // what arrived (complete once the worker ended)
    std::string rawHeaders;            // the final response's header block
    std::string errorText;             // "context: description"; empty without error
    std::atomic<bool> abort{false};    // asks the worker to stop at its next progress call
    std::atomic<bool> workerEnded{false};
};

// Start a request; the id is Async_PeekRequestId() read before the call. When all eight workers
// are busy the request waits (states 9, 8 and 10) and starts when one is reaped.
void HTTP_Get(const char* url, AsyncProcessRoutine process, AsyncCleanupRoutine cleanup, void* userData);
void HTTP_Post(const char* url, const char* body, AsyncProcessRoutine process,
                              AsyncCleanupRoutine cleanup, void* userData);
// `headerText` holds "Key: value\r\n" lines; `bodyLength` -1 takes the body up to its first zero
// byte; a null body sends none.
void HTTP_Request(const char* url, const char* method, const char* headerText, const uint8_t* body,
                                 int64_t bodyLength, AsyncProcessRoutine process, AsyncCleanupRoutine cleanup,
                                 void* userData);

// Once per asynchronous pass: joins ended workers, logs their errors ("HttpError:%s\n"), fills
// their headers maps and marks them done; starts the oldest waiting request for a freed slot.
void HTTP_ReapThreads();
// Cuts a raw header block at CR and LF; "Key: value" pieces go into the map (first value stays).
void HTTP_ParseHeaders(const std::string& raw, int32_t map);
// Number of workers running (tests).
int32_t HTTP_RunningWorkers();
// Asks every running transfer to stop and joins every worker (game end, a chained restart).
void HTTP_Shutdown();

// The asset downloads' GET (sprites and backgrounds added from an address).
bool HTTP_GetForAsset(const char* url, HttpProcessRoutine process, HttpCleanupRoutine cleanup, void* userData);
