// HTTP requests end to end against a loopback server: the built-ins, the worker limit, progress
// and final events, the result maps, the safe limits and game end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <variant>

#include "Files/Async/Async_Request.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Http.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/Texture_TestSupport.h"
#include "runner/IO/FileSandbox.h"
#include "runner/Run/Run_TestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/OwnedValue.h"

namespace {
using testsupport::LoopbackHttpServer;
using testsupport::Val;
using world::MakeObject;
using world::MakeRoom;
using Entry = std::variant<double, std::string>;
using Event = std::map<std::string, Entry>;

double Num(const Event& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && std::holds_alternative<double>(it->second) ? std::get<double>(it->second) : -999;
}
std::string Text(const Event& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                              : "<none>";
}

Event Snapshot(int32_t map) {
    Event e;
    if (const CDS_Map* m = DsMap_Get(map)) {
        m->ForEach([&](const CDS_MapEntry* entry) {
            const std::string key = ScriptValue_GetText(&entry->key);
            if (entry->value.Is(ValueKind::String))
                e[key] = std::string(ScriptValue_GetText(&entry->value));
            else
                e[key] = entry->value.real;
        });
    }
    return e;
}

class Http : public PhaseTest {
protected:
    // One instance whose image-loaded (60) and HTTP (62) events keep what async_load held, and
    // the response headers of HTTP events.
    void SetUp() override {
        PhaseTest::SetUp();
        game.objects = {MakeObject("n", -1, {{EVENT_OTHER, 60, {0}}, {EVENT_OTHER, 62, {1}}})};
        game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
        world::Handlers()[0] = [this](CInstance*, CInstance*) { images.push_back(Snapshot(AsyncLoadMap)); };
        world::Handlers()[1] = [this](CInstance*, CInstance*) {
            Event e = Snapshot(AsyncLoadMap);
            if (Num(e, "status") != 1) headers.push_back(Snapshot(static_cast<int32_t>(Num(e, "response_headers"))));
            events.push_back(std::move(e));
        };
        StartGame();
    }
    void TearDown() override {
        server.Stop();
        PhaseTest::TearDown();
    }

    static double Call(void (*routine)(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*),
                       std::vector<Val> args) {
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Val result;
        routine(&result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        return result.v.real;
    }
    // Final events (not progress) so far.
    std::vector<Event> Finals() const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (Num(e, "status") != 1) out.push_back(e);
        return out;
    }
    // Runs asynchronous passes until the condition holds (at most 10 s).
    template <typename F>
    bool PumpUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            HandleAsync();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    static HTTP_REQ_CONTEXT* RequestWithId(double id) {
        for (HTTP_REQ_CONTEXT* c = Async_RequestHead(); c; c = c->next)
            if (c->id == id) return c;
        return nullptr;
    }

    LoopbackHttpServer server;
    std::vector<Event> events, headers, images;
};

TEST_F(Http, NineGetsRunEightAtATimeAndEachEndsOnce) {
    std::atomic<bool> release{false};
    server.On("/hold", [&](LoopbackHttpServer& s, int fd, const LoopbackHttpServer::Request&) {
        s.HoldUntil(release);
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(200, "done"));
    });
    std::vector<double> ids;
    for (int i = 0; i < 9; ++i)
        ids.push_back(Call(F_HttpGet, {server.Url("/hold").c_str()}));
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(ids[i], ids[0] + i);
    EXPECT_EQ(HTTP_RunningWorkers(), 8);
    ASSERT_NE(RequestWithId(ids[8]), nullptr);
    EXPECT_EQ(RequestWithId(ids[8])->state, ASYNC_GET_WAITING);

    release = true;
    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == 9; }));
    std::map<double, int> finals;
    for (const Event& e : Finals()) {
        ++finals[Num(e, "id")];
        EXPECT_EQ(Num(e, "status"), 0);
        EXPECT_EQ(Text(e, "result"), "done");
    }
    for (double id : ids)
        EXPECT_EQ(finals[id], 1) << id;
    for (int i = 0; i < 5; ++i)
        HandleAsync();
    EXPECT_EQ(Finals().size(), 9u);
    EXPECT_EQ(HTTP_RunningWorkers(), 0);
}

TEST_F(Http, AReceivingRequestReportsProgressOncePerStep) {
    std::atomic<bool> release{false};
    server.On("/slow", [&](LoopbackHttpServer& s, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                     "5\r\nfirst\r\n");
        s.HoldUntil(release);
        LoopbackHttpServer::Send(fd, "6\r\nsecond\r\n0\r\n\r\n");
    });
    const double id = Call(F_HttpGet, {server.Url("/slow").c_str()});
    HTTP_REQ_CONTEXT* request = RequestWithId(id);
    ASSERT_NE(request, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request->dataLength < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(request->state, ASYNC_RECEIVING);
    for (int i = 0; i < 3; ++i)
        HandleAsync();
    ASSERT_EQ(events.size(), 3u);
    for (const Event& e : events) {
        EXPECT_EQ(Num(e, "id"), id);
        EXPECT_EQ(Num(e, "status"), 1);
        EXPECT_EQ(Num(e, "sizeDownloaded"), 5);
        EXPECT_EQ(Text(e, "url"), server.Url("/slow"));
    }
    release = true;
    ASSERT_TRUE(PumpUntil([&] { return !Finals().empty(); }));
    EXPECT_EQ(Text(Finals()[0], "result"), "firstsecond");
}

TEST_F(Http, TheFinalMapAndItsHeadersKeepTheFirstOfTwo) {
    server.On("/dup", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(200, "body", "X-Dup: one\r\nX-Dup: two\r\n"));
    });
    server.On("/empty", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    });
    const double id = Call(F_HttpGet, {server.Url("/dup").c_str()});
    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == 1; }));
    const Event e = Finals()[0];
    EXPECT_EQ(e.size(), 6u);
    EXPECT_EQ(Num(e, "id"), id);
    EXPECT_EQ(Text(e, "url"), server.Url("/dup"));
    EXPECT_EQ(Text(e, "result"), "body");
    EXPECT_EQ(Num(e, "http_status"), 200);
    EXPECT_EQ(Num(e, "status"), 0);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(Text(headers[0], "X-Dup"), "one");
    EXPECT_EQ(Text(headers[0], "Content-Length"), "4");
    // The headers map goes with the request.
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(Num(e, "response_headers"))), nullptr);

    Call(F_HttpGet, {server.Url("/empty").c_str()});
    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == 2; }));
    EXPECT_EQ(Num(Finals()[1], "status"), -1);
    EXPECT_EQ(Num(Finals()[1], "http_status"), 204);
}

TEST_F(Http, FailuresEndOnceWithStatusMinusOneAndALoggedError) {
    TraceCapture trace;
    // A port nothing listens on.
    LoopbackHttpServer closed;
    const std::string unreachable = closed.Url("/x");
    closed.Stop();
    server.On("/liar", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\nConnection: close\r\n\r\n0123456789");
    });
    server.On("/scheme", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(302, "", "Location: ftp://127.0.0.1/file\r\n"));
    });
    server.On("/huge", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        const int64_t size = kHttpBodyCap + 1;
        LoopbackHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) +
                                         "\r\nConnection: close\r\n\r\n");
        const std::string block(1 << 20, 'x');
        for (int64_t sent = 0; sent < size; sent += static_cast<int64_t>(block.size()))
            LoopbackHttpServer::Send(fd, block.substr(0, static_cast<size_t>(std::min<int64_t>(size - sent, block.size()))));
    });
    EXPECT_EQ(Call(F_HttpGet, {"HTTP://127.0.0.1/"}), -1);
    EXPECT_EQ(Call(F_HttpGet, {"ftp://127.0.0.1/"}), -1);
    EXPECT_EQ(Async_RequestHead(), nullptr);

    const char* paths[] = {"/liar", "/scheme", "/huge"};
    std::vector<double> ids{Call(F_HttpGet, {unreachable.c_str()})};
    for (const char* path : paths)
        ids.push_back(Call(F_HttpGet, {server.Url(path).c_str()}));
    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == ids.size(); }));
    for (int i = 0; i < 3; ++i)
        HandleAsync();
    ASSERT_EQ(Finals().size(), ids.size());
    int errors = 0;
    for (const std::string& line : trace.lines)
        errors += line.rfind("HttpError:", 0) == 0;
    EXPECT_EQ(errors, 4);
    for (const Event& e : Finals()) {
        EXPECT_EQ(Num(e, "status"), -1) << Text(e, "url");
        EXPECT_EQ(Text(e, "result"), "") << Text(e, "url");
    }
}

TEST_F(Http, RequestsSendTheirBodyAndHeadersAndFillABuffer) {
    server.On("/echo", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(200, "got " + std::to_string(r.body.size())));
    });
    // An empty buffer as body: nothing is sent and the answer fills the buffer.
    const int32_t empty = Buffer_Create(16, 1, 1);
    const int32_t map = DsMap_Create();
    DsMap_AddString(map, "X-Note", "a\r\nb");
    DsMap_AddReal(map, "X-Number", 5);
    Call(F_HttpRequest, {server.Url("/echo").c_str(), "POST", map, empty});
    // A buffer at position 12 with Content-Length 12 sends those 12 bytes, answered as text.
    const int32_t filled = Buffer_Create(16, 1, 1);
    for (int i = 0; i < 14; ++i) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, 65 + i);
        Buffer_Get(filled)->Write(1, &v);
    }
    Buffer_Get(filled)->Seek(0, 12);
    const int32_t lengthMap = DsMap_Create();
    DsMap_AddString(lengthMap, "Content-Length", "12");
    Call(F_HttpRequest, {server.Url("/echo").c_str(), "PUT", lengthMap, filled});

    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == 2; }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        if (r.method == "POST") {
            EXPECT_EQ(r.body, "");
            const std::string lines = r.head + "\r\n";
            EXPECT_NE(lines.find("\r\nX-Note: ab\r\n"), std::string::npos) << r.head;
            EXPECT_NE(lines.find("\r\nX-Number: (null)\r\n"), std::string::npos) << r.head;
        } else {
            EXPECT_EQ(r.method, "PUT");
            EXPECT_EQ(r.body, "ABCDEFGHIJKL");
        }
    }
    for (const Event& e : Finals()) {
        if (e.count("contentLength")) {  // the buffer result
            EXPECT_EQ(Num(e, "result"), 5);
            EXPECT_EQ(Num(e, "sizeDownloaded"), 5);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(Buffer_Get(empty)->Data()), 5), "got 0");
            EXPECT_EQ(Buffer_Get(empty)->position, 5);
        } else {
            EXPECT_EQ(Text(e, "result"), "got 12");
        }
    }

    int64_t length = 0;
    char* text = HTTP_BuildHeaderText(-5, &length);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, -1);
    MM_FREE(text);
}

TEST_F(Http, FileDownloadsWriteOnlyInTheSaveArea) {
    // A save area of this test's own.
    char pattern[] = "/tmp/httptest_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path top = std::filesystem::canonical(pattern);
    std::filesystem::create_directories(top / "save");
    file_test::ScopedEnv saveRoot("PLOVIK_SAVE_ROOT", (top / "save").c_str());
    LoadSave_Reset();
    server.On("/file", [](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(200, "payload"));
    });
    Call(F_HttpGetFile, {server.Url("/file").c_str(), "sub/got.txt"});
    Call(F_HttpGetFile, {server.Url("/file").c_str(), "../escaped.txt"});
    ASSERT_TRUE(PumpUntil([&] { return Finals().size() == 2; }));
    std::string saved;
    ASSERT_TRUE(LoadSave_ResolveWrite("sub/got.txt", &saved));
    for (const Event& e : Finals()) {
        if (Text(e, "result") == saved) {
            EXPECT_EQ(Num(e, "status"), 0);
        } else {
            EXPECT_EQ(Text(e, "result"), "");
            EXPECT_EQ(Num(e, "status"), -1);
        }
    }
    int64_t size = 0;
    void* bytes = LoadSave_ReadSaveFile("sub/got.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)), "payload");
    MM_FREE(bytes);
    EXPECT_EQ(saved, (top / "save" / "sub" / "got.txt").string());
    EXPECT_FALSE(std::filesystem::exists(top / "escaped.txt"));
    LoadSave_Reset();
    std::filesystem::remove_all(top);
}

TEST_F(Http, ASpriteFromAnAddressArrivesWithItsImageEvent) {
    const std::string png = image_test::PngFromPixels(4, 2, std::vector<uint32_t>(8, 0xFF102030u));
    server.On("/a.png", [png](LoopbackHttpServer&, int fd, const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Send(fd, LoopbackHttpServer::Response(200, png));
    });
    const int32_t sprite = Sprite_Add(server.Url("/a.png").c_str(), 1, false, false, false, false, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !images.empty(); }));
    EXPECT_EQ(Num(images[0], "id"), sprite);
    EXPECT_EQ(Num(images[0], "status"), 0);
    EXPECT_EQ(Num(images[0], "http_status"), 200);
    EXPECT_EQ(Text(images[0], "filename"), server.Url("/a.png"));
    EXPECT_EQ(Sprite_Get(sprite)->width, 4);
}

TEST_F(Http, GameEndStopsAStalledRequestAndJoinsItsWorker) {
    server.On("/never", [](LoopbackHttpServer& s, int, const LoopbackHttpServer::Request&) {
        const std::atomic<bool> never{false};
        s.HoldUntil(never);
    });
    Call(F_HttpGet, {server.Url("/never").c_str()});
    EXPECT_EQ(HTTP_RunningWorkers(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    Runtime_ResetRun();
    EXPECT_EQ(HTTP_RunningWorkers(), 0);
    EXPECT_EQ(Async_RequestHead(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
