// A small HTTP/1.1 server for the layer's tests: Winsock, 127.0.0.1 on a free port, one thread,
// one request per connection ("Connection: close"). It answers each path with the response set
// for it (404 for the rest) and records every request head it receives.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace classlib_test {

class HttpTestServer {
public:
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(HttpTestServer const&) = delete;
    HttpTestServer& operator=(HttpTestServer const&) = delete;

    bool Listening() const { return listener_ != INVALID_SOCKET; }
    unsigned short Port() const { return port_; }
    // Answers requests for `path` (the request target, query included) with `response`.
    void Route(std::string const& path, Response response);
    // The request heads received so far (request line and header lines, CR LF separated).
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then closed).
unsigned short ClosedPort();

}  // namespace classlib_test
