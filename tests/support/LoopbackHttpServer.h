// A small HTTP/1.1 server for tests on 127.0.0.1 and an ephemeral port, on threads of its own. Each
// path answers through a route that writes raw bytes to the connection; every request it read is
// kept. Waits are bounded: a route that holds a connection open checks Stopping() and ends when
// the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method, path, head, body;  // head: the request line and header lines
    };
    // Writes the answer to `fd`; the connection is closed after it returns.
    using Route = std::function<void(LoopbackHttpServer& server, int fd, const Request& request)>;

    LoopbackHttpServer() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 64);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Stop() {
        if (stopping.exchange(true)) return;
        acceptor.join();
        std::vector<std::thread> running;
        {
            std::lock_guard<std::mutex> lock(mutex);
            running.swap(connections);
        }
        for (std::thread& t : running)
            t.join();
        close(listener);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    void On(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(mutex);
        routes[path] = std::move(route);
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    bool Stopping() const { return stopping; }

    // Answers helpers for routes.
    static void Send(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }
    // Holds the connection until `release` is set or the server stops (bounded by both).
    void HoldUntil(const std::atomic<bool>& release) const {
        while (!release && !stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    int port = 0;

private:
    void AcceptLoop() {
        while (!stopping) {
            pollfd p{listener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex);
            connections.emplace_back([this, fd] {
                Serve(fd);
                close(fd);
            });
        }
    }

    // Reads until the head is whole (and the body its Content-Length announces), bounded by time.
    bool ReadRequest(int fd, Request* request) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        size_t headEnd = std::string::npos;
        size_t wanted = 0;
        while (!stopping && std::chrono::steady_clock::now() < deadline) {
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char chunk[4096];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            data.append(chunk, static_cast<size_t>(n));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                request->head = data.substr(0, headEnd);
                const size_t at = request->head.find("Content-Length: ");
                if (at != std::string::npos) wanted = std::stoul(request->head.substr(at + 16));
            }
        }
        if (headEnd == std::string::npos) return false;
        request->body = data.substr(headEnd + 4, wanted);
        const size_t space1 = request->head.find(' ');
        const size_t space2 = request->head.find(' ', space1 + 1);
        request->method = request->head.substr(0, space1);
        request->path = request->head.substr(space1 + 1, space2 - space1 - 1);
        return true;
    }

    void Serve(int fd) {
        Request request;
        if (!ReadRequest(fd, &request)) return;
        Route route;
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            auto it = routes.find(request.path);
            if (it != routes.end()) route = it->second;
        }
        if (route)
            route(*this, fd, request);
        else
            Send(fd, Response(404, "none"));
    }

    int listener = -1;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> connections;
    std::map<std::string, Route> routes;
    std::vector<Request> requests;
};

}  // namespace testsupport
