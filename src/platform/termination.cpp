#include "platform/termination.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

std::atomic<int> g_signal{0};
std::atomic<int> g_blocking{0};
pid_t g_mainThread = 0;

// Everything below runs inside the signal handler too: system calls and
// plain arithmetic only.

size_t AppendNumber(char* at, long value)
{
    char digits[24];
    size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < sizeof digits);
    for (size_t i = 0; i < n; ++i) at[i] = digits[n - 1 - i];
    return n;
}

// The kernel lists the children a thread made in
// /proc/self/task/<thread>/children; SDL's message box is one of the main
// thread's.
void EndMainThreadChildren()
{
    if (g_mainThread <= 0) return;
    static constexpr char kPrefix[] = "/proc/self/task/";
    static constexpr char kSuffix[] = "/children";
    char path[64];
    size_t length = 0;
    for (char c : kPrefix)
        if (c) path[length++] = c;
    length += AppendNumber(path + length, g_mainThread);
    for (char c : kSuffix)
        if (c) path[length++] = c;
    path[length] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char text[4096];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    long pid = 0;
    for (ssize_t i = 0; i <= got; ++i) {
        const char c = i < got ? text[i] : ' ';
        if (c >= '0' && c <= '9') {
            pid = pid * 10 + (c - '0');
        } else {
            if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
            pid = 0;
        }
    }
}

int64_t NowMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A request sent twice at once (a time limit passes its signal on to the
// program and to its process group) is one request.
constexpr int64_t kRepeatMicroseconds = 500000;
std::atomic<int64_t> g_firstAt{0};

void OnSignal(int signal)
{
    const int64_t now = NowMicroseconds();
    int first = 0;
    const bool isFirst = g_signal.compare_exchange_strong(first, signal);
    if (isFirst) {
        first = signal;
        g_firstAt.store(now);
    }
    const int64_t firstAt = g_firstAt.load();  // 0: the first is still being recorded
    const bool askedAgain = !isFirst && firstAt != 0 && now - firstAt >= kRepeatMicroseconds;
    // Asked again later (a second Ctrl+C), or while a blocking dialog keeps
    // the main thread from ever reading the request: the process ends here.
    if (askedAgain || g_blocking.load() > 0) {
        EndMainThreadChildren();
        _exit(128 + first);
    }
}

}  // namespace

void Termination_Install()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Termination_Signal() { return g_signal.load(); }

int32_t Termination_ExitCode()
{
    const int signal = g_signal.load();
    return signal == 0 ? 0 : 128 + signal;
}

void Termination_EndNow(int32_t exitCode)
{
    std::fflush(nullptr);
    EndMainThreadChildren();
    _exit(exitCode);
}

TerminationBlocking::TerminationBlocking()
{
    g_blocking.fetch_add(1);
    if (g_signal.load() != 0) Termination_EndNow(Termination_ExitCode());
}

TerminationBlocking::~TerminationBlocking() { g_blocking.fetch_sub(1); }

void Termination_Reset()
{
    g_signal.store(0);
    g_firstAt.store(0);
}
