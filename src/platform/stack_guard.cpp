#include "platform/stack_guard.h"

#include <pthread.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/sanitizer.h"

bool Platform_MainStackLow(uintptr_t* low)
{
    if (getpid() != gettid()) return false;
    rlimit limit{};
    // An unlimited or very large limit reaches down to the mapping below the
    // stack, which only the maps tell.
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > (64u << 20))
        return false;
    const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    const long page = sysconf(_SC_PAGESIZE);
    if (name == nullptr || page <= 0) return false;
    // The kernel puts the exec file name at the very top of the new stack,
    // followed by one null pointer.
    const uintptr_t pageMask = static_cast<uintptr_t>(page) - 1;
    const uintptr_t top = (reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1 + sizeof(void*) + pageMask) & ~pageMask;
    const auto here = reinterpret_cast<uintptr_t>(&limit);
    if (here >= top || top - here >= limit.rlim_cur) return false;  // not the stack we run on
    *low = top - limit.rlim_cur;
    return true;
}

void Platform_SignalSafeWrite(const char* text)
{
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

#ifndef KV_ASAN
namespace {

uintptr_t s_stackLow = 0;  // lowest address of the main thread's stack
bool s_installed = false;
StackOverflowReporter s_reporter = nullptr;

void OnSegv(int signal, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    // Within 64 KB of the stack's end: a guard-page hit.
    if (s_stackLow != 0 && address + 65536 >= s_stackLow && address < s_stackLow + 65536) {
        if (s_reporter != nullptr) s_reporter();
        _exit(1);
    }
    // Any other fault: the default action, as if no handler were installed.
    ::signal(signal, SIG_DFL);
}

}  // namespace
#endif

void Platform_InstallStackGuard(StackOverflowReporter reporter)
{
#ifndef KV_ASAN
    if (s_installed) return;
    s_installed = true;
    s_reporter = reporter;
    pthread_attr_t attr;
    if (Platform_MainStackLow(&s_stackLow)) {
        // Found without reading the process's maps, which pthread_getattr_np
        // does for the main thread at a cost start-up notices.
    } else if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &low, &size) == 0) s_stackLow = reinterpret_cast<uintptr_t>(low);
        pthread_attr_destroy(&attr);
    }
    static char alternate[65536];
    stack_t ss{};
    ss.ss_sp = alternate;
    ss.ss_size = sizeof alternate;
    if (sigaltstack(&ss, nullptr) != 0) return;
    struct sigaction sa{};
    sa.sa_sigaction = OnSegv;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    struct sigaction previous{};
    sigaction(SIGSEGV, nullptr, &previous);
    // Leave a handler someone else installed alone.
    if (previous.sa_handler == SIG_DFL) sigaction(SIGSEGV, &sa, nullptr);
#else
    (void)reporter;
#endif
}
