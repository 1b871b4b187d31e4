// What asset downloads ask of the HTTP layer: a GET whose routines the asynchronous phase runs on
// the main thread when it finishes.
#pragma once

#include <cstdint>

// What a finished request hands its process routine.
struct HttpRequestResult {
    const char* url;
    int32_t httpStatus;   // 200 for success
    const uint8_t* data;  // the bytes received
    int64_t received;     // 0 or less: nothing arrived
};
using HttpProcessRoutine = int32_t (*)(const HttpRequestResult& result, void* userData, int32_t* mapIndex);
using HttpCleanupRoutine = void (*)(void* userData);
using HttpGetFunction = bool (*)(const char* url, HttpProcessRoutine process, HttpCleanupRoutine cleanup,
                                 void* userData);

// The async_load map of an image download into asset `index`:
// {"filename", "id", "http_status", "status"}; returns the map's index.
int32_t HttpImage_MakeAsyncMap(const HttpRequestResult& result, int32_t index);
