// A small HTTP/1.1 server for the layer's tests: Winsock, 127.0.0.1 on a free port, a thread per
// connection (so a stalled answer holds up no other), one request per connection
// ("Connection: close"). It answers each path with the response set
// for it (404 for the rest) and records every request head it receives.
//
// A response can also misbehave, as hostile or broken servers do: state a Content-Length that
// lies (or none), stop after part of the body, go silent before answering, or drip its body a
// few bytes at a time. Every wait is bounded: the server looks at its stop flag at least 20 times
// a second and stops by itself after `lifetimeMs` (two minutes unless set).
#pragma once

#include <winsock2.h>

#include "classlib/thread.h"

#include <atomic>
#include <map>
#include <memory>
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
        // The Content-Length header: the body's size (-1), another number, or none (-2).
        long long contentLength = -1;
        // Send only this many bytes of the body, then close (npos: all of it).
        size_t cutAfter = std::string::npos;
        // Wait this long after reading the request before answering anything.
        unsigned silenceMs = 0;
        // Send the body in pieces of `dripBytes` with `dripIntervalMs` between them (0: at once).
        unsigned dripIntervalMs = 0;
        size_t dripBytes = 1;
    };
    static constexpr long long kNoContentLength = -2;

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
    size_t RequestCount() const { return Requests().size(); }
    // Stops serving `milliseconds` after the server started, whatever is in progress.
    void SetLifetime(unsigned milliseconds) { lifetimeMs_ = milliseconds; }

private:
    void Serve();
    void Answer(SOCKET client);
    bool Stopping() const;
    // Sleeps up to `milliseconds` in short steps; false when the server is stopping.
    bool Pause(unsigned milliseconds) const;
    bool SendAll(SOCKET client, char const* data, size_t size) const;

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> lifetimeMs_{120000};
    unsigned long started_ = 0;
    mutable classlib::CriticalLock lock_;  // no handle of its own: the tests count handles
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
    struct AnswerThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<AnswerThread> answers_;  // serve thread only; ended ones are joined as it goes
};

// A port on 127.0.0.1 that nothing listens on (bound once, then closed).
unsigned short ClosedPort();

}  // namespace classlib_test
