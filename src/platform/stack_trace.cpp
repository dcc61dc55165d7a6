// Stack text through glibc's backtrace() and the dynamic linker's symbol
// lookup. Only exported symbols have names here; a frame in a function the
// lookup cannot name shows its module's file name, or "?".
#include "platform/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFrames = 100;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxLine = kMaxName + 48;

// The frame's name, cut to kMaxName characters, into name.
void NameOf(void* address, char (&name)[kMaxName + 1])
{
    std::strcpy(name, "?");
    Dl_info info{};
    if (!dladdr(address, &info)) return;
    const char* text = nullptr;
    char* demangled = nullptr;
    if (info.dli_sname) {
        int status = 0;
        demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        text = status == 0 && demangled ? demangled : info.dli_sname;
    } else if (info.dli_fname && *info.dli_fname) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        text = slash ? slash + 1 : info.dli_fname;
    }
    if (text) std::snprintf(name, sizeof name, "%s", text);
    std::free(demangled);
}

}  // namespace

char* CaptureStackTraceText()
{
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    if (count <= 1) return nullptr;
    int shown = count - 1;  // frame 0 is this function
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(shown) * kMaxLine + 1));
    if (!text) return nullptr;
    size_t length = 0;
    for (int i = 0; i < shown; ++i) {
        char name[kMaxName + 1];
        NameOf(frames[i + 1], name);
        int n = std::snprintf(text + length, kMaxLine, "%i: %s - 0x%0" PRIXPTR "\r\n", shown - 1 - i, name,
                              reinterpret_cast<uintptr_t>(frames[i + 1]));
        if (n > 0) length += static_cast<size_t>(n) < kMaxLine ? static_cast<size_t>(n) : kMaxLine - 1;
    }
    text[length] = '\0';
    return text;
}
