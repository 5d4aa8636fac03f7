#include "http_test_server.h"

#include <ws2tcpip.h>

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
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

void HttpTestServer::Route(std::string const& path, Response response)
{
    std::lock_guard<std::mutex> lock(lock_);
    routes_[path] = std::move(response);
}

std::vector<std::string> HttpTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return requests_;
}

void HttpTestServer::Serve()
{
    while (!stop_) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        timeval wait{0, 50 * 1000};  // look at the stop flag 20 times a second
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET const client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        Answer(client);
        closesocket(client);
    }
}

void HttpTestServer::Answer(SOCKET client)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        int const got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<size_t>(got));
    }
    head.erase(head.find("\r\n\r\n"));
    std::string target;
    size_t const firstSpace = head.find(' ');
    size_t const secondSpace = firstSpace == std::string::npos ? std::string::npos : head.find(' ', firstSpace + 1);
    if (secondSpace != std::string::npos) target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);

    Response response;
    {
        std::lock_guard<std::mutex> lock(lock_);
        requests_.push_back(head);
        auto const found = routes_.find(target);
        if (found != routes_.end()) {
            response = found->second;
        } else {
            response.status = 404;
            response.reason = "Not Found";
            response.body = "no such page";
        }
    }
    std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    answer += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n";
    for (auto const& header : response.headers) answer += header.first + ": " + header.second + "\r\n";
    answer += "\r\n";
    answer += response.body;
    size_t sent = 0;
    while (sent < answer.size()) {
        int const put = send(client, answer.data() + sent, static_cast<int>(answer.size() - sent), 0);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
    }
    shutdown(client, SD_SEND);
}

}  // namespace classlib_test
