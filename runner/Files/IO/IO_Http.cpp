#include "Files/IO/IO_Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "Files/Async/Async.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"

namespace {

constexpr const char* kUserAgent = "Plovik HTTP";
constexpr size_t kErrorTextCap = 512;

struct WorkerSlot {
    std::thread thread;
    HttpRequestContext* request;
};
std::vector<WorkerSlot> g_slots;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void StoreError(HttpRequestContext* r, const char* context, const char* description) {
    r->errorText = std::string(context) + ": " + description;
    if (r->errorText.size() > kErrorTextCap) r->errorText.resize(kErrorTextCap);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// What the worker learns while the response comes in; only the worker touches it.
struct Transfer {
    HttpRequestContext* request;
    int32_t statusOfBlock = 0;  // the status line of the header block being read
    bool headersOver = false;
    bool bodyOver = false;
    bool receiving = false;
};

void BeginReceiving(Transfer* t) {
    if (t->receiving) return;
    t->receiving = true;
    if (t->statusOfBlock > 0) t->request->httpStatus = t->statusOfBlock;
    t->request->state = ASYNC_RECEIVING;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    HttpRequestContext* r = t->request;
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or an interim answer): its headers replace the last.
        r->rawHeaders.clear();
        const size_t space = line.find(' ');
        t->statusOfBlock = space == std::string_view::npos ? 0 : atoi(std::string(line.substr(space + 1, 3)).c_str());
    }
    if (r->rawHeaders.size() + length > kHttpHeaderCap) {
        t->headersOver = true;
        return 0;
    }
    r->rawHeaders.append(line);
    if (StartsWithNoCase(line, "content-length:")) {
        // Only a hint for progress reports: read in 64 bits and capped, never allocated from.
        const long long announced = strtoll(std::string(line.substr(15)).c_str(), nullptr, 10);
        r->contentLength = static_cast<int32_t>(std::clamp<long long>(announced, -1, INT32_MAX));
    }
    const bool blockEnds = line == "\r\n" || line == "\n";
    const bool redirect = t->statusOfBlock >= 300 && t->statusOfBlock < 400 && t->statusOfBlock != 304;
    const bool interim = t->statusOfBlock >= 100 && t->statusOfBlock < 200;
    if (blockEnds && !redirect && !interim) BeginReceiving(t);
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    HttpRequestContext* r = t->request;
    const size_t length = size * count;
    if (static_cast<int64_t>(r->response.size() + length) > kHttpBodyCap) {
        t->bodyOver = true;
        return 0;
    }
    BeginReceiving(t);
    r->response.insert(r->response.end(), data, data + length);
    r->dataLength = static_cast<int32_t>(r->response.size());
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->request->abort ? 1 : 0;
}

// The context of a failure, as the trace names it.
const char* ErrorContext(CURLcode code, bool receiving) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return "InternetConnect";
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "InternetCanonicalizeUrl";
        default:
            return receiving ? "InternetReadFile" : "HttpSendRequest";
    }
}

void RunTransfer(HttpRequestContext* r) {
    Transfer t{r};
    CURL* curl = curl_easy_init();
    if (!curl) {
        StoreError(r, "InternetOpen", "the HTTP client could not start");
        return;
    }
    curl_slist* headers = nullptr;
    for (const std::string& line : r->headers)
        headers = curl_slist_append(headers, line.c_str());
    // Bodies go out at once, without waiting for an interim answer.
    if (!r->body.empty()) headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, r->name);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Less than a byte a second for a minute is a stalled transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const bool sendsBody = r->kind != HttpMethodKind::Get && (r->kind == HttpMethodKind::Post || !r->body.empty());
    if (sendsBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r->body.empty() ? "" : reinterpret_cast<const char*>(r->body.data()));
    }
    if (r->kind == HttpMethodKind::Full) {
        if (r->method == "HEAD")
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        else if (r->method != (sendsBody ? "POST" : "GET"))
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r->method.c_str());
        if (r->method == "POST")
            r->state = ASYNC_POST_SENT;
        else if (r->method == "GET")
            r->state = ASYNC_SENT;
    } else {
        r->state = ASYNC_SENT;
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status > 0)
        r->httpStatus = static_cast<int32_t>(status);
    if (code != CURLE_OK) {
        if (t.bodyOver)
            StoreError(r, "InternetReadFile", "the body is over 64 MiB");
        else if (t.headersOver)
            StoreError(r, "HttpSendRequest", "the response headers are over 64 KiB");
        else if (r->abort)
            StoreError(r, "InternetReadFile", "the transfer was stopped");
        else
            StoreError(r, ErrorContext(code, t.receiving), curl_easy_strerror(code));
        // A transfer that failed delivers no partial body.
        r->response.clear();
        r->response.shrink_to_fit();
        r->dataLength = 0;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

void StartWorker(HttpRequestContext* r) {
    InitCurlOnce();
    try {
        g_slots.push_back({std::thread([r] {
                               RunTransfer(r);
                               r->workerEnded = true;
                           }),
                           r});
    } catch (const std::system_error& e) {
        if (TraceConsole) TraceConsole->Output("Create Http Thread: %s\n", e.what());
        Async_RemoveRequest(r);
    }
}

// A free slot runs the request now; otherwise it waits in its kind's waiting state.
void Launch(HttpRequestContext* r) {
    if (static_cast<int>(g_slots.size()) < kHttpWorkerSlots) {
        StartWorker(r);
        return;
    }
    r->state = r->kind == HttpMethodKind::Post   ? ASYNC_POST_WAITING
               : r->kind == HttpMethodKind::Full ? ASYNC_REQUEST_WAITING
                                                 : ASYNC_GET_WAITING;
}

// Requests are pushed at the head, so the last waiting one in list order is the oldest.
void StartWaitingRequest() {
    HttpRequestContext* oldest = nullptr;
    for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next) {
        const int32_t state = c->state;
        if (!c->active || (state != ASYNC_POST_WAITING && state != ASYNC_GET_WAITING && state != ASYNC_REQUEST_WAITING))
            continue;
        if (auto* r = dynamic_cast<HttpRequestContext*>(c)) oldest = r;
    }
    if (!oldest) return;
    oldest->state = ASYNC_CREATED;
    StartWorker(oldest);
}

struct AssetGet {
    HttpProcessRoutine process;
    HttpCleanupRoutine cleanup;
    void* userData;
};

int32_t AssetProcess(HTTP_REQ_CONTEXT* context, void* user, int32_t* map) {
    auto* r = static_cast<HttpRequestContext*>(context);
    const auto* get = static_cast<const AssetGet*>(user);
    const HttpRequestResult result{r->name, r->httpStatus, r->response.data(),
                                   static_cast<int64_t>(r->response.size())};
    return get->process(result, get->userData, map);
}

void AssetCleanup(HTTP_REQ_CONTEXT* context) {
    auto* get = static_cast<AssetGet*>(context->userData);
    if (!get) return;
    if (get->cleanup) get->cleanup(get->userData);
    delete get;
    context->userData = nullptr;
}

}  // namespace

HttpRequestContext::HttpRequestContext(const char* url, HttpMethodKind methodKind, AsyncProcessRoutine process,
                                       AsyncCleanupRoutine cleanup, void* user)
    : HTTP_REQ_CONTEXT(url, 0, process, cleanup, user, false), kind(methodKind) {}

void HTTP_Get(const char* url, AsyncProcessRoutine process, AsyncCleanupRoutine cleanup, void* userData) {
    auto* r = new HttpRequestContext(url, HttpMethodKind::Get, process, cleanup, userData);
    Launch(r);
}

void HTTP_Post(const char* url, const char* body, AsyncProcessRoutine process,
                              AsyncCleanupRoutine cleanup, void* userData) {
    auto* r = new HttpRequestContext(url, HttpMethodKind::Post, process, cleanup, userData);
    if (body) r->body.assign(body, body + strlen(body));
    r->headers.emplace_back("Content-Type: application/x-www-form-urlencoded");
    Launch(r);
}

void HTTP_Request(const char* url, const char* method, const char* headerText, const uint8_t* body,
                                 int64_t bodyLength, AsyncProcessRoutine process, AsyncCleanupRoutine cleanup,
                                 void* userData) {
    auto* r = new HttpRequestContext(url, HttpMethodKind::Full, process, cleanup, userData);
    r->method = method ? method : "GET";
    for (const char* p = headerText ? headerText : ""; *p;) {
        const size_t n = strcspn(p, "\r\n");
        if (n > 0) r->headers.emplace_back(p, n);
        p += n;
        while (*p == '\r' || *p == '\n') ++p;
    }
    if (body) {
        if (bodyLength < 0) bodyLength = static_cast<int64_t>(strlen(reinterpret_cast<const char*>(body)));
        r->body.assign(body, body + bodyLength);
    }
    Launch(r);
}

void HTTP_ParseHeaders(const std::string& raw, int32_t map) {
    CDS_Map* headers = DsMap_Get(map);
    if (!headers) return;
    size_t at = 0;
    while (at < raw.size()) {
        const size_t end = std::min(raw.find_first_of("\r\n", at), raw.size());
        const std::string piece = raw.substr(at, end - at);
        at = end + 1;
        const size_t colon = piece.find(": ");
        if (colon == std::string::npos) continue;
        ScriptValue key, value;
        ScriptValue_MakeString(&key, piece.substr(0, colon).c_str());
        ScriptValue_MakeString(&value, piece.substr(colon + 2).c_str());
        headers->Add(&key, &value);  // a repeated key keeps its first value
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
    }
}

void HTTP_ReapThreads() {
    for (size_t i = 0; i < g_slots.size(); ++i) {
        HttpRequestContext* r = g_slots[i].request;
        if (!r->workerEnded) continue;
        g_slots[i].thread.join();
        if (!r->errorText.empty() && TraceConsole) TraceConsole->Output("HttpError:%s\n", r->errorText.c_str());
        HTTP_ParseHeaders(r->rawHeaders, r->headersMap);
        r->state = ASYNC_DONE;
        const bool wasFull = static_cast<int>(g_slots.size()) == kHttpWorkerSlots;
        // The last slot moves into this one and is looked at on the next pass.
        if (i + 1 != g_slots.size()) g_slots[i] = std::move(g_slots.back());
        g_slots.pop_back();
        if (wasFull) StartWaitingRequest();
    }
}

int32_t HTTP_RunningWorkers() {
    return static_cast<int32_t>(g_slots.size());
}

void HTTP_Shutdown() {
    for (WorkerSlot& slot : g_slots)
        slot.request->abort = true;
    for (WorkerSlot& slot : g_slots)
        slot.thread.join();
    g_slots.clear();
}

void Async_ReapWorkerThreads() {
    HTTP_ReapThreads();
}

bool HTTP_GetForAsset(const char* url, HttpProcessRoutine process, HttpCleanupRoutine cleanup, void* userData) {
    HTTP_Get(url, AssetProcess, AssetCleanup, new AssetGet{process, cleanup, userData});
    return true;
}
