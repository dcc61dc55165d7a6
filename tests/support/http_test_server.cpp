/*
 * Serves scripted HTTP answers from one background thread. Run polls the listener and a wake pipe,
 * accepts a client and passes it to Serve, which parses and records the request, picks a reply and
 * sends it piece by piece. Meanwhile the test's thread sets routes, hands out permits and reads
 * the recorded requests; mutex_ guards that shared state, and changed_ signals new requests, new
 * permits and the stop. The destructor has to wake the thread from either of its waits, the poll
 * or the wait for a permit, before it can join.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace httptest {

namespace {

// The casts matter because std::tolower is undefined for negative values other than EOF.
bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // makes a closed peer an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads one request (headers, then a Content-Length body); false when the
// peer closed first.
bool ReadRequest(int fd, SeenRequest* out)
{
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    // One recv may bring part of the headers, or all of them and the start of the body, so data
    // grows until the blank line is found.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<size_t>(n));
        // Not a request line (a TLS hello, say): closed at once.
        if (data[0] < 'A' || data[0] > 'Z') return false;
    }
    const size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.find(' ', sp1 + 1);
    out->method = line.substr(0, sp1);
    out->target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // For "GET / HTTP/1.1", CR LF, "A: b" and the blank line, lineEnd is 14 and headerEnd is 20,
    // so four characters, "A: b", are kept.
    out->headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
    // A missing header reads as "", which strtoull turns into 0, so no further body is awaited.
    const size_t length = static_cast<size_t>(std::strtoull(out->Header("Content-Length").c_str(), nullptr, 10));
    out->body = data.substr(headerEnd + 4);
    while (out->body.size() < length) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // A peer that closes or stalls here leaves a short body, and the request still counts as
        // read.
        if (n <= 0) break;
        out->body.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string SeenRequest::Header(const std::string& name) const
{
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        // The last stored line has no CR LF, so it ends with the string; start then moves past the
        // end and the loop stops.
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && SameNoCase(line.substr(0, colon), name)) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            return line.substr(v);
        }
        start = end + 2;
    }
    return std::string();
}

std::string Response(int status, const std::vector<std::string>& headers, const std::string& body, bool withLength)
{
    std::string out = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Other") + "\r\n";
    for (const std::string& h : headers) out += h + "\r\n";
    if (withLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

// Sizes are written in hexadecimal from the real piece length: 20 bytes with chunk 16 give "10",
// "4" and the closing "0". An empty body gives the closing chunk alone. `chunk` must be above 0,
// or the loop never advances.
std::string ChunkedResponse(const std::string& body, size_t chunk)
{
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (size_t at = 0; at < body.size(); at += chunk) {
        const std::string piece = body.substr(at, chunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

Server::Server()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads the choice back after the bind.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
    // Started last, because Run uses the listener and the pipe at once.
    thread_ = std::thread([this] { Run(); });
}

Server::~Server()
{
    {
        // Changed under the mutex so that WaitRelease cannot miss it between testing its condition
        // and going to sleep. The notify ends that wait, the byte in the pipe ends the poll.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (wake_[1] >= 0) {
        const char byte = 1;
        (void)!::write(wake_[1], &byte, 1);
    }
    // The descriptors are closed after the join, since the thread uses them until Run returns.
    thread_.join();
    ::close(listener_);
    if (wake_[0] >= 0) ::close(wake_[0]);
    if (wake_[1] >= 0) ::close(wake_[1]);
}

std::string Server::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void Server::Route(const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

void Server::Fallback(std::function<std::string(const SeenRequest&)> answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fallback_ = std::move(answer);
}

void Server::Release(int count)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Permits add up, so a release made before the waiting piece is reached is not lost.
        permits_ += count;
    }
    changed_.notify_all();
}

std::vector<SeenRequest> Server::Requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool Server::WaitForRequests(size_t n)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts all requests since the server started, so it returns at once when enough are already
    // recorded.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= n; });
}

// Binds a socket to learn a free port number, then closes it without ever calling listen.
uint16_t Server::ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool Server::WaitRelease()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return permits_ > 0 || stopping_; });
    // Stopping wins over a remaining permit, and false makes Serve drop the rest of the reply.
    if (stopping_) return false;
    --permits_;
    return true;
}

void Server::Run()
{
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The wake byte is never read, as the loop ends here once it has been sent.
            if (stopping_) return;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // A client that stops sending cannot hold the server for long.
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Serve(client);
        ::close(client);
    }
}

void Server::Serve(int client)
{
    SeenRequest request;
    if (!ReadRequest(client, &request)) return;
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any answer is sent, so a test can inspect the request while its reply is
        // held back.
        requests_.push_back(request);
        // "/a?x=1" is looked up as "/a"; without a '?' find gives npos and the whole target is
        // used.
        const std::string path = request.target.substr(0, request.target.find('?'));
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            // Copied so the pieces are sent without the mutex, which WaitRelease and the test's
            // Release both need to lock.
            reply = it->second;
        } else if (fallback_) {
            // Runs with mutex_ held, so the callback must not call Route, Requests or another
            // method that locks it.
            reply.pieces.push_back(Piece{fallback_(request)});
        } else {
            reply.pieces.push_back(Piece{Response(404, {"Content-Type: text/plain"}, "not found")});
        }
    }
    changed_.notify_all();
    for (const Piece& piece : reply.pieces) {
        if (piece.waitForRelease && !WaitRelease()) return;
        if (!SendAll(client, piece.bytes)) return;
    }
    // Let the client read everything before the close.
    ::shutdown(client, SHUT_WR);
    // Closing with unread input could reset the connection and cost the client the end of the
    // answer, so input is drained until the client closes or the receive timeout passes.
    char drain[256];
    while (::recv(client, drain, sizeof drain, 0) > 0) {
    }
}

}  // namespace httptest
