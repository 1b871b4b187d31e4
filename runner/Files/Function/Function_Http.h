// The HTTP built-ins (registered with the file built-ins) and the routines that turn a finished
// request into the async_load map of the HTTP event (62).
#pragma once

#include <cstdint>

#include "Files/Async/Async_Request.h"
#include "Files/Function/Function_Builtin.h"

BUILTIN(F_HttpGet);
BUILTIN(F_HttpPostString);
BUILTIN(F_HttpGetFile);
BUILTIN(F_HttpRequest);

// Header lines "Key: value\r\n" of every entry of the map in its order (a key or value that is not
// a string reads "(null)"; CR and LF are dropped); a "Content-Length" entry sets *bodyLength
// (otherwise -1). "" for an index that names no map.
char* HTTP_BuildHeaderText(int32_t map, int64_t* bodyLength);

int32_t HTTP_ResultText(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
int32_t HTTP_ResultBuffer(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
int32_t HTTP_ResultFile(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
