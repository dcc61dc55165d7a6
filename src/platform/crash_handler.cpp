/*
 * Catches fatal signals and builds text crash reports. Installing stores the filter and, the first
 * time, registers the alternate stack and the handler; a fatal signal then runs the filter and
 * ends the process. The report functions are separate steps: make an id, make a path from it,
 * write the file.
 */
#include "platform/crash_handler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

#include "platform/files.h"
#include "platform/stack_trace.h"

namespace {

CrashFilter s_filter = nullptr;
bool s_crashHandlerInstalled = false;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The handler's own stack: a stack overflow leaves none to run on.
alignas(16) char s_alternateStack[64 * 1024];

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    void* address = info ? info->si_addr : nullptr;
    if (CrashFilter filter = s_filter) {
        s_filter = nullptr;  // a fault inside the filter ends the process at once
        filter(signal, address);
    }
    // _exit skips the C library's shutdown, so buffered standard output is flushed by hand.
    std::fflush(stdout);
    _exit(1);
}

}  // namespace

void CrashHandler_Install(CrashFilter filter)
{
    s_filter = filter;
    // The signal setup is needed once; later calls just swap the filter.
    if (s_crashHandlerInstalled) return;
    stack_t stack{};
    stack.ss_sp = s_alternateStack;
    stack.ss_size = sizeof s_alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO supplies the fault address; SA_ONSTACK moves the handler onto the stack
    // registered above.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    s_crashHandlerInstalled = true;
}

bool CrashHandler_Installed() { return s_crashHandlerInstalled; }

std::string CrashReport_NewId()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
        int d = digit(device);
        if (i == 12) d = 4;                     // version 4: random
        // Keeps the two low random bits: 7 becomes 8 | 3 = 11, written as b.
        if (i == 16) d = 8 | (d & 3);           // variant 10xx
        id.push_back(kHex[d]);
    }
    return id;
}

std::string CrashReport_Path(const std::string& folder, const std::string& id)
{
    bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (separated ? "" : "/") + id + ".txt";
}

bool CrashReport_Write(const std::string& path, const std::string& text, bool full)
{
    // Every missing folder of the path, parents first.
    for (size_t cut = path.find('/', 1); cut != std::string::npos; cut = path.find('/', cut + 1))
        Platform_MakeDirectory(path.substr(0, cut).c_str());
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fputs(text.c_str(), file);
    std::fputs("\nNative stack:\n", file);
    if (char* trace = CaptureStackTraceText()) {
        std::fputs(trace, file);
        std::free(trace);
    }
    if (full) {
        std::fputs("\nMemory map:\n", file);
        if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, maps)) std::fputs(line, file);
            std::fclose(maps);
        }
    }
    // A write error such as a full disk may surface only at the flush or the close, so both count.
    // Testing fclose first makes sure the file is closed even after a failed flush.
    bool ok = std::fflush(file) == 0;
    return std::fclose(file) == 0 && ok;
}
