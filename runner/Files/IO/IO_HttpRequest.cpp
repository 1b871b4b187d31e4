#include "Files/IO/IO_HttpRequest.h"

#include "Files/DataStructures/DS_Tables.h"

int32_t HttpImage_MakeAsyncMap(const HttpRequestResult& result, int32_t index) {
    return DsMap_CreateFromPairs({{"filename", 0.0, result.url ? result.url : ""},
                                  {"id", static_cast<double>(index), nullptr},
                                  {"http_status", static_cast<double>(result.httpStatus), nullptr},
                                  {"status", result.received <= 0 ? -1.0 : 0.0, nullptr}});
}
