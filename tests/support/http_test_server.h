// A small HTTP/1.1 server for tests: one thread, POSIX sockets, listening on
// 127.0.0.1 at a port the system chooses. Each path is scripted with the
// exact bytes to answer, in pieces; a piece may first wait until the test
// releases it, so a test can hold a response half-sent while it looks at the
// client, without timing. Connections are served one after another and
// closed after each answer. Every request is kept (method, path, header
// lines, body) for the test to check.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

struct Piece {
    std::string bytes;
    bool waitForRelease = false;  // wait for Server::Release() before sending
};

struct Reply {
    std::vector<Piece> pieces;
};

struct SeenRequest {
    std::string method;
    std::string target;   // path and query as sent
    std::string headers;  // the header lines, CR LF separated
    std::string body;
    // The first value of a header (case-insensitive name), or "".
    std::string Header(const std::string& name) const;
};

// A whole response: status line, the header lines given (each without CR LF)
// and the body; Content-Length is added unless withLength is false (the
// body then ends when the connection closes).
std::string Response(int status, const std::vector<std::string>& headers, const std::string& body,
                     bool withLength = true);
// A chunked response carrying the body in chunks of the given size.
std::string ChunkedResponse(const std::string& body, size_t chunk);

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path) const;

    void Route(const std::string& path, Reply reply);
    void Route(const std::string& path, const std::string& response) { Route(path, Reply{{Piece{response}}}); }
    // Answers computed from the request (used when no scripted route matches).
    void Fallback(std::function<std::string(const SeenRequest&)> answer);
    // Lets one waiting piece go.
    void Release(int count = 1);

    std::vector<SeenRequest> Requests();
    // Blocks until n requests have arrived (or about 20 s passed); false on timeout.
    bool WaitForRequests(size_t n);

    // A loopback port with nothing listening on it.
    static uint16_t ClosedPort();

private:
    void Run();
    void Serve(int client);
    bool WaitRelease();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Reply> routes_;
    std::function<std::string(const SeenRequest&)> fallback_;
    std::vector<SeenRequest> requests_;
    int permits_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace httptest
