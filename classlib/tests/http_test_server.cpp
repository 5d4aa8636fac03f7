#include "http_test_server.h"

#include <ws2tcpip.h>

#include <algorithm>

namespace classlib_test {

namespace {

struct WinsockUser {
    WinsockUser()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { WSACleanup(); }
};

WinsockUser& Winsock()
{
    static WinsockUser user;
    return user;
}

SOCKET BindLoopback(unsigned short& port)
{
    Winsock();
    SOCKET const s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return s;
}

}  // namespace

unsigned short ClosedPort()
{
    unsigned short port = 0;
    SOCKET const s = BindLoopback(port);
    if (s != INVALID_SOCKET) closesocket(s);
    return port;
}

HttpTestServer::HttpTestServer()
{
    listener_ = BindLoopback(port_);
    if (listener_ == INVALID_SOCKET) return;
    if (listen(listener_, 8) != 0) {
        closesocket(listener_);
        listener_ = INVALID_SOCKET;
        return;
    }
    started_ = GetTickCount();
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (AnswerThread& answer : answers_) answer.thread.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

void HttpTestServer::Route(std::string const& path, Response response)
{
    std::lock_guard<classlib::CriticalLock> lock(lock_);
    routes_[path] = std::move(response);
}

std::vector<std::string> HttpTestServer::Requests() const
{
    std::lock_guard<classlib::CriticalLock> lock(lock_);
    return requests_;
}

bool HttpTestServer::Stopping() const
{
    return stop_ || GetTickCount() - started_ > lifetimeMs_;
}

bool HttpTestServer::Pause(unsigned milliseconds) const
{
    DWORD const start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        if (Stopping()) return false;
        Sleep(std::min<DWORD>(20, milliseconds - (GetTickCount() - start) + 1));
    }
    return !Stopping();
}

bool HttpTestServer::SendAll(SOCKET client, char const* data, size_t size) const
{
    size_t sent = 0;
    while (sent < size && !Stopping()) {
        int const put = send(client, data + sent, static_cast<int>(std::min<size_t>(size - sent, 1 << 20)), 0);
        if (put <= 0) return false;
        sent += static_cast<size_t>(put);
    }
    return sent == size;
}

void HttpTestServer::Serve()
{
    while (!Stopping()) {
        // Join the answers that ended, so a long test does not pile up thread handles.
        for (size_t i = 0; i < answers_.size();) {
            if (*answers_[i].done) {
                answers_[i].thread.join();
                answers_.erase(answers_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        timeval wait{0, 50 * 1000};  // look at the stop flag 20 times a second
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET const client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        // A client that stops reading must not hold its answer for ever.
        DWORD sendTimeout = 10000;
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char const*>(&sendTimeout), sizeof sendTimeout);
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([this, client, done] {
            Answer(client);
            closesocket(client);
            *done = true;
        });
        answers_.push_back(AnswerThread{std::move(thread), std::move(done)});
    }
}

void HttpTestServer::Answer(SOCKET client)
{
    std::string request;
    char buffer[1024];
    DWORD const start = GetTickCount();
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        // A client that never sends its request holds only this connection, and not for long.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(client, &readable);
        timeval wait{0, 50 * 1000};
        int const ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready < 0 || Stopping() || GetTickCount() - start > 5000) return;
        if (ready == 0) continue;
        int const got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<size_t>(got));
    }
    if (request.find("\r\n\r\n") == std::string::npos) return;
    request.erase(request.find("\r\n\r\n"));
    std::string target;
    size_t const firstSpace = request.find(' ');
    size_t const secondSpace = firstSpace == std::string::npos ? std::string::npos : request.find(' ', firstSpace + 1);
    if (secondSpace != std::string::npos) target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);

    Response response;
    {
        std::lock_guard<classlib::CriticalLock> lock(lock_);
        requests_.push_back(request);
        auto const found = routes_.find(target);
        if (found != routes_.end()) {
            response = found->second;
        } else {
            response.status = 404;
            response.reason = "Not Found";
            response.body = "no such page";
        }
    }
    if (response.silenceMs && !Pause(response.silenceMs)) return;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    if (response.contentLength != kNoContentLength) {
        long long const stated = response.contentLength >= 0 ? response.contentLength
                                                             : static_cast<long long>(response.body.size());
        head += "Content-Length: " + std::to_string(stated) + "\r\n";
    }
    head += "Connection: close\r\n";
    for (auto const& header : response.headers) head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    size_t const bodySize = std::min(response.cutAfter, response.body.size());
    if (!response.dripIntervalMs) {
        // Head and body in one piece: the common case, and the fast one for large bodies.
        head.append(response.body, 0, bodySize);
        SendAll(client, head.data(), head.size());
    } else if (SendAll(client, head.data(), head.size())) {
        size_t const step = std::max<size_t>(response.dripBytes, 1);
        for (size_t sent = 0; sent < bodySize; sent += step) {
            if (sent > 0 && !Pause(response.dripIntervalMs)) break;
            if (!SendAll(client, response.body.data() + sent, std::min(step, bodySize - sent))) break;
        }
    }
    shutdown(client, SD_SEND);
}

}  // namespace classlib_test
