#include "Files/Async/Async_Request.h"

#include <cstdlib>
#include <cstring>

#include "Files/Async/Async.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Run/Run_Phases.h"

namespace {

HTTP_REQ_CONTEXT* g_head = nullptr;
int32_t g_nextId = 0;

struct QueuedMap {
    int32_t map;
    int32_t event;
    int32_t buffer;  // -1: none
};

int32_t QueuedMapProcess(HTTP_REQ_CONTEXT*, void* userData, int32_t* map) {
    const auto* record = static_cast<const QueuedMap*>(userData);
    *map = record->map;
    return record->event;
}

void QueuedMapCleanup(HTTP_REQ_CONTEXT* context) {
    auto* record = static_cast<QueuedMap*>(context->userData);
    if (!record) return;
    DsMap_Delete(record->map);  // already gone after delivery: nothing happens
    if (record->buffer >= 0) Buffer_Delete(record->buffer);
    delete record;
    context->userData = nullptr;
}

void Unlink(HTTP_REQ_CONTEXT* context) {
    for (HTTP_REQ_CONTEXT** link = &g_head; *link; link = &(*link)->next) {
        if (*link == context) {
            *link = context->next;
            context->next = nullptr;
            return;
        }
    }
}

// A context still receiving reports how far it is, once per pass.
void ReportProgress(HTTP_REQ_CONTEXT* context) {
    int32_t map = -1;
    const int32_t event = HTTP_BuildProgressMap(context->id, context->name, context->contentLength,
                                                context->dataLength, &map);
    Async_Deliver(event, map);
}

// Unlinks a finished context, delivers its event and destroys it.
void Finish(HTTP_REQ_CONTEXT* context) {
    Unlink(context);
    int32_t map = -1;
    const int32_t event = context->process ? context->process(context, context->userData, &map) : 0;
    Async_Deliver(event, map);
    if (context->cleanup) context->cleanup(context);
    delete context;
}

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* requestName, int32_t size, AsyncProcessRoutine processRoutine,
                                   AsyncCleanupRoutine cleanupRoutine, void* data_, bool append)
    : process(processRoutine), cleanup(cleanupRoutine), userData(data_) {
    if (size > 0) {
        data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
        if (data) {
            memset(data, 0xFF, static_cast<size_t>(size));
            bufferSize = size;
        }
    }
    if (append && g_head) {
        HTTP_REQ_CONTEXT* last = g_head;
        while (last->next) last = last->next;
        last->next = this;
    } else {
        next = g_head;
        g_head = this;
    }
    if (requestName) name = strdup(requestName);
    id = g_nextId++;
    headersMap = DsMap_Register(new CDS_Map());
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    free(data);
    free(name);
    if (headersMap != -1) DsMap_Delete(headersMap);
}

HTTP_REQ_CONTEXT* Async_RequestHead() {
    return g_head;
}

int32_t Async_PeekRequestId() {
    return g_nextId;
}

int32_t Async_TakeRequestId() {
    return g_nextId++;
}

HTTP_REQ_CONTEXT* Async_QueueMapEventWithBuffer(int32_t map, int32_t buffer, int32_t event) {
    auto* context = new HTTP_REQ_CONTEXT(nullptr, 0, QueuedMapProcess, QueuedMapCleanup,
                                         new QueuedMap{map, event, buffer}, true);
    context->state = ASYNC_DONE;
    return context;
}

HTTP_REQ_CONTEXT* Async_QueueMapEvent(int32_t map, int32_t event) {
    return Async_QueueMapEventWithBuffer(map, -1, event);
}

void Async_ProcessRequests() {
    // After each delivery the walk starts again from the head: handlers may have linked new
    // requests or finished others.
    HTTP_REQ_CONTEXT* context = g_head;
    while (context) {
        HTTP_REQ_CONTEXT* following = context->next;
        if (context->active) {
            if (context->poll) context->poll(context);
            if (context->state == ASYNC_RECEIVING && context->process) {
                ReportProgress(context);
                following = context->next;  // a handler may have linked or unlinked around it
            } else if (context->state == ASYNC_DONE) {
                Finish(context);
                context = g_head;
                continue;
            }
        }
        context = following;
    }
}

void Async_RemoveRequest(HTTP_REQ_CONTEXT* context) {
    if (!context) return;
    Unlink(context);
    if (context->cleanup) context->cleanup(context);
    delete context;
}

void Async_ResetRequests() {
    while (HTTP_REQ_CONTEXT* context = g_head) {
        g_head = context->next;
        if (context->cleanup) context->cleanup(context);
        delete context;
    }
    g_nextId = 0;
}
