#include "Files/Function/Function_Http.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// Case matters: "HTTP://" is refused as the scheme check has always done.
bool IsHttpUrl(const char* url) {
    return url && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0);
}

const HttpRequestContext* AsHttp(HTTP_REQ_CONTEXT* request) {
    return static_cast<const HttpRequestContext*>(request);
}

// The body of a finished request, as a text that ends at its first zero byte.
std::string BodyText(const HttpRequestContext* r) {
    return std::string(reinterpret_cast<const char*>(r->response.data()), r->response.size()).c_str();
}

double Status(const HttpRequestContext* r) {
    return r->response.empty() ? -1.0 : 0.0;
}

// Appends text without CR and LF.
void AppendLine(std::string* out, const char* text) {
    for (const char* p = text; *p; ++p)
        if (*p != '\r' && *p != '\n') out->push_back(*p);
}

// The path a download is written to, and where its answer goes.
struct FileTarget {
    std::string path;  // "" when the name was refused
};

}  // namespace

char* HTTP_BuildHeaderText(int32_t map, int64_t* bodyLength) {
    *bodyLength = -1;
    std::string text;
    if (const CDS_Map* headers = DsMap_Get(map)) {
        headers->ForEach([&](const CDS_MapEntry* entry) {
            const bool keyIsText = entry->key.Is(ValueKind::String);
            const bool valueIsText = entry->value.Is(ValueKind::String);
            const char* key = keyIsText ? ScriptValue_GetText(&entry->key) : "(null)";
            const char* value = valueIsText ? ScriptValue_GetText(&entry->value) : "(null)";
            AppendLine(&text, key);
            text += ": ";
            AppendLine(&text, value);
            text += "\r\n";
            if (keyIsText && strcmp(key, "Content-Length") == 0 && valueIsText)
                *bodyLength = strtoll(value, nullptr, 10);
        });
    }
    char* out = static_cast<char*>(MM_ALLOC(text.size() + 1, false));
    memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int32_t HTTP_ResultText(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    const HttpRequestContext* r = AsHttp(request);
    const std::string body = BodyText(r);
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(r->id), nullptr},
                                  {"url", 0, r->name ? r->name : ""},
                                  {"result", 0, body.c_str()},
                                  {"http_status", static_cast<double>(r->httpStatus), nullptr},
                                  {"response_headers", static_cast<double>(r->headersMap), nullptr},
                                  {"status", Status(r), nullptr}});
    return 62;
}

int32_t HTTP_ResultBuffer(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map) {
    const HttpRequestContext* r = AsHttp(request);
    const auto index = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return HTTP_ResultText(request, nullptr, map);  // the buffer went: answer as text
    for (uint8_t byte : r->response) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, byte);
        if (buffer->Write(buffer_u8, &v) != 0) break;  // a fixed buffer takes what fits
    }
    const double dataLength = static_cast<double>(r->response.size());
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(r->id), nullptr},
                                  {"url", 0, r->name ? r->name : ""},
                                  {"result", static_cast<double>(buffer->position), nullptr},
                                  {"http_status", static_cast<double>(r->httpStatus), nullptr},
                                  {"response_headers", static_cast<double>(r->headersMap), nullptr},
                                  {"contentLength", dataLength, nullptr},
                                  {"sizeDownloaded", dataLength, nullptr},
                                  {"status", Status(r), nullptr}});
    return 62;
}

int32_t HTTP_ResultFile(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map) {
    const HttpRequestContext* r = AsHttp(request);
    const auto* target = static_cast<const FileTarget*>(userData);
    bool written = false;
    if (target && !target->path.empty()) {
        if (FILE* f = fopen(target->path.c_str(), "wb")) {
            written = fwrite(r->response.data(), 1, r->response.size(), f) == r->response.size();
            written = (fclose(f) == 0) && written;
        }
    }
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(r->id), nullptr},
                                  {"url", 0, r->name ? r->name : ""},
                                  {"result", 0, target ? target->path.c_str() : ""},
                                  {"http_status", static_cast<double>(r->httpStatus), nullptr},
                                  {"response_headers", static_cast<double>(r->headersMap), nullptr},
                                  {"status", written ? 0.0 : -1.0, nullptr}});
    return 62;
}

namespace {

void FreeFileTarget(HTTP_REQ_CONTEXT* request) {
    delete static_cast<FileTarget*>(request->userData);
    request->userData = nullptr;
}

}  // namespace

BUILTIN(F_HttpGet) {
    const char* url = QZGS(args, 0);
    if (!IsHttpUrl(url)) return Result_SetReal(result, -1);
    const int32_t id = Async_PeekRequestId();
    HTTP_Get(url, HTTP_ResultText, nullptr, nullptr);
    Result_SetReal(result, id);
}

BUILTIN(F_HttpPostString) {
    const char* url = QZGS(args, 0);
    const char* body = QZGS(args, 1);
    if (!IsHttpUrl(url)) return Result_SetReal(result, -1);
    const int32_t id = Async_PeekRequestId();
    HTTP_Post(url, body, HTTP_ResultText, nullptr, nullptr);
    Result_SetReal(result, id);
}

BUILTIN(F_HttpGetFile) {
    const char* url = QZGS(args, 0);
    const char* name = QZGS(args, 1);
    if (!IsHttpUrl(url)) return Result_SetReal(result, -1);
    // Only the save area is written; a refused name leaves the path empty and the write fails.
    auto* target = new FileTarget();
    if (LoadSave_ResolveWrite(name, &target->path)) File_CreateParentDirectory(target->path.c_str());
    const int32_t id = Async_PeekRequestId();
    HTTP_Get(url, HTTP_ResultFile, FreeFileTarget, target);
    Result_SetReal(result, id);
}

BUILTIN(F_HttpRequest) {
    const char* url = QZGS(args, 0);
    const char* method = QZGS(args, 1);
    if (!IsHttpUrl(url)) return Result_SetReal(result, -1);
    int64_t bodyLength = -1;
    char* headerText = HTTP_BuildHeaderText(QZGI32(args, 2), &bodyLength);
    const int32_t id = Async_PeekRequestId();
    if (args[3].Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(&args[3]);
        const auto textLength = static_cast<int64_t>(strlen(text));
        const int64_t length = bodyLength < 0 || bodyLength > textLength ? textLength : bodyLength;
        HTTP_Request(url, method, headerText, reinterpret_cast<const uint8_t*>(text), length, HTTP_ResultText,
                     nullptr, nullptr);
    } else {
        const int32_t index = QZGI32(args, 3);
        IBuffer* buffer = Buffer_Get(index);
        if (buffer && buffer->position != 0) {
            // The bytes from the start: the Content-Length given, or up to the first zero byte,
            // never past what the buffer holds.
            const int64_t used = buffer->usedSize;
            int64_t length = bodyLength;
            if (length < 0) length = static_cast<int64_t>(strnlen(reinterpret_cast<const char*>(buffer->Data()),
                                                                  static_cast<size_t>(used)));
            if (length > used) length = used;
            HTTP_Request(url, method, headerText, buffer->Data(), length, HTTP_ResultText, nullptr, nullptr);
        } else if (buffer) {
            HTTP_Request(url, method, headerText, nullptr, 0, HTTP_ResultBuffer, nullptr,
                         reinterpret_cast<void*>(static_cast<intptr_t>(index)));
        } else {
            // No such buffer: no body, and the answer comes as text.
            HTTP_Request(url, method, headerText, nullptr, 0, HTTP_ResultText, nullptr, nullptr);
        }
    }
    MM_FREE(headerText);
    Result_SetReal(result, id);
}
