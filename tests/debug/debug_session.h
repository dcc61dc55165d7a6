// The test as a developer's debugger of the real program: packs a game
// folder of tests/debug, names the test's datagram port in options.ini
// beside it, starts korvelt, takes the announcement and the server port from
// its output, and connects with the handshake. Replies are read with time
// limits, so a program that stops answering fails the test instead of
// hanging it.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "debug/expression_assembler.h"
#include "debug/wire_words.h"
#include "net/handshake_items.h"

namespace debugsession {

using debugwire::Bytes;
using debugwire::U32;
using debugwire::Words;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool ProgramsBuilt()
{
    const std::string build = KORVELT_BUILD_DIR;
    return access((build + "/korvelt").c_str(), X_OK) == 0 && access((build + "/korvelt-pack").c_str(), X_OK) == 0;
}

// Reads exactly count bytes within the time limit (ms); fewer when the peer
// ends or the time runs out.
inline Bytes ReadExactly(int fd, size_t count, int limitMs)
{
    Bytes out;
    for (int waited = 0; waited < limitMs && out.size() < count; waited += 10) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) != 1) continue;
        uint8_t chunk[512];
        const ssize_t r = recv(fd, chunk, std::min(sizeof chunk, count - out.size()), 0);
        if (r <= 0) break;
        out.insert(out.end(), chunk, chunk + r);
    }
    return out;
}

// One request and its whole reply (the length is the reply's second word).
inline Bytes Ask(int fd, const Bytes& request)
{
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    Bytes head = ReadExactly(fd, 8, 5000);
    if (head.size() != 8 || U32(head, 4) < 8) return head;
    Bytes rest = ReadExactly(fd, U32(head, 4) - 8, 5000);
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
}

// Walks a reply from a position: little-endian words and counted strings.
struct Reader {
    const Bytes& b;
    size_t at;
    uint32_t U()
    {
        const uint32_t v = at + 4 <= b.size() ? U32(b, at) : 0xDEADBEEFu;
        at += 4;
        return v;
    }
    uint64_t U64()
    {
        const uint64_t lo = U();
        return lo | (uint64_t(U()) << 32);
    }
    std::string S()
    {
        const uint32_t n = U();
        if (n == 0 || at + n > b.size()) return "?";
        std::string text(reinterpret_cast<const char*>(b.data()) + at, n - 1);
        at += n;
        return text;
    }
};

struct Session {
    std::string folder, outPath;
    pid_t child = -1;
    int fd = -1;
    int serverPort = 0;
    Bytes announcement;  // the datagram the program sent to the test's port

    // Packs and starts the game, waits for the announcement and the server
    // port; false (with Output() telling why) when a step does not happen.
    // Without debug information the packed game's debug-information file is
    // removed, as a game shipped without it would be.
    bool Launch(const std::string& game, bool withDebugInfo = true)
    {
        const std::string build = KORVELT_BUILD_DIR;
        // In the temporary folder TMPDIR names, as the other tests' folders.
        std::string folderTemplate = std::filesystem::temp_directory_path() / "korvelt-debug-XXXXXX";
        if (mkdtemp(folderTemplate.data()) == nullptr) return false;
        folder = folderTemplate;
        outPath = folder + "/out.txt";
        const std::string packCommand = build + "/korvelt-pack " + KORVELT_SOURCE_DIR + "/tests/debug/" + game + " " +
                                        folder + "/data.win > " + folder + "/pack.txt 2>&1";
        if (std::system(packCommand.c_str()) != 0) return false;
        if (!withDebugInfo && unlink((folder + "/data.qvdebug").c_str()) != 0) return false;
        const int udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        socklen_t length = sizeof a;
        getsockname(udp, reinterpret_cast<sockaddr*>(&a), &length);
        std::ofstream(folder + "/options.ini") << "[DEFAULT]\ndebugIP=127.0.0.1:" << ntohs(a.sin_port) << "\n";
        child = fork();
        if (child < 0) return false;
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string program = build + "/korvelt";
            execl(program.c_str(), program.c_str(), "-game", "data.win", static_cast<char*>(nullptr));
            _exit(127);
        }
        pollfd p{udp, POLLIN, 0};
        if (poll(&p, 1, 10000) == 1) {
            uint8_t datagram[64];
            const ssize_t got = recv(udp, datagram, sizeof datagram, 0);
            if (got > 0) announcement.assign(datagram, datagram + got);
        }
        close(udp);
        std::smatch m;
        const std::string early = Output();
        if (announcement.empty() || !std::regex_search(early, m, std::regex("\\[DbgServer\\]([0-9]+)\n")))
            return false;
        serverPort = std::stoi(m[1].str());
        return true;
    }

    // Connects to the server and passes the handshake.
    bool Connect()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(serverPort));
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        if (ReadExactly(fd, kHandshakeGreetingSize, 5000).size() != size_t(kHandshakeGreetingSize)) return false;
        Send(Words({kHandshakeReply[0], kHandshakeReply[1], kHandshakeReply[2], kHandshakeReply[3]}));
        return ReadExactly(fd, kHandshakeAnswerSize, 5000).size() == size_t(kHandshakeAnswerSize);
    }

    bool Start(const std::string& game, bool withDebugInfo = true) { return Launch(game, withDebugInfo) && Connect(); }

    void Disconnect()
    {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    std::string Output() const { return ReadFile(outPath); }
    void Send(const Bytes& request) const { send(fd, request.data(), request.size(), MSG_NOSIGNAL); }
    Bytes Ask(const Bytes& request) const { return debugsession::Ask(fd, request); }

    // Polls the status until the game reports the pause state wanted; the
    // typed messages the status replies carry are kept in `messages`.
    bool WaitPaused(bool paused)
    {
        for (int i = 0; i < 500; ++i) {
            const Bytes status = Ask(Words({0xBE11C0DEu, 44, 24, 1, 1, 0}));
            KeepMessages(status);
            if (status.size() >= 16 && U32(status, 12) == (paused ? 1u : 0u)) return true;
            poll(nullptr, 0, 10);
        }
        return false;
    }

    // The typed messages (kind, text) of a version-2 game's status reply:
    // after the pause word, the echo, the frame samples and their count, the
    // frame rate and the memory words.
    void KeepMessages(const Bytes& status)
    {
        Reader r{status, 20};
        const uint32_t samples = r.U();
        if (status.size() < 24 || samples > 1024) return;
        r.at += 4 * samples + 4 + 4 + 8;
        if (r.at + 2 > status.size()) return;
        const uint32_t count = status[r.at] | (status[r.at + 1] << 8);
        r.at += 2;
        for (uint32_t k = 0; k < count && r.at + 2 <= status.size(); ++k) {
            const uint32_t kind = status[r.at] | (status[r.at + 1] << 8);
            r.at += 2;
            messages.emplace_back(kind, r.S());
        }
    }
    std::vector<std::pair<uint32_t, std::string>> messages;

    // Waits up to 10 s for the program's output to match.
    bool WaitForOutput(const std::regex& pattern, std::smatch* m, std::string* text) const
    {
        for (int i = 0; i < 1000; ++i) {
            *text = Output();
            if (std::regex_search(*text, *m, pattern)) return true;
            poll(nullptr, 0, 10);
        }
        return false;
    }

    // Waits up to 20 s for the program to end (true), or kills it (false).
    bool Finish(int* status)
    {
        for (int i = 0; i < 2000; ++i) {
            if (waitpid(child, status, WNOHANG) == child) {
                child = -1;
                return true;
            }
            poll(nullptr, 0, 10);
        }
        Kill();
        return false;
    }

    void Kill()
    {
        if (child <= 0) return;
        int status = 0;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        child = -1;
    }

    ~Session()
    {
        Kill();
        Disconnect();
        if (!folder.empty()) std::system(("rm -rf " + folder).c_str());
    }
};

// The code index of the code named in the game data's CODE section.
inline uint32_t CodeIndex(const Bytes& data, const std::string& name)
{
    Reader r{data, 12};
    for (int w = 0; w < 3; ++w) r.U();  // _REV, 15, 0
    if (r.U() != 0x434F4445u) return 0xFFFFFFFFu;
    const uint32_t codes = r.U();
    for (uint32_t i = 0; i < codes; ++i) {
        const uint32_t index = r.U();
        if (r.S() == name) return index;
    }
    return 0xFFFFFFFFu;
}

// The debugger's handle of the code named in the game data's CODE section
// (its index + 1 in the high word), 0 when there is none.
inline uint64_t CodeHandle(const Bytes& data, const std::string& name)
{
    const uint32_t index = CodeIndex(data, name);
    return index == 0xFFFFFFFFu ? 0 : uint64_t(index + 1) << 32;
}

// Where the paused game's code stands, read from the paused state (command
// 11, nothing optional asked): the code's handle and the byte offset in it.
struct CodePosition {
    uint64_t code = 0;
    uint32_t offset = 0xFFFFFFFFu;
};

inline CodePosition PausedAt(const Session& s)
{
    const Bytes state = s.Ask(Words({0xBE11C0DEu, 44, 20, 11, 0}));
    Reader r{state, 12};
    CodePosition at;
    if (state.size() < 36 || U32(state, 8) != 11u || r.U() != 1u) return at;
    r.U();    // heap
    r.U64();  // pooled
    at.code = r.U64();
    at.offset = r.U();
    return at;
}

inline void ExpectPausedAt(const Session& s, uint64_t code, uint32_t offset)
{
    const CodePosition at = PausedAt(s);
    EXPECT_EQ(at.code, code) << "paused in the wrong code";
    EXPECT_EQ(at.offset, offset) << "paused at the wrong offset";
}

// A watch request of one watch made from an assembler listing.
inline Bytes WatchRequest(uint32_t id, const std::string& listing)
{
    Bytes body = Words({1, id});
    const Bytes watch = debugexpr::Expression(listing, false);
    body.insert(body.end(), watch.begin(), watch.end());
    Bytes out = Words({0xBE11C0DEu, 44, static_cast<uint32_t>(16 + body.size()), 10});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace debugsession
